/*
 * Runs the stored SQL text statement by statement and turns the runner's false results into
 * DatabaseError exceptions. In debug mode a presenter, shared by the whole process under a mutex,
 * gets each statement first.
 */
#include "platform/db/sqlscript.h"

#include <QMutex>

namespace platform {

namespace {

QMutex g_presenterMutex;
std::function<void(const QString &)> g_presenter;

} // namespace

SqlScript::SqlScript(Connection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{ }

std::function<void(const QString &)> SqlScript::setDebugPresenter(
    std::function<void(const QString &)> presenter)
{
    QMutexLocker lock(&g_presenterMutex);
    std::swap(g_presenter, presenter);
    return presenter;
}

void SqlScript::execute()
{
    m_executed = 0;
    if (!m_connection || !m_connection->isConnected())
        throw DatabaseError(QStringLiteral("No hay conexión abierta con el servidor de datos."));
    const QStringList statements = splitSqlScript(sqlText());
    ScriptRunner runner(m_connection->sqlDatabase());
    std::function<void(const QString &)> presenter;
    if (m_debug) {
        // Copied under the lock but called without it, so a presenter may itself call
        // setDebugPresenter(); this run keeps its copy to the end.
        QMutexLocker lock(&g_presenterMutex);
        presenter = g_presenter;
    }
    for (const QString &statement : statements) {
        if (presenter)
            presenter(statement);
        // The runner's count restarts with each call, so the total is kept in m_executed here.
        const bool ok = runner.runStatements({ statement });
        if (!ok) {
            const ScriptError &e = runner.lastError();
            throw DatabaseError(e.message, e.nativeCode, e.statement);
        }
        ++m_executed;
    }
}

} // namespace platform
