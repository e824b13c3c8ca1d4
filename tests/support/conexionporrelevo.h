#pragma once
// The workstation's main connection through a relay the test controls (to lose the reply of one
// statement), back to the server itself at the end.

#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "tests/support/relevotcp.h"
#include "tests/support/testdb.h"

namespace testsupport {

struct ConexionPorRelevo
{
    ConexionPorRelevo()
    {
        platform::Connection *c = DtMod->MyConnection;
        c->close();
        c->setServer(QStringLiteral("127.0.0.1"));
        c->setPort(relevo.puerto());
        abierta = c->open();
    }
    ~ConexionPorRelevo()
    {
        platform::Connection *c = DtMod->MyConnection;
        c->close();
        c->setServer(servidor.host);
        c->setPort(servidor.port);
        c->open();
    }
    ConexionPorRelevo(const ConexionPorRelevo &) = delete;
    ConexionPorRelevo &operator=(const ConexionPorRelevo &) = delete;

    ServerParams servidor = serverParams();
    RelevoTCP relevo { servidor.host, servidor.port };
    bool abierta = false;
};

} // namespace testsupport
