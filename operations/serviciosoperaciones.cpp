#include "operations/serviciosoperaciones.h"

#include "fiscal/serviciosfe.h"
#include "invoicing/pasosgrabacion.h"
#include "operations/expedicion/expedicion.h"
#include "operations/expedicion/frmexpedicioncomprobante.h"
#include "operations/expedicion/frmexpedicionppal.h"
#include "session/comandosmenu.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"

TServiciosCorreoOperaciones &ServiciosCorreoOperaciones()
{
    static TServiciosCorreoOperaciones s;
    return s;
}

void RegistrarServiciosOperaciones()
{
    ServiciosGrabacionFacturador().InsertarComprobanteExpedicion.provide(
        [](const TRComprobante &comp) { InsertarComprobanteExpedicion(comp); });
    ServiciosFE().InsertarComprobanteExpedicion.provide(
        [](qint32 id) { InsertarComprobanteExpedicionId(id); });
    ServiciosAnulacion().AnularExpedicionComprobante.provide(
        [](qint32 id, quint8 estado) { return AnularEliminarExpedicion(id, false, estado); });
    ServiciosNavegadorComprobantes().MostrarExpedicionComprobante.provide(
        [](qint32 id) { MostrarExpedicionComprobante(id); });
    FijarComandoMenu(QStringLiteral("ActUsaExpedicion"), [] { MostrarExpedicion(); });
}
