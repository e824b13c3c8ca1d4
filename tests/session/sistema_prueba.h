#pragma once
// An empty database of its own with the system scripts run over it, read as utf8mb4.

#include "session/catalogoscripts.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>

class SistemaDatabaseTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        QSqlQuery(db()).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        TCatalogoScripts catalogo;
        ASSERT_TRUE(catalogo.CrearTablasSistema(db(), databaseName()))
            << catalogo.UltimoMensaje().toStdString() << "\n"
            << catalogo.UltimoError().statement.left(400).toStdString();
    }
};
