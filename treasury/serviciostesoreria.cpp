#include "treasury/serviciostesoreria.h"

#include "printing/impresioncomprobante.h"
#include "treasury/impresionoperacion.h"

void RegistrarServiciosTesoreria()
{
    ServiciosImpresionComprobante().ImprimirComprobanteOperacion.provide(
        ImprimirComprobanteOperacion);
}
