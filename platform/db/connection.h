#pragma once
// One named MySQL/MariaDB connection with the options the system always uses: connect time-out,
// no prompt of its own, the project collation after every open and exact DECIMAL values.

#include "platform/db/databaseerror.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>

namespace platform {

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
    void setConnectTimeout(int seconds) { m_connectTimeout = seconds; }
    int connectTimeout() const { return m_connectTimeout; }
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
    int m_connectTimeout = 60;
    QString m_collation = QStringLiteral("utf8mb4_unicode_ci");
    QString m_lastErrorText;
    int m_lastErrorCode = 0;
};

// Statement failures per connection, counted by every part of the data layer; a failure also
// fails the unit of work open on the connection, even when the caller swallows the error.
void noteStatementFailure(
    const QString &connectionName, const QString &reason = {}, int nativeCode = 0);
quint64 statementFailureCount(const QString &connectionName);

// Builds the error of a failed statement, counting it for the connection.
DatabaseError statementError(
    const QString &connectionName, const QSqlError &error, const QString &statement);

} // namespace platform
