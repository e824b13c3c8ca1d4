#include "treasury/serviciostesoreria.h"

#include "invoicing/interfacesfacturador.h"
#include "printing/impresioncomprobante.h"
#include "treasury/divisas.h"
#include "treasury/frmdivisasabm.h"
#include "treasury/impresionoperacion.h"

void RegistrarServiciosTesoreria()
{
    ServiciosImpresionComprobante().ImprimirComprobanteOperacion.provide(
        ImprimirComprobanteOperacion);

    // The invoicing screen's currencies.
    TInterfacesFacturador &f = InterfacesFacturador();
    f.GetValorDivisa.provide([](QChar d) { return GetValorDivisa(d); });
    f.GetNombreAbrDivisa.provide([](QChar d) { return GetNombreAbrDivisa(d); });
    f.GetMonedaEqSucursal.provide([] { return GetMonedaEqSucursal(); });
    f.MostrarDivisas.provide([](QChar &d) { return MostrarDivisas(d); });
}
