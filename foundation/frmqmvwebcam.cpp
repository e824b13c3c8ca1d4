/*
 * Shows the camera's live picture and lets the user keep one frame. Showing the form starts the
 * preview, and m_conectado records that it is running, so that repeated starts or stops do
 * nothing. Capturar stops the preview to ask about the frame, then closes with it in ImgTMP or
 * starts the preview again.
 */
#include "foundation/frmqmvwebcam.h"

#include "foundation/controlnombrado.h"
#include "foundation/kzgraphics.h"
#include "foundation/mensajes.h"
#include "platform/camera.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFrmQmvWebCam::TFrmQmvWebCam(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmQmvWebCam"));
    setWindowTitle(QStringLiteral("Capturar Imagen"));
    pImagen = CrearControl<QWidget>(this, "pImagen");
    pImagen->setMinimumSize(320, 240);
    BtnCapturar = new QPushButton(QStringLiteral("Capturar Imagen"), this);
    BtnCapturar->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnCapturar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pImagen, 1);
    raiz->addLayout(botones);
    connect(BtnCapturar, &QPushButton::clicked, this, &TFrmQmvWebCam::Capturar);
}

TFrmQmvWebCam::~TFrmQmvWebCam()
{
    // Covers a form destroyed without passing through done(); after done() this does nothing.
    Desconectar();
}

bool TFrmQmvWebCam::Conectar()
{
    if (m_conectado)
        return true;
    platform::ImageCamera *c = platform::imageCamera();
    QString error;
    // A missing camera object and a failed start are handled alike.
    m_conectado = c && c->startPreview(0, pImagen, &error);
    // Also turns the button back on when the preview returns after a discarded frame, as Capturar
    // disabled it.
    BtnCapturar->setEnabled(m_conectado);
    if (!m_conectado) {
        MsjError(QStringLiteral("Error al conectar al driver de la cámara."));
        // Closed once the opening has finished.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    return m_conectado;
}

void TFrmQmvWebCam::Desconectar()
{
    if (m_conectado && platform::imageCamera())
        platform::imageCamera()->stopPreview();
    m_conectado = false;
}

void TFrmQmvWebCam::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Conectar();
}

void TFrmQmvWebCam::Capturar()
{
    if (!m_conectado)
        return;
    // The frame is taken while the preview still runs, before Desconectar stops it.
    const QImage cuadro = platform::imageCamera()->currentFrame();
    Desconectar();
    BtnCapturar->setEnabled(false);
    if (!cuadro.isNull() && MostrarImagenConfirmar(QStringLiteral("Guardar Imagen"), cuadro) == 1) {
        ImgTMP = cuadro;
        accept();
        return;
    }
    // Discarded: the live picture again.
    Conectar();
}

void TFrmQmvWebCam::done(int r)
{
    // accept() and reject() both end here, so the camera is released however the form closes.
    Desconectar();
    QDialog::done(r);
}
