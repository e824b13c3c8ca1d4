#include "platform/db/connection.h"

#include "platform/db/unitofwork.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <atomic>

namespace platform {

namespace {

QMutex g_failuresMutex;
QHash<QString, quint64> g_failures;

QString uniqueConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("platform_connection_%1").arg(++counter);
}

} // namespace

void noteStatementFailure(const QString &connectionName, const QString &reason, int nativeCode)
{
    {
        QMutexLocker lock(&g_failuresMutex);
        ++g_failures[connectionName];
    }
    UnitOfWork::noteFailure(connectionName, reason, nativeCode);
}

quint64 statementFailureCount(const QString &connectionName)
{
    QMutexLocker lock(&g_failuresMutex);
    return g_failures.value(connectionName);
}

DatabaseError statementError(
    const QString &connectionName, const QSqlError &error, const QString &statement)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (text.isEmpty())
        text = QStringLiteral("Error desconocido del servidor de datos.");
    const int code = error.nativeErrorCode().toInt();
    noteStatementFailure(connectionName, text, code);
    return DatabaseError(text, code, statement);
}

Connection::Connection(QObject *parent, const QString &connectionName)
    : QObject(parent)
    , m_name(connectionName.isEmpty() ? uniqueConnectionName() : connectionName)
{
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::sqlDatabase() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isConnected() const
{
    return sqlDatabase().isOpen();
}

bool Connection::open()
{
    m_lastErrorText.clear();
    m_lastErrorCode = 0;
    if (isConnected())
        return true;
    QSqlDatabase db = sqlDatabase();
    if (!db.isValid()) {
        m_lastErrorText = QStringLiteral("No está disponible el controlador de MySQL (QMYSQL).");
        return false;
    }
    db.setHostName(m_server);
    db.setPort(m_port);
    db.setUserName(m_username);
    db.setPassword(m_password);
    db.setDatabaseName(m_database);
    QStringList options { QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(m_connectTimeout) };
    if (!m_socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(m_socket);
    db.setConnectOptions(options.join(u';'));
    // Money columns arrive as exact text, never through a double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        m_lastErrorText = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        m_lastErrorCode = e.nativeErrorCode().toInt();
        return false;
    }
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QSqlQuery q(db);
    if (!kName.match(m_collation).hasMatch()
        || !q.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE %1").arg(m_collation))) {
        const QSqlError e = q.lastError();
        m_lastErrorText = e.databaseText().isEmpty()
            ? QStringLiteral("Intercalación no válida: %1").arg(m_collation)
            : e.databaseText();
        m_lastErrorCode = e.nativeErrorCode().toInt();
        q.finish();
        db.close();
        return false;
    }
    emit afterConnect();
    return true;
}

void Connection::close()
{
    if (!isConnected())
        return;
    emit beforeDisconnect();
    UnitOfWork::connectionClosing(m_name);
    sqlDatabase().close();
}

void Connection::execute(const QString &sql)
{
    const QString refusal = UnitOfWork::refuseStatement(m_name, sql);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, 0, sql);
    QSqlQuery q(sqlDatabase());
    bool ok = q.exec(sql);
    while (ok && q.nextResult())
        ;
    if (!ok || q.lastError().type() != QSqlError::NoError)
        throw statementError(m_name, q.lastError(), sql);
}

} // namespace platform
