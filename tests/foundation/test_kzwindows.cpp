/*
 * Tests the routines that touch the system around the program: folders, file versions, file lists,
 * hashes, sounds, child processes, theme colours, font settings and embedded resources. Each test
 * gets a temporary folder with its own ini file and log, set up before the body and undone after
 * it. Sounds are caught by a recorder in place of the real output, and documents by a replacement
 * opener, so nothing is heard or opened. These replacements are process-wide, which is why each
 * one keeps the previous value and puts it back.
 */
#include "foundation/kzwindows.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzresource.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/gradientpanel.h"
#include "platform/settingsstore.h"
#include "platform/sound.h"
#include "tests/foundation/archivos_prueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using archivos::escribir;
using archivos::leer;

// Records what would have sounded.
class SonidosGrabados : public platform::SoundOutput
{
public:
    // Recording lasts as long as the object lives: the constructor takes over the shared output
    // and the destructor gives it back. Recorders must therefore end in the reverse order of their
    // creation, as local variables do.
    SonidosGrabados() { m_anterior = platform::setSoundOutput(this); }
    ~SonidosGrabados() override { platform::setSoundOutput(m_anterior); }
    void systemSound(platform::SystemSound kind) override { sistema.push_back(kind); }
    void playWave(const QByteArray &wave) override { ondas.push_back(wave); }

    // System sounds and waves go into separate lists, so the order between the two kinds is not
    // recorded.
    std::vector<platform::SystemSound> sistema;
    std::vector<QByteArray> ondas;

private:
    platform::SoundOutput *m_anterior = nullptr;
};

// An ini file of its own beside a program path in a temporary folder.
class ConIni : public ::testing::Test
{
protected:
    // The program path comes first because the ini file and the log are placed by it. If an ASSERT
    // fails here, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FijarRutaPrograma(dir.filePath("Corvanta"));
        InicializarIni();
        InicializarLog(); // the log lines of these routines land in this folder
    }
    // Undoes the setup in reverse, so the log and the ini close while the program path is still
    // valid. The resource folder is reset too, as some tests change it.
    void TearDown() override
    {
        FinalizarLog();
        FinalizarIni();
        FijarRutaPrograma(QString());
        FijarCarpetaRecursos(QString());
    }
    // Mutes by writing the ini setting that the sound routines obey. A failed ASSERT in here
    // leaves this helper only, and the calling test goes on.
    void silenciar(bool mudo)
    {
        ASSERT_TRUE(EscribirIniString(IniSeccion, "SoundsMute", mudo ? "SI" : "NO"));
    }

    QTemporaryDir dir;
};

using KzWinTools = ConIni;
using KzResource = ConIni;

// Mark of a version, put together at run time so that this test's own binary does not carry it.
QByteArray marcaVersion(const QByteArray &version)
{
    // The first two literals are kept apart because E is a hex digit and would otherwise be read
    // as part of the \x7F escape. The zero byte after the version marks its end, so "resto" must
    // not show up in the result.
    return QByteArray("\x7F"
                      "ELF basura\0",
               11)
        + QByteArray("KzVersion") + "Archivo=" + version + QByteArray(1, '\0') + "resto";
}

} // namespace

TEST_F(KzWinTools, TemporaryFolderIsCreatedWhenMissing)
{
    // A variable that isn't set gives a null array, while one set to nothing gives an empty one.
    // The null test below uses this to restore the exact earlier state, and does so before the
    // first check.
    const QByteArray antes = qgetenv("TMPDIR");
    const QString pedido = dir.filePath("tmp nuevo/sub");
    qputenv("TMPDIR", QFile::encodeName(pedido));
    const QString temp = GetDirTemp();
    if (antes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
    EXPECT_EQ(temp, QDir(pedido).absolutePath() + "/");
    EXPECT_TRUE(QFileInfo(pedido).isDir());

    EXPECT_TRUE(GetDirTemp().endsWith('/'));
    EXPECT_TRUE(QFileInfo(GetDirSistema()).isDir());
    EXPECT_TRUE(QFileInfo(GetDirWindows()).isDir());

    const QString usuario = GetNombreUsuarioWindows();
    EXPECT_FALSE(usuario.isEmpty());
    EXPECT_LE(usuario.size(), 254);
    EXPECT_FALSE(usuario.contains(QChar(0)));
    EXPECT_FALSE(GetNombreComputadora().contains(QChar(0)));
}

TEST_F(KzWinTools, FileVersionFromTheMarkOrEmpty)
{
    // The running test binary links this unit, so it carries the mark too.
    FijarRutaPrograma(QString());
    EXPECT_EQ(GetVersionPrograma(), VersionCompilada());
    EXPECT_EQ(GetVersionArchivo(RutaPrograma()), VersionCompilada());
    FijarRutaPrograma(dir.filePath("Corvanta"));

    struct Case
    {
        const char *archivo;
        QByteArray contenido;
        const char *version;
    };
    // A mark with a malformed version doesn't end the search: 2.x.4 is passed over and the next
    // mark gives 7.8.9.10. Four numbers are required, so 1.2.3 counts as no version.
    const Case cases[] = {
        { "con.so", marcaVersion("2.3.40.5"), "2.3.40.5" },
        { "mala.so", marcaVersion("2.x.4") + marcaVersion("7.8.9.10"), "7.8.9.10" },
        { "incompleta.so", marcaVersion("1.2.3"), "" },
        { "sin.txt", "texto sin versión", "" },
        { "vacio.bin", QByteArray(), "" },
    };
    for (const Case &c : cases) {
        escribir(dir.filePath(c.archivo), c.contenido);
        EXPECT_EQ(GetVersionArchivo(dir.filePath(c.archivo)), QString(c.version)) << c.archivo;
    }
    EXPECT_EQ(GetVersionArchivo(dir.filePath("no-existe.exe")), QString());
    EXPECT_EQ(GetVersionArchivo(dir.path()), QString());
}

TEST_F(KzWinTools, FileListsLeaveFoldersOut)
{
    const QString c = dir.filePath("lista/");
    for (const char *f : { "facturas.pdf", "notas.txt", ".oculto.pdf", "a.b.pdf", "sub/x.pdf" })
        escribir(c + f, "x");

    // The list starts with a junk entry to show that the call replaces the contents and doesn't
    // append. The results are sorted because the order of a folder listing isn't fixed.
    QStringList lista { "basura" };
    ListarArchivos(c, "*", lista);
    lista.sort();
    EXPECT_EQ(lista, (QStringList { ".oculto.pdf", "a.b.pdf", "facturas.pdf", "notas.txt" }));
    ListarArchivos(c, "*.pdf", lista);
    lista.sort();
    EXPECT_EQ(lista, (QStringList { ".oculto.pdf", "a.b.pdf", "facturas.pdf" }));
    ListarArchivos(dir.filePath("no-existe/"), "*", lista);
    EXPECT_TRUE(lista.isEmpty());

    TArrayArchivos arr;
    arr.fill("basura");
    // The last argument chooses the form of the name: true gives the full path, false the name
    // without its last extension, so a.b.pdf becomes a.b. The junk fill shows that the entry after
    // the last name is emptied.
    EXPECT_EQ(ListarArchivosEnArray(dir.filePath("lista"), "f*.pdf", arr, false), 1);
    EXPECT_EQ(arr[0], QString("facturas"));
    EXPECT_TRUE(arr[1].isEmpty());
    EXPECT_EQ(ListarArchivosEnArray(dir.filePath("lista"), "a*", arr, true), 1);
    EXPECT_EQ(arr[0], c + "a.b.pdf");
    EXPECT_EQ(ListarArchivosEnArray(dir.filePath("lista"), "a*", arr, false), 1);
    EXPECT_EQ(arr[0], QString("a.b"));

    // More than the array holds: 255 names, the rest dropped.
    const QString muchos = dir.filePath("muchos/");
    for (int i = 0; i < 300; ++i)
        escribir(muchos + QString("f%1.frm").arg(i, 3, 10, QChar('0')), "x");
    EXPECT_EQ(ListarArchivosEnArray(muchos, "*.frm", arr, false), 255);
    EXPECT_FALSE(arr[254].isEmpty());
}

TEST_F(KzWinTools, Md5OfAFile)
{
    struct Case
    {
        QByteArray contenido;
        const char *md5;
    };
    // The last row has no digest of its own and is compared with Qt's hash of the same 3,000,000
    // bytes. The first row is an empty file, which still has a valid digest.
    const Case cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { QByteArray(3000000, 'a'), "" }, // only checks a large file is read whole
    };
    for (const Case &c : cases) {
        escribir(dir.filePath("m.txt"), c.contenido);
        const QString md5 = GetMD5Archivo(dir.filePath("m.txt"));
        EXPECT_EQ(md5.size(), 32);
        if (*c.md5)
            EXPECT_EQ(md5, QString(c.md5));
        else
            EXPECT_EQ(md5,
                QString::fromLatin1(QCryptographicHash::hash(c.contenido, QCryptographicHash::Md5)
                                        .toHex()
                                        .toUpper()));
    }
    EXPECT_THROW(GetMD5Archivo(dir.filePath("no-existe.txt")), EInOutError);
}

TEST_F(KzWinTools, BeepsByKindAndSilenceWhenMuted)
{
    using S = platform::SystemSound;
    SonidosGrabados grab;
    silenciar(false);
    // Kinds 0 to 4 each have their own sound. Any other number tried, 5 and 200, falls back to the
    // plain beep.
    for (quint8 k : { 0, 1, 2, 3, 4, 5, 200 })
        BeepPorTipo(k);
    EXPECT_EQ(grab.sistema,
        (std::vector<S> {
            S::Warning, S::Error, S::Information, S::Question, S::Default, S::Beep, S::Beep }));

    silenciar(true);
    grab.sistema.clear();
    BeepPorTipo(1);
    EXPECT_TRUE(grab.sistema.empty());
}

TEST_F(KzWinTools, ProgramsRunWithLiteralArgumentsNeverThroughAShell)
{
    SonidosGrabados grab;
    silenciar(false);
    const QString salida = dir.filePath("salida.txt");
    const QString marca = dir.filePath("pwned");
    const QStringList args = { "a b", "x\"y'z", "; touch " + marca, "$(touch " + marca + ")" };
    // After the script, sh takes the next argument as $0, here the output file, and the others as
    // "$@". The script prints each argument on its own line, so a shell that split or ran one
    // would change the file or create the marker. The exit code 4 shows that the child's own code
    // is returned.
    const QStringList eco
        = QStringList { "-c", "printf '%s\\n' \"$@\" > \"$0\"; exit 4", salida } + args;

    EXPECT_EQ(EjecutarYEsperar("/bin/sh", eco, TModoVentana::Normal, true), 4);
    EXPECT_EQ(QString::fromUtf8(leer(salida)), args.join('\n') + '\n');
    EXPECT_FALSE(QFileInfo::exists(marca));
    EXPECT_EQ(grab.sistema, std::vector<platform::SystemSound> { platform::SystemSound::Default });

    // With false the call returns at once with the "still active" code, while the child sleeps on.
    EXPECT_EQ(EjecutarYEsperar("/bin/sh", { "-c", "sleep 0.1" }, TModoVentana::Oculta, false),
        CodigoProcesoActivo);
    EXPECT_EQ(EjecutarYEsperar(dir.filePath("no-existe"), {}, TModoVentana::Normal, true),
        CodigoProcesoNoIniciado);

    // The hidden command needs a form and a program.
    QWidget form;
    const QString oculto = dir.filePath("oculto.txt");
    EXPECT_FALSE(EjecutarComandoOculto(nullptr, "/bin/sh", { "-c", "echo x > \"$0\"", oculto }));
    EXPECT_FALSE(EjecutarComandoOculto(&form, "  ", {}));
    EXPECT_FALSE(EjecutarComandoOculto(&form, dir.filePath("no-existe"), {}));
    ASSERT_TRUE(EjecutarComandoOculto(&form, "/bin/sh", { "-c", "echo 'a;b' > \"$0\"", oculto }));
    QElapsedTimer t;
    // The hidden command isn't waited for, so the file is polled for up to five seconds. The
    // refused calls above must have written nothing, or an "x" could show up here.
    t.start();
    while (leer(oculto).isEmpty() && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(leer(oculto), QByteArray("a;b\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));

    // A document is opened only with a form and when it exists.
    QStringList abiertos;
    auto previo = FijarAbridorArchivos([&](const QString &a) {
        abiertos << a;
        return true;
    });
    AbrirArchivo(nullptr, salida);
    AbrirArchivo(&form, dir.filePath("no-existe.pdf"));
    AbrirArchivo(&form, salida);
    FijarAbridorArchivos(previo);
    EXPECT_EQ(abiertos, QStringList { salida });
}

TEST_F(KzWinTools, ThemeColoursReachEveryGradientOfTheForm)
{
    // The grandchild sits under a plain widget, so the search has to go through widgets that
    // aren't gradients, and it has to include the form itself. The children belong to their
    // parents and are deleted with the form.
    platform::GradientPanel form;
    auto *hijo = new platform::GradientPanel(&form);
    auto *otro = new QWidget(&form);
    auto *nieto = new platform::GradientPanel(otro);
    for (auto *g : { &form, hijo, nieto })
        g->setColors(Qt::black, Qt::black);
    AplicarColoresGradiente(&form);
    for (auto *g : { &form, hijo, nieto }) {
        EXPECT_EQ(g->startColor(), ColorTemaInicio());
        EXPECT_EQ(g->endColor(), ColorTemaFin());
    }
    AplicarColoresGradiente(nullptr);
}

TEST_F(KzWinTools, FontRegistrationGoesToTheSettingsStore)
{
    RegistrarFuente("Code 2 of 5 interleaved", "code25I.ttf");
    // Follows the store in use: the one of the global registry object if it exists, otherwise the
    // user's.
    platform::SettingsStore &s = KZWinReg ? KZWinReg->store() : platform::SettingsStore::user();
    EXPECT_EQ(s.value(platform::registryPath(platform::RegistryRoot::LocalMachine,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"),
                   "Code 2 of 5 interleaved")
                  .toString(),
        QString("code25I.ttf"));
    InstalarFuenteCodigoBarras(); // nothing to do on this platform; must not fail
}

TEST_F(KzResource, SoundsPlayFromResourcesUnlessMuted)
{
    // The program's own sounds: embedded WAVE data.
    auto embebido = [](const char *nombre) {
        QFile f(QStringLiteral(":/recursos/%1.wav").arg(QLatin1String(nombre)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray error1 = embebido("Error1");
    const QByteArray confirm1 = embebido("Confirm1");
    for (const QByteArray &onda : { error1, confirm1 }) {
        // A plain WAVE header takes 44 bytes, so a larger size means there is sound data after it.
        ASSERT_GT(onda.size(), 44);
        EXPECT_TRUE(onda.startsWith("RIFF"));
        EXPECT_EQ(onda.mid(8, 4), QByteArray("WAVE"));
    }
    EXPECT_NE(error1, confirm1);

    SonidosGrabados grab;
    silenciar(false);
    ReproducirSonido("Error1");
    ReproducirSonido("NoExiste");
    ReproducirSonido("../recursos/Error1");
    // Three calls leave one wave: an unknown name is silent, and a name with a path in it is
    // refused even though it leads to a real sound.
    EXPECT_EQ(grab.ondas, std::vector<QByteArray> { error1 });

    // The message routines sound through the same pieces once they are plugged in.
    const auto previo = FijarReproductorSonidos({});
    InstalarSonidosMensajes();
    ReproducirSonidoMsj(MsjSonido::Confirm1);
    ReproducirSonidoMsj(MsjSonido::BeepInformacion);
    ReproducirSonidoMsj(MsjSonido::BeepPregunta);
    EXPECT_EQ(grab.ondas, (std::vector<QByteArray> { error1, confirm1 }));
    EXPECT_EQ(grab.sistema,
        (std::vector<platform::SystemSound> {
            platform::SystemSound::Information, platform::SystemSound::Question }));

    silenciar(true);
    ReproducirSonido("Error1");
    ReproducirSonidoMsj(MsjSonido::Error1);
    ReproducirSonidoMsj(MsjSonido::BeepPregunta);
    FijarReproductorSonidos(previo);
    EXPECT_EQ(grab.ondas.size(), 2u);
    EXPECT_EQ(grab.sistema.size(), 2u);

    // A folder set by an installation replaces the embedded sounds.
    const QString rec = dir.filePath("recursos");
    escribir(rec + "/Error1.wav", "RIFF-error");
    FijarCarpetaRecursos(rec);
    silenciar(false);
    ReproducirSonido("Error1");
    FijarCarpetaRecursos(QString());
    EXPECT_EQ(grab.ondas.back(), QByteArray("RIFF-error"));
}

TEST_F(KzResource, ResourcesAreWrittenToFiles)
{
    const QString rec = dir.filePath("recursos");
    // The size is given because the data holds a zero byte, where a plain C string would end. The
    // b after \x01 is a hex digit and belongs to the escape, which makes ten bytes in all.
    escribir(rec + "/DelZip192", QByteArray("MZ\0\x01binario", 10));
    FijarCarpetaRecursos(rec);

    const QString destino = dir.filePath("salida/DelZip192.dll");
    QDir().mkpath(dir.filePath("salida"));
    // The old file is longer than the resource, so leftover bytes at the end would show that it
    // wasn't cut first.
    escribir(destino, "contenido viejo mucho más largo que el nuevo");
    EXPECT_TRUE(ExtraerRecursoAArchivo("DelZip192", destino));
    EXPECT_EQ(leer(destino), QByteArray("MZ\0\x01binario", 10));

    // An empty target is a quiet false, while an unknown resource or a name with a path raises
    // EKzError and leaves no file behind. A target whose folder doesn't exist raises EInOutError,
    // so the caller must create the folder first.
    EXPECT_FALSE(ExtraerRecursoAArchivo("DelZip192", QString()));
    EXPECT_THROW(ExtraerRecursoAArchivo("NoExiste", dir.filePath("x")), EKzError);
    EXPECT_THROW(ExtraerRecursoAArchivo("../recursos/DelZip192", dir.filePath("x")), EKzError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
    EXPECT_THROW(
        ExtraerRecursoAArchivo("DelZip192", dir.filePath("no-existe/sub/x.dll")), EInOutError);
}
