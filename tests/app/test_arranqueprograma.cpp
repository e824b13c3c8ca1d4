// The program as shipped: the built corvanta binary starts offscreen on a fresh configuration and
// a fresh database, and its start-up makes what the tests' start-up makes. The e-invoicing
// library is found and registered without anybody's help.

#include "app/complementos.h"
#include "app/subsistemas.h"
#include "companies/serviciosexternosempresas.h"
#include "einvoice-server/tributellib.h"
#include "fiscal/bibliotecafe.h"
#include "foundation/kzlog.h"
#include "platform/audiorecorder.h"
#include "platform/com/classregistry.h"
#include "platform/settingsstore.h"
#include "platform/sound.h"
#include "session/cuentaconexion.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string t(const QString &s)
{
    return s.toStdString();
}

// The program's files in a folder of their own, as an installation would have them: a hard link
// when the file system allows it (the binary is large), a copy otherwise.
bool Instalar(const QString &archivo, const QString &carpeta)
{
    const QString destino = QDir(carpeta).filePath(QFileInfo(archivo).fileName());
    if (::link(QFile::encodeName(archivo).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    return QFile::copy(archivo, destino);
}

// Every key below the classes root of a store, the library's file shown as "<biblioteca>" and
// its folder as "<carpeta>".
QStringList RegistroDeClases(const platform::SettingsStore &s, const QString &biblioteca)
{
    QStringList r;
    QStringList pendientes { platform::com::classesRootKey() };
    while (!pendientes.isEmpty()) {
        const QString clave = pendientes.takeFirst();
        for (const QString &nombre : s.valueNames(clave)) {
            QString v = s.value(clave, nombre).toString();
            v.replace(biblioteca, QStringLiteral("<biblioteca>"));
            v.replace(QFileInfo(biblioteca).absolutePath(), QStringLiteral("<carpeta>"));
            r << clave + QLatin1Char('|') + nombre + QLatin1Char('=') + v;
        }
        for (const QString &sub : s.subKeys(clave))
            pendientes << clave + QLatin1Char('\\') + sub;
    }
    r.sort();
    return r;
}

QStringList LineasLog(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            out << QString::fromLatin1(l.trimmed()).mid(17);
    return out;
}

// Runs the installed program with the arguments; its exit code, standard output and errors.
int Ejecutar(
    const QString &programa, const QStringList &argumentos, QString &salida, QString &errores)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        errores = p.errorString();
        return -1;
    }
    salida = QString::fromLocal8Bit(p.readAllStandardOutput());
    errores = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// WAVE data handed to the sound output.
class SalidaSonido : public platform::SoundOutput
{
public:
    SalidaSonido() { m_anterior = platform::setSoundOutput(this); }
    ~SalidaSonido() override { platform::setSoundOutput(m_anterior); }
    void systemSound(platform::SystemSound) override { }
    void playWave(const QByteArray &wave) override { ondas << wave; }
    QList<QByteArray> ondas;

private:
    platform::SoundOutput *m_anterior = nullptr;
};

} // namespace

// The binary, started as the run command starts it, on an empty configuration folder, an empty
// class registry and a server without its database: it creates the database and its account,
// writes one start-up line with the same modules and subsystems as this test program's start-up,
// and registers the e-invoicing library that lies beside it.
TEST(ProgramaComoSeEntrega, StartsOnAFreshWorkstationWithTheTestsStartUp)
{
    const testsupport::ServerParams servidor = testsupport::serverParams();
    ASSERT_TRUE(servidor.valid());
    QTemporaryDir carpeta(QStringLiteral(CORVANTA_BUILD_DIR "/programa-XXXXXX"));
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_TRUE(Instalar(QStringLiteral(CORVANTA_PROGRAMA), carpeta.path()));
    ASSERT_TRUE(Instalar(testsupport::BibliotecaFEDeLaCompilacion(), carpeta.path()));
    const QString codigo = QStringLiteral("h%1").arg(QCoreApplication::applicationPid());
    {
        QFile ini(carpeta.filePath(QStringLiteral("corvanta.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A system code of its own: the server is shared with the other tests.
        ini.write(QStringLiteral("[Corvanta]\r\nCodigoSistema=%1\r\nBaseEmpresa=humo\r\n")
                      .arg(codigo)
                      .toLatin1());
    }
    const QString home = carpeta.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("CORVANTA_REGISTRY_FILE"));
    entorno.insert(QStringLiteral("CORVANTA_CONFIG_DIR"), home);
    entorno.insert(QStringLiteral("HOME"), home);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programa;
    programa.setProcessEnvironment(entorno);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(carpeta.filePath(QStringLiteral("corvanta")),
        { QStringLiteral("--quit-after"), QStringLiteral("1500") });
    ASSERT_TRUE(programa.waitForStarted(30000)) << t(programa.errorString());
    const bool termino = programa.waitForFinished(240000);
    if (!termino)
        programa.kill();
    const QString salida = QString::fromLocal8Bit(programa.readAll());
    ASSERT_TRUE(termino) << t(salida);
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << t(salida);
    // The log-in dialog that nobody answers is closed: a normal end.
    EXPECT_EQ(programa.exitCode(), 0) << t(salida);

    // The log holds the start-up's line: this process's modules and subsystems, and the library
    // beside the program registered by this start.
    const QString biblioteca = carpeta.filePath(QStringLiteral("libtributel.so"));
    TArranque esperado = ArranqueSistema();
    ASSERT_FALSE(esperado.Modulos.isEmpty());
    ASSERT_FALSE(esperado.Subsistemas.isEmpty());
    EXPECT_TRUE(esperado.Modulos.contains(QStringLiteral("DtModArticulos")));
    EXPECT_TRUE(esperado.BibliotecaFERegistrada) << t(esperado.ErrorBibliotecaFE);
    esperado.BibliotecaFE = biblioteca;
    esperado.BibliotecaFERegistrada = true;
    esperado.ErrorBibliotecaFE.clear();
    const QStringList log = LineasLog(carpeta.filePath(QStringLiteral("corvanta.Log")));
    EXPECT_EQ(log.filter(QStringLiteral("Arranque: ")), QStringList { esperado.LineaLog() })
        << t(log.join(u'\n')) << t(salida);

    // The class registry of the workstation holds the same classes as this process's, pointing
    // at the library beside the program.
    platform::SettingsStore suyo(QDir(home).filePath(QStringLiteral("settings.json")));
    const QStringList registrado = RegistroDeClases(suyo, biblioteca);
    EXPECT_FALSE(registrado.isEmpty());
    EXPECT_EQ(t(registrado.join(u'\n')),
        t(RegistroDeClases(platform::com::registryStore(),
            QFileInfo(testsupport::BibliotecaFEDeLaCompilacion()).absoluteFilePath())
                .join(u'\n')));

    // The database and its connection account were made on the server.
    QSqlDatabase db = testsupport::openServerConnection(QStringLiteral("humo"));
    ASSERT_TRUE(db.isOpen());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE "
                                      "SCHEMA_NAME LIKE '%1%'")
                           .arg(codigo)));
    QStringList bases;
    while (q.next())
        bases << q.value(0).toString();
    ASSERT_EQ(bases.size(), 1) << t(bases.join(u','));
    const QString base = bases.first();
    EXPECT_TRUE(base.endsWith(QStringLiteral("_humo"))) << t(base);
    EXPECT_EQ(log.filter(QStringLiteral("Se creó la base de datos %1 (").arg(base)).size(), 1)
        << t(log.join(u'\n'));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                      "TABLE_SCHEMA = '%1' AND TABLE_NAME IN ('Articulos', "
                                      "'Facturas', 'PuntosDeVentas')")
                           .arg(base)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    const QString cuenta = CuentaConexion(base);
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'").arg(cuenta)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << t(cuenta);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(cuenta));
    q = QSqlQuery();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("humo"));
}

// Where the start-up finds the e-invoicing library, and when it writes the class registry.
TEST(BibliotecaFE, FoundBesideTheProgramOrThroughItsSettingAndRegisteredOnlyWhenNeeded)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QByteArray registroAnterior = qgetenv("CORVANTA_REGISTRY_FILE");
    qputenv("CORVANTA_REGISTRY_FILE",
        QFile::encodeName(carpeta.filePath(QStringLiteral("vacio.json"))));
    const QString programa = carpeta.filePath(QStringLiteral("instalado/corvanta"));
    ASSERT_TRUE(QDir().mkpath(carpeta.filePath(QStringLiteral("instalado"))));
    FijarRutaPrograma(programa);
    const QString junto = carpeta.filePath(QStringLiteral("instalado/libtributel.so"));
    const QString compilada
        = QFileInfo(testsupport::BibliotecaFEDeLaCompilacion()).absoluteFilePath();
    auto registrada = [] { return platform::com::inprocServerPath(tributel::CLSID_wsfev1); };

    // Nothing beside the program, nothing named: said, and nothing written.
    TBibliotecaFE r = PrepararBibliotecaFE();
    EXPECT_TRUE(r.Archivo.isEmpty());
    EXPECT_FALSE(r.Registrada);
    EXPECT_EQ(r.Error,
        QStringLiteral("No se encuentra la biblioteca de factura electrónica %1.").arg(junto));
    EXPECT_TRUE(registrada().isEmpty());

    // Beside the program: the first start registers it, the next ones find it registered.
    ASSERT_TRUE(QFile::copy(compilada, junto));
    r = PrepararBibliotecaFE();
    EXPECT_EQ(r.Archivo, junto);
    EXPECT_TRUE(r.Registrada);
    EXPECT_TRUE(r.Error.isEmpty()) << t(r.Error);
    EXPECT_EQ(registrada(), junto);
    r = PrepararBibliotecaFE();
    EXPECT_EQ(r.Archivo, junto);
    EXPECT_FALSE(r.Registrada);

    // The settings value wins over the folder; a registry naming another file is written again.
    auto &store = platform::com::registryStore();
    ASSERT_TRUE(store.setValue(QStringLiteral("Software\\Tributel"),
        QString::fromLatin1(kValorBibliotecaFE), compilada, platform::SettingsStore::Kind::String));
    r = PrepararBibliotecaFE();
    EXPECT_EQ(r.Archivo, compilada);
    EXPECT_TRUE(r.Registrada);
    EXPECT_EQ(registrada(), compilada);

    // A value naming a missing file is told; the registration in use stays.
    const QString falta = carpeta.filePath(QStringLiteral("otra/libtributel.so"));
    ASSERT_TRUE(store.setValue(QStringLiteral("Software\\Tributel"),
        QString::fromLatin1(kValorBibliotecaFE), falta, platform::SettingsStore::Kind::String));
    r = PrepararBibliotecaFE();
    EXPECT_EQ(r.Archivo, compilada);
    EXPECT_FALSE(r.Registrada);
    EXPECT_EQ(r.Error,
        QStringLiteral("No se encuentra la biblioteca de factura electrónica %1.").arg(falta));
    EXPECT_EQ(registrada(), compilada);

    FijarRutaPrograma(QString());
    qputenv("CORVANTA_REGISTRY_FILE", registroAnterior);
}

// The program does not link the browser engine, the audio modules nor libcurl; installed with its
// two modules it loads both (every symbol they take from the program resolves), and without them it
// says which file is missing.
TEST(ProgramaComoSeEntrega, LoadsThePageAndSoundModulesOnlyFromBesideItWhenAsked)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { QStringLiteral(CORVANTA_PROGRAMA) });
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString enlazadas = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(enlazadas.contains(QStringLiteral("libQt6Widgets"))) << t(enlazadas);
    EXPECT_FALSE(enlazadas.contains(QStringLiteral("WebEngine"))) << t(enlazadas);
    EXPECT_FALSE(enlazadas.contains(QStringLiteral("Multimedia"))) << t(enlazadas);
    EXPECT_FALSE(enlazadas.contains(QStringLiteral("libcurl"))) << t(enlazadas);

    QTemporaryDir carpeta(QStringLiteral(CORVANTA_BUILD_DIR "/programa-XXXXXX"));
    ASSERT_TRUE(carpeta.isValid());
    const QString programa = carpeta.filePath(QStringLiteral("corvanta"));
    ASSERT_TRUE(Instalar(QStringLiteral(CORVANTA_PROGRAMA), carpeta.path()));
    QString salida, errores;
    EXPECT_EQ(
        Ejecutar(programa, { QStringLiteral("--verificar-complementos") }, salida, errores), 1)
        << t(errores);
    EXPECT_EQ(salida.trimmed().split(u'\n'),
        (QStringList { QStringLiteral("No se encuentra la biblioteca de páginas web %1.")
                           .arg(carpeta.filePath(QStringLiteral("libcorvanta_navegador.so"))),
            QStringLiteral("No se encuentra la biblioteca de sonido %1.")
                .arg(carpeta.filePath(QStringLiteral("libcorvanta_multimedia.so"))) }))
        << t(salida);

    for (const char *modulo : { "libcorvanta_navegador.so", "libcorvanta_multimedia.so" })
        ASSERT_TRUE(Instalar(
            QStringLiteral(CORVANTA_BUILD_DIR "/") + QLatin1String(modulo), carpeta.path()))
            << modulo;
    EXPECT_EQ(
        Ejecutar(programa, { QStringLiteral("--verificar-complementos") }, salida, errores), 0)
        << t(errores);
    EXPECT_EQ(salida.trimmed().split(u'\n'),
        (QStringList { QStringLiteral("libcorvanta_navegador.so: cargado"),
            QStringLiteral("libcorvanta_multimedia.so: cargado") }))
        << t(salida);
}

// The start-up provides the pages and the voice-note device: without their module beside the
// program, opening a page tells which file is missing (or why it does not load) and shows
// nothing, recording is refused as on a workstation without sound input, and a note still plays
// through the sound output.
TEST(Complementos, AMissingModuleIsToldWhenItsPageOpensAndVoiceNotesFallBack)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    FijarRutaPrograma(carpeta.filePath(QStringLiteral("corvanta")));
    const QString navegador = carpeta.filePath(QStringLiteral("libcorvanta_navegador.so"));
    EXPECT_EQ(RutaComplemento(QStringLiteral("libcorvanta_navegador.so")), navegador);
    MsjGuion guion;

    ServiciosExternosEmpresas().MostrarConstanciaCUIT(TREmpresa());
    ServiciosNavegadorComprobantes().MostrarWebVerificaCAIE(QStringLiteral("https://x/"), QString(),
        QString(), QString(), QString(), QString(), 0, 0, 0, TImporte());
    const QString falta
        = QStringLiteral("No se encuentra la biblioteca de páginas web %1.").arg(navegador);
    EXPECT_EQ(guion.textos(), (QStringList { falta, falta }));

    // A file that is not a library: told with the loader's reason.
    {
        QFile f(navegador);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una biblioteca");
    }
    guion.limpiar();
    QString error;
    EXPECT_FALSE(CargarComplementoNavegador(&error));
    ServiciosExternosEmpresas().MostrarConstanciaCUIT(TREmpresa());
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(
        QStringLiteral("No se puede cargar la biblioteca de páginas web %1: ").arg(navegador)))
        << t(guion.textos().first());
    EXPECT_EQ(guion.textos().first(), error);

    SalidaSonido sonido;
    QString motivo;
    EXPECT_FALSE(platform::audioRecorder().startRecording(&motivo));
    EXPECT_EQ(motivo, QStringLiteral("No hay un dispositivo de grabación de sonido disponible."));
    EXPECT_FALSE(platform::audioRecorder().isRecording());
    EXPECT_TRUE(platform::audioRecorder().stopRecording().isEmpty());
    QByteArray onda = QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WAVE");
    onda.resize(44);
    platform::audioRecorder().play(onda);
    EXPECT_EQ(sonido.ondas, QList<QByteArray> { onda });
    FijarRutaPrograma(QString());
}
