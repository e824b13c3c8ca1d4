/*
 * Handles the account codes of an entity's chart by the level lengths and mask in the settings,
 * looks accounts up, and generates the model chart. Codes travel as plain digits; the mask's
 * separators are added for display. The overloads without a settings argument take it from
 * ContabDatos() and hand over to the full ones. Account rows carry the ids of their ancestors in
 * numbered columns, which is how sub-accounts are counted and imputable accounts found.
 */
#include "accounting/cuentascontables.h"

#include "accounting/plancuentasmodelo.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

namespace {

// Current entity, not deleted.
constexpr TFiltroSistema kFiltroEntidad = 0x21;

// Clamped so that an out-of-range setting can't index past the level arrays; with zero levels the
// loops over them do nothing.
int niveles(const TRContabDatos &d)
{
    return qBound(0, d.CantidadNiveles, TRContabDatos::MaxNiveles);
}

// Levels count from 1, the array from 0. The cap of 18 digits keeps a level's value inside a
// qint64.
int largoNivel(const TRContabDatos &d, int nivel)
{
    return qBound(1, d.LargoNivel[nivel - 1], 18);
}

} // namespace

int LargoCodigoCuenta(const TRContabDatos &d)
{
    return int(d.MaskCuenta.count(u'#'));
}

// Digits fill the # places from the left, missing ones show as _ and surplus ones are dropped:
// "11" under "#.#.##" gives "1.1.__".
QString FormatearCodigoCuenta(const TRContabDatos &d, const QString &codigo)
{
    QString out;
    int k = 0;
    for (const QChar c : d.MaskCuenta) {
        if (c == u'#') {
            out += k < codigo.size() ? codigo[k] : QChar(u'_');
            ++k;
        } else {
            out += c;
        }
    }
    return out;
}

// With lengths 1, 1 and 2, "1102" gives 1, 1, 2 and "11" gives 1, 1, 0. The zeros go on the right,
// so "113" reads its last level as 30, not 3.
TNivelesCodigo DescomponerCodigoCuenta(const TRContabDatos &d, const QString &codigo)
{
    TNivelesCodigo out {};
    const int n = niveles(d);
    int desde = 0;
    for (int nivel = 1; nivel <= n; ++nivel) {
        // Digits beyond the last level stay in it; missing digits read as zeros.
        const int largo = nivel == n ? qMax(largoNivel(d, nivel), int(codigo.size()) - desde)
                                     : largoNivel(d, nivel);
        QString parte = codigo.mid(desde, largo);
        parte = parte.leftJustified(largoNivel(d, nivel), u'0');
        out[nivel - 1] = parte.toLongLong();
        desde += largo;
    }
    return out;
}

// Reverses the split for values that fit their level: 1, 1, 2 with lengths 1, 1, 2 gives back
// "1102".
QString ComponerCodigoCuenta(const TRContabDatos &d, const TNivelesCodigo &partes)
{
    QString out;
    for (int nivel = 1; nivel <= niveles(d); ++nivel) {
        const int largo = largoNivel(d, nivel);
        out += QString::number(partes[nivel - 1]).rightJustified(largo, u'0', true);
    }
    return out;
}

// Adds one at a level and leaves the others as they are: with lengths 1, 1 and 2, "1109" becomes
// "1110" at level 3 and "1209" at level 2. On failure codigo comes back empty, so a caller that
// needs the old code must keep a copy.
bool IncrementarCodigoNivel(const TRContabDatos &d, QString &codigo, int nivel, QString *motivo)
{
    // The first code of an empty chart is a 1 and zeros up to the mask's length, "1000" for four
    // places.
    if (codigo.isEmpty() && nivel <= 1) {
        codigo = QStringLiteral("1").leftJustified(LargoCodigoCuenta(d), u'0');
        return true;
    }
    nivel = qMax(nivel, 1);
    if (nivel > niveles(d)) {
        if (motivo)
            *motivo = QStringLiteral("Se ha alcanzado cantidad máxima de niveles");
        codigo.clear();
        return false;
    }
    TNivelesCodigo partes = DescomponerCodigoCuenta(d, codigo);
    // The limit is as many nines as the level has digits, 99 for two. Past it, 100 would be cut to
    // "10" when the code is composed again.
    const qint64 maximo = QString(largoNivel(d, nivel), u'9').toLongLong();
    if (partes[nivel - 1] >= maximo) {
        if (motivo)
            *motivo = QStringLiteral("Se ha alcanzado el valor máximo del nivel ")
                + QString::number(nivel);
        codigo.clear();
        return false;
    }
    ++partes[nivel - 1];
    codigo = ComponerCodigoCuenta(d, partes);
    return true;
}

int LargoCodigoCuenta()
{
    AbrirContabDatos(false);
    return LargoCodigoCuenta(ContabDatos());
}

QString FormatearCodigoCuenta(const QString &codigo)
{
    return FormatearCodigoCuenta(ContabDatos(), codigo);
}

bool IncrementarCodigoNivel(QString &codigo, int nivel)
{
    QString motivo;
    if (IncrementarCodigoNivel(ContabDatos(), codigo, nivel, &motivo))
        return true;
    MsjInformacion(motivo);
    return false;
}

bool ExisteCodigoCuenta(const QString &codigo)
{
    if (codigo.isEmpty() || !DtModConectado())
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Codigo FROM ContabCuentas"),
        QStringLiteral("WHERE (Codigo = :codigo)AND") + ArmaFiltroSistema(kFiltroEntidad),
        QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("codigo")).setAsString(codigo);
    q->open();
    // Compared again in code, so a row that the server's collation takes as equal without being
    // identical doesn't count.
    return !q->isEmpty() && TextoCampo(*q, "Codigo") == codigo;
}

// Steps at least once, so the given code is not offered back even when free. From "1101" at level
// 3, with 1102 and 1103 taken, nuevo ends as "1104". The level's maximum bounds the loop; on
// reaching it the user has been told and nuevo is empty.
bool ProximoCodigoLibre(const QString &codigo, int nivel, QString &nuevo)
{
    nuevo = codigo;
    do {
        if (!IncrementarCodigoNivel(nuevo, nivel))
            return false;
    } while (ExisteCodigoCuenta(nuevo));
    return true;
}

// The id may match whichever ancestor column, so deeper descendants count as well as direct
// children.
int CantidadSubcuentas(qint64 idCuenta)
{
    if (idCuenta == 0 || !DtModConectado())
        return 0;
    QStringList padres;
    for (int n = 1; n <= TRCuentaContable::MaxPadres; ++n)
        padres << QStringLiteral("(Id_CCPadre%1 = :id)").arg(n);
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(*) AS CantCtas FROM ContabCuentas"),
            QStringLiteral("WHERE (") + padres.join(QStringLiteral(" OR ")) + QStringLiteral(")"),
            QStringLiteral("  AND NOT (Estado = 22)") },
        QStringLiteral("id"), idCuenta);
    return int(EnteroCampo(*q, "CantCtas"));
}

bool CuentaConMovimientos(qint64 idCuenta)
{
    if (idCuenta == 0 || !DtModConectado())
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT 1 FROM ContabAsientosDetalle"),
            QStringLiteral("WHERE (Id_CuentaContab = :id) AND NOT (Estado = 22) LIMIT 1") },
        QStringLiteral("id"), idCuenta);
    return !q->isEmpty();
}

namespace {

void leerCuenta(const platform::Dataset &q, TRCuentaContable &c)
{
    c.IdCuentaContab = EnteroCampo(q, "Id_CuentaContab");
    c.IdEntidad = EnteroCampo(q, "Id_Entidad");
    c.Codigo = TextoCampo(q, "Codigo");
    c.Descripcion = TextoCampo(q, "Descripcion");
    c.Imputable = EnteroCampo(q, "Imputable") != 0;
    c.Habilitada = EnteroCampo(q, "Habilitada") != 0;
    const QString saldo = TextoCampo(q, "SaldoHabitual");
    c.SaldoHabitual = saldo.isEmpty() ? QChar(u'D') : saldo[0];
    c.LeyendaDebe = TextoCampo(q, "LeyendaDebe");
    c.LeyendaHaber = TextoCampo(q, "LeyendaHaber");
    for (int n = 0; n < TRCuentaContable::MaxPadres; ++n)
        c.IdCCPadre[n] = EnteroCampo(q, QStringLiteral("Id_CCPadre%1").arg(n + 1));
    c.Estado = quint8(EnteroCampo(q, "Estado"));
}

} // namespace

// The record is reset first, so a failed load leaves a blank account and not the previous one.
// Loading by id applies neither the entity nor the deleted filter, so a caller that cares must
// look at Estado; the other modes find just live accounts of the current entity.
bool CargarCuentaContable(TClaveCuenta modo, const QString &clave, TRCuentaContable &cuenta)
{
    cuenta = TRCuentaContable();
    if (!DtModConectado())
        return false;
    auto q = ConsultaDtMod();
    switch (modo) {
    case TClaveCuenta::Id:
        q->setSql({ QStringLiteral("SELECT * FROM ContabCuentas"),
            QStringLiteral("WHERE(Id_CuentaContab = :clave)"), QStringLiteral("LIMIT 1") });
        q->paramByName(QStringLiteral("clave")).setAsInteger(clave.toLongLong());
        break;
    case TClaveCuenta::Codigo:
        q->setSql({ QStringLiteral("SELECT * FROM ContabCuentas"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad),
            QStringLiteral("AND(Codigo = :clave)"), QStringLiteral("LIMIT 1") });
        // A short code is filled with zeros on the right: "11" finds "1100" when the mask has four
        // places.
        q->paramByName(QStringLiteral("clave"))
            .setAsString(clave.leftJustified(LargoCodigoCuenta(ContabDatos()), u'0'));
        break;
    case TClaveCuenta::Descripcion:
        q->setSql({ QStringLiteral("SELECT * FROM ContabCuentas"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad),
            QStringLiteral("AND(Descripcion = :clave)"), QStringLiteral("LIMIT 1") });
        q->paramByName(QStringLiteral("clave")).setAsString(clave);
        break;
    }
    q->open();
    if (q->isEmpty())
        return false;
    leerCuenta(*q, cuenta);
    return true;
}

bool CargarCuentaContable(qint64 idCuenta, TRCuentaContable &cuenta)
{
    return CargarCuentaContable(TClaveCuenta::Id, QString::number(idCuenta), cuenta);
}

QString GetCodigoCuenta(qint64 idCuenta)
{
    // Id 0 gives a code of zeros, whereas an id that isn't found gives an empty string.
    if (idCuenta == 0)
        return QString(LargoCodigoCuenta(ContabDatos()), u'0');
    TRCuentaContable c;
    return CargarCuentaContable(idCuenta, c) ? c.Codigo : QString();
}

QString GetDescripcionCuenta(qint64 idCuenta)
{
    TRCuentaContable c;
    return idCuenta != 0 && CargarCuentaContable(idCuenta, c) ? c.Descripcion : QString();
}

namespace {

// The entity's live accounts without a live sub-account are marked imputable (inside the
// caller's unit, or alone).
void marcarImputables()
{
    // Flags are set here but not cleared: an account with live sub-accounts keeps the value it
    // had.
    QStringList padres;
    for (int n = 1; n <= TRCuentaContable::MaxPadres; ++n)
        padres << QStringLiteral("(S.Id_CCPadre%1 = C.Id_CuentaContab)").arg(n);
    auto q = LeerDtMod({ QStringLiteral("SELECT C.Id_CuentaContab AS Id FROM ContabCuentas AS C"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad, QStringLiteral("C")),
        QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM ContabCuentas AS S WHERE NOT (S.Estado = "
                       "22) AND (")
            + padres.join(QStringLiteral(" OR ")) + QStringLiteral("))"),
        QStringLiteral("ORDER BY C.Codigo") });
    QStringList ids;
    for (q->first(); !q->eof(); q->next())
        ids << QString::number(EnteroCampo(*q, "Id"));
    // An empty IN () list is a syntax error in MySQL's dialect, so no statement is sent.
    if (ids.isEmpty())
        return;
    // Ids read from the server: digits only.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ContabCuentas"), QStringLiteral("  SET Imputable:= TRUE"),
            QStringLiteral("WHERE (Id_CuentaContab IN (%1));").arg(ids.join(QLatin1Char(','))) });
}

} // namespace

bool MarcarCuentasImputables()
{
    if (!DtModConectado())
        return false;
    try {
        TUnidadContab t;
        marcarImputables();
        return t.commit();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

// Accounts, settings and imputable flags are written in one unit, so a failure at a later step
// leaves none of them stored. An entity that already has live accounts is refused.
bool GenerarPlanDeCuentasModelo(const std::function<void(int, int)> &avance)
{
    if (!DtModConectado() || GetIdEntidad() == 0 || !AbrirContabDatos(false))
        return false;
    const qint64 entidad = GetIdEntidad();
    const auto &plan = PlanCuentasModelo();
    try {
        TUnidadContab t;
        // The settings row taken first: two workstations never generate into the same chart.
        TomarContabDatos(ContabDatos().IdContabDato);
        // The count must follow the lock: taken before it, two workstations could both find the
        // chart empty.
        auto vacio = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM ContabCuentas"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad) });
        if (EnteroCampo(*vacio, "Result") != 0)
            return false;

        // Holds the id of the latest account inserted at each level, which gives the next row its
        // ancestors. This needs a model that lists a parent before its children.
        qint64 padres[NivelesPlanModelo] = {};
        auto ins = ConsultaDtMod({ QStringLiteral("INSERT INTO ContabCuentas(Id_Entidad, Codigo, "
                                                  "Descripcion, Id_CCPadre1, Id_CCPadre2, "
                                                  "Id_CCPadre3, Id_CCPadre4, Id_CCPadre5)VALUES"),
            QStringLiteral("(:ent, :codigo, :descripcion, :p1, :p2, :p3, :p4, :p5)") });
        int posicion = 0;
        for (const TCuentaModelo &m : plan) {
            if (avance)
                avance(++posicion, int(plan.size()));
            const int nivel = qBound(1, m.Nivel, NivelesPlanModelo);
            // Clears this level and the deeper ones, so no id of a finished branch remains. For
            // rows of levels 1, 2, 3, 2, the fourth keeps the first row's id in p1 and has 0 in
            // the rest.
            for (int n = nivel; n <= NivelesPlanModelo; ++n)
                padres[n - 1] = 0;
            ins->paramByName(QStringLiteral("ent")).setAsInteger(entidad);
            ins->paramByName(QStringLiteral("codigo")).setAsString(QString::fromLatin1(m.Codigo));
            ins->paramByName(QStringLiteral("descripcion"))
                .setAsString(QString::fromUtf8(reinterpret_cast<const char *>(m.Descripcion)));
            for (int n = 1; n <= NivelesPlanModelo; ++n)
                EnteroParam(ins->paramByName(QStringLiteral("p%1").arg(n)), padres[n - 1]);
            ins->execSql();
            // Set after the insert, since the id doesn't exist earlier; the deeper rows that
            // follow take it as their parent.
            padres[nivel - 1] = ins->lastInsertId();
        }

        // The settings follow the model's structure.
        EjecutarEnUnidad({ QStringLiteral("UPDATE ContabDatos SET PCCantidadNiveles = :n, "
                                          "PCLargoNivel1 = :l1, PCLargoNivel2 = :l2, "
                                          "PCLargoNivel3 = :l3, PCLargoNivel4 = :l4, "
                                          "PCLargoNivel5 = :l5, MaskCuenta = :mask"),
                             QStringLiteral("WHERE (Id_ContabDato = :id)") },
            [](platform::Query &q) {
                q.paramByName(QStringLiteral("n")).setAsInteger(NivelesPlanModelo);
                for (int n = 1; n <= NivelesPlanModelo; ++n)
                    q.paramByName(QStringLiteral("l%1").arg(n))
                        .setAsInteger(LargosNivelPlanModelo[n - 1]);
                q.paramByName(QStringLiteral("mask"))
                    .setAsString(QString::fromLatin1(MaskPlanModelo));
                q.paramByName(QStringLiteral("id")).setAsInteger(ContabDatos().IdContabDato);
            });
        // Needs the rows already inserted with their ancestors to tell which accounts have no
        // sub-accounts.
        marcarImputables();
        if (!t.commit())
            return false;
    } catch (const platform::DatabaseError &) {
        return false;
    }
    // Opened again after the commit because the unit has changed the stored mask and level
    // lengths.
    AbrirContabDatos(false);
    return true;
}
