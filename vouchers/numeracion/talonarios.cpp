/*
 * Keeps the rows of PuntosDeVentas_Talonarios and compares a booklet with the vouchers stored in
 * Facturas. SqlTalonarios only builds the text of the list, whose parameters the caller binds,
 * while the other functions run their statements on the main data module. Deletion is a mark in
 * Estado that the list filters out, so the row itself stays. ConsultarComprobantesTalonario leaves
 * its result in a temporary table, which the caller reads afterwards on the same connection.
 */
#include "vouchers/numeracion/talonarios.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

// U is a single row holding the last number issued, or NULL, joined to each booklet. For a booklet
// 101-150, L = 120 leaves LEAST(30, 50) = 30, L = 150 leaves 0, L = 50 is capped at 50, and L =
// 151 or NULL gives the full 50. The null-safe <=> keeps booklets whose Estado is NULL; with a
// plain = the NOT would yield NULL and drop them.
QStringList SqlTalonarios()
{
    // The last number issued is read once for the whole list.
    // In the order the grid shows them: date, booklet, forms, numbers left, date sent.
    return { QStringLiteral("SELECT T.Id_PtoVtaTalonario, T.Id_PtoVta, T.FechaAlta,"),
        QStringLiteral("  CONCAT(T.NroDesde, '-', T.NroHasta)AS Talonario,"),
        QStringLiteral("  (T.NroHasta - T.NroDesde + 1)AS Cantidad,"),
        QStringLiteral("  IF(U.L IS NULL OR U.L > T.NroHasta, T.NroHasta - T.NroDesde + 1,"),
        QStringLiteral("     LEAST(T.NroHasta - U.L, T.NroHasta - T.NroDesde + 1))AS Restan,"),
        QStringLiteral(
            "  T.FechaEnvio, T.NroDesde, T.NroHasta, T.FechaRecibido, FALSE AS Comentario"),
        QStringLiteral("FROM PuntosDeVentas_Talonarios AS T"),
        QStringLiteral("  CROSS JOIN (SELECT CAST(GetUltNroComprobanteXPtoVta(:tipo, :ptovta) "
                       "AS SIGNED)AS L)AS U"),
        QStringLiteral("WHERE (T.Id_PtoVta = :ptovta)AND(T.TipoComprobante = :tipo)"),
        QStringLiteral("  AND NOT(T.Estado <=> 22)"),
        QStringLiteral("ORDER BY T.NroDesde, T.Id_PtoVtaTalonario") };
}

bool InsertarTalonario(qint32 idPtoVta, const QString &nroPtoVta, quint8 tipo, TDateTime fechaAlta,
    qint32 nroDesde, qint32 nroHasta)
{
    // Equal numbers pass: they make a booklet of one form.
    if (nroHasta < nroDesde) {
        MsjInformacion(
            QStringLiteral("El último número del Talonario no puede ser menor que el primero."));
        return false;
    }
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO PuntosDeVentas_Talonarios(Id_Entidad, Id_PtoVta, NroPtoVta,"),
            QStringLiteral("  TipoComprobante, FechaAlta, NroDesde, NroHasta)"),
            QStringLiteral(
                "VALUES(:entidad, :ptovta, :nroptovta, :tipo, :fecha, :desde, :hasta)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("ptovta")).setAsInteger(idPtoVta);
            TextoParam(q.paramByName(QStringLiteral("nroptovta")), nroPtoVta, 4);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
            q.paramByName(QStringLiteral("fecha")).setAsDate(FechaAQDate(fechaAlta));
            q.paramByName(QStringLiteral("desde")).setAsInteger(nroDesde);
            q.paramByName(QStringLiteral("hasta")).setAsInteger(nroHasta);
        },
        QStringLiteral("No se pudo grabar el Talonario"));
}

bool EliminarTalonario(qint64 idTalonario)
{
    // Only Estado changes; 22 is the value SqlTalonarios leaves out, so both must keep the same
    // code.
    return EjecutarDtMod(
        { QStringLiteral("UPDATE PuntosDeVentas_Talonarios SET Estado = 22"),
            QStringLiteral("WHERE (Id_PtoVtaTalonario = :id)") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idTalonario); },
        QStringLiteral("No se pudo eliminar el Talonario"));
}

QString GetObservacionTalonario(qint64 idTalonario)
{
    if (!DtModConectado())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Observacion FROM PuntosDeVentas_Talonarios"),
        QStringLiteral("WHERE (Id_PtoVtaTalonario = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idTalonario);
    q->open();
    // An empty text can mean no connection, no such row or no observation stored; the caller can't
    // tell them apart.
    return q->isEmpty() ? QString() : q->field(0).asString();
}

bool SetObservacionTalonario(qint64 idTalonario, const QString &observacion)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE PuntosDeVentas_Talonarios SET Observacion = :obs"),
            QStringLiteral("WHERE (Id_PtoVtaTalonario = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("obs")).setAsString(observacion);
            q.paramByName(QStringLiteral("id")).setAsInteger(idTalonario);
        },
        QStringLiteral("No se pudo grabar la Observación"));
}

int ConsultarComprobantesTalonario(
    quint8 tipo, const QString &nroPtoVta, qint32 nroDesde, qint32 nroHasta)
{
    if (!DtModConectado())
        return 0;
    // The table outlives the call on its connection, so the one of an earlier booklet is dropped
    // before the new one is created.
    ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TalCompsTMP;") })->execSql();
    ConsultaDtMod(
        { QStringLiteral("CREATE TEMPORARY TABLE TalCompsTMP ("),
            QStringLiteral("  Nro BIGINT NOT NULL PRIMARY KEY, Id_Comprobante BIGINT,"),
            QStringLiteral("  Fecha DATE, CompStr VARCHAR(50), CodigoEmpresa VARCHAR(10),"),
            QStringLiteral("  EstadoStr VARCHAR(50))") })
        ->execSql();
    // Tested after the table is recreated, so that a reversed range leaves an empty table and not
    // the rows of the previous booklet.
    if (nroHasta < nroDesde)
        return 0;
    // The numbers of the booklet are generated on the server; the recursion needs one
    // iteration per number.
    auto limite = ConsultaDtMod({ QStringLiteral(
        "SET SESSION max_recursive_iterations = GREATEST(@@max_recursive_iterations, :n)") });
    // The subtraction is done in 64 bits because the difference of two qint32 may overflow.
    // Booklet 1-50 asks for 51 iterations, and GREATEST never lowers a limit the session already
    // has.
    limite->paramByName(QStringLiteral("n")).setAsInteger(qint64(nroHasta) - nroDesde + 2);
    limite->execSql();

    // N yields each number from desde to hasta, and the LEFT JOINs keep those without a voucher,
    // which get the "NO SE ENCUENTRA" text. Stored numbers are compared as integers, so "00000057"
    // matches 57. Point of sale "3" with number "57" is shown as 0003-00000057; a number longer
    // than 8 characters is left whole, because LPAD would cut it.
    QStringList sql {
        QStringLiteral("INSERT INTO TalCompsTMP(Nro, Id_Comprobante, Fecha, CompStr, "
                       "CodigoEmpresa, EstadoStr)"),
        QStringLiteral("WITH RECURSIVE N(n) AS (SELECT CAST(:desde AS SIGNED)"),
        QStringLiteral("  UNION ALL SELECT n + 1 FROM N WHERE n < :hasta)"),
        QStringLiteral("SELECT N.n, F.Id_Comprobante, F.Fecha,"),
        QStringLiteral("  IF(F.Id_Comprobante IS NULL, CONCAT('* NO SE ENCUENTRA ', N.n, ' *'),"),
        QStringLiteral("     IF(IFNULL(F.NroPtoVta, '') = '', F.NroComprobante,"),
        QStringLiteral("        CONCAT(LPAD(LEFT(F.NroPtoVta, 4), 4, '0'), '-',"),
        QStringLiteral("               IF(CHAR_LENGTH(F.NroComprobante) <= 8,"),
        QStringLiteral("                  LPAD(F.NroComprobante, 8, '0'), F.NroComprobante)))),"),
        QStringLiteral("  F.CodigoEmpresa, E.Nombre"),
        QStringLiteral("FROM N"),
        // The first voucher of each number, as a look-up by number would find it.
        QStringLiteral("  LEFT JOIN (SELECT CAST(B.NroComprobante AS UNSIGNED)AS Nro,"),
        QStringLiteral("                    MIN(B.Id_Comprobante)AS Id"),
        QStringLiteral("             FROM Facturas AS B"),
        QStringLiteral("             WHERE (B.TipoComprobante = :tipo)AND(B.NroPtoVta = :ptovta)"),
        QStringLiteral(
            "               AND (CAST(B.NroComprobante AS UNSIGNED) BETWEEN :desde AND :hasta)"),
    };
    // The filter goes inside the subquery, on its alias B, before the lowest id is picked. A
    // voucher it excludes therefore doesn't remove the row: its number appears as not found.
    const QString filtro = FiltroPtosVtaDenegados(0x29, QStringLiteral("B"));
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("               AND ") + filtro;
    // Grouping by the number leaves one id for each, even when several vouchers share it; without
    // that the join would repeat N.n and break the primary key of TalCompsTMP.
    sql << QStringLiteral("             GROUP BY 1)AS H ON (H.Nro = N.n)")
        << QStringLiteral("  LEFT JOIN Facturas AS F ON (F.Id_Comprobante = H.Id)")
        << QStringLiteral("  LEFT JOIN Estados AS E ON (E.Id_Estado = F.Estado)")
        << QStringLiteral("ORDER BY N.n");
    auto q = ConsultaDtMod(sql);
    // Both limits occur twice in the statement, in the recursion and in the BETWEEN, and are bound
    // once by name.
    q->paramByName(QStringLiteral("desde")).setAsInteger(nroDesde);
    q->paramByName(QStringLiteral("hasta")).setAsInteger(nroHasta);
    q->paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    TextoParam(q->paramByName(QStringLiteral("ptovta")), nroPtoVta, 4);
    return q->execSql();
}
