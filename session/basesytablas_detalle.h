#pragma once
// Helpers shared by the files of the database administration tool.

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace basesytablas {

// MyConnection's database handle (invalid without the main data module).
QSqlDatabase Db();
// A name quoted as an identifier.
QString Ident(const QString &nombre);
// A text written as a quoted SQL literal, every quote and backslash escaped.
QString Literal(const QString &texto);
QString TextoError(const QSqlQuery &q);
bool Ejecutar(const QString &sql, QString *error);
// A database name that the tool may work on; otherwise the error box and false.
bool ValidarBase(const QString &base);
// Writes the file readable and writable by its owner only, replacing it whole.
bool EscribirArchivoPrivado(const QString &archivo, const QByteArray &datos, QString *error);

} // namespace basesytablas
