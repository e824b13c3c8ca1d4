#pragma once
// What kind of unit of work is open on a connection, for the parts that join it and lock rows
// instead of tables.

#include <QSqlDatabase>

namespace platform {

// True when the unit open on the connection began READ COMMITTED and without table locks: a
// part joining it may lock rows (SELECT ... FOR UPDATE), and each of its statements reads what
// other connections committed before it.
bool isReadCommittedWithoutLocks(const QSqlDatabase &db);

} // namespace platform
