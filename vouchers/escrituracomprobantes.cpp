/*
 * Writes voucher rows through DtMod's connection and turns a refused statement into a false result
 * or an exception. AnularFilas builds its SQL and hands it, with a binder, to
 * EscribirComprobantes, which asks EnUnidadDeTrabajo only after a failure whether to rethrow.
 */
#include "vouchers/escrituracomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/dtmodcomprobantes.h"

namespace detail {

bool EnUnidadDeTrabajo()
{
    return DtMod && DtMod->MyConnection
        && platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) > 0;
}

bool EscribirComprobantes(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    if (!DtModComprobantesListo())
        return false;
    try {
        auto q = ConsultaDtMod(sql);
        parametros(*q);
        q->execSql();
    } catch (const platform::DatabaseError &) {
        if (EnUnidadDeTrabajo())
            throw;
        return false;
    }
    // True means the server took the statement; an id that matches no row also gives true.
    return true;
}

bool AnularFilas(const QString &tabla, const QString &columna, qint64 id, bool borrar, int estado)
{
    if (id == 0)
        return false;
    const QString donde = QStringLiteral("WHERE (%1 = :id);").arg(columna);
    return EscribirComprobantes(borrar
            ? QStringList { QStringLiteral("DELETE FROM ") + tabla, donde }
            : QStringList { QStringLiteral("UPDATE ") + tabla,
                QStringLiteral("  SET Estado = :estado"), donde },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
            // The DELETE text has no :estado, so that parameter is bound for the UPDATE alone.
            if (!borrar)
                q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
        });
}

} // namespace detail
