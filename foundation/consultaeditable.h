#pragma once
// The query behind a maintenance list whose rows the form edits in place and writes back.

#include <QString>
#include <QStringList>

class QObject;

namespace platform {
class Query;
}

// A query on the main data module's connection (as CrearConsultaLectura) that writes its edits to
// `tabla`, keyed by `clave` (empty: the table's primary key), with `sql` set and not yet open.
platform::Query *CrearConsultaEditable(QObject *padre, const char *nombre, const QString &tabla,
    const QStringList &sql, const QString &clave = {});
