#pragma once
// How the voucher companion stores write on the main connection: a refused statement is a false
// result, except inside a unit of work, where it reaches the caller so that the whole unit rolls
// back (and no message is shown while its locks are held).

#include <QStringList>
#include <functional>

namespace platform {
class Query;
}

namespace detail {

// A unit of work is open on the main connection.
bool EnUnidadDeTrabajo();
// Runs one write with the values parametros binds; false without the voucher store or when the
// server refused it outside a unit of work.
bool EscribirComprobantes(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros);
// Deletes (borrar) or re-states the rows of tabla whose columna is id.
bool AnularFilas(const QString &tabla, const QString &columna, qint64 id, bool borrar, int estado);

} // namespace detail
