#pragma once
// The user log of a batch: one UsuariosLog row per stored row, all in one statement.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

// RegistrarLogUsuario for many rows of the table (their keys and states), one log row each.
void RegistrarLogUsuario(
    const QString &accion, const QString &tabla, const QList<std::pair<qint64, quint8>> &filas);
