/*
 * Builds queries on the main connection, opens them and hands their ownership to the caller; the
 * row walker keeps its own until the last row.
 */
#include "foundation/lecturadtmod.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

std::unique_ptr<platform::Query> LeerDtMod(const QStringList &sql)
{
    auto q = ConsultaDtMod(sql);
    q->open();
    return q;
}

std::unique_ptr<platform::Query> LeerDtMod(
    const QStringList &sql, const QString &parametro, qint64 valor)
{
    auto q = ConsultaDtMod(sql);
    // Bound before open, which runs the statement with this value.
    q->paramByName(parametro).setAsInteger(valor);
    q->open();
    return q;
}

void RecorrerFilasDtMod(const QStringList &sql, const QString &parametro, qint64 id,
    const std::function<void(const platform::Query &)> &porFila)
{
    if (id == 0 || !DtModConectado())
        return;
    auto q = LeerDtMod(sql, parametro, id);
    for (q->first(); !q->eof(); q->next())
        porFila(*q);
}
