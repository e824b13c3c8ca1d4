#pragma once
// How long the server waits for a session that sits idle inside an open transaction (a frozen or
// stopped workstation in the middle of a unit of work) before it ends the session, rolling the
// work back and freeing its rows and tables: MariaDB's idle_transaction_timeout, set on every
// connection when it opens. Kept below the lock wait, so that whoever waits for those rows gets
// them instead of giving up first.

namespace platform {

// Seconds (values below 1 are taken as 1); applies to connections opened from now on.
void setIdleTransactionTimeout(int seconds);
int idleTransactionTimeout();

} // namespace platform
