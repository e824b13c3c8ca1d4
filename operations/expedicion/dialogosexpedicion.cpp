/*
 * Fills the expedition hooks with the real dialogs, reducing each modal result to true or false.
 * Callers share the one instance from DialogosExpedicion, so replacing a hook there changes it for
 * all of them.
 */
#include "operations/expedicion/dialogosexpedicion.h"

#include "companies/frmempresascodigo.h"
#include "foundation/frmmemodlg.h"
#include "platform/process.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

TDialogosExpedicion::TDialogosExpedicion()
    : ElegirEmpresa([](const QString &titulo, const SetOfClasesEmpresas &clases, TREmpresa &e) {
        return IngresarCodigoEmpresa(titulo, e, false, clases) == QMessageBox::Ok;
    })
    , PedirComentario([](const QString &titulo, QString &texto) {
        return PedirNota(titulo, false, texto) == QMessageBox::Ok;
    })
    , SeleccionarComprobantes([](const QString &titulo, QString &ids) {
        // An Ok with nothing chosen counts as a cancel, so true guarantees at least one id.
        return SeleccionarComprobantesDeLista(titulo, ids) == QMessageBox::Ok && !ids.isEmpty();
    })
    , AbrirComprobante([](qint32 id) { ::AbrirComprobante(id); })
    , AbrirArchivoExterno([](const QString &ruta) { return platform::openWithDesktop(ruta); })
{ }

TDialogosExpedicion &DialogosExpedicion()
{
    static TDialogosExpedicion d;
    return d;
}
