/*
 * Finds files by pattern and writes, lists, extracts and reads ZIP archives through libzip. Each
 * archive operation holds a ZipHandle for the length of the call; addToZip is the one that closes
 * it to write, and the others let its destructor discard it. extractZip and readZipEntry draw
 * their data through readEntry, which feeds a sink piece by piece and stops at a size limit.
 * Failures return false or an empty result, mostly with a message in error, which may be null.
 * Names pass isSafeEntryName both when an archive is written and when it is extracted.
 */
#include "platform/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <zip.h>

#include <functional>

namespace platform {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Text for the bare code that zip_open leaves when there is no handle to ask. The string belongs
// to the error structure, so it is copied before zip_error_fini.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

QString archiveErrorText(zip_t *z)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(z)));
}

bool hasWildcard(const QString &s)
{
    return s.contains(u'*') || s.contains(u'?');
}

// Adds the files matching mask, those of a folder before those of its subfolders. seen is shared
// by all the patterns of one findFiles call, so a file that matches both "*.txt" and "a*" is
// listed once, at its first match.
void searchFolder(const QString &folder, const QString &mask, const FileSearchOptions &options,
    QStringList &out, QSet<QString> &seen)
{
    QDir dir(folder);
    QDir::Filters hidden = options.includeHidden ? (QDir::Hidden | QDir::System) : QDir::Filters();
    const QFileInfoList files = dir.entryInfoList({ mask }, QDir::Files | hidden, QDir::Name);
    for (const QFileInfo &fi : files) {
        const QString path = fi.absoluteFilePath();
        if (!seen.contains(path)) {
            seen.insert(path);
            out << path;
        }
    }
    if (!options.recurse)
        return;
    // The mask does not apply to folders: with "*.txt" a subfolder named "2023" is still entered.
    // Hidden folders are entered only with includeHidden.
    const QFileInfoList dirs
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | hidden, QDir::Name);
    for (const QFileInfo &d : dirs) {
        if (d.isSymLink()) // a link back up the tree would never end
            continue;
        searchFolder(d.absoluteFilePath(), mask, options, out, seen);
    }
}

// RAII owner of an open archive handle: discarded (nothing written) unless closed.
class ZipHandle
{
public:
    explicit ZipHandle(zip_t *z)
        : m_z(z)
    { }
    ~ZipHandle()
    {
        if (m_z)
            zip_discard(m_z);
    }
    ZipHandle(const ZipHandle &) = delete;
    ZipHandle &operator=(const ZipHandle &) = delete;
    zip_t *get() const { return m_z; }
    // Writes the archive; false leaves the handle to be discarded.
    bool close()
    {
        // On failure libzip keeps the handle valid, so the caller can still read its error text
        // before the destructor discards it.
        if (zip_close(m_z) != 0)
            return false;
        // A successful zip_close has freed the handle; without this the destructor would discard
        // it a second time.
        m_z = nullptr;
        return true;
    }

private:
    zip_t *m_z;
};

zip_t *openZip(const QString &path, int flags, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!z)
        setError(error,
            QStringLiteral("No se pudo abrir el archivo comprimido %1: %2")
                .arg(QDir::toNativeSeparators(path), zipErrorText(code)));
    return z;
}

// Entry names as text: UTF-8 when flagged, else the old DOS code page (libzip converts).
QString entryName(zip_t *z, zip_uint64_t index)
{
    const char *n = zip_get_name(z, index, ZIP_FL_ENC_GUESS);
    // An unreadable name becomes empty, which isSafeEntryName refuses, so extractZip stops on it.
    return n ? QString::fromUtf8(n) : QString();
}

// Compares the names as entryName converts them, so a name returned by listZip can be passed back.
// The match is exact, including case; with duplicates the first entry wins, and -1 means none.
qint64 findEntry(zip_t *z, const QString &name)
{
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (entryName(z, zip_uint64_t(i)) == name)
            return i;
    return -1;
}

// The limit is shown in whole megabytes, rounded down: 52428800 bytes gives 50, and 1572864 bytes
// gives 1.
QString tooLarge(zip_t *z, zip_uint64_t index, qint64 maxSize)
{
    return QStringLiteral("%1 del archivo comprimido es más grande que lo admitido (%2 MB).")
        .arg(entryName(z, index))
        .arg(maxSize / (1 << 20));
}

// Passes the entry's data to sink in pieces, refusing an entry larger than maxSize: first by the
// size the archive states, then by what it really inflates to.
bool readEntry(zip_t *z, zip_uint64_t index, qint64 maxSize,
    const std::function<bool(const char *, qsizetype)> &sink, QString *error)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // The stated size counts only when libzip marks it as known; otherwise the running total below
    // is the one limit.
    if (zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && st.size > zip_uint64_t(maxSize)) {
        setError(error, tooLarge(z, index, maxSize));
        return false;
    }
    zip_file_t *f = zip_fopen_index(z, index, 0);
    if (!f) {
        setError(error,
            QStringLiteral("No se pudo leer %1 del archivo comprimido: %2")
                .arg(entryName(z, index), archiveErrorText(z)));
        return false;
    }
    char buf[65536];
    zip_int64_t n;
    qint64 total = 0;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
        // Counted before the piece is handed over, so the sink never gets more than maxSize bytes,
        // and an entry of exactly maxSize is accepted. With a limit of 100000 and full pieces of
        // 65536, the first passes and the second, at 131072, is refused; the caller must then drop
        // what the sink already received.
        total += n;
        if (total > maxSize) {
            zip_fclose(f);
            setError(error, tooLarge(z, index, maxSize));
            return false;
        }
        // A sink that returns false has to set the error text itself; nothing is added here.
        if (!sink(buf, qsizetype(n))) {
            zip_fclose(f);
            return false;
        }
    }
    // zip_fread returns 0 at the end of the entry and a negative value on failure, such as a
    // checksum that does not match.
    const bool ok = n == 0;
    // The error text belongs to the open entry, so it is taken before zip_fclose.
    if (!ok)
        setError(error,
            QStringLiteral("No se pudo leer %1 del archivo comprimido: %2")
                .arg(entryName(z, index),
                    QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(f)))));
    zip_fclose(f);
    return ok;
}

} // namespace

QStringList findFiles(const QStringList &patterns, const FileSearchOptions &options)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &pattern : patterns) {
        if (pattern.trimmed().isEmpty())
            continue;
        const QString clean = QDir::fromNativeSeparators(pattern);
        const QFileInfo fi(clean);
        if (fi.isDir()) {
            // Tested before the wildcard, so an existing folder is always taken whole.
            searchFolder(fi.absoluteFilePath(), QStringLiteral("*"), options, out, seen);
        } else if (hasWildcard(fi.fileName())) {
            if (QFileInfo(fi.path()).isDir())
                searchFolder(fi.absolutePath(), fi.fileName(), options, out, seen);
        } else if (fi.isFile()) {
            const QString path = fi.absoluteFilePath();
            if (!seen.contains(path)) {
                seen.insert(path);
                out << path;
            }
        }
    }
    return out;
}

// Name under which a file is stored. On Windows, "C:\datos\a.txt" gives "datos/a.txt" with
// keepFolders and "a.txt" without it.
QString entryNameFor(const QString &filePath, bool keepFolders)
{
    const QFileInfo fi(QDir::fromNativeSeparators(filePath));
    if (!keepFolders)
        return fi.fileName();
    QString path = QDir::cleanPath(fi.absoluteFilePath());
    if (path.size() >= 2 && path.at(1) == u':') // a drive letter
        path.remove(0, 2);
    // All leading slashes go, as a network path starts with two and isSafeEntryName refuses even
    // one.
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

// Nothing reaches the disk before close, so every earlier return leaves an existing archive as it
// was, even with replaceArchive.
bool addToZip(const QString &zipPath, const std::vector<ArchiveEntry> &entries,
    const ZipWriteOptions &options, QString *error)
{
    ZipHandle z(openZip(zipPath, ZIP_CREATE | (options.replaceArchive ? ZIP_TRUNCATE : 0), error));
    if (!z.get())
        return false;

    zip_uint16_t method = ZIP_EM_NONE;
    if (!options.password.isEmpty()) {
        // AES where the library has it; the old ZIP scheme is easily broken.
        method = zip_encryption_method_supported(ZIP_EM_AES_256, 1)
            ? zip_uint16_t(ZIP_EM_AES_256)
            : zip_uint16_t(ZIP_EM_TRAD_PKWARE);
        // The fallback may be missing from the library too; then the call fails rather than
        // storing the files unencrypted.
        if (!zip_encryption_method_supported(method, 1)) {
            setError(error, QStringLiteral("La biblioteca de compresión no permite encriptar."));
            return false;
        }
    }
    const QByteArray password = options.password.toUtf8();

    for (const ArchiveEntry &e : entries) {
        const QFileInfo fi(e.sourcePath);
        if (!fi.isFile() || !fi.isReadable()) {
            setError(error,
                QStringLiteral("No se puede leer el archivo %1.")
                    .arg(QDir::toNativeSeparators(e.sourcePath)));
            return false;
        }
        // The same test extractZip makes, so an archive is not written with a name that extraction
        // would refuse.
        if (!isSafeEntryName(e.entryName)) {
            setError(error, QStringLiteral("Nombre de archivo no válido: %1.").arg(e.entryName));
            return false;
        }
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t *src
            = zip_source_file_create(QFile::encodeName(e.sourcePath).constData(), 0, -1, &ze);
        if (!src) {
            setError(error,
                QStringLiteral("No se puede leer el archivo %1: %2")
                    .arg(QDir::toNativeSeparators(e.sourcePath),
                        QString::fromLocal8Bit(zip_error_strerror(&ze))));
            zip_error_fini(&ze);
            return false;
        }
        zip_error_fini(&ze);
        // With ZIP_FL_OVERWRITE an entry of the same name is replaced, whether it was in the
        // archive or came earlier in entries, so the last one stays.
        const zip_int64_t idx = zip_file_add(
            z.get(), e.entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            // The archive owns the source only after a successful add; on failure it still has to
            // be freed here.
            zip_source_free(src);
            setError(error,
                QStringLiteral("No se pudo agregar %1 al archivo comprimido: %2")
                    .arg(e.entryName, archiveErrorText(z.get())));
            return false;
        }
        if (method != ZIP_EM_NONE
            && zip_file_set_encryption(z.get(), zip_uint64_t(idx), method, password.constData())
                != 0) {
            setError(error,
                QStringLiteral("No se pudo encriptar %1: %2")
                    .arg(e.entryName, archiveErrorText(z.get())));
            return false;
        }
    }
    // libzip reads and compresses the source files here, not in the loop, so they must still exist
    // at this point, and a failure to read one shows up as a failed close.
    if (!z.close()) {
        setError(error,
            QStringLiteral("No se pudo escribir el archivo comprimido %1: %2")
                .arg(QDir::toNativeSeparators(zipPath), archiveErrorText(z.get())));
        return false;
    }
    return true;
}

// An empty archive and a failure both return an empty list; ok tells them apart.
QStringList listZip(const QString &zipPath, bool *ok, QString *error)
{
    if (ok)
        *ok = false;
    ZipHandle z(openZip(zipPath, ZIP_RDONLY, error));
    if (!z.get())
        return {};
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(z.get(), zip_uint64_t(i));
    if (ok)
        *ok = true;
    return names;
}

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    // Backslashes count as separators on every platform. Whole parts are compared, so "a/../b" and
    // "a\..\b" are refused while "a..b" is accepted.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

bool extractZip(const QString &zipPath, const QString &destFolder, const QString &password,
    QString *error, qint64 maxEntrySize)
{
    ZipHandle z(openZip(zipPath, ZIP_RDONLY, error));
    if (!z.get())
        return false;
    if (!password.isEmpty())
        zip_set_default_password(z.get(), password.toUtf8().constData());

    // All names are checked before anything is created, so a refused one leaves the destination
    // untouched. A failure in the second loop, in contrast, leaves the files already extracted in
    // place.
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        if (!isSafeEntryName(name)) {
            setError(error,
                QStringLiteral("El archivo comprimido contiene una ruta no permitida: %1")
                    .arg(name));
            return false;
        }
        names << QString(name).replace(u'\\', u'/');
    }

    QDir dest(destFolder);
    if (!dest.mkpath(QStringLiteral("."))) {
        setError(error,
            QStringLiteral("No se pudo crear la carpeta %1.")
                .arg(QDir::toNativeSeparators(destFolder)));
        return false;
    }
    // The final slash makes the prefix test below stop at a folder boundary: with root
    // "/tmp/out/", a target of "/tmp/out2/x" does not match.
    const QString root = QDir::cleanPath(dest.absolutePath()) + u'/';
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString &name = names.at(int(i));
        const QString target = QDir::cleanPath(root + name);
        if (!(target + u'/').startsWith(root)) {
            setError(error,
                QStringLiteral("El archivo comprimido contiene una ruta no permitida: %1")
                    .arg(name));
            return false;
        }
        // A trailing slash marks a folder entry. It has to be looked for in name, because
        // cleanPath removed it from target.
        if (name.endsWith(u'/')) {
            QDir().mkpath(target);
            continue;
        }
        // An archive need not list its folders, so the parent is created for each file. A failure
        // here shows up when the file is opened.
        QDir().mkpath(QFileInfo(target).path());
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed entry
        // does not damage an existing file of that name.
        QSaveFile out(target);
        const auto writeFailed = [&] {
            setError(error,
                QStringLiteral("No se pudo escribir el archivo %1: %2")
                    .arg(QDir::toNativeSeparators(target), out.errorString()));
            return false;
        };
        if (!out.open(QIODevice::WriteOnly))
            return writeFailed();
        const bool read = readEntry(
            z.get(), zip_uint64_t(i), maxEntrySize,
            [&](const char *data, qsizetype size) {
                // A short write calls writeFailed, which sets the message and returns false, and
                // that stops readEntry.
                return out.write(data, size) == size || writeFailed();
            },
            error);
        if (!read)
            return false; // the unfinished file is discarded with out
        if (!out.commit())
            return writeFailed();
    }
    return true;
}

// Reads one entry whole into memory, at most maxEntrySize bytes. An empty entry also gives an
// empty array, so the caller needs ok to tell it from a failure.
QByteArray readZipEntry(const QString &zipPath, const QString &entryName, const QString &password,
    bool *ok, QString *error, qint64 maxEntrySize)
{
    if (ok)
        *ok = false;
    ZipHandle z(openZip(zipPath, ZIP_RDONLY, error));
    if (!z.get())
        return {};
    if (!password.isEmpty())
        zip_set_default_password(z.get(), password.toUtf8().constData());
    const qint64 idx = findEntry(z.get(), entryName);
    if (idx < 0) {
        setError(error, QStringLiteral("El archivo comprimido no contiene %1.").arg(entryName));
        return {};
    }
    QByteArray data;
    const auto append = [&data](const char *bytes, qsizetype size) {
        data.append(bytes, size);
        return true;
    };
    // What was appended before a failure is dropped, so a partial entry is never returned.
    if (!readEntry(z.get(), zip_uint64_t(idx), maxEntrySize, append, error))
        return {};
    if (ok)
        *ok = true;
    return data;
}

// False also covers an archive that cannot be opened and an entry that is not there. The answer
// comes from the entry's recorded data, so no password is needed.
bool isZipEntryEncrypted(const QString &zipPath, const QString &entryName)
{
    ZipHandle z(openZip(zipPath, ZIP_RDONLY, nullptr));
    if (!z.get())
        return false;
    const qint64 idx = findEntry(z.get(), entryName);
    zip_stat_t st;
    zip_stat_init(&st);
    if (idx < 0 || zip_stat_index(z.get(), zip_uint64_t(idx), 0, &st) != 0)
        return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

} // namespace platform
