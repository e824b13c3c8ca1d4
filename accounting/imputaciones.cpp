/*
 * Fills and queries the table that ties an imputation type and object to ledger accounts. An
 * entity without rows gets a fixed model, built in memory from short tables and inserted with one
 * statement under a lock; single rows can be counted by type and object, or added with or without
 * an account. The rows of the model carry no account, so their account columns are left for later.
 */
#include "accounting/imputaciones.h"

#include "accounting/dtmodcontab.h"
#include "accounting/sqlcontab.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/query.h"

#include <array>

namespace {

// Current entity, not deleted.
constexpr TFiltroSistema kFiltroEntidad = 0x21;

// Sufijo ends the code after PIBB or RIBB, and Nombre ends the description. Both are read as
// Latin-1, so they are kept in plain ASCII.
struct TProvinciaModelo
{
    const char *Sufijo;
    const char *Nombre;
};

// The order is data: the index plus one is stored as Id_Provincia, so CABA is 1 and TUC is 24.
// Moving or inserting a row would give the provinces after it other numbers.
constexpr std::array<TProvinciaModelo, 24> kProvincias { {
    { "CABA", "Capital Federal" },
    { "BSAS", "Buenos Aires" },
    { "CAT", "Catamarca" },
    { "COR", "Cordoba" },
    { "CRR", "Corrientes" },
    { "CHA", "Chaco" },
    { "CHU", "Chubut" },
    { "ETR", "Entre Rios" },
    { "FOR", "Formosa" },
    { "JJY", "Jujuy" },
    { "LPM", "La Pampa" },
    { "LRA", "La Rioja" },
    { "MNZ", "Mendoza" },
    { "MIS", "Misiones" },
    { "NEU", "Neuquen" },
    { "RNG", "Rio Negro" },
    { "SAL", "Salta" },
    { "SJU", "San Juan" },
    { "SLU", "San Luis" },
    { "SCZ", "Santa Cruz" },
    { "SFE", "Santa Fe" },
    { "SEO", "Santiago Del Estero" },
    { "TFO", "Tierra Del Fuego" },
    { "TUC", "Tucuman" },
} };

// filasModelo fills this by position, and the leading numbers would swap without a compile error
// if the fields changed order.
struct TFilaModelo
{
    int Grupo;
    int Tipo;
    qint64 Objeto; // 0: none
    int Provincia;
    QString Codigo;
    QString Descripcion;
};

// Ten VAT rows, 25 perceptions, 28 withholdings, and one each for untaxed concepts, cash and
// cheques received: 66 in all.
QList<TFilaModelo> filasModelo()
{
    QList<TFilaModelo> f;
    // The two arrays run in parallel, and the object is the index plus two: index 2 gives code
    // IVAdf105, "IVA Débito Fiscal %10.50" and object 4. These descriptions must not be used as a
    // QString::arg template, which would take %10 for a marker.
    const char *tasas[] = { "Exe", "0", "105", "21", "27" };
    const char *porcentajes[] = { "Exento", "%0.00", "%10.50", "%21.00", "%27.00" };
    for (const auto &[prefijo, nombre] : { std::pair { "IVAdf", "IVA Débito Fiscal " },
             std::pair { "IVAcf", "IVA Crédito Fiscal " } })
        for (int i = 0; i < 5; ++i)
            f.append({ 1, 1, i + 2, 0, QLatin1String(prefijo) + QLatin1String(tasas[i]),
                QString::fromUtf8(nombre) + QLatin1String(porcentajes[i]) });
    // p = 1 gives code PIBBBSAS with object 2 and province 2.
    for (int p = 0; p < 24; ++p)
        f.append({ 1, 2, 2, p + 1, QStringLiteral("PIBB") + QLatin1String(kProvincias[p].Sufijo),
            QStringLiteral("Percepciones IBB ") + QLatin1String(kProvincias[p].Nombre) });
    f.append({ 1, 2, 3, 0, QStringLiteral("PIVA"), QStringLiteral("Percepciones IVA") });
    for (int p = 0; p < 24; ++p)
        f.append({ 1, 3, 2, p + 1, QStringLiteral("RIBB") + QLatin1String(kProvincias[p].Sufijo),
            QStringLiteral("Retenciones IBB ") + QLatin1String(kProvincias[p].Nombre) });
    f.append({ 1, 3, 3, 0, QStringLiteral("RIVA"), QStringLiteral("Retenciones IVA") });
    f.append({ 1, 3, 4, 0, QStringLiteral("RGan"), QStringLiteral("Retención Ganancias") });
    f.append({ 1, 3, 5, 0, QStringLiteral("RSuss"), QStringLiteral("Retención SUSS") });
    f.append({ 1, 3, 0, 0, QStringLiteral("RSIRCBS"), QStringLiteral("Retención SIRCREB BS.AS.") });
    f.append({ 1, 4, 7, 0, QStringLiteral("NG"), QStringLiteral("Conceptos No Gravados de IVA") });
    f.append({ 3, 30, 0, 0, QStringLiteral("CAJA"), QStringLiteral("Caja General") });
    f.append({ 3, 42, 0, 0, QStringLiteral("CHQREC"), QStringLiteral("Valores a depositar") });
    return f;
}

// A COUNT without grouping gives one row even when nothing matches, so the field can be read
// without testing for the end.
qint64 contarImputaciones()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*)AS CantImputs FROM ContabImputacion"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad) });
    return EnteroCampo(*q, "CantImputs");
}

} // namespace

// The result is one of five fixed names whatever number comes in, which is what lets
// InsertarImputacionContab write it into the SQL text.
QString ColumnaCuentaImputacion(int nroCuenta)
{
    return TextoSegunTabla(nroCuenta,
        { { CuentaImputacion2, "Id_CuentaContab2" }, { CuentaImputacion3, "Id_CuentaContab3" },
            { CuentaImputacionApertura, "Id_CuentaContabAper" },
            { CuentaImputacionCierre, "Id_CuentaContabCierre" } },
        "Id_CuentaContab1");
}

// The first count takes no lock, so an entity that already has rows, the usual case after the
// first call, never opens a unit.
bool GenerarImputacionesModelo()
{
    // The settings row has to be open because its id is what gets locked below.
    if (!DtModConectado() || !AbrirContabDatos(false))
        return false;
    if (contarImputaciones() > 0)
        return true;
    try {
        TUnidadContab t;
        // Two workstations opening the editor at once: the second waits here and finds the rows.
        TomarContabDatos(ContabDatos().IdContabDato);
        // Counted again because the first count was made without the lock and may be out of date
        // by now.
        if (contarImputaciones() == 0) {
            const QList<TFilaModelo> filas = filasModelo();
            QStringList valores;
            // Each row has markers with its own number, such as :g0 and :t0 for the first, while
            // :ent is shared. The binding below must use the same letters and the same index.
            for (int i = 0; i < filas.size(); ++i)
                valores << QStringLiteral("(:ent, :g%1, :t%1, :o%1, :p%1, :c%1, :d%1)").arg(i);
            // A single statement for all the rows, so the model goes in whole or not at all.
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, "
                                 "Id_GrupoImputacionContab, Id_TipoImputContab, "
                                 "Id_Objeto, Id_Provincia, Codigo, Descripcion)VALUES"),
                    valores.join(QStringLiteral(",\n")) },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
                    for (int i = 0; i < filas.size(); ++i) {
                        const TFilaModelo &m = filas[i];
                        const QString n = QString::number(i);
                        q.paramByName(QStringLiteral("g") + n).setAsInteger(m.Grupo);
                        q.paramByName(QStringLiteral("t") + n).setAsInteger(m.Tipo);
                        EnteroParam(q.paramByName(QStringLiteral("o") + n), m.Objeto);
                        q.paramByName(QStringLiteral("p") + n).setAsInteger(m.Provincia);
                        q.paramByName(QStringLiteral("c") + n).setAsString(m.Codigo);
                        q.paramByName(QStringLiteral("d") + n).setAsString(m.Descripcion);
                    }
                });
        }
        if (!t.commit())
            return false;
    } catch (const platform::DatabaseError &) {
        return false;
    }
    // Asks the table instead of assuming success, so the answer is also true when another
    // workstation inserted the rows.
    return contarImputaciones() > 0;
}

// Since 0 also stands for a failed query or no connection, it does not prove that the row is
// absent.
int ExisteImputacionContab(int tipo, qint64 idObjeto)
{
    if (!DtModConectado())
        return 0;
    try {
        auto q = ConsultaDtMod(
            { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM ContabImputacion"),
                QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad),
                QStringLiteral("      AND(Id_TipoImputContab = :tipo)AND(Id_Objeto = :obj);") });
        q->paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
        q->paramByName(QStringLiteral("obj")).setAsInteger(idObjeto);
        q->open();
        return int(EnteroCampo(*q, "Result"));
    } catch (const platform::DatabaseError &) {
        return 0;
    }
}

// Does not look for an existing row of the same type and object; a caller that wants only one asks
// ExisteImputacionContab first.
bool InsertarImputacionContab(int grupo, int tipo, qint64 idObjeto, const QString &codigo,
    const QString &descripcion, int nroCuenta, qint64 idCuenta)
{
    // The column, its marker and its value all hang on idCuenta not being 0 and must stay
    // together: account 15 with number 2 adds Id_CuentaContab2 and :cuenta. With account 0,
    // nroCuenta is not used.
    const QString cuenta
        = idCuenta != 0 ? QStringLiteral(", ") + ColumnaCuentaImputacion(nroCuenta) : QString();
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, Id_GrupoImputacionContab, "
                         "Id_TipoImputContab, Id_Objeto, Codigo, Descripcion%1)")
                .arg(cuenta),
            QStringLiteral("VALUES (:ent, :grupo, :tipo, :obj, :codigo, :desc%1)")
                .arg(idCuenta != 0 ? QStringLiteral(", :cuenta") : QString()) },
        [&](platform::Query &q) {
            EnteroParam(q.paramByName(QStringLiteral("ent")), GetIdEntidad());
            EnteroParam(q.paramByName(QStringLiteral("grupo")), grupo);
            EnteroParam(q.paramByName(QStringLiteral("tipo")), tipo);
            EnteroParam(q.paramByName(QStringLiteral("obj")), idObjeto);
            TextoContabParam(q.paramByName(QStringLiteral("codigo")), codigo, 60);
            TextoContabParam(q.paramByName(QStringLiteral("desc")), descripcion, 120);
            if (idCuenta != 0)
                q.paramByName(QStringLiteral("cuenta")).setAsInteger(idCuenta);
        });
}
