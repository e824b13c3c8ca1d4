#pragma once
// One unit of work per money operation on the main data module's connection: inside a caller's
// unit the operation joins it (a refusal reaches the caller and the whole unit rolls back);
// outside one it runs in a READ COMMITTED unit of its own, without table locks, so that it can
// lock the rows it draws numbers from and still read what other workstations committed.

#include <QString>
#include <functional>

// Runs the operation as described. Outside a unit: a lost deadlock or an exhausted lock wait runs
// it again (a few times); a refusal rolls the own unit back and gives false, after showing
// alFallar (when not empty) with the server's text below it for a server error, or the message
// of a refusal of ours (EKzError). False without a connection.
bool EjecutarEnUnidadLeida(const std::function<void()> &operacion, const QString &alFallar = {});

// The same for an operation whose last step is a stored routine that may commit the unit itself
// (platform/db/commitonserver.h), so that the rows it locks go with its reply: puedeConfirmar,
// asked just before that call, is true only in the operation's own unit while nothing in it has
// failed. Once the routine committed, nothing else may run or throw. A lost connection leaves
// the outcome of such a call unknown: the caller finds out.
bool EjecutarEnUnidadLeida(
    const std::function<void(const std::function<bool()> &puedeConfirmar)> &operacion,
    const QString &alFallar);
