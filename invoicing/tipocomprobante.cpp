#include "invoicing/tipocomprobante.h"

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
    case 2:
        nombre = "ImgTicket";
        break;
    case 6:
        nombre = "ImgNPedido";
        break;
    case 10:
        nombre = "ImgNOrdenCompra";
        break;
    case 12:
        nombre = "ImgFactA";
        break;
    case 13:
        nombre = "ImgFactB";
        break;
    case 14:
        nombre = "ImgFactC";
        break;
    case 15:
        nombre = "ImgNDebA";
        break;
    case 16:
        nombre = "ImgNDebB";
        break;
    case 17:
        nombre = "ImgNDebC";
        break;
    case 18:
        nombre = "ImgNCreA";
        break;
    case 19:
        nombre = "ImgNCreB";
        break;
    case 20:
        nombre = "ImgNCreC";
        break;
    case 22:
        nombre = "ImgPresup";
        break;
    case 25:
        nombre = "ImgRemito";
        break;
    case 26:
        nombre = "ImgCompraA";
        break;
    case 27:
        nombre = "ImgCompraB";
        break;
    case 28:
        nombre = "ImgCompraC";
        break;
    case 31:
        nombre = "ImgNDebCompraA";
        break;
    case 32:
        nombre = "ImgNDebCompraB";
        break;
    case 33:
        nombre = "ImgNDebCompraC";
        break;
    case 34:
        nombre = "ImgNCreCompraA";
        break;
    case 35:
        nombre = "ImgNCreCompraB";
        break;
    case 36:
        nombre = "ImgNCreCompraC";
        break;
    case 44:
        nombre = "ImgFactE";
        break;
    case 45:
        nombre = "ImgNDebE";
        break;
    case 46:
        nombre = "ImgNCreE";
        break;
    case 47:
        nombre = "ImgCompraE";
        break;
    case 49:
        nombre = "ImgNDebCompraE";
        break;
    case 50:
        nombre = "ImgNCreCompraE";
        break;
    case 53:
        nombre = "ImgInvoice";
        break;
    case 95:
        nombre = "ImgPresupuestoCompra";
        break;
    case 114:
        nombre = "ImgRemitoCompra";
        break;
    case 123:
        nombre = "ImgFactM";
        break;
    case 124:
        nombre = "ImgNDebM";
        break;
    case 125:
        nombre = "ImgNCreM";
        break;
    case 126:
        nombre = "ImgOTrabajo";
        break;
    case 127:
        nombre = "ImgGastoBancario";
        break;
    default:
        return {};
    }
    return QString::fromLatin1(nombre);
}
