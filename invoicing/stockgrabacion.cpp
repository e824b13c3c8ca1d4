/*
 * Carries the effects of storing a voucher from the draft's temporary tables into articles, lots,
 * serials, stock and vehicles. The public routines first pass through pantalla, which turns an
 * edit without an open draft into a null pointer, and several then post the pending screen edits
 * so that the SQL sees them. Line data comes either from the save's shared read, while a
 * TLecturaUnicaBorrador is open, or from a query with the same filters, so a change to one path
 * has to be made in the other. Stock is recorded by building a movement list first and sending it
 * whole. Vehicles are written last in their own sequence of statements, which needs the stored
 * line ids to be in the draft lines already. A failed write surfaces as a DatabaseError, which
 * lets the caller's unit of work roll back.
 */
#include "invoicing/stockgrabacion.h"

#include "articles/articulos.h"
#include "articles/dtmodarticulos.h"
#include "articles/stock/lotes.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/registrocomprobantetmp.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Matched against TipoArticulo of a draft line; the vehicle check skips lines of other article
// types.
constexpr int kArticuloVehiculo = 6;

// A line counts unless it is marked deleted; a line without a state is not.
const QString kRenglonVivo = QStringLiteral("NOT(IFNULL(TMP_ComprobanteDetalle.Estado, 0) = 22)");

// The edit when its draft is open; null otherwise (the routines then do nothing).
TEdicionComprobante *pantalla(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = &ed;
    return (f && f->Borrador() && f->MyQCompTMP() && f->MyQCompTMP()->isActive()
               && f->MyQCompDetTMP()->isActive())
        ? f
        : nullptr;
}

// Writes the header and line edits still held in the datasets, because the queries below read the
// TMP tables and would otherwise see the old values. A dataset that is not being edited is left
// alone, since there is nothing to post.
void postearPendientes(const TEdicionComprobante &f)
{
    for (platform::Query *q : { f.MyQCompTMP(), f.MyQCompDetTMP() })
        if (q->isEditing())
            q->post();
}

// Returns the query unopened with :tmp already bound, so the SQL passed in must contain :tmp. The
// caller owns it, binds what else it needs (ContarVehiculosRenglon adds :det) and opens it.
std::unique_ptr<platform::Query> consultaBorrador(
    const TEdicionComprobante &f, const QStringList &sql)
{
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("tmp")).setAsInteger(f.IdCompTmp());
    return q;
}

// The ids of a column over the draft's live lines with an article, ascending: the rows they
// name are taken in the same order by every save.
QList<qint64> idsDeRenglones(const TEdicionComprobante &f, const QString &tabla,
    const QString &columna, const char *filasLeidas)
{
    // The save read already whether the draft has any such row.
    if (const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(f.IdCompTmp());
        leida && leida->fieldByName(QString::fromLatin1(filasLeidas)).asInteger() == 0)
        return {};
    // Qualified, as in TMP_CompDetalleLotes.Id_Lote, because the detail table and the line table
    // are joined and share column names. Both arguments go into the SQL text itself, so they have
    // to be fixed table and column names, not input.
    const QString col = tabla + QLatin1Char('.') + columna;
    // DISTINCT gives a lot or serial named by several lines once, so its state is set once. Both
    // tables are tied to the draft, and rows with a null or 0 id are dropped because they name
    // nothing.
    auto q = consultaBorrador(f,
        { QStringLiteral("SELECT DISTINCT %1 AS Id").arg(col),
            QStringLiteral("FROM %1 JOIN TMP_ComprobanteDetalle").arg(tabla),
            QStringLiteral("  ON (TMP_ComprobanteDetalle.Id_TmpCompDet = %1.Id_TmpCompDet)")
                .arg(tabla),
            QStringLiteral(
                "WHERE (%1.Id_TmpComp = :tmp) AND (TMP_ComprobanteDetalle.Id_TmpComp = :tmp)")
                .arg(tabla),
            QStringLiteral("  AND (IFNULL(TMP_ComprobanteDetalle.Id_Articulo, 0) <> 0) AND ")
                + kRenglonVivo,
            QStringLiteral("  AND (IFNULL(%1, 0) <> 0)").arg(col), QStringLiteral("ORDER BY Id") });
    q->open();
    QList<qint64> ids;
    for (q->first(); !q->eof(); q->next())
        ids << q->fieldByName(QStringLiteral("Id")).asInteger();
    return ids;
}

// The amount given at one rate expressed at another; none when either rate is 0.
std::optional<TImporte> convertirXCotizaciones(
    const TImporte &importe, const TImporte &cotizacion, const TImporte &cotizacionResultado)
{
    // The second rate is the divisor below, and a first rate of 0 would turn the amount into 0;
    // neither is a usable cost.
    if (cotizacion.EsCero() || cotizacionResultado.EsCero())
        return std::nullopt;
    // Equal rates return the amount untouched, so it does not pass through the two roundings
    // below.
    if (cotizacion == cotizacionResultado)
        return importe;
    // Multiplies before dividing, so the ratio of the rates is never rounded by itself. With a
    // unit amount of 100, a currency value of 1250 and a line rate of 1000, this gives 100 * 1250
    // / 1000 = 125.
    return importe.Por(cotizacion, TModoRedondeo::MitadAlejandoseDeCero)
        .Entre(cotizacionResultado, TModoRedondeo::MitadAlejandoseDeCero);
}

// What a purchase needs from a line to recompute an article's cost. One is kept per article,
// however many lines carry it.
struct TCostoRenglon
{
    // The line's ImportePantallaunitario, expressed at the rate below.
    TImporte Unitario;
    // The line's CotizacionDivisa; 0 means that no cost can be derived from the line.
    TImporte Cotizacion;
};

// A live line with an article, in the save's one read of the lines.
bool renglonConArticulo(const detail::TRenglonesLeidos &d)
{
    return d.fieldByName(QStringLiteral("Id_Articulo")).asInteger() != 0
        && d.fieldByName(QStringLiteral("Estado")).asInteger() != Estados::Eliminado;
}

// Each article of the draft's live lines with its last line's unit amount and rate, by id.
std::map<qint64, TCostoRenglon> articulosDeRenglones(const TEdicionComprobante &f)
{
    // Inside the save the lines come from its shared read instead of another query. That read is
    // not filtered by article or state, so renglonConArticulo applies here what the WHERE below
    // does in SQL.
    if (detail::TLecturaUnicaBorrador::Abierta()) {
        const auto d = detail::LeerRenglonesTmp(f);
        std::map<qint64, TCostoRenglon> articulos;
        for (d->first(); !d->eof(); d->next())
            if (renglonConArticulo(*d))
                articulos[d->fieldByName(QStringLiteral("Id_Articulo")).asInteger()]
                    = { ImporteCampo(d->fieldByName(QStringLiteral("ImportePantallaunitario"))),
                          ImporteCampo(d->fieldByName(QStringLiteral("CotizacionDivisa"))) };
        return articulos;
    }
    auto q = consultaBorrador(f,
        { QStringLiteral("SELECT Id_Articulo, ImportePantallaunitario, CotizacionDivisa"),
            QStringLiteral("FROM TMP_ComprobanteDetalle"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (IFNULL(Id_Articulo, 0) <> 0) AND ")
                + kRenglonVivo,
            QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet") });
    q->open();
    std::map<qint64, TCostoRenglon> articulos;
    for (q->first(); !q->eof(); q->next())
        articulos[q->fieldByName(QStringLiteral("Id_Articulo")).asInteger()]
            = { ImporteCampo(q->fieldByName(QStringLiteral("ImportePantallaunitario"))),
                  ImporteCampo(q->fieldByName(QStringLiteral("CotizacionDivisa"))) };
    return articulos;
}

} // namespace

bool VerificarVehiculosAsignados(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || !AccionHabilitada(f->ActUsaVehiculos))
        return true;
    postearPendientes(*f);
    platform::Query &d = *f->MyQCompDetTMP();
    if (d.isEmpty())
        return true;
    // Moves the dataset's own cursor, because ContarVehiculosRenglon takes its line from the
    // current row.
    for (d.first(); !d.eof(); d.next()) {
        if (d.fieldByName(QStringLiteral("TipoArticulo")).asInteger() != kArticuloVehiculo
            || d.fieldByName(QStringLiteral("Estado")).asInteger() == Estados::Eliminado)
            continue;
        if (ContarVehiculosRenglon(ed) == 0) {
            MsjInformacion(QStringLiteral("El Artículo \"")
                + d.fieldByName(QStringLiteral("CodigoArticulo")).asString().trimmed()
                + QStringLiteral("\" no posee Vehículo asignado."));
            // Leaves without moving the cursor, which is what keeps the offending line current for
            // the user.
            return false;
        }
    }
    // On success the cursor ends on the first line, not on the one that was current before the
    // check.
    d.first();
    return true;
}

int ContarVehiculosRenglon(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || f->MyQCompDetTMP()->isEmpty())
        return 0;
    // A vehicle row whose vehicle is gone (or never named) gives the line no vehicle.
    auto q = consultaBorrador(*f,
        { QStringLiteral("SELECT COUNT(*) AS Cnt"),
            QStringLiteral("FROM TMP_CompDetalleVehiculos JOIN Vehiculos"),
            QStringLiteral("  ON (Vehiculos.Id_Vehiculo = TMP_CompDetalleVehiculos.Id_Vehiculo)"),
            QStringLiteral("WHERE (TMP_CompDetalleVehiculos.Id_TmpComp = :tmp)"),
            QStringLiteral("  AND (TMP_CompDetalleVehiculos.Id_TmpCompDet = :det)"),
            QStringLiteral("  AND NOT(IFNULL(Vehiculos.Estado, 0) = 22)") });
    // Binds the line the cursor stands on, so a caller that wants another line has to move there
    // first.
    q->paramByName(QStringLiteral("det"))
        .setAsInteger(f->MyQCompDetTMP()->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger());
    q->open();
    // COUNT without GROUP BY yields exactly one row, 0 included, so no end-of-data test is needed.
    return int(q->fieldByName(QStringLiteral("Cnt")).asInteger());
}

quint8 EstadoLotesComprobante(quint8 tipo)
{
    if (TiposEgresoStock.contiene(tipo))
        return Estados::Finalizado;
    if (TiposIngresoStock.contiene(tipo))
        return Estados::Disponible;
    return 0;
}

quint8 EstadoVehiculosModo(TFacturador modo)
{
    switch (modo) {
    case TFacturador::TFFactArticulos:
    case TFacturador::TFRemitoArticulos:
    case TFacturador::TFNPedidoArticulos:
        return Estados::Transferido;
    case TFacturador::TFNCreArticulos:
    case TFacturador::TFRemitoCompraArticulos:
        return Estados::Disponible;
    default:
        return 0;
    }
}

TFechaArticulos FechasArticulosVenta(TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = pantalla(ed);
    const QDate fecha = FechaAQDate(comp.Fecha);
    // An empty result means there is nothing to date. An invalid voucher date is turned away here,
    // so it never reaches the article rows.
    if (!f || f->EsConcepto || f->EsCompra || !fecha.isValid() || !DtModArticulosListo())
        return {};
    // The map is keyed by article id, so the ids come out ascending and without repeats, which is
    // the order in which the rows are to be taken.
    TFechaArticulos fechas { {}, fecha };
    for (const auto &a : articulosDeRenglones(*f))
        fechas.ids << a.first;
    return fechas;
}

void ActualizarArticulosYLotes(
    TEdicionComprobante &ed, const TRComprobante &comp, bool fechasDeVenta)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || f->EsConcepto)
        return;
    postearPendientes(*f);
    const QDate fecha = FechaAQDate(comp.Fecha);
    // Costs change only on a purchase with ActualizaCostos set. Otherwise the currency value is
    // not looked up, and the loop below stops before using it.
    const bool costos = f->EsCompra && f->ActualizaCostos;
    const TImporte valorDivisa
        = costos ? ServiciosFacturador().GetValorDivisa(f->DivisaAlFact) : TImporte();
    // A sale dates its articles in one statement, their rows taken in ascending id as before.
    if (!f->EsCompra && fechasDeVenta)
        FecharArticulosEn(DtMod->MyConnection, FechasArticulosVenta(ed, comp));
    // A purchase records each article's supplier and perhaps its cost.
    const std::map<qint64, TCostoRenglon> articulos
        = f->EsCompra ? articulosDeRenglones(*f) : std::map<qint64, TCostoRenglon>();
    // Runs only for a purchase, as the map is empty for a sale. Articles are visited in ascending
    // id.
    for (const auto &[articulo, renglon] : articulos) {
        ActualizarFechaUltimaOperacionArticulo(articulo, fecha);
        ActualizarUltimaCompraArticulo(articulo, comp.IdEmpresa, fecha);
        if (!costos)
            continue;
        // A rate of 0 gives no cost: the article keeps its prices rather than dropping to 0.
        const auto costo
            = convertirXCotizaciones(renglon.Unitario, valorDivisa, renglon.Cotizacion);
        if (costo && !DialogosGrilla().RecalcularPreciosXCosto(articulo, *costo))
            throw platform::DatabaseError(
                QStringLiteral("No se pudieron actualizar los precios del artículo %1.")
                    .arg(articulo));
    }

    // From here on purchases and sales are treated alike: the voucher type alone decides the
    // state, and 0 ends the routine before any lot or serial is read.
    const quint8 estado = EstadoLotesComprobante(comp.TipoComprobante);
    if (estado == 0)
        return;
    // All lots go first, then all serials, each in ascending id. LotesLeidos is the header column
    // that lets the lookup return at once when the draft has no lot rows.
    for (qint64 lote : idsDeRenglones(
             *f, QStringLiteral("TMP_CompDetalleLotes"), QStringLiteral("Id_Lote"), "LotesLeidos"))
        SetEstadoLote(lote, estado);
    for (qint64 serie : idsDeRenglones(*f, QStringLiteral("TMP_CompDetalleLotesSeries"),
             QStringLiteral("Id_LoteSerie"), "SeriesLeidas"))
        SetEstadoLoteSerie(serie, estado);
}

QList<TMovimientoStock> MovimientosStockComprobante(
    TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || f->EsConcepto)
        return {};
    // Exits are tested first, so a type found in both sets is treated as an exit in both the
    // deposit and the sign.
    const bool sale = TiposEgresoStock.contiene(comp.TipoComprobante);
    if (!sale && !TiposIngresoStock.contiene(comp.TipoComprobante))
        return {};
    postearPendientes(*f);
    // One deposit serves the whole voucher; it is taken from the screen's fields, not from the
    // lines.
    const qint64 deposito = sale ? f->IdDepositoOUT : f->IdDepositoIN;
    QList<TMovimientoStock> movimientos;
    // Generic because the shared read and the query are different types offering the same
    // fieldByName. Each call appends one movement, so two lines of the same article stay two
    // movements.
    const auto agregar = [&](const auto &d) {
        // For an exit, 5 becomes -5 and -5 stays -5. For an entry the sign is kept, so -5 still
        // lowers the deposit.
        TImporte cantidad = ImporteCampo(d.fieldByName(QStringLiteral("CantTotal")));
        // An exit is always negative, whatever the sign the line carries.
        if (sale && !cantidad.EsNegativo())
            cantidad = -cantidad;
        TMovimientoStock m;
        m.idArticulo = d.fieldByName(QStringLiteral("Id_Articulo")).asInteger();
        m.idDeposito = deposito;
        m.cantidad = cantidad;
        movimientos << m;
    };
    if (detail::TLecturaUnicaBorrador::Abierta()) {
        const auto d = detail::LeerRenglonesTmp(*f);
        for (d->first(); !d->eof(); d->next())
            if (renglonConArticulo(*d) && d->fieldByName(QStringLiteral("AfectaStock")).asBoolean())
                agregar(*d);
        return movimientos;
    }
    auto q = consultaBorrador(*f,
        { QStringLiteral("SELECT Id_Articulo, CantTotal FROM TMP_ComprobanteDetalle"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp) AND AfectaStock"),
            QStringLiteral("  AND (IFNULL(Id_Articulo, 0) <> 0) AND ") + kRenglonVivo,
            QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet") });
    q->open();
    for (q->first(); !q->eof(); q->next())
        agregar(*q);
    return movimientos;
}

void GrabarStockComprobante(TEdicionComprobante &ed, const TRComprobante &comp)
{
    const QList<TMovimientoStock> movimientos = MovimientosStockComprobante(ed, comp);
    if (movimientos.isEmpty())
        return;
    // A voucher without an entity of its own is recorded under the current one from GetIdEntidad.
    const qint64 entidad = comp.IdEntidad != 0 ? comp.IdEntidad : GetIdEntidad();
    // A false result is turned into an exception; returning quietly would let the save store a
    // voucher without its stock movements.
    if (!InsertarStockComprobanteEn(DtMod->MyConnection, comp.IdComprobante, entidad, movimientos))
        throw platform::DatabaseError(
            QStringLiteral("No se pudo registrar el movimiento de stock del comprobante."));
}

// Three statements whose order matters: the stored line id is copied into the vehicle rows, the
// vehicles change state, and then the links are inserted using that copied id. The draft lines
// must already carry Id_CompDetalle, or the links would not point to the stored lines.
void GrabarVehiculosComprobante(TEdicionComprobante &ed, TRComprobante comp)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || !AccionHabilitada(f->ActUsaVehiculos))
        return;
    postearPendientes(*f);
    if (f->MyQCompDetTMP()->isEmpty())
        return;
    // The save read already whether the draft has any.
    if (const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp());
        leida && leida->fieldByName(QStringLiteral("VehiculosLeidos")).asInteger() == 0)
        return;
    const quint8 estado = EstadoVehiculosModo(f->TipoFacturador);
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    // Binds :tmp for each of the statements below, holding the draft id by value.
    const auto borrador = [tmp = f->IdCompTmp()](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
    };
    // Only this draft's rows: another workstation's draft is none of this save's business.
    EjecutarEnUnidad({ QStringLiteral("UPDATE TMP_CompDetalleVehiculos, TMP_ComprobanteDetalle"),
                         QStringLiteral("  SET TMP_CompDetalleVehiculos.Id_CompDetalle = "
                                        "TMP_ComprobanteDetalle.Id_CompDetalle"),
                         QStringLiteral("WHERE (TMP_CompDetalleVehiculos.Id_TmpComp = :tmp)"),
                         QStringLiteral("  AND (TMP_ComprobanteDetalle.Id_TmpCompDet = "
                                        "TMP_CompDetalleVehiculos.Id_TmpCompDet)") },
        borrador);
    // Shared by the state update and the insert, so both act on the same rows. The join drops rows
    // whose vehicle does not exist. It does not test the vehicle's state, so the update cannot
    // change which rows the insert finds.
    const QString vehiculosDelBorrador
        = QStringLiteral(
              "WHERE (TMP_CompDetalleVehiculos.Id_TmpComp = :tmp)"
              "  AND (TMP_ComprobanteDetalle.Id_TmpCompDet = "
              "TMP_CompDetalleVehiculos.Id_TmpCompDet)"
              "  AND (Vehiculos.Id_Vehiculo = TMP_CompDetalleVehiculos.Id_Vehiculo) AND ")
        + kRenglonVivo;
    // A mode without a state skips only this update; the vehicles are still linked to the voucher
    // below.
    if (estado != 0)
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE Vehiculos, TMP_CompDetalleVehiculos, TMP_ComprobanteDetalle"),
                QStringLiteral("  SET Vehiculos.Estado = :estado"), vehiculosDelBorrador },
            [&](platform::Query &q) {
                borrador(q);
                q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            });
    // Id_CompDetalle is read from the vehicle rows, where the first statement has just put it.
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO VehiculosComprobantes"
                         "(Id_Vehiculo, Id_Comprobante, TipoComprobante, Id_CompDetalle)"),
            QStringLiteral("SELECT Vehiculos.Id_Vehiculo, :comp, :tipo, "
                           "TMP_CompDetalleVehiculos.Id_CompDetalle"),
            QStringLiteral("FROM Vehiculos, TMP_CompDetalleVehiculos, TMP_ComprobanteDetalle"),
            vehiculosDelBorrador,
            QStringLiteral("ORDER BY TMP_ComprobanteDetalle.NroRenglon, Vehiculos.Id_Vehiculo") },
        [&](platform::Query &q) {
            borrador(q);
            q.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
        });
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
}

// Under LOCK TABLES, MySQL refuses a table that is not in the list, and an alias needs its own
// entry, hence Articulos and Articulos AS A. A new table or alias in the routines above has to be
// added here too. TMP_CompDetalleVehiculos is locked for writing because
// GrabarVehiculosComprobante fills in its Id_CompDetalle.
QString TablasGrabacionStock()
{
    // With the aliases the stock procedures and the functions of the price update use.
    return QStringLiteral(
        "Articulos WRITE, Articulos AS A WRITE, Stock WRITE, StockInx WRITE, "
        "StockInx AS S WRITE, Articulos_Lotes WRITE, Articulos_LotesSeries WRITE, "
        "Vehiculos WRITE, VehiculosComprobantes WRITE, TMP_ComprobanteDetalle READ, "
        "TMP_CompDetalleLotes READ, TMP_CompDetalleLotesSeries READ, "
        "TMP_CompDetalleVehiculos WRITE, Divisas READ, Divisas AS D READ, "
        "Empresas READ, TasasIva READ, TipoDePrecios READ");
}
