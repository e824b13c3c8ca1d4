/*
 * Builds the statement that stores a row and runs it through EjecutarDtMod. UltimoIdDtMod is read
 * only right after an insert that succeeded.
 */
#include "foundation/grabacionporid.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

bool GrabarFilaPorId(const char *tabla, const char *columnaId, const QStringList &asignaciones,
    qint32 &id, const std::function<void(platform::Query &)> &parametros, const QString &queHacia)
{
    // The assignments enter the SQL as they are written, so their values belong in parameters
    // bound by the callback.
    const QString lista = asignaciones.join(QStringLiteral(", "));
    const QString sql = id == 0
        ? QStringLiteral("INSERT INTO ") + QLatin1String(tabla) + QStringLiteral(" SET ") + lista
        : QStringLiteral("UPDATE ") + QLatin1String(tabla) + QStringLiteral(" SET ") + lista
            + QStringLiteral(" WHERE (") + QLatin1String(columnaId) + QStringLiteral(" = :id)");
    // The id as it was on entry decides the statement, the binding and the write-back alike.
    const qint32 existente = id;
    const bool ok = EjecutarDtMod(
        { sql },
        [&](platform::Query &q) {
            if (parametros)
                parametros(q);
            // The INSERT has no :id parameter to bind.
            if (existente != 0)
                q.paramByName(QStringLiteral("id")).setAsInteger(existente);
        },
        queHacia);
    if (ok && existente == 0)
        id = qint32(UltimoIdDtMod());
    return ok;
}

qint64 InsertarFilaDtMod(const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros, const QString &queHacia)
{
    return EjecutarDtMod(sql, parametros, queHacia) ? UltimoIdDtMod() : 0;
}
