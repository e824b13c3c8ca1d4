#include "app/complementos.h"
#include "app/marcainicio.h"
#include "app/subsistemas.h"
#include "foundation/appmsg.h"
#include "platform/camera.h"
#include "platform/scanner.h"
#include "session/inicio.h"

#include <QStandardPaths>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The browser engine, loaded later from its module, shares its GL contexts with the widgets:
    // this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TKzApplication app(argc, argv);
    const QStringList argumentos = QApplication::arguments();
    // "--medir-inicio": the start-up benchmark's mark when the log-in dialog is first painted;
    // then the dialog is left, as a user who cancels it.
    TMarcaInicio marca(QStringLiteral("FrmConexion"), [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    if (argumentos.contains(QStringLiteral("--medir-inicio")))
        app.installEventFilter(&marca);
    const TArranque &arranque = ArrancarSistema();
    // "--verificar-complementos": loads the page and sound modules now and says whether they
    // work (installation check); nothing else runs.
    if (argumentos.contains(QStringLiteral("--verificar-complementos"))) {
        QStringList lineas;
        const bool ok = VerificarComplementos(lineas);
        std::printf("%s\n", qPrintable(lineas.join(u'\n')));
        LiberarComplementos();
        return ok ? 0 : 1;
    }
    // Scanned documents through SANE when the workstation has it.
    platform::SaneImageScanner escaner;
    if (!QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
        platform::setImageScanner(&escaner);
    // The webcam through the program's video module.
    platform::setImageCamera(&CamaraDelPrograma());
    const int r = EjecutarPrograma(argumentos, { arranque.LineaLog() });
    platform::setImageScanner(nullptr);
    platform::setImageCamera(nullptr);
    LiberarComplementos();
    return r;
}
