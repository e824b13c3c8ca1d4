#pragma once
// Zip archives through libzip: adding files (optionally encrypted), listing and extracting.
// Entry names are stored as UTF-8 and flagged so, so that accented names survive any reader.
// An archive is written to a temporary file and renamed at the end: a failed add never leaves a
// truncated archive behind.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

struct ArchiveEntry
{
    QString sourcePath; // file on disk
    QString entryName; // name inside the archive ('/' separated, relative)
};

// Files found for a list of patterns. A pattern is a file, a folder (all its files)
// or a folder followed by a wildcard mask ("/a/b/*.frm", case-insensitive). With recurse, the
// sub-folders of each pattern's folder are searched for the same mask.
struct FileSearchOptions
{
    bool recurse = false;
    bool includeHidden = false;
};
QStringList findFiles(const QStringList &patterns, const FileSearchOptions &options);

// The entry name of a file: its full path without the leading '/' (or drive) when keepFolders,
// else its bare name.
QString entryNameFor(const QString &filePath, bool keepFolders);

struct ZipWriteOptions
{
    QString password; // empty: no encryption
    bool replaceArchive = false; // start a new archive instead of adding to an existing one
};

// Adds the entries to the archive (created when missing). An entry whose name already exists is
// replaced. False with a Spanish message in *error on any failure; the archive on disk is then
// the one that was there before.
bool addToZip(const QString &zipPath, const std::vector<ArchiveEntry> &entries,
    const ZipWriteOptions &options, QString *error = nullptr);

// Names of the entries, in archive order; ok false when the archive cannot be read.
QStringList listZip(const QString &zipPath, bool *ok = nullptr, QString *error = nullptr);

// True when an entry name may be written below a destination folder: relative, no "..", no
// drive, no empty path.
bool isSafeEntryName(const QString &name);

// The largest entry that is read or extracted: an archive may claim (or inflate to) far more
// than its own size. An entry above the limit is refused before anything is allocated for it,
// and reading stops when the data goes past it whatever the archive claimed.
constexpr qint64 kMaxZipEntrySize = qint64(256) << 20;

// Extracts every entry below destFolder (created when missing). An archive holding an unsafe
// entry name is refused before anything is written. Encrypted entries need the password.
bool extractZip(const QString &zipPath, const QString &destFolder, const QString &password = {},
    QString *error = nullptr, qint64 maxEntrySize = kMaxZipEntrySize);

// Reads one entry into memory; ok false when missing, unreadable or larger than maxEntrySize.
QByteArray readZipEntry(const QString &zipPath, const QString &entryName,
    const QString &password = {}, bool *ok = nullptr, QString *error = nullptr,
    qint64 maxEntrySize = kMaxZipEntrySize);

// Whether entry `entryName` is stored encrypted.
bool isZipEntryEncrypted(const QString &zipPath, const QString &entryName);

} // namespace platform
