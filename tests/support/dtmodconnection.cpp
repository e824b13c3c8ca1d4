/*
 * Points a connection at the private test server and opens it, either one the caller passes or the
 * main data module's own.
 */
#include "tests/support/dtmodconnection.h"

#include "foundation/dtmod.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

namespace testsupport {

bool openOnTestServer(platform::Connection *c, const QString &database)
{
    const auto p = serverParams();
    c->setServer(p.host);
    c->setPort(p.port);
    c->setUsername(p.user);
    c->setPassword(p.password);
    c->setDatabase(database);
    return c->open();
}

void connectDtMod(const QString &database)
{
    // Stops here when creation fails, before DtMod is dereferenced.
    ASSERT_NE(CrearDtMod(), nullptr);
    platform::Connection *c = DtMod->MyConnection;
    ASSERT_TRUE(openOnTestServer(c, database)) << c->lastErrorText().toStdString();
}

} // namespace testsupport
