// The start of the program, offscreen, driven as a user would through the connection dialog:
// the log-in loop with its three attempts, the version check, the first administrator, the
// start of the session up to the main window; the database that a fresh installation gets
// without anybody asked; the administration switch and the command-line options.

#include "foundation/dtmodescalares.h"
#include "foundation/kzwindows.h"
#include "session/basesytablas.h"
#include "session/conexionservidor.h"
#include "session/creacionbase.h"
#include "session/cuentaconexion.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/variableentorno.h"

#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kClaveIncorrecta
    = QStringLiteral("El Nombre de Usuario o la contraseña, sin incorrectos");

using testsupport::VariableEntorno;

using ArranqueTest = PrincipalTest;

int contar(const QStringList &textos, const QString &texto)
{
    return int(textos.count(texto));
}

} // namespace

TEST_F(ArranqueTest, LogInLoopGivesThreeAttemptsAndCancelEndsIt)
{
    struct Caso
    {
        const char *nombre;
        std::deque<TRespuestaConexion> respuestas;
        bool entra;
        int dialogos;
        int errores;
    };
    const TRespuestaConexion bien { QStringLiteral("admin"), QStringLiteral("admin") };
    const TRespuestaConexion mal { QStringLiteral("admin"), QStringLiteral("otra") };
    const TRespuestaConexion nadie { QStringLiteral("nadie"), QStringLiteral("admin") };
    const TRespuestaConexion esc { {}, {}, true };
    const Caso casos[] = {
        { "a la primera", { bien }, true, 1, 0 },
        { "clave mal dos veces", { mal, nadie, bien }, true, 3, 2 },
        { "tres fallos", { mal, mal, mal }, false, 3, 3 },
        { "cancela", { esc }, false, 1, 0 },
        { "falla y cancela", { mal, esc }, false, 2, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        guion.noLanzarAlTerminar();
        ConductorConexion conductor(c.respuestas);
        EXPECT_EQ(IniciarSesion(), c.entra);
        EXPECT_EQ(conductor.Mostrados(), c.dialogos);
        EXPECT_EQ(conductor.Sobrantes(), 0);
        EXPECT_EQ(contar(guion.textos(), kClaveIncorrecta), c.errores)
            << t(guion.textos().join(u'|'));
        EXPECT_EQ(VentanaPrincipal() != nullptr, c.entra);
        // Stopping by itself is explained; the user's own Cancel needs no message.
        const bool agotado = !c.entra && c.errores == 3;
        EXPECT_EQ(guion.textos().contains(QStringLiteral(
                      "Se agotaron los 3 intentos de ingreso. El sistema se cerrará.")),
            agotado)
            << t(guion.textos().join(u'|'));
        if (c.entra) {
            // The first log-in on an empty Usuarios created the administrator it used.
            EXPECT_EQ(UsuarioActual.Usuario.toLower(), QStringLiteral("admin"));
            EXPECT_EQ(UsuarioActual.IdPerfil, 1);
            EXPECT_EQ(GetIdEntidad(), 5);
            EXPECT_EQ(GetIdSucursal(), 1);
            EXPECT_TRUE(VentanaPrincipal()->isVisible());
            EXPECT_EQ(VentanaPrincipal()->objectName(), QStringLiteral("FrmPrincipal"));
        }
        FinalizarSistema();
        PrepararSistema();
        FijarFuentePrefijoDB([] { return QStringLiteral("c"); }, [] { return QString(); });
    }
    // Only the successful sessions wrote their start.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Inicio de sesion'").toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Usuarios WHERE Estado <> 22").toInt(), 1);
    const QStringList log = lineasLog();
    EXPECT_EQ(log.count(QStringLiteral("Inició Aplicación. Modo Cloud")), 2) << t(log.join(u'\n'));
    // The entity has the set of every article after its first start, once, though it started
    // twice.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos_Conjuntos WHERE Id_Entidad = 5 AND "
                    "CodConjunto = 0 AND Nombre = 'Todos los Artículos' AND "
                    "ConjuntoRubros = '0-2047'")
                  .toInt(),
        1);
}

TEST_F(ArranqueTest, NoEntityChosenEndsTheStartAfterTheLogIn)
{
    m_eleccionOk = false;
    MsjGuion guion;
    ConductorConexion conductor({ { QStringLiteral("admin"), QStringLiteral("admin") } });
    EXPECT_FALSE(IniciarSesion());
    EXPECT_EQ(m_elecciones, 1);
    EXPECT_EQ(VentanaPrincipal(), nullptr);
    EXPECT_EQ(guion.textos().last(),
        QStringLiteral("No se eligió la Entidad y Sucursal de trabajo. El sistema se cerrará."));
    EXPECT_TRUE(lineasLog().contains(
        QStringLiteral("Fin del inicio: No se eligió la Entidad y Sucursal de trabajo.")))
        << t(lineasLog().join(u'\n'));
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Inicio de sesion'").toInt(), 0);
}

TEST_F(ArranqueTest, VersionMismatchLetsOnlyTheSupervisorGoOn)
{
    exec("DELETE FROM DBInfo");
    exec("INSERT INTO DBInfo (Version) VALUES ('0.0.1-vieja')");
    for (const bool esSupervisor : { false, true }) {
        SCOPED_TRACE(esSupervisor ? "supervisor" : "usuario");
        supervisor(esSupervisor);
        MsjGuion guion;
        guion.noLanzarAlTerminar();
        ConductorConexion conductor({ { QStringLiteral("admin"), QStringLiteral("admin") } });
        EXPECT_EQ(IniciarSesion(), esSupervisor);
        ASSERT_FALSE(guion.pedidos().empty());
        EXPECT_EQ(guion.pedidos().front().tipo, MsjTipo::Error);
        EXPECT_TRUE(guion.pedidos().front().texto.startsWith(
            QStringLiteral("Se han encontrado diferencias de versiónes entre el ejecutable ")))
            << t(guion.pedidos().front().texto);
        // Refused before the user check: no administrator was created for nobody.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Usuarios").toInt(), esSupervisor ? 1 : 0);
        FinalizarSistema();
        PrepararSistema();
        FijarFuentePrefijoDB([] { return QStringLiteral("c"); }, [] { return QString(); });
    }
    // An empty DBInfo takes the program's version and lets everybody in.
    supervisor(false);
    exec("DELETE FROM DBInfo");
    MsjGuion guion;
    ConductorConexion conductor({ { QStringLiteral("admin"), QStringLiteral("admin") } });
    EXPECT_TRUE(IniciarSesion()) << t(guion.textos().join(u'|'));
    EXPECT_EQ(valor("SELECT Version FROM DBInfo").toString(), GetVersionPrograma());
}

TEST_F(ArranqueTest, CreateDbSwitchIsReadFromTheFirstParameterOnly)
{
    struct Caso
    {
        QStringList argumentos;
        bool atiende;
    };
    const Caso casos[] = {
        { { "corvanta" }, false },
        { { "corvanta", "/CREARDB" }, true },
        { { "corvanta", "/creardb" }, true },
        { { "corvanta", "--quit-after", "/CREARDB" }, false },
        { { "corvanta", "/CREARDBX" }, false },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        // A port remembered from an earlier run of the private server is stale.
        KZWinReg->WRegSetDefServer(QStringLiteral("127.0.0.1"));
        KZWinReg->WRegSetDefPort(1);
        // The administrator's log-in is offered; Esc leaves the tool closed.
        ConductorConexion conductor({ { {}, {}, true } });
        EXPECT_EQ(ProcesarParametroCrearDB(c.argumentos), c.atiende) << t(c.argumentos.join(' '));
        EXPECT_EQ(conductor.Mostrados(), c.atiende ? 1 : 0) << t(c.argumentos.join(' '));
        // The tool's log-in goes to the server the environment names.
        if (c.atiende) {
            const TParametrosServidor entorno = ParametrosServidorDelEntorno(KZWinReg.get());
            ASSERT_EQ(entorno.Origen, QStringLiteral("entorno"));
            EXPECT_EQ(KZWinReg->WRegGetDefPort(), QString::number(entorno.Puerto));
        }
    }
    EXPECT_EQ(lineasLog().count(QStringLiteral("Inició Aplicación. Modo Developer")), 2);
}

TEST_F(ArranqueTest, QuitAfterOptionIsReadStrictly)
{
    struct Caso
    {
        QStringList argumentos;
        bool ok;
        int ms;
    };
    const Caso casos[] = {
        { { "corvanta" }, true, -1 },
        { { "corvanta", "--quit-after", "5000" }, true, 5000 },
        { { "corvanta", "--quit-after=250" }, true, 250 },
        { { "corvanta", "/CREARDB", "--quit-after", "0" }, true, 0 },
        { { "corvanta", "--quit-after" }, false, -1 },
        { { "corvanta", "--quit-after", "-5" }, false, -1 },
        { { "corvanta", "--quit-after", "5s" }, false, -1 },
    };
    for (const Caso &c : casos) {
        TOpcionesInicio o;
        QString error;
        EXPECT_EQ(LeerOpcionesInicio(c.argumentos, o, &error), c.ok) << t(c.argumentos.join(' '));
        EXPECT_EQ(o.SalirDespuesMs, c.ms) << t(c.argumentos.join(' '));
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}

// A fresh installation: the company database, its connection account and a first profile are
// made without asking anybody; the next start finds them and leaves them alone.
TEST_F(ArranqueTest, FirstStartPreparesDatabaseAccountAndProfileWithoutAsking)
{
    const QString empresa = testsupport::uniqueDatabaseName(QStringLiteral("i"));
    EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"), empresa);
    // An installation code of its own: no other database of the installation is on the server.
    EscribirIniString(IniSeccion, QStringLiteral("CodigoSistema"),
        QStringLiteral("k%1").arg(QCoreApplication::applicationPid()));
    RegistrarFuentePrefijoDB();
    const QString base = NombreBaseEmpresa();
    FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Vacio.db")));
    KZWinReg->WRegSetDefServer(QStringLiteral("otro"));
    const QByteArray puerto = QByteArray::number(m_server.port);
    VariableEntorno host("CORVANTA_DB_HOST", m_server.host.toUtf8());
    VariableEntorno port("CORVANTA_DB_PORT", puerto);
    VariableEntorno user("CORVANTA_DB_USER", m_server.user.toUtf8());
    VariableEntorno pass("CORVANTA_DB_PASSWORD", m_server.password.toUtf8());
    auto limpiar = [&] {
        QSqlQuery q(db());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(base)));
    };
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        MsjGuion guion;
        const bool ok = PrepararBaseInicial();
        if (!ok)
            limpiar();
        ASSERT_TRUE(ok) << t(guion.textos().join(u'|'));
        EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
        EXPECT_FALSE(DtMod->MyConnection->isConnected());
        EXPECT_EQ(KZWinReg->WRegGetDefServer(), m_server.host);
        EXPECT_EQ(KZWinReg->WRegGetDefPort(), QString::fromLatin1(puerto));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                       "SCHEMA_NAME = '%1'")
                            .arg(base))
                      .toInt(),
            1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'")
                            .arg(CuentaConexion(base)))
                      .toInt(),
            1);
        TArchivoConexiones a;
        ASSERT_TRUE(a.Abrir());
        const QList<TRConexion> perfiles = a.Conexiones(false);
        ASSERT_EQ(perfiles.size(), 1);
        EXPECT_EQ(NombreBaseConexion(ArmaPrefijoDB(), perfiles.first().DB), base);
        EXPECT_TRUE(perfiles.first().Server.isEmpty());
    }
    const QStringList log = lineasLog();
    EXPECT_EQ(log.filter(QStringLiteral("Se creó la base de datos ") + base).size(), 1)
        << t(log.join(u'\n'));
    EXPECT_EQ(log.filter(QStringLiteral("Se creó el usuario de conexión")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("Se usa la base de datos existente ") + base).size(), 1);

    // The installation got a random key of its own, once, in an ini only its owner can read;
    // the account's password follows it, and the built-in key no longer opens the account.
    const QString clave = LeerIniString(IniSeccion, QStringLiteral("ClaveCuentaConexion"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(clave).hasMatch())
        << t(clave);
    EXPECT_EQ(log.filter(QStringLiteral("Se generó la clave de la instalación")).size(), 1);
    const QFile::Permissions otros
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(IniFileName) & otros, QFile::Permissions());
    const QString cuenta = CuentaConexion(base);
    for (const auto &[claveCuenta, abre] : { std::pair { ClaveUsuarioConexion(cuenta), true },
             std::pair { EncriptarTexto(cuenta), false } }) {
        platform::Connection c;
        c.setServer(m_server.host);
        c.setPort(m_server.port);
        c.setUsername(cuenta);
        c.setPassword(claveCuenta);
        c.setDatabase(base);
        EXPECT_EQ(c.open(), abre) << t(c.lastErrorText());
    }
    limpiar();
}

// A server that already holds databases of the installation: their accounts were made with the
// built-in key, so a new database there keeps it instead of making the others unreachable.
TEST_F(ArranqueTest, AnInstallationWithDatabasesKeepsItsKey)
{
    const QString codigo = QStringLiteral("v%1").arg(QCoreApplication::applicationPid());
    EscribirIniString(IniSeccion, QStringLiteral("CodigoSistema"), codigo);
    EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"),
        testsupport::uniqueDatabaseName(QStringLiteral("n")));
    RegistrarFuentePrefijoDB();
    const QString base = NombreBaseEmpresa();
    const QString vieja = ArmaPrefijoDB() + QStringLiteral("vieja");
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(vieja));
    FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Vacio.db")));
    VariableEntorno host("CORVANTA_DB_HOST", m_server.host.toUtf8());
    VariableEntorno port("CORVANTA_DB_PORT", QByteArray::number(m_server.port));
    VariableEntorno user("CORVANTA_DB_USER", m_server.user.toUtf8());
    VariableEntorno pass("CORVANTA_DB_PASSWORD", m_server.password.toUtf8());
    MsjGuion guion;
    const bool ok = PrepararBaseInicial();
    EXPECT_TRUE(ok) << t(guion.textos().join(u'|'));
    EXPECT_FALSE(HayClaveInstalacion());
    platform::Connection c;
    c.setServer(m_server.host);
    c.setPort(m_server.port);
    c.setUsername(CuentaConexion(base));
    c.setPassword(EncriptarTexto(CuentaConexion(base)));
    c.setDatabase(base);
    EXPECT_TRUE(c.open()) << t(c.lastErrorText());
    c.close();
    QSqlQuery q(db());
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(vieja));
    q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(base)));
}

// Databases made before the installation key existed keep the built-in key's password; with a
// key in the ini, the password, and the database tool's account script, follow it.
TEST_F(ArranqueTest, ConnectionAccountPasswordFollowsTheInstallationKey)
{
    const QString base = QStringLiteral("cvt00_empresa");
    const QString cuenta = CuentaConexion(base);
    EXPECT_FALSE(HayClaveInstalacion());
    EXPECT_EQ(ClaveUsuarioConexion(cuenta), EncriptarTexto(cuenta));
    ASSERT_TRUE(EscribirIniString(IniSeccion, ClaveIniCuentaConexion, QStringLiteral("3f9a")));
    EXPECT_TRUE(HayClaveInstalacion());
    const QString clave = ClaveUsuarioConexion(cuenta);
    EXPECT_NE(clave, EncriptarTexto(cuenta));
    EXPECT_EQ(clave, ClaveUsuarioConexion(cuenta)); // the same on every workstation
    ASSERT_TRUE(EscribirIniString(IniSeccion, ClaveIniCuentaConexion, QStringLiteral("3f9b")));
    EXPECT_NE(ClaveUsuarioConexion(cuenta), clave);
    ASSERT_TRUE(EscribirIniString(IniSeccion, ClaveIniCuentaConexion, QStringLiteral("3f9a")));
    EXPECT_NE(clave, ClaveUsuarioConexion(CuentaConexion(QStringLiteral("cvt00_otra"))));
    QStringList script;
    TBasesYTablas::ArmarScriptUsuarioConexion(base, script);
    EXPECT_TRUE(script.join(u'\n').contains(QStringLiteral("IDENTIFIED BY '%1'").arg(clave)));
}

TEST_F(ArranqueTest, StartWithoutAnyServerAsksForOneAndEndsWhenRefused)
{
    VariableEntorno host("CORVANTA_DB_HOST", {}, false);
    auto vacio
        = std::make_unique<platform::SettingsStore>(m_dir.filePath(QStringLiteral("nada.json")));
    KZWinReg = std::make_unique<TKZWinReg>(*vacio);
    m_store = std::move(vacio);
    int pedidos = 0;
    FijarPedirServidorPuerto([&] {
        ++pedidos;
        return false;
    });
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    EXPECT_FALSE(PrepararBaseInicial());
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(guion.terminaciones(), 1);
    FijarPedirServidorPuerto({});
}

// The key of the stored secrets is the installation's when its ini names one.
TEST_F(ArranqueTest, ScramblingKeyComesFromTheIniWithTheSystemKeyByDefault)
{
    const QString guardado = EncriptarTexto(QStringLiteral("secreto"));
    ASSERT_TRUE(EscribirIniString(
        IniSeccion, QStringLiteral("ClaveEncriptacion"), QStringLiteral("ClaveDelCliente#7")));
    PrepararSistema();
    EXPECT_EQ(ClaveEncriptacion(), QStringLiteral("ClaveDelCliente#7"));
    EXPECT_EQ(DesencriptarTexto(guardado), QStringLiteral("EncrypException"));

    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("ClaveEncriptacion"), QString()));
    PrepararSistema();
    EXPECT_EQ(ClaveEncriptacion(), ClaveEncriptacionDefecto());
    EXPECT_EQ(DesencriptarTexto(guardado), QStringLiteral("secreto"));
}
