/*
 * Runs a statement straight on the driver's query and turns its failures into DatabaseError,
 * carrying the server's message, its code and the statement.
 */
#include "foundation/lecturadirecta.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QSqlError>

namespace {

[[noreturn]] void lanzar(const QSqlQuery &q, const QString &sql)
{
    throw platform::DatabaseError(
        q.lastError().text(), q.lastError().nativeErrorCode().toInt(), sql);
}

} // namespace

QSqlQuery LeerDirectoDtMod(const QString &sql)
{
    if (!DtModConectado())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    // Forward-only mode has to be set before exec.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        lanzar(q, sql);
    return q;
}

// Call it after the loop: next() gives false both at the end and on an error.
void ComprobarLecturaDirecta(const QSqlQuery &q, const QString &sql)
{
    if (q.lastError().type() != QSqlError::NoError)
        lanzar(q, sql);
}
