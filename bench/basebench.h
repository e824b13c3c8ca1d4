#pragma once
// What the benchmarks share: one statement with its error on stderr, and a company database of
// their own on the private server (the shared schema built first).

#include "foundation/dtmod.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A plain forward-only read of every row and column of the SELECT; the milliseconds.
inline double lecturaPlana(QSqlDatabase db, const QString &sql, long long &checksum)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i)
            checksum += q.value(i).isNull() ? 0 : 1;
    return t.nsecsElapsed() / 1e6;
}

inline bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// A new company database named from the prefix, with every script of the catalogue; `sembrar`
// may write rows through the administrator connection. Empty after telling why on stderr.
inline QString CrearBaseEmpresaBench(
    const QString &prefijo, const std::function<void(QSqlDatabase, const QString &)> &sembrar = {})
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
    bool creada = false;
    {
        QSqlDatabase a = testsupport::openServerConnection(QStringLiteral("admin"));
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        TCatalogoScripts catalogo;
        QString error;
        creada = CrearBaseEmpresa(a, base, catalogo, &error);
        if (!creada)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        else if (sembrar)
            sembrar(a, base);
        a.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return creada ? base : QString();
}

// The same, with the main data module created and connected to it; empty when anything failed.
inline QString AbrirBaseEmpresa(const QString &prefijo)
{
    const QString base = CrearBaseEmpresaBench(prefijo);
    if (base.isEmpty())
        return {};
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return {};
    return base;
}

} // namespace bench
