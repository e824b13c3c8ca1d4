/*
 * Plays alert beeps and in-memory WAVE data through one replaceable output. soundOutput() returns
 * the output installed by setSoundOutput(), or a default built on first use while the pointer is
 * null. The default gives each sound its own player process, owned by the application object and
 * deleted once it ends, so the caller neither waits nor cleans up.
 */
#include "platform/sound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

class DefaultSoundOutput final : public SoundOutput
{
public:
    void systemSound(SystemSound) override
    {
        // With no application object, or one without widgets, the cast gives null and the call
        // does nothing.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::beep();
    }

    void playWave(const QByteArray &wave) override
    {
        if (wave.isEmpty() || !QCoreApplication::instance())
            return;
        const QString player = findPlayer();
        if (player.isEmpty())
            return;
        // The player reads the sound from its standard input: nothing is written to disk.
        auto *p = new QProcess(QCoreApplication::instance());
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        // A program that fails to start does not emit finished, so that case needs its own
        // deleteLater().
        QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                p->deleteLater();
        });
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(player, playerArguments(player));
        p->write(wave);
        p->closeWriteChannel();
    }

private:
    QString findPlayer()
    {
        // Set before the search, so a search that finds nothing is not repeated either.
        if (!m_searched) {
            m_searched = true;
            for (const char *name : { "aplay", "paplay", "pw-play" }) {
                m_player = QStandardPaths::findExecutable(QString::fromLatin1(name));
                if (!m_player.isEmpty())
                    break;
            }
        }
        return m_player;
    }
    static QStringList playerArguments(const QString &player)
    {
        // The slash matters: "/usr/bin/paplay" also ends in "aplay" and would otherwise get
        // aplay's arguments.
        if (player.endsWith(QLatin1String("/aplay")))
            return { QStringLiteral("-q"), QStringLiteral("-") };
        if (player.endsWith(QLatin1String("/pw-play")))
            return { QStringLiteral("-") };
        return {}; // paplay reads its standard input when given no file
    }

    bool m_searched = false;
    QString m_player;
};

DefaultSoundOutput &defaultOutput()
{
    static DefaultSoundOutput out;
    return out;
}

// Not owned: whoever installs an output keeps it alive until it is replaced.
SoundOutput *g_output = nullptr;

} // namespace

SoundOutput &soundOutput()
{
    return g_output ? *g_output : defaultOutput();
}

SoundOutput *setSoundOutput(SoundOutput *output)
{
    SoundOutput *old = g_output;
    g_output = output;
    return old;
}

} // namespace platform
