// The nest-safe unit of work on the real server: nesting, refusals, failures from anywhere on
// the connection, exception shapes (single and under concurrent clients), a killed client and a
// lock held for the whole outer unit.

#include "platform/db/commitonserver.h"
#include "platform/db/query.h"
#include "platform/db/scriptrunner.h"
#include "platform/db/tablelockguard.h"
#include "platform/db/unitofwork.h"
#include "tests/platform/test_db_fixture.h"
#include "tests/support/procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::Connection;
using platform::DatabaseError;
using platform::TableLockGuard;
using platform::UnitOfWork;
using testsupport::ConnectionTest;

namespace {

const char *const kLocks = "numerador WRITE, comprobante WRITE";

class UnitOfWorkTest : public ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE numerador (tipo INT PRIMARY KEY, ultimo INT NOT NULL) ENGINE=InnoDB");
        exec("CREATE TABLE comprobante (nro INT PRIMARY KEY) ENGINE=InnoDB");
        exec("CREATE TABLE auditoria (id INT AUTO_INCREMENT PRIMARY KEY, nota TEXT) "
             "ENGINE=InnoDB");
        exec("INSERT INTO numerador VALUES (1, 0)");
    }

    int ultimo() { return scalar("SELECT ultimo FROM numerador WHERE tipo = 1").toInt(); }
    int comprobantes() { return scalar("SELECT COUNT(*) FROM comprobante").toInt(); }
    // Numbers taken that have no voucher, and vouchers without their number: both must stay 0.
    int huecos()
    {
        return scalar("SELECT (SELECT ultimo FROM numerador WHERE tipo = 1) - COUNT(*) + "
                      "COALESCE(SUM(nro > (SELECT ultimo FROM numerador WHERE tipo = 1)), 0) "
                      "FROM comprobante")
            .toInt();
    }

    bool autocommit(Connection &c)
    {
        QSqlQuery q(c.sqlDatabase());
        return q.exec("SELECT @@autocommit") && q.next() && q.value(0).toInt() == 1;
    }
};

// One numbered voucher: the number is taken, then the voucher written.
void numerar(Connection &c)
{
    c.execute("UPDATE numerador SET ultimo = ultimo + 1 WHERE tipo = 1");
    c.execute("INSERT INTO comprobante SELECT ultimo FROM numerador WHERE tipo = 1");
}

} // namespace

TEST_F(UnitOfWorkTest, NestedBlocksJoinTheOuterOneAndOnlyItCommits)
{
    const auto db = conn->sqlDatabase();
    {
        UnitOfWork outer(db, kLocks);
        ASSERT_TRUE(outer.isActive()) << outer.errorText().toStdString();
        EXPECT_TRUE(outer.isOutermost());
        numerar(*conn);
        {
            UnitOfWork tx(db); // a transaction inside the lock block joins it
            ASSERT_TRUE(tx.isActive());
            EXPECT_FALSE(tx.isOutermost());
            EXPECT_EQ(UnitOfWork::depth(db), 2);
            numerar(*conn);
            {
                TableLockGuard inner(db, "comprobante READ");
                EXPECT_TRUE(inner.isLocked()) << inner.errorText().toStdString();
                EXPECT_EQ(UnitOfWork::depth(db), 3);
                EXPECT_TRUE(inner.finish());
            }
            EXPECT_TRUE(tx.commit());
        }
        // The inner parts ended: the tables are still held (a read from elsewhere would wait).
        EXPECT_EQ(UnitOfWork::depth(db), 1);
        EXPECT_FALSE(otherCanLock("numerador"));
        EXPECT_FALSE(otherCanLock("comprobante"));
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(UnitOfWork::depth(db), 0);
    EXPECT_EQ(ultimo(), 2);
    EXPECT_EQ(comprobantes(), 2);
    EXPECT_TRUE(otherCanLock("numerador"));
    EXPECT_TRUE(autocommit(*conn));

    // Inner commit, outer rollback: nothing stands.
    {
        UnitOfWork outer(db, kLocks);
        {
            UnitOfWork inner(db);
            numerar(*conn);
            EXPECT_TRUE(inner.commit());
        }
        outer.rollback();
        EXPECT_TRUE(outer.wasRolledBack());
    }
    EXPECT_EQ(ultimo(), 2);
    EXPECT_TRUE(otherCanLock("numerador"));
}

// A read-committed unit sees a row another connection committed after the unit's first read; a
// unit of the server's level keeps its snapshot, and so does the next unit after a read-committed
// one (the level was for that transaction only).
TEST_F(UnitOfWorkTest, AReadCommittedUnitSeesWhatOthersCommittedMeanwhile)
{
    const auto db = conn->sqlDatabase();
    auto other = newConnection();
    const auto contar = [&] {
        QSqlQuery q(db);
        return q.exec("SELECT COUNT(*) FROM comprobante") && q.next() ? q.value(0).toInt() : -1;
    };
    const auto visto = [&](UnitOfWork::Isolation nivel, int nro) {
        UnitOfWork unit(db, {}, nivel);
        EXPECT_TRUE(unit.isActive());
        const int antes = contar();
        other->execute(QStringLiteral("INSERT INTO comprobante VALUES (%1)").arg(nro));
        const int despues = contar();
        EXPECT_TRUE(unit.commit());
        return despues - antes;
    };
    EXPECT_EQ(visto(UnitOfWork::Isolation::ServerDefault, 1), 0);
    EXPECT_EQ(visto(UnitOfWork::Isolation::ReadCommitted, 2), 1);
    EXPECT_EQ(visto(UnitOfWork::Isolation::ServerDefault, 3), 0);
    EXPECT_EQ(comprobantes(), 3);
    EXPECT_TRUE(autocommit(*conn));
}

TEST_F(UnitOfWorkTest, ALockBlockNestingATransactionAndABlockThatThrowsLeavesNothing)
{
    const auto db = conn->sqlDatabase();
    try {
        TableLockGuard outer(db, kLocks);
        ASSERT_TRUE(outer.isLocked());
        numerar(*conn);
        UnitOfWork tx(db);
        numerar(*conn);
        TableLockGuard inner(db, "numerador WRITE");
        numerar(*conn);
        throw std::runtime_error("corte");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(ultimo(), 0);
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(UnitOfWork::depth(db), 0);
    EXPECT_TRUE(otherCanLock("numerador"));
    EXPECT_TRUE(otherCanLock("comprobante"));
    EXPECT_TRUE(autocommit(*conn));
}

// An exception of any type thrown inside a unit and caught there, with the unit then ended as if
// nothing happened: nothing stands, at any depth and with or without table locks. One thrown
// before the unit began, or on another thread, does not count.
TEST_F(UnitOfWorkTest, AnExceptionOfAnyTypeCaughtInsideRollsTheUnitBack)
{
    const std::vector<std::pair<const char *, std::function<void()>>> lanzadores = {
        { "runtime_error", [] { throw std::runtime_error("ajena"); } },
        { "bad_alloc",
            [] {
                // From the standard library's own operator new.
                volatile size_t enorme = size_t(1) << 62;
                char *p = static_cast<char *>(::operator new(enorme));
                ::operator delete(p);
            } },
        { "out_of_range", [] { (void)std::vector<int>().at(3); } },
        { "int", [] { throw 7; } },
    };
    const auto db = conn->sqlDatabase();
    for (const auto &[nombre, lanzar] : lanzadores)
        for (const char *bloqueo : { "", kLocks })
            for (bool interna : { false, true }) {
                SCOPED_TRACE(std::string(nombre) + (*bloqueo ? " con bloqueo" : "")
                    + (interna ? " en parte interna" : ""));
                UnitOfWork unit(db, QString::fromLatin1(bloqueo));
                ASSERT_TRUE(unit.isActive()) << unit.errorText().toStdString();
                numerar(*conn);
                {
                    UnitOfWork parte(db);
                    try {
                        if (interna)
                            lanzar();
                    } catch (...) { }
                    EXPECT_EQ(parte.commit(), !interna);
                }
                try {
                    lanzar();
                } catch (...) { }
                EXPECT_FALSE(unit.commit());
                EXPECT_TRUE(unit.wasRolledBack());
                EXPECT_EQ(ultimo(), 0);
                EXPECT_EQ(comprobantes(), 0);
                EXPECT_TRUE(autocommit(*conn));
                EXPECT_TRUE(otherCanLock("numerador"));
            }

    try {
        throw std::runtime_error("antes");
    } catch (...) { }
    UnitOfWork unit(db);
    std::thread([] {
        try {
            throw std::runtime_error("otro hilo");
        } catch (...) { }
    }).join();
    numerar(*conn);
    EXPECT_TRUE(unit.commit());
    EXPECT_EQ(ultimo(), 1);
}

TEST_F(UnitOfWorkTest, AnInnerLockTheOuterUnitDoesNotHoldUndoesTheWholeUnit)
{
    struct Case
    {
        const char *outer; // empty: a plain transaction
        const char *inner;
        bool joins;
    };
    const Case cases[] = {
        { "numerador WRITE, comprobante WRITE", "comprobante WRITE, numerador READ", true },
        { "numerador WRITE, comprobante WRITE", "`Numerador` write;", true },
        { "numerador WRITE, comprobante READ", "comprobante WRITE", false }, // READ is not WRITE
        { "numerador WRITE", "auditoria WRITE", false },
        { "numerador WRITE", "numerador AS n READ", false }, // an alias is locked by itself
        { "", "numerador WRITE", false }, // LOCK TABLES would commit the transaction
        { "numerador WRITE", "numerador WRITE; DROP TABLE comprobante", false },
    };
    const auto db = conn->sqlDatabase();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " / " + c.inner);
        exec("UPDATE numerador SET ultimo = 0");
        {
            UnitOfWork outer(db, QString::fromLatin1(c.outer));
            ASSERT_TRUE(outer.isActive());
            conn->execute("UPDATE numerador SET ultimo = 5");
            {
                UnitOfWork inner(db, QString::fromLatin1(c.inner));
                EXPECT_EQ(inner.isActive(), c.joins);
                EXPECT_EQ(inner.errorText().isEmpty(), c.joins) << inner.errorText().toStdString();
                if (inner.isActive()) {
                    EXPECT_TRUE(inner.commit());
                }
            }
            // A refusal undoes at once (seen from the unit's own connection): not even a
            // statement that commits could keep the work.
            QSqlQuery propio(db);
            ASSERT_TRUE(propio.exec("SELECT ultimo FROM numerador") && propio.next());
            EXPECT_EQ(propio.value(0).toInt(), c.joins ? 5 : 0);
            EXPECT_EQ(outer.commit(), c.joins);
            EXPECT_EQ(outer.hasFailed(), !c.joins);
        }
        EXPECT_EQ(ultimo(), c.joins ? 5 : 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                         "DATABASE() AND TABLE_NAME = 'comprobante'")
                      .toInt(),
            1);
        EXPECT_TRUE(otherCanLock("numerador"));
        EXPECT_TRUE(autocommit(*conn));
    }
}

TEST_F(UnitOfWorkTest, AFailureFromAnyoneOnTheConnectionFailsTheUnit)
{
    const auto db = conn->sqlDatabase();
    // Each issues its failing statement through a different part of the data layer; the error
    // is swallowed by the caller every time.
    const std::vector<std::function<void()>> fallas = {
        [&] { conn->execute("INSERT INTO comprobante VALUES (1), (1)"); },
        [&] {
            platform::Query q(conn.get());
            q.setSqlText("SELECT * FROM no_existe");
            q.open();
        },
        [&] {
            platform::ScriptRunner r(db);
            if (!r.run("UPDATE numerador SET ultimo = 9;\nINSERT INTO nada VALUES (1);"))
                throw DatabaseError(r.lastError().message);
        },
        [&] {
            platform::Query q(conn.get());
            q.setSqlText("INSERT INTO comprobante VALUES (:nro)"); // no value: never sent
            q.execSql();
        },
        // A statement that would end the unit behind its back is refused, not run.
        [&] { conn->execute("COMMIT"); },
        [&] { conn->execute("  lock tables auditoria write"); },
        [&] { conn->execute("\n\tset autocommit = 1"); },
        [&] { conn->execute("Rollback"); },
    };
    for (size_t i = 0; i < fallas.size(); ++i) {
        SCOPED_TRACE(i);
        {
            UnitOfWork outer(db, kLocks);
            numerar(*conn);
            {
                UnitOfWork inner(db);
                EXPECT_THROW(fallas[i](), DatabaseError);
                EXPECT_TRUE(inner.hasFailed());
                EXPECT_FALSE(inner.commit());
            }
            numerar(*conn);
            EXPECT_FALSE(outer.commit());
            EXPECT_TRUE(outer.wasRolledBack());
            EXPECT_FALSE(outer.errorText().isEmpty());
        }
        EXPECT_EQ(ultimo(), 0);
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_TRUE(otherCanLock("numerador"));
    }

    // The same statements outside any unit run as always.
    EXPECT_NO_THROW(conn->execute("COMMIT"));
    // A failed statement of another connection is not this unit's.
    {
        UnitOfWork outer(db, kLocks);
        auto otro = newConnection();
        platform::ScriptRunner r(otro->sqlDatabase());
        EXPECT_FALSE(r.run("SELECT * FROM no_existe"));
        numerar(*conn);
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(ultimo(), 1);
}

// A last call that commits on the server: its row locks go with its reply (another connection
// takes the numerator row before the unit ends), and the unit still ends cleanly. Only the
// outermost part of a unit without table locks may let it commit; a call that refuses its work,
// or throws, rolls the whole unit back.
TEST_F(UnitOfWorkTest, ALastCallThatCommitsOnTheServerEndsTheUnit)
{
    exec("CREATE PROCEDURE numerar_final(IN confirmar BOOL) MODIFIES SQL DATA BEGIN "
         "UPDATE numerador SET ultimo = ultimo + 1 WHERE tipo = 1; "
         "INSERT INTO comprobante SELECT ultimo FROM numerador WHERE tipo = 1; "
         "IF confirmar THEN COMMIT; END IF; END");
    const auto db = conn->sqlDatabase();
    auto other = newConnection();
    other->execute("SET SESSION innodb_lock_wait_timeout = 1");
    {
        UnitOfWork unit(db, {}, UnitOfWork::Isolation::ReadCommitted);
        conn->execute("INSERT INTO auditoria (nota) VALUES ('antes')");
        ASSERT_TRUE(platform::MayCommitOnServer(unit, db));
        {
            UnitOfWork inner(db);
            EXPECT_FALSE(platform::MayCommitOnServer(inner, db));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(platform::CommitThrough(unit, [&] {
            conn->execute("CALL numerar_final(TRUE)");
            other->execute("UPDATE numerador SET ultimo = ultimo + 10 WHERE tipo = 1");
            return true;
        }));
        EXPECT_FALSE(unit.isActive());
    }
    EXPECT_EQ(ultimo(), 11);
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria").toInt(), 1);
    EXPECT_TRUE(autocommit(*conn));
    other->execute("UPDATE numerador SET ultimo = 0 WHERE tipo = 1");
    exec("DELETE FROM comprobante");

    {
        UnitOfWork locked(db, kLocks);
        EXPECT_FALSE(platform::MayCommitOnServer(locked, db));
    }
    // Refused or thrown: nothing of the unit stands.
    const std::vector<std::function<bool()>> finales = {
        [&] {
            conn->execute("CALL numerar_final(FALSE)");
            return false;
        },
        [&]() -> bool {
            conn->execute("CALL numerar_final(FALSE)");
            throw std::runtime_error("falla");
        },
    };
    for (size_t i = 0; i < finales.size(); ++i) {
        SCOPED_TRACE(i);
        UnitOfWork unit(db);
        numerar(*conn);
        bool resultado = true;
        try {
            resultado = platform::CommitThrough(unit, finales[i]);
        } catch (const std::runtime_error &) {
            resultado = false;
        }
        EXPECT_FALSE(resultado);
        EXPECT_TRUE(unit.wasRolledBack());
        EXPECT_EQ(ultimo(), 0);
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_TRUE(autocommit(*conn));
    }
}

TEST_F(UnitOfWorkTest, ADestroyedPartOrAClosedConnectionUndoesTheUnit)
{
    const auto db = conn->sqlDatabase();
    {
        UnitOfWork outer(db, kLocks);
        {
            UnitOfWork inner(db);
            numerar(*conn);
        } // never committed
        EXPECT_TRUE(outer.hasFailed());
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(ultimo(), 0);

    // The connection goes with the unit open: the server undoes it; later ends run nothing, and
    // the reopened connection starts afresh.
    {
        UnitOfWork outer(db, kLocks);
        numerar(*conn);
        conn->close();
        EXPECT_EQ(UnitOfWork::depth(db), 0);
        EXPECT_FALSE(outer.commit());
        ASSERT_TRUE(conn->open());
        UnitOfWork fresh(conn->sqlDatabase(), kLocks);
        EXPECT_TRUE(fresh.isOutermost());
        numerar(*conn);
        EXPECT_TRUE(fresh.commit());
    }
    EXPECT_EQ(ultimo(), 1);
    EXPECT_TRUE(otherCanLock("numerador"));

    // A lock that cannot be taken leaves nothing open.
    {
        UnitOfWork u(db, "no_existe WRITE");
        EXPECT_FALSE(u.isActive());
        EXPECT_EQ(u.errorCode(), 1146);
        EXPECT_FALSE(u.commit());
    }
    EXPECT_EQ(UnitOfWork::depth(db), 0);
    EXPECT_TRUE(autocommit(*conn));
}

namespace {

// The shapes a block takes in code, each meeting an error half-way through its work.
enum class Forma { FinEnCatch, FinEnCatchYRelanza, CapturadaDentro, FallaSentencia };

// The work of a block: the number is taken, then (unless the block fails half-way) the voucher
// is written. A failure comes as an error of the program, or as a statement the server refuses.
void trabajo(Connection &c, bool falla, bool fallaSentencia = false)
{
    c.execute("UPDATE numerador SET ultimo = ultimo + 1 WHERE tipo = 1");
    if (falla && !fallaSentencia)
        throw DatabaseError("Falta el cliente.");
    c.execute(falla ? QStringLiteral("INSERT INTO comprobante VALUES (NULL)")
                    : QStringLiteral("INSERT INTO comprobante SELECT ultimo FROM numerador "
                                     "WHERE tipo = 1"));
}

// One numbered voucher under the lock, in the given shape; `falla` makes it fail half-way.
void bloque(Connection &c, Forma forma, bool falla)
{
    const auto db = c.sqlDatabase();
    switch (forma) {
    case Forma::FinEnCatch: {
        UnitOfWork u(db, kLocks);
        try {
            trabajo(c, falla);
            u.commit();
        } catch (...) {
            u.commit(); // the "finally" of the block
        }
        break;
    }
    case Forma::FinEnCatchYRelanza:
        try {
            UnitOfWork u(db, kLocks);
            try {
                trabajo(c, falla);
            } catch (...) {
                u.commit();
                throw;
            }
            u.commit();
        } catch (const DatabaseError &) { }
        break;
    case Forma::CapturadaDentro:
    case Forma::FallaSentencia: {
        TableLockGuard g(db, kLocks);
        try {
            trabajo(c, falla, forma == Forma::FallaSentencia);
        } catch (const DatabaseError &) {
            // handled here; the guard ends with the scope
        }
        break;
    }
    }
}

} // namespace

TEST_F(UnitOfWorkTest, ABlockEndedByAnErrorNeverLeavesAGap)
{
    const Forma formas[] = { Forma::FinEnCatch, Forma::FinEnCatchYRelanza, Forma::CapturadaDentro,
        Forma::FallaSentencia };
    int esperado = 0;
    for (Forma f : formas) {
        SCOPED_TRACE(int(f));
        bloque(*conn, f, true);
        EXPECT_EQ(ultimo(), esperado);
        bloque(*conn, f, false);
        EXPECT_EQ(ultimo(), ++esperado);
        EXPECT_EQ(huecos(), 0);
        EXPECT_TRUE(otherCanLock("numerador"));
    }

    // 8 clients at once, every third block failing, each shape in turn.
    constexpr int kClientes = 8;
    constexpr int kBloques = 24;
    std::atomic<int> errores { 0 };
    std::vector<std::thread> clientes;
    for (int k = 0; k < kClientes; ++k)
        clientes.emplace_back([&, k] {
            auto c = newConnection();
            if (!c->isConnected()) {
                ++errores;
                return;
            }
            for (int i = 0; i < kBloques; ++i) {
                try {
                    bloque(*c, formas[(i + k) % 4], (i + k) % 3 == 0);
                } catch (...) {
                    ++errores;
                }
            }
        });
    for (auto &t : clientes)
        t.join();
    EXPECT_EQ(errores.load(), 0);
    EXPECT_EQ(huecos(), 0);
    EXPECT_EQ(ultimo(), esperado + kClientes * kBloques * 2 / 3);
    EXPECT_EQ(comprobantes(), ultimo());
    EXPECT_TRUE(otherCanLock("numerador"));
}

// Run only as the child of KilledClientLeavesNothingAndFreesTheLock: takes the lock, writes,
// says so and waits to be killed.
TEST(UnitOfWorkChild, HoldsALockedBlockUntilKilled)
{
    const QString base = qEnvironmentVariable("CORVANTA_UOW_CHILD_DB");
    if (base.isEmpty())
        return;
    const auto p = testsupport::serverParams();
    Connection c;
    c.setServer(p.host);
    c.setPort(p.port);
    c.setUsername(p.user);
    c.setPassword(p.password);
    c.setDatabase(base);
    ASSERT_TRUE(c.open());
    UnitOfWork u(c.sqlDatabase(), kLocks);
    ASSERT_TRUE(u.isActive());
    numerar(c);
    printf("BLOQUEADO\n");
    fflush(stdout);
    QThread::sleep(60);
}

TEST_F(UnitOfWorkTest, KilledClientLeavesNothingAndFreesTheLock)
{
    testsupport::ProcesoHijo hijo(QStringLiteral("UnitOfWorkChild.HoldsALockedBlockUntilKilled"),
        { { QStringLiteral("CORVANTA_UOW_CHILD_DB"), databaseName() } });
    ASSERT_TRUE(hijo.iniciado());
    ASSERT_TRUE(hijo.esperarMarca("BLOQUEADO")) << hijo.salida().toStdString();
    EXPECT_FALSE(otherCanLock("numerador"));

    hijo.matar();
    QElapsedTimer reloj;
    reloj.restart();
    bool libre = false;
    while (!libre && reloj.elapsed() < 5000)
        libre = otherCanLock("numerador");
    EXPECT_TRUE(libre);
    EXPECT_LT(reloj.elapsed(), 3000);
    EXPECT_EQ(ultimo(), 0);
    EXPECT_EQ(comprobantes(), 0);
}

// A unit that begins with its first statement is still one transaction at its level: each
// statement tells its own rows and id (not the begin's), a rollback leaves nothing, another
// connection's commit is seen by the next read, and a unit that ran nothing sent nothing.
TEST_F(UnitOfWorkTest, AUnitBegunWithItsFirstStatementIsOneTransaction)
{
    const auto db = conn->sqlDatabase();
    const auto preguntas = [&] {
        QSqlQuery q(db);
        return q.exec("SHOW SESSION STATUS LIKE 'Questions'") && q.next() ? q.value(1).toLongLong()
                                                                          : -1;
    };
    const auto contar = [&] {
        platform::Query q(conn.get());
        q.setSqlText("SELECT COUNT(*) FROM comprobante");
        q.open();
        return int(q.field(0).asInteger());
    };
    const qint64 antes = preguntas();
    {
        UnitOfWork unit(
            db, UnitOfWork::Isolation::ReadCommitted, UnitOfWork::Start::WithFirstStatement);
        EXPECT_TRUE(unit.isOutermost());
        EXPECT_EQ(UnitOfWork::depth(db), 1);
        EXPECT_TRUE(unit.commit());
    }
    EXPECT_EQ(preguntas() - antes, 1); // the second SHOW alone

    auto other = newConnection();
    for (const bool confirmar : { false, true }) {
        SCOPED_TRACE(confirmar);
        UnitOfWork unit(
            db, UnitOfWork::Isolation::ReadCommitted, UnitOfWork::Start::WithFirstStatement);
        platform::Query alta(conn.get());
        alta.setSqlText("INSERT INTO auditoria (nota) VALUES ('a'), ('b')");
        EXPECT_EQ(alta.execSql(), 2);
        EXPECT_GT(alta.lastInsertId(), 0);
        const int vistos = contar();
        other->execute(
            QStringLiteral("INSERT INTO comprobante VALUES (%1)").arg(confirmar ? 20 : 10));
        EXPECT_EQ(contar() - vistos, 1);
        numerar(*conn);
        if (confirmar)
            EXPECT_TRUE(unit.commit());
        else
            unit.rollback();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria").toInt(), 2);
    EXPECT_EQ(ultimo(), 1);
    EXPECT_EQ(comprobantes(), 3); // the other connection's two and the unit's one
    EXPECT_TRUE(autocommit(*conn));
}

// A write sent with the next statement reaches the server ahead of it, whichever part of the
// data layer sends that one, or with the commit when none follows; its failure fails the next
// statement and undoes the whole unit. Outside a unit nothing is kept for later.
TEST_F(UnitOfWorkTest, AWriteSentWithTheNextStatementGoesAheadOfItOrWithTheCommit)
{
    const auto db = conn->sqlDatabase();
    const QString cuenta = QStringLiteral(
        "UPDATE numerador SET ultimo = (SELECT COUNT(*) FROM comprobante) WHERE tipo = 1");
    // Each records in the numerator how many vouchers it saw.
    const std::vector<std::function<void()>> siguientes = {
        [&] {
            platform::Query q(conn.get());
            q.setSqlText(cuenta);
            EXPECT_EQ(q.execSql(), 1);
        },
        [&] {
            platform::Query q(conn.get());
            q.setSqlText("SELECT COUNT(*) AS n FROM comprobante");
            q.open();
            conn->execute(QStringLiteral("UPDATE numerador SET ultimo = %1 WHERE tipo = 1")
                              .arg(q.field(0).asInteger()));
        },
        [&] { conn->execute(cuenta); },
        [&] {
            platform::ScriptRunner r(db);
            EXPECT_TRUE(r.run(cuenta + QStringLiteral(";")));
        },
        [] {}, // nothing follows: the commit takes it, and the numerator stays
    };
    for (size_t i = 0; i < siguientes.size(); ++i) {
        SCOPED_TRACE(i);
        for (const auto start : { UnitOfWork::Start::Now, UnitOfWork::Start::WithFirstStatement }) {
            exec("DELETE FROM comprobante");
            exec("UPDATE numerador SET ultimo = 0");
            UnitOfWork unit(db, UnitOfWork::Isolation::ReadCommitted, start);
            EXPECT_TRUE(UnitOfWork::sendWithNext(db, "INSERT INTO comprobante VALUES (7);"));
            siguientes[i]();
            EXPECT_TRUE(unit.commit());
            EXPECT_EQ(comprobantes(), 1);
            EXPECT_EQ(ultimo(), i + 1 < siguientes.size() ? 1 : 0);
        }
    }

    // Refused by the server: the next statement fails, or the commit; nothing stands.
    exec("DELETE FROM comprobante");
    exec("UPDATE numerador SET ultimo = 0");
    for (const bool siguiente : { true, false }) {
        SCOPED_TRACE(siguiente);
        UnitOfWork unit(
            db, UnitOfWork::Isolation::ReadCommitted, UnitOfWork::Start::WithFirstStatement);
        platform::Query alta(conn.get());
        alta.setSqlText("INSERT INTO comprobante VALUES (:nro)");
        alta.paramByName("nro").setAsInteger(5);
        platform::ExecWithNext(alta);
        platform::ExecWithNext(alta); // the same number again
        if (siguiente) {
            EXPECT_THROW(numerar(*conn), DatabaseError);
            EXPECT_TRUE(unit.hasFailed());
        }
        EXPECT_FALSE(unit.commit());
        EXPECT_TRUE(unit.wasRolledBack());
        EXPECT_EQ(unit.errorCode(), 1062);
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_EQ(ultimo(), 0);
        EXPECT_TRUE(autocommit(*conn));
    }

    // Outside a unit: refused, and a query sent so runs at once.
    EXPECT_FALSE(UnitOfWork::sendWithNext(db, "INSERT INTO comprobante VALUES (8)"));
    platform::Query alta(conn.get());
    alta.setSqlText("INSERT INTO comprobante VALUES (9)");
    platform::ExecWithNext(alta);
    EXPECT_EQ(comprobantes(), 1);
}
