#pragma once
// A statement read forward-only straight from the main connection into the caller's own records,
// for readings too large for a dataset to hold a copy of each row (a report, a day's agenda).

#include <QSqlQuery>
#include <QString>

// The statement run, its rows to read with next() (DECIMAL columns as exact text). Throws
// platform::DatabaseError without a connection or when the server refuses it.
QSqlQuery LeerDirectoDtMod(const QString &sql);
// Throws platform::DatabaseError when the reading of q stopped on an error instead of at its end.
void ComprobarLecturaDirecta(const QSqlQuery &q, const QString &sql);
