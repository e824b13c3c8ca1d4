#include "accounting/servicioscontabilidad.h"

#include "accounting/dtmodcontab.h"
#include "vouchers/anulacion.h"

void RegistrarServiciosContabilidad()
{
    // The annulment refuses a voucher that a live journal entry books.
    ServiciosAnulacion().ComprobanteAsentado.provide(
        [](qint32 id) { return ComprobanteAsentado(id); });
}
