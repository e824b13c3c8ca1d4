#pragma once
// Still pictures from a webcam: an interface the program installs (a device backend over the
// machine's video system, in a module of its own) and tests replace with a fake camera. Without
// one there is no camera.

#include <QImage>
#include <QStringList>

class QWidget;

namespace platform {

class ImageCamera
{
public:
    virtual ~ImageCamera() = default;
    // The cameras of the workstation by name.
    virtual QStringList devices() = 0;
    // Shows the live picture of camera n inside the widget (filling it); false with the reason.
    virtual bool startPreview(int device, QWidget *area, QString *error) = 0;
    virtual void stopPreview() = 0;
    virtual bool previewing() const = 0;
    // The picture the preview shows now (null without a preview).
    virtual QImage currentFrame() = 0;
};

// The installed camera, nullptr when none; installing returns the one replaced.
ImageCamera *imageCamera();
ImageCamera *setImageCamera(ImageCamera *camera);

} // namespace platform
