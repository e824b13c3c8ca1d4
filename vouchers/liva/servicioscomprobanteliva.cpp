/*
 * Gives the voucher check a default that informs the user and returns false, and keeps the single
 * instance that all callers share.
 */
#include "vouchers/liva/servicioscomprobanteliva.h"

#include "foundation/mensajes.h"

TServiciosComprobanteLIva::TServiciosComprobanteLIva()
    : ConstatarComprobanteFE([](const TRComprobante &) {
        MsjInformacion(
            QStringLiteral("La constatación de comprobantes con AFIP no está disponible."));
        return false;
    })
{ }

TServiciosComprobanteLIva &ServiciosComprobanteLIva()
{
    static TServiciosComprobanteLIva servicios;
    return servicios;
}
