#include "accounts/servicioscuentas.h"

#include "accounts/saldosempresas.h"
#include "invoicing/interfacesfacturador.h"

void RegistrarServiciosCuentas()
{
    // The invoicing screen shows the customer's balance.
    InterfacesFacturador().GetSaldoEmpresa.provide([](qint32 idEmpresa) { return GetSaldoEmpresa(idEmpresa); });
}
