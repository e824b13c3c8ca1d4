/*
 * Gives each test its own MySQL database and the helpers to query it. SetUp creates the database
 * over a short-lived admin connection, then opens the test's connection, named after the database;
 * TearDown drops the database through that same connection. Query errors are reported as failures
 * of the running test, with the SQL and the driver's message.
 */
#include "testdb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace testsupport {

ServerParams serverParams()
{
    ServerParams p;
    p.host = qEnvironmentVariable("CORVANTA_DB_HOST");
    // An unset or non-numeric port reads as 0, which valid() rejects.
    p.port = qEnvironmentVariableIntValue("CORVANTA_DB_PORT");
    p.user = qEnvironmentVariable("CORVANTA_DB_USER", QStringLiteral("root"));
    p.password = qEnvironmentVariable("CORVANTA_DB_PASSWORD");
    p.socket = qEnvironmentVariable("CORVANTA_DB_SOCKET");
    return p;
}

QSqlDatabase openServerConnection(const QString &connectionName, const QString &dbName)
{
    const ServerParams p = serverParams();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setUserName(p.user);
    db.setPassword(p.password);
    if (!dbName.isEmpty())
        db.setDatabaseName(dbName);
    // A failed open is not reported here: callers check isOpen() on the returned handle.
    db.open();
    return db;
}

QString uniqueDatabaseName(const QString &prefix)
{
    static std::atomic<int> counter { 0 };
    // The process id separates parallel runs, and the counter separates calls within the same
    // millisecond. The modulo keeps the time to at most 8 digits, as in t_4321_12345678_0.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter++);
}

void DatabaseTest::SetUp()
{
    if (!serverParams().valid())
        FAIL() << "No hay servidor de pruebas: CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir "
                  "(use scripts/test.sh)";
    m_dbName = uniqueDatabaseName();
    const QString admin = m_dbName + QStringLiteral("_admin");
    {
        // The inner block ends the handle and the query before removeDatabase, which otherwise
        // warns that the connection is still in use.
        QSqlDatabase a = openServerConnection(admin);
        ASSERT_TRUE(a.isOpen()) << a.lastError().text().toStdString();
        QSqlQuery q(a);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                          "COLLATE utf8mb4_unicode_ci")
                               .arg(m_dbName)))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(admin);
    // Set only once the database exists, so that TearDown drops nothing when its creation failed.
    m_connection = m_dbName;
    QSqlDatabase d = openServerConnection(m_connection, m_dbName);
    ASSERT_TRUE(d.isOpen()) << d.lastError().text().toStdString();
}

void DatabaseTest::TearDown()
{
    if (m_dbName.isEmpty())
        return;
    if (!m_connection.isEmpty()) {
        {
            // The false looks the connection up without trying to open it; when it is closed, the
            // DROP is skipped.
            QSqlDatabase d = QSqlDatabase::database(m_connection, false);
            if (d.isOpen()) {
                QSqlQuery q(d);
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_dbName));
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

void DatabaseTest::exec(const QString &sql)
{
    QSqlQuery q(db());
    // ASSERT_TRUE returns from this method only: a test that must stop on the error has to wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

std::optional<QVariant> firstValue(const QSqlDatabase &db, const QString &sql, bool highPrecision)
{
    QSqlQuery q(db);
    if (highPrecision)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return std::nullopt;
    }
    if (!q.next()) {
        ADD_FAILURE() << "sin filas: " << sql.toStdString();
        return std::nullopt;
    }
    return q.value(0);
}

QString firstText(const QSqlDatabase &db, const QString &sql, bool highPrecision)
{
    const std::optional<QVariant> v = firstValue(db, sql, highPrecision);
    if (!v)
        return {};
    // A SQL NULL gives the text "NULL", which keeps it apart from an empty string.
    return v->isNull() ? QStringLiteral("NULL") : v->toString();
}

} // namespace testsupport
