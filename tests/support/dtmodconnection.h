#pragma once
// The main data module connected to a database of the private test server.

#include <QString>

namespace platform {
class Connection;
}

namespace testsupport {

// Points the connection at a database of the private server with the test account and opens it.
bool openOnTestServer(platform::Connection *c, const QString &database);

// Creates DtMod and opens its connection on the database; a fatal failure when either fails, so
// call it inside ASSERT_NO_FATAL_FAILURE.
void connectDtMod(const QString &database);

} // namespace testsupport
