#pragma once
// A throw-away company database on the private server for a benchmark, with the main data module
// open on it, and a statement runner that prints what the server refused.

#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace bench {

inline bool Ejecutar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// The new database's name, DtMod created and connected to it; empty (after a message) when the
// server settings are missing or the database could not be made.
inline QString AbrirBaseEmpresa(const QString &prefijo)
{
    if (!testsupport::serverParams().valid()) {
        std::fprintf(stderr, "CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir\n");
        return {};
    }
    const QString kz = testsupport::ensureKzTables();
    if (!kz.isEmpty()) {
        std::fprintf(stderr, "kztables: %s\n", qPrintable(kz));
        return {};
    }
    const QString base = testsupport::uniqueDatabaseName(prefijo);
    {
        QSqlDatabase a = testsupport::openServerConnection(QStringLiteral("admin"));
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        TCatalogoScripts catalogo;
        QString error;
        const bool ok = CrearBaseEmpresa(a, base, catalogo, &error);
        a.close();
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            QSqlDatabase::removeDatabase(QStringLiteral("admin"));
            return {};
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return {};
    return base;
}

} // namespace bench
