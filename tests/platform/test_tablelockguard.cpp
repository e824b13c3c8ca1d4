/*
 * Checks on a real InnoDB server that a guarded block of work under table locks stands or falls as
 * a whole. A fixture rebuilds a numerator starting at 100 and an empty cheque table, and the tests
 * change them through the same connection the guard was given. Each block runs in its own scope,
 * because the guard's destructor also ends the work, and the results are read once that scope has
 * closed. Many blocks then check that the tables can be locked from elsewhere and that autocommit
 * is back on.
 */
#include "platform/db/query.h"
#include "platform/db/scriptrunner.h"
#include "platform/db/tablelockguard.h"
#include "tests/platform/test_db_fixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

using platform::DatabaseError;
using platform::TableLockGuard;
using testsupport::ConnectionTest;

namespace {

class LockGuardTest : public ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the table setup would go on after a failed start.
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE numerador (tipo INT PRIMARY KEY, ultimo INT NOT NULL) ENGINE=InnoDB");
        exec("CREATE TABLE cheque (nro INT PRIMARY KEY) ENGINE=InnoDB");
        exec("INSERT INTO numerador VALUES (1, 100)");
    }

    int ultimo() { return scalar("SELECT ultimo FROM numerador WHERE tipo = 1").toInt(); }
    int cheques() { return scalar("SELECT COUNT(*) FROM cheque").toInt(); }

    // Autocommit belongs to the session, so it must be read through conn itself. If it stayed off,
    // later statements on conn would wait for a commit. A query that fails also counts as off.
    bool scalarOn()
    {
        QSqlQuery q(conn->sqlDatabase());
        return q.exec("SELECT @@autocommit") && q.next() && q.value(0).toInt() == 1;
    }

    // Under LOCK TABLES a session can reach only the tables it has named, so the list holds both
    // tables that numerar() writes. The closing semicolon is accepted.
    const char *locks = "numerador WRITE, cheque WRITE;";
};

// Takes a number, then writes the cheque. The failure comes in the second statement on purpose:
// the UPDATE has already moved ultimo from 100 to 101, so a later value of 100 proves a rollback
// and not merely that nothing ran.
void numerar(platform::Connection &c, bool failHalfway)
{
    c.execute("UPDATE numerador SET ultimo = ultimo + 1 WHERE tipo = 1");
    if (failHalfway)
        c.execute("INSERT INTO cheque VALUES (1), (1)"); // duplicate key
    else
        c.execute("INSERT INTO cheque VALUES (1)");
}

} // namespace

TEST_F(LockGuardTest, CommitsTheBlockAndReleasesTheLock)
{
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        ASSERT_TRUE(guard.isLocked()) << guard.errorText().toStdString();
        EXPECT_FALSE(otherCanLock("numerador"));
        numerar(*conn, false);
        // finish() ends the work and frees the lock before the scope closes, hence isLocked()
        // turning false here. The destructor that follows must leave that result alone.
        EXPECT_TRUE(guard.finish());
        EXPECT_FALSE(guard.isLocked());
    }
    EXPECT_EQ(ultimo(), 101);
    EXPECT_EQ(cheques(), 1);
    EXPECT_TRUE(otherCanLock("numerador"));
    EXPECT_TRUE(scalarOn());

    // Going out of scope without finish() commits a block that did not fail.
    {
        TableLockGuard guard(conn->sqlDatabase(), "numerador WRITE");
        conn->execute("UPDATE numerador SET ultimo = 500");
    }
    EXPECT_EQ(ultimo(), 500);
    EXPECT_TRUE(otherCanLock("numerador"));
}

TEST_F(LockGuardTest, RollsBackWhenAStatementFails)
{
    // The error is swallowed by the caller: the guard still sees it.
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        ASSERT_TRUE(guard.isLocked());
        try {
            // The exception is caught inside the guard's scope, so the destructor could not learn
            // of it from unwinding. The failed statement itself has to mark the guard.
            numerar(*conn, true);
        } catch (const DatabaseError &) { }
        EXPECT_TRUE(guard.hadFailure());
        EXPECT_FALSE(guard.finish());
        EXPECT_TRUE(guard.wasRolledBack());
    }
    EXPECT_EQ(ultimo(), 100);
    EXPECT_EQ(cheques(), 0);
    EXPECT_TRUE(otherCanLock("numerador"));
    EXPECT_TRUE(scalarOn());

    // A failing script and a failing dataset post count as well.
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        platform::ScriptRunner runner(conn->sqlDatabase());
        // run() reports the failure by returning false, and nobody calls finish(). The first
        // statement has already set 7, so reading 100 afterwards shows that the destructor rolled
        // back.
        EXPECT_FALSE(runner.run("UPDATE numerador SET ultimo = 7;\nINSERT INTO nada VALUES (1);"));
    }
    EXPECT_EQ(ultimo(), 100);
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        platform::Query q(conn.get());
        q.setSqlText("SELECT * FROM cheque");
        q.open();
        // This valid change gives the failed post something to undo: if the post went unnoticed,
        // ultimo would end as 8. The query is declared after the guard, so it is destroyed first.
        conn->execute("UPDATE numerador SET ultimo = 8");
        q.append();
        q.fieldByName("nro").setNull(); // NOT NULL primary key
        EXPECT_THROW(q.post(), DatabaseError);
        q.cancel();
    }
    EXPECT_EQ(ultimo(), 100);

    // So does a statement that never reached the server (a parameter without value).
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        conn->execute("UPDATE numerador SET ultimo = 9");
        platform::Query u(conn.get());
        u.setSqlText("INSERT INTO cheque VALUES (:nro)");
        EXPECT_THROW(u.execSql(), DatabaseError);
        EXPECT_TRUE(guard.hadFailure());
    }
    EXPECT_EQ(ultimo(), 100);

    // An explicit rollback.
    {
        TableLockGuard guard(conn->sqlDatabase(), locks);
        numerar(*conn, false);
        // Both statements succeeded, so only this call can bring ultimo from 101 back to 100 and
        // remove the cheque.
        guard.rollback();
    }
    EXPECT_EQ(ultimo(), 100);
    EXPECT_EQ(cheques(), 0);
    EXPECT_TRUE(otherCanLock("cheque"));
}

TEST_F(LockGuardTest, RollsBackWhenAnExceptionLeavesTheBlock)
{
    try {
        // The guard lives inside the try block so that unwinding destroys it before the handler is
        // entered. No statement fails here; the exception passing through is the only sign of
        // trouble.
        TableLockGuard guard(conn->sqlDatabase(), locks);
        conn->execute("UPDATE numerador SET ultimo = ultimo + 1 WHERE tipo = 1");
        throw std::runtime_error("fallo del programa");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(ultimo(), 100);
    EXPECT_TRUE(otherCanLock("numerador"));
    EXPECT_TRUE(scalarOn());

    // A guard made while another exception is already in flight commits its own good work.
    struct Unwinder
    {
        platform::Connection *c;
        ~Unwinder()
        {
            TableLockGuard guard(c->sqlDatabase(), "numerador WRITE");
            c->execute("UPDATE numerador SET ultimo = 300");
        }
    };
    try {
        // Throwing destroys u, whose destructor builds and ends a guard while that exception is
        // still active. A guard that only asked whether any exception was in flight would roll
        // back; 300 shows it looks for one that began after itself.
        Unwinder u { conn.get() };
        throw std::runtime_error("otro");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(ultimo(), 300);
}

TEST_F(LockGuardTest, RefusesBadListsAndFailedLocks)
{
    struct Case
    {
        QString list;
        bool valid;
    };
    // Aliases, database prefixes, quoted names and lock modifiers pass. An empty list, a table
    // without a mode, a subquery or any text after the semicolon does not.
    const QList<Case> cases = {
        { "NumeradoresComprobantes WRITE,TiposComprobantes WRITE;", true },
        { "PuntosDeVentas WRITE, NumeradoresComprobantes WRITE,Cheques WRITE, "
          "TiposComprobantes WRITE;",
            true },
        { "a READ, b AS x LOW_PRIORITY WRITE, kztables.c READ LOCAL", true },
        { "`raro nombre` WRITE", true },
        { "", false },
        { "numerador", false },
        { "numerador WRITE; DROP TABLE cheque", false },
        { "numerador WRITE, (SELECT 1) READ", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableLockGuard::isValidLockList(c.list), c.valid) << c.list.toStdString();

    {
        TableLockGuard guard(conn->sqlDatabase(), "numerador WRITE; DROP TABLE cheque");
        EXPECT_FALSE(guard.isLocked());
        EXPECT_FALSE(guard.errorText().isEmpty());
    }
    // The count of 1 proves that the DROP placed after the semicolon never ran.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = 'cheque'")
                  .toInt(),
        1);
    {
        // This list is well formed, so the refusal comes from the server: 1146 is MySQL's code for
        // a table that does not exist. The failed start must still leave autocommit on.
        TableLockGuard guard(conn->sqlDatabase(), "no_existe WRITE");
        EXPECT_FALSE(guard.isLocked());
        EXPECT_EQ(guard.errorCode(), 1146);
        EXPECT_FALSE(guard.finish());
    }
    EXPECT_TRUE(scalarOn());
}
