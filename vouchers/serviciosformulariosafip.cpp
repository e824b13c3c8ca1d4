/*
 * Gives both form hooks a default, so callers need not test whether a renderer is present.
 */
#include "vouchers/serviciosformulariosafip.h"

#include "foundation/mensajes.h"

TServiciosFormulariosAFIP::TServiciosFormulariosAFIP()
    : AbrirFormularioAFIP([](int) {
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return false;
    })
    , ImprimirFormularioAFIP(
          [](int, const QString &, const TRenglonesForm799 &, TDateTime, const TRComprobante &,
              QString &archivoPDF) { archivoPDF.clear(); })
{ }

TServiciosFormulariosAFIP &ServiciosFormulariosAFIP()
{
    // Built on the first call and shared from then on, so a hook provided once serves every later
    // caller.
    static TServiciosFormulariosAFIP s;
    return s;
}
