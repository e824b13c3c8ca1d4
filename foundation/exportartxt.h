#pragma once
// A query's column exported as a plain text file, one line per row (Windows-1252, CR LF). Kept
// apart from the log: it tells the user through the message routines, which themselves log.

#include <QString>

class QSqlQuery;

// Writes `campo` of every row of the (active) query as one line of a new file. An existing file
// is never overwritten. True when the file exists at the end.
bool ExportarTxtQuery(QSqlQuery &query, const QString &campo, const QString &archivo);
