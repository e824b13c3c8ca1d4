/*
 * Builds the queries behind the expedition board and turns several invoices of one customer into a
 * single delivery note. The board and history functions only set SQL and parameters on a query
 * that the caller passes and opens, while the detail, carrier and lookup functions run their own
 * and return values. The join checks the whole selection first, then writes the note's companion
 * row, its lines and the withdrawal of the joined vouchers through one callback of the numbered
 * insert. Registering the new note in the expedition comes after that, as a separate step whose
 * failure does not undo the note.
 */
#include "operations/expedicion/tableroexpedicion.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/expedicion/expedicion.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

namespace {

// Current entity and branch, annulled and deleted rows left out.
constexpr TFiltroSistema kFiltroFilas = 0x63;

QString todos()
{
    return QStringLiteral("Todos");
}

// The ids of a comma list rebuilt from their numbers: nothing else reaches the SQL text.
QString listaIds(const QString &ids)
{
    // For "7, 7,abc,-3,12" the result is "7,12": spaces are trimmed, and text, zero, negative ids
    // and repeats are dropped. With no valid id the result is empty, which the caller must rule
    // out, since IN () is not valid SQL.
    QStringList limpios;
    for (const QString &parte : ids.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = parte.trimmed().toLongLong(&ok);
        if (ok && id > 0 && !limpios.contains(QString::number(id)))
            limpios << QString::number(id);
    }
    return limpios.join(u',');
}

// The columns of a line-calculation row that the delivery note copies from one source line of
// the article; the quantities are the sums of every source line.
const char *const kColumnasLinea[] = { "Id_Articulo", "CodigoArticulo", "CodigoArticuloAnterior",
    "CodigoExtensoArticulo", "CodigoArticuloProveedor", "Descripcion", "PrecioBase",
    "PorcGravadoIVA", "Id_TasaIVA", "PorcAlicuotaIVA", "ImporteNetoGravadoBase",
    "ImporteNetoNoGravadoBase", "ImporteNetoTotalBase", "ImporteIVABase", "ImporteIVARNIBase",
    "ImporteNetoComputableBase", "ImporteNetoNoComputableBase", "CostoNoGravado", "CostoNeto",
    "PorcImpuestoInterno", "ImporteImpInternoFijoBase", "ImporteImpInternoPorcBase",
    "ImporteImpInternoTotalBase", "ImporteImpuestosDescontablesBase",
    "TotalxCantNetoGravadoCDescFRM", "TotalxCantNetoNoGravadoCDescFRM", "Unidades",
    "DivisaArticulo", "CotizacionDivisa", "Concepto", "Id_Despacho", "DESPACHO", "ORIGEN", "ADUANA",
    "Id_Unidad", "USARCantTotal", "CantidadDias", "UnidadesXPaquete", "TipoPrecio",
    "RecargoPublico", "RecargoFijoPublico", "PrecioOriginalArticulo", "FechaVto", "FechaEntregaMax",
    "FechaDesde", "FechaHasta", "Id_Proveedor", "PuedeSuperarCantidad", "AfectaStock",
    "Id_Deposito" };
// Each of these becomes SUM(x) AS x in the grouped subquery. A column must stand in only one of
// the two lists, as the INSERT would otherwise name it twice and fail.
const char *const kCantidadesLinea[]
    = { "Cantidad", "CantTotal", "Piezas", "Paquetes", "CantidadOriginal" };

// Runs inside the numbered insert and takes the new voucher's id from remito. It writes the
// companion row copied from the voucher origen, one line per article, and the withdrawal of the
// joined vouchers. A database error leaves as an exception, which AunarEnRemito catches.
void insertarFilasRemito(const TRComprobante &remito, qint32 origen, const QString &lista)
{
    // clang-format off
    EjecutarEnUnidad({ QStringLiteral("INSERT INTO ComprobantesCalc(Id_Comp, Id_Entidad, Id_Sucursal, "
                                      "Id_PtoVta, NroPtoVta, Fecha, Tipo, Numero, Id_Empresa, CodEmpresa, "
                                      "EmpresaNombre, CUIT, TipoDocEmpresa, CodCondIVA, DIRECCION, LOCALIDAD, "
                                      "PROVINCIA, CodPROV, Expreso, DireccionEntrega, LocalidadEntrega, "
                                      "CodigoProvinciaEntrega, ProvinciaEntrega, Id_PaisEntrega, "
                                      "Id_Transporte, CodTransporte, NroRemito, TotalFinal, TotalPantalla)"),
                         QStringLiteral("SELECT :nuevo, O.Id_Entidad, O.Id_Sucursal, :ptovta, :nroptovta, "
                                        "CURDATE(), :tipo, NULL, O.Id_Empresa, O.CodEmpresa, "
                                        "O.EmpresaNombre, O.CUIT, O.TipoDocEmpresa, O.CodCondIVA, O.DIRECCION, "
                                        "O.LOCALIDAD, O.PROVINCIA, O.CodPROV, NULL, O.DireccionEntrega, "
                                        "O.LocalidadEntrega, O.CodigoProvinciaEntrega, O.ProvinciaEntrega, "
                                        "200, 0, NULL, NULL, O.TotalFinal, O.TotalPantalla"),
                         QStringLiteral("FROM ComprobantesCalc AS O"),
                         QStringLiteral("WHERE (O.Id_Comp = :origen) LIMIT 1") },
        // clang-format on
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("nuevo")).setAsInteger(remito.IdComprobante);
            q.paramByName(QStringLiteral("ptovta")).setAsInteger(remito.IdPtoVta);
            q.paramByName(QStringLiteral("nroptovta")).setAsString(remito.NroPtoVta);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(remito.TipoComprobante);
            q.paramByName(QStringLiteral("origen")).setAsInteger(origen);
        });
    QStringList columnas, valores, sumas, totales;
    // The names and the values grow in the same order, because INSERT ... SELECT pairs them by
    // position. D is the source line the data are copied from, G the sums of its article.
    for (const char *c : kColumnasLinea) {
        columnas << QLatin1String(c);
        valores << QStringLiteral("D.") + QLatin1String(c);
    }
    for (const char *c : kCantidadesLinea) {
        columnas << QLatin1String(c);
        valores << QStringLiteral("G.") + QLatin1String(c);
        sumas << QStringLiteral("SUM(") + QLatin1String(c) + QStringLiteral(") AS ")
                + QLatin1String(c);
    }
    EjecutarEnUnidad(
        { QStringLiteral(
              "INSERT INTO CompDetallesCalc(Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, "
              "Tipo, ")
                + columnas.join(QStringLiteral(", ")) + QStringLiteral(", Estado)"),
            QStringLiteral("SELECT :nuevo, D.Id_Entidad, D.Id_Sucursal, D.Id_PtoVta, 55, ")
                + valores.join(QStringLiteral(", ")) + QStringLiteral(", 7"),
            QStringLiteral("FROM CompDetallesCalc AS D"),
            QStringLiteral("JOIN (SELECT MIN(Id_CompDetalleCalc) AS Id, ")
                + sumas.join(QStringLiteral(", ")),
            QStringLiteral("      FROM CompDetallesCalc AS S"),
            QStringLiteral("      WHERE (S.Id_Comp IN (") + lista
                + QStringLiteral(")) AND NOT (IFNULL(S.Estado, 0) IN (3, 22))"),
            QStringLiteral("      GROUP BY S.Id_Articulo) AS G ON (G.Id = D.Id_CompDetalleCalc)"),
            QStringLiteral("ORDER BY D.Id_CompDetalleCalc") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("nuevo")).setAsInteger(remito.IdComprobante);
        });
    // Once marked 22, these expedition rows are no longer found by IdExpedicionComprobante. The
    // change shares the unit of the note, so the vouchers cannot leave the board without the note
    // being stored.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ExpedicionComprobantes"), QStringLiteral("  SET Estado = 22"),
            QStringLiteral("WHERE (Id_Comprobante IN (") + lista + QStringLiteral("))") });
}

} // namespace

// CompStr puts the type's short name before the number: point of sale 3 and number 1234 give
// 0003-00001234, and without a point of sale the bare number is used. The LEFT JOINs keep a
// voucher on the board when its invoice or type row is absent. A state of 0 yields no rows.
void PrepararTableroExpedicion(
    platform::Query &q, quint8 estado, const QString &expreso, qint64 idEmpresa)
{
    const bool porExpreso = !expreso.isEmpty() && expreso != todos();
    // The rows come by the current-state column's index, written with every change of the
    // history: no history row is read, and no later pending row has to be ruled out per row. For
    // the entity's rows the index holds them in board order, so nothing is sorted (the server's
    // own estimate prefers the entity's index, which reads every row of the entity). The
    // customer's code is a subquery the server caches per customer, so each code is read once.
    QStringList sql { QStringLiteral("SELECT E.Id_ExpComp, E.Id_Comprobante, E.Id_Empresa, "
                                     "E.FechaHoraAlta, E.Expreso,"),
        QStringLiteral("       CONCAT(IFNULL(T.NombreAbreviado, ''), ' ',"),
        QStringLiteral("              IF(F.NroPtoVta IS NULL OR F.NroPtoVta = '', "
                       "IFNULL(F.NroComprobante, ''),"),
        QStringLiteral("                 CONCAT(LPAD(F.NroPtoVta, 4, '0'), '-', "
                       "LPAD(IFNULL(F.NroComprobante, ''), 8, '0')))) AS CompStr,"),
        QStringLiteral("       (SELECT EM.Codigo FROM Empresas AS EM WHERE EM.Id_Empresa = "
                       "E.Id_Empresa) AS CodEmpresa"),
        QStringLiteral("FROM ExpedicionComprobantes AS E FORCE INDEX (Inx4)"),
        QStringLiteral("LEFT JOIN Facturas AS F ON (F.Id_Comprobante = E.Id_Comprobante)"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON (T.Tipo = F.TipoComprobante)"),
        QStringLiteral("WHERE (E.Id_EstadoExpActual = :estado) AND (E.Id_EstadoExpActual <> 0)") };
    // Each optional condition is added here and its parameter bound below under the same test; the
    // two must change together, or a parameter would lack its place in the SQL or its value.
    if (porExpreso)
        sql << QStringLiteral("  AND (E.Expreso = :expreso)");
    if (idEmpresa != 0)
        sql << QStringLiteral("  AND (E.Id_Empresa = :empresa)");
    const QString filtro = FiltroPtosVtaDenegados(kFiltroFilas, QStringLiteral("E"));
    if (!filtro.isEmpty())
        sql << QStringLiteral("  AND ") + filtro;
    sql << QStringLiteral("ORDER BY E.FechaHoraAlta, E.Id_ExpComp");
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
    if (porExpreso)
        q.paramByName(QStringLiteral("expreso")).setAsString(expreso);
    if (idEmpresa != 0)
        q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
}

// The outer SELECT has no FROM, so it returns one row even when the customer or the history row is
// missing; the missing part is then NULL. The start is taken from the newest history row with
// Estado 5, the highest id winning if there are several.
TDetalleTableroExpedicion DetalleTableroExpedicion(qint64 idExpComp, qint64 idEmpresa)
{
    // clang-format off
    auto q = ConsultaDtMod({ QStringLiteral("SELECT (SELECT CONCAT(IFNULL(EM.Codigo, ''), ' - ', IFNULL(EM.Nombre, ''))"),
        QStringLiteral("        FROM Empresas AS EM WHERE EM.Id_Empresa = :empresa) AS Empresa,"),
        QStringLiteral("       (SELECT H.FechaHoraAlta FROM ExpedicionComprobantesEstadosExp AS H"),
        QStringLiteral("        WHERE (H.Id_ExpComp = :exp) AND (H.Estado = 5)"),
        QStringLiteral("        ORDER BY H.Id_ExpCompEstados DESC LIMIT 1) AS Desde") });
    // clang-format on
    q->paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("exp")).setAsInteger(idExpComp);
    q->open();
    TDetalleTableroExpedicion d;
    d.Empresa = q->fieldByName(QStringLiteral("Empresa")).isNull() ? QStringLiteral(" - ")
                                                                   : TextoCampo(*q, "Empresa");
    d.DesdeEstado = FechaAQDateTime(FechaCampo(*q, "Desde"));
    return d;
}

QStringList ExpresosExpedicion()
{
    QStringList sql { QStringLiteral("SELECT DISTINCT E.Expreso AS Expreso"),
        QStringLiteral("FROM ExpedicionComprobantes AS E"),
        QStringLiteral("WHERE (E.Expreso IS NOT NULL) AND (TRIM(E.Expreso) <> '')"),
        // The entity's rows whoever the user is: no carrier of another entity is offered.
        QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltroFilas, QStringLiteral("E")) };
    sql << QStringLiteral("ORDER BY E.Expreso");
    auto q = ConsultaDtMod(sql);
    q->open();
    QStringList expresos { todos() };
    for (q->first(); !q->eof(); q->next())
        expresos << TextoCampo(*q, "Expreso");
    return expresos;
}

qint64 IdExpedicionComprobante(qint32 idComprobante)
{
    if (idComprobante == 0)
        return 0;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_ExpComp FROM ExpedicionComprobantes"),
            QStringLiteral("WHERE (Id_Comprobante = :comp) AND NOT (Estado IN (3, 22)) LIMIT 1") },
        QStringLiteral("comp"), idComprobante);
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Id_ExpComp");
}

// A row whose FechaHoraFin is NULL shows no elapsed time, because TIMEDIFF with a NULL is NULL.
// The rows come in order of their id.
void PrepararHistorialExpedicion(platform::Query &q, qint64 idExpComp)
{
    q.close();
    q.setSql({ QStringLiteral("SELECT Id_ExpCompEstados,"), QStringLiteral("       Id_ExpComp,"),
        QStringLiteral("       Id_EstadoExp,"),
        QStringLiteral("       GetNombreEstadoExpedicion(Id_EstadoExp)AS EstadoExpStr,"),
        QStringLiteral("       FechaHoraAlta AS FAlta,"),
        QStringLiteral("       FechaHoraFin AS FBaja,"),
        QStringLiteral("       TIMEDIFF(FechaHoraFin, FechaHoraAlta)AS TTranscurrido,"),
        QStringLiteral("       GetNombreEstado(Estado)AS EstadoSTR"),
        QStringLiteral("FROM ExpedicionComprobantesEstadosExp"),
        QStringLiteral("WHERE NOT(Estado IN(3,22))AND(Id_ExpComp = :IdExpComp)"),
        QStringLiteral("ORDER BY Id_ExpCompEstados") });
    q.paramByName(QStringLiteral("IdExpComp")).setAsInteger(idExpComp);
}

// The checks run in order: ids, entity, customer, number of lines; only then is the customer
// loaded and anything written. Each early exit returns 0 with nothing stored, so a non-zero id
// means a stored note.
qint32 AunarEnRemito(const QString &ids, int capacidad)
{
    const QString lista = listaIds(ids);
    if (lista.isEmpty())
        return 0;
    // One aggregate row answers the entity, customer and origin checks. The null-safe <=> makes a
    // voucher without entity count as foreign; with <> the comparison would be NULL and SUM would
    // skip it. The lowest id becomes the origin whose header data the note copies: for 120, 95 and
    // 130 that is 95.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(DISTINCT Id_Empresa) AS Empresas,"),
            QStringLiteral("       SUM(NOT (Id_Entidad <=> :entidad)) AS Ajenos,"),
            QStringLiteral("       MIN(Id_Comprobante) AS Origen, MIN(Id_Empresa) AS Empresa"),
            QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (") + lista + QStringLiteral("))") },
        QStringLiteral("entidad"), GetIdEntidad());
    if (EnteroCampo(*q, "Ajenos") > 0) {
        MsjError(QStringLiteral("El conjunto de comprobantes selecionado, contiene comprobantes de "
                                "otra Entidad."));
        return 0;
    }
    if (EnteroCampo(*q, "Empresas") > 1) {
        MsjError(QStringLiteral(
            "El conjunto de comprobantes selecionado, contiene mas de una Empresa."));
        return 0;
    }
    const qint32 origen = qint32(EnteroCampo(*q, "Origen"));
    const qint64 idEmpresa = EnteroCampo(*q, "Empresa");
    if (origen == 0)
        return 0;
    // Distinct articles are counted, under the same state condition as the insert, because the
    // note gets one line per article: three invoices with the same 8 articles need 8 lines, not
    // 24.
    auto articulos = ConsultaDtMod({ QStringLiteral("SELECT COUNT(DISTINCT Id_Articulo) AS Result"),
        QStringLiteral("FROM CompDetallesCalc"),
        QStringLiteral("WHERE (Id_Comp IN (") + lista
            + QStringLiteral(")) AND NOT (IFNULL(Estado, 0) IN (3, 22))") });
    articulos->open();
    const qint64 items = EnteroCampo(*articulos, "Result");
    // With room for 20 lines, 20 articles pass and 21 are refused.
    if (capacidad > 0 && items > capacidad) {
        MsjError(QStringLiteral("Los Items(") + QString::number(items)
            + QStringLiteral(") del o las Facturar/s seleccionada,\nsupera la cantidad(")
            + QString::number(capacidad)
            + QStringLiteral(") que puede contener el fomulario de Remito."));
        return 0;
    }
    TREmpresa cliente;
    if (!CargarEmpresa(EmpOrdXId, idEmpresa, cliente))
        return 0;
    TRComprobante remito;
    remito.IdPtoVta = qint32(GetDefaultIdPtoVtaRemitos());
    PrepararComprobanteNuevo(cliente, TipoCmp::Remito, remito);
    bool guardado = false;
    try {
        // MySQL's LOCK TABLES wants each alias locked by itself, so the list names the plain
        // tables for writing and O, D and S for reading. A new table or alias in
        // insertarFilasRemito has to be added here too.
        guardado = InsertarComprobanteNumerado(
            remito,
            [&](const TRComprobante &nuevo) {
                insertarFilasRemito(nuevo, origen, lista);
                return true;
            },
            QStringLiteral("ComprobantesCalc WRITE, ComprobantesCalc AS O READ, CompDetallesCalc "
                           "WRITE, CompDetallesCalc AS D READ, CompDetallesCalc AS S READ, "
                           "ExpedicionComprobantes WRITE"));
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("No se pudo generar el Remito; no se guardó nada.\n") + e.message());
        return 0;
    }
    if (!guardado)
        return 0;
    // The note is already stored here, so a failure is told but its id is still returned; a 0
    // would tell the caller that nothing was saved.
    try {
        InsertarComprobanteExpedicion(remito);
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("El Remito no se pudo registrar en expedición.\n") + e.message());
    }
    MsjInformacion(QStringLiteral("Se ha generado el ")
        + GetNombreYNroComprobante(remito.IdComprobante) + QStringLiteral(" correctamente."));
    return remito.IdComprobante;
}
