#pragma once
// Small helpers the article routines share: one-value queries with bound parameters on the main
// connection, and id lists made safe for an IN condition.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform {
class Query;
}

namespace articulos_detalle {

using Vinculos = std::function<void(platform::Query &)>;

// The first column of the first row; an invalid QVariant without a row or without the module.
// Server errors are thrown.
QVariant Escalar(const QStringList &sql, const Vinculos &vincular = {});
qint64 EscalarEntero(const QStringList &sql, const Vinculos &vincular = {});
QString EscalarTexto(const QStringList &sql, const Vinculos &vincular = {});
bool EscalarLogico(const QStringList &sql, const Vinculos &vincular = {});
// Runs one statement; server errors are thrown.
void Ejecutar(const QStringList &sql, const Vinculos &vincular = {});

// "3, 5,7" -> "3,5,7": the whole numbers of a comma list; empty when the text holds anything
// else, so that no outside text reaches the SQL.
QString ListaIdsSQL(const QString &texto);

} // namespace articulos_detalle
