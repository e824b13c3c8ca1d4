// The connection and log-in dialog against the private server, driven as a user would: a
// profile connects, wrong passwords cost attempts and the third failure closes the dialog, the
// privileged accounts use their own login, the confirmation mode leaves the connection alone,
// and the dialog gives up by itself when nobody answers.

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/settingsstore.h"
#include "session/conexiones.h"
#include "session/cuentaconexion.h"
#include "session/frmconexion.h"
#include "session/frmconexiones.h"
#include "session/permisos.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kUsuarioNoRegistrado
    = QStringLiteral("El Usuario no se encuentra registrado o Contraseña incorrecta");

// Points the shared state that the dialog reads at this test's own resources: profile file, prefix
// source, workstation settings, connection account and data module. TearDown() undoes it, so one
// test does not see what another left.
class FrmConexionTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function. Without this check the
        // rest would go on with no database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_server = testsupport::serverParams();
        FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Conexiones.db")));
        // The test database "t_..." is the prefix "t_" and the name the user sees.
        FijarFuentePrefijoDB([] { return QStringLiteral("t"); }, [] { return QString(); });
        // A database called "t_abc" is shown as "abc". The profile below holds the short name, and
        // the tests expect the connection to end on the full one.
        m_nombreVisible = databaseName().mid(2);
        m_store
            = std::make_unique<platform::SettingsStore>(m_dir.filePath(QStringLiteral("reg.json")));
        m_regPrevio = std::move(KZWinReg);
        // The settings object is built on *m_store, so the store has to outlive it. TearDown()
        // replaces the global before the fixture's members are destroyed.
        KZWinReg = std::make_unique<TKZWinReg>(*m_store);
        // The default server and port are what the dialog uses when there is no profile to take
        // them from.
        KZWinReg->WRegSetDefServer(m_server.host);
        KZWinReg->WRegSetDefPort(m_server.port);
        // The server's administrator stands in for the databases' connection accounts.
        const auto p = m_server;
        // The parameters are captured by value, so the function does not depend on the fixture's
        // own copy.
        FijarCuentaConexion([p](const QString &, QString &usuario, QString &clave) {
            usuario = p.user;
            clave = p.password;
            return true;
        });
        ASSERT_NE(CrearDtMod(), nullptr);

        TArchivoConexiones a;
        ASSERT_TRUE(a.Abrir()) << a.Error().toStdString();
        TRConexion c;
        c.Conexion = QStringLiteral("Prueba");
        c.DB = m_nombreVisible;
        c.Server = m_server.host;
        c.Port = QString::number(m_server.port);
        // The id is kept to read back this profile's users and last connection later.
        m_idPerfil = a.Insertar(c);
        ASSERT_GT(m_idPerfil, 0);
        // A second profile, first by name, that points elsewhere.
        c.Conexion = QStringLiteral("Otra");
        c.DB = QStringLiteral("inexistente");
        ASSERT_GT(a.Insertar(c), 0);
    }
    void TearDown() override
    {
        // The data module goes first, while the settings and the profile file are still those of
        // the test.
        LiberarDtMod();
        FijarCuentaConexion({});
        // One test shortens the interval to 300. Resetting it here, and not in that test, also
        // covers the case where an ASSERT ends it early.
        FijarIntervaloCancelacionConexion(0);
        KZWinReg = std::move(m_regPrevio);
        FijarArchivoConexiones(QString());
        FijarFuentePrefijoDB(nullptr, nullptr);
        DatabaseTest::TearDown();
    }

    // Picks the profile, types user and password and presses "&Conectar".
    static void conectar(TFrmConexion *f, const QString &usuario, const QString &clave,
        const QString &perfil = QString())
    {
        // Without a profile the selection stays as it is, and so does a database name typed over
        // it. Several tests rely on that.
        if (!perfil.isEmpty()) {
            const int i = f->CmbConexiones->findText(perfil);
            ASSERT_GE(i, 0);
            f->CmbConexiones->setCurrentIndex(i);
            // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(),
            // so it is emitted by hand to make the dialog react to the pick.
            emit f->CmbConexiones->activated(i);
        }
        QLineEdit *u = f->CmbUsuario->lineEdit();
        u->setFocus();
        // A remembered user may be preselected, so the text is selected and deleted first. With an
        // empty usuario the field is then left empty.
        u->selectAll();
        QTest::keyClick(u, Qt::Key_Backspace);
        dialogos::Escribir(u, usuario);
        f->EdPassW->setFocus();
        // The helper is called again after a refusal, and the new password must not be added to
        // the old one.
        f->EdPassW->clear();
        dialogos::Escribir(f->EdPassW, clave);
        // The click may close the dialog, so a script that goes on after this call has to check
        // that it is still there.
        QTest::mouseClick(f->BtnConectar, Qt::LeftButton);
    }

    // A first log-in through the profile "Prueba" as "juan".
    bool MostrarConexionPrevia()
    {
        dialogos::AlMostrarse<TFrmConexion>([](TFrmConexion *f) {
            // Any password would do: a common user enters through the connection account, here the
            // administrator's, and what was typed is only handed back in the TRUsuario.
            conectar(f, QStringLiteral("juan"), QStringLiteral("j1"), QStringLiteral("Prueba"));
        });
        TRUsuario u;
        // As after a log-in check that accepted the user.
        return MostrarConexion(MCConectar, u) && conexion()->isConnected()
            && RecordarUsuarioAceptado(u.Usuario);
    }

    void crearCuenta(const QString &cuenta, const QString &clave)
    {
        // Accounts belong to the server and not to the test database, so one left by an
        // interrupted run would make the CREATE fail.
        exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(cuenta));
        // arg() replaces only a % followed by a digit, so the '%' after the @ stays and means any
        // host to MySQL.
        exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(cuenta, clave));
        exec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'")
                 .arg(databaseName(), cuenta));
    }

    platform::Connection *conexion() const { return DtMod->MyConnection; }

    QTemporaryDir m_dir;
    testsupport::ServerParams m_server;
    QString m_nombreVisible;
    qint32 m_idPerfil = 0;
    std::unique_ptr<platform::SettingsStore> m_store;
    // Holds the global settings object while the test uses its own, and gives it back in
    // TearDown().
    std::unique_ptr<TKZWinReg> m_regPrevio;
};

} // namespace

// Follows a user through a first log-in, the acceptance of the name and the next opening. The
// profile is remembered on connecting, but the user name only after RecordarUsuarioAceptado() is
// called with that same name.
TEST_F(FrmConexionTest, ConectaConUnPerfilYRecuerdaPerfilYUsuario)
{
    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Login"));
        EXPECT_EQ(f->LblProducto->text(), QStringLiteral("Corvanta Cloud"));
        // In milliseconds: with no interval set by the test, the dialog waits one minute before it
        // gives up.
        EXPECT_EQ(f->TmNoConection->interval(), 60000);
        EXPECT_TRUE(f->TmNoConection->isActive());
        EXPECT_EQ(f->FRetries, 3);
        EXPECT_TRUE(f->ChkGuardarUsuario->isChecked());
        EXPECT_FALSE(f->BtnDefaultServer->isVisible());
        ASSERT_EQ(f->CmbConexiones->count(), 2);
        EXPECT_EQ(f->CmbConexiones->itemText(0), QStringLiteral("Otra")); // by name
        // Nothing remembered yet: the first profile, its database, focus on the user.
        EXPECT_EQ(f->EdDB->text(), QStringLiteral("inexistente"));
        // An editable combo hands the focus to its line edit, so either widget counts as having
        // it.
        EXPECT_TRUE(f->CmbUsuario->hasFocus() || f->CmbUsuario->lineEdit()->hasFocus());
        // Tab goes from the user to the password, not to the button that forgets the user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(f->EdPassW->hasFocus());
        // Ctrl+F7 shows the default-server button, F7 hides it.
        QTest::keyClick(f->EdPassW, Qt::Key_F7, Qt::ControlModifier);
        EXPECT_TRUE(f->BtnDefaultServer->isVisible());
        QTest::keyClick(f->EdPassW, Qt::Key_F7);
        EXPECT_FALSE(f->BtnDefaultServer->isVisible());
        conectar(f, QStringLiteral("Juan"), QStringLiteral("abc123"), QStringLiteral("Prueba"));
    });
    TRUsuario u;
    // A value the dialog is not meant to touch when connecting; it is checked again after the
    // log-in.
    u.IdUsuario = 44;
    ASSERT_TRUE(MostrarConexion(MCConectar, u));
    EXPECT_EQ(guion.pedidos().size(), 0u) << guion.textos().join(u'|').toStdString();
    EXPECT_TRUE(conexion()->isConnected());
    EXPECT_EQ(conexion()->database(), databaseName());
    EXPECT_EQ(conexion()->server(), m_server.host);
    EXPECT_EQ(conexion()->port(), m_server.port);
    EXPECT_EQ(u.Usuario, QStringLiteral("Juan"));
    EXPECT_EQ(u.PassW, QStringLiteral("abc123"));
    EXPECT_EQ(u.IdUsuario, 44); // only name and password are written
    EXPECT_EQ(KZWinReg->WRegGetLstConection(), QStringLiteral("Prueba"));
    // The name is remembered only once the log-in check accepted it, and only that name.
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    EXPECT_TRUE(a.UsuariosConexion(m_idPerfil).isEmpty());
    EXPECT_TRUE(KZWinReg->WRegGetLstUsuario().isEmpty());
    // The dialog leaves one name waiting for acceptance. "otro" does not match "Juan", so the call
    // fails and also drops the waiting name, which is why the right name fails on the next line.
    EXPECT_FALSE(RecordarUsuarioAceptado(QStringLiteral("otro")));
    EXPECT_FALSE(RecordarUsuarioAceptado(QStringLiteral("Juan"))); // the refusal cleared it
    EXPECT_TRUE(a.UsuariosConexion(m_idPerfil).isEmpty());
    // A second log-in leaves the name waiting again, and this time the first call already carries
    // the right one.
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        conectar(f, QStringLiteral("Juan"), QStringLiteral("abc123"), QStringLiteral("Prueba"));
    });
    ASSERT_TRUE(MostrarConexion(MCConectar, u));
    EXPECT_TRUE(RecordarUsuarioAceptado(QStringLiteral("Juan")));
    EXPECT_EQ(KZWinReg->WRegGetLstUsuario(), QStringLiteral("Juan"));
    // The accepted name goes to two places: the workstation settings, as the last user, and the
    // list kept with this profile.
    EXPECT_EQ(a.UsuariosConexion(m_idPerfil), QStringList { QStringLiteral("Juan") });
    TRConexion perfil;
    ASSERT_TRUE(a.Leer(m_idPerfil, perfil));
    EXPECT_FALSE(EsFechaVacia(perfil.FechaUltConexion));

    // Next time the remembered profile and user come preselected, the password has the focus;
    // Esc leaves the record as it was.
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        EXPECT_EQ(f->CmbConexiones->currentText(), QStringLiteral("Prueba"));
        EXPECT_EQ(f->EdDB->text(), m_nombreVisible);
        EXPECT_EQ(f->CmbUsuario->currentText(), QStringLiteral("Juan"));
        EXPECT_TRUE(f->EdPassW->hasFocus());
        QTest::keyClick(f->EdPassW, Qt::Key_Escape);
    });
    TRUsuario otro;
    // A marker value: cancelling must return false without writing to the record.
    otro.Usuario = QStringLiteral("sin cambios");
    EXPECT_FALSE(MostrarConexion(MCConectar, otro));
    EXPECT_EQ(otro.Usuario, QStringLiteral("sin cambios"));
}

// Uses the real derivation of the account in place of the administrator. The user's own name and
// password never reach the server; they come back in the TRUsuario.
TEST_F(FrmConexionTest, UsuarioComunEntraPorLaCuentaDerivadaDeLaBase)
{
    // Removes the function set in SetUp(), so the dialog falls back to the account and password
    // derived from the database name, which the test creates on the server just below.
    FijarCuentaConexion({});
    const QString cuenta = CuentaConexion(databaseName());
    ASSERT_FALSE(cuenta.isEmpty());
    crearCuenta(cuenta, ClaveUsuarioConexion(cuenta));
    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        // A database typed over the profile's ("inexistente") goes to the profile's server.
        const int i = f->CmbConexiones->findText(QStringLiteral("Otra"));
        f->CmbConexiones->setCurrentIndex(i);
        emit f->CmbConexiones->activated(i);
        EXPECT_EQ(f->EdDB->text(), QStringLiteral("inexistente"));
        f->EdDB->selectAll();
        // Typed in upper case, yet the connection has to end on databaseName() in its own
        // spelling.
        dialogos::Escribir(f->EdDB, m_nombreVisible.toUpper());
        // No profile is passed, because picking one again would put its own database back over the
        // typed name.
        conectar(f, QStringLiteral("maria"), QStringLiteral("Clave1"));
    });
    TRUsuario u;
    const bool ok = MostrarConexion(MCConectar, u);
    // The account is dropped before the ASSERT, so a failed log-in does not leave it on the
    // server.
    exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(cuenta));
    ASSERT_TRUE(ok) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(conexion()->username(), cuenta);
    EXPECT_EQ(conexion()->database(), databaseName());
    EXPECT_EQ(u.PassW, QStringLiteral("Clave1"));
    QSqlQuery q(conexion()->sqlDatabase());
    // CURRENT_USER() gives the account that MySQL authenticated, as name@host, so the comparison
    // includes the @ and leaves the host open.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CURRENT_USER()")) && q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith(cuenta + u'@'));
}

// A privileged name logs in to the server as itself, so a wrong password is refused there. The
// test fails once, reads the attempts left, and then succeeds in the same dialog.
TEST_F(FrmConexionTest, CuentasPrivilegiadasUsanSuPropioUsuarioYClave)
{
    crearCuenta(QStringLiteral("tecnico"), QStringLiteral("Tec123"));
    MsjGuion guion;
    int intentosAntes = 0;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        // Typed in mixed case: the server gets "tecnico" in lower case, while the record keeps
        // "TecNico" as typed.
        conectar(f, QStringLiteral("TecNico"), QStringLiteral("mala1"), QStringLiteral("Prueba"));
        // Refused by the server: its own account, not the connection account.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(conexion()->username(), QStringLiteral("tecnico"));
        // Kept in an outer variable and checked after the account is dropped: three attempts less
        // the one refusal leave 2.
        intentosAntes = f->FRetries;
        conectar(f, QStringLiteral("TecNico"), QStringLiteral("Tec123"));
    });
    TRUsuario u;
    const bool ok = MostrarConexion(MCConectar, u);
    exec(QStringLiteral("DROP USER IF EXISTS 'tecnico'@'%'"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(intentosAntes, 2);
    EXPECT_EQ(guion.textos(), QStringList { kUsuarioNoRegistrado });
    EXPECT_EQ(u.Usuario, QStringLiteral("TecNico"));
    EXPECT_TRUE(u.PassW.isEmpty()); // nothing to check against Usuarios
    EXPECT_EQ(conexion()->username(), QStringLiteral("tecnico"));
}

// Logs in directly to the server in the mode without profiles. Each case types its passwords in
// order and states whether it ends connected and how many messages it shows.
TEST_F(FrmConexionTest, ClaveIncorrectaGastaIntentosYLaTerceraCierraElDialogo)
{
    struct Caso
    {
        const char *nombre;
        QStringList claves; // typed in order
        bool conecta;
        int errores;
    };
    const QString buena = m_server.password;
    const Caso casos[] = {
        { "acierta al segundo", { QStringLiteral("mala1"), buena }, true, 1 },
        { "acierta al tercero", { QStringLiteral("mala1"), QStringLiteral("mala2"), buena }, true,
            2 },
        { "tres fallos",
            { QStringLiteral("mala1"), QStringLiteral("mala2"), QStringLiteral("mala3") }, false,
            3 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case before may have left the connection open, and the last one has to end
        // disconnected by its own failures.
        conexion()->close();
        // Both settings are given known values, so the checks at the end can tell a forgotten
        // profile from one left alone.
        KZWinReg->WRegSetLstConection(QStringLiteral("Prueba"));
        KZWinReg->WRegSetLstUsuario(QStringLiteral("juan"));
        MsjGuion guion;
        bool cerrado = false;
        dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Login to MySql Server"));
            EXPECT_EQ(f->LblProducto->text(), QStringLiteral("MySql"));
            EXPECT_EQ(f->EdDB->text(), QStringLiteral("MySql"));
            EXPECT_FALSE(f->CmbConexiones->isEnabled());
            EXPECT_FALSE(f->EdDB->isEnabled());
            EXPECT_FALSE(f->ChkGuardarUsuario->isEnabled());
            EXPECT_TRUE(f->BtnDefaultServer->isVisible());
            // QPointer turns null when the dialog is destroyed, so the loop can ask whether it
            // still exists before typing the next password.
            QPointer<TFrmConexion> g(f);
            for (const QString &clave : c.claves) {
                // This ASSERT leaves only the script. cerrado then stays false, and the check
                // after the dialog fails as well.
                ASSERT_TRUE(g && g->isVisible()) << "el diálogo ya se había cerrado";
                conectar(f, m_server.user, clave);
            }
            cerrado = !g || !g->isVisible();
        });
        TRUsuario u;
        u.Usuario = QStringLiteral("previo");
        EXPECT_EQ(MostrarConexion(MCConectarMySql, u), c.conecta);
        EXPECT_TRUE(cerrado);
        // Builds as many copies of the text as the case has errors. With three failures there are
        // three messages, so the last one is shown too, although it closes the dialog.
        EXPECT_EQ(guion.textos(), QStringList(c.errores, kUsuarioNoRegistrado));
        EXPECT_EQ(conexion()->isConnected(), c.conecta);
        if (c.conecta) {
            EXPECT_EQ(conexion()->database(), QStringLiteral("mysql"));
            EXPECT_EQ(u.Usuario, m_server.user);
            // The last profile is forgotten; no user is remembered in this mode.
            EXPECT_EQ(KZWinReg->WRegGetLstConection(), QString());
            EXPECT_EQ(KZWinReg->WRegGetLstUsuario(), QStringLiteral("juan"));
        } else {
            EXPECT_EQ(u.Usuario, QStringLiteral("previo"));
            // A failed log-in changes nothing: the remembered profile stays and the caller's
            // record keeps "previo".
            EXPECT_EQ(KZWinReg->WRegGetLstConection(), QStringLiteral("Prueba"));
        }
    }
}

// Empty fields are refused before any log-in is tried, so the count stays at 3 after two refusals.
// Each message is read inside the script, while the dialog is still open.
TEST_F(FrmConexionTest, BaseOUsuarioVaciosNoGastanIntento)
{
    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        conectar(f, QString(), QStringLiteral("x"), QStringLiteral("Prueba"));
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe asignar un Usuario."));
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
        f->EdDB->clear();
        // Called without a profile, since choosing one would fill in the database that was just
        // cleared.
        conectar(f, QStringLiteral("juan"), QStringLiteral("x"));
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe asignar una Base de Datos."));
        EXPECT_TRUE(f->EdDB->hasFocus());
        EXPECT_EQ(f->FRetries, 3);
        // The password keeps every printable character typed: symbols, blanks, accents.
        f->EdPassW->clear();
        dialogos::Escribir(f->EdPassW, QStringLiteral("a-b c!1ñ$%&'\"\\"));
        EXPECT_EQ(f->EdPassW->text(), QStringLiteral("a-b c!1ñ$%&'\"\\"));
        QTest::mouseClick(f->BtnSalir, Qt::LeftButton);
    });
    TRUsuario u;
    EXPECT_FALSE(MostrarConexion(MCConectar, u));
    EXPECT_FALSE(conexion()->isConnected());
}

// Compares the server's connection id before and after the dialog. A reconnection, even with the
// same account, would get a new id.
TEST_F(FrmConexionTest, ConfirmarUsuarioNoTocaLaConexion)
{
    ASSERT_TRUE(MostrarConexionPrevia());
    QSqlQuery q0(conexion()->sqlDatabase());
    ASSERT_TRUE(q0.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q0.next());
    const qint64 hilo = q0.value(0).toLongLong();

    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Confirmar usuario"));
        EXPECT_FALSE(f->CmbConexiones->isEnabled());
        EXPECT_FALSE(f->EdDB->isEnabled());
        EXPECT_FALSE(f->BtnAdmConexiones->isEnabled());
        EXPECT_EQ(f->CmbConexiones->currentText(), QStringLiteral("Prueba"));
        EXPECT_EQ(f->EdDB->text(), m_nombreVisible);
        EXPECT_TRUE(f->EdPassW->text().isEmpty());
        conectar(f, QStringLiteral("PEDRO"), QStringLiteral("Clave9"));
    });
    // Through the hook that the user confirmations use.
    RegistrarDialogoConexion();
    // Setting a new function returns the one installed before, so passing an empty one is how the
    // test gets hold of the dialog's function. It also leaves none installed afterwards.
    const TFnPedirUsuarioClave pedir = FijarPedirConfirmacionUsuario({});
    ASSERT_TRUE(pedir);
    TRUsuario u;
    // Here the record is emptied before it is filled, unlike in the connecting mode, where the id
    // 44 survives. Both the id and Nombre have to come back blank.
    u.IdUsuario = 12;
    u.Nombre = QStringLiteral("se limpia");
    EXPECT_TRUE(pedir(u));
    // This mode returns the name in lower case, whereas the connecting mode gives it back as
    // typed.
    EXPECT_EQ(u.Usuario, QStringLiteral("pedro"));
    EXPECT_EQ(u.PassW, QStringLiteral("Clave9"));
    EXPECT_EQ(u.IdUsuario, 0);
    EXPECT_TRUE(u.Nombre.isEmpty());
    QSqlQuery q1(conexion()->sqlDatabase());
    ASSERT_TRUE(q1.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q1.next());
    EXPECT_EQ(q1.value(0).toLongLong(), hilo);
    EXPECT_EQ(guion.pedidos().size(), 0u);
}

// Changing the user keeps the profile of the connection in use and locks the choice, so only user
// and password can be entered.
TEST_F(FrmConexionTest, CambiarUsuarioEligeElPerfilDeLaConexionEnUso)
{
    ASSERT_TRUE(MostrarConexionPrevia());
    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cambiar de usuario"));
        EXPECT_EQ(f->CmbConexiones->currentText(), QStringLiteral("Prueba"));
        EXPECT_FALSE(f->CmbConexiones->isEnabled());
        EXPECT_TRUE(f->CmbUsuario->isEnabled());
        // The user remembered last comes preselected, the password is empty.
        EXPECT_EQ(f->CmbUsuario->currentText(), QStringLiteral("juan"));
        EXPECT_TRUE(f->EdPassW->text().isEmpty());
        conectar(f, QStringLiteral("ana"), QStringLiteral("Ana1"));
    });
    TRUsuario u;
    ASSERT_TRUE(MostrarConexion(MCCambiarUsr, u)) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(u.Usuario, QStringLiteral("ana"));
    EXPECT_TRUE(conexion()->isConnected());
    EXPECT_EQ(conexion()->database(), databaseName());
    ASSERT_TRUE(RecordarUsuarioAceptado(u.Usuario));
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    // The accepted name is added after the one already there: "juan" from the first log-in, then
    // "ana".
    EXPECT_EQ(a.UsuariosConexion(m_idPerfil),
        (QStringList { QStringLiteral("juan"), QStringLiteral("ana") }));
}

// With no profiles the editor opens by itself and, once closed, leaves a dialog where the database
// has to be typed. Each window has its own script, and both must be registered before the call
// that opens them.
TEST_F(FrmConexionTest, SinPerfilesAbreElEditorYSeConectaConLaBaseTipeada)
{
    FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Vacio.db")));
    MsjGuion guion;
    bool editorVisto = false;
    dialogos::AlMostrarse<TFrmConexionesABM>([&](TFrmConexionesABM *f) {
        editorVisto = true;
        QTest::keyClick(f->GrdConexiones, Qt::Key_Escape);
    });
    dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
        EXPECT_EQ(f->CmbConexiones->count(), 0);
        EXPECT_FALSE(f->CmbConexiones->isEnabled());
        EXPECT_TRUE(f->EdDB->hasFocus());
        // Only the visible name is typed; the prefix is added on the way to databaseName(), just
        // as with a profile.
        dialogos::Escribir(f->EdDB, m_nombreVisible);
        conectar(f, QStringLiteral("juan"), QStringLiteral("j1"));
    });
    TRUsuario u;
    ASSERT_TRUE(MostrarConexion(MCConectar, u)) << guion.textos().join(u'|').toStdString();
    EXPECT_TRUE(editorVisto);
    // The workstation's default server and port.
    EXPECT_EQ(conexion()->server(), m_server.host);
    EXPECT_EQ(conexion()->port(), m_server.port);
    EXPECT_EQ(conexion()->database(), databaseName());
}

// Leaves the dialog unattended and measures how long it takes to give up, first alone and then
// with the profile editor open on top.
TEST_F(FrmConexionTest, SeCancelaSolaAlVencerElTiempo)
{
    FijarIntervaloCancelacionConexion(300);
    TRUsuario u;
    u.Usuario = QStringLiteral("nadie");
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(MostrarConexion(MCConectar, u));
    // The lower limit sits a little under the 300 ms because timers may fire slightly early; the
    // upper one is wide to allow for a slow machine.
    EXPECT_GE(reloj.elapsed(), 250);
    EXPECT_LT(reloj.elapsed(), 4000);
    EXPECT_EQ(u.Usuario, QStringLiteral("nadie"));
    EXPECT_FALSE(conexion()->isConnected());

    // The time does not run while the user is in the profile editor opened from the dialog (no
    // profiles yet): the editor stays open past three intervals and a third, and the dialog gives
    // up only a whole interval after the editor closed, whatever the phase of its clock.
    FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Vacio.db")));
    bool editorAbiertoTrasElPlazo = false;
    dialogos::AlMostrarse<TFrmConexionesABM>([&](TFrmConexionesABM *e) {
        // One second is longer than three intervals of 300 ms. qWait() keeps handling events, so a
        // clock still running would have its chance to fire.
        QTest::qWait(1000);
        editorAbiertoTrasElPlazo = e->isVisible();
        e->reject();
    });
    reloj.restart();
    EXPECT_FALSE(MostrarConexion(MCConectar, u));
    EXPECT_TRUE(editorAbiertoTrasElPlazo);
    // The second spent in the editor plus almost a whole interval: the wait must start afresh when
    // the editor closes and not resume with what was left.
    EXPECT_GE(reloj.elapsed(), 1000 + 250);
    EXPECT_LT(reloj.elapsed(), 6000);
}

// Both routes to the server must end in the same message with the database, host and port,
// although the server refuses each for its own reason.
TEST_F(FrmConexionTest, UnaBaseQueNoExisteSeNombraEnElMensaje)
{
    // Through the server's own account (the server says "unknown database") and through the
    // derived connection account, which exists only with its database.
    for (const bool cuentaDerivada : { false, true }) {
        SCOPED_TRACE(cuentaDerivada ? "cuenta derivada" : "cuenta del servidor");
        if (cuentaDerivada)
            FijarCuentaConexion({});
        MsjGuion guion;
        dialogos::AlMostrarse<TFrmConexion>([&](TFrmConexion *f) {
            conectar(f, QStringLiteral("maria"), QStringLiteral("Clave1"), QStringLiteral("Otra"));
            EXPECT_TRUE(f->isVisible());
            // Unlike an empty field, a database that does not exist costs an attempt, so 3 becomes
            // 2.
            EXPECT_EQ(f->FRetries, 2);
            QTest::mouseClick(f->BtnSalir, Qt::LeftButton);
        });
        TRUsuario u;
        EXPECT_FALSE(MostrarConexion(MCConectar, u));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("La base de datos \"inexistente\" no existe en el "
                                         "servidor %1:%2.")
                              .arg(m_server.host)
                              .arg(m_server.port) });
        // No log-in succeeded, so no name is waiting to be accepted and the call has to refuse.
        EXPECT_FALSE(RecordarUsuarioAceptado(QStringLiteral("maria")));
    }
}
