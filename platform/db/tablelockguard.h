#pragma once
// Makes a block of work under LOCK TABLES one unit: autocommit off, LOCK TABLES, the statements,
// then COMMIT, or ROLLBACK when any statement on the connection failed or an exception is
// leaving the block; then UNLOCK TABLES and autocommit on again. The lock is released on every
// path, so that no half-written block and no held lock is left behind.
//
//     TableLockGuard guard(db, "NumeradoresComprobantes WRITE, TiposComprobantes WRITE");
//     if (!guard.isLocked()) ... guard.errorText() ...
//     ... statements ...
//     guard.finish(); // or let it go out of scope

#include <QSqlDatabase>
#include <QString>

namespace platform {

class TableLockGuard
{
public:
    // The list as LOCK TABLES takes it ("A WRITE, B READ", a trailing ';' allowed). A list that
    // is not only table names and lock kinds is refused without running anything.
    TableLockGuard(const QSqlDatabase &db, const QString &lockList);
    ~TableLockGuard();
    TableLockGuard(const TableLockGuard &) = delete;
    TableLockGuard &operator=(const TableLockGuard &) = delete;

    bool isLocked() const { return m_locked; }
    QString errorText() const { return m_errorText; }
    int errorCode() const { return m_errorCode; }

    // True when a statement failed on the connection since the lock was taken.
    bool hadFailure() const;
    // Commits (or rolls back after a failure, or while an exception is leaving the block) and
    // releases; true when the work was committed.
    bool finish();
    // Discards the work and releases.
    void rollback();
    // True once the block ended in a rollback.
    bool wasRolledBack() const { return m_rolledBack; }

    // True when the text is a well-formed lock list.
    static bool isValidLockList(const QString &lockList);

private:
    bool run(const QString &sql);
    void release(bool commit);

    QString m_connectionName;
    bool m_locked = false;
    bool m_rolledBack = false;
    quint64 m_failuresAtLock = 0;
    int m_uncaughtAtLock = 0;
    QString m_errorText;
    int m_errorCode = 0;
};

} // namespace platform
