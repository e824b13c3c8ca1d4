/*
 * Builds a query, lets an optional callback bind its values, then opens it and hands it over.
 */
#include "foundation/lecturaparametros.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

std::unique_ptr<platform::Query> LeerDtMod(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    auto q = ConsultaDtMod(sql);
    if (parametros)
        parametros(*q);
    q->open();
    return q;
}
