#pragma once
// The start-up of a test or benchmark process: the program's own (ArrancarSistema), on a class
// registry of the process's own (a fresh workstation: the start-up registers the e-invoicing
// library in it) with the library named through its settings value, since a test program does
// not live beside it.

#include "app/subsistemas.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

const TArranque &ArrancarProcesoPrueba();
// The library the build made, as the settings value names it.
QString BibliotecaFEDeLaCompilacion();

// A class registry of a test's own, in the folder given: a copy of the one the process's start-up
// wrote, in use until the object ends. What the test registers, removes or sets there stays there.
class RegistroDeClasesPropio
{
public:
    explicit RegistroDeClasesPropio(const QString &carpeta);
    ~RegistroDeClasesPropio();
    RegistroDeClasesPropio(const RegistroDeClasesPropio &) = delete;
    RegistroDeClasesPropio &operator=(const RegistroDeClasesPropio &) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_anterior;
    bool m_ok = false;
};

} // namespace testsupport
