/*
 * Wires the operations screens and routines into the layers that call them only through hooks or
 * menu command names. RegistrarServiciosOperaciones hands over callables, so a screen opens or an
 * expedition row is written later, when the voucher, invoicing, session or menu code invokes its
 * entry; it therefore has to run before those are used. The mail hooks go the other way: the
 * instance lives here with fallbacks that answer false until the mail side provides the real
 * routines.
 */
#include "operations/serviciosoperaciones.h"

#include "companies/empresa.h"
#include "fiscal/serviciosfe.h"
#include "foundation/appmsg.h"
#include "foundation/frmdlgbase.h"
#include "invoicing/pasosgrabacion.h"
#include "operations/abonos/frmabonosmuestra.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/calendario/frmcalendario.h"
#include "operations/expedicion/expedicion.h"
#include "operations/expedicion/frmexpedicioncomprobante.h"
#include "operations/expedicion/frmexpedicionppal.h"
#include "operations/produccion/frmproduccionppal.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "operations/proyectos/frmproyectosmuestra.h"
#include "operations/repartos/frmhojaderuta.h"
#include "operations/repartos/frmrepartosppal.h"
#include "operations/turnos/frmmedturnosmuestra.h"
#include "session/comandosmenu.h"
#include "session/serviciosprincipal.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"

// Built on the first call, so the provider and the callers get the same object whichever of them
// comes first.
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
    // The hook carries only the id and the state; the second argument is fixed to false here, and
    // the routine's result goes back to the annulment.
    ServiciosAnulacion().AnularExpedicionComprobante.provide(
        [](qint32 id, quint8 estado) { return AnularEliminarExpedicion(id, false, estado); });
    ServiciosNavegadorComprobantes().MostrarExpedicionComprobante.provide(
        [](qint32 id) { MostrarExpedicionComprobante(id); });
    FijarComandoMenu(QStringLiteral("ActUsaExpedicion"), [] { MostrarExpedicion(); });
    FijarComandoMenu(QStringLiteral("ActUsaRepartos"), [] { MostrarRepartos(); });
    FijarComandoMenu(QStringLiteral("ActUsaHojaDeRuta"), [] { ImprimirHojaDeRuta(); });
    // The calendar: its events load at start-up so that reminders fire from then on.
    ServiciosPrincipal().CargarEventosCalendario.provide(
        [](bool todosSiPuede) { CargarEventosCalendario(todosSiPuede); });
    FijarAccionCalendario(&MostrarCalendario);
    FijarComandoMenu(QStringLiteral("ActCalendario"), &MostrarCalendario);
    FijarComandoMenu(
        QStringLiteral("ActUsaProyectos"), [] { MostrarProyectos(QStringLiteral("Proyectos")); });
    FijarComandoMenu(QStringLiteral("ActUsaAbonos"), [] {
        // The menu starts with no text and id 0, and whatever id holds afterwards is dropped.
        qint32 id = 0;
        MostrarAbonos(QString(), id);
    });
    // Any customer's collection with interest, on a project editor that is never shown.
    FijarComandoMenu(QStringLiteral("dxBarBtnCobrarConIntereses"), [] {
        TREmpresa e;
        // A cancelled choice leaves before the editor is built.
        if (!DialogosProyectos().ElegirEmpresa(QStringLiteral("Cobro con Intereses"), 'C', e))
            return;
        // On the stack, so the editor is destroyed as soon as the collection returns, even by an
        // exception.
        TFrmProyectosABM f(PropietarioDialogo());
        f.CobrarConSimulacionDeIntereses(e.IdEmpresa);
    });
    FijarComandoMenu(QStringLiteral("ActUsaProduccion"), [] { MostrarProducciones(); });
    // The appointments' agenda, from the menu and on the main window's activation.
    FijarComandoMenu(QStringLiteral("ActUsaMedicosTurnos"), [] { MostrarAgendaTurnos(); });
    ServiciosPrincipal().MostrarAgendaTurnos.provide([] { MostrarAgendaTurnos(); });
}
