#pragma once
// Starting other programs. Always a program and its arguments, never a command line for a shell:
// an argument holding blanks, quotes or ";" reaches the program exactly as given.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// What a process that is still running reports as its exit code (as Windows does).
constexpr int kStillActive = 259;
// The process could not be started, or it crashed.
constexpr int kProcessNotStarted = -1;
constexpr int kProcessCrashed = -2;

struct RunOptions
{
    QString workingDirectory; // empty: the current folder
    bool wait = true;
    int stepMs = 1000; // while waiting, `idle` runs between steps of this length
    std::function<void()> idle; // empty: the application's pending events are processed
};

// Starts the program. With wait, returns its exit code once it ends; without, the program keeps
// running on its own and kStillActive is returned. kProcessNotStarted / kProcessCrashed with a
// Spanish message in *error on failure.
int runProgram(const QString &program, const QStringList &arguments, const RunOptions &options,
    QString *error = nullptr);

// Starts the program detached, without a window of ours and without waiting.
bool startDetached(const QString &program, const QStringList &arguments,
    const QString &workingDirectory = {}, QString *error = nullptr);

// Opens a document with the desktop's application for its type.
bool openWithDesktop(const QString &filePath);

} // namespace platform
