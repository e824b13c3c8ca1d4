#include "platform/db/tablelockguard.h"

#include "platform/db/connection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>

namespace platform {

namespace {

QString normalizedList(const QString &lockList)
{
    QString s = lockList.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

} // namespace

bool TableLockGuard::isValidLockList(const QString &lockList)
{
    static const QString ident = QStringLiteral("(?:`[^`]+`|[A-Za-z0-9_$]+)");
    static const QString item = QStringLiteral("\\s*%1(?:\\.%1)?(?:\\s+(?:AS\\s+)?%1)?\\s+"
                                               "(?:READ(?:\\s+LOCAL)?|(?:LOW_PRIORITY\\s+)?WRITE"
                                               "(?:\\s+CONCURRENT)?)\\s*")
                                    .arg(ident);
    static const QRegularExpression re(
        QStringLiteral("^%1(?:,%1)*$").arg(item), QRegularExpression::CaseInsensitiveOption);
    const QString s = normalizedList(lockList);
    // "READ" and "WRITE" must not be taken for aliases: the item pattern needs the kind last.
    return !s.isEmpty() && re.match(s).hasMatch();
}

TableLockGuard::TableLockGuard(const QSqlDatabase &db, const QString &lockList)
    : m_connectionName(db.connectionName())
{
    if (!db.isOpen()) {
        m_errorText = QStringLiteral("No hay conexión abierta con el servidor de datos.");
        return;
    }
    if (!isValidLockList(lockList)) {
        m_errorText = QStringLiteral("Lista de tablas a bloquear no válida: %1").arg(lockList);
        return;
    }
    if (!run(QStringLiteral("SET autocommit=0")))
        return;
    if (!run(QStringLiteral("LOCK TABLES ") + normalizedList(lockList))) {
        const QString text = m_errorText;
        const int code = m_errorCode;
        run(QStringLiteral("SET autocommit=1"));
        m_errorText = text;
        m_errorCode = code;
        return;
    }
    m_locked = true;
    m_failuresAtLock = statementFailureCount(m_connectionName);
    m_uncaughtAtLock = std::uncaught_exceptions();
}

TableLockGuard::~TableLockGuard()
{
    if (!m_locked)
        return;
    try {
        release(std::uncaught_exceptions() <= m_uncaughtAtLock && !hadFailure());
    } catch (...) {
        // A destructor must not throw; the server drops the lock with the connection anyway.
    }
}

bool TableLockGuard::hadFailure() const
{
    return m_locked && statementFailureCount(m_connectionName) != m_failuresAtLock;
}

bool TableLockGuard::finish()
{
    if (!m_locked)
        return false;
    // Called while an exception leaves the block (a finally-style release): discard the work.
    const bool commit = !hadFailure() && std::uncaught_exceptions() <= m_uncaughtAtLock;
    release(commit);
    return !m_rolledBack && m_errorCode == 0 && m_errorText.isEmpty();
}

void TableLockGuard::rollback()
{
    if (m_locked)
        release(false);
}

bool TableLockGuard::run(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (q.exec(sql))
        return true;
    const QSqlError e = q.lastError();
    m_errorCode = e.nativeErrorCode().toInt();
    if (m_errorCode == kLockWaitTimeoutError)
        m_errorText = busyTablesMessage(sql);
    else
        m_errorText = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return false;
}

void TableLockGuard::release(bool commit)
{
    m_locked = false;
    m_errorText.clear();
    m_errorCode = 0;
    if (commit && !run(QStringLiteral("COMMIT"))) {
        const QString text = m_errorText;
        const int code = m_errorCode;
        m_rolledBack = true;
        run(QStringLiteral("ROLLBACK"));
        m_errorText = text;
        m_errorCode = code;
    } else if (!commit) {
        m_rolledBack = true;
        run(QStringLiteral("ROLLBACK"));
    }
    // ROLLBACK must come first: UNLOCK TABLES would commit what is pending.
    const QString text = m_errorText;
    const int code = m_errorCode;
    run(QStringLiteral("UNLOCK TABLES"));
    run(QStringLiteral("SET autocommit=1"));
    if (code != 0 || !text.isEmpty()) {
        m_errorText = text;
        m_errorCode = code;
    }
}

} // namespace platform
