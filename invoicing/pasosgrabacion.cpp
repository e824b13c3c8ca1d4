/*
 * Builds the one shared table of save steps and points its voucher-printing hook at the printing
 * subsystem by default.
 */
#include "invoicing/pasosgrabacion.h"

#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"

TServiciosGrabacionFacturador::TServiciosGrabacionFacturador()
    : ImprimirComprobanteFacturador(
        [](const TRComprobante &comp, bool electronico, bool deConcepto) {
            // A layout already loaded is reused whatever the voucher; otherwise one is opened, and
            // failing that nothing is printed.
            if (!FormularioCargado
                && !AbrirFormularioComprobante(
                    electronico, deConcepto, comp.IdPtoVta, comp.TipoComprobante, 0))
                return;
            QString pdf;
            ImprimirComprobante(comp, GetOrdenImpresionRenglones(), false, pdf);
        })
{ }

TServiciosGrabacionFacturador &ServiciosGrabacionFacturador()
{
    static TServiciosGrabacionFacturador pasos;
    return pasos;
}
