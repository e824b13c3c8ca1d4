/*
 * Builds and opens queries that return at most one row. The key travels as the parameter :clave,
 * but table, column, filter and expression are pasted into the SQL, so they must be the program's
 * own text and never what a user typed.
 */
#include "foundation/filaporclave.h"

#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

std::unique_ptr<platform::Query> AbrirFilaPorId(
    const QString &tabla, const QString &columnaId, qint64 id)
{
    return LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
                         QStringLiteral("WHERE(") + columnaId + QStringLiteral(" = :clave)"),
                         QStringLiteral("LIMIT 1") },
        QStringLiteral("clave"), id);
}

std::unique_ptr<platform::Query> AbrirFilaPorTexto(
    const QString &tabla, const QString &filtro, const QString &expresion, const QString &texto)
{
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
        QStringLiteral("WHERE ") + filtro };
    if (!expresion.isEmpty())
        sql << QStringLiteral("AND(") + expresion + QStringLiteral(" = :clave)");
    sql << QStringLiteral("LIMIT 1");
    auto q = ConsultaDtMod(sql);
    // The parameter exists only when the clause was added above, so both tests must stay the same,
    // and the binding must precede open().
    if (!expresion.isEmpty())
        TextoParam(q->paramByName(QStringLiteral("clave")), texto, 255);
    q->open();
    return q;
}
