/*
 * Builds multi-row INSERT statements and runs them in batches. TFilaLiteral keeps one query with
 * the tuple's text, which Texto binds again for each row; its result can serve as what `valores`
 * returns. No transaction is opened or committed here, so when a later batch throws, undoing the
 * earlier ones falls to the caller's unit of work.
 */
#include "foundation/insercionfilas.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <algorithm>

std::vector<qint64> InsertarFilasEnUnidad(platform::Connection *conexion, const QString &insercion,
    int filas, const std::function<QString(int)> &valores, int porSentencia)
{
    if (!conexion || !conexion->isConnected())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    std::vector<qint64> primeros;
    // At least 1, since a step of 0 would never advance the loop.
    const int tramo = std::max(1, porSentencia);
    for (int desde = 0; desde < filas; desde += tramo) {
        QString sql = insercion;
        const int hasta = std::min(filas, desde + tramo);
        for (int i = desde; i < hasta; ++i) {
            if (i > desde)
                sql += u',';
            sql += u'\n';
            sql += valores(i);
        }
        // The text holds literals only: nothing is left to bind.
        platform::Query q(conexion);
        q.setSqlText(sql);
        q.execSql();
        // One id per statement, not per row: 250 rows by 100 give three, for rows 0, 100 and 200.
        primeros.push_back(q.lastInsertId());
    }
    return primeros;
}

std::vector<qint64> InsertarFilasEnUnidad(const QString &insercion, int filas,
    const std::function<QString(int)> &valores, int porSentencia)
{
    if (!DtModConectado())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    return InsertarFilasEnUnidad(DtMod->MyConnection, insercion, filas, valores, porSentencia);
}

TFilaLiteral::TFilaLiteral(const QStringList &fila, platform::Connection *conexion)
    : m_q(std::make_unique<platform::Query>(
        conexion ? conexion : (DtMod ? DtMod->MyConnection : nullptr)))
{
    m_q->setSql(fila);
}

// Defined here because unique_ptr needs the complete Query type, which the header only declares.
TFilaLiteral::~TFilaLiteral() = default;

QString TFilaLiteral::Texto(const std::function<void(platform::Query &)> &enlazar)
{
    // A value left over from the row before never stands in for one this row does not bind.
    m_q->clearParams();
    enlazar(*m_q);
    return m_q->expandedSql();
}
