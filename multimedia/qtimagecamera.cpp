/*
 * Shows a webcam's live picture inside a widget supplied by the caller and hands out the current
 * frame as an image. startPreview builds camera, capture session and video widget and links them;
 * stopPreview takes all three down and can be called when nothing is running, which the destructor
 * and startPreview rely on.
 */
#include "multimedia/qtimagecamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace platform {

QtImageCamera::QtImageCamera() = default;

QtImageCamera::~QtImageCamera()
{
    stopPreview();
}

QStringList QtImageCamera::devices()
{
    QStringList r;
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        r << d.description();
    return r;
}

// The device number is an index into the same system list that devices() describes, read afresh
// here.
bool QtImageCamera::startPreview(int device, QWidget *area, QString *error)
{
    stopPreview();
    const QList<QCameraDevice> camaras = QMediaDevices::videoInputs();
    if (device < 0 || device >= camaras.size() || !area) {
        if (error)
            *error = QStringLiteral("No hay una cámara disponible.");
        return false;
    }
    m_camara = std::make_unique<QCamera>(camaras[device]);
    m_sesion = std::make_unique<QMediaCaptureSession>();
    m_video = new QVideoWidget(area);
    // An existing layout is reused, since a widget can have only one.
    if (!area->layout()) {
        auto *l = new QVBoxLayout(area);
        l->setContentsMargins(0, 0, 0, 0);
    }
    area->layout()->addWidget(m_video);
    m_sesion->setCamera(m_camara.get());
    m_sesion->setVideoOutput(m_video);
    m_video->show();
    m_camara->start();
    if (m_camara->error() != QCamera::NoError) {
        if (error)
            *error = m_camara->errorString();
        // A failed start leaves no half-built preview. The error text is copied first because this
        // destroys the camera.
        stopPreview();
        return false;
    }
    return true;
}

void QtImageCamera::stopPreview()
{
    if (m_camara)
        m_camara->stop();
    // The session goes before the camera and the widget it refers to.
    m_sesion.reset();
    m_camara.reset();
    delete m_video;
    m_video = nullptr;
}

bool QtImageCamera::previewing() const
{
    return m_camara && m_camara->isActive();
}

QImage QtImageCamera::currentFrame()
{
    // Without a preview the caller gets a null image.
    if (!m_video || !m_video->videoSink())
        return {};
    return m_video->videoSink()->videoFrame().toImage();
}

} // namespace platform
