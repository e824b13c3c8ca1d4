// The dialogs that bring pictures in: the scanner, the webcam and the confirmation viewer.

#include "foundation/frmkzimagenes.h"
#include "foundation/frmkzscanner.h"
#include "foundation/frmqmvwebcam.h"
#include "foundation/kzgraphics.h"
#include "foundation/mensajes.h"
#include "platform/camera.h"
#include "platform/scanner.h"

#include <QEventLoop>

namespace {

// Points to the viewer only while MostrarImagenConfirmar waits on it, and so keeps a second viewer
// from opening.
TFrmKzImagenes *g_visor = nullptr;

} // namespace

bool EscanearImagen(const QString &titulo, QImage &imagen)
{
    QList<platform::ScanDevice> dispositivos;
    platform::ImageScanner *s = platform::imageScanner();
    if (!s || !s->listDevices(dispositivos) || dispositivos.isEmpty()) {
        MsjError(
            QStringLiteral("No se encuentran dispositivos disponibles para escanear una imagen."));
        return false;
    }
    TFrmKzScanner f(titulo, dispositivos);
    // An accepted dialog without a picture counts as a failure, and imagen keeps its former
    // content.
    if (f.exec() != QDialog::Accepted || f.Image1.isNull())
        return false;
    imagen = f.Image1;
    return true;
}

bool HayCamaraInstalada()
{
    return platform::imageCamera() != nullptr;
}

// Returns the dialog's own result code; imagen changes only when that is Accepted.
int CapturarImagenWebCam(QImage &imagen)
{
    TFrmQmvWebCam f;
    const int r = f.exec();
    if (r == QDialog::Accepted)
        imagen = f.ImgTMP;
    return r;
}

// Returns 0 at once for a null image or while another viewer is open.
int MostrarImagenConfirmar(const QString &titulo, const QImage &imagen)
{
    if (imagen.isNull() || g_visor)
        return 0;
    TFrmKzImagenes f(titulo, imagen);
    g_visor = &f;
    QEventLoop espera;
    // The connection is made before the form is shown, so its closing cannot be missed and leave
    // the loop waiting.
    QObject::connect(&f, &QDialog::finished, &espera, &QEventLoop::quit);
    // Above whatever modal form called it (the webcam's), which would otherwise block it.
    f.setWindowModality(Qt::ApplicationModal);
    f.show();
    espera.exec();
    g_visor = nullptr;
    // The form is a local object, still alive after closing, so its result can be read here.
    return f.mr;
}
