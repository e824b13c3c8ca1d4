#include "accounts/servicioscuentas.h"

#include "accounts/saldosempresas.h"
#include "invoicing/interfacesfacturador.h"
#include "vouchers/navegadorcomprobantes.h"

void RegistrarServiciosCuentas()
{
    // The invoicing screen shows the customer's balance.
    InterfacesFacturador().GetSaldoEmpresa.provide([](qint32 idEmpresa) { return GetSaldoEmpresa(idEmpresa); });
    // "Cambiar &Saldo" of the voucher browser warns with the company's balance.
    ServiciosNavegadorComprobantes().GetSaldoEmpresa.provide(
        [](qint32 idEmpresa) { return GetSaldoEmpresa(idEmpresa); });
}
