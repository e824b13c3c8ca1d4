#pragma once
// The webcam over Qt Multimedia: the camera's live picture in a video widget laid over the
// form's area, and the frame it shows as a picture.

#include "platform/camera.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoWidget;

namespace platform {

class QtImageCamera final : public ImageCamera
{
public:
    QtImageCamera();
    ~QtImageCamera() override;

    QStringList devices() override;
    bool startPreview(int device, QWidget *area, QString *error) override;
    void stopPreview() override;
    bool previewing() const override;
    QImage currentFrame() override;

private:
    std::unique_ptr<QMediaCaptureSession> m_sesion;
    std::unique_ptr<QCamera> m_camara;
    QVideoWidget *m_video = nullptr; // owned by the area
};

} // namespace platform
