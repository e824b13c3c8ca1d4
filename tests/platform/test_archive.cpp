/*
 * Exercises the archive and file-search functions on real files, with a temporary folder for each
 * test that is deleted when the test ends. Small helpers write the inputs and read results back as
 * raw bytes, so a test can compare whole files or look inside a zip without going through the
 * functions under test. The archive tests build a zip, then list, read or extract it, and the
 * refusal cases also check that nothing was left on disk. A separate helper uses libzip directly
 * to make an archive with an entry name that addToZip refuses.
 */
#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

using namespace platform;

namespace {

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not the
// calling test, which goes on to its next line.
void escribir(const QString &path, const QByteArray &bytes)
{
    // Entry names such as "sub/sub2/f.ini" need their parent folders first, since opening a QFile
    // for writing does not create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened and an empty file both come back as an empty array.
QByteArray leer(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written by another tool, with whatever entry names it likes.
void archivoCrudo(const QString &zipPath, const QList<QByteArray> &nombres)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // libzip keeps a pointer to this buffer and reads it when the archive is closed, so the bytes
    // must outlive the loop; static storage ensures that.
    static const char datos[] = "contenido";
    for (const QByteArray &n : nombres) {
        // The size leaves out the terminating NUL, giving 9 bytes. The final 0 tells libzip not to
        // free the buffer.
        zip_source_t *s = zip_source_buffer(z, datos, sizeof datos - 1, 0);
        ASSERT_GE(zip_file_add(z, n.constData(), s, 0), 0) << n.constData();
    }
    // Closing is what writes the archive to disk; until then the added entries are just pending
    // changes.
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST(Archive, RoundTripKeepsNamesAndBytesIncludingAccentedLetters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.filePath("origen");
    struct Case
    {
        const char *nombre;
        QByteArray datos;
    };
    // The order matters: the accented name comes first because the flag check below reads the
    // first local header. CRLF and NUL bytes would expose any text conversion, and the image bytes
    // carry an explicit length because a plain C string would stop at the NUL.
    const Case cases[] = {
        { "Año 2026/Señal ñandú.frm", "FRM\r\nlínea\r\n" },
        { "plain.ini", QByteArray(100000, 'x') }, // compresses
        { "Niño/Logo Pérez.jpg", QByteArray("\xFF\xD8\xFF\x00\x01", 5) },
        { "vacío.crt", QByteArray() },
    };
    std::vector<ArchiveEntry> entradas;
    for (const Case &c : cases) {
        const QString ruta = src + "/" + QString::fromUtf8(c.nombre);
        escribir(ruta, c.datos);
        entradas.push_back({ ruta, QString::fromUtf8(c.nombre) });
    }
    const QString zip = dir.filePath("prueba.zip");
    QString error;
    ASSERT_TRUE(addToZip(zip, entradas, {}, &error)) << error.toStdString();

    // The first entry's name is not ASCII: its local header must carry the UTF-8 flag (bit 11).
    const QByteArray crudo = leer(zip);
    ASSERT_GE(crudo.size(), 8);
    // The flags are a little-endian 16-bit field at offset 6, so bit 11 is bit 3 of the byte at
    // offset 7: 0x08.
    EXPECT_TRUE(quint8(crudo.at(7)) & 0x08);

    bool ok = false;
    QStringList nombres = listZip(zip, &ok);
    ASSERT_TRUE(ok);
    QStringList esperados;
    for (const Case &c : cases)
        esperados << QString::fromUtf8(c.nombre);
    // Compared without sorting, so entries must be listed in the order they were added.
    EXPECT_EQ(nombres, esperados);

    const QString dest = dir.filePath("destino");
    ASSERT_TRUE(extractZip(zip, dest, {}, &error)) << error.toStdString();
    for (const Case &c : cases)
        EXPECT_EQ(leer(dest + "/" + QString::fromUtf8(c.nombre)), c.datos) << c.nombre;
}

TEST(Archive, AddingTheSameNameReplacesTheEntryAndAFailedAddKeepsTheArchive)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.frm");
    escribir(a, "uno");
    const QString zip = dir.filePath("x.zip");
    ASSERT_TRUE(addToZip(zip, { { a, "a.frm" } }, {}));
    escribir(a, "dos");
    ASSERT_TRUE(addToZip(zip, { { a, "a.frm" } }, {}));
    EXPECT_EQ(listZip(zip), QStringList { "a.frm" });
    EXPECT_EQ(readZipEntry(zip, "a.frm"), QByteArray("dos"));

    // A missing source file: the archive on disk is the one that was there before.
    const QByteArray antes = leer(zip);
    QString error;
    // The first source exists and the second does not, so a valid entry comes before the failure.
    // Comparing all the bytes shows that b.frm was not kept either.
    EXPECT_FALSE(
        addToZip(zip, { { a, "b.frm" }, { dir.filePath("falta.frm"), "falta.frm" } }, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(leer(zip), antes);

    // A new archive replaces the old one entirely.
    ZipWriteOptions nuevo;
    // Without this option the add would merge into the existing archive and a.frm would still be
    // listed beside c.frm.
    nuevo.replaceArchive = true;
    ASSERT_TRUE(addToZip(zip, { { a, "c.frm" } }, nuevo));
    EXPECT_EQ(listZip(zip), QStringList { "c.frm" });
}

TEST(Archive, PasswordEncryptsAndIsNeededToRead)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("clave.txt");
    escribir(a, "secreto");
    const QString zip = dir.filePath("c.zip");
    ZipWriteOptions op;
    op.password = "Contraseña 1";
    ASSERT_TRUE(addToZip(zip, { { a, "clave.txt" } }, op));
    EXPECT_TRUE(isZipEntryEncrypted(zip, "clave.txt"));
    EXPECT_FALSE(leer(zip).contains("secreto"));

    // Starts as true so that the read without a password has to set it to false itself.
    bool ok = true;
    readZipEntry(zip, "clave.txt", {}, &ok);
    EXPECT_FALSE(ok);
    readZipEntry(zip, "clave.txt", "otra", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readZipEntry(zip, "clave.txt", "Contraseña 1", &ok), QByteArray("secreto"));
    EXPECT_TRUE(ok);

    const QString plano = dir.filePath("p.zip");
    ASSERT_TRUE(addToZip(plano, { { a, "clave.txt" } }, {}));
    EXPECT_FALSE(isZipEntryEncrypted(plano, "clave.txt"));
}

TEST(Archive, UnsafeEntryNamesAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *nombre;
        bool seguro;
    };
    // Dots matter when they form a whole path component: "a..b.txt" is accepted, while
    // "a/../../fuera.txt" goes down one level and up two, ending outside. Backslashes count as
    // separators on every platform.
    const Case cases[] = {
        { "a.txt", true },
        { "carpeta/sub/a.txt", true },
        { "a..b.txt", true },
        { "..", false },
        { "../fuera.txt", false },
        { "a/../../fuera.txt", false },
        { "a\\..\\..\\fuera.txt", false },
        { "/etc/passwd", false },
        { "\\raiz.txt", false },
        { "C:/Windows/x.txt", false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSafeEntryName(QString::fromUtf8(c.nombre)), c.seguro) << c.nombre;

    QTemporaryDir dir;
    const QString zip = dir.filePath("malo.zip");
    // The good entry comes first on purpose: if names were checked one by one during extraction,
    // bueno.txt would already be on disk when the bad one was met.
    archivoCrudo(zip, { "bueno.txt", "../fuera.txt" });
    const QString dest = dir.filePath("dest/interno");
    QString error;
    EXPECT_FALSE(extractZip(zip, dest, {}, &error));
    EXPECT_TRUE(error.contains("no permitida")) << error.toStdString();
    // With dest/interno as the target, "../fuera.txt" would land here, one level up.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("dest/fuera.txt")));
    EXPECT_FALSE(QFileInfo::exists(dest + "/bueno.txt"));

    // Our own writer never stores such a name either.
    const QString a = dir.filePath("a.txt");
    escribir(a, "x");
    EXPECT_FALSE(addToZip(dir.filePath("b.zip"), { { a, "../a.txt" } }, {}, &error));
}

TEST(Archive, FindFilesByMaskRecursingWithHiddenFiles)
{
    QTemporaryDir dir;
    const QString r = dir.path();
    for (const char *f : { "a.frm", "B.FRM", "c.ini", "nota.txt", "sub/d.frm", "sub/.oculto.frm",
             ".oculta/e.frm", "sub/sub2/f.ini" })
        escribir(r + "/" + f, "x");
    QDir().mkpath(r + "/carpeta.frm"); // a folder matching the mask is not a file

    // Removes the temporary folder's path and sorts, so the expected lists do not depend on search
    // order. The sort is by character code: "." before "B" before "a".
    auto relativos = [&](const QStringList &lista) {
        QStringList out;
        for (const QString &p : lista)
            out << QDir(r).relativeFilePath(p);
        out.sort();
        return out;
    };

    FileSearchOptions plano;
    EXPECT_EQ(relativos(findFiles({ r + "/*.frm" }, plano)), (QStringList { "B.FRM", "a.frm" }));

    FileSearchOptions todo;
    todo.recurse = true;
    todo.includeHidden = true;
    // The .frm mask is given twice, yet each file must appear once.
    EXPECT_EQ(relativos(findFiles({ r + "/*.frm", r + "/*.ini", r + "/*.frm" }, todo)),
        (QStringList { ".oculta/e.frm", "B.FRM", "a.frm", "c.ini", "sub/.oculto.frm", "sub/d.frm",
            "sub/sub2/f.ini" }));

    FileSearchOptions sinOcultos;
    sinOcultos.recurse = true;
    // Without includeHidden, a hidden folder hides its contents too: .oculta/e.frm is dropped
    // although its own name has no leading dot.
    EXPECT_EQ(relativos(findFiles({ r + "/*.frm" }, sinOcultos)),
        (QStringList { "B.FRM", "a.frm", "sub/d.frm" }));

    // A single file, a folder, and a missing folder.
    EXPECT_EQ(relativos(findFiles({ r + "/c.ini" }, plano)), QStringList { "c.ini" });
    EXPECT_EQ(relativos(findFiles({ r + "/sub/sub2" }, plano)), QStringList { "sub/sub2/f.ini" });
    EXPECT_TRUE(findFiles({ r + "/falta/*.frm", QString() }, todo).isEmpty());

    // Keeping the path still drops the leading slash, so the entry name stays relative.
    EXPECT_EQ(entryNameFor("/var/forms/a.frm", true), QString("var/forms/a.frm"));
    EXPECT_EQ(entryNameFor("/var/forms/a.frm", false), QString("a.frm"));
}

// An archive states the size of each entry, and a small archive may inflate to gigabytes: entries
// over the limit are refused, by their stated size before anything is allocated, and by what they
// really inflate to; an extraction refused so leaves no file behind.
TEST(Archive, EntriesLargerThanTheLimitAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString origen = dir.filePath("ceros.txt");
    escribir(origen, QByteArray(3 << 20, '0'));
    const QString zip = dir.filePath("bomba.zip");
    ASSERT_TRUE(addToZip(zip, { { origen, "ceros.txt" } }, {}));
    // Confirms the premise: 3 MiB of one repeated character packs into less than 64 KiB, so the
    // archive's own size gives no warning.
    ASSERT_LT(QFileInfo(zip).size(), 64 << 10);

    bool ok = true;
    QString error;
    EXPECT_TRUE(readZipEntry(zip, "ceros.txt", {}, &ok, &error, 1 << 20).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains("más grande que lo admitido (1 MB)")) << error.toStdString();
    EXPECT_EQ(readZipEntry(zip, "ceros.txt", {}, &ok, nullptr, 4 << 20).size(), 3 << 20);
    EXPECT_TRUE(ok);

    const QString destino = dir.filePath("destino");
    EXPECT_FALSE(extractZip(zip, destino, {}, &error, 1 << 20));
    EXPECT_FALSE(QFileInfo::exists(destino + "/ceros.txt"));
    // Hidden files are listed as well, so a leftover temporary file with a dotted name would be
    // noticed.
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(extractZip(zip, destino, {}, &error, 4 << 20)) << error.toStdString();
    EXPECT_EQ(QFileInfo(destino + "/ceros.txt").size(), 3 << 20);

    // The same archive claiming 1.6 GB in both headers is refused by the default limit.
    QByteArray bytes = leer(zip);
    // Overwrites the four bytes of a size field, lowest byte first: 0x60000000 becomes 00 00 00
    // 60. It patches the first match of the signature, which suffices for an archive with one
    // entry.
    const auto declarar = [&bytes](const QByteArray &firma, int desplazamiento) {
        const qsizetype i = bytes.indexOf(firma);
        ASSERT_GE(i, 0);
        const quint32 tamanio = 0x60000000u;
        for (int b = 0; b < 4; ++b)
            bytes[i + desplazamiento + b] = char((tamanio >> (8 * b)) & 0xFF);
    };
    // The uncompressed size sits at offset 22 in the local header and at 24 in the central
    // directory record. Both are changed so that the two agree.
    declarar(QByteArray("PK\x03\x04", 4), 22);
    declarar(QByteArray("PK\x01\x02", 4), 24);
    const QString mentiroso = dir.filePath("mentiroso.zip");
    escribir(mentiroso, bytes);
    EXPECT_TRUE(readZipEntry(mentiroso, "ceros.txt", {}, &ok, &error).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains("más grande que lo admitido (256 MB)")) << error.toStdString();
}
