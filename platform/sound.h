#pragma once
// Sounds: the desktop's alert sounds and short WAVE sounds played from memory without waiting.
// There is no audio library in the build, so the default output beeps through the window system
// and hands WAVE data to a command-line player when one is installed (aplay, paplay, pw-play);
// without one, WAVE sounds are silent. Tests install an output of their own.

#include <QByteArray>

namespace platform {

enum class SystemSound { Warning, Error, Information, Question, Default, Beep };

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual void systemSound(SystemSound kind) = 0;
    // Returns at once; the sound plays on its own.
    virtual void playWave(const QByteArray &wave) = 0;
};

SoundOutput &soundOutput();
// Installs an output (nullptr: the default). Returns the one it replaces (nullptr for the default).
SoundOutput *setSoundOutput(SoundOutput *output);

} // namespace platform
