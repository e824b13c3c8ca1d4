#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform {

// The current user's configuration folder: $CORVANTA_CONFIG_DIR when set, else the
// generic config location + "/corvanta" (~/.config/corvanta). Not created here.
QString userConfigDir();

// The registry's root keys, each a key-path prefix of the one per-user store: CurrentUser adds
// nothing (the store's own paths), ClassesRoot is "Software\Classes" (as Windows merges the user's
// classes there), the others a first segment named after the root ("HKEY_LOCAL_MACHINE", ...).
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
QString registryPath(RegistryRoot root, const QString &key);

// Stand-in for the Windows registry: hierarchical keys (paths with '\\', compared
// case-insensitively, stored with their first spelling), typed values, one per-user file.
//
// The file is JSON. Every write takes a lock file beside it, re-reads the file, applies the change
// and replaces the file atomically, so several processes (or several instances on one file) never
// lose each other's writes. Reads re-load the file when it changed on disk.
class SettingsStore
{
public:
    enum class Kind { None, String, ExpandString, DWord, Binary };

    static SettingsStore &user(); // the current user's store (HKEY_CURRENT_USER and classes root)

    explicit SettingsStore(const QString &filePath);
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString filePath() const;
    bool keyExists(const QString &path) const;
    bool createKey(const QString &path); // creates intermediate keys
    bool deleteKey(const QString &path); // with its sub-keys
    QStringList subKeys(const QString &path) const;
    QStringList valueNames(const QString &path) const;
    bool valueExists(const QString &path, const QString &name) const;
    Kind valueKind(const QString &path, const QString &name) const;
    // String/ExpandString -> QString, DWord -> quint32, Binary -> QByteArray; def when missing.
    QVariant value(const QString &path, const QString &name, const QVariant &def = {}) const;
    // Creates the key when missing. False when the value cannot be converted to the kind
    // (Kind::None, a DWord that is not a number) or the file cannot be written.
    bool setValue(const QString &path, const QString &name, const QVariant &v, Kind kind);
    bool deleteValue(const QString &path, const QString &name);

    // Key paths as stored: separators collapsed, no leading or trailing '\\'.
    static QString normalizePath(const QString &path);

    // Groups many writes into one: while a Batch lives, the file stays locked against other
    // writers and is saved once, when the Batch ends. Writes inside it are seen at once by reads
    // on this instance. Nested batches join the outermost one.
    class Batch
    {
    public:
        explicit Batch(SettingsStore &store);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        bool ok() const { return m_ok; } // false when the file could not be locked or read

    private:
        SettingsStore &m_store;
        bool m_ok = false;
    };

private:
    struct Value
    {
        QString name; // first spelling
        Kind kind = Kind::None;
        QVariant data;
    };
    struct Key
    {
        QString path; // full path, first spelling of every segment
        QHash<QString, Value> values; // by lower-cased name
    };
    using Tree = QHash<QString, Key>; // by lower-cased full path

    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 inode = -1;
        qint64 mtimeNs = -1;
        qint64 ctimeNs = -1;
        bool operator==(const Stamp &o) const = default;
    };

    Stamp fileStamp() const;
    void refresh() const; // caller holds m_mutex
    bool loadFile(Tree &tree) const;
    // Runs change() on a fresh copy of the file's contents under the lock and saves it when
    // change() returns true.
    template <typename F> bool modify(F change);
    bool saveFile(const Tree &tree);

    static const Key *findKey(const Tree &tree, const QString &path);
    static Key &ensureKey(Tree &tree, const QString &path);

    QString m_filePath;
    mutable QMutex m_mutex;
    mutable Tree m_tree;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    // Open batch: depth, its file lock and whether anything changed since it began.
    int m_batchDepth = 0;
    bool m_batchFailed = false;
    bool m_batchDirty = false;
    std::unique_ptr<QLockFile> m_batchLock;
};

} // namespace platform
