#pragma once
// Loads a reference table from a CSV file: the full lists that the agencies publish (localities,
// countries, currencies, voucher types ...) replace the partial rows that the schema scripts carry.
// The file is UTF-8, its first row names the table's columns, fields are separated by commas and
// quoted with double quotes when needed. An empty unquoted field is NULL.

#include <QSqlDatabase>
#include <QString>

struct TResultadoCargaCsv
{
    bool ok = false;
    int filas = 0; // rows inserted
    QString mensaje; // why it failed, for the user
};

// Inserts every row in batches of bound INSERTs inside one transaction: either all rows go in or
// none does. With vaciarAntes the table's rows are deleted first, in the same transaction.
// tabla may name its schema ("kztables.Localidades").
TResultadoCargaCsv CargarTablaDesdeCsv(
    const QSqlDatabase &db, const QString &tabla, const QString &archivo, bool vaciarAntes);
TResultadoCargaCsv CargarTablaDesdeTextoCsv(
    const QSqlDatabase &db, const QString &tabla, const QString &textoCsv, bool vaciarAntes);
