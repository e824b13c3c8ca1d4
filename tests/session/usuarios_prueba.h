#pragma once
// A company database with the main data module connected to it, two active entities and one
// deleted, their branches, and cheap password hashes; what the user tests share.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "platform/db/scriptrunner.h"
#include "session/basesytablas.h"
#include "session/contrasenias.h"
#include "session/cuentaconexion.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/companydb.h"
#include "tests/support/sesiondtmod.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>

inline std::string t(const QString &s)
{
    return s.toStdString();
}

class UsuariosTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
             "(5, '20111111112', 'Cinco SA', 20), (30712345678123, '30712345678', 'Grande SA', "
             "20), (9, '20333333334', 'Borrada SA', 22)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Estado) VALUES "
             "(1, 5, 'Central', 20), (2, 5, 'Norte', 20), (3, 9, 'Vieja', 22)");
    }
    void TearDown() override
    {
        if (!m_cuenta.isEmpty())
            QSqlQuery(db()).exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_cuenta));
        FijarPassAdminInicial({});
        FijarPedirConfirmacionUsuario({});
        FijarIdVendedorUsuario({});
        FijarFiltroPtosVtaDenegados({});
        FijarAplicarPermisos({});
        FijarNombreUsuarioActual({});
        DtModSessionTest::TearDown();
    }
    int cantidad(const QString &sql) { return valor(sql).toInt(); }
    // The database's connection account, made as the program makes it, and the main data module
    // connected through it with the password a workstation derives: what every ordinary user
    // of an installation works with.
    void conectarCuentaConexion()
    {
        const QString base = databaseName();
        m_cuenta = CuentaConexion(base);
        QStringList script;
        TBasesYTablas::ArmarScriptUsuarioConexion(
            base, script, TBasesYTablas::TablasConEscritura(db(), base));
        platform::ScriptRunner runner(db());
        ASSERT_TRUE(runner.run(script.join(u'\n'))) << t(runner.lastError().message);
        platform::Connection *c = DtMod->MyConnection;
        c->close();
        c->setUsername(m_cuenta);
        c->setPassword(ClaveUsuarioConexion(m_cuenta));
        ASSERT_TRUE(c->open()) << t(c->lastErrorText());
    }
    QString m_cuenta;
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
};
