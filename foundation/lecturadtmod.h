#pragma once
// The commonest reads of the data routines: a query of the main connection opened as it is, or
// with its one integer value bound (the rows of an id).

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace platform {
class Query;
}

std::unique_ptr<platform::Query> LeerDtMod(const QStringList &sql);
std::unique_ptr<platform::Query> LeerDtMod(
    const QStringList &sql, const QString &parametro, qint64 valor);
