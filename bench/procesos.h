#pragma once
// The benchmarks' processes of their own: a workstation, a replaying client or a program being
// started runs as a child process that prints marks on its standard output ("LISTO" once set up,
// "FIN <failures>" when done, or a mark of its own); the parent starts them, waits for the marks
// and times between them.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

// The program started with its arguments; its standard error goes to the parent's.
inline std::unique_ptr<QProcess> IniciarProceso(const QString &programa,
    const QStringList &argumentos,
    const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(programa, argumentos);
    return p;
}

// Reads the process's output into salida until it holds the mark or the process ends; whether
// the mark came.
inline bool EsperarMarca(QProcess &p, QByteArray &salida, const QByteArray &marca)
{
    while (!salida.contains(marca) && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        salida += p.readAllStandardOutput();
    }
    salida += p.readAllStandardOutput();
    return salida.contains(marca);
}

// The numbers after a mark in an output ("MARCA 1 2 3"); empty when the mark is not there.
inline QList<qint64> NumerosTras(const QByteArray &salida, const char *marca)
{
    QList<qint64> n;
    const qsizetype i = salida.indexOf(QByteArray(marca) + ' ');
    if (i < 0)
        return n;
    const QList<QByteArray> partes = salida.mid(i).split('\n').first().split(' ');
    for (qsizetype k = 1; k < partes.size(); ++k)
        n << partes[k].trimmed().toLongLong();
    return n;
}

// Microseconds of CPU (user and system) this process used so far.
inline qint64 CpuPropioUs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec
        + u.ru_stime.tv_usec;
}

// In the child: the CPU it used when the start file appeared.
inline qint64 &CpuEnLargada()
{
    static qint64 us = 0;
    return us;
}

// In the child: tells the parent it is set up and waits for the start file.
inline void EsperarLargada(const QString &largada)
{
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(largada))
        QThread::msleep(1);
    CpuEnLargada() = CpuPropioUs();
}

// In the child: the end, with the number of items that failed, after "CPU <microseconds>" used
// since the start file appeared.
inline void AvisarFin(int fallas)
{
    std::printf("CPU %lld\nFIN %d\n", CpuPropioUs() - CpuEnLargada(), fallas);
    std::fflush(stdout);
}

// The server whose CPU the sides also report (0: none): its process id.
inline qint64 &PidServidor()
{
    static qint64 pid = 0;
    return pid;
}

// Called with true when a side's processes start their work and with false when they end (a
// profiler that records only the timed work; empty: none).
inline std::function<void(bool)> &AlMedir()
{
    static std::function<void(bool)> avisar;
    return avisar;
}

// Milliseconds of CPU (user and system, all threads) the process used so far; -1 when unknown.
inline double CpuProcesoMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command's name, which may hold spaces, from the third on.
    const QList<QByteArray> campos = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    return double(campos[11].toLongLong() + campos[12].toLongLong()) * 1000.0
        / double(sysconf(_SC_CLK_TCK));
}

// What the processes of one side printed, and the milliseconds from the start file until the
// last one ended its work (-1 when one failed); the CPU milliseconds the processes used in that
// time (those that printed it) and the server's (-1 when unknown).
struct TLado
{
    double ms = -1;
    std::vector<QByteArray> salidas;
    double cpuClientesMs = -1;
    double cpuServidorMs = -1;
};

// Runs this same program once per argument list, each in a process of its own: waits until all
// are set up (LISTO), creates the start file and times until all are done (FIN); a process that
// ends without "FIN 0" makes the side fail, its output on stderr.
inline TLado CorrerProcesos(const std::vector<QStringList> &argumentos, const QString &largada)
{
    TLado lado;
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const QStringList &a : argumentos)
        procesos.push_back(IniciarProceso(QCoreApplication::applicationFilePath(), a));
    lado.salidas.resize(procesos.size());
    const auto esperar = [&](const QByteArray &marca) {
        for (size_t p = 0; p < procesos.size(); ++p)
            if (!EsperarMarca(*procesos[p], lado.salidas[p], marca)) {
                std::fprintf(stderr, "proceso %zu: %s\n", p, lado.salidas[p].constData());
                return false;
            }
        return true;
    };
    if (!esperar("LISTO"))
        return lado;
    QElapsedTimer t;
    const double servidor0 = CpuProcesoMs(PidServidor());
    if (AlMedir())
        AlMedir()(true);
    {
        QFile f(largada);
        f.open(QIODevice::WriteOnly);
    }
    t.start();
    const bool terminaron = esperar("FIN");
    if (AlMedir())
        AlMedir()(false);
    if (!terminaron)
        return lado;
    const double ms = t.nsecsElapsed() / 1e6;
    const double servidor1 = CpuProcesoMs(PidServidor());
    if (servidor0 >= 0 && servidor1 >= 0)
        lado.cpuServidorMs = servidor1 - servidor0;
    double clientes = 0;
    for (const QByteArray &salida : lado.salidas) {
        const QList<qint64> us = NumerosTras(salida, "CPU");
        clientes = us.isEmpty() || clientes < 0 ? -1 : clientes + us[0] / 1000.0;
    }
    lado.cpuClientesMs = clientes;
    bool bien = true;
    for (size_t p = 0; p < procesos.size(); ++p) {
        procesos[p]->waitForFinished();
        lado.salidas[p] += procesos[p]->readAllStandardOutput();
        if (!lado.salidas[p].contains("FIN 0")) {
            std::fprintf(stderr, "proceso %zu: %s\n", p, lado.salidas[p].constData());
            bien = false;
        }
    }
    lado.ms = bien ? ms : -1;
    return lado;
}

// One side of `n` workstations: process p with argumentos(p) and a start file of its own last;
// CorrerProcesos's milliseconds.
inline double EnPuestos(int n, const std::function<QStringList(int p)> &argumentos)
{
    static QTemporaryDir dir;
    static int corrida = 0;
    const QString largada = dir.filePath(QStringLiteral("largada%1").arg(corrida++));
    std::vector<QStringList> todos;
    for (int p = 0; p < n; ++p)
        todos.push_back(argumentos(p) << largada);
    return CorrerProcesos(todos, largada).ms;
}

} // namespace bench
