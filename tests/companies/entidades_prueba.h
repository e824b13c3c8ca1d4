#pragma once

// A full company database with the main data module connected to it; what the entity and branch
// tests share.

#include "companies/entidades.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "session/contrasenias.h"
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

class EntidadesTest : public testsupport::DtModSessionTest
{
protected:
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        supervisor(false);
        // The forms apply the session's grants, and these tests log nobody in: no grants.
        m_permisos = std::make_unique<platform::ScopedSetter<std::function<void(QObject *)>>>(
            FijarAplicarPermisos, std::function<void(QObject *)> {});
    }
    void TearDown() override
    {
        m_permisos.reset();
        DtModSessionTest::TearDown();
    }
    std::unique_ptr<platform::ScopedSetter<std::function<void(QObject *)>>> m_permisos;
    void supervisor(bool es)
    {
        FijarEsSupervisor([es] { return es; });
    }
    qint64 cantidad(const QString &sql) { return valor(sql).toLongLong(); }
    // A user written as the program writes it (linked to every live entity and branch), made
    // the logged-in user.
    qint32 iniciarSesion(const QString &nombre)
    {
        TRUsuario u;
        u.Usuario = nombre;
        u.Nombre = nombre;
        u.PassW = QStringLiteral("clave");
        u.IdPerfil = 20;
        u.Estado = 20;
        EXPECT_TRUE(InsertarUsuario(u)) << nombre.toStdString();
        UsuarioActual = u;
        return u.IdUsuario;
    }
    // Two live entities with two and one branches, a deleted entity with its branch, and a
    // deleted branch of the first entity.
    void dosEntidades()
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
             "(20111111112001, '20111111112', 'Uno SA', 20), "
             "(30712345671002, '30712345671', 'Dos SRL', 20), "
             "(20333333334003, '20333333334', 'Borrada SA', 22)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Localidad, "
             "Direccion, Estado) VALUES "
             "(1, 20111111112001, '', 'Central', 'Rosario', 'Sarmiento 1', 20), "
             "(2, 20111111112001, 'N', 'Norte', 'Rosario', 'Oroño 2', 20), "
             "(3, 30712345671002, '', 'Unica', 'Córdoba', 'Colón 3', 20), "
             "(4, 20333333334003, '', 'Vieja', 'Salta', 'Caseros 4', 22), "
             "(5, 20111111112001, '', 'Cerrada', 'Rosario', 'Mitre 5', 22)");
    }

    static constexpr qint64 kUno = 20111111112001;
    static constexpr qint64 kDos = 30712345671002;
};
