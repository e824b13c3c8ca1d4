#pragma once
// The voice-note device over Qt Multimedia: 16-bit PCM from the default input into memory, saved
// as a WAVE file; WAVE files played from memory on the default output.

#include "platform/audiorecorder.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QObject>
#include <memory>

class QAudioSink;
class QAudioSource;

namespace platform {

class QtAudioRecorder final : public QObject, public AudioRecorder
{
public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;

    bool startRecording(QString *error) override;
    QByteArray stopRecording() override;
    bool isRecording() const override;
    void play(const QByteArray &wave) override;
    void stopPlaying() override;

    // A WAVE file of the PCM data in the format (16/32-bit integer or 32-bit float).
    static QByteArray toWave(const QByteArray &pcm, const QAudioFormat &format);
    // The format and sample data of a WAVE file; false when it is not one.
    static bool fromWave(const QByteArray &wave, QAudioFormat &format, QByteArray &pcm);

private:
    std::unique_ptr<QAudioSource> m_source;
    QAudioFormat m_format;
    QBuffer m_recorded;
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_playing;
};

} // namespace platform
