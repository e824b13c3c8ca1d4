#pragma once
// Rows kept by their auto-increment id: the id a new row got is the caller's only when its insert
// succeeded (never an earlier insert's), and a known row is updated with the same assignments.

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
// Inserts one row as EjecutarDtMod runs it with queHacia; the id the row got, 0 on failure.
qint64 InsertarFilaDtMod(const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros, const QString &queHacia = {});
