#include "treasury/serviciostesoreria.h"

#include "invoicing/complementoscomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "printing/impresioncomprobante.h"
#include "treasury/cheques.h"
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

    // The rejected cheques of a debit note, inside the invoicing screen's save.
    AlmacenCheques().RechazarCheque.provide(
        [](const TRRechazoCheque &r) { return RechazarCheque(r); });
}
