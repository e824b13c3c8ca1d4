/*
 * Runs one statement, turning a DatabaseError into a message box and a false result.
 */
#include "foundation/ejecucionaviso.h"

#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

bool EjecutarDtModAvisando(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    // Binding is inside the try, so a DatabaseError thrown by parametros is shown too.
    try {
        auto q = ConsultaDtMod(sql);
        parametros(*q);
        q->execSql();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return false;
    }
    return true;
}
