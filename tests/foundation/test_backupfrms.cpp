/*
 * Exercises the backup of form layouts into the _BackupFrms table, from the choice of folders and
 * files to the stored zip. The fixture replaces the sources of the entity and its folders with
 * lambdas, and sends temporary files to a folder of its own, so that a test can see exactly what
 * was packed and what was left behind. The manual call reports failure through a message, while
 * the automatic one also weighs the age of the newest row and an ini switch, and stays silent. The
 * results are read back from the table, and the archive is listed and extracted with the
 * platform's zip functions.
 */
#include "foundation/backupfrms.h"

#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "platform/archive.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using archivos::escribir;
using archivos::ordenados;

constexpr qint64 kEntidad = 77;

// A company database, DtMod connected to it, an ini file, a private temporary folder and layout
// folders for the branch and two points of sale of entity 77.
class BackupFrmsTest : public testsupport::CompanyDatabaseTest
{
protected:
    // Path, ini, log, TMPDIR, connection and sources are set up in this order, and TearDown undoes
    // them in the reverse order. They are process-wide, so whatever is added here needs its
    // counterpart there.
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A failed ASSERT in the base returns only from the base's SetUp, so the failure has to be
        // looked at again here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        FijarRutaPrograma(dir.filePath("Corvanta"));
        InicializarIni();
        InicializarLog();
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. TearDown relies on that difference to unset it or write it back.
        m_tmpAntes = qgetenv("TMPDIR");
        QDir().mkpath(tmp());
        // Qt takes its temporary folder from TMPDIR on Unix, so leftovers of a backup would show
        // up in tmp(), which the tests expect to find empty.
        qputenv("TMPDIR", QFile::encodeName(tmp()));

        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));

        exec("DELETE FROM PuntosDeVentas");
        // Only points of sale 1 and 2 should reach the archive: 3 has Estado 22, 4 belongs to
        // entity 78, and 5 is valid but gets no folder from the source below.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES "
             "(1, 77, '0001', 20), (2, 77, '0002', 20), (3, 77, '0003', 22), (4, 78, '0004', 20),"
             "(5, 77, '0005', 20)");

        TFuentesBackupFrms f;
        f.idEntidad = [] { return kEntidad; };
        // The member is read when the backup runs, not now, so a test can choose the folder after
        // SetUp.
        f.carpetaFormulariosDefecto = [this] { return carpetaDefecto; };
        f.carpetaFormulariosPtoVta = [this](qint64 id) -> QString {
            switch (id) {
            case 1:
                return forms("pv1"); // without a final "/": it is added
            case 2:
                return forms("pv2") + "/";
            case 3:
                return forms("anulado");
            case 4:
                return forms("otra");
            default:
                return QString(); // no settings for it on this workstation
            }
        };
        // The lambdas hold this fixture's pointer, so they must not outlive it; the previous
        // sources are kept here and go back first thing in TearDown.
        m_fuentes = FijarFuentesBackupFrms(f);
    }
    void TearDown() override
    {
        FijarFuentesBackupFrms(m_fuentes);
        LiberarDtMod();
        if (m_tmpAntes.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpAntes);
        FinalizarLog();
        FinalizarIni();
        FijarRutaPrograma(QString());
        CompanyDatabaseTest::TearDown();
    }

    QString forms(const QString &sub) const { return dir.filePath("forms/" + sub); }
    QString tmp() const { return dir.filePath("tmp"); }
    void layouts()
    {
        // Thirteen files are written, of which eight belong in the archive. The others are two
        // .key files, a .txt, and the layouts of the cancelled point of sale and of the other
        // entity.
        carpetaDefecto = forms("defecto/");
        for (const char *f : { "defecto/factura.frm", "defecto/layouts.ini", "defecto/logo.jpg",
                 "defecto/afip.crt", "defecto/afip.key", "defecto/notas.txt",
                 "defecto/viejos/recibo.frm", "defecto/.oculto.frm", "pv1/Factura Ñandú.frm",
                 "pv1/privada.key", "pv2/remito.frm", "anulado/anulado.frm", "otra/otra.frm" })
            escribir(forms(f), QByteArray("contenido de ") + f);
    }
    QString entrada(const QString &relativo) const
    {
        // The expected names come from the same platform function that names zip entries, so the
        // tests do not repeat its rule.
        return platform::entryNameFor(forms(relativo), true);
    }
    qint64 filas()
    {
        QSqlQuery q(db());
        q.exec("SELECT COUNT(*) FROM _BackupFrms");
        // A failed query gives -1, which cannot be mistaken for an empty table.
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // Writes the newest stored archive to a file and returns its path.
    QString ultimoArchivo(QString *nombre = nullptr)
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec("SELECT FileName, FileBin, Id_Entidad, Estado FROM _BackupFrms "
                           "ORDER BY Id_BackupFrm DESC LIMIT 1"));
        // With no row stored the path comes back empty.
        if (!q.next())
            return {};
        // Entity and Estado are checked on each read, so every test that fetches an archive also
        // covers them.
        EXPECT_EQ(q.value(2).toLongLong(), kEntidad);
        EXPECT_EQ(q.value(3).toInt(), 20);
        if (nombre)
            *nombre = q.value(0).toString();
        const QString ruta = dir.filePath("leido.zip");
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(q.value(1).toByteArray());
        // The file is closed when f goes out of scope, so its bytes are on disk before the caller
        // opens the returned path.
        return ruta;
    }
    QDate fechaServidor()
    {
        // The archive is named after the server's date, which may differ from the workstation's.
        QSqlQuery q(db());
        q.exec("SELECT CURDATE()");
        return q.next() ? q.value(0).toDate() : QDate();
    }

    QTemporaryDir dir;
    QString carpetaDefecto;

private:
    QByteArray m_tmpAntes;
    TFuentesBackupFrms m_fuentes;
};

} // namespace

TEST_F(BackupFrmsTest, LayoutBackupRoundTripsThroughTheTableWithoutPrivateKeys)
{
    layouts();
    MsjGuion guion;
    ASSERT_TRUE(BackupFormularios());
    EXPECT_TRUE(guion.pedidos().empty());
    ASSERT_EQ(filas(), 1);

    QString nombre;
    const QString zip = ultimoArchivo(&nombre);
    EXPECT_EQ(nombre, NombreArchivoBackupFrms(fechaServidor()));
    EXPECT_TRUE(nombre.startsWith("BkpForms_") && nombre.endsWith(".zip"));

    bool ok = false;
    const QStringList nombres = platform::listZip(zip, &ok);
    ASSERT_TRUE(ok);
    // Both lists are sorted because the order of entries in the zip is not part of what is
    // checked. Subfolders and hidden files are included.
    EXPECT_EQ(ordenados(nombres),
        ordenados({ entrada("defecto/factura.frm"), entrada("defecto/layouts.ini"),
            entrada("defecto/logo.jpg"), entrada("defecto/afip.crt"),
            entrada("defecto/viejos/recibo.frm"), entrada("defecto/.oculto.frm"),
            entrada("pv1/Factura Ñandú.frm"), entrada("pv2/remito.frm") }));
    for (const QString &n : nombres)
        EXPECT_FALSE(n.endsWith(".key")) << n.toStdString();

    // The stored bytes are the archive: it extracts to the very files.
    const QString dest = dir.filePath("restaurado");
    QString error;
    ASSERT_TRUE(platform::extractZip(zip, dest, {}, &error)) << error.toStdString();
    // This name has a space and letters outside ASCII, so it also proves that entry names survive
    // the round trip.
    QFile f(dest + "/" + entrada("pv1/Factura Ñandú.frm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("contenido de pv1/Factura Ñandú.frm"));

    // Nothing is left in the temporary folder.
    EXPECT_TRUE(QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // Two backups on the same day: two rows with the same file name.
    ASSERT_TRUE(BackupFormularios());
    // The file name holds only the date, so it cannot serve as a key for the rows.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(DISTINCT FileName) FROM _BackupFrms"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
}

TEST_F(BackupFrmsTest, AutomaticBackupByAgeAndIniSwitch)
{
    layouts();
    MsjGuion guion;
    struct Paso
    {
        const char *que;
        const char *ini; // DontBackupFRMSAuto, nullptr: missing
        int diasAtras; // age given to the newest row before the step (-1: leave it)
        bool hace;
    };
    // Each step starts from the rows and the ini value left by the one before, so their order
    // matters. The row count goes 1, 1, 1, 2, 2, 3. Case and surrounding spaces do not matter in
    // the switch, but only the whole word "no" turns it off: "NOO" and an empty value leave it on.
    const Paso pasos[] = {
        { "nueva base: hace el primero", nullptr, -1, true },
        { "mismo día: nada", nullptr, -1, false },
        { "29 días: nada", "SI", 29, false },
        { "30 días: hace", "", 30, true },
        { "apagado con NO", " no ", 60, false },
        { "otro valor: encendido", "NOO", 60, true },
    };
    for (const Paso &p : pasos) {
        if (p.ini) {
            ASSERT_TRUE(EscribirIniString(IniSeccion, "DontBackupFRMSAuto", p.ini));
        }
        // All rows get the same age, so the newest one has it whichever it is.
        if (p.diasAtras >= 0)
            exec(QString("UPDATE _BackupFrms SET FechaHoraAlta = NOW() - INTERVAL %1 DAY")
                     .arg(p.diasAtras));
        const qint64 antes = filas();
        // The limit is inclusive: with 30 days, a backup 29 days old is still good and one of 30
        // days is due.
        EXPECT_EQ(BackupFormulariosAuto(30), p.hace) << p.que;
        EXPECT_EQ(filas(), antes + (p.hace ? 1 : 0)) << p.que;
    }

    // Switched off, the menu action still makes one; a deleted backup does not count.
    ASSERT_TRUE(EscribirIniString(IniSeccion, "DontBackupFRMSAuto", "NO"));
    const qint64 antes = filas();
    EXPECT_TRUE(BackupFormularios());
    EXPECT_EQ(filas(), antes + 1);
    ASSERT_TRUE(EscribirIniString(IniSeccion, "DontBackupFRMSAuto", "SI"));
    // The row stored just above is only moments old, so a new backup can be due only because rows
    // with Estado 22 are skipped.
    exec("UPDATE _BackupFrms SET Estado = 22");
    EXPECT_TRUE(BackupFormulariosAuto(30));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(BackupFrmsTest, NothingToPackStoresNothingAndSaysSo)
{
    // layouts() is not called here, so the folders of the points of sale do not exist, and the
    // default one holds nothing but a key, which is never packed.
    carpetaDefecto = forms("vacia/");
    QDir().mkpath(carpetaDefecto);
    escribir(forms("vacia/solo.key"), "clave privada");
    MsjGuion guion;
    EXPECT_FALSE(BackupFormularios());
    EXPECT_EQ(filas(), 0);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, QString("No se encontraron formularios para el backup."));

    // The automatic run only writes the log.
    guion.limpiar();
    EXPECT_FALSE(BackupFormulariosAuto(30));
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_TRUE(QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // Without a connection nothing is tried.
    DtMod->MyConnection->close();
    EXPECT_FALSE(BackupFormularios());
    EXPECT_FALSE(BackupFormulariosAuto(30));
}

TEST(BackupFrmsNombre, ArchiveNameFromTheServerDate)
{
    // Year, month and day take two digits each, with a leading zero where needed: 5 March 2026
    // gives 26-03-05.
    EXPECT_EQ(NombreArchivoBackupFrms(QDate(2026, 3, 5)), QString("BkpForms_26-03-05.zip"));
    EXPECT_EQ(NombreArchivoBackupFrms(QDate(2009, 12, 31)), QString("BkpForms_09-12-31.zip"));
    EXPECT_FALSE(MascarasBackupFrms().contains("*.key"));
}
