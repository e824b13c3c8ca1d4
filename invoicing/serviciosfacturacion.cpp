#include "invoicing/serviciosfacturacion.h"

#include "articles/articulos.h"
#include "companies/dtmodempresas.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/edicionfacturador.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pantalla/facturacionexpresspedidos.h"
#include "invoicing/facturacionremitos.h"
#include "invoicing/directivas/frmdirectivasventas.h"
#include "invoicing/pantalla/frmfactdlgverificadorcompras.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/terminacionfacturador.h"
#include "invoicing/pasosfacturador.h"
#include "invoicing/pantalla/dialogosgrillapantalla.h"
#include "invoicing/percepcionesfacturador.h"
#include "invoicing/renglonarticulo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "session/serviciosprincipal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/transferenciadepositos.h"

namespace {

// The main menu's actions that open the screen in a mode.
void registrarComandosMenu()
{
    struct TComando
    {
        const char *Accion;
        TFacturador Modo;
    };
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
        const TFacturador modo = c.Modo;
        FijarComandoMenu(QString::fromLatin1(c.Accion), [modo] {
            qint32 id = 0;
            AbrirFacturador(modo, id);
        });
    }
    FijarComandoMenu(QStringLiteral("ActPedidosPedidoVentaExpress"), [] { PedidoVentaExpress(); });
    FijarComandoMenu(QStringLiteral("ActCajaCompraExpress"), [] { CompraExpress(); });
    FijarComandoMenu(QStringLiteral("ActFactExpressPedidosPresup"), [] { FacturacionExpressPedidos(); });
}

} // namespace

void RegistrarServiciosFacturacion()
{
    registrarComandosMenu();
    RegistrarComandoDirectivasDeVentas();
    RegistrarComandosFacturacionRemitos();
    RegistrarDialogosGrilla();

    // The stock transfer between deposits composes its vouchers on this screen.
    TServiciosTransferenciaDepositos &t = ServiciosTransferenciaDepositos();
    t.AbrirFacturadorEgresoStock.provide(
        [](qint32 &id) { return AbrirFacturador(TFacturador::TFEgresoStock, id); });
    t.AbrirFacturadorConComprobante.provide(
        [](const TRComprobante &comp, bool copiar, bool modal, qint32 &id) {
            return AbrirFacturadorConComprobante(comp, copiar, modal, id);
        });
    t.FijarDepositosForzados.provide([](quint16 in, quint16 out) {
        DepositoINPreset = in;
        DepositoOUTPreset = out;
    });

    TServiciosPrincipal &s = ServiciosPrincipal();
    s.FacturadorAbierto.provide([] { return FrmFacturador && FrmFacturador->isVisible(); });
    s.CerrarFacturador.provide([] {
        if (FrmFacturador)
            FrmFacturador->Cerrar();
    });

    TPasosFacturador &p = PasosFacturador();
    p.CargarEmpresaEnCompTMP.provide([](TFrmFacturador &frm, qint32 idEmpresa) {
        TREmpresa emp;
        if (idEmpresa != 0 && !CargarEmpresa(EmpOrdXId, idEmpresa, emp)) {
            // A company that is not there: the header keeps its id, nothing else is invented.
            platform::Query &cab = *frm.MyQCompTMP();
            if (!cab.isEditing())
                cab.edit();
            cab.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(idEmpresa);
            cab.post();
            return;
        }
        frm.Emp = emp;
        CargarEmpresaEnCompTMP(frm, emp);
        AsignarTipoPrecio(frm, emp);
    });
    p.AsignarPercepciones.provide([](TFrmFacturador &frm) { AsignarPercepciones(frm); });
    p.InicComprobante.provide([](TFrmFacturador &frm) { InicComprobante(frm); });
    p.PreparaDeposito.provide([](TFrmFacturador &frm) { PreparaDeposito(frm); });
    p.GrabarEdicionComprobante.provide([](TFrmFacturador &frm) { return GrabarEdicionComprobante(frm); });
    p.AgregarRenglonArticulo.provide([](TFrmFacturador &frm, qint32 idArticulo) {
        TRArticulo art;
        if (idArticulo != 0)
            CargarArticulo(ArtOrdXId, idArticulo, art);
        platform::Query &d = *frm.MyQCompDetTMP();
        const int nro = d.recordCount() + 1;
        d.append();
        d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(nro);
        InicializarRenglonTmp(frm, art);
        if (art.IdArticulo == 0)
            d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
    });
    // The copies of stored vouchers into the draft.
    p.CopiarComprobanteSimilar.provide(
        [](TFrmFacturador &frm, qint32 idComp) { CopiarComprobanteSimilar(frm, idComp); });
    p.CopiarComprobanteParaEditar.provide(
        [](TFrmFacturador &frm, qint32 idComp) { CopiarComprobanteParaEditar(frm, idComp); });
    p.CopiarComprobanteATmp.provide([](TFrmFacturador &frm, qint32 idComp) {
        TRComprobante base;
        if (CargarComprobante(idComp, base))
            CopiarComprobanteATmp(frm, base, QString());
    });
    p.InicializarPendientesTmp.provide([](TFrmFacturador &frm) { InicializarPendientesTmp(frm); });
    PasosGrabacionFacturador().ActualizarEntregadosComprobanteBase.provide(
        [](const TRComprobante &comp) {
            TEdicionComprobante *ed = EdicionEnCurso();
            return !ed || ActualizarEntregadosComprobanteBase(*ed, comp);
        });
    p.TerminarComprobante.provide([](TFrmFacturador &frm) { TerminarComprobante(frm); });

    // The save's prompts and payment are the screen's own.
    TPasosGrabacionFacturador &g = PasosGrabacionFacturador();
    g.ConfirmarDatosComprobante.provide([] {
        TEdicionComprobante *ed = EdicionEnCurso();
        return ed && ConfirmarDatosComprobante(*ed);
    });
    g.PrepararCobroComprobante.provide([](const TRComprobante &comp) {
        if (TEdicionComprobante *ed = EdicionEnCurso())
            PrepararCobroEnGrabacion(*ed, comp);
    });
    g.AsentarCobroComprobante.provide([](const TRComprobante &comp) {
        TEdicionComprobante *ed = EdicionEnCurso();
        return !ed || AsentarCobroEnGrabacion(*ed, comp);
    });
    g.ProcesarCobroComprobante.provide([](TRComprobante &comp) {
        if (TEdicionComprobante *ed = EdicionEnCurso())
            ProcesarCobroComprobante(*ed, comp);
    });
    // The purchase totals' verifier is a dialog over the window.
    DialogosConfirmacion().VerificarTotalesCompra.provide([](TEdicionComprobante &ed) {
        return FrmFacturador && &FrmFacturador->Edicion() == &ed
            && VerificarTotalesCompra(*FrmFacturador);
    });
}
