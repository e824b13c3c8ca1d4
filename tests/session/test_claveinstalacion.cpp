// An installation made before it had a key of its own: its connection password and its stored
// texts follow from the built-in key. "Generar Clave de la Instalación" moves it to a random key;
// the supervisor is told at log-in until that is done.

#include "foundation/dtmodescalares.h"
#include "foundation/kzstring_clave.h"
#include "foundation/kzwindows.h"
#include "session/basesytablas.h"
#include "session/cuentaconexion.h"
#include "session/frmbasesytablas.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The log-in test counts the entries of guion.textos() equal to this text, so it has to follow the
// program's notice letter for letter. If the two drift apart the count is 0, and only the pass
// that expects 1 notices.
const QString kAvisoClaveFabrica = QStringLiteral(
    "Esta instalación usa la clave de fábrica: con el programa se puede obtener la contraseña de "
    "las cuentas de conexión y leer los textos encriptados (servidores de los perfiles, "
    "contraseñas remotas). Genere la clave propia de la instalación con \"Generar Clave de la "
    "Instalación\" en \"Bases de Datos y Tablas\".");

// An installation of its own prefix (other tests on the server keep theirs) with one database
// whose connection account was made with the built-in key, and texts stored with that key on
// this workstation and in the database.
class ClaveInstalacionTest : public PrincipalTest
{
protected:
    void SetUp() override
    {
        PrincipalTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the set-up would go on to create databases with no working fixture under it.
        if (HasFatalFailure())
            return;
        // The process id in base 36 keeps parallel runs on one server apart: process 1295 gives
        // "zz", so the code is "qzz".
        m_codigo = QStringLiteral("q%1").arg(QCoreApplication::applicationPid(), 0, 36);
        // The source captures a copy of the code and not the fixture, so it stays valid if
        // something asks for the prefix after this object is gone.
        const QString codigo = m_codigo;
        FijarFuentePrefijoDB([codigo] { return codigo; }, [] { return QStringLiteral("00"); });
        // Has to follow the line that sets the prefix source, because the database and the account
        // take their names from that prefix.
        m_base = ArmaPrefijoDB() + QStringLiteral("emp");
        m_cuenta = CuentaConexion(m_base);
        // The tests start from an installation without a key of its own. A key left over from an
        // earlier test would make the account and the texts below follow from it, so the set-up
        // stops here.
        ASSERT_FALSE(HayClaveInstalacion());
        ASSERT_TRUE(UsaClaveDeFabrica());
        exec(QStringLiteral("CREATE DATABASE `%1`").arg(m_base));
        exec(QStringLiteral("CREATE TABLE `%1`.CuentasMail (Id_CuentaMail INT PRIMARY KEY, "
                            "PassW VARCHAR(250))")
                 .arg(m_base));
        // Row 1 holds a text that must be encrypted again; row 2 holds NULL, which the change of
        // key has to leave as NULL.
        exec(QStringLiteral("INSERT INTO `%1`.CuentasMail VALUES (1, '%2'), (2, NULL)")
                 .arg(m_base, EncriptarTexto(QStringLiteral("smtp-secreto"))));
        exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'")
                 .arg(m_cuenta, ClaveUsuarioConexion(m_cuenta)));
        // The account needs a right on the database because abre() opens it as the current one.
        // Without the grant the right password would be refused too.
        exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(m_base, m_cuenta));

        TArchivoConexiones a;
        ASSERT_TRUE(a.Abrir());
        TRConexion remoto;
        remoto.Conexion = QStringLiteral("Remoto");
        // A profile keeps the database name without the prefix, while m_base is the prefix plus
        // the same "emp".
        remoto.DB = QStringLiteral("emp");
        remoto.Server = QStringLiteral("db.sucursal.local");
        remoto.Port = QStringLiteral("3307");
        ASSERT_GT(a.Insertar(remoto), 0);
        ASSERT_TRUE(EscribirIniString(QStringLiteral("Oficina"), QStringLiteral("Clave"),
            EncriptarTexto(QStringLiteral("oficina-secreta"))));
    }
    void TearDown() override
    {
        // The clean-up on the server runs before the base TearDown, while db() can still be used.
        // IF EXISTS lets it work after a SetUp that stopped half-way.
        QSqlQuery q(db());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_base));
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_cuenta));
        PrincipalTest::TearDown();
        // The encryption key belongs to the process and not to the fixture. Left at the random
        // key, it would fail the UsaClaveDeFabrica() check in the next test's SetUp.
        SetClaveEncriptacion(ClaveEncriptacionDefecto());
    }

    // Whether the account opens with the password.
    bool abre(const QString &clave)
    {
        // A connection of its own, as the installation's account, so the answer depends on the
        // password the server holds now and not on a session already open.
        platform::Connection c;
        c.setServer(m_server.host);
        c.setPort(m_server.port);
        c.setUsername(m_cuenta);
        c.setPassword(clave);
        c.setDatabase(m_base);
        const bool ok = c.open();
        c.close();
        return ok;
    }
    // Gives the server column as it is stored, still encrypted. Reading through TArchivoConexiones
    // would return it decrypted and hide which key was used. An empty result means the file or the
    // row could not be read.
    QString servidorGuardado(const QString &archivo)
    {
        const QString nombre = QStringLiteral("crudo");
        QString v;
        {
            QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            s.setDatabaseName(archivo);
            s.open();
            QSqlQuery q(s);
            if (q.exec("SELECT Server FROM Conexiones WHERE Conexion = 'Remoto'") && q.next())
                v = q.value(0).toString();
        }
        // Qt wants every QSqlDatabase and QSqlQuery of a connection destroyed before its name is
        // removed, hence the inner block above. The name is free again for the next call.
        QSqlDatabase::removeDatabase(nombre);
        return v;
    }
    // Opens the file again on each call, so it shows what the current file and the current key
    // give. A missing profile is reported as a failure and an empty one is returned, which lets
    // the test go on.
    TRConexion perfil(const QString &nombre)
    {
        TArchivoConexiones a;
        EXPECT_TRUE(a.Abrir());
        for (const TRConexion &c : a.Conexiones(false))
            if (c.Conexion == nombre)
                return c;
        ADD_FAILURE() << "sin el perfil " << t(nombre);
        return {};
    }

    QString m_codigo;
    QString m_base;
    QString m_cuenta;
};

} // namespace

TEST_F(ClaveInstalacionTest, OneActionMovesTheInstallationToAKeyOfItsOwn)
{
    const QString fabrica = ClaveEncriptacionDefecto();
    const QString claveVieja = ClaveUsuarioConexion(m_cuenta);
    // The password is the account's name encrypted with the key in use. That is why a new key also
    // means a new password on the server for the account.
    ASSERT_EQ(claveVieja, EncriptarTextoCon(m_cuenta, fabrica));
    ASSERT_TRUE(abre(claveVieja));
    const QString archivo = ArchivoConexiones();
    const QString otroPuesto = m_dir.filePath(QStringLiteral("OtroPuesto.db"));
    // Copied before the key changes, so the copy still has its texts under the built-in key, like
    // the file of a workstation that has not been started since.
    ASSERT_TRUE(QFile::copy(archivo, otroPuesto));
    const QString servidorAntes = servidorGuardado(archivo);
    ASSERT_EQ(DesencriptarTextoCon(servidorAntes, fabrica), QStringLiteral("db.sucursal.local"));

    ASSERT_TRUE(testsupport::openOnTestServer(DtMod->MyConnection, QStringLiteral("mysql")));
    ASSERT_TRUE(PuedeUsarBasesYTablas());
    TfrmBasesYTablas f;
    f.show();
    MsjGuion guion;
    guion.responderSi();
    QTest::mouseClick(f.BtnClaveInstalacion, Qt::LeftButton);
    // Two messages are expected: the question, which names the database concerned, and the final
    // report.
    ASSERT_EQ(guion.pedidos().size(), 2u) << t(guion.textos().join(u'|'));
    EXPECT_TRUE(guion.textos().at(0).contains(m_base)) << t(guion.textos().at(0));
    const QString informe = guion.textos().at(1);
    // The total of 6 depends on the encrypted texts this fixture leaves behind; adding one to
    // SetUp can change it.
    for (const QString &parte : { m_base, QStringLiteral("ClaveCuentaConexion"), IniFileName,
             QStringLiteral("Textos encriptados otra vez con la nueva clave: 6.") })
        EXPECT_TRUE(informe.contains(parte)) << t(parte) << "\n" << t(informe);

    // The key is the installation's now; the built-in one opens nothing of it.
    ASSERT_TRUE(HayClaveInstalacion());
    EXPECT_FALSE(UsaClaveDeFabrica());
    // The running program already works with the new key, without a restart.
    EXPECT_EQ(ClaveEncriptacion(), ClaveInstalacion());
    EXPECT_FALSE(abre(claveVieja));
    EXPECT_TRUE(abre(ClaveUsuarioConexion(m_cuenta)));

    // The old profiles still read, but no longer with the built-in key.
    EXPECT_EQ(perfil(QStringLiteral("Remoto")).Server, QStringLiteral("db.sucursal.local"));
    EXPECT_EQ(perfil(QStringLiteral("Remoto")).Port, QStringLiteral("3307"));
    // With the wrong key DesencriptarTextoCon returns the text "EncrypException", so the
    // comparison proves the stored value is no longer under the built-in key.
    EXPECT_EQ(DesencriptarTextoCon(servidorGuardado(archivo), fabrica),
        QStringLiteral("EncrypException"));
    EXPECT_EQ(KZWinReg->WRegGetDefServer(), m_server.host);
    EXPECT_EQ(KZWinReg->WRegGetDefPort(), QString::number(m_server.port));
    // LeerIniTexto gives the value still encrypted, so the same text can be tried with both keys.
    const QString oficina = LeerIniTexto(QStringLiteral("Oficina"), QStringLiteral("Clave"));
    EXPECT_EQ(DesencriptarTexto(oficina), QStringLiteral("oficina-secreta"));
    EXPECT_EQ(DesencriptarTextoCon(oficina, fabrica), QStringLiteral("EncrypException"));
    const QString correo = valor(
        QStringLiteral("SELECT PassW FROM `%1`.CuentasMail WHERE Id_CuentaMail = 1").arg(m_base))
                               .toString();
    EXPECT_EQ(DesencriptarTexto(correo), QStringLiteral("smtp-secreto"));
    EXPECT_TRUE(valor(
        QStringLiteral("SELECT PassW FROM `%1`.CuentasMail WHERE Id_CuentaMail = 2").arg(m_base))
                    .isNull());

    // Another workstation, once its ini has the value, moves its own profiles at its start.
    FijarArchivoConexiones(otroPuesto);
    // The ini already holds the new key here, so the start finds the copied file with old texts
    // and encrypts them again.
    PrepararSistema();
    EXPECT_EQ(perfil(QStringLiteral("Remoto")).Server, QStringLiteral("db.sucursal.local"));
    EXPECT_EQ(DesencriptarTextoCon(servidorGuardado(otroPuesto), fabrica),
        QStringLiteral("EncrypException"));

    // Pressed again it changes no password and says the key is there.
    guion.limpiar();
    QTest::mouseClick(f.BtnClaveInstalacion, Qt::LeftButton);
    EXPECT_TRUE(abre(ClaveUsuarioConexion(m_cuenta)));
    // A single message, where the first press gave two: no question is asked when there is nothing
    // to change.
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(
        QStringLiteral("La instalación ya tiene su propia clave")))
        << t(guion.textos().first());
}

TEST_F(ClaveInstalacionTest, AnAccountTheServerRefusesLeavesEverythingAsItWas)
{
    // A second database of the installation whose account disappears just before its turn: the
    // server refuses to change it, after it changed the first one.
    const QString claveVieja = ClaveUsuarioConexion(m_cuenta);
    const QString servidorAntes = servidorGuardado(ArchivoConexiones());
    ASSERT_TRUE(testsupport::openOnTestServer(DtMod->MyConnection, QStringLiteral("mysql")));
    const QString otra = ArmaPrefijoDB() + QStringLiteral("otra");
    const QString otraCuenta = CuentaConexion(otra);
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(otra));
    exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'x'").arg(otraCuenta));
    TBasesYTablas ops;
    QStringList avances;
    // The progress text for an account arrives before its password is changed. Dropping the
    // account inside the callback therefore makes the server refuse that very change.
    ops.SetAlAvanzar([&](const QString &texto) {
        avances << texto;
        if (texto.endsWith(otraCuenta))
            QSqlQuery(db()).exec(QStringLiteral("DROP USER '%1'@'%'").arg(otraCuenta));
    });
    MsjGuion guion;
    guion.responderSi();
    EXPECT_FALSE(ops.MigrarClaveInstalacion());
    QSqlQuery(db()).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(otra));
    // Two steps were announced, so the failure came at the second account and the first one had to
    // be put back.
    EXPECT_EQ(avances.size(), 2) << t(avances.join(u'|'));
    EXPECT_TRUE(guion.textos().last().endsWith(QStringLiteral("No se cambió nada.")))
        << t(guion.textos().join(u'|'));
    EXPECT_FALSE(HayClaveInstalacion());
    EXPECT_TRUE(UsaClaveDeFabrica());
    // The old password opens again, which shows the first account was restored on the server and
    // not just in the local files.
    EXPECT_TRUE(abre(claveVieja));
    EXPECT_EQ(servidorGuardado(ArchivoConexiones()), servidorAntes);
}

TEST_F(ClaveInstalacionTest, TheSupervisorIsToldAtLogInWhileTheBuiltInKeyIsInUse)
{
    // The log-in goes through the test database's profile, of the prefix "c_".
    FijarFuentePrefijoDB([] { return QStringLiteral("c"); }, [] { return QString(); });
    // The pass without a key has to come first, because the value the second pass writes to the
    // ini stays there.
    for (const bool conClave : { false, true }) {
        SCOPED_TRACE(conClave ? "con clave" : "de fábrica");
        if (conClave) {
            // Writing the value is not enough for the running program; PrepararSistema takes it
            // up.
            ASSERT_TRUE(
                EscribirIniString(IniSeccion, ClaveIniCuentaConexion, QStringLiteral("a1b2")));
            PrepararSistema();
        }
        MsjGuion guion;
        guion.noLanzarAlTerminar();
        ConductorConexion conductor({ { QStringLiteral("admin"), QStringLiteral("admin") } });
        ASSERT_TRUE(IniciarSesion()) << t(guion.textos().join(u'|'));
        EXPECT_EQ(guion.textos().count(kAvisoClaveFabrica), conClave ? 0 : 1)
            << t(guion.textos().join(u'|'));
        // Ends the session and starts the system afresh for the next pass. The prefix source is
        // set again afterwards, so that log-in also uses the profile of "c_".
        FinalizarSistema();
        PrepararSistema();
        FijarFuentePrefijoDB([] { return QStringLiteral("c"); }, [] { return QString(); });
    }
}
