/*
 * Stores checkbooks, checks their ranges and works out which of their numbers are still free. The
 * free list comes from TMPChqChequera, a temporary table on the current connection:
 * ArmarTMPChqChequera fills it with the range and overlays the cheques already written, and
 * NumerosLibresChequera then reads what is left. Numbers are compared without leading zeros, in
 * C++ through NroChequeSinCeros and in SQL through TRIM, so both forms must keep the same rule.
 * Annulling a free number means inserting an annulled cheque that occupies it, which goes through
 * the numbering and insertion of treasury/cheques.cpp.
 */
#include "treasury/chequeras.h"

#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/cheques.h"
#include "vouchers/registroscomprobantes.h"

#include <QSet>

namespace {

// Rows of the numbers list per INSERT: a statement stays small whatever the range.
constexpr int kFilasPorInsert = 250;

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QLatin1String(nombre));
}

// Turns a comma list into a set of normalized numbers: "0012,,15" gives {"12", "15"}, as empty
// parts are skipped and duplicates collapse. Lookups must therefore use text without leading zeros
// too.
QSet<QString> lista(const QString &comas)
{
    QSet<QString> r;
    for (const QString &s : comas.split(u',', Qt::SkipEmptyParts))
        r.insert(NroChequeSinCeros(s));
    return r;
}

} // namespace

// Blanks go first, so " 0012 " gives "12"; with the blank still in front the zero loop would stop
// at once. A text of zeros alone, such as "000", gives an empty string, which AnularNroChequera
// refuses.
QString NroChequeSinCeros(const QString &nro)
{
    QString r = nro.trimmed();
    qsizetype i = 0;
    while (i < r.size() && r[i] == u'0')
        ++i;
    return r.mid(i);
}

QString ValidarRangoChequera(qint64 desde, qint64 hasta)
{
    if (hasta < desde)
        return QStringLiteral("El nro. del primer cheque no puede ser superior al último.");
    if (desde < 0)
        return QStringLiteral("El nro. del primer cheque no puede ser negativo.");
    // Both ends belong to the range, hence the + 1: 1 to 1000 is 1000 cheques and passes, 1 to
    // 1001 is refused.
    if (hasta - desde + 1 > kMaxChequesChequera)
        return QStringLiteral("Una chequera no puede tener más de %1 cheques.")
            .arg(kMaxChequesChequera);
    return {};
}

// IFNULL covers the empty table, where MAX is NULL: the first number is then 1. The number is only
// read and not reserved, so two users asking before either one saves get the same value.
qint32 ProximoNroChequera()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT IFNULL(MAX(NroChequera), 0) + 1 AS Nro "
                                        "FROM Chequeras") });
    return qint32(EnteroCampo(*q, "Nro"));
}

bool GrabarChequera(TRChequera &ch)
{
    const QString rechazo = ValidarRangoChequera(ch.NroChqDesde, ch.NroChqHasta);
    if (!rechazo.isEmpty()) {
        MsjError(rechazo);
        return false;
    }
    // Binds the parameters that the UPDATE and the INSERT have in common, so both statements must
    // name every one of them. The count is derived from the range and not taken from the caller:
    // 101 to 150 stores 50.
    const auto datos = [&](platform::Query &q) {
        param(q, "nro").setAsInteger(ch.NroChequera);
        param(q, "banco").setAsInteger(ch.IdBancoPropio);
        TextoParam(param(q, "cod"), ch.CodigoBanco, 10);
        param(q, "divisa")
            .setAsString(ch.Divisa.isNull() ? QStringLiteral("P") : QString(ch.Divisa));
        param(q, "desde").setAsInteger(ch.NroChqDesde);
        param(q, "hasta").setAsInteger(ch.NroChqHasta);
        param(q, "cant").setAsInteger(ch.NroChqHasta - ch.NroChqDesde + 1);
        TextoParam(param(q, "usuario"), NombreUsuarioActual(), 20);
    };
    // A non-zero id means the row exists. Creation date, branch, point of sale and state are not
    // in the SET list, so a rewrite leaves them as they were stored.
    if (ch.IdChequera != 0)
        return EjecutarDtMod(
            { QStringLiteral("UPDATE Chequeras SET NroChequera = :nro, Id_BancoPropio = :banco, "
                             "CodigoBanco = :cod, Divisa = :divisa, NroChqDesde = :desde, "
                             "NroChqHasta = :hasta, CantidadChq = :cant, Usuario = :usuario"),
                QStringLiteral("WHERE (Id_Chequera = :id) AND (Id_Entidad = :ent)") },
            [&](platform::Query &q) {
                datos(q);
                param(q, "id").setAsInteger(ch.IdChequera);
                param(q, "ent").setAsInteger(GetIdEntidad());
            },
            QStringLiteral("No se pudo grabar la Chequera"));
    qint64 id = 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                 "NroChequera, FechaCreacion, Id_BancoPropio, CodigoBanco, Divisa, "
                                 "NroChqDesde, NroChqHasta, CantidadChq, Usuario, Estado)"),
                    QStringLiteral("VALUES (:ent, :suc, :ptovta, :nro, CURDATE(), :banco, :cod, "
                                   ":divisa, :desde, :hasta, :cant, :usuario, 33)") },
                [&](platform::Query &q) {
                    datos(q);
                    param(q, "ent").setAsInteger(GetIdEntidad());
                    param(q, "suc").setAsInteger(GetIdSucursal());
                    EnteroParam(param(q, "ptovta"), GetDefaultIdPtoVta());
                });
            // Read inside the same unit, straight after the INSERT, before another statement on
            // the connection can change which id is the last one.
            id = UltimoIdDtMod();
        },
        QStringLiteral("No se pudo grabar la Chequera"));
    // The id reaches the record only on success. After a failure IdChequera is still 0, so saving
    // the same record again inserts instead of updating a row that isn't there.
    if (ok)
        ch.IdChequera = qint32(id);
    return ok;
}

bool CargarChequera(qint32 idChequera, TRChequera &ch)
{
    // State 22 is filtered out, so a checkbook removed by EliminarChequera counts as not found for
    // everything that loads through here.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Chequera, NroChequera, Id_BancoPropio, "
                                            "CodigoBanco, Divisa, NroChqDesde, NroChqHasta "
                                            "FROM Chequeras"),
        QStringLiteral("WHERE (Id_Chequera = :id) AND (Id_Entidad = :ent) AND (Estado <> 22)") });
    param(*q, "id").setAsInteger(idChequera);
    param(*q, "ent").setAsInteger(GetIdEntidad());
    q->open();
    // The record is left untouched when there is no row, so a caller must look at the result
    // before using its fields.
    if (q->isEmpty())
        return false;
    ch.IdChequera = qint32(EnteroCampo(*q, "Id_Chequera"));
    ch.NroChequera = qint32(EnteroCampo(*q, "NroChequera"));
    ch.IdBancoPropio = EnteroCampo(*q, "Id_BancoPropio");
    ch.CodigoBanco = TextoCampo(*q, "CodigoBanco").trimmed();
    const QString d = TextoCampo(*q, "Divisa");
    // An empty currency becomes a null QChar, which GrabarChequera writes back as "P".
    ch.Divisa = d.isEmpty() ? QChar() : d.at(0);
    ch.NroChqDesde = EnteroCampo(*q, "NroChqDesde");
    ch.NroChqHasta = EnteroCampo(*q, "NroChqHasta");
    return true;
}

int GetCantidadChequesChequera(qint32 idChequera, const QList<quint8> &estados)
{
    // Only quint8 values formatted as digits enter the IN list, so joining them into the SQL text
    // is enough: {20, 33} gives "AND (Estado IN (20,33))". An empty list adds no condition, since
    // "IN ()" is not valid SQL.
    QStringList en;
    for (quint8 e : estados)
        en << QString::number(e);
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM Cheques"),
        QStringLiteral("WHERE (Id_Chequera = :id)")
            + (en.isEmpty() ? QString()
                            : QStringLiteral(" AND (Estado IN (%1))").arg(en.join(u','))),
        QStringLiteral("  AND ") + ArmaFiltroSistema(0x60) });
    param(*q, "id").setAsInteger(idChequera);
    q->open();
    return q->isEmpty() ? 0 : int(EnteroCampo(*q, "Result"));
}

bool EliminarChequera(qint32 idChequera)
{
    if (GetCantidadChequesChequera(idChequera) > 0) {
        MsjInformacion(QStringLiteral(
            "Imposible Eliminar la Chequera, ya han sido Generados y Entregados Cheques"));
        return false;
    }
    // The row is marked and not removed, so cheques that point to this checkbook keep a valid
    // Id_Chequera.
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Chequeras SET Estado = 22"),
            QStringLiteral("WHERE (Id_Chequera = :id) AND (Id_Entidad = :ent)") },
        [&](platform::Query &q) {
            param(q, "id").setAsInteger(idChequera);
            param(q, "ent").setAsInteger(GetIdEntidad());
        },
        QStringLiteral("No se pudo eliminar la Chequera"));
}

void ArmarTMPChqChequera(qint32 idChequera)
{
    // The temporary table outlives the call on its connection, so a second build would fail at
    // CREATE without this DROP. LIMIT 0 then copies only the column types, and the CAST gives
    // EstadoStr a width of 20 characters.
    EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMPChqChequera") });
    EjecutarDtMod({ QStringLiteral(
        "CREATE TEMPORARY TABLE TMPChqChequera SELECT Id_Cheque, Id_Chequera, NroInterno, "
        "CodigoRecibidoDe, RecibidoDe, CodigoEntregadoA, EntregadoA, FechaDeposito, Importe, "
        "CodigoBanco, NroCheque, FechaRecibido, FechaEgreso, "
        "CAST(GetNombreEstado(Estado) AS CHAR(20)) AS EstadoStr FROM Cheques LIMIT 0") });
    TRChequera ch;
    // By now the table exists and is empty, so a caller can query it even when there is no
    // checkbook to list.
    if (idChequera == 0 || !CargarChequera(idChequera, ch))
        return;
    // A checkbook stored before the cap (or by hand) is listed up to it.
    const qint64 hasta = qMin(ch.NroChqHasta, ch.NroChqDesde + kMaxChequesChequera - 1);
    // Each turn inserts up to 250 numbers: 1 to 600 goes in as 1-250, 251-500 and 501-600. The
    // outer test ensures at least one row per turn, so VALUES is never left without a list.
    for (qint64 n = ch.NroChqDesde; n <= hasta; n += kFilasPorInsert) {
        QStringList filas;
        for (qint64 k = n; k <= hasta && k < n + kFilasPorInsert; ++k)
            filas << QStringLiteral("(%1, '%2', 'Disponible')").arg(idChequera).arg(k);
        EjecutarDtMod({ QStringLiteral("INSERT INTO TMPChqChequera (Id_Chequera, NroCheque, "
                                       "EstadoStr) VALUES ")
            + filas.join(u',') });
    }
    // The list holds plain numbers, so a stored "00000012" has to lose its zeros to meet "12". An
    // annulled cheque matches and its state name replaces 'Disponible', which keeps the number
    // taken; one in state 22 is skipped and its number stays free.
    EjecutarDtMod(
        { QStringLiteral("UPDATE TMPChqChequera T, Cheques C SET T.Id_Cheque = C.Id_Cheque, "
                         "T.NroInterno = C.NroInterno, T.CodigoRecibidoDe = C.CodigoRecibidoDe, "
                         "T.RecibidoDe = C.RecibidoDe, T.CodigoEntregadoA = C.CodigoEntregadoA, "
                         "T.EntregadoA = C.EntregadoA, T.FechaDeposito = C.FechaDeposito, "
                         "T.Importe = C.Importe, T.CodigoBanco = C.CodigoBanco, "
                         "T.FechaRecibido = C.FechaRecibido, T.FechaEgreso = C.FechaEgreso, "
                         "T.EstadoStr = GetNombreEstado(C.Estado)"),
            QStringLiteral("WHERE (C.Id_Chequera = :id) AND (C.Id_Entidad = :ent) AND "
                           "(IFNULL(C.Estado, 0) <> 22) AND "
                           "(TRIM(LEADING '0' FROM TRIM(C.NroCheque)) = T.NroCheque)") },
        [&](platform::Query &q) {
            param(q, "id").setAsInteger(idChequera);
            param(q, "ent").setAsInteger(GetIdEntidad());
        });
}

QStringList NumerosLibresChequera(
    qint32 idChequera, const QString &idsChequeras, const QString &nrosCheques)
{
    ArmarTMPChqChequera(idChequera);
    // The two lists are not paired by position: a number is left out when this checkbook appears
    // anywhere in the first and the number anywhere in the second.
    const bool excluye = lista(idsChequeras).contains(QString::number(idChequera));
    const QSet<QString> usados = lista(nrosCheques);
    // The filter depends on the exact literal that ArmarTMPChqChequera writes. NroCheque is text,
    // so without the CAST "10" would sort before "9".
    auto q = LeerDtMod({ QStringLiteral("SELECT NroCheque FROM TMPChqChequera"),
        QStringLiteral("WHERE EstadoStr = 'Disponible' ORDER BY CAST(NroCheque AS UNSIGNED)") });
    QStringList r;
    for (; !q->eof(); q->next()) {
        const QString n = NroChequeSinCeros(TextoCampo(*q, "NroCheque"));
        if (!(excluye && usados.contains(n)))
            r << n;
    }
    return r;
}

bool ExisteNroChequePropio(
    qint64 idBanco, qint32 idChequera, const QString &nroCheque, platform::Connection *c)
{
    const QStringList sql = { QStringLiteral("SELECT COUNT(*) AS Result FROM Cheques"),
        QStringLiteral("WHERE (Id_Entidad = :ent) AND (IFNULL(Estado, 0) <> 22) AND "
                       "(TRIM(LEADING '0' FROM TRIM(NroCheque)) = :nro) AND"),
        idChequera != 0
            ? QStringLiteral("(Id_Chequera = :chequera)")
            : QStringLiteral("(Id_BancoPropio = :banco) AND (IFNULL(Id_Chequera, 0) = 0)") };
    // The caller's connection lets the check see rows its open transaction has written but not yet
    // committed.
    std::unique_ptr<platform::Query> q = c ? std::make_unique<platform::Query>(c) : ConsultaDtMod();
    q->setSql(sql);
    param(*q, "ent").setAsInteger(GetIdEntidad());
    param(*q, "nro").setAsString(NroChequeSinCeros(nroCheque));
    // The statement holds either :chequera or :banco, so this test must stay the same as the one
    // that chose the SQL.
    if (idChequera != 0)
        param(*q, "chequera").setAsInteger(idChequera);
    else
        param(*q, "banco").setAsInteger(idBanco);
    q->open();
    return !q->isEmpty() && EnteroCampo(*q, "Result") > 0;
}

bool AnularNroChequera(qint32 idChequera, const QString &nroCheque)
{
    const QString nro = NroChequeSinCeros(nroCheque);
    TRChequera chq;
    if (!CargarChequera(idChequera, chq) || nro.isEmpty())
        return false;
    // An annulled cheque also counts as a use, so the same number can't be annulled twice.
    if (ExisteNroChequePropio(chq.IdBancoPropio, idChequera, nro)) {
        MsjInformacion(QStringLiteral("El Cheque : ") + nro
            + QStringLiteral(", se encuentra afectado por otro/s comprobantes, \n"
                             "              anule/elimine estos, e intentelo nuevamente."));
        return false;
    }
    // The question comes before the unit starts, so no numerator row stays locked while the user
    // decides.
    if (!MsjConfirmacion(QStringLiteral("Desea Anular el Cheque Nro : ") + nro))
        return false;
    TREmpresa banco;
    if (!CargarEmpresa(EmpOrdXId, chq.IdBancoPropio, banco))
        return false;
    return EjecutarEnUnidadLeida(
        [&] {
            TRCheque ch;
            // This call resets the whole record before it sets entity, point of sale and internal
            // number. The assignments have to come after it, or they would be lost.
            if (!BloquearTablasCheques(ch))
                throw EKzError(QStringLiteral("No se pudo numerar el cheque."));
            ch.IdChequera = idChequera;
            ch.NroCheque = nro;
            AsignarRecibidoDeCheque(banco, ch);
            ch.IdBancoPropio = banco.IdEmpresa;
            ch.CodigoBanco = banco.Codigo.left(10);
            ch.Banco = banco.Nombre.left(40);
            ch.ConceptoIngreso = ch.ConceptoEgreso = QStringLiteral("Analución Manual");
            ch.EnCartera = false;
            ch.EsPropio = true;
            ch.Clase = 1;
            ch.ResponsableIngreso = ch.ResponsableEgreso = NombreUsuarioActual().left(20);
            ch.Estado = Estados::Anulado;
            // A false result is turned into an exception so that the enclosing unit fails as well,
            // instead of ending normally with a number taken and no cheque.
            if (!InsertarCheque(ch))
                throw EKzError(QStringLiteral("No se pudo anular el cheque."));
        },
        QStringLiteral("No se pudo anular el cheque."));
}
