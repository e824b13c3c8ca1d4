#pragma once
// A platform::Connection to the per-test database of DatabaseTest.

#include "platform/db/connection.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>

#include <memory>

namespace testsupport {

class ConnectionTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn = newConnection();
        ASSERT_TRUE(conn->isConnected()) << conn->lastErrorText().toStdString();
    }
    void TearDown() override
    {
        conn.reset();
        DatabaseTest::TearDown();
    }
    std::unique_ptr<platform::Connection> newConnection() const
    {
        const ServerParams p = serverParams();
        auto c = std::make_unique<platform::Connection>();
        c->setServer(p.host);
        c->setPort(p.port);
        c->setUsername(p.user);
        c->setPassword(p.password);
        c->setDatabase(databaseName());
        c->open();
        return c;
    }
    // Another workstation: true when it can take a write lock on the table within a second.
    bool otherCanLock(const QString &table) const
    {
        auto other = newConnection();
        QSqlQuery q(other->sqlDatabase());
        q.exec("SET SESSION lock_wait_timeout = 1");
        const bool ok = q.exec("LOCK TABLES " + table + " WRITE");
        q.exec("UNLOCK TABLES");
        return ok;
    }
    // A single value read on the fixture's own connection.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

    std::unique_ptr<platform::Connection> conn;
};

} // namespace testsupport
