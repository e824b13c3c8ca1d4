#pragma once
// The routines behind the main window's commands that live in subsystems above the session.
// Each subsystem registers its routines at start-up under the name of the action (or bar item)
// that runs them; a command without a routine tells the user it is not there yet, so no item of
// the menu ever does nothing.

#include <QString>
#include <functional>

using TComandoMenu = std::function<void()>;

// Registers the routine of an action or bar item of the main menu; an empty function removes
// it. A name that is not in the menu table is refused (logged, nothing registered): false.
bool FijarComandoMenu(const QString &nombre, TComandoMenu comando);
// The registered routine (empty when none).
TComandoMenu ComandoMenu(const QString &nombre);

// "Disponible próximamente."
QString TextoDisponibleProximamente();
// The plain message of a command whose subsystem is not built yet.
void MostrarDisponibleProximamente();
