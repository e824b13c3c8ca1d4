/*
 * Runs other programs through QProcess, either waiting for the exit code or leaving them detached.
 * runProgram passes the no-wait case to startDetached and turns its answer into kStillActive or
 * kProcessNotStarted, while the waiting case polls in steps so that idle work goes on. Failures
 * come back as the return value, and the text is written only when error is not null.
 */
#include "platform/process.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

QString notStartedText(const QString &program, const QString &reason)
{
    return QStringLiteral("No se pudo ejecutar %1: %2")
        .arg(QDir::toNativeSeparators(program), reason);
}

} // namespace

int runProgram(
    const QString &program, const QStringList &arguments, const RunOptions &options, QString *error)
{
    if (program.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No se indicó el programa a ejecutar.");
        return kProcessNotStarted;
    }
    if (!options.wait) {
        QString why;
        if (!startDetached(program, arguments, options.workingDirectory, &why)) {
            if (error)
                *error = why;
            return kProcessNotStarted;
        }
        return kStillActive;
    }

    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!options.workingDirectory.isEmpty())
        p.setWorkingDirectory(options.workingDirectory);
    // The child uses this process's own streams, so there are no pipes to drain while waiting.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start();
    if (!p.waitForStarted(-1)) {
        if (error)
            *error = notStartedText(program, p.errorString());
        return kProcessNotStarted;
    }
    // Zero would make the loop below spin, and a negative step would wait to the end without
    // running idle.
    const int step = options.stepMs > 0 ? options.stepMs : 1000;
    while (!p.waitForFinished(step)) {
        // waitForFinished() also returns false when the process has already ended, for instance
        // during the idle work; without this check the loop would not stop.
        if (p.state() == QProcess::NotRunning)
            break;
        if (options.idle)
            options.idle();
        else
            QCoreApplication::processEvents();
    }
    // Checked first because exitCode() means nothing after a crash.
    if (p.exitStatus() == QProcess::CrashExit) {
        if (error)
            *error
                = notStartedText(program, QStringLiteral("el programa terminó en forma anormal"));
        return kProcessCrashed;
    }
    return p.exitCode();
}

bool startDetached(const QString &program, const QStringList &arguments,
    const QString &workingDirectory, QString *error)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!p.startDetached()) {
        if (error)
            *error = notStartedText(program, p.errorString());
        return false;
    }
    return true;
}

bool openWithDesktop(const QString &filePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

} // namespace platform
