#include "invoicing/tipocomprobante.h"
#include "foundation/tablacasos.h"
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
    // A mode either follows a row by letter class or issues one fixed type.
    struct TTipoModo
    {
        F modo;
        const TFila *fila;
        quint8 fijo;
    };
    static constexpr TTipoModo porModo[] = {
        { F::TFFactArticulos, &FilaFactura, 0 },
        { F::TFFactConcepto, &FilaFactura, 0 },
        { F::TFNCreArticulos, &FilaNCre, 0 },
        { F::TFNCreConcepto, &FilaNCre, 0 },
        { F::TFNDebArticulos, &FilaNDeb, 0 },
        { F::TFNDebConcepto, &FilaNDeb, 0 },
        { F::TFNDebChequesRech, &FilaNDeb, 0 },
        { F::TFFCompraArticulos, &FilaCompra, 0 },
        { F::TFFCompraConcepto, &FilaCompra, 0 },
        { F::TFNCreCompraArticulos, &FilaNCreCompra, 0 },
        { F::TFNCreCompraConcepto, &FilaNCreCompra, 0 },
        { F::TFNDebCompraArticulos, &FilaNDebCompra, 0 },
        { F::TFNDebCompraConcepto, &FilaNDebCompra, 0 },
        { F::TFNDebCompraChequesRech, &FilaNDebCompra, 0 },
        { F::TFRemitoArticulos, nullptr, 25 },
        { F::TFPresupuestoArticulos, nullptr, 22 },
        { F::TFPresupuestoConcepto, nullptr, 22 },
        { F::TFNPedidoArticulos, nullptr, 6 },
        { F::TFNPedidoArticulosExpress, nullptr, 6 },
        { F::TFNPedidoConcepto, nullptr, 6 },
        { F::TFNOrdenCompraArticulos, nullptr, 10 },
        { F::TFNOrdenCompraConcepto, nullptr, 10 },
        { F::TFIngresoStock, nullptr, 84 },
        { F::TFEgresoStock, nullptr, 85 },
        { F::TFOrdenTrabajo, nullptr, 126 },
        { F::TFGastoBancario, nullptr, 127 },
        { F::TFPresupuestoCompraArticulos, nullptr, 95 },
        { F::TFRemitoCompraArticulos, nullptr, 114 },
    };
    for (const TTipoModo &t : porModo) {
        if (t.modo != modo)
            continue;
        if (!t.fila)
            return t.fijo;
        return porClase(*t.fila, ModosCompra.contiene(modo) ? claseCompra : claseVenta);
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
    return TextoSegunTabla(tipo,
        {
            { TipoCmp::Ticket, "ImgTicket" },
            { TipoCmp::NotaPedido, "ImgNPedido" },
            { TipoCmp::OrdenCompra, "ImgNOrdenCompra" },
            { TipoCmp::FacturaA, "ImgFactA" },
            { TipoCmp::FacturaB, "ImgFactB" },
            { TipoCmp::FacturaC, "ImgFactC" },
            { TipoCmp::NotaDebitoA, "ImgNDebA" },
            { TipoCmp::NotaDebitoB, "ImgNDebB" },
            { TipoCmp::NotaDebitoC, "ImgNDebC" },
            { TipoCmp::NotaCreditoA, "ImgNCreA" },
            { TipoCmp::NotaCreditoB, "ImgNCreB" },
            { TipoCmp::NotaCreditoC, "ImgNCreC" },
            { TipoCmp::Presupuesto, "ImgPresup" },
            { TipoCmp::Remito, "ImgRemito" },
            { TipoCmp::CompraA, "ImgCompraA" },
            { TipoCmp::CompraB, "ImgCompraB" },
            { TipoCmp::CompraC, "ImgCompraC" },
            { TipoCmp::NotaDebitoCompraA, "ImgNDebCompraA" },
            { TipoCmp::NotaDebitoCompraB, "ImgNDebCompraB" },
            { TipoCmp::NotaDebitoCompraC, "ImgNDebCompraC" },
            { TipoCmp::NotaCreditoCompraA, "ImgNCreCompraA" },
            { TipoCmp::NotaCreditoCompraB, "ImgNCreCompraB" },
            { TipoCmp::NotaCreditoCompraC, "ImgNCreCompraC" },
            { TipoCmp::FacturaE, "ImgFactE" },
            { TipoCmp::NotaDebitoE, "ImgNDebE" },
            { TipoCmp::NotaCreditoE, "ImgNCreE" },
            { TipoCmp::CompraE, "ImgCompraE" },
            { TipoCmp::NotaDebitoCompraE, "ImgNDebCompraE" },
            { TipoCmp::NotaCreditoCompraE, "ImgNCreCompraE" },
            { TipoCmp::Invoice, "ImgInvoice" },
            { TipoCmp::PresupuestoCompra, "ImgPresupuestoCompra" },
            { TipoCmp::RemitoCompra, "ImgRemitoCompra" },
            { TipoCmp::FacturaM, "ImgFactM" },
            { TipoCmp::NotaDebitoM, "ImgNDebM" },
            { TipoCmp::NotaCreditoM, "ImgNCreM" },
            { TipoCmp::OrdenTrabajo, "ImgOTrabajo" },
            { TipoCmp::GastoBancario, "ImgGastoBancario" },
        },
        "");
}
