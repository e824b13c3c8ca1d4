#pragma once
// A unit of work ended by its last call on the server: a stored routine whose last step is
// COMMIT, so that the row locks the unit took go with the routine's reply instead of waiting for
// one more round trip (saves that contend for the same rows then hold them only for the server's
// own work).
//
//     platform::UnitOfWork unit(db, {}, platform::UnitOfWork::Isolation::ReadCommitted);
//     ... statements ...
//     const bool confirmar = platform::MayCommitOnServer(unit, db);   // the routine's flag
//     if (!platform::CommitThrough(unit, [&] { ... CALL Rutina(..., confirmar) ...; return ok; }))
//         ... unit.errorText() ...

#include "platform/db/unitofwork.h"

#include <QSqlDatabase>
#include <functional>

namespace platform {

// True when unit, begun on db, is the outermost part of a unit without table locks that has not
// failed: the only part whose work a last call may commit. Pass it to the routine as its "commit"
// flag.
bool MayCommitOnServer(const UnitOfWork &unit, const QSqlDatabase &db);

// Runs the last call, then ends the part as commit() does: the outermost part still sends its
// COMMIT (with nothing left to commit when the call committed). lastCall answers whether its
// work stands: false fails the unit, which rolls back, as does a statement that fails in it; an
// exception from it fails the unit and reaches the caller. Nothing may run on the connection
// between a call that committed and this end.
bool CommitThrough(UnitOfWork &unit, const std::function<bool()> &lastCall);

} // namespace platform
