#pragma once
// What the program finds in its sound module (libcorvanta_multimedia.so): one exported function,
// kEntradaMultimedia, makes the voice-note device; the program owns and deletes it. Loaded the
// first time a voice note is recorded or played.

#include "platform/audiorecorder.h"

// Grows when the device's interface changes: a module of another build is refused.
inline constexpr int kVersionMultimedia = 1;
inline constexpr char kEntradaMultimedia[] = "CorvantaCrearGrabador";
inline constexpr char kArchivoMultimedia[] = "libcorvanta_multimedia.so";

using TEntradaMultimedia = platform::AudioRecorder *(*)(int version);
