/*
 * Fills tables of hooks with lambdas that forward to the real dialogs, so code that knows only the
 * tables can question the user without including a window. RegistrarPantallaFacturador is the
 * entry: it sets the main window's hooks, then runs three local functions, one per table, and
 * registers the sales directives command. No dialog opens during registration; a lambda runs when
 * its hook is called, and those that need the invoicing window look at FrmFacturador at that
 * moment. The lambdas also fix arguments the hooks do not expose and, in places, turn a dialog's
 * button into the type the hook returns.
 */
#include "invoicing/pantalla/registropantalla.h"

#include "articles/pantalla/frmarticuloscodigoproveedormuestra.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "articles/pantalla/frmtiposmovsstockabm.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresaslugaresentregaabm.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/frmnotadlg.h"
#include "foundation/kzwinregentidad.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/directivas/frmdirectivasventas.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmdlgvuelto.h"
#include "invoicing/pantalla/frmfactdlgverificadorcompras.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/frmmodopago.h"
#include "invoicing/terminacionfacturador.h"
#include "session/serviciosprincipal.h"
#include "vouchers/pantalla/frmarticuloscompras3fechas.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmcondicionespagosabm.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/pantalla/frmdlgnrocomplegal.h"
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The lambdas take the caller's variables by reference and pass them straight to the dialog, so a
// choice lands in them directly and the returned value only tells how the dialog ended.
void registrarDialogosTerminacion()
{
    TDialogosTerminacion &d = DialogosTerminacion();
    d.PedirNroCompLegalPtoVta.provide(
        [](const QString &titulo, quint8 tipo, qint32 &idPtoVta, QString &nro) {
            // The dialog also wants a string for the point of sale's number, which this hook has
            // no parameter for. The local satisfies it and is dropped with the lambda, so the
            // caller gets just idPtoVta and nro.
            QString nroPtoVta;
            return ::PedirNroCompLegalPtoVta(titulo, true, tipo, idPtoVta, nroPtoVta, nro);
        });
    d.PedirSucursalYNumero.provide([](quint16 &idPtoVta, QString &nroPtoVta, QString &nro) {
        return ::PedirSucursalYNumero(true, idPtoVta, nroPtoVta, nro);
    });
    d.SeleccionarComprobanteFacturador.provide(
        [](const QString &titulo, bool porFechas, const SetOfTipoComprobante &tipos,
            const SetOfEstadoComprobante &estados, QString &ids) {
            return ::SeleccionarComprobanteFacturador(titulo, porFechas, tipos, estados, ids);
        });
    d.SeleccionarComprobantesDeLista.provide([](const QString &titulo, QString &ids) {
        return ::SeleccionarComprobantesDeLista(titulo, ids);
    });
    d.MostrarRemitosNoFacturados.provide([](qint32 idEmpresa) {
        // Needed only to fill the dialog's last parameter. The hook returns nothing and comp is
        // not read afterwards, so this serves as a listing and no selection reaches the caller.
        TRComprobante comp;
        MostrarComprobantes(QStringLiteral("Remitos No Facturados"), false, true, idEmpresa,
            TiposRemitos, SetOfEstadoComprobante { 8 }, comp);
    });
}

void registrarDialogosConfirmacion()
{
    TDialogosConfirmacion &d = DialogosConfirmacion();
    d.PedirEntero.provide(
        [](const QString &titulo, qint32 &valor) { return ::PedirEntero(titulo, valor); });
    d.PedirLineaLargo.provide(
        [](const QString &titulo, QString &texto, quint8 largo, bool obligatorio) {
            return ::PedirLineaLargo(titulo, texto, largo, obligatorio);
        });
    d.PedirNotaCuatroLineas.provide([](const QString &titulo, QString &nota) {
        return ::PedirNotaCuatroLineas(titulo, false, nota);
    });
    d.MostrarTiposMovsStock.provide([](bool incStock, qint16 &idTipo) {
        return ::MostrarTiposMovsStock(false, incStock, idTipo);
    });
    d.SeleccionarCondicionPago.provide(
        [](const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo) {
            return ::SeleccionarCondicionPago(tipos, idCondicion, tipo);
        });
    d.MostrarLugaresEntrega.provide([](const TREmpresa &emp, TRLugarEntrega &lugar) {
        return ::MostrarLugaresEntrega(true, emp, lugar);
    });
    d.CalcularVuelto.provide([](const QString &divisa, bool importeSuperior,
                                 TImporte &importeACobrar, TImporte &efectivoRecibido) {
        return ::CalcularVuelto(divisa, importeSuperior, importeACobrar, efectivoRecibido);
    });
    // The purchase totals' verifier is a dialog over the window.
    d.VerificarTotalesCompra.provide([](TEdicionComprobante &ed) {
        // The hook is given an edit but the dialog needs the window, so the edit is matched by
        // address with the one the window holds. Without a window, or with a different edit, the
        // && chain stops before the dialog opens and the answer is false.
        return FrmFacturador && &FrmFacturador->Edicion() == &ed
            && VerificarTotalesCompra(*FrmFacturador);
    });
    d.SeleccionarModoPago.provide(
        [](const SetOfByte &modos) { return ::SeleccionarModoPago(modos); });
}

void registrarInterfaces()
{
    TServiciosFacturador &i = ServiciosFacturador();
    // Only Ok gives true; whatever else the dialog returns counts as no choice. ElegirProveedor
    // below follows the same rule, while ElegirVendedor hands back the picker's own result.
    i.ElegirPuntoDeVenta.provide([](quint16 &idPtoVta) {
        return SeleccionarPuntoDeVenta(SetOfByte { 1, 2, 3, 4, 5, 6 }, idPtoVta, GetIdEntidad())
            == QMessageBox::Ok;
    });
    i.PedirPorcentaje.provide(
        [](const QString &titulo, const TImporte &valor) -> std::optional<TImporte> {
            // The value dialog edits a double, so the amount leaves its decimal type here and
            // returns rounded to two decimals with halves away from zero: 10.125 becomes 10.13 and
            // -10.125 becomes -10.13. A cancelled dialog yields nullopt, which keeps it distinct
            // from a confirmed 0.
            double v = valor.ADoubleAproximado();
            if (PedirValor(titulo, false, v) != QMessageBox::Ok)
                return std::nullopt;
            return TImporte::DesdeDoubleAproximado(v, TModoRedondeo::MitadAlejandoseDeCero)
                .Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
        });
    i.ElegirVendedor.provide([](TREmpresa &vendedor) {
        return IngresarCodigoEmpresa(
            QStringLiteral("Seleccione Vendedor"), vendedor, false, SetOfClasesEmpresas { 'V' });
    });
    i.SeleccionarTipoDePrecio.provide([](quint8 &tipo) { return ::SeleccionarTipoDePrecio(tipo); });
    i.PedirNroCompLegal.provide([](const QString &titulo, QString &nroPtoVta, QString &numero) {
        return ::PedirNroCompLegal(titulo, true, nroPtoVta, numero);
    });
    i.PedirFecha.provide(
        [](const QString &titulo, TDateTime &fecha) { return ::PedirFecha(titulo, fecha); });
    i.PedirFechasCompra.provide([](TDateTime &fecha, TDateTime &fechaLibro, TDateTime &vence) {
        return ::PedirFechasCompra(fecha, fechaLibro, vence);
    });
    i.MostrarArticulos.provide(
        [](int orden, quint8 tipoPrecio, const QString &rubros, const SetOfByte &tipos,
            bool esParaVenta, bool esParaCompra, TRArticulo &articulo) {
            // The hook carries the sort order as a plain int to keep the dialog's enum out of its
            // signature, so the number passed must be a value of TArticulosOrdenadosX.
            return ::MostrarArticulos(TArticulosOrdenadosX(orden), tipoPrecio, rubros, tipos,
                esParaVenta, esParaCompra, true, articulo);
        });
    i.SeleccionarCodigoProveedorArticulo.provide([](qint64 idArticulo, QString &codigo) {
        return ::SeleccionarCodigoProveedorArticulo(idArticulo, codigo);
    });
    i.ElegirProveedor.provide([](TREmpresa &e) {
        return IngresarCodigoEmpresa(
                   QStringLiteral("Seleccione un Proveedor"), e, false, SetOfClasesEmpresas { 'P' })
            == QMessageBox::Ok;
    });
    // Invoices, debit and credit notes received; one type (the lowest when the choice gives more).
    i.ElegirTipoCompra.provide([] {
        // Used in both directions: it goes in as the purchase types on offer and, after Ok, is
        // read as what the user picked. The set of states is there only because the dialog asks
        // for one.
        SetOfTipoComprobante tipos
            = TiposFacturasCompra + TiposNotasDebitoCompra + TiposNotasCreditoCompra;
        SetOfEstadoComprobante estados;
        if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false)
            != QMessageBox::Ok)
            return quint8(0);
        // Written as quint8 like the 0 above because a lambda with no declared return type must
        // return the same type everywhere. The 0 stands for a cancelled choice.
        return quint8(PrimerElementoConjunto(tipos));
    });
    // The purchase's one line, priced at the article's cost.
    i.EditarRenglonComprobante.provide([](TRCompDetalle &renglon) {
        constexpr quint8 kPrecioCosto = 1;
        return ::EditarRenglonComprobante(
            QStringLiteral("Seleccione un Ítem"), kPrecioCosto, renglon);
    });
}

} // namespace

void RegistrarPantallaFacturador()
{
    TServiciosPrincipal &s = ServiciosPrincipal();
    // Both window hooks test the pointer first because the window may not exist: then it counts as
    // not open and closing does nothing. A window that exists but is hidden also counts as not
    // open.
    s.FacturadorAbierto.provide([] { return FrmFacturador && FrmFacturador->isVisible(); });
    s.CerrarFacturador.provide([] {
        if (FrmFacturador)
            FrmFacturador->Cerrar();
    });
    // These calls fill separate tables, so their order among themselves does not matter.
    registrarDialogosConfirmacion();
    registrarDialogosTerminacion();
    registrarInterfaces();
    RegistrarComandoDirectivasDeVentas();
}
