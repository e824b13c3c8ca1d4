#pragma once
// Work spread over several connections of their own for the benchmarks, timed from the moment
// every connection is open.

#include "platform/db/connection.h"
#include "tests/support/dtmodconnection.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// Runs trabajo(conexion, i) for i in [desde, hasta) over n connections of their own, item i on
// connection i % n; the elapsed milliseconds, or -1 when an item failed.
inline double EnParalelo(const QString &base, int n, int desde, int hasta,
    const std::function<bool(platform::Connection &, int)> &trabajo)
{
    std::atomic<int> fallas { 0 }, listos { 0 };
    std::atomic<bool> salida { false };
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int c = 0; c < n; ++c) {
        hilos.emplace_back(QThread::create([&, c] {
            platform::Connection conexion(nullptr, QStringLiteral("bench_par_%1").arg(c));
            if (!testsupport::openOnTestServer(&conexion, base)) {
                ++fallas;
                ++listos;
                return;
            }
            ++listos;
            while (!salida.load())
                QThread::yieldCurrentThread();
            for (int i = desde + c; i < hasta; i += n)
                if (!trabajo(conexion, i))
                    ++fallas;
            conexion.close();
        }));
        hilos.back()->start();
    }
    while (listos.load() < n)
        QThread::yieldCurrentThread();
    QElapsedTimer t;
    t.start();
    salida = true;
    for (auto &h : hilos)
        h->wait();
    const double ms = t.nsecsElapsed() / 1e6;
    return fallas.load() ? -1 : ms;
}

// The same over [0, total).
inline double EnParalelo(const QString &base, int n, int total,
    const std::function<bool(platform::Connection &, int)> &trabajo)
{
    return EnParalelo(base, n, 0, total, trabajo);
}

} // namespace bench
