#include "accounts/servicioscuentas.h"

#include "accounts/cobrospagos.h"
#include "accounts/comisiones.h"
#include "accounts/ctacte.h"
#include "accounts/financiacion/financiacion.h"
#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "accounts/pantalla/frmctacteriesgofinanciero.h"
#include "accounts/pantalla/frmfinanciacionabm.h"
#include "accounts/pantalla/frmmovimientosmanuales.h"
#include "accounts/pantalla/registroinformesctacte.h"
#include "accounts/saldosempresas.h"
#include "foundation/kzstring.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/servicioscobro.h"
#include "session/comandosmenu.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"

void RegistrarServiciosCuentas()
{
    // The invoicing screen shows the customer's balance.
    ServiciosFacturador().GetSaldoEmpresa.provide(
        [](qint32 idEmpresa) { return GetSaldoEmpresa(idEmpresa); });
    // "Cambiar &Saldo" of the voucher browser warns with the company's balance.
    ServiciosNavegadorComprobantes().GetSaldoEmpresa.provide(
        [](qint32 idEmpresa) { return GetSaldoEmpresa(idEmpresa); });

    // The invoicing screen posts a stored voucher to the company's account.
    TServiciosCobroComprobante &c = ServiciosCobroComprobante();
    c.InsertarCtaCte.provide([](const TRComprobante &comp) { return InsertarCtaCte(comp); });
    c.PrepararCtaCte.provide(
        [](const TRComprobante &comp, const std::optional<TCtaCteLeida> &leida) {
            return leida ? PrepararCtaCte(comp, leida->divisa, leida->valor, leida->abreviado)
                         : PrepararCtaCte(comp);
        });
    c.CargarCtaCteXComprobante.provide([](qint32 id) {
        TRCtaCte cc;
        return CargarCtaCteXComprobante(id, cc);
    });
    c.AnularCtaCteXComprobante.provide([](qint32 id, bool borrar, quint8 estado) {
        return AnularCtaCteXComprobante(id, borrar, estado);
    });
    // The invoicing follow-up pays the seller's commission of a sale charged to the account and
    // takes it back with a credit note; the voucher browser pays a stored voucher's by hand.
    c.PagarComisionesVendedor.provide([](const TRComprobante &comp, TAComprobantesImpagos &l) {
        PagarComisionesVendedor(comp, l);
    });
    c.PagarComisionesVendedorDescuento.provide(
        [](const TRComprobante &comp) { PagarComisionesVendedorDescuento(comp); });
    // Annulling such a sale or note undoes what those commissions made.
    ServiciosAnulacion().AnularComisionesOperacion.provide([](qint32 id, quint8 estado) {
        try {
            AnularComisionesOperacion(id, estado);
            return true;
        } catch (const EKzError &) {
            return false;
        }
    });
    ServiciosNavegadorComprobantes().PagarComisionesVendedor.provide(
        [](const TRComprobante &comp, TAComprobantesImpagos &l) {
            PagarComisionesVendedor(comp, l);
        });

    // The invoicing screen's payment after the save: what it settles, and the collection or
    // payment stored through the composition or in one stroke.
    c.MostrarImputarComprobantesImpagos.provide(
        [](TOperCobranza op, bool automatico, TAComprobantesImpagos &l, const TREmpresa &e,
            TImporte &importe) {
            return ImputarComprobantesImpagos(op, automatico, l, e, importe) == 1
                ? TModalResult(QMessageBox::Ok)
                : TModalResult(QMessageBox::Cancel);
        });
    c.GrabarCobroPagoEnEfectivo.provide(
        [](TOperCobranza op, qint32, TAComprobantesImpagos &l, const TImporte &importe,
            const TREmpresa &e, TDateTime fecha) {
            return GrabarCobroPagoEnEfectivo(op, TOIFacturador, l, importe, e, fecha);
        });
    c.GrabarCobroPagoConSaldoCtaCte.provide(
        [](TOperCobranza op, qint32, TAComprobantesImpagos &l, const TImporte &importe,
            const TREmpresa &e, TDateTime fecha) {
            return GrabarCobroPagoConSaldoCtaCte(op, TOIFacturador, l, importe, e, fecha);
        });
    c.MostrarCobrosPagosConformacion.provide([](TOperCobranza op, qint32, TAComprobantesImpagos &l,
                                                 TImporte &importe, const TREmpresa &e) {
        return MostrarCobrosPagosConformacion(op, TOIFacturador, l, importe, e, 0) == 1
            ? TModalResult(QMessageBox::Ok)
            : TModalResult(QMessageBox::Cancel);
    });
    c.GrabarRelacionPagoAfectados.provide([](const TRComprobante &comp, TAComprobantesImpagos &l) {
        GrabarRelacionPagoAfectados(comp, l);
    });
    c.ActualizarSaldosAfectados.provide(
        [](TAComprobantesImpagos &l, TDateTime fecha) { ActualizarSaldosAfectados(l, fecha); });

    // Collections, payments, deposits and cheque sales from the menu.
    FijarComandoMenu(QStringLiteral("ActCajaCobroEmpresa"), [] { CobroPagoDesdeMenu(TOCCobro); });
    FijarComandoMenu(QStringLiteral("ActCajaPagoEmpresa"), [] { CobroPagoDesdeMenu(TOCPago); });
    FijarComandoMenu(QStringLiteral("ActBancosDeposito"), [] { CobroPagoDesdeMenu(TOCDepBco); });
    FijarComandoMenu(QStringLiteral("ActBancosVtaChq"), [] { CobroPagoDesdeMenu(TOCVtaChq); });
    RegistrarEstadoCtaCte();
    RegistrarRiesgoCredito();
    RegistrarMovimientosManuales();
    RegistrarFinanciacion();
    RegistrarPantallasFinanciacion();
    RegistrarInformesCtaCte();
}
