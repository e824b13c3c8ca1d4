/*
 * Checks how the ini file is located, created, read and rewritten, down to its exact bytes. The
 * fixture points the program path at a temporary folder and then initialises the ini, because the
 * file name and main section both derive from that path. The path, file name and section are
 * global state, so each fixture test sets them up and clears them again. Tests replace the file on
 * disk and call the readers directly, which works because the readers see the new content without
 * another initialisation.
 */
#include "foundation/kzini.h"

#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using archivos::escribir;

QByteArray contenido(const QString &path)
{
    return archivos::leer(path);
}

// Every test starts with the default ini already written in a folder of its own, so tests that
// need other content overwrite it first.
class Ini : public ::testing::Test
{
protected:
    // The path must be set before InicializarIni, which takes both the file name and the section
    // name from it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FijarRutaPrograma(dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
    }
    // Clearing the path keeps later tests from using a folder that is deleted together with the
    // fixture.
    void TearDown() override
    {
        FinalizarIni();
        FijarRutaPrograma(QString());
    }
    // The file name is in lower case although the program is called "Corvanta", which matters on a
    // case-sensitive file system.
    QString ini() const { return dir.filePath(QStringLiteral("corvanta.ini")); }
    // Replaces the file, keeping the main section first.
    void conMain(const QByteArray &lineas) { escribir(ini(), "[Corvanta]\r\n" + lineas); }

    QTemporaryDir dir;
};

} // namespace

TEST(IniNombres, SectionAfterTheProgramFile)
{
    struct Case
    {
        const char *programa;
        const char *seccion;
    };
    // The section is the file name without its folder and ".exe", with the first letter raised,
    // also for a non-ASCII letter such as ñ. A program called just ".exe" leaves an empty name,
    // which InicializarIni treats as fatal.
    const Case cases[] = {
        { "/opt/Prog/Corvanta.exe", "Corvanta" },
        { "/opt/Prog/corvanta.exe", "Corvanta" },
        { "/opt/Prog/CORVANTA.EXE", "CORVANTA.EXE" }, // ".exe" is removed case by case
        { "/opt/Prog/corvanta", "Corvanta" },
        { "/opt/Prog/ñandu", "Ñandu" },
        { "/opt/Prog/.exe", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SeccionIniDePrograma(QString::fromUtf8(c.programa)), QString::fromUtf8(c.seccion))
            << c.programa;
    // The file name goes the other way: it is put in lower case, while the section raises its
    // first letter.
    EXPECT_EQ(
        NombreArchivoDePrograma(QStringLiteral("/opt/Prog/Corvanta.exe"), QStringLiteral(".ini")),
        QStringLiteral("/opt/Prog/corvanta.ini"));
}

TEST_F(Ini, FirstStartWritesTheDefaultFile)
{
    EXPECT_EQ(IniFileName, ini());
    EXPECT_EQ(IniSeccion, QStringLiteral("Corvanta"));
    // The bytes are compared whole, so CR LF endings, the blank line between sections and the
    // blank in "Dir1 =" are all part of the expected format.
    EXPECT_EQ(contenido(ini()),
        QByteArray("[Corvanta]\r\nDefaultDB=0\r\n\r\n[FTPServer]\r\nHost1=\r\n"
                   "Port1=\r\nUser1=\r\nPass1=\r\nDir1 =\r\n"));
    EXPECT_TRUE(ExisteSeccionIni(QStringLiteral("FTPServer")));
    EXPECT_TRUE(ExisteSeccionIni(QStringLiteral("ftpserver")));
    EXPECT_FALSE(ExisteSeccionIni(QStringLiteral("Reportes")));
    // The stored "0" is padded to two digits.
    EXPECT_EQ(GetIniDefaultDB(), QStringLiteral("00"));
    // An empty folder value stays empty; no slash is added to it, so it cannot turn into the root
    // folder.
    EXPECT_EQ(GetIniFtpDir(1), QString());

    // An existing file is left alone by the next start.
    conMain("DefaultDB=5\r\n");
    InicializarIni();
    EXPECT_EQ(GetIniDefaultDB(), QStringLiteral("05"));

    // With false the file is left empty, and with true it gets the default content again.
    CrearIniPorDefecto(false);
    EXPECT_EQ(contenido(ini()), QByteArray());
    CrearIniPorDefecto(true);
    EXPECT_TRUE(contenido(ini()).startsWith("[Corvanta]\r\nDefaultDB=0\r\n"));
}

TEST_F(Ini, FlagsAreOnOnlyForSi)
{
    struct Case
    {
        const char *valor;
        bool on;
    };
    // Blanks are removed and case is ignored before the whole value is compared, so "S I" counts
    // as on while "S" and "SII" do not.
    const Case cases[] = {
        { "SI", true },
        { "si", true },
        { " si ", true },
        { "S I", true },
        { "Si", true },
        { "S", false },
        { "YES", false },
        { "1", false },
        { "NO", false },
        { "", false },
        { "SII", false },
    };
    for (const Case &c : cases) {
        // The blank before the second equals sign checks that key names are trimmed too.
        conMain(QByteArray("DEBUG=") + c.valor + "\r\nSoundsMute =" + c.valor + "\r\n");
        EXPECT_EQ(EsDebug(), c.on) << '"' << c.valor << '"';
        EXPECT_EQ(EsSoundsMute(), c.on) << '"' << c.valor << '"';
        // Section and key are given in lower case here, unlike in the file, to show that lookup
        // ignores case.
        EXPECT_EQ(LeerIniFlag(QStringLiteral("corvanta"), QStringLiteral("debug")), c.on);
    }
    conMain("QUERYDEBUG=SI\r\nCUSTOMIZEMENU=si\r\nDEBUGFISCAL=si\r\n[Otra]\r\nDEBUG=SI\r\n");
    EXPECT_TRUE(EsQueryDebug());
    EXPECT_TRUE(EsCustomizeMenu());
    EXPECT_TRUE(EsDebugFiscal());
    EXPECT_FALSE(EsDebug()); // a key of another section does not count
    EXPECT_FALSE(LeerIniFlag(QStringLiteral("Corvanta"), QStringLiteral("Falta")));
}

TEST_F(Ini, DefaultDbIsTwoDigits)
{
    struct Case
    {
        const char *linea;
        const char *esperado;
    };
    // The value loses its blanks, is padded on the left with a zero and is cut to two characters:
    // " 7" becomes "07". A missing key or a value that is not a number gives "00".
    const Case cases[] = {
        { "", "00" },
        { "DefaultDB=12", "12" },
        { "DefaultDB = 7", "07" },
        { "DefaultDB=0", "00" },
        { "DefaultDB=123", "12" }, // cut to its first two characters
        { "DefaultDB=xx", "00" },
        { "defaultdb=3", "03" },
    };
    for (const Case &c : cases) {
        conMain(QByteArray(c.linea) + "\r\n");
        EXPECT_EQ(GetIniDefaultDB(), QString::fromLatin1(c.esperado)) << c.linea;
    }
}

TEST_F(Ini, StringsLoseEveryBlankFtpFoldersKeepThem)
{
    // This content is Windows-1252, where F1 is ñ. The literal is split after \xF1 because the
    // following "a" would otherwise be read as another hex digit.
    escribir(ini(),
        "[Corvanta]\r\nNombre =  dos palabras  \r\nNum= 42 \r\nMal=4x\r\nAcento=Pe\xF1"
        "a\r\n"
        "[FTPServer]\r\nDir1 = mis datos\\sub \r\nDir2=/ya/\r\nDir3=\"c:\\a b\"\r\n"
        "[Reportes]\r\nTitFontSize=14\r\n");
    // LeerIniString drops the inner blank as well, while LeerIniTexto trims only the ends, so text
    // meant for people has to be read with the second.
    EXPECT_EQ(LeerIniString(QStringLiteral("Corvanta"), QStringLiteral("Nombre")),
        QStringLiteral("dospalabras"));
    EXPECT_EQ(LeerIniTexto(QStringLiteral("Corvanta"), QStringLiteral("Nombre")),
        QStringLiteral("dos palabras"));
    EXPECT_EQ(LeerIniString(QStringLiteral("Corvanta"), QStringLiteral("Falta")), QString());
    EXPECT_EQ(LeerIniString(QStringLiteral("NoHay"), QStringLiteral("Nombre")), QString());
    EXPECT_EQ(LeerIniString(QStringLiteral("Corvanta"), QStringLiteral("Acento")),
        QStringLiteral("Peña"));
    // Surrounding blanks do not stop a number from being read, but "4x" gives 0 and not 4. A
    // missing key also gives 0, so the caller cannot tell it from a stored zero.
    EXPECT_EQ(LeerIniInteger(QStringLiteral("Corvanta"), QStringLiteral("Num")), 42);
    EXPECT_EQ(LeerIniInteger(QStringLiteral("Corvanta"), QStringLiteral("Mal")), 0);
    EXPECT_EQ(LeerIniInteger(QStringLiteral("Corvanta"), QStringLiteral("Falta")), 0);
    EXPECT_EQ(LeerIniInteger(QStringLiteral("Reportes"), QStringLiteral("TitFontSize")), 14);

    // Folders keep inner blanks, lose outer blanks and quotes, have backslashes turned into
    // slashes and end in exactly one slash: " mis datos\sub " becomes "mis datos/sub/", and "/ya/"
    // stays as it is.
    EXPECT_EQ(GetIniFtpDir(1), QStringLiteral("mis datos/sub/"));
    EXPECT_EQ(GetIniFtpDir(2), QStringLiteral("/ya/"));
    EXPECT_EQ(GetIniFtpDir(3), QStringLiteral("c:/a b/"));
    EXPECT_EQ(GetIniFtpDir(4), QString());

    // A file saved as UTF-8 by an editor reads the same.
    conMain("Acento = Pe\xC3\xB1"
            "a\n");
    // C3 B1 is ñ in UTF-8. This file also ends its line with a bare LF, which is accepted like CR
    // LF.
    EXPECT_EQ(LeerIniString(QStringLiteral("Corvanta"), QStringLiteral("Acento")),
        QStringLiteral("Peña"));
}

TEST_F(Ini, WritingAKeyKeepsTheRestOfTheFile)
{
    // Starting from the default file, a key that is missing goes at the end of its section, before
    // the blank line that separates it from the next one.
    ASSERT_TRUE(EscribirIniString(
        QStringLiteral("Corvanta"), QStringLiteral("DEBUG"), QStringLiteral("SI")));
    // An existing key is matched without regard to case and its line is replaced using the
    // caller's spelling, so "Dir1 =" becomes "DIR1=x"; the section header keeps its own spelling.
    ASSERT_TRUE(EscribirIniString(
        QStringLiteral("ftpserver"), QStringLiteral("DIR1"), QStringLiteral("x")));
    // A missing section is added at the end of the file, after a blank line.
    ASSERT_TRUE(EscribirIniString(
        QStringLiteral("Comandera"), QStringLiteral("COMPort"), QStringLiteral("3")));
    EXPECT_EQ(contenido(ini()),
        QByteArray("[Corvanta]\r\nDefaultDB=0\r\nDEBUG=SI\r\n\r\n[FTPServer]\r\n"
                   "Host1=\r\nPort1=\r\nUser1=\r\nPass1=\r\nDIR1=x\r\n\r\n"
                   "[Comandera]\r\nCOMPort=3\r\n"));
    EXPECT_TRUE(EsDebug());
    EXPECT_EQ(LeerIniInteger(QStringLiteral("Comandera"), QStringLiteral("COMPort")), 3);
}

// Writing one key keeps the file's encoding: characters outside Windows-1252 in other keys
// survive, and a Windows-1252 file stays so unless the new value cannot be written in it.
TEST_F(Ini, WritingAKeyKeepsTheEncodingTheFileWasReadIn)
{
    struct Caso
    {
        const char *nombre;
        QByteArray archivo; // after "[Corvanta]\r\n"
        const char *nuevo; // value written to "Nueva" (UTF-8)
        QByteArray esperado;
    };
    // The euro sign exists in Windows-1252 as 80, so the third file keeps its encoding. The letter
    // C5 81 does not, so in the fourth the whole file moves to UTF-8 and the old F1 becomes C3 B1,
    // without a byte order mark. A mark that was already there stays in front.
    const Caso casos[] = {
        { "UTF-8 sin marca",
            "Ciudad=\xC5\x81\xC3\xB3"
            "d\xC5\xBA\r\n",
            "x",
            "[Corvanta]\r\nCiudad=\xC5\x81\xC3\xB3"
            "d\xC5\xBA\r\nNueva=x\r\n" },
        { "UTF-8 con marca", "", "\xE2\x86\x92",
            "\xEF\xBB\xBF[Corvanta]\r\nNueva=\xE2\x86\x92\r\n" },
        { "Windows-1252",
            "Nombre=Pe\xF1"
            "a\r\n",
            "\xE2\x82\xAC",
            "[Corvanta]\r\nNombre=Pe\xF1"
            "a\r\nNueva=\x80\r\n" },
        { "Windows-1252 que ya no alcanza",
            "Nombre=Pe\xF1"
            "a\r\n",
            "\xC5\x81",
            "[Corvanta]\r\nNombre=Pe\xC3\xB1"
            "a\r\nNueva=\xC5\x81\r\n" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The input gets a mark exactly when the expected output has one, so one flag covers both
        // sides.
        const bool marca = QByteArray(c.esperado).startsWith("\xEF\xBB\xBF");
        escribir(ini(),
            (marca ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + "[Corvanta]\r\n" + c.archivo);
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Corvanta"), QStringLiteral("Nueva"), QString::fromUtf8(c.nuevo)));
        EXPECT_EQ(contenido(ini()), c.esperado);
        EXPECT_EQ(LeerIniTexto(QStringLiteral("Corvanta"), QStringLiteral("Nueva")),
            QString::fromUtf8(c.nuevo));
    }
    // The file of the last case is still on disk, so this shows that the key nobody wrote to also
    // survived the change of encoding.
    EXPECT_EQ(
        LeerIniTexto(QStringLiteral("Corvanta"), QStringLiteral("Nombre")), QStringLiteral("Peña"));
}

TEST_F(Ini, AProgramFolderThatCannotBeWrittenPutsTheFileInTheConfigFolder)
{
    const QString config = dir.filePath(QStringLiteral("config"));
    // The environment belongs to the whole process, so the previous value is put back as soon as
    // the file has been located.
    const QByteArray envPrevio = qgetenv("CORVANTA_CONFIG_DIR");
    qputenv("CORVANTA_CONFIG_DIR", config.toLocal8Bit());
    // This folder does not exist, so the ini cannot be created beside the program. The config
    // folder is not created by the test either; the ini must appear in it all the same.
    FijarRutaPrograma(dir.filePath(QStringLiteral("no-existe/Corvanta")));
    InicializarIni();
    qputenv("CORVANTA_CONFIG_DIR", envPrevio);
    EXPECT_EQ(IniFileName, QDir(config).filePath(QStringLiteral("corvanta.ini")));
    EXPECT_TRUE(contenido(IniFileName).startsWith("[Corvanta]\r\n"));
    EXPECT_EQ(GetIniDefaultDB(), QStringLiteral("00"));
}

TEST_F(Ini, AnEmptySectionNameIsFatal)
{
    // The recorder is set up before the call so that the message and the termination can be
    // inspected afterwards.
    MsjGuion guion;
    FijarRutaPrograma(dir.filePath(QStringLiteral(".exe")));
    EXPECT_THROW(InicializarIni(), MsjTerminacion);
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_EQ(guion.pedidos().front().texto,
        QStringLiteral("Error fatal en archivo de configuración INI."));
    EXPECT_EQ(guion.pedidos().front().tipo, MsjTipo::Error);
    EXPECT_EQ(guion.terminaciones(), 1);
}

TEST_F(Ini, AFileThatCannotBeWrittenThrows)
{
    FinalizarIni();
    const QByteArray envPrevio = qgetenv("CORVANTA_CONFIG_DIR");
    // Folders cannot be created under /proc, so both the program folder and the fallback fail,
    // whichever user runs the test.
    qputenv("CORVANTA_CONFIG_DIR", "/proc/no-existe");
    FijarRutaPrograma(QStringLiteral("/proc/no-existe/Corvanta"));
    EXPECT_THROW(InicializarIni(), EInOutError);
    qputenv("CORVANTA_CONFIG_DIR", envPrevio);
    // After the failed start a read still returns an empty string and does not throw.
    EXPECT_EQ(LeerIniString(QStringLiteral("Corvanta"), QStringLiteral("DefaultDB")), QString());
}
