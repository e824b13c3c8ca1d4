#pragma once
// The main data module's connection as the data routines use it, and the binding of values the
// way the system writes its SQL literals, so that a bound value and a written literal agree.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class QDate;
class QObject;

namespace platform {
class Connection;
class Dataset;
class DatabaseError;
class Field;
class Param;
class Query;
} // namespace platform

// The main data module exists and its connection is open.
bool DtModConectado();
// How routines get a query: their own, on the main data module's connection, holding the given
// text (never one of DtMod's shared datasets, which a caller may be iterating). DtMod must exist.
std::unique_ptr<platform::Query> ConsultaDtMod(const QStringList &sql = {});
// How forms get a query: owned by the form, on the main data module's connection (none while
// DtMod does not exist), named for tests.
platform::Query *CrearConsultaDtMod(QObject *padre, const char *nombre);
// Runs one write on the main connection with the values parametros binds. False without a
// connection or on a server error, which is logged; with queHacia ("No se pudo grabar la
// Entidad") it is logged as "queHacia: error" and also shown to the user.
bool EjecutarDtMod(const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros = {}, const QString &queHacia = {});
// As EjecutarDtMod (the server's error logged), but a failure throws platform::DatabaseError
// holding mensaje, the text the user reads, so that the caller's unit rolls back.
void EjecutarDtModOLanzar(const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros, const QString &mensaje);
// The id this connection's last insert got for its auto-increment column (LAST_INSERT_ID(): never
// the highest id, which another workstation may have added); 0 when it generated none or without
// a connection.
qint64 UltimoIdDtMod();
// Marks the table's row whose column columnaId holds id deleted (state 22), with the further
// assignments given (", Columna = NULL"), as EjecutarDtMod runs it with queHacia. False for id 0,
// running nothing.
bool MarcarEliminadoDtMod(const char *tabla, const char *columnaId, qint64 id,
    const QString &queHacia = {}, const QString &masAsignaciones = {});
// Runs one statement of a unit of work with the values parametros binds. Any failure (no
// connection, a server error) throws platform::DatabaseError, so that the open unit rolls back
// and the caller's caller reports it. The rows the statement affected.
int EjecutarEnUnidad(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros = {});
// The same on another connection (a worker's own, a transfer's).
int EjecutarEnUnidad(platform::Connection *conexion, const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros = {});

// A column of the current row by name; a missing column throws platform::DatabaseError naming it.
// NULL reads as "", 0, 0 and no date (0).
platform::Field &Campo(const platform::Dataset &ds, QAnyStringView columna);
QString TextoCampo(const platform::Dataset &ds, QAnyStringView columna);
qint64 EnteroCampo(const platform::Dataset &ds, QAnyStringView columna);
TImporte ImporteCampo(const platform::Dataset &ds, QAnyStringView columna);
// Extra decimals (a computed column) round by modo.
TImporte ImporteCampo(const platform::Dataset &ds, QAnyStringView columna, TModoRedondeo modo);
// A DATE or DATETIME column (the time of day kept).
TDateTime FechaCampo(const platform::Dataset &ds, QAnyStringView columna);

// A text cut to largo and bound as TextoSQL writes it: trimmed, repaired, NULL when empty.
void TextoParam(platform::Param &p, const QString &texto, int largo);
// The same, but an empty text where TextoParam binds NULL (for columns compared with '').
void TextoVacioParam(platform::Param &p, const QString &texto, int largo);
// Numbers of which 0 means "none" are stored as NULL.
void EnteroParam(platform::Param &p, qint64 valor);
// A date without its time of day; no date (0, an invalid QDate) is stored as NULL.
void FechaParam(platform::Param &p, TDateTime fecha);
void FechaParam(platform::Param &p, const QDate &fecha);
