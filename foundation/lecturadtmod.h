#pragma once
// The commonest reads of the data routines: a query of the main connection opened as it is, or
// with its one integer value bound (the rows of an id).

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {
class Query;
}

std::unique_ptr<platform::Query> LeerDtMod(const QStringList &sql);
std::unique_ptr<platform::Query> LeerDtMod(
    const QStringList &sql, const QString &parametro, qint64 valor);
// The rows of an id: porFila is called on each row `sql` gives with the id bound to parametro, in
// order; nothing runs for id 0 or without a connection.
void RecorrerFilasDtMod(const QStringList &sql, const QString &parametro, qint64 id,
    const std::function<void(const platform::Query &)> &porFila);
