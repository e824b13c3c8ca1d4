/*
 * Decides which voucher types have delivered and pending quantities, and builds the query text for
 * a voucher's lines from that decision. LeePendientes governs the query, while MuestraPendientes
 * answers separately for the view, so a type can be read without being shown. The text is only
 * built here: the caller runs it and must bind :id.
 */
#include "vouchers/renglonespendientes.h"

#include "foundation/tiposcomprobantenombres.h"
#include "vouchers/tiposcomprobantes.h"

bool MuestraPendientes(quint8 tipo)
{
    return tipo == TipoCmp::NotaPedido || tipo == TipoCmp::OrdenCompra
        || tipo == TipoCmp::Presupuesto || tipo == TipoCmp::PresupuestoCompra
        || tipo == TipoCmp::OrdenTrabajo;
}

bool LeePendientes(quint8 tipo, bool seleccion)
{
    return tipo == TipoCmp::OrdenCompra || tipo == TipoCmp::OrdenTrabajo
        || TiposPedidosPresupuestos.contiene(tipo) || (seleccion && TiposRemitos.contiene(tipo));
}

QStringList SqlRenglonesComprobante(quint8 tipo, bool seleccion, bool soloPendientes)
{
    // This one answer drives the columns, the join and the filter together; alias C exists only
    // when it is true, so the three must keep using the same flag.
    const bool pendientes = LeePendientes(tipo, seleccion);
    // Used twice, alone and times the quantity. On a collection line with price 100, VAT 21 and
    // quantity 2, the unit price is 121 and the line total 242.
    const QString unitario = QStringLiteral(
        "IF(EsComprobanteDeCobro(V.TipoComprobante), (V.Precio + IFNULL(V.ImporteIVA, 0)), "
        "AplicarDescuentosVenta(V.Precio, IFNULL(V.Descuento, 0), IFNULL(V.DescuentoTotal, 0)))");
    QStringList sql { QStringLiteral("SELECT V.Id_Venta, V.Id_Articulo, V.Id_Comprobante, "
                                     "V.CodigoEmisor, V.CodigoArticulo, V.DescripcionArticulo, "
                                     "V.Cantidad,"),
        QStringLiteral("       %1 AS PreciounitRenglon,").arg(unitario),
        QStringLiteral("       (%1 * V.Cantidad) AS PrecioTotalRenglon,").arg(unitario) };
    // Both branches yield the same three column names, so readers of the result need not know the
    // type. IFNULL covers lines that the left join finds no calculation row for.
    if (pendientes)
        sql << QStringLiteral("       IFNULL(C.Observacion, '') AS Observaciones, "
                              "IFNULL(C.ENTREGADO, 0) AS Entregado, IFNULL(C.Pendiente, 0) AS "
                              "Pendiente,");
    else
        sql << QStringLiteral("       '' AS Observaciones, 0.00 AS Entregado, 0.00 AS Pendiente,");
    sql << QStringLiteral("       GetNombreAbrDivisa(V.Divisa) AS DivisaAbreviacion")
        << QStringLiteral("FROM Ventas AS V");
    // The line's first calculation row.
    if (pendientes)
        sql << QStringLiteral("LEFT JOIN CompDetallesCalc AS C ON C.Id_CompDetalleCalc = "
                              "(SELECT MIN(C2.Id_CompDetalleCalc) FROM CompDetallesCalc AS C2 "
                              "WHERE C2.Id_CompDetalle = V.Id_Venta)");
    sql << QStringLiteral("WHERE (V.Id_Comprobante = :id)");
    // Lines without an article pass in both cases. Without calculation rows nothing can be
    // pending, so they are then the only lines kept; with them, an article line lacking its row
    // counts as 0 pending and drops out.
    if (soloPendientes)
        sql << (pendientes ? QStringLiteral("  AND ((IFNULL(C.Pendiente, 0) > 0)OR"
                                            "(IFNULL(V.Id_Articulo, 0) = 0))")
                           : QStringLiteral("  AND (IFNULL(V.Id_Articulo, 0) = 0)"));
    sql << QStringLiteral("ORDER BY V.NroDeRenglon;");
    return sql;
}
