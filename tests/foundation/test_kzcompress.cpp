/*
 * Builds ZIP archives from files in temporary folders and reads them back to check entry names,
 * contents and encryption. The two archive tests create a MsjGuion before anything else; its list
 * of requests tells a silent refusal from a failure shown to the user. Each of them keeps adding
 * to one archive, so later checks depend on the entries left by earlier calls. The last test
 * builds the progress window directly and checks its look.
 */
#include "foundation/kzcompress.h"

#include "foundation/frmkzcompress.h"
#include "foundation/mensajes.h"
#include "platform/archive.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using archivos::escribir;
using archivos::ordenados;

// Follows one file through refusal, plain and encrypted archiving, and a missing source.
TEST(KzCompress, OneFileByItsBareNameWithOrWithoutPassword)
{
    MsjGuion guion;
    QTemporaryDir dir;
    const QString txt = dir.filePath("datos/LIBRO IVA Ñ.txt");
    escribir(txt, "linea 1\r\nlinea 2\r\n");
    const QString zip = dir.filePath("libro.zip");

    // An empty archive name, an empty source or another operation returns false without a message
    // and without leaving a file; the empty request list further down confirms the silence.
    EXPECT_FALSE(ComprimirArchivo(ZipOperacionAgregar, QString(), txt, QString()));
    EXPECT_FALSE(ComprimirArchivo(ZipOperacionAgregar, zip, QString(), QString()));
    EXPECT_FALSE(ComprimirArchivo(1, zip, txt, QString()));
    EXPECT_FALSE(QFileInfo::exists(zip));

    ASSERT_TRUE(ComprimirArchivo(ZipOperacionAgregar, zip, txt, QString()));
    // The entry drops the "datos" folder and keeps its non-ASCII letter.
    EXPECT_EQ(platform::listZip(zip), QStringList { "LIBRO IVA Ñ.txt" });
    EXPECT_FALSE(platform::isZipEntryEncrypted(zip, "LIBRO IVA Ñ.txt"));

    const QString cifrado = dir.filePath("cifrado.zip");
    // A non-empty password is what turns encryption on; the entry name can still be looked up
    // without it.
    ASSERT_TRUE(ComprimirArchivo(ZipOperacionAgregar, cifrado, txt, "clave"));
    EXPECT_TRUE(platform::isZipEntryEncrypted(cifrado, "LIBRO IVA Ñ.txt"));
    bool ok = false;
    EXPECT_EQ(platform::readZipEntry(cifrado, "LIBRO IVA Ñ.txt", "clave", &ok),
        QByteArray("linea 1\r\nlinea 2\r\n"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(guion.pedidos().empty());

    // A file that is not there: false, and the reason is shown.
    EXPECT_FALSE(ComprimirArchivo(ZipOperacionAgregar, zip, dir.filePath("falta.txt"), QString()));
    // Exactly one request means that the calls above showed nothing. The ASSERT also guards the
    // reads of the latest request.
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.contains("falta.txt"));
    // The failed call must leave the existing archive with its single entry.
    EXPECT_EQ(platform::listZip(zip), QStringList { "LIBRO IVA Ñ.txt" });
}

// Unlike the single-file call, the list version stores folder names and takes masks.
TEST(KzCompress, ListsKeepFolderNamesRecurseAndIncludeHiddenFiles)
{
    MsjGuion guion;
    QTemporaryDir dir;
    const QString f = dir.filePath("forms");
    // Three of the five files match *.frm: one at the top, one in a subfolder and one hidden
    // there. The other two show that the mask filters.
    for (const char *n : { "fact.frm", "sub/remito.frm", "sub/.oculto.frm", "otro.txt", "x.ini" })
        escribir(f + "/" + n, n);
    const QString zip = dir.filePath("todo.zip");
    ASSERT_TRUE(ComprimirArchivos("Comprimiendo", ZipOperacionAgregar, zip, { f + "/*.frm" }));

    // Asks the platform for the folder's prefix, since the temporary path changes between runs.
    // Entry names must be relative, hence no leading slash.
    const QString base = platform::entryNameFor(f, true);
    EXPECT_FALSE(base.startsWith('/'));
    // Both sides are sorted because the order in which folders are walked is not part of the
    // contract.
    EXPECT_EQ(ordenados(platform::listZip(zip)),
        ordenados({ base + "/fact.frm", base + "/sub/remito.frm", base + "/sub/.oculto.frm" }));

    // Adding to the same archive; a mask matching nothing adds nothing and is no error.
    ASSERT_TRUE(ComprimirArchivos(
        QString(), ZipOperacionAgregar, zip, { f + "/*.ini", dir.filePath("vacia/*.frm") }));
    // The three forms from the first call plus x.ini, so adding keeps what was there.
    EXPECT_EQ(platform::listZip(zip).size(), 4);
    EXPECT_FALSE(ComprimirArchivos(QString(), 2, zip, { f }));
    EXPECT_TRUE(guion.pedidos().empty());

    // Nothing at all to add: no archive is made.
    const QString nada = dir.filePath("nada.zip");
    // True means only that nothing failed; a caller that needs the archive has to check that it
    // exists.
    EXPECT_TRUE(ComprimirArchivos(QString(), ZipOperacionAgregar, nada, { f + "/*.jpg" }));
    EXPECT_FALSE(QFileInfo::exists(nada));
}

// Pins the look of the progress window. Widgets need a QApplication, so the test program must have
// one before this runs.
TEST(KzCompress, ProgressWindowShape)
{
    TFrmKzCompress frm;
    frm.Mostrar("Comprimiendo Formularios de 0001");
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.size(), QSize(596, 69));
    EXPECT_TRUE(frm.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frm.palette().color(QPalette::Window), QColor(Qt::white));
    // The label is looked up by its object name, so renaming it breaks this test even if the
    // window looks the same.
    auto *lbl = frm.findChild<QLabel *>("lblmensaje");
    ASSERT_NE(lbl, nullptr);
    EXPECT_EQ(lbl->text(), QString("Comprimiendo Formularios de 0001"));
    EXPECT_TRUE(lbl->font().bold());
    EXPECT_EQ(lbl->font().pointSize(), 13);
}
