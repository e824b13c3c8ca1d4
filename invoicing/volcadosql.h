#pragma once
// The query-debug dump: with QUERYDEBUG on in the program's ini section, the SQL a routine builds
// at run time is written, just before it runs, to "<owner>_<name>_<hms>.Sql" in the folder of the
// application's log (never the current folder), and a log line names the file. The component's
// own display becomes that log line: no box is shown per statement.

#include <QString>

namespace platform {
class Query;
class SqlScript;
} // namespace platform

// The file name for a component at that time of day: owner, name and the time as HoraATexto
// writes it without separators (9:05:03 -> "953"). Characters that are not letters, digits or
// '_' are dropped from owner and name, so that no name leaves the folder.
QString NombreArchivoSQLDebug(const QString &owner, const QString &nombre, double hora);
// The folder the dumps go to: the log's.
QString CarpetaSQLDebug();

// Writes the text (one line of it per line of the file, replacing a file of the same name) and
// logs it; nothing when the setting is off. Returns the file written (empty when off). A file
// that cannot be written throws EInOutError to the caller.
QString GuardarSQLDebug(const QString &owner, const QString &nombre, const QString &sql);
// The query's or script's text, owner and name (the owner is its parent object's name).
QString GuardarSQLDebug(const platform::Query &query);
QString GuardarSQLDebug(const platform::SqlScript &script);
