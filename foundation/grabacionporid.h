#pragma once
// A row kept by its auto-increment id: the one rule of the small registers that insert a new row
// and update a known one with the same assignments.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace platform {
class Query;
} // namespace platform

// Stores the row: "INSERT INTO tabla SET asignaciones" while id is 0, otherwise "UPDATE tabla SET
// asignaciones WHERE (columnaId = :id)"; parametros binds the assignments' values. A new row's id
// is written back into id. False on failure, as EjecutarDtMod reports it with queHacia.
bool GrabarFilaPorId(const char *tabla, const char *columnaId, const QStringList &asignaciones,
    qint32 &id, const std::function<void(platform::Query &)> &parametros, const QString &queHacia);
