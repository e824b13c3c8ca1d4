/*
 * Runs real shell commands through runProgram and startDetached and checks what comes back: the
 * exit code, or a special code when the program is still running, crashed or never started. Output
 * is observed through files in a temporary folder, which lineas reads back and esperarArchivo
 * polls for when the caller does not wait for the child.
 */
#include "platform/process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QStringList lineas(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only one newline is removed, so a trailing empty argument survives: "a\n\n" becomes "a\n"
    // and splits into "a" and "".
    QString s = QString::fromUtf8(f.readAll());
    if (s.endsWith(u'\n'))
        s.chop(1);
    return s.split(u'\n');
}

// sh writes each argument it receives on a line of the file: the script is ours, the arguments
// only ever reach it as positional parameters.
QStringList argumentosEco(const QString &salida, const QStringList &args)
{
    // With sh -c, the first argument after the script becomes $0, here the output file, and the
    // rest form "$@".
    return QStringList { "-c", "printf '%s\\n' \"$@\" > \"$0\"", salida } + args;
}

bool esperarArchivo(const QString &path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The shell creates the file before printf fills it, so existence alone would be too
        // early; size() is 0 for a missing file.
        if (QFileInfo(path).size() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(Process, ArgumentsReachTheProgramLiterally)
{
    QTemporaryDir dir;
    const QString marca = dir.filePath("pwned");
    const QStringList args = {
        "con blancos",
        "comillas \"dobles\" y 'simples'",
        "uno; touch " + marca,
        "$(touch " + marca + ")",
        "`touch " + marca + "`",
        "a && b | c > d",
        "ñandú",
        "",
    };
    const QString salida = dir.filePath("salida.txt");
    RunOptions op;
    EXPECT_EQ(runProgram("/bin/sh", argumentosEco(salida, args), op), 0);
    EXPECT_EQ(lineas(salida), args);
    EXPECT_FALSE(QFileInfo::exists(marca));

    // Detached, the same holds.
    const QString salida2 = dir.filePath("salida2.txt");
    ASSERT_TRUE(startDetached("/bin/sh", argumentosEco(salida2, args)));
    ASSERT_TRUE(esperarArchivo(salida2, 5000));
    QThread::msleep(50);
    EXPECT_EQ(lineas(salida2), args);
    EXPECT_FALSE(QFileInfo::exists(marca));
}

TEST(Process, ExitCodesWaitingAndNotWaiting)
{
    QTemporaryDir dir;
    RunOptions op;
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "exit 7" }, op), 7);
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "exit 0" }, op), 0);

    // The working folder is the one asked for.
    op.workingDirectory = dir.path();
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "pwd > donde.txt" }, op), 0);
    // The temporary folder may be reached through a symbolic link, so the canonical path is
    // compared.
    EXPECT_EQ(lineas(dir.filePath("donde.txt")), QStringList { QDir(dir.path()).canonicalPath() });

    // Between steps the idle function runs, so that the windows stay drawn.
    int pasos = 0;
    RunOptions lento;
    lento.stepMs = 50;
    lento.idle = [&] { ++pasos; };
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "sleep 0.4; exit 3" }, lento), 3);
    // 0.4 s in 50 ms steps leaves room for about eight calls; asking for two tolerates a loaded
    // machine.
    EXPECT_GE(pasos, 2);

    RunOptions sinEsperar;
    sinEsperar.wait = false;
    const QString hecho = dir.filePath("hecho.txt");
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "sleep 0.2; echo ok > \"$0\"", hecho }, sinEsperar),
        kStillActive);
    EXPECT_FALSE(QFileInfo::exists(hecho));
    EXPECT_TRUE(esperarArchivo(hecho, 5000));

    QString error;
    EXPECT_EQ(runProgram(dir.filePath("no-existe"), {}, op, &error), kProcessNotStarted);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(runProgram(dir.filePath("no-existe"), {}, sinEsperar, &error), kProcessNotStarted);
    EXPECT_EQ(runProgram("", {}, op, &error), kProcessNotStarted);

    // $$ is the shell's own pid, so it dies by a signal and has no exit code to return.
    EXPECT_EQ(runProgram("/bin/sh", { "-c", "kill -9 $$" }, op, &error), kProcessCrashed);
}
