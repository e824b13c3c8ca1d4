#pragma once
// A company database of its own for each test: every system and data script of the catalogue
// that the program carries, on the private server started by scripts/test.sh. The shared schema
// kztables is built once per server, whichever test process gets there first.

#include <QSqlDatabase>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// Builds kztables on the test server unless a marker says that the same scripts already built
// it. Parallel test processes wait for each other through a server lock. Empty on success, else
// the reason (the answer is remembered for the process).
QString ensureKzTables();

class CompanyDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    const QString &databaseName() const { return m_dbName; }
    const QString &connectionName() const { return m_connection; }
    // Runs one statement on the test connection; fails the test on error.
    void exec(const QString &sql);
    // Time the scripts of this test's database took, in milliseconds.
    qint64 buildMilliseconds() const { return m_buildMs; }

private:
    QString m_dbName;
    QString m_connection;
    qint64 m_buildMs = 0;
};

} // namespace testsupport
