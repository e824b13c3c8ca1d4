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

// In the child: tells the parent it is set up and waits for the start file.
inline void EsperarLargada(const QString &largada)
{
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(largada))
        QThread::msleep(1);
}

// In the child: the end, with the number of items that failed.
inline void AvisarFin(int fallas)
{
    std::printf("FIN %d\n", fallas);
    std::fflush(stdout);
}

// What the processes of one side printed, and the milliseconds from the start file until the
// last one ended its work (-1 when one failed).
struct TLado
{
    double ms = -1;
    std::vector<QByteArray> salidas;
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
    {
        QFile f(largada);
        f.open(QIODevice::WriteOnly);
    }
    t.start();
    if (!esperar("FIN"))
        return lado;
    const double ms = t.nsecsElapsed() / 1e6;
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
