#pragma once
// The one start-up of every process of the system. The program's main() and the main() of every
// test program and benchmark call ArrancarSistema once, after the application object exists and
// before anything else: what it does not create or register, no process has.

#include <QString>
#include <QStringList>

struct TArranque
{
    QStringList Modulos; // data modules created, in order
    QStringList Subsistemas; // subsystems whose hooks were registered, in order
    QString BibliotecaFE; // the e-invoicing library the class registry names (empty: none)
    bool BibliotecaFERegistrada = false; // this start wrote the class registry
    QString ErrorBibliotecaFE; // why the library is not available

    // The start-up's line of the log: "Arranque: módulos ...; subsistemas ...; Tributel ...".
    QString LineaLog() const;
};

// Creates every data module that lives for the whole process (the main one, which depends on the
// connection, is the session's), registers every subsystem's hooks in subsystem order and finds
// and registers the e-invoicing library. Later calls do nothing and give the first result.
const TArranque &ArrancarSistema();
// What this process's ArrancarSistema did (empty lists before it ran).
const TArranque &ArranqueSistema();

// Only the hook registration of ArrancarSistema, in subsystem order; the names registered.
QStringList RegistrarSubsistemas();
