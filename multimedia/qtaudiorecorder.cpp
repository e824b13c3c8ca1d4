/*
 * Records sound from the default input into a memory buffer and plays WAVE data back from another
 * one. Recording runs from startRecording to stopRecording, which wraps the raw samples with
 * toWave in the format that was really used; play goes the other way, through fromWave. A live
 * m_source means recording is under way, and a live m_sink means playback was started and not yet
 * stopped.
 */
#include "multimedia/qtaudiorecorder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QtEndian>

namespace platform {

namespace {

// WAVE numbers are little-endian whatever the host's byte order, hence the explicit conversion.
void agregar16(QByteArray &b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

void agregar32(QByteArray &b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

} // namespace

QtAudioRecorder::QtAudioRecorder() = default;

QtAudioRecorder::~QtAudioRecorder()
{
    stopPlaying();
    if (m_source)
        m_source->stop();
}

QByteArray QtAudioRecorder::toWave(const QByteArray &pcm, const QAudioFormat &format)
{
    const bool real = format.sampleFormat() == QAudioFormat::Float;
    const quint16 bits = quint16(format.bytesPerSample() * 8);
    const quint16 canales = quint16(format.channelCount());
    const quint32 tasa = quint32(format.sampleRate());
    QByteArray w;
    w.append("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    agregar32(w, quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    agregar32(w, 16);
    // Format tag 3 is IEEE float and 1 is integer PCM.
    agregar16(w, real ? 3 : 1);
    agregar16(w, canales);
    agregar32(w, tasa);
    // Bytes per second, then bytes per frame: 16000 Hz, mono, 16 bits gives 32000 and 2.
    agregar32(w, tasa * canales * bits / 8);
    agregar16(w, quint16(canales * bits / 8));
    agregar16(w, bits);
    w.append("data");
    agregar32(w, quint32(pcm.size()));
    w.append(pcm);
    return w;
}

bool QtAudioRecorder::fromWave(const QByteArray &wave, QAudioFormat &format, QByteArray &pcm)
{
    if (!isWave(wave))
        return false;
    bool fmt = false;
    // The chunks start after "RIFF", the size and "WAVE", 4 bytes each.
    qsizetype pos = 12;
    while (pos + 8 <= wave.size()) {
        const QByteArray id = wave.mid(pos, 4);
        const quint32 largo = qFromLittleEndian<quint32>(wave.constData() + pos + 4);
        const qsizetype cuerpo = pos + 8;
        // The bounds test comes before the reads at offsets up to 16 in the body, so a truncated
        // fmt chunk is skipped, not read past its end.
        if (id == "fmt " && largo >= 16 && cuerpo + 16 <= wave.size()) {
            const char *d = wave.constData() + cuerpo;
            const quint16 tipo = qFromLittleEndian<quint16>(d);
            const quint16 bits = qFromLittleEndian<quint16>(d + 14);
            format.setChannelCount(qFromLittleEndian<quint16>(d + 2));
            format.setSampleRate(int(qFromLittleEndian<quint32>(d + 4)));
            if (tipo == 3 && bits == 32)
                format.setSampleFormat(QAudioFormat::Float);
            else if (tipo == 1 && bits == 16)
                format.setSampleFormat(QAudioFormat::Int16);
            else if (tipo == 1 && bits == 32)
                format.setSampleFormat(QAudioFormat::Int32);
            else if (tipo == 1 && bits == 8)
                format.setSampleFormat(QAudioFormat::UInt8);
            else
                return false;
            fmt = true;
        } else if (id == "data" && fmt) {
            // Samples count only once the format is known; a declared length beyond the end of the
            // file is cut to the bytes present.
            pcm = wave.mid(cuerpo, qMin<qsizetype>(largo, wave.size() - cuerpo));
            return true;
        }
        // Chunks are padded to an even length: a 5-byte body at 44 puts the next chunk at 50.
        pos = cuerpo + largo + (largo & 1);
    }
    return false;
}

bool QtAudioRecorder::startRecording(QString *error)
{
    const QAudioDevice entrada = QMediaDevices::defaultAudioInput();
    if (entrada.isNull()) {
        if (error)
            *error = QStringLiteral("No hay un dispositivo de grabación de sonido disponible.");
        return false;
    }
    QAudioFormat f;
    f.setSampleRate(16000);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    // Falls back to the device's own format, which is why m_format keeps f for the WAVE header.
    if (!entrada.isFormatSupported(f))
        f = entrada.preferredFormat();
    m_format = f;
    // QBuffer ignores setData while it is open, so it must be closed before the previous recording
    // is cleared.
    m_recorded.close();
    m_recorded.setData(QByteArray());
    m_recorded.open(QIODevice::WriteOnly);
    m_source = std::make_unique<QAudioSource>(entrada, f);
    m_source->start(&m_recorded);
    if (m_source->error() != QAudio::NoError) {
        // Dropping the source makes isRecording answer false after a failed start.
        m_source.reset();
        if (error)
            *error = QStringLiteral("No se pudo iniciar la grabación.");
        return false;
    }
    return true;
}

QByteArray QtAudioRecorder::stopRecording()
{
    if (!m_source)
        return {};
    // The source stops before its buffer is closed, as it writes into it.
    m_source->stop();
    m_source.reset();
    m_recorded.close();
    const QByteArray pcm = m_recorded.data();
    return pcm.isEmpty() ? QByteArray() : toWave(pcm, m_format);
}

bool QtAudioRecorder::isRecording() const
{
    return m_source != nullptr;
}

void QtAudioRecorder::play(const QByteArray &wave)
{
    // Ends earlier playback and closes m_playing, so that the new samples can be set.
    stopPlaying();
    QAudioFormat f;
    QByteArray pcm;
    if (!fromWave(wave, f, pcm))
        return;
    m_playing.setData(pcm);
    m_playing.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), f);
    m_sink->start(&m_playing);
}

void QtAudioRecorder::stopPlaying()
{
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_playing.close();
}

} // namespace platform
