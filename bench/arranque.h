#pragma once
// The start every benchmark shares: offscreen unless told otherwise, the application, the
// program's own start-up, and the worker modes its own child processes are started in.

#include "tests/support/arranqueprueba.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1String>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace bench {

// A worker mode: the benchmark started this process with `opcion` as its first argument and more
// than `minimo` arguments in all (the program's name counted).
struct TModoTrabajador
{
    const char *opcion;
    int minimo;
    std::function<int(const QStringList &args)> cuerpo;
};

// main()'s whole work: `cuerpo`, or the worker mode the arguments name; the exit code.
inline int Principal(int argc, char **argv,
    const std::function<int(const QStringList &args)> &cuerpo,
    std::initializer_list<TModoTrabajador> modos = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ArrancarProcesoPrueba();
    const QStringList args = QCoreApplication::arguments();
    for (const TModoTrabajador &m : modos)
        if (args.size() > m.minimo && args[1] == QLatin1String(m.opcion))
            return m.cuerpo(args);
    return cuerpo(args);
}

// The whole number in argument `i` (1 is the first after the program's name), read as atoi()
// reads it; `porDefecto` when it was not given.
inline int Entero(const QStringList &args, int i, int porDefecto)
{
    return args.size() > i ? std::atoi(args[i].toLocal8Bit().constData()) : porDefecto;
}

// The same, at least `minimo` when given.
inline int Argumento(const QStringList &args, int i, int minimo, int porDefecto)
{
    return args.size() > i ? std::max(minimo, Entero(args, i, porDefecto)) : porDefecto;
}

} // namespace bench
