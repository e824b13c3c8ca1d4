#include "app/subsistemas.h"
#ifdef CORVANTA_MULTIMEDIA
#include "multimedia/qtaudiorecorder.h"
#endif
#ifdef CORVANTA_NAVEGADOR
#include "companies/serviciosexternosempresas.h"
#include "navegador/frmwebverificacaie.h"
#include "navegador/frmwebverificacuit.h"
#include "vouchers/navegadorcomprobantes.h"
#endif
#include "foundation/appmsg.h"
#include "platform/scanner.h"
#include "session/inicio.h"

#include <QStandardPaths>

int main(int argc, char *argv[])
{
#ifdef CORVANTA_NAVEGADOR
    // The browser engine shares its GL contexts with the widgets; set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    TKzApplication app(argc, argv);
    const TArranque &arranque = ArrancarSistema();
#ifdef CORVANTA_NAVEGADOR
    // The CUIT certificate page; only the program loads the browser engine.
    ServiciosExternosEmpresas().MostrarConstanciaCUIT.provide(MostrarConstanciaCUIT);
    // The agency's code-check page, opened by the voucher browsers.
    ServiciosNavegadorComprobantes().MostrarWebVerificaCAIE.provide(MostrarWebVerificaCAIE);
#endif
#ifdef CORVANTA_MULTIMEDIA
    // The voice notes' device; only the program loads the audio modules.
    platform::QtAudioRecorder grabador;
    platform::setAudioRecorder(&grabador);
#endif
    // Scanned documents through SANE when the workstation has it.
    platform::SaneImageScanner escaner;
    if (!QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
        platform::setImageScanner(&escaner);
    const int r = EjecutarPrograma(QApplication::arguments(), { arranque.LineaLog() });
    platform::setImageScanner(nullptr);
#ifdef CORVANTA_MULTIMEDIA
    platform::setAudioRecorder(nullptr);
#endif
    return r;
}
