#pragma once
// The files the sellers' order system Zelkor takes: "Clientes.csv", "ClientesObs.csv",
// "CCorriente.csv", "Articulos.csv" and "Stock.csv" of the current entity. Every field in double
// quotes (a quote inside doubled), "," between them, Windows-1252, CR LF after every line, a header
// line first; "." as the decimal separator whatever the workstation. Each file is written whole:
// an existing one is replaced, never left half written.

#include <QString>
#include <QStringList>
#include <utility>

class TProgresoTrabajo;

// One line of the files.
QString LineaCsvZelkor(const QStringList &campos);
// Zone and seller number of a seller's code: "12.3" is zone "3", seller "12".
std::pair<QString, QString> ZonaVendedorZelkor(const QString &codigoVendedor);
// Zelkor's VAT condition for the program's; empty for a condition it has no code for.
QString CondIvaZelkor(int codCondIva);
// A customer's note as one line of at most 250 characters, filtered.
QString ObservacionZelkor(const QString &mensaje);

extern const QStringList ArchivosZelkor;

// Writes the five files into the folder; false, with the reason, at the first that fails.
bool EscribirArchivosZelkor(
    const QString &carpeta, QString &error, TProgresoTrabajo *progreso = nullptr);
// Asks the folder and writes the files under a progress window; cancelling writes nothing.
void ExportarTablasZelkor();
