#pragma once
// What the program finds in its sound and video module (libcorvanta_multimedia.so): exported
// functions that make the voice-note device (kEntradaMultimedia) and the webcam (kEntradaCamara);
// the program owns and deletes them. Loaded the first time a voice note is recorded or played or
// the webcam is opened.

#include "platform/audiorecorder.h"
#include "platform/camera.h"

// Grows when the device's interface changes: a module of another build is refused.
inline constexpr int kVersionMultimedia = 2;
inline constexpr char kEntradaMultimedia[] = "CorvantaCrearGrabador";
inline constexpr char kArchivoMultimedia[] = "libcorvanta_multimedia.so";

inline constexpr char kEntradaCamara[] = "CorvantaCrearCamara";

using TEntradaMultimedia = platform::AudioRecorder *(*)(int version);
using TEntradaCamara = platform::ImageCamera *(*)(int version);
