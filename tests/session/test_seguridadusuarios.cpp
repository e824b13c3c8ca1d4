// Nobody makes themselves supervisor through the shared connection account: its password follows
// from the installation's key that every workstation holds, so it gets no right to write users,
// passwords, permissions or action grants. Those change only through the users' routines, which
// check the caller; the forms that use them are driven in test_frmusuarios and test_frmpermisos
// through that same account.

#include "session/actualizacionesquema.h"
#include "session/creacionbase.h"
#include "tests/session/admusuarios_prueba.h"
#include "tests/support/msjguion.h"

namespace {

// The administrator "jefe" (password "Jefe1") logged in through the connection account.
class SeguridadUsuariosTest : public AdmUsuariosTest
{
protected:
    void SetUp() override
    {
        AdmUsuariosTest::SetUp();
        if (HasFatalFailure())
            return;
        m_ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("Ana1"), 20);
        ASSERT_TRUE(SetPerfilUsuario(20, m_ana));
        // The attacker's own connection, with the password derived as a workstation derives it.
        const auto p = testsupport::serverParams();
        m_atacante = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_cuenta + "_atk");
        m_atacante.setHostName(p.host);
        m_atacante.setPort(p.port);
        m_atacante.setUserName(m_cuenta);
        m_atacante.setPassword(ClaveUsuarioConexion(m_cuenta));
        m_atacante.setDatabaseName(databaseName());
        ASSERT_TRUE(m_atacante.open()) << t(m_atacante.lastError().text());
    }
    void TearDown() override
    {
        const QString nombre = m_atacante.connectionName();
        m_atacante.close();
        m_atacante = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        AdmUsuariosTest::TearDown();
    }
    // The server's refusal of a statement of the attacker; empty when it ran.
    QString atacar(const QString &sql)
    {
        QSqlQuery q(m_atacante);
        return q.exec(sql) ? QString() : q.lastError().databaseText();
    }
    bool entra(const QString &usuario, const QString &clave)
    {
        TRUsuario c;
        c.Usuario = usuario;
        c.PassW = clave;
        return ValidarLoginUsuario(c, false);
    }
    QString clave(qint32 id)
    {
        return valor(QStringLiteral("SELECT PassW FROM Usuarios WHERE Id_Usuario = %1").arg(id))
            .toString();
    }

    QSqlDatabase m_atacante;
    qint32 m_ana = 0;
};

} // namespace

TEST_F(SeguridadUsuariosTest, TheConnectionAccountCannotWriteUsersPasswordsOrGrants)
{
    const QString antes = clave(m_admin);
    const QString verificador = antes.section(u'$', -1);
    const QString hashPwned = HashContrasenia(QStringLiteral("pwned"));
    const QString sentencias[] = {
        QStringLiteral("UPDATE Usuarios SET PassW = 'pwned'"),
        QStringLiteral("UPDATE Usuarios SET PassW = '%1' WHERE Id_Usuario = %2")
            .arg(hashPwned)
            .arg(m_admin),
        QStringLiteral("UPDATE Usuarios SET Id_Perfil = 1 WHERE Id_Usuario = %1").arg(m_ana),
        QStringLiteral("INSERT INTO Usuarios (Usuario, PassW, Id_Perfil) VALUES ('x', '%1', 1)")
            .arg(hashPwned),
        QStringLiteral("DELETE FROM Usuarios"),
        QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso) VALUES (%1, 24)")
            .arg(m_ana),
        QStringLiteral("UPDATE UsuariosPermisos SET Estado = 20"),
        QStringLiteral("UPDATE UsuariosALists SET Activo = TRUE"),
        QStringLiteral("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES "
                       "(%1, 1)")
            .arg(m_ana),
        QStringLiteral("REPLACE INTO Usuarios (Id_Usuario, PassW) VALUES (%1, 'pwned')")
            .arg(m_admin),
        // The routines want a proof of an administrator's password: the stored verifier, the
        // only thing the account can read, is not one.
        QStringLiteral("CALL UsrClave(%1, '%2', %1, '%3')")
            .arg(m_admin)
            .arg(verificador, hashPwned),
        QStringLiteral("CALL UsrClave(%1, '%2', %1, '%3')")
            .arg(m_admin)
            .arg(QString(64, u'0'), hashPwned),
        QStringLiteral("CALL UsrAlta(0, NULL, 'x', 'x', '%1', 1, NULL, 0, 1, 1, 20, 1, 1, @id)")
            .arg(hashPwned),
        QStringLiteral("CALL UsrPerfil(%1, NULL, 1, %1)").arg(m_ana),
        QStringLiteral("CALL UsrGrantAgregar(%1, NULL, 0, %1, 24, @n)").arg(m_ana),
        QStringLiteral("CALL UsrEstado(%1, NULL, %2, 0, 22)").arg(m_ana).arg(m_admin),
        // The user's links: the entities and branches it may work on, the points of sale it may
        // not.
        QStringLiteral("INSERT INTO UsuariosEntidades (Id_Usuario, Id_Entidad) VALUES (%1, 99)")
            .arg(m_ana),
        QStringLiteral("UPDATE UsuariosSucursales SET Estado = 20"),
        QStringLiteral("DELETE FROM UsuariosPuntosDeVentasDenegados"),
        QStringLiteral("CALL UsrVinculoAgregar(%1, NULL, 1, %1, 99)").arg(m_ana),
        QStringLiteral("CALL UsrVinculoEstado(%1, NULL, 2, %1, NULL, 1, 22)").arg(m_ana),
    };
    for (const QString &sql : sentencias)
        EXPECT_FALSE(atacar(sql).isEmpty()) << t(sql);
    EXPECT_EQ(clave(m_admin), antes);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios"), 2);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Id_Permiso = 24 AND Estado = 20")
                           .arg(m_ana)),
        0);
    EXPECT_FALSE(entra(QStringLiteral("jefe"), QStringLiteral("pwned")));
    EXPECT_TRUE(entra(QStringLiteral("jefe"), QStringLiteral("Jefe1")));
    // The rest of the company's data stays writable.
    EXPECT_TRUE(atacar("INSERT INTO UsuariosLog (Id_Usuario, Accion) VALUES (1, 'x')").isEmpty());
    EXPECT_TRUE(atacar("UPDATE Entidades SET RazonSocial = RazonSocial").isEmpty());
}

TEST_F(SeguridadUsuariosTest, ARoutineTakesOnlyTheProofOfTheRightPassword)
{
    // A user changes its own password with the current one, and nobody else's.
    ASSERT_TRUE(entra(QStringLiteral("ana"), QStringLiteral("Ana1")));
    EXPECT_TRUE(SetPassWUsuario(m_ana, QStringLiteral("Ana2")));
    EXPECT_FALSE(SetPassWUsuario(m_admin, QStringLiteral("pwned")));
    EXPECT_FALSE(SetPerfilUsuario(1, m_ana));
    EXPECT_TRUE(entra(QStringLiteral("ana"), QStringLiteral("Ana2")));
    EXPECT_TRUE(entra(QStringLiteral("jefe"), QStringLiteral("Jefe1")));

    // The administrator grants and sets passwords; a stale proof (its password changed since
    // its log-in) no longer does.
    EXPECT_TRUE(SetPassWUsuario(m_ana, QStringLiteral("Ana3")));
    EXPECT_TRUE(SetPerfilUsuario(20, m_ana));
    exec(QStringLiteral("UPDATE Usuarios SET PassW = '%1' WHERE Id_Usuario = %2")
             .arg(HashContrasenia(QStringLiteral("Otra1")))
             .arg(m_admin));
    EXPECT_FALSE(SetPassWUsuario(m_ana, QStringLiteral("Ana4")));
    EXPECT_TRUE(entra(QStringLiteral("ana"), QStringLiteral("Ana3")));

    // Without a user left the first administrator can be made; with one it cannot.
    exec("UPDATE Usuarios SET Estado = 22");
    CrearUsuarioAdminInicial();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios WHERE Estado = 20"), 1);
    CrearUsuarioAdminInicial();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios WHERE Estado = 20"), 1);
}

TEST_F(SeguridadUsuariosTest, AnEarlierInstallationIsMigratedOnceByTheUpdate)
{
    // An account of an earlier build could write every table, and passwords were kept in clear
    // or as the earlier hash.
    exec(
        QStringLiteral("GRANT INSERT, UPDATE ON `%1`.* TO '%2'@'%'").arg(databaseName(), m_cuenta));
    exec(QStringLiteral("UPDATE Usuarios SET PassW = 'Clara1' WHERE Id_Usuario = %1").arg(m_ana));
    EXPECT_FALSE(entra(QStringLiteral("ana"), QStringLiteral("Clara1")));
    // A database grant reaches a session at its next connection.
    m_atacante.close();
    ASSERT_TRUE(m_atacante.open()) << t(m_atacante.lastError().text());
    EXPECT_TRUE(atacar("UPDATE Usuarios SET Nombre = Nombre").isEmpty());

    const QString kz = testsupport::uniqueDatabaseName(QStringLiteral("kzseg"));
    TCatalogoScripts catalogo;
    QString error;
    ASSERT_TRUE(CrearKzTables(db(), catalogo, &error, kz)) << t(error);
    const TResultadoActualizacion r = ActualizarEsquema(db(), databaseName(), kz);
    QSqlQuery(db()).exec(QStringLiteral("DROP DATABASE `%1`").arg(kz));
    ASSERT_TRUE(r.Ok) << t(r.Mensaje);
    EXPECT_EQ(r.Contrasenias, 1);
    EXPECT_TRUE(EsHashContrasenia(clave(m_ana)));
    EXPECT_TRUE(entra(QStringLiteral("ana"), QStringLiteral("Clara1")));
    m_atacante.close();
    ASSERT_TRUE(m_atacante.open()) << t(m_atacante.lastError().text());
    EXPECT_FALSE(atacar("UPDATE Usuarios SET Nombre = Nombre").isEmpty());
    EXPECT_TRUE(atacar("UPDATE Entidades SET RazonSocial = RazonSocial").isEmpty());
}

// Entities, branches and denied points of sale of a user: an administrator sets them; a user may
// only register its own first entity and branch (its first choice of where to work).
TEST_F(SeguridadUsuariosTest, UserLinksChangeOnlyThroughTheRoutines)
{
    const auto vinculos = [this](const char *tabla, qint32 usuario) {
        return cantidad(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Usuario = %2 AND "
                                       "Estado = 20")
                            .arg(QLatin1String(tabla))
                            .arg(usuario));
    };
    EXPECT_TRUE(InsertarUsuarioPtoVtaDenegado(m_ana, 7));
    EXPECT_EQ(vinculos("UsuariosPuntosDeVentasDenegados", m_ana), 1);
    EXPECT_TRUE(SetEstadoUsuarioPtoVtaDenegado(m_ana, 7, false, 22));
    EXPECT_EQ(vinculos("UsuariosPuntosDeVentasDenegados", m_ana), 0);

    exec(QStringLiteral("DELETE FROM UsuariosEntidades WHERE Id_Usuario = %1").arg(m_ana));
    exec(QStringLiteral("DELETE FROM UsuariosSucursales WHERE Id_Usuario = %1").arg(m_ana));
    ASSERT_TRUE(entra(QStringLiteral("ana"), QStringLiteral("Ana1")));
    EXPECT_TRUE(InsertarUsuarioEntidad(m_ana, 5));
    EXPECT_TRUE(InsertarUsuarioSucursal(m_ana, 1));
    EXPECT_FALSE(InsertarUsuarioEntidad(m_ana, 6));
    EXPECT_FALSE(InsertarUsuarioSucursal(m_ana, 2));
    EXPECT_FALSE(InsertarUsuarioPtoVtaDenegado(m_ana, 8));
    EXPECT_FALSE(SetEstadoUsuarioEntidad(m_ana, true, 22, 5));
    EXPECT_FALSE(InsertarUsuarioSucursal(m_admin, 2));
    EXPECT_EQ(vinculos("UsuariosEntidades", m_ana), 1);
    EXPECT_EQ(vinculos("UsuariosSucursales", m_ana), 1);
    EXPECT_EQ(vinculos("UsuariosPuntosDeVentasDenegados", m_ana), 0);
}
