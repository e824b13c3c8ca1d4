#pragma once
// One named MySQL/MariaDB connection with the options the system always uses: connect, read and
// write time-outs (a frozen server ends in a lost-connection error, never a hang), bounded waits
// for locks held by other connections, no local file loading unless one file is permitted,
// optional TLS, the project collation after every open and exact DECIMAL values.

#include "platform/db/clientlibrary.h"
#include "platform/db/databaseerror.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>

namespace platform {

// Time limits of a connection, in seconds.
struct ConnectionLimits
{
    int connectTimeout = 15;
    int readTimeout = 120;
    int writeTimeout = 60;
    // lock_wait_timeout (table and metadata locks) and innodb_lock_wait_timeout (row locks).
    int lockWaitTimeout = 30;
};

// TLS to the server. With a CA file the server's certificate must chain to it.
struct TlsOptions
{
    bool enabled = false;
    QString caFile;
    QString certFile; // client certificate, when the account requires one
    QString keyFile;
    QString cipher;
};

class Connection : public QObject
{
    Q_OBJECT
public:
    // An empty name picks a unique one.
    explicit Connection(QObject *parent = nullptr, const QString &connectionName = {});
    ~Connection() override;

    void setServer(const QString &host) { m_server = host; }
    QString server() const { return m_server; }
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    void setUsername(const QString &user) { m_username = user; }
    QString username() const { return m_username; }
    void setPassword(const QString &password) { m_password = password; }
    void setDatabase(const QString &name) { m_database = name; }
    QString database() const { return m_database; }
    // A local socket path; when set it is used instead of TCP.
    void setSocket(const QString &path) { m_socket = path; }
    void setConnectTimeout(int seconds) { m_limits.connectTimeout = seconds; }
    int connectTimeout() const { return m_limits.connectTimeout; }
    // Every limit at once; a connection starts with defaultLimits(). Values below 1 are taken
    // as 1. They apply from the next open().
    void setLimits(const ConnectionLimits &limits) { m_limits = limits; }
    const ConnectionLimits &limits() const { return m_limits; }
    // The limits new connections start with (the installation's settings, set at start-up).
    static void setDefaultLimits(const ConnectionLimits &limits);
    static ConnectionLimits defaultLimits();
    void setTls(const TlsOptions &tls) { m_tls = tls; }
    const TlsOptions &tls() const { return m_tls; }
    // Lets LOAD DATA LOCAL on this connection read exactly this file (empty: none, the
    // default). Takes effect at once when connected.
    bool permitLocalFile(const QString &path);
    // Host, port, account, database, socket, limits and TLS of another connection.
    void copySettings(const Connection &other);
    // The collation of the connection; the client library's default does not follow the server.
    void setCollation(const QString &collation) { m_collation = collation; }
    QString collation() const { return m_collation; }

    // Connects with the parameters set; false with lastErrorText() on failure.
    bool open();
    // Emits beforeDisconnect() while still connected, then disconnects. Harmless when closed.
    void close();
    bool isConnected() const;

    QString connectionName() const { return m_name; }
    QSqlDatabase sqlDatabase() const;
    QString lastErrorText() const { return m_lastErrorText; }
    int lastErrorCode() const { return m_lastErrorCode; }

    // Runs one statement (results drained); throws DatabaseError on a server error, and for a
    // statement that would end an open unit of work (COMMIT, LOCK TABLES, ...).
    void execute(const QString &sql);

signals:
    void afterConnect();
    void beforeDisconnect();

private:
    QString m_name;
    QString m_server;
    int m_port = 3306;
    QString m_username;
    QString m_password;
    QString m_database;
    QString m_socket;
    ConnectionLimits m_limits;
    TlsOptions m_tls;
    LocalFilePermit m_localFile;
    QString m_collation = QStringLiteral("utf8mb4_unicode_ci");
    QString m_lastErrorText;
    int m_lastErrorCode = 0;
};

// Statement failures per connection, counted by every part of the data layer; a failure also
// fails the unit of work open on the connection, even when the caller swallows the error.
void noteStatementFailure(
    const QString &connectionName, const QString &reason = {}, int nativeCode = 0);
quint64 statementFailureCount(const QString &connectionName);

// Builds the error of a failed statement, counting it for the connection. A lock wait that
// timed out gets a Spanish message naming the tables of the statement.
DatabaseError statementError(
    const QString &connectionName, const QSqlError &error, const QString &statement);

// Error number of a lock wait that timed out (table, metadata or row lock).
constexpr int kLockWaitTimeoutError = 1205;
// The tables a statement names after FROM, JOIN, UPDATE, INTO, TABLE or LOCK TABLES, without
// schema and quotes, each once.
QStringList tablesOfStatement(const QString &statement);
// "Otro puesto de trabajo tiene ocupada la tabla X ..." for the tables of the statement.
QString busyTablesMessage(const QString &statement);

} // namespace platform
