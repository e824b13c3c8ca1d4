/*
 * Keeps the pointer to the installed recorder and falls back to a built-in object that refuses to
 * record, so callers of audioRecorder get a usable reference even when no device is installed.
 */
#include "platform/audiorecorder.h"

#include "platform/sound.h"

namespace platform {

namespace {

class NoRecorder final : public AudioRecorder
{
public:
    bool startRecording(QString *error) override
    {
        if (error)
            *error = QStringLiteral("No hay un dispositivo de grabación de sonido disponible.");
        return false;
    }
    QByteArray stopRecording() override { return {}; }
    bool isRecording() const override { return false; }
    void play(const QByteArray &wave) override { soundOutput().playWave(wave); }
    void stopPlaying() override { }
};

NoRecorder g_none;
AudioRecorder *g_recorder = nullptr;

} // namespace

AudioRecorder &audioRecorder()
{
    return g_recorder ? *g_recorder : g_none;
}

AudioRecorder *setAudioRecorder(AudioRecorder *recorder)
{
    AudioRecorder *previous = g_recorder;
    g_recorder = recorder;
    return previous;
}

bool isWave(const QByteArray &data)
{
    // The size test refuses data too short for a header; "WAVE" follows the four-byte "RIFF" tag
    // and a four-byte size, hence offset 8.
    return data.size() >= 44 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

} // namespace platform
