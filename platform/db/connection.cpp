/*
 * Opens and configures one MySQL session through Qt's SQL module and turns failed statements into
 * DatabaseError. open() collects the connect options, connects, and then sets collation, time-outs
 * and the local file rule on the session. A step that reports an error closes it again and leaves
 * text and code for the caller, so afterConnect() announces a session that is fully set up.
 * Failures pass from statementError() to noteStatementFailure(), which counts them by connection
 * name and tells UnitOfWork. The default limits and the failure counts are shared by the whole
 * process behind mutexes; the idle time-out is atomic.
 */
#include "platform/db/connection.h"

#include "platform/db/idletimeout.h"
#include "platform/db/servernamecheck.h"
#include "platform/db/unitofwork.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// A server without idle transaction time-outs (MySQL) keeps the session's default.
constexpr int kUnknownSystemVariable = 1193;

std::atomic<int> g_idleTransactionTimeout { 20 };

QMutex g_failuresMutex;
QHash<QString, quint64> g_failures;

QMutex g_limitsMutex;
ConnectionLimits g_defaultLimits;

// Zero matters as much as a negative number here: MariaDB reads an idle transaction time-out of 0
// as no limit at all, so 0 becomes 1.
int atLeastOne(int seconds)
{
    return std::max(1, seconds);
}

// Connect options hold ';' and '=' as separators: a path with them cannot be passed.
bool isPlainOption(const QString &value)
{
    return !value.contains(u';') && !value.contains(u'=');
}

// Qt keys its connections by name, and adding a name twice replaces the earlier connection. The
// atomic counter keeps two threads from drawing the same number; the first name ends in 1.
QString uniqueConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("platform_connection_%1").arg(++counter);
}

} // namespace

void setIdleTransactionTimeout(int seconds)
{
    // open() reads this value when it sets up a session, so sessions that are already open keep
    // the time-out they were given.
    g_idleTransactionTimeout = atLeastOne(seconds);
}

int idleTransactionTimeout()
{
    return g_idleTransactionTimeout;
}

void noteStatementFailure(const QString &connectionName, const QString &reason, int nativeCode)
{
    {
        // The lock ends with this block, before UnitOfWork is called: QMutex is not recursive, and
        // a call from there to statementFailureCount() would deadlock if it were still held.
        QMutexLocker lock(&g_failuresMutex);
        // The first failure of a name starts from 0. Nothing resets the count, not even closing
        // the connection, so compare two readings instead of testing for zero.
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
    // A missing or non-numeric code becomes 0, which DatabaseError treats as an error that did not
    // come from the server.
    const int code = error.nativeErrorCode().toInt();
    noteStatementFailure(connectionName, text, code);
    // UnitOfWork has already been given the server's own text; the friendlier message goes just
    // into the returned error. The caller has to throw it.
    if (code == kLockWaitTimeoutError)
        text = busyTablesMessage(statement);
    return DatabaseError(text, code, statement);
}

QStringList tablesOfStatement(const QString &statement)
{
    static const QString name = QStringLiteral("(?:`[^`]+`|[A-Za-z0-9_$]+)");
    static const QRegularExpression kTable(
        QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO|TABLE)\\s+(%1(?:\\.%1)?)").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    // The list runs to the end of the text, across line breaks. It is tried first because the
    // general pattern would take just the first table of "LOCK TABLE a READ, b WRITE".
    static const QRegularExpression kLockList(QStringLiteral("\\bLOCK\\s+TABLES?\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList names;
    const QRegularExpressionMatch lock = kLockList.match(statement);
    if (lock.hasMatch()) {
        for (const QString &item : lock.captured(1).split(u',', Qt::SkipEmptyParts)) {
            // The first word of each item is the table; alias and lock type follow it, so "ventas
            // AS v WRITE" gives "ventas".
            const QString first
                = item.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
            if (!first.isEmpty())
                names << first;
        }
    } else {
        for (auto it = kTable.globalMatch(statement); it.hasNext();)
            names << it.next().captured(1);
    }
    QStringList out;
    for (QString n : names) {
        // What follows the last dot is the table: "empresa.`ventas`" becomes "ventas" once the
        // backquotes go. The first spelling found is kept when names differ just in case.
        n = n.section(u'.', -1);
        n.remove(u'`');
        if (!n.isEmpty() && !out.contains(n, Qt::CaseInsensitive))
            out << n;
    }
    return out;
}

QString busyTablesMessage(const QString &statement)
{
    const QStringList tables = tablesOfStatement(statement);
    QString what;
    if (tables.isEmpty())
        what = QStringLiteral("los datos que necesita esta operación");
    else if (tables.size() == 1)
        what = QStringLiteral("la tabla %1").arg(tables.first());
    else
        what = QStringLiteral("las tablas %1").arg(tables.join(QStringLiteral(", ")));
    return QStringLiteral("Otro puesto de trabajo está usando %1 y no lo liberó a tiempo. La "
                          "operación no se realizó; vuelva a intentarla en unos momentos.")
        .arg(what);
}

// Registers the driver under the name without connecting. The default limits are copied now, so a
// later setDefaultLimits() does not reach this object.
Connection::Connection(QObject *parent, const QString &connectionName)
    : QObject(parent)
    , m_name(connectionName.isEmpty() ? uniqueConnectionName() : connectionName)
    , m_limits(defaultLimits())
{
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
}

Connection::~Connection()
{
    // The session has to be closed before its name is removed from Qt's registry. Copies of the
    // QSqlDatabase and queries on it must be gone by then, since they stop working with the
    // removal.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setDefaultLimits(const ConnectionLimits &limits)
{
    QMutexLocker lock(&g_limitsMutex);
    g_defaultLimits = limits;
}

ConnectionLimits Connection::defaultLimits()
{
    QMutexLocker lock(&g_limitsMutex);
    return g_defaultLimits;
}

// The name, the permitted local file and the last error stay this object's own. A session already
// open here goes on with its old parameters until it is closed and opened again.
void Connection::copySettings(const Connection &other)
{
    m_server = other.m_server;
    m_port = other.m_port;
    m_username = other.m_username;
    m_password = other.m_password;
    m_database = other.m_database;
    m_socket = other.m_socket;
    m_limits = other.m_limits;
    m_tls = other.m_tls;
    m_collation = other.m_collation;
}

bool Connection::permitLocalFile(const QString &path)
{
    // The path is stored first, so that without a session it waits for open(), which applies it
    // during set-up.
    m_localFile.path = path;
    if (!isConnected())
        return true;
    QString error;
    if (applyLocalFilePermit(sqlDatabase(), &m_localFile, &error))
        return true;
    m_lastErrorText = error;
    return false;
}

QSqlDatabase Connection::sqlDatabase() const
{
    // The false keeps Qt from opening a closed connection by itself, which would skip the session
    // set-up done in open().
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isConnected() const
{
    return sqlDatabase().isOpen();
}

namespace {

// The status row holds name and value, so column 1 is the cipher, empty on a plain connection. A
// failed query counts as not encrypted.
bool isEncrypted(QSqlQuery &q)
{
    return q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next()
        && !q.value(1).toString().isEmpty();
}

} // namespace

bool Connection::open()
{
    m_lastErrorText.clear();
    m_lastErrorCode = 0;
    // An open session is left as it is; parameters changed since then wait for a close() and
    // another open().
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
    QStringList options {
        QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(atLeastOne(m_limits.connectTimeout)),
        QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(atLeastOne(m_limits.readTimeout)),
        QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(atLeastOne(m_limits.writeTimeout)),
    };
    if (!m_socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=%1").arg(m_socket);
    if (m_tls.enabled) {
        const std::pair<const char *, QString> tlsOptions[]
            = { { "SSL_CA", m_tls.caFile }, { "SSL_CERT", m_tls.certFile },
                  { "SSL_KEY", m_tls.keyFile }, { "SSL_CIPHER", m_tls.cipher } };
        bool any = false;
        for (const auto &[key, value] : tlsOptions) {
            if (value.isEmpty())
                continue;
            if (!isPlainOption(value)) {
                m_lastErrorText = QStringLiteral("La ruta o el valor TLS \"%1\" no puede "
                                                 "contener \";\" ni \"=\".")
                                      .arg(value);
                return false;
            }
            options << QStringLiteral("%1=%2").arg(QLatin1String(key), value);
            any = true;
        }
        // Without any file the client still has to ask for TLS: an empty cipher list would
        // not, so the default cipher list is named.
        if (!any)
            options << QStringLiteral("SSL_CIPHER=DEFAULT");
    }
    db.setConnectOptions(options.join(u';'));
    // Money columns arrive as exact text, never through a double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // With an authority to verify against, the certificate must also name the server.
    const bool checkName = m_tls.enabled && !m_tls.caFile.isEmpty();
    const ServerNameCheck nameCheck(checkName);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        m_lastErrorText = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        m_lastErrorCode = e.nativeErrorCode().toInt();
        return false;
    }
    // The check is created before db.open() and asked afterwards: a session on which it did not
    // take effect is closed before any statement is sent.
    if (checkName && !nameCheck.applied()) {
        db.close();
        m_lastErrorText = QStringLiteral("No se pudo verificar el nombre del servidor de datos en "
                                         "su certificado (TLS).");
        return false;
    }
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QSqlQuery q(db);
    // The collation is pasted into the statement, so a name with other characters is not sent at
    // all. The query then has no error of its own, which is why the message below has a second
    // form.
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
    // Both lock waits get the same value. Keep it below the read time-out, as the defaults do with
    // 30 against 120 seconds; otherwise the client drops the session before the server can report
    // error 1205.
    const int lockWait = atLeastOne(m_limits.lockWaitTimeout);
    QString setupError;
    // Each step runs when the one before it succeeded, and an empty setupError means that all
    // passed. Error 1193 on the idle time-out makes its condition false, so the chain carries on
    // with the TLS check.
    if (!q.exec(QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1")
                    .arg(lockWait)))
        setupError = q.lastError().databaseText();
    else if (!q.exec(QStringLiteral("SET SESSION idle_transaction_timeout = %1")
                         .arg(idleTransactionTimeout()))
        && q.lastError().nativeErrorCode().toInt() != kUnknownSystemVariable)
        setupError = q.lastError().databaseText();
    else if (m_tls.enabled && !isEncrypted(q))
        setupError = QStringLiteral("El servidor de datos no aceptó una conexión cifrada (TLS).");
    else if (!applyLocalFilePermit(db, &m_localFile, &setupError))
        setupError.prepend(QStringLiteral("No se pudo desactivar la carga de archivos locales: "));
    if (!setupError.isEmpty()) {
        m_lastErrorText = setupError;
        m_lastErrorCode = q.lastError().nativeErrorCode().toInt();
        q.finish();
        db.close();
        return false;
    }
    // The last result is released before the slots of afterConnect() run statements of their own.
    q.finish();
    emit afterConnect();
    return true;
}

void Connection::close()
{
    if (!isConnected())
        return;
    // Order matters: listeners can still use the server, then UnitOfWork learns of the closing,
    // and the session ends last.
    emit beforeDisconnect();
    UnitOfWork::connectionClosing(m_name);
    sqlDatabase().close();
}

void Connection::execute(const QString &sql)
{
    // A refused statement throws before the pending ones are sent, so the server sees nothing of
    // this call.
    const QString refusal = UnitOfWork::refuseStatement(m_name, sql);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, 0, sql);
    UnitOfWork::sendPending(m_name);
    QSqlQuery q(sqlDatabase());
    bool ok = q.exec(sql);
    // Unread results would make the next statement on this connection fail as out of sync.
    // nextResult() returns false at the end and on an error alike, so lastError() is checked
    // afterwards.
    while (ok && q.nextResult())
        ;
    if (!ok || q.lastError().type() != QSqlError::NoError)
        throw statementError(m_name, q.lastError(), sql);
}

} // namespace platform
