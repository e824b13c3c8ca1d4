/*
 * Checks the program log, the text file exports and the route an error takes to the user and to
 * the log. The log and the program path are global state: the path is set first, InicializarLog
 * opens a run, RegistrarLog adds lines and FinalizarLog closes it. Log tests use a fixture with a
 * temporary program folder, while the export test needs a database and keeps a folder of its own.
 * Files are compared as raw bytes, so encoding and line endings are checked too.
 */
#include "foundation/exportartxt.h"
#include "foundation/kzlog.h"

#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a test that must tell a missing file from an
// empty one also has to ask whether it exists.
QByteArray contenido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every log line as text, with its CR LF checked.
QStringList lineas(const QString &path)
{
    const QByteArray b = contenido(path);
    // EXPECT is used because a fatal ASSERT can only stand in a function that returns void.
    EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n"));
    QStringList out;
    // Splitting on LF leaves one empty piece after the last line, which is skipped. A blank log
    // line would still hold its CR, so it is kept and counted.
    for (const QByteArray &l : b.split('\n')) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r'));
        out << QString::fromLatin1(l.chopped(1)); // Windows-1252 = Latin-1 for these texts
    }
    return out;
}

// A program in a folder of its own, so that its log and ini land there.
class ProgramaDePrueba : public ::testing::Test
{
protected:
    // Any log still open is closed before the path moves, so a run begun under another path does
    // not carry over. The log is not started here; each test calls InicializarLog when it needs
    // to.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FinalizarLog();
        FijarRutaPrograma(dir.filePath(QStringLiteral("Corvanta")));
    }
    // The log is closed before the path is cleared and before the temporary folder is deleted.
    void TearDown() override
    {
        FinalizarLog();
        FijarRutaPrograma(QString());
    }
    // Only the program name is put in lower case; the extension keeps its capital, as the cases
    // for NombreArchivoDePrograma show.
    QString log() const { return dir.filePath(QStringLiteral("corvanta.Log")); }

    QTemporaryDir dir;
};

// Group 1 is the text after the date and time. A line of another shape gives an empty capture, so
// comparing the capture also checks the prefix.
const QRegularExpression kLinea(QStringLiteral(R"(^\d\d-\d\d-\d\d \d\d:\d\d - (.*)$)"));

} // namespace

TEST(Log, LineFormat)
{
    // Seconds are cut and not rounded: 14:30:59 is logged as 14:30.
    EXPECT_EQ(
        FormatearLineaLog(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 59)), QStringLiteral("Hola")),
        QStringLiteral("24-03-05 14:30 - Hola"));
    // An empty text still leaves the separator and its final blank.
    EXPECT_EQ(FormatearLineaLog(QDateTime(QDate(2009, 12, 31), QTime(0, 0)), QString()),
        QStringLiteral("09-12-31 00:00 - "));
    // The year keeps only its last two digits, so 2100 is written as 00.
    EXPECT_EQ(FormatearLineaLog(QDateTime(QDate(2100, 1, 2), QTime(23, 5)), QStringLiteral("x")),
        QStringLiteral("00-01-02 23:05 - x"));
}

TEST(Log, FileNameBesideTheProgram)
{
    struct Case
    {
        const char *programa;
        const char *extension;
        const char *archivo;
    };
    // Only the last part of the path changes: it is put in lower case and loses ".exe" in either
    // case, so CORVANTA.EXE gives corvanta. An empty path gives an empty name, not a bare
    // extension.
    const Case cases[] = {
        { "/opt/Sistema/Prog.exe", ".Log", "/opt/Sistema/prog.Log" },
        { "/opt/Sistema/CORVANTA.EXE", ".ini", "/opt/Sistema/corvanta.ini" },
        { "/opt/Sistema/Corvanta", ".Log", "/opt/Sistema/corvanta.Log" },
        { "/opt/a.exe.b/Corvanta", ".ini",
            "/opt/a.exe.b/corvanta.ini" }, // the folder stays as it is
        { "", ".Log", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NombreArchivoDePrograma(
                      QString::fromLatin1(c.programa), QString::fromLatin1(c.extension)),
            QString::fromLatin1(c.archivo))
            << c.programa;
    }
}

TEST_F(ProgramaDePrueba, RunsWriteTheirFirstAndLastLines)
{
    InicializarLog();
    EXPECT_EQ(ArchivoLog(), log());
    QStringList l = lineas(log());
    // A fatal check guards the indexing below, which would go out of range on an empty list.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(kLinea.match(l[0]).captured(1), QStringLiteral("Inició Aplicación."));
    // Windows-1252 bytes on disk.
    EXPECT_TRUE(contenido(log()).contains("Inici\xF3 Aplicaci\xF3n.\r\n"));

    // A fixed date lets the whole line be compared further down, without depending on the clock.
    RegistrarLog(QStringLiteral("Paso"), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    FinalizarLog();
    EXPECT_TRUE(ArchivoLog().isEmpty());

    InicializarLog(); // a second run appends
    FinalizarLog();
    l = lineas(log());
    // Five lines are the start, "Paso" and the end of the first run, then the start and end of the
    // second.
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[1], QStringLiteral("24-03-05 14:30 - Paso"));
    EXPECT_EQ(kLinea.match(l[2]).captured(1), QStringLiteral("Finalizó Aplicación."));
    EXPECT_EQ(kLinea.match(l[3]).captured(1), QStringLiteral("Inició Aplicación."));
    EXPECT_EQ(kLinea.match(l[4]).captured(1), QStringLiteral("Finalizó Aplicación."));
}

// The errors a user saw (a missing layout, a certificate, the e-invoicing library, the agency)
// never reached the log: every error box leaves its text there, on one line and without secrets.
TEST_F(ProgramaDePrueba, EveryErrorShownIsLoggedOnce)
{
    InicializarLog();
    MsjGuion guion;
    // The line break in this message must become a single blank, because a log entry takes one
    // line.
    MsjError(QStringLiteral(
        "Imposible Imprimir, no se encuentra Formulario de Impresion\n/forms/FB.frm"));
    MsjInformacion(QStringLiteral("Una información no es un error."));
    MsjConfirmacion(QStringLiteral("¿Una pregunta tampoco?"));
    // The icon decides for countdown boxes: the one with the error icon is logged and the next
    // one, with the information icon, is not.
    MsjCuentaRegresiva(QStringLiteral("Error de comunicación con AFIP."), 5, MsjIconoError);
    MsjCuentaRegresiva(QStringLiteral("Se cierra solo."), 5, MsjIconoInfo);
    MsjDialogoBotones(QStringLiteral("Tributel"), QStringLiteral("Error al cargar Tributel.dll"),
        QMessageBox::Critical, QMessageBox::Ok, { QStringLiteral("Aceptar") });
    // The value after "password=" must reach the log as "***".
    MsjError(QStringLiteral("No conecta: password=Secreto1"));
    // All seven boxes were requested, so the three that are missing from the log were left out by
    // choice and not because they failed to appear.
    ASSERT_EQ(guion.pedidos().size(), 7u);
    QStringList errores;
    for (const QString &l : lineas(log())) {
        const QRegularExpressionMatch m = kLinea.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        if (m.captured(1).startsWith(QStringLiteral("Error : ")))
            errores << m.captured(1);
    }
    // Comparing the whole list also checks the order, and an error logged twice would make it too
    // long.
    EXPECT_EQ(errores,
        QStringList(
            { QStringLiteral("Error : Imposible Imprimir, no se encuentra Formulario de Impresion "
                             "/forms/FB.frm"),
                QStringLiteral("Error : Error de comunicación con AFIP."),
                QStringLiteral("Error : Error al cargar Tributel.dll"),
                QStringLiteral("Error : No conecta: password=***") }));
}

TEST_F(ProgramaDePrueba, EmptyDateMeansNowAndARemovedLogStartsAgain)
{
    InicializarLog();
    // The clock may pass to the next minute while the test runs, so the times before and after are
    // both kept and either one is accepted.
    const QDateTime antes = QDateTime::currentDateTime();
    RegistrarLog(QStringLiteral("Ahora"));
    // Midnight of 30 December 1899 is the zero of Delphi and OLE dates, and here it stands for "no
    // date given", like an omitted argument.
    RegistrarLog(QStringLiteral("Fecha cero"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    const QDateTime despues = QDateTime::currentDateTime();
    const QStringList l = lineas(log());
    ASSERT_EQ(l.size(), 3);
    for (int i = 1; i <= 2; ++i) {
        // The first 14 characters are the date and time, as in "24-03-05 14:30".
        const QString fecha = l[i].left(14);
        EXPECT_TRUE(fecha == FormatearLineaLog(antes, {}).left(14)
            || fecha == FormatearLineaLog(despues, {}).left(14))
            << l[i].toStdString();
    }

    // Deleting the file during a run must not lose later entries: the next one creates the file
    // again, with a start line in front of its own text.
    ASSERT_TRUE(QFile::remove(log()));
    RegistrarLog(QStringLiteral("Otra"));
    const QStringList n = lineas(log());
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(kLinea.match(n[0]).captured(1), QStringLiteral("Inició Aplicación."));
    EXPECT_EQ(kLinea.match(n[1]).captured(1), QStringLiteral("Otra"));

    CrearLog(); // empties it and starts again
    EXPECT_EQ(lineas(log()).size(), 1);
}

TEST_F(ProgramaDePrueba, AFolderThatCannotTakeTheLogFallsBackToTheConfigFolder)
{
    const QString config = dir.filePath(QStringLiteral("config"));
    const QByteArray envPrevio = qgetenv("CORVANTA_CONFIG_DIR");
    qputenv("CORVANTA_CONFIG_DIR", config.toLocal8Bit());
    // The program folder is missing, so the log has to move to the config folder, which the test
    // does not create.
    FijarRutaPrograma(dir.filePath(QStringLiteral("no-existe/Corvanta")));
    InicializarLog();
    RegistrarLog(QStringLiteral("Sigue"));
    EXPECT_EQ(ArchivoLog(), QDir(config).filePath(QStringLiteral("corvanta.Log")));
    EXPECT_EQ(lineas(ArchivoLog()).size(), 2);
    // The run is closed while the variable still points at the config folder, and only then is the
    // old value put back.
    FinalizarLog();
    qputenv("CORVANTA_CONFIG_DIR", envPrevio);

    // A log that cannot be written at all never stops the caller.
    FijarRutaPrograma(QStringLiteral("/proc/no-existe/Corvanta"));
    // Both possible folders are now under /proc, where none can be created. In the same situation
    // InicializarIni throws, but the log must stay silent, since a failed entry may not break the
    // work being logged.
    qputenv("CORVANTA_CONFIG_DIR", "/proc/no-existe");
    EXPECT_NO_THROW(InicializarLog());
    EXPECT_NO_THROW(RegistrarLog(QStringLiteral("x")));
    EXPECT_NO_THROW(FinalizarLog());
    qputenv("CORVANTA_CONFIG_DIR", envPrevio);
}

TEST_F(ProgramaDePrueba, TextFiles)
{
    const QString f = dir.filePath(QStringLiteral("export.txt"));
    AgregarLineaTxt(f, QStringLiteral("Año 1")); // creates the missing file
    // Text is written in Windows-1252, so ñ takes the single byte F1.
    EXPECT_EQ(contenido(f), QByteArray("A\xF1o 1\r\n"));
    AgregarLineaTxt(f, QStringLiteral("2"));
    EXPECT_EQ(contenido(f), QByteArray("A\xF1o 1\r\n2\r\n"));
    // An existing file makes CrearArchivoTxtNuevo return false and keeps its content, whereas
    // CrearArchivoTxt empties it.
    EXPECT_FALSE(CrearArchivoTxtNuevo(f));
    EXPECT_EQ(contenido(f), QByteArray("A\xF1o 1\r\n2\r\n"));
    CrearArchivoTxt(f);
    EXPECT_EQ(contenido(f), QByteArray());
    EXPECT_TRUE(CrearArchivoTxtNuevo(dir.filePath(QStringLiteral("nuevo.txt"))));

    const QString malo = dir.filePath(QStringLiteral("no/existe.txt"));
    EXPECT_THROW(CrearArchivoTxt(malo), EInOutError);
    EXPECT_THROW(AgregarLineaTxt(malo, QStringLiteral("x")), EInOutError);
    // For this function false means only "already there"; a file that cannot be created throws, so
    // callers have two outcomes to handle.
    EXPECT_THROW(CrearArchivoTxtNuevo(malo), EInOutError);
}

class ExportarTxt : public testsupport::DatabaseTest
{
protected:
    QTemporaryDir dir;
};

TEST_F(ExportarTxt, WritesOneLinePerRowAndNeverOverwrites)
{
    exec(QStringLiteral("CREATE TABLE t (id INT, linea VARCHAR(40)) CHARACTER SET utf8mb4 COLLATE "
                        "utf8mb4_unicode_ci"));
    // The rows cover trailing blanks with an accent, a short value and an empty one. VARCHAR keeps
    // trailing blanks, which matter in fixed-width export files.
    exec(QStringLiteral("INSERT INTO t VALUES (1,'0001Peña      '),(2,'0002'),(3,'')"));
    MsjGuion guion;

    const QString f = dir.filePath(QStringLiteral("siap.txt"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT linea FROM t ORDER BY id")));
    EXPECT_TRUE(ExportarTxtQuery(q, QStringLiteral("linea"), f));
    // The empty row still produces its own CR LF, so the file has as many lines as the query has
    // rows.
    EXPECT_EQ(contenido(f),
        QByteArray("0001Pe\xF1"
                   "a      \r\n0002\r\n\r\n"));

    // A forward-only query, already read once, is not a problem either way.
    QSqlQuery fo(db());
    // Forward-only mode has to be set before the query runs. Such a query cannot step back to an
    // earlier row, so the export has to manage in a single pass.
    fo.setForwardOnly(true);
    ASSERT_TRUE(fo.exec(QStringLiteral("SELECT linea FROM t ORDER BY id")));
    const QString f2 = dir.filePath(QStringLiteral("fo.txt"));
    // The column is asked for in capitals to show that its name is matched without regard to case.
    EXPECT_TRUE(ExportarTxtQuery(fo, QStringLiteral("LINEA"), f2));
    EXPECT_EQ(contenido(f2).count("\r\n"), 3);

    // Onto an existing file: refused, the file untouched.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT linea FROM t")));
    EXPECT_FALSE(ExportarTxtQuery(q, QStringLiteral("linea"), f));
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("No se pudo crear el archivo, o ya existe."));
    EXPECT_EQ(contenido(f),
        QByteArray("0001Pe\xF1"
                   "a      \r\n0002\r\n\r\n"));

    // A query that was never run: refused, the new file stays empty.
    QSqlQuery cerrada(db());
    // The file is created before the state of the query is checked, which is why a refused export
    // leaves an empty file behind. A second try with the same name would then be refused because
    // the file exists.
    const QString f3 = dir.filePath(QStringLiteral("vacio.txt"));
    EXPECT_FALSE(ExportarTxtQuery(cerrada, QStringLiteral("linea"), f3));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("La query no fue ejecutada."));
    EXPECT_TRUE(QFile::exists(f3));
    EXPECT_EQ(contenido(f3), QByteArray());

    // No rows: an empty file and true.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT linea FROM t WHERE id > 9")));
    const QString f4 = dir.filePath(QStringLiteral("sinfilas.txt"));
    EXPECT_TRUE(ExportarTxtQuery(q, QStringLiteral("linea"), f4));
    EXPECT_EQ(contenido(f4), QByteArray());
    // The two messages belong to the existing file and the query that was never run; successful
    // exports, even without rows, show nothing.
    EXPECT_EQ(guion.pedidos().size(), 2u);
}

// The log knows nothing of message boxes: a fault reaches the user through the hook that the
// start-up points at MsjError; unset, it is only logged.
TEST_F(ProgramaDePrueba, FaultsReachTheMessageRoutinesThroughTheHookOrOnlyTheLog)
{
    InicializarLog();
    {
        // Each block has its own recorder, so the second one starts empty and its check cannot see
        // the message of the first.
        MsjGuion guion;
        AvisarError(QStringLiteral("Disco lleno"));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Disco lleno"));
    }
    {
        MsjGuion guion;
        // An empty hook is installed for this block, which leaves the log as the only place the
        // fault can go.
        platform::ScopedSetter<TAvisoError> sinMensajes(FijarAvisoError, {});
        AvisarError(QStringLiteral("Sin pantalla\r\nsegunda línea"));
        EXPECT_TRUE(guion.pedidos().empty());
    }
    // Both faults must be in the log, including the one that was never shown, and its CR LF must
    // have become one blank.
    QStringList textos;
    for (const QString &l : lineas(log()))
        textos << kLinea.match(l).captured(1);
    EXPECT_TRUE(textos.contains(QStringLiteral("Error : Disco lleno")))
        << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Error : Sin pantalla segunda línea")))
        << textos.join('|').toStdString();
}
