#include "accounts/servicioscuentas.h"

#include "accounts/comisiones.h"
#include "accounts/ctacte.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "accounts/saldosempresas.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/servicioscobro.h"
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
    c.PrepararCtaCte.provide([](const TRComprobante &comp) { return PrepararCtaCte(comp); });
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
    ServiciosNavegadorComprobantes().PagarComisionesVendedor.provide(
        [](const TRComprobante &comp, TAComprobantesImpagos &l) {
            PagarComisionesVendedor(comp, l);
        });

    RegistrarEstadoCtaCte();
}
