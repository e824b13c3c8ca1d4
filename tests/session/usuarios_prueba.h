#pragma once
// A company database with the main data module connected to it, two active entities and one
// deleted, their branches, and cheap password hashes; what the user tests share.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "session/contrasenias.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>

inline std::string t(const QString &s)
{
    return s.toStdString();
}

class UsuariosTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        m_iteraciones = FijarIteracionesContrasenia(1000);
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
             "(5, '20111111112', 'Cinco SA', 20), (30712345678123, '30712345678', 'Grande SA', "
             "20), (9, '20333333334', 'Borrada SA', 22)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Estado) VALUES "
             "(1, 5, 'Central', 20), (2, 5, 'Norte', 20), (3, 9, 'Vieja', 22)");
        ASSERT_NE(CrearDtMod(), nullptr);
        const auto p = testsupport::serverParams();
        platform::Connection *c = DtMod->MyConnection;
        c->setServer(p.host);
        c->setPort(p.port);
        c->setUsername(p.user);
        c->setPassword(p.password);
        c->setDatabase(databaseName());
        ASSERT_TRUE(c->open()) << c->lastErrorText().toStdString();
        LimpiarRegistroUsuario(UsuarioActual);
    }
    void TearDown() override
    {
        FijarRegistroFinDeSesion({});
        LiberarDtMod();
        LimpiarRegistroUsuario(UsuarioActual);
        FijarEsSupervisor({});
        FijarPassAdminInicial({});
        FijarPedirConfirmacionUsuario({});
        FijarIdVendedorUsuario({});
        FijarFiltroPtosVtaDenegados({});
        FijarAplicarPermisos({});
        FijarNombreUsuarioActual({});
        FijarIteracionesContrasenia(m_iteraciones);
        CompanyDatabaseTest::TearDown();
    }
    QVariant valor(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }
    int cantidad(const QString &sql) { return valor(sql).toInt(); }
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
    // A user written as the program writes it; returns its id.
    qint32 crearUsuario(
        const QString &nombre, const QString &clave, quint8 perfil = 20, quint8 estado = 20)
    {
        TRUsuario u;
        u.Usuario = nombre;
        u.Nombre = nombre;
        u.PassW = clave;
        u.IdPerfil = perfil;
        u.Estado = estado;
        u.FiltraSisXEntActiva = true;
        u.FiltraSisXSucActiva = true;
        EXPECT_TRUE(InsertarUsuario(u)) << nombre.toStdString();
        return u.IdUsuario;
    }

private:
    int m_iteraciones = 0;
};
