#pragma once
// The one unit of work of the data layer: every transaction and every table lock of a connection
// goes through it, so that blocks nest without committing half their work.
//
// Units nest per connection. The outermost one turns autocommit off (SET autocommit=0, never
// BEGIN: on MariaDB a BEGIN releases LOCK TABLES and a LOCK TABLES commits a transaction), takes
// its lock list if it has one, and ends in COMMIT or ROLLBACK, then UNLOCK TABLES and autocommit
// back on. Inner units join it and only end their part: only the outermost commits.
//
// The whole unit is rolled back when, at any depth:
//   - a statement fails on the connection (through any part of the data layer, even when the
//     caller swallowed the error);
//   - a part ends while an exception propagates or is being handled (a finally-style end), or
//     after an error of the data layer or of the program (DatabaseError and the program's own
//     exception types) was raised on this thread while it was open, even if caught inside;
//   - a part is destroyed without commit(), or rollback() is called;
//   - an inner unit asks for a table lock the outer one does not hold. A unit that began without
//     a lock list cannot lock later (LOCK TABLES would commit what is pending), so any inner lock
//     request there is refused as well. Such a refusal rolls back at once.
//
//     platform::UnitOfWork unit(db, "NumeradoresComprobantes WRITE, TiposComprobantes READ");
//     if (!unit.isActive()) ... unit.errorText() ...
//     ... statements (and routines that open units of their own) ...
//     if (!unit.commit()) ... unit.errorText() ...   // false: everything was rolled back

#include <QSqlDatabase>
#include <QString>
#include <exception>
#include <memory>

namespace platform {

class Query;
struct UnitState;

class UnitOfWork
{
public:
    // How the outermost part's transaction reads. ReadCommitted: every statement sees what other
    // connections committed before it (a read after taking a row lock sees the latest rows, not
    // a snapshot from the unit's first read), and row locks take no gaps. A part that joins an
    // open unit keeps that unit's level.
    enum class Isolation { ServerDefault, ReadCommitted };

    // Begins a unit on the connection, or joins the one open there. The lock list is written as
    // LOCK TABLES takes it ("A WRITE, B READ", a trailing ';' allowed); a list that is not only
    // table names, aliases and lock kinds is refused without running anything.
    explicit UnitOfWork(const QSqlDatabase &db, const QString &lockList = {},
        Isolation isolation = Isolation::ServerDefault);
    // The same with a limit, in seconds, on the wait for the table locks (the connection's own
    // limit otherwise). A wait for table locks is invisible to the row-lock deadlock check, so a
    // unit whose tables other workstations hold while they wait for each other's rows may give
    // up soon (error 1205) and try again, instead of holding everyone up until the time-out.
    UnitOfWork(
        const QSqlDatabase &db, const QString &lockList, Isolation isolation, int lockWaitSeconds);
    // How an outermost part without a lock list begins. WithFirstStatement: autocommit goes off
    // (and the level is set) in the round trip of the unit's first statement through the data
    // layer, and a unit that runs none sends nothing at all. A bare QSqlQuery on the connection
    // is no part of the data layer: before that first statement it would run outside the unit.
    enum class Start { Now, WithFirstStatement };
    UnitOfWork(const QSqlDatabase &db, Isolation isolation, Start start);
    // Rolls back the whole unit when this part was not committed.
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    // True from a successful begin (or join) until this part ends.
    bool isActive() const { return m_active; }
    bool isOutermost() const { return m_outermost; }
    // True when the unit this part belongs to has failed and will be rolled back.
    bool hasFailed() const;
    // Ends this part. The outermost commits, or rolls back when the unit failed; an inner part
    // only ends its share. True when the work stands (committed, or still to be committed).
    bool commit();
    // Fails the whole unit; the outermost part rolls back at once.
    void rollback();
    // True once the outermost part ended in a rollback.
    bool wasRolledBack() const { return m_rolledBack; }
    // Why the unit could not begin or why it failed (the first cause), in Spanish.
    QString errorText() const;
    // The server's error number for that cause, 0 when none.
    int errorCode() const;

    // Inside the unit open on the connection: the statement goes to the server ahead of the
    // unit's next statement, in that statement's round trip (at the latest with the commit), for a
    // write whose reply (rows, id) nobody reads. Its failure fails that next statement and the
    // unit. False, and nothing kept, when no unit is open there.
    static bool sendWithNext(const QSqlDatabase &db, const QString &sql);

    // Units open on the connection (0: none).
    static int depth(const QSqlDatabase &db);
    static int depth(const QString &connectionName);
    // True when the text is a well-formed lock list.
    static bool isValidLockList(const QString &lockList);

    // For the data layer: a statement failed on the connection (marks its unit failed).
    static void noteFailure(const QString &connectionName, const QString &reason, int code = 0);
    // For the data layer: what the open unit sends ahead of the next statement (its deferred
    // begin, statements sent with the next), taken for that statement's round trip; empty when
    // nothing. `statements`: how many replies come before the statement's own.
    static QString takePending(const QString &connectionName, int &statements);
    // For the data layer: what is pending goes alone, before a statement that cannot carry it.
    // Throws DatabaseError (and fails the unit) when it fails.
    static void sendPending(const QString &connectionName);
    // For the data layer: the connection is closing; an open unit there is lost (the server
    // rolls it back) and later ends of its parts run nothing.
    static void connectionClosing(const QString &connectionName);
    // For the data layer: the reason to refuse a statement that would end or break an open unit
    // (BEGIN, COMMIT, ROLLBACK, LOCK/UNLOCK TABLES, SET autocommit); empty when it may run. The
    // refusal also fails the unit.
    static QString refuseStatement(const QString &connectionName, const QString &sql);

private:
    bool end(bool commit);
    void fail(const QString &reason, int code, bool rollbackNow);
    bool endedExceptionally() const;

    QString m_connectionName;
    std::shared_ptr<UnitState> m_state;
    bool m_active = false;
    bool m_outermost = false;
    bool m_rolledBack = false;
    QString m_errorText;
    int m_errorCode = 0;
    int m_uncaughtAtBegin = 0;
    std::exception_ptr m_handlingAtBegin;
    quint64 m_errorsAtBegin = 0;
};

// Runs the query's statement as UnitOfWork::sendWithNext sends it, inside a unit of work on its
// connection: in the round trip of the unit's next statement, its rows and id never known. Outside
// a unit it runs at once (Query::execSql).
void ExecWithNext(Query &q);

} // namespace platform
