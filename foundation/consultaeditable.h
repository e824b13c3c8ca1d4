#pragma once
// The query a maintenance list edits in place: on the main connection, named for tests, writable,
// its changes posted to one table.

#include <QString>
#include <QStringList>

class QObject;
namespace platform {
class Query;
}

platform::Query *CrearConsultaEditable(
    QObject *padre, const char *nombre, const QString &tabla, const QStringList &sql);
