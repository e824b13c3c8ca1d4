#pragma once
// A company database with the main data module connected to it, no user logged in and cheap
// password hashes: the ground of the user, entity and branch data tests.

#include "foundation/dtmod.h"
#include "session/contrasenias.h"
#include "session/usuarios.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace testsupport {

class DtModSessionTest : public CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        m_iteraciones = FijarIteracionesContrasenia(1000);
        sembrar();
        ASSERT_NO_FATAL_FAILURE(connectDtMod(databaseName()));
        LimpiarRegistroUsuario(UsuarioActual);
    }
    void TearDown() override
    {
        FijarRegistroFinDeSesion({});
        LiberarDtMod();
        LimpiarRegistroUsuario(UsuarioActual);
        FijarEsSupervisor({});
        FijarIteracionesContrasenia(m_iteraciones);
        CompanyDatabaseTest::TearDown();
    }
    // Rows the fixture writes before the data module connects.
    virtual void sembrar() { }

    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }
    // The first column of every row.
    QStringList columna(const QString &sql)
    {
        QStringList r;
        QSqlQuery q(db());
        if (!q.exec(sql))
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

private:
    int m_iteraciones = 0;
};

} // namespace testsupport
