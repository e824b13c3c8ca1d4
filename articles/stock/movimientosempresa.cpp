/*
 * Reads one company's voucher lines from Ventas in two ways: a list whose SQL text is handed to
 * the caller to run, and a pair of totals computed here. Both queries end in the same conditions
 * and are bound by the same function, so for equal arguments they select the same lines. The
 * caller of the list must bind it before opening it.
 */
#include "articles/stock/movimientosempresa.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

namespace {

// Both queries must name the table Ventas AS V and bind empresa, desde and hasta, because these
// texts refer to them. The two dates are inclusive.
QStringList condiciones()
{
    // The filter's text follows WHERE directly and the next condition starts with AND, so it has
    // to be a complete condition, not an empty text.
    return { QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(99, QStringLiteral("V.")),
        QStringLiteral("      AND(V.Id_Empresa = :empresa)"),
        QStringLiteral("      AND(V.Fecha >= :desde)AND(V.Fecha <= :hasta)"),
        QStringLiteral("      AND(EsComprobanteDeCompra(V.TipoComprobante) OR "
                       "EsComprobanteDeVenta(V.TipoComprobante))") };
}

} // namespace

QStringList SQLMovimientosEmpresa()
{
    // The line amounts stay in the line's own currency, while the totals multiply by
    // CotizacionDivisa. With cost 10, quantity 3 and quotation 2, CostoTotal shows 30 and the line
    // adds 60 to Costo.
    return QStringList { QStringLiteral("SELECT V.Fecha,V.CodigoArticulo,V.DescripcionArticulo,"),
        QStringLiteral("       V.Cantidad,V.PrecioCosto,V.Precio,GetNombreAbrDivisa(V.Divisa) AS "
                       "DivisaAbrev,V.CotizacionDivisa,V.Id_Comprobante,"),
        QStringLiteral("       V.PrecioCosto*V.Cantidad AS "
                       "CostoTotal,AplicarDescuentosVenta(V.PRECIO,V.Descuento,V.DescuentoTotal)*V."
                       "Cantidad AS PrecioTotal,"),
        QStringLiteral("GetNombreAbrevComprobante(V.TipoComprobante) AS TipoCompABrev,"),
        QStringLiteral(
            "kztables.GetNroComprobanteLegalVur(V.NroPtoVta, V.NroComprobante) AS NroCompLegal,"),
        QStringLiteral("V.TipoComprobante,V.NroPtoVta,V.NroComprobante,V.CodigoEmpresa,V."
                       "CodigoProveedor,V.NroDeRenglon"),
        QStringLiteral("FROM Ventas AS V") }
    + condiciones()
        + QStringList { QStringLiteral(
            "ORDER BY V.Fecha,V.TipoComprobante,V.NroPtoVta,V.NroComprobante,V.NroDeRenglon") };
}

void VincularMovimientosEmpresa(
    platform::Query &q, qint64 idEmpresa, const QDate &desde, const QDate &hasta)
{
    q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    q.paramByName(QStringLiteral("desde")).setAsDate(desde);
    q.paramByName(QStringLiteral("hasta")).setAsDate(hasta);
}

TTotalesMovEmpresa TotalesMovimientosEmpresa(
    qint64 idEmpresa, const QDate &desde, const QDate &hasta)
{
    // SUM over no lines gives NULL, which COALESCE turns into 0.
    auto q = ConsultaDtMod(
        QStringList {
            QStringLiteral(
                "SELECT COALESCE(SUM(V.PrecioCosto * V.CotizacionDivisa * V.Cantidad), 0),"),
            QStringLiteral("       COALESCE(SUM(V.Precio * V.CotizacionDivisa * V.Cantidad), 0)"),
            QStringLiteral("FROM Ventas AS V") }
        + condiciones());
    VincularMovimientosEmpresa(*q, idEmpresa, desde, hasta);
    q->open();
    TTotalesMovEmpresa t;
    if (!q->isEmpty()) {
        // The sums are read as decimal text and parsed, so they do not pass through a double; a
        // text that does not parse counts as zero.
        t.Costo = TImporte::Parse(q->field(0).asDecimal()).value_or(TImporte());
        t.Precio = TImporte::Parse(q->field(1).asDecimal()).value_or(TImporte());
    }
    return t;
}
