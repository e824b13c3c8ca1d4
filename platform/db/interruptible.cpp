/*
 * Executes one statement on a worker thread while the calling thread turns its own event loop, so
 * that interrupt() can be called during run(). Only the calling thread touches the members; the
 * worker reports through the local `done` and `error`. The session id is fetched before the worker
 * starts, because interrupt() needs it while the connection is busy.
 */
#include "platform/db/interruptible.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"

#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <thread>

namespace platform {

InterruptibleRunner::InterruptibleRunner(Connection &connection)
    : m_connection(connection)
{ }

bool InterruptibleRunner::run(const QString &sql)
{
    if (m_interrupted)
        return false;
    if (!m_connection.isConnected())
        throw DatabaseError(QStringLiteral("No hay conexión abierta con el servidor de datos."));
    const QSqlDatabase db = m_connection.sqlDatabase();
    if (m_sessionId == 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !q.next())
            throw statementError(m_connection.connectionName(), q.lastError(), q.lastQuery());
        m_sessionId = q.value(0).toLongLong();
    }

    UnitOfWork::sendPending(m_connection.connectionName());
    QEventLoop loop;
    std::atomic<bool> done { false };
    QSqlError error;
    m_running = true;
    std::thread worker([&] {
        {
            QSqlQuery q(db);
            const bool ok = q.exec(sql);
            bool more = ok;
            while (more)
                more = q.nextResult();
            if (!ok || q.lastError().type() != QSqlError::NoError)
                error = q.lastError();
        }
        // Set before the wake-up is posted: the loop, once woken, must find it true or it would
        // wait again.
        done = true;
        QMetaObject::invokeMethod(
            &loop, [] {}, Qt::QueuedConnection); // wakes the wait below
    });
    while (!done) {
        QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
        if (!m_window || !m_window->isVisible())
            flags |= QEventLoop::ExcludeUserInputEvents;
        loop.processEvents(flags);
    }
    // The worker uses this function's locals by reference, so it must have ended before `error` is
    // read or the function returns.
    worker.join();
    m_running = false;
    // Tested before the error, which may be the one KILL QUERY caused; a statement that finished
    // just ahead of the interruption gives false as well.
    if (m_interrupted)
        return false;
    if (error.type() != QSqlError::NoError)
        throw statementError(m_connection.connectionName(), error, sql);
    return true;
}

void InterruptibleRunner::interrupt()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    if (!m_running || m_sessionId == 0)
        return;
    // The statement may finish on its own meanwhile: a KILL QUERY that finds the session idle
    // does nothing.
    Connection killer;
    killer.copySettings(m_connection);
    if (!killer.open())
        return;
    try {
        killer.execute(QStringLiteral("KILL QUERY %1").arg(m_sessionId));
    } catch (const DatabaseError &) {
        // The session is gone or already idle: nothing left to stop.
    }
    killer.close();
}

} // namespace platform
