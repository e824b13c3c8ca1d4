/*
 * Lets the user page through the JPEG files of one folder and then keep or delete them.
 * RecibirImagenesExpedicion finds the configured folder, builds the dialog, takes a first reading
 * and starts the timer, which repeats the reading while the dialog runs. Readings append to FL,
 * and both they and the buttons reach mostrar through MoverA. Guardar and Cancelar leave the
 * outcome in Resultado, which goes back to the caller with the list.
 */
#include "operations/expedicion/frmexpedicionimagenes.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/temporizador.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// True while an inbox is running: the dialog has its own event loop, so a second call could arrive
// and work on the same files.
bool g_abierta = false;

} // namespace

TFrmExpedicionImagenes::TFrmExpedicionImagenes(
    QWidget *owner, const QString &titulo, const QString &carpeta)
    : TFrmDlgBase(owner, titulo.isEmpty() ? QStringLiteral("Imagen") : titulo, false)
    , DirImg(carpeta)
{
    setObjectName(QStringLiteral("FrmExpedicionImagenes"));
    // The base buttons are hidden because only Guardar and Cancelar set Resultado; closing by the
    // frame leaves it at 0.
    BtnAceptar->hide();
    BtnCancelar->hide();
    auto *raiz = new QVBoxLayout(this);
    Img = CrearControl<QLabel>(this, "Img");
    Img->setAlignment(Qt::AlignCenter);
    Img->setMinimumSize(480, 360);
    raiz->addWidget(Img, 1);
    LblCount = CrearControl<QLabel>(this, "LblCount", QStringLiteral("Sin Imagenes en ") + DirImg);
    raiz->addWidget(LblCount);
    auto *fila = CrearFilaBotones(this,
        { { BtnPrimero, "BtnPrimero", QStringLiteral("|<") },
            { BtnAnterior, "BtnAnterior", QStringLiteral("<") },
            { BtnSiguiente, "BtnSiguiente", QStringLiteral(">") },
            { BtnUltimo, "BtnUltimo", QStringLiteral(">|") },
            { BtnGuardar, "BtnGuardar", QStringLiteral("&Guardar") },
            { BtnCancelarImagenes, "BtnCancelarImagenes", QStringLiteral("&Cancelar") } });
    raiz->addLayout(fila);
    ConectarClics(this,
        { { BtnPrimero, [this] { MoverA(0); } }, { BtnAnterior, [this] { MoverA(Actual - 1); } },
            { BtnSiguiente, [this] { MoverA(Actual + 1); } },
            { BtnUltimo, [this] { MoverA(int(FL.size()) - 1); } },
            { BtnGuardar, &TFrmExpedicionImagenes::Guardar },
            { BtnCancelarImagenes, &TFrmExpedicionImagenes::Cancelar } });
    TimerFile = CrearTemporizador(QStringLiteral("TimerFile"));
    TimerFile->SetIntervalo(3000);
    TimerFile->AlVencer = [this] { LeerCarpeta(); };
}

TFrmExpedicionImagenes::~TFrmExpedicionImagenes() = default;

void TFrmExpedicionImagenes::LeerCarpeta()
{
    const QDir dir(DirImg);
    const QFileInfoList archivos = dir.entryInfoList(
        { QStringLiteral("*.jpg"), QStringLiteral("*.JPG") }, QDir::Files, QDir::Name);
    bool nuevos = false;
    for (const QFileInfo &f : archivos) {
        if (FL.size() >= MaxImagenes)
            break;
        const QString ruta = f.absoluteFilePath();
        // Known paths are skipped, so FL keeps arrival order between readings and name order
        // within one: with b.jpg listed, a later a.jpg and c.jpg give b, a, c, and c is shown.
        if (FL.contains(ruta))
            continue;
        FL << ruta;
        nuevos = true;
    }
    if (nuevos)
        MoverA(int(FL.size()) - 1);
}

void TFrmExpedicionImagenes::MoverA(int indice)
{
    // std::clamp needs a low bound no greater than the high one, which an empty list would break
    // (0 and -1). Otherwise the ends hold: at index 2 of 3 pictures, asking for 3 stays at 2.
    if (FL.isEmpty())
        return;
    Actual = std::clamp(indice, 0, int(FL.size()) - 1);
    mostrar();
}

void TFrmExpedicionImagenes::mostrar()
{
    const QImage imagen(FL.at(Actual));
    Img->setPixmap(imagen.isNull()
            ? QPixmap()
            : QPixmap::fromImage(imagen.scaled(Img->size(), Qt::KeepAspectRatio)));
    LblCount->setText(
        QString::number(Actual + 1) + QStringLiteral(" de ") + QString::number(FL.size()));
}

void TFrmExpedicionImagenes::Guardar()
{
    Resultado = 1;
    accept();
}

void TFrmExpedicionImagenes::Cancelar()
{
    // Answering no returns to the open dialog with the files untouched.
    if (!MsjConfirmacion(QStringLiteral("Eliminar las imagenes temporales.?")))
        return;
    for (const QString &ruta : std::as_const(FL))
        QFile::remove(ruta);
    Resultado = 2;
    reject();
}

quint8 RecibirImagenesExpedicion(const QString &titulo, QStringList &archivos)
{
    archivos.clear();
    if (g_abierta)
        return 0;
    QString carpeta = LeerIniTexto(IniSeccion, QStringLiteral("ExpedicionImgDir"));
    if (carpeta.isEmpty()) {
        MsjError(QStringLiteral("No se ha establecido una carpeta para recibir las Imagenes."));
        return 0;
    }
    if (!carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\'))
        carpeta += u'/';
    g_abierta = true;
    TDialogoTemporal<TFrmExpedicionImagenes> frm(PropietarioDialogo(), titulo, carpeta);
    frm->LeerCarpeta();
    frm->TimerFile->Iniciar();
    frm.Ejecutar();
    g_abierta = false;
    if (!frm.get())
        return 0;
    // Filled however the dialog was closed, even after 2, when Cancelar has gone through deleting
    // these paths, so callers must go by the return value.
    archivos = frm->FL;
    return frm->Resultado;
}
