#include "platform/db/tablelockguard.h"

namespace platform {

TableLockGuard::TableLockGuard(const QSqlDatabase &db, const QString &lockList)
{
    if (!lockList.trimmed().isEmpty())
        m_unit.emplace(db, lockList);
}

TableLockGuard::~TableLockGuard()
{
    try {
        if (m_unit)
            m_unit->commit();
    } catch (...) {
        // A destructor must not throw; the unit rolls back in its own destructor.
    }
}

QString TableLockGuard::errorText() const
{
    if (!m_unit)
        return QStringLiteral("Lista de tablas a bloquear no válida: está vacía.");
    return m_unit->errorText();
}

} // namespace platform
