/*
 * Turns a screen mode into its window heading: 28 headings are fixed texts looked up in a table,
 * while the delivery-note one is put together at run time from the name of a voucher type.
 * TFrmFacturador::InicFacturador asks for it at each set-up, once the mode is chosen. The branch
 * and the table together cover the 29 modes, so a mode added to the enum needs its heading here
 * too.
 */
#include "invoicing/facturador.h"

#include "foundation/tablacasos.h"
#include "vouchers/tiposcomprobantes.h"

// Delivery notes are answered before the lookup and have no row in the table. Trimming keeps a
// trailing blank from landing before the plural "s": a type 25 named "Remito " gives "Editor de
// Remitos".
QString TituloFacturador(TFacturador modo)
{
    using F = TFacturador;
    // The delivery-note title names the type as the company calls it.
    if (modo == F::TFRemitoArticulos)
        return QStringLiteral("Editor de ") + GetNombreComprobante(25).trimmed()
            + QStringLiteral("s");
    // Headings are not unique: the two sales debit notes share one, as do stock entry and exit, so
    // they cannot identify a mode.
    return TextoSegunTabla(modo,
        {
            { F::TFFactArticulos, "Facturador de Artículos" },
            { F::TFFactConcepto, "Facturador de Servicios" },
            { F::TFNCreArticulos, "Nota de Crédito con devolución de Artículos" },
            { F::TFNCreConcepto, "Nota de Crédito de Servicios" },
            { F::TFNDebArticulos, "Editor de Nota de Débito" },
            { F::TFNDebConcepto, "Editor de Nota de Débito" },
            { F::TFPresupuestoArticulos, "Editor Presupuestos de Artículos" },
            { F::TFPresupuestoConcepto, "Editor Presupuestos de Servicios" },
            { F::TFNPedidoArticulos, "Editor Nota de Pedido de Artículos" },
            { F::TFNPedidoArticulosExpress, "Editor Nota de Pedido Express" },
            { F::TFNPedidoConcepto, "Editor Nota de Pedido de Servicios" },
            { F::TFFCompraArticulos, "Editor Factura de Compra de Artículos" },
            { F::TFFCompraConcepto, "Editor Factura de Compra de Servicios" },
            { F::TFNCreCompraArticulos, "Editor Nota de Crédito Compra de Artículos" },
            { F::TFNCreCompraConcepto, "Editor Nota de Crédito Compra de Servicios" },
            { F::TFNDebCompraArticulos, "Editor Nota de Débito Compra de Artículos" },
            { F::TFNDebCompraConcepto, "Editor Nota de Débito Compra de Servicios" },
            { F::TFNOrdenCompraArticulos, "Editor Orden Compra de Artículos" },
            { F::TFNOrdenCompraConcepto, "Editor Orden Compra de Servicios" },
            { F::TFNDebChequesRech, "Editor de Nota de Débito por rechazo de cheques" },
            { F::TFNDebCompraChequesRech, "Editor Nota de Débito Compra por rechazo de cheques" },
            { F::TFDespachoAPlaza, "Editor Depacho a Plaza" },
            { F::TFIngresoStock, "Movimiento Interno de Stock" },
            { F::TFEgresoStock, "Movimiento Interno de Stock" },
            { F::TFOrdenTrabajo, "Editor Orden de Trabajo" },
            { F::TFGastoBancario, "Gastos Bancarios" },
            { F::TFPresupuestoCompraArticulos, "Presupuesto de Compra" },
            { F::TFRemitoCompraArticulos, "Remito de Compra" },
        },
        "");
}
