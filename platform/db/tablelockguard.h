#pragma once
// A table-lock block as a scoped object: a unit of work with a lock list (see unitofwork.h). Inside
// another unit it joins it, when the outer unit holds every table it names. Leaving the scope
// without finish() ends the block as finish() does: committed unless something failed in it or an
// exception is leaving it.
//
//     TableLockGuard guard(db, "NumeradoresComprobantes WRITE, TiposComprobantes WRITE");
//     if (!guard.isLocked()) ... guard.errorText() ...
//     ... statements ...
//     guard.finish(); // or let it go out of scope

#include "platform/db/unitofwork.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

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

    bool isLocked() const { return m_unit && m_unit->isActive(); }
    QString errorText() const;
    int errorCode() const { return m_unit ? m_unit->errorCode() : 0; }

    // True when the unit of work of the block has failed (it will be rolled back).
    bool hadFailure() const { return m_unit && m_unit->hasFailed(); }
    // Ends the block (see UnitOfWork::commit); true when the work stands.
    bool finish() { return m_unit && m_unit->commit(); }
    // Discards the work of the whole unit.
    void rollback()
    {
        if (m_unit)
            m_unit->rollback();
    }
    // True once the block ended in a rollback.
    bool wasRolledBack() const { return m_unit && m_unit->wasRolledBack(); }

    static bool isValidLockList(const QString &lockList)
    {
        return UnitOfWork::isValidLockList(lockList);
    }

private:
    // None for an empty list: a block that meant to lock never becomes a plain transaction.
    std::optional<UnitOfWork> m_unit;
};

} // namespace platform
