/*
 * Connects the invoicing screen to the rest of the program at start-up. Menu actions, the stock
 * transfer between deposits and the save of a voucher each receive callbacks that lead to this
 * screen's functions. The callbacks are stored now and run later, so registering opens no voucher
 * by itself. RegistrarServiciosFacturacion is the single entry point, and it must have run before
 * any of those callers relies on its callbacks.
 */
#include "invoicing/serviciosfacturacion.h"

#include "articles/articulos.h"
#include "companies/dtmodempresas.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/edicionfacturador.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/facturacionremitos.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/pantalla/dialogosgrillapantalla.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pantalla/facturacionexpresspedidos.h"
#include "invoicing/pantalla/registropantalla.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/percepcionesfacturador.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "vouchers/depositos/transferenciadepositos.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// The main menu's actions that open the screen in a mode.
void registrarComandosMenu()
{
    // Pairs the name of a menu action with the mode in which the screen opens.
    struct TComando
    {
        const char *Accion;
        TFacturador Modo;
    };
    // A new action that just opens the screen in some mode needs one more row here; the loop below
    // does the rest. The name is the key passed to FijarComandoMenu, so it must match the menu's
    // action.
    static constexpr TComando comandos[] = {
        { "ActFactAltaStock", TFacturador::TFIngresoStock },
        { "ActFactBajaStock", TFacturador::TFEgresoStock },
        { "ActOrdenTrabajo", TFacturador::TFOrdenTrabajo },
        { "ActFactDeArticulos", TFacturador::TFFactArticulos },
        { "ActFactDeServicios", TFacturador::TFFactConcepto },
        { "ActFactDebito", TFacturador::TFNDebArticulos },
        { "ActFactCreditoDeArt", TFacturador::TFNCreArticulos },
        { "ActFactCreditoDeServ", TFacturador::TFNCreConcepto },
        { "ActFactRemitos", TFacturador::TFRemitoArticulos },
        { "ActFactPresup", TFacturador::TFPresupuestoArticulos },
        { "ActPedidosPedidoVenta", TFacturador::TFNPedidoArticulos },
        { "ActPedidosOrdenCompra", TFacturador::TFNOrdenCompraArticulos },
        { "ActArticulosCompraDeArt", TFacturador::TFFCompraArticulos },
        { "ActImpDespachoAPlaza", TFacturador::TFDespachoAPlaza },
        { "ActArticulosCompraDeServ", TFacturador::TFFCompraConcepto },
        { "ActArticulosCompraDeb", TFacturador::TFNDebCompraArticulos },
        { "ActArticulosCompraCre", TFacturador::TFNCreCompraArticulos },
        { "ActPresupuestosCompra", TFacturador::TFPresupuestoCompraArticulos },
        { "ActRemitosCompra", TFacturador::TFRemitoCompraArticulos },
        { "ActBancosGasto", TFacturador::TFGastoBancario },
        { "ActChqNDebitoPorRechazo", TFacturador::TFNDebChequesRech },
        { "ActChqNDebitoCompraPorRechazo", TFacturador::TFNDebCompraChequesRech },
    };
    for (const TComando &c : comandos) {
        // Captured by value, because the handler runs long after this loop has ended.
        const TFacturador modo = c.Modo;
        FijarComandoMenu(QString::fromLatin1(c.Accion), [modo] {
            // Receives the voucher's id from the call; a menu action has no use for it, so it is
            // dropped when the handler returns.
            qint32 id = 0;
            AbrirFacturador(modo, id);
        });
    }
    // These three start flows of their own instead of opening the screen in a given mode, so they
    // are not in the table.
    FijarComandoMenu(QStringLiteral("ActPedidosPedidoVentaExpress"), [] { PedidoVentaExpress(); });
    FijarComandoMenu(QStringLiteral("ActCajaCompraExpress"), [] { CompraExpress(); });
    FijarComandoMenu(
        QStringLiteral("ActFactExpressPedidosPresup"), [] { FacturacionExpressPedidos(); });
}

} // namespace

void RegistrarServiciosFacturacion()
{
    registrarComandosMenu();
    RegistrarComandosFacturacionRemitos();
    RegistrarDialogosGrilla();

    // The stock transfer between deposits composes its vouchers on this screen.
    TServiciosTransferenciaDepositos &t = ServiciosTransferenciaDepositos();
    // The mode is fixed here, the same one the stock-out menu action uses, so the transfer code
    // needs to supply just the variable for the id.
    t.AbrirFacturadorEgresoStock.provide(
        [](qint32 &id) { return AbrirFacturador(TFacturador::TFEgresoStock, id); });
    // The id is passed by reference through the callback, so the transfer works on its own
    // variable and not on a copy.
    t.AbrirFacturadorConComprobante.provide(
        [](const TRComprobante &comp, bool copiar, bool modal, qint32 &id) {
            return AbrirFacturadorConComprobante(comp, copiar, modal, id);
        });
    // The deposits are left in shared variables rather than handed to an opening call. They
    // outlast this callback, and another call replaces both.
    t.FijarDepositosForzados.provide([](quint16 in, quint16 out) {
        DepositoINPreset = in;
        DepositoOUTPreset = out;
    });

    // The save's prompts, delivered quantities and payment are the screen's own.
    TServiciosGrabacionFacturador &g = ServiciosGrabacionFacturador();
    // The result goes back to the save unchanged, as with the confirmation below, so the save is
    // the one that decides what follows.
    g.ActualizarEntregadosComprobanteBase.provide(
        [](TEdicionComprobante &ed, const TRComprobante &comp) {
            return ActualizarEntregadosComprobanteBase(ed, comp);
        });
    g.ConfirmarDatosComprobante.provide(
        [](TEdicionComprobante &ed) { return ConfirmarDatosComprobante(ed); });
    // Preparing the payment reports nothing back, whereas the entry of it below returns its result
    // to the save.
    g.PrepararCobroComprobante.provide([](TEdicionComprobante &ed, const TRComprobante &comp) {
        PrepararCobroEnGrabacion(ed, comp);
    });
    g.AsentarCobroComprobante.provide([](TEdicionComprobante &ed, const TRComprobante &comp) {
        return AsentarCobroEnGrabacion(ed, comp);
    });
    // Takes the voucher as a modifiable reference, unlike the two payment steps above, so the save
    // must pass its own record and expect that it may have changed.
    g.ProcesarCobroComprobante.provide(
        [](TEdicionComprobante &ed, TRComprobante &comp) { ProcesarCobroComprobante(ed, comp); });
    RegistrarPantallaFacturador();
}
