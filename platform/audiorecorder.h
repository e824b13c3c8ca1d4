#pragma once
// Recording and playing short voice notes. The program installs a device over the machine's
// sound system at start-up (a small library of its own, so that nothing else loads the audio
// modules); without one, recording is refused and WAVE data is handed to the sound output.
// Tests install a fake device.

#include <QByteArray>
#include <QString>

namespace platform {

class AudioRecorder
{
public:
    virtual ~AudioRecorder() = default;
    // Starts recording from the default input; false with the reason when it cannot.
    virtual bool startRecording(QString *error) = 0;
    // Stops and gives the recording as a complete WAVE file (empty when nothing was recorded).
    virtual QByteArray stopRecording() = 0;
    virtual bool isRecording() const = 0;
    // Plays a WAVE file from memory without waiting; a new one replaces what is playing.
    virtual void play(const QByteArray &wave) = 0;
    virtual void stopPlaying() = 0;
};

AudioRecorder &audioRecorder();
// Installs a device (nullptr: none). Returns the one it replaces (nullptr for none); the caller
// keeps ownership.
AudioRecorder *setAudioRecorder(AudioRecorder *recorder);

// True for a RIFF/WAVE header.
bool isWave(const QByteArray &data);

} // namespace platform
