#pragma once
// Brings a database made by an earlier build of the program up to the schema that this build
// carries. The scripts of each family have a version (a SHA-256 of their names and texts) that
// a database records in its table EsquemaVersion when it is created or brought up to date, so
// that the log-in needs one query to know that nothing changed.
//
// The update builds the current scripts into scratch schemas on the same server and compares:
// tables, columns and unique keys that the database lacks are added (the rows a new unique key
// would refuse are merged first where the table says how), routines and triggers whose
// definition differs are created again, and the fixed rows of the catalogues (the shared schema
// and the system tables) that the database lacks are added by key. Passwords that an earlier build
// stored in clear or in the earlier hash are converted to the current hash, and the connection
// account gets the grants of this build. Nothing of the database is dropped or changed otherwise,
// so the pass can be repeated. It needs an administrator's account.

#include "session/catalogoscripts.h"

#include <QSqlDatabase>
#include <QString>

// The table of the versions, in the company database and in the shared schema.
extern const QString TablaVersionEsquema; // "EsquemaVersion"
// Components: the shared schema's scripts and the company database's (system and data) scripts.
extern const QString ComponenteKzTables; // "kztables"
extern const QString ComponenteEmpresa; // "empresa"

// Version of the scripts of one family group of the catalogue (reads texts not consumed yet).
QString VersionScriptsKzTables(const TCatalogoScripts &catalogo);
QString VersionScriptsEmpresa(const TCatalogoScripts &catalogo);

// Records the version of a component in esquema (creates the table when missing).
bool GrabarVersionEsquema(const QSqlDatabase &db, const QString &esquema, const QString &componente,
    const QString &version, QString *error = nullptr);

// Starts working out the versions of the program's scripts on a worker thread, so that the
// start-up goes on with other work until the first check needs them.
void AdelantarVersionesEsquema();
// Waits until a calculation started that way has ended (before the process ends).
void EsperarVersionesEsquema();

// One query: whether the company database and the shared schema (kztables when empty) record
// the versions of the scripts that the program carries. False when a version is missing or the
// table cannot be read (a database made before versions were recorded).
bool EsquemaAlDia(const QSqlDatabase &db, const QString &base, const QString &esquemaKz = {});

struct TResultadoActualizacion
{
    bool Ok = false;
    int Tablas = 0; // tables added
    int Columnas = 0; // columns added
    int Claves = 0; // unique keys added
    int Rutinas = 0; // routines and triggers created again
    int Filas = 0; // catalogue rows added
    int Contrasenias = 0; // passwords converted to the current hash
    QString Mensaje; // the reason, for the user, when not Ok

    int Cambios() const { return Tablas + Columnas + Claves + Rutinas + Filas + Contrasenias; }
};

// The whole pass for base and the shared schema (kztables when empty), under the server-wide
// creation lock; written to the log. The connection's current database is restored.
TResultadoActualizacion ActualizarEsquema(
    const QSqlDatabase &db, const QString &base, const QString &esquemaKz = {});
