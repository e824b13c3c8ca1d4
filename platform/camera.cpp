/*
 * Holds one camera pointer it does not own; installing swaps it and returns the previous one.
 */
#include "platform/camera.h"

#include <utility>

namespace platform {

namespace {
ImageCamera *g_camera = nullptr;
}

ImageCamera *imageCamera()
{
    return g_camera;
}

ImageCamera *setImageCamera(ImageCamera *camera)
{
    return std::exchange(g_camera, camera);
}

} // namespace platform
