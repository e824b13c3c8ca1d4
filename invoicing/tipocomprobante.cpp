#include "invoicing/tipocomprobante.h"
#include "foundation/tiposcomprobantenombres.h"

#include <array>

namespace {

using TFila = std::array<quint8, 6>; // by letter class: none, A, B, C, E, M

constexpr TFila FilaFactura { 1, 12, 13, 14, 44, 123 };
constexpr TFila FilaNCre { 18, 18, 19, 20, 46, 125 };
constexpr TFila FilaNDeb { 7, 15, 16, 17, 45, 124 };
constexpr TFila FilaCompra { 3, 26, 27, 28, 47, 0 };
constexpr TFila FilaNCreCompra { 38, 34, 35, 36, 50, 0 };
constexpr TFila FilaNDebCompra { 37, 31, 32, 33, 49, 0 };

quint8 porClase(const TFila &fila, quint8 clase)
{
    return clase < fila.size() ? fila[clase] : quint8(0);
}

} // namespace

quint8 TipoComprobanteSegunModo(
    TFacturador modo, quint8 claseVenta, quint8 claseCompra, int codCondIVAEmpresa)
{
    using F = TFacturador;
    if (modo == F::TFDespachoAPlaza)
        return 81;
    if (ModosCompra.contiene(modo) && codCondIVAEmpresa == 10)
        return 53;
    switch (modo) {
    case F::TFFactArticulos:
    case F::TFFactConcepto:
        return porClase(FilaFactura, claseVenta);
    case F::TFNCreArticulos:
    case F::TFNCreConcepto:
        return porClase(FilaNCre, claseVenta);
    case F::TFNDebArticulos:
    case F::TFNDebConcepto:
    case F::TFNDebChequesRech:
        return porClase(FilaNDeb, claseVenta);
    case F::TFFCompraArticulos:
    case F::TFFCompraConcepto:
        return porClase(FilaCompra, claseCompra);
    case F::TFNCreCompraArticulos:
    case F::TFNCreCompraConcepto:
        return porClase(FilaNCreCompra, claseCompra);
    case F::TFNDebCompraArticulos:
    case F::TFNDebCompraConcepto:
    case F::TFNDebCompraChequesRech:
        return porClase(FilaNDebCompra, claseCompra);
    case F::TFRemitoArticulos:
        return 25;
    case F::TFPresupuestoArticulos:
    case F::TFPresupuestoConcepto:
        return 22;
    case F::TFNPedidoArticulos:
    case F::TFNPedidoArticulosExpress:
    case F::TFNPedidoConcepto:
        return 6;
    case F::TFNOrdenCompraArticulos:
    case F::TFNOrdenCompraConcepto:
        return 10;
    case F::TFIngresoStock:
        return 84;
    case F::TFEgresoStock:
        return 85;
    case F::TFOrdenTrabajo:
        return 126;
    case F::TFGastoBancario:
        return 127;
    case F::TFPresupuestoCompraArticulos:
        return 95;
    case F::TFRemitoCompraArticulos:
        return 114;
    case F::TFDespachoAPlaza:
        return 81;
    }
    return 0;
}

qint64 PuntoVentaComprobante(
    TFacturador modo, qint64 propuesto, bool exportacion, const TPuntosVentaDefecto &defectos)
{
    qint64 pv = propuesto;
    if (exportacion)
        pv = defectos.Exportacion;
    if (modo == TFacturador::TFRemitoArticulos)
        pv = defectos.Remitos;
    if (ModosPtoVtaGeneral.contiene(modo))
        pv = defectos.General;
    return pv;
}

QString ImagenTipoComprobante(int tipo)
{
    const char *nombre = nullptr;
    switch (tipo) {
    case TipoCmp::Ticket:
        nombre = "ImgTicket";
        break;
    case TipoCmp::NotaPedido:
        nombre = "ImgNPedido";
        break;
    case TipoCmp::OrdenCompra:
        nombre = "ImgNOrdenCompra";
        break;
    case TipoCmp::FacturaA:
        nombre = "ImgFactA";
        break;
    case TipoCmp::FacturaB:
        nombre = "ImgFactB";
        break;
    case TipoCmp::FacturaC:
        nombre = "ImgFactC";
        break;
    case TipoCmp::NotaDebitoA:
        nombre = "ImgNDebA";
        break;
    case TipoCmp::NotaDebitoB:
        nombre = "ImgNDebB";
        break;
    case TipoCmp::NotaDebitoC:
        nombre = "ImgNDebC";
        break;
    case TipoCmp::NotaCreditoA:
        nombre = "ImgNCreA";
        break;
    case TipoCmp::NotaCreditoB:
        nombre = "ImgNCreB";
        break;
    case TipoCmp::NotaCreditoC:
        nombre = "ImgNCreC";
        break;
    case TipoCmp::Presupuesto:
        nombre = "ImgPresup";
        break;
    case TipoCmp::Remito:
        nombre = "ImgRemito";
        break;
    case TipoCmp::CompraA:
        nombre = "ImgCompraA";
        break;
    case TipoCmp::CompraB:
        nombre = "ImgCompraB";
        break;
    case TipoCmp::CompraC:
        nombre = "ImgCompraC";
        break;
    case TipoCmp::NotaDebitoCompraA:
        nombre = "ImgNDebCompraA";
        break;
    case TipoCmp::NotaDebitoCompraB:
        nombre = "ImgNDebCompraB";
        break;
    case TipoCmp::NotaDebitoCompraC:
        nombre = "ImgNDebCompraC";
        break;
    case TipoCmp::NotaCreditoCompraA:
        nombre = "ImgNCreCompraA";
        break;
    case TipoCmp::NotaCreditoCompraB:
        nombre = "ImgNCreCompraB";
        break;
    case TipoCmp::NotaCreditoCompraC:
        nombre = "ImgNCreCompraC";
        break;
    case TipoCmp::FacturaE:
        nombre = "ImgFactE";
        break;
    case TipoCmp::NotaDebitoE:
        nombre = "ImgNDebE";
        break;
    case TipoCmp::NotaCreditoE:
        nombre = "ImgNCreE";
        break;
    case TipoCmp::CompraE:
        nombre = "ImgCompraE";
        break;
    case TipoCmp::NotaDebitoCompraE:
        nombre = "ImgNDebCompraE";
        break;
    case TipoCmp::NotaCreditoCompraE:
        nombre = "ImgNCreCompraE";
        break;
    case TipoCmp::Invoice:
        nombre = "ImgInvoice";
        break;
    case TipoCmp::PresupuestoCompra:
        nombre = "ImgPresupuestoCompra";
        break;
    case TipoCmp::RemitoCompra:
        nombre = "ImgRemitoCompra";
        break;
    case TipoCmp::FacturaM:
        nombre = "ImgFactM";
        break;
    case TipoCmp::NotaDebitoM:
        nombre = "ImgNDebM";
        break;
    case TipoCmp::NotaCreditoM:
        nombre = "ImgNCreM";
        break;
    case TipoCmp::OrdenTrabajo:
        nombre = "ImgOTrabajo";
        break;
    case TipoCmp::GastoBancario:
        nombre = "ImgGastoBancario";
        break;
    default:
        return {};
    }
    return QString::fromLatin1(nombre);
}
