#pragma once
// A fresh database of its own for each test, on the private server started by scripts/test.sh.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

struct ServerParams
{
    QString host, user, password, socket;
    int port = 0;
    bool valid() const { return !host.isEmpty() && port > 0; }
};

// Read from CORVANTA_DB_*; an empty result means the test run has no server.
ServerParams serverParams();

// Opens a QMYSQL connection to the private server (no database selected when db is empty).
QSqlDatabase openServerConnection(const QString &connectionName, const QString &db = {});

// The first column of the first row; nothing, and a failure of the running test, when the
// statement fails or finds no row. highPrecision reads DECIMAL columns as exact text.
std::optional<QVariant> firstValue(
    const QSqlDatabase &db, const QString &sql, bool highPrecision = false);
// The same as text, "NULL" for SQL NULL; empty when there is no value.
QString firstText(const QSqlDatabase &db, const QString &sql, bool highPrecision = false);

// Unique database name for this process and call.
QString uniqueDatabaseName(const QString &prefix = QStringLiteral("t"));

// Fixture: creates an empty database and a connection to it; drops both at the end.
// A missing server is a failure, never a skip.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    const QString &databaseName() const { return m_dbName; }
    const QString &connectionName() const { return m_connection; }
    // Runs one statement on the test connection; fails the test on error.
    void exec(const QString &sql);

private:
    QString m_dbName;
    QString m_connection;
};

} // namespace testsupport
