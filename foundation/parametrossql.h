#pragma once
// The main data module's connection as the data routines use it, and the binding of values the
// way the system writes its SQL literals, so that a bound value and a written literal agree.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;

namespace platform {
class DatabaseError;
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
bool EjecutarDtMod(const QStringList &sql, const std::function<void(platform::Query &)> &parametros,
    const QString &queHacia = {});

// A text cut to largo and bound as TextoSQL writes it: trimmed, repaired, NULL when empty.
void TextoParam(platform::Param &p, const QString &texto, int largo);
// The same, but an empty text where TextoParam binds NULL (for columns compared with '').
void TextoVacioParam(platform::Param &p, const QString &texto, int largo);
// Numbers of which 0 means "none" are stored as NULL.
void EnteroParam(platform::Param &p, qint64 valor);
