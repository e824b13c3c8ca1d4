#include "multimedia/complementomultimedia.h"

#include "multimedia/qtaudiorecorder.h"
#include "multimedia/qtimagecamera.h"

// nullptr for a program that expects another version of the device.
extern "C" Q_DECL_EXPORT platform::AudioRecorder *CorvantaCrearGrabador(int version)
{
    if (version != kVersionMultimedia)
        return nullptr;
    return new platform::QtAudioRecorder;
}

extern "C" Q_DECL_EXPORT platform::ImageCamera *CorvantaCrearCamara(int version)
{
    if (version != kVersionMultimedia)
        return nullptr;
    return new platform::QtImageCamera;
}
