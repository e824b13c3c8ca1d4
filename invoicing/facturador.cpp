#include "invoicing/facturador.h"

#include "vouchers/tiposcomprobantes.h"

QString TituloFacturador(TFacturador modo)
{
    switch (modo) {
    case TFacturador::TFFactArticulos:
        return QStringLiteral("Facturador de Artículos");
    case TFacturador::TFFactConcepto:
        return QStringLiteral("Facturador de Servicios");
    case TFacturador::TFNCreArticulos:
        return QStringLiteral("Nota de Crédito con devolución de Artículos");
    case TFacturador::TFNCreConcepto:
        return QStringLiteral("Nota de Crédito de Servicios");
    case TFacturador::TFNDebArticulos:
    case TFacturador::TFNDebConcepto:
        return QStringLiteral("Editor de Nota de Débito");
    case TFacturador::TFRemitoArticulos:
        return QStringLiteral("Editor de ") + GetNombreComprobante(25).trimmed()
            + QStringLiteral("s");
    case TFacturador::TFPresupuestoArticulos:
        return QStringLiteral("Editor Presupuestos de Artículos");
    case TFacturador::TFPresupuestoConcepto:
        return QStringLiteral("Editor Presupuestos de Servicios");
    case TFacturador::TFNPedidoArticulos:
        return QStringLiteral("Editor Nota de Pedido de Artículos");
    case TFacturador::TFNPedidoArticulosExpress:
        return QStringLiteral("Editor Nota de Pedido Express");
    case TFacturador::TFNPedidoConcepto:
        return QStringLiteral("Editor Nota de Pedido de Servicios");
    case TFacturador::TFFCompraArticulos:
        return QStringLiteral("Editor Factura de Compra de Artículos");
    case TFacturador::TFFCompraConcepto:
        return QStringLiteral("Editor Factura de Compra de Servicios");
    case TFacturador::TFNCreCompraArticulos:
        return QStringLiteral("Editor Nota de Crédito Compra de Artículos");
    case TFacturador::TFNCreCompraConcepto:
        return QStringLiteral("Editor Nota de Crédito Compra de Servicios");
    case TFacturador::TFNDebCompraArticulos:
        return QStringLiteral("Editor Nota de Débito Compra de Artículos");
    case TFacturador::TFNDebCompraConcepto:
        return QStringLiteral("Editor Nota de Débito Compra de Servicios");
    case TFacturador::TFNOrdenCompraArticulos:
        return QStringLiteral("Editor Orden Compra de Artículos");
    case TFacturador::TFNOrdenCompraConcepto:
        return QStringLiteral("Editor Orden Compra de Servicios");
    case TFacturador::TFNDebChequesRech:
        return QStringLiteral("Editor de Nota de Débito por rechazo de cheques");
    case TFacturador::TFNDebCompraChequesRech:
        return QStringLiteral("Editor Nota de Débito Compra por rechazo de cheques");
    case TFacturador::TFDespachoAPlaza:
        return QStringLiteral("Editor Depacho a Plaza");
    case TFacturador::TFIngresoStock:
    case TFacturador::TFEgresoStock:
        return QStringLiteral("Movimiento Interno de Stock");
    case TFacturador::TFOrdenTrabajo:
        return QStringLiteral("Editor Orden de Trabajo");
    case TFacturador::TFGastoBancario:
        return QStringLiteral("Gastos Bancarios");
    case TFacturador::TFPresupuestoCompraArticulos:
        return QStringLiteral("Presupuesto de Compra");
    case TFacturador::TFRemitoCompraArticulos:
        return QStringLiteral("Remito de Compra");
    }
    return QString();
}
