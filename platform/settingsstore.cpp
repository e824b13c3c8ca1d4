/*
 * Stores a registry-like tree of keys and typed values in one JSON file that several processes may
 * share. Readers take the store's mutex and call `refresh`, which reloads the file only when its
 * stamp differs. Writers go through `modify`, which takes the process-wide mutex, the store's
 * mutex and a lock file in that order, reads the file afresh, applies the change and replaces the
 * file. A `Batch` holds the process-wide mutex and the lock file across many changes and saves
 * once when the outermost one ends. Lookups ignore case because the maps are indexed by lower-case
 * text, while entries keep their spelling.
 */
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

// The value of that name in a key (none without the key).
template <typename K>
auto valueIn(const K *key, const QString &name) -> decltype(&*key->values.constBegin())
{
    if (!key)
        return nullptr;
    // The pointer returned leads into the key's own map, so it holds only while the caller keeps
    // the store's mutex and the tree is unchanged.
    const auto it = key->values.constFind(name.toLower());
    return it == key->values.constEnd() ? nullptr : &*it;
}

// Waited for with the store's mutex already held, so readers of the same store in other threads
// can stand still for these 10 seconds too.
constexpr int kLockTimeoutMs = 10000;

// Every key of a path is stored with its full path, so a path of depth d costs d paths: the cap
// keeps that cost a small multiple of the file's size. No path of the system comes near it.
constexpr int kMaxKeyDepth = 64;

bool tooDeep(const QString &normalizedPath)
{
    // 64 segments have 63 separators and pass; 65 segments have 64 and are refused. The path must
    // be normalized first, or doubled separators would count as levels.
    return normalizedPath.count(QLatin1Char('\\')) >= kMaxKeyDepth;
}

// One process-wide guard for writers: QLockFile is not meant to be taken twice inside one
// process, and two instances on one file would otherwise race on it.
QRecursiveMutex &writeMutex()
{
    // Recursive because `modify` locks it again on the thread whose `Batch` already holds it.
    static QRecursiveMutex m;
    return m;
}

// These names are part of the file format: `kindFromName` must know the same ones, since a name it
// does not know makes `loadFile` skip the value.
QString kindName(SettingsStore::Kind k)
{
    switch (k) {
    case SettingsStore::Kind::String:
        return QStringLiteral("string");
    case SettingsStore::Kind::ExpandString:
        return QStringLiteral("expand_string");
    case SettingsStore::Kind::DWord:
        return QStringLiteral("dword");
    case SettingsStore::Kind::Binary:
        return QStringLiteral("binary");
    case SettingsStore::Kind::None:
        break;
    }
    return {};
}

SettingsStore::Kind kindFromName(const QString &s)
{
    if (s == QLatin1String("string"))
        return SettingsStore::Kind::String;
    if (s == QLatin1String("expand_string"))
        return SettingsStore::Kind::ExpandString;
    if (s == QLatin1String("dword"))
        return SettingsStore::Kind::DWord;
    if (s == QLatin1String("binary"))
        return SettingsStore::Kind::Binary;
    return SettingsStore::Kind::None;
}

QString lastSegment(const QString &path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? path : path.mid(i + 1);
}

// Converts a caller's variant to the stored form of the kind; false when it does not fit.
bool convertValue(const QVariant &v, SettingsStore::Kind kind, QVariant &out)
{
    switch (kind) {
    case SettingsStore::Kind::String:
    case SettingsStore::Kind::ExpandString:
        out = v.isValid() ? v.toString() : QString();
        return true;
    case SettingsStore::Kind::DWord: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok) {
            const qulonglong u = v.toULongLong(&ok);
            if (!ok || u > 0xFFFFFFFFull)
                return false;
            out = QVariant::fromValue<quint32>(quint32(u));
            return true;
        }
        // The range joins signed and unsigned 32-bit numbers, -2147483648 to 4294967295: -1 is
        // stored as 4294967295, and 4294967296 is refused.
        if (n < std::numeric_limits<qint32>::min() || n > qlonglong(0xFFFFFFFFll))
            return false;
        out = QVariant::fromValue<quint32>(quint32(n)); // negative ints keep their bit pattern
        return true;
    }
    case SettingsStore::Kind::Binary:
        out = v.toByteArray();
        return true;
    case SettingsStore::Kind::None:
        break;
    }
    return false;
}

} // namespace

QString userConfigDir()
{
    const QString env = qEnvironmentVariable("CORVANTA_CONFIG_DIR");
    // The variable names the whole folder, with nothing appended to it; an empty one counts as
    // unset.
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvanta"));
}

QString registryPath(RegistryRoot root, const QString &key)
{
    // Where each root lives in the one store, in the order of RegistryRoot; the current user's
    // keys stand at the top.
    static const char *const prefijos[]
        = { "Software\\Classes", "", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG" };
    // Normalizing drops the leading separator that the empty prefix leaves: index 1 with
    // "Software/App" gives "\Software/App" and then "Software\App".
    return SettingsStore::normalizePath(
        QString::fromLatin1(prefijos[int(root)]) + QLatin1Char('\\') + key);
}

SettingsStore &SettingsStore::user()
{
    // Built on the first call, so a later change of the environment variable does not move the
    // store.
    static SettingsStore store(userConfigDir() + QStringLiteral("/settings.json"));
    return store;
}

// The path is made absolute once, so a later change of the working directory does not lead to
// another file.
SettingsStore::SettingsStore(const QString &filePath)
    : m_filePath(QFileInfo(filePath).absoluteFilePath())
{ }

QString SettingsStore::filePath() const
{
    return m_filePath;
}

// Turns slashes into backslashes and drops empty segments, so "/A//B/" becomes "A\B". Case is
// kept; the lookups lower it themselves.
QString SettingsStore::normalizePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// Describes the state of the file without reading its content. A save puts a new file in place, so
// the inode or the change time can give it away even when size and modification time agree.
// Without a file the stamp keeps its defaults.
SettingsStore::Stamp SettingsStore::fileStamp() const
{
    Stamp s;
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(m_filePath).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    s.inode = qint64(st.st_ino);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#else
    const QFileInfo fi(m_filePath);
    if (!fi.exists())
        return s;
    s.exists = true;
    s.size = fi.size();
    // Milliseconds scaled to the nanoseconds of the Unix branch; the inode keeps its default here.
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    s.ctimeNs = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

// A missing file is an empty store and succeeds; false means that the file could not be opened or
// is not a JSON object. `tree` is empty after a failure, because those checks come before the
// first key is added.
bool SettingsStore::loadFile(Tree &tree) const
{
    tree.clear();
    QFile f(m_filePath);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject keys = doc.object().value(QLatin1String("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QString path = normalizePath(it.key());
        if (tooDeep(path)) {
            qWarning("SettingsStore: key deeper than %d levels ignored in %s", kMaxKeyDepth,
                qPrintable(m_filePath));
            continue;
        }
        // Also creates ancestors that the file does not list, and merges keys whose paths differ
        // only in case.
        Key &key = ensureKey(tree, path);
        const QJsonObject values = it.value().toObject();
        for (auto vt = values.begin(); vt != values.end(); ++vt) {
            const QJsonObject o = vt.value().toObject();
            Value v;
            v.name = vt.key();
            v.kind = kindFromName(o.value(QLatin1String("type")).toString());
            const QJsonValue data = o.value(QLatin1String("data"));
            switch (v.kind) {
            case Kind::String:
            case Kind::ExpandString:
                v.data = data.toString();
                break;
            case Kind::DWord:
                v.data = QVariant::fromValue<quint32>(quint32(data.toInteger()));
                break;
            case Kind::Binary:
                v.data = QByteArray::fromHex(data.toString().toLatin1());
                break;
            case Kind::None:
                // Acts on the loop, not the switch: the value is skipped, so kind `None` never
                // enters the tree from a file.
                continue;
            }
            key.values.insert(v.name.toLower(), v);
        }
    }
    return true;
}

bool SettingsStore::saveFile(const Tree &tree)
{
    QJsonObject keys;
    for (const Key &key : tree) {
        QJsonObject values;
        for (const Value &v : key.values) {
            QJsonObject o;
            o.insert(QLatin1String("type"), kindName(v.kind));
            switch (v.kind) {
            case Kind::DWord:
                // Widened to 64 bits so that numbers above 2147483647 are written as positive
                // ones, as `loadFile` expects.
                o.insert(QLatin1String("data"), qint64(v.data.value<quint32>()));
                break;
            case Kind::Binary:
                o.insert(QLatin1String("data"), QString::fromLatin1(v.data.toByteArray().toHex()));
                break;
            default:
                o.insert(QLatin1String("data"), v.data.toString());
                break;
            }
            values.insert(v.name, o);
        }
        keys.insert(key.path, values);
    }
    QJsonObject root;
    root.insert(QLatin1String("keys"), keys);

    // QSaveFile writes to a temporary file and puts it in place on `commit`. Readers do not take
    // the lock file, so this is what lets them find either the old content or the new, and a
    // failed write leaves the old one.
    QSaveFile f(m_filePath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void SettingsStore::refresh() const
{
    // The caller holds `m_mutex`. The stamp is taken before the file is read: if another process
    // replaces the file in between, the stored stamp is older than the content and the next call
    // reads again.
    const Stamp now = fileStamp();
    if (m_loaded && now == m_stamp)
        return;
    Tree tree;
    if (loadFile(tree)) {
        m_tree = std::move(tree);
    } else {
        qWarning("SettingsStore: cannot read %s", qPrintable(m_filePath));
        m_tree.clear();
    }
    // Stored after a failure too: an unreadable file leaves the store empty and is not parsed
    // again until it changes.
    m_stamp = now;
    m_loaded = true;
}

// `change` returns whether there is something to save; false is no failure, so `modify` still
// returns true. Outside a batch it works on a tree read under the lock file, so what other
// processes wrote is kept, and `m_tree` is replaced only when no save was needed or the save went
// well.
template <typename F> bool SettingsStore::modify(F change)
{
    QMutexLocker processLock(&writeMutex());
    QMutexLocker lock(&m_mutex);
    if (m_batchDepth > 0) {
        // The batch holds the file lock and saves once at its end.
        if (m_batchFailed)
            return false;
        if (change(m_tree))
            m_batchDirty = true;
        // Success here means that the change is in `m_tree`; the file gets it when the outermost
        // batch ends. Readers of this store see it at once, since the file's stamp has not moved.
        return true;
    }
    const QString dir = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(dir)) {
        qWarning("SettingsStore: cannot create folder %s", qPrintable(dir));
        return false;
    }
    // A file of its own beside the settings, since a save replaces the settings file itself. It is
    // released when `fileLock` goes out of scope, after the save and the new stamp.
    QLockFile fileLock(m_filePath + QStringLiteral(".lock"));
    if (!fileLock.tryLock(kLockTimeoutMs)) {
        qWarning("SettingsStore: %s is locked by another process", qPrintable(m_filePath));
        return false;
    }
    Tree tree;
    if (!loadFile(tree)) {
        // Keep an unreadable file aside instead of overwriting what it may still hold.
        const QString aside = m_filePath + QStringLiteral(".damaged-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        if (!QFile::rename(m_filePath, aside)) {
            qWarning("SettingsStore: cannot read %s", qPrintable(m_filePath));
            return false;
        }
        qWarning(
            "SettingsStore: unreadable %s moved to %s", qPrintable(m_filePath), qPrintable(aside));
        tree.clear();
    }
    const bool changed = change(tree);
    bool ok = true;
    if (changed)
        ok = saveFile(tree);
    if (ok) {
        m_tree = std::move(tree);
        // Taken while the lock file is still held, so it belongs to the content just written and
        // the next `refresh` need not reload.
        m_stamp = fileStamp();
        m_loaded = true;
    } else {
        qWarning("SettingsStore: cannot write %s", qPrintable(m_filePath));
        // Makes the next `refresh` read the file again, whatever its stamp.
        m_loaded = false;
    }
    return ok;
}

const SettingsStore::Key *SettingsStore::findKey(const Tree &tree, const QString &path)
{
    const auto it = tree.constFind(normalizePath(path).toLower());
    return it == tree.constEnd() ? nullptr : &it.value();
}

// Returns the key, creating it and its missing ancestors; `subKeys` relies on every level having
// an entry. For "Software\Acme\UI" with only "SOFTWARE" stored, the walk up tries cut 13
// ("software\acme"), then cut 8, which is found. The second loop then adds "SOFTWARE\Acme" and
// "SOFTWARE\Acme\UI" under their lower-case indexes. The reference is to the last one inserted.
SettingsStore::Key &SettingsStore::ensureKey(Tree &tree, const QString &path)
{
    const QString norm = normalizePath(path);
    const QString lower = norm.toLower();
    auto it = tree.find(lower);
    if (it != tree.end())
        return it.value();
    // The nearest existing ancestor, walking up; new segments keep its spelling.
    qsizetype end = norm.size();
    QString spelled;
    qsizetype known = 0; // length of norm covered by spelled
    for (qsizetype cut = norm.lastIndexOf(QLatin1Char('\\')); cut > 0;
         cut = norm.lastIndexOf(QLatin1Char('\\'), cut - 1)) {
        const auto found = tree.constFind(lower.left(cut));
        if (found != tree.constEnd()) {
            spelled = found->path;
            known = cut;
            break;
        }
    }
    Key *last = nullptr;
    while (known < end) {
        const qsizetype next = norm.indexOf(QLatin1Char('\\'), known + 1);
        const qsizetype stop = next < 0 ? end : next;
        const qsizetype from = known == 0 ? 0 : known + 1;
        spelled = known == 0 ? norm.left(stop)
                             : spelled + QLatin1Char('\\') + norm.mid(from, stop - from);
        Key k;
        k.path = spelled;
        last = &tree.insert(lower.left(stop), k).value();
        known = stop;
    }
    return *last;
}

bool SettingsStore::keyExists(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    // The root has no entry in the tree, so the empty path is answered apart.
    return normalizePath(path).isEmpty() || findKey(m_tree, path) != nullptr;
}

bool SettingsStore::createKey(const QString &path)
{
    const QString norm = normalizePath(path);
    if (norm.isEmpty())
        return true;
    if (tooDeep(norm))
        return false;
    {
        // This block frees `m_mutex` before `modify` runs, because `modify` takes `writeMutex`
        // first; holding `m_mutex` across the call would reverse that order and could deadlock
        // with another writer.
        QMutexLocker lock(&m_mutex);
        refresh();
        if (findKey(m_tree, norm))
            return true;
    }
    return modify([&](Tree &tree) {
        // Looked up again in the tree given to the change, as another writer may have added the
        // key since the check above.
        if (findKey(tree, norm))
            return false;
        ensureKey(tree, norm);
        return true;
    });
}

bool SettingsStore::deleteKey(const QString &path)
{
    const QString lower = normalizePath(path).toLower();
    if (lower.isEmpty())
        return false;
    bool any = false;
    const bool ok = modify([&](Tree &tree) {
        // The trailing separator keeps siblings out: deleting "A\B" takes "a\b" and "a\b\c" but
        // leaves "a\bc".
        const QString prefix = lower + QLatin1Char('\\');
        for (auto it = tree.begin(); it != tree.end();) {
            if (it.key() == lower || it.key().startsWith(prefix)) {
                it = tree.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any;
    });
    // False also when no key matched; in that case nothing was saved either.
    return ok && any;
}

QStringList SettingsStore::subKeys(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const QString lower = normalizePath(path).toLower();
    const QString prefix = lower.isEmpty() ? QString() : lower + QLatin1Char('\\');
    QStringList out;
    for (auto it = m_tree.constBegin(); it != m_tree.constEnd(); ++it) {
        if (!it.key().startsWith(prefix) || it.key().size() == prefix.size())
            continue;
        if (it.key().indexOf(QLatin1Char('\\'), prefix.size()) >= 0)
            continue;
        out << lastSegment(it.value().path);
    }
    std::sort(out.begin(), out.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QStringList SettingsStore::valueNames(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QStringList out;
    if (const Key *k = findKey(m_tree, path)) {
        for (const Value &v : k->values)
            out << v.name;
    }
    std::sort(out.begin(), out.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

bool SettingsStore::valueExists(const QString &path, const QString &name) const
{
    // `None` can stand for a missing value because neither `loadFile` nor `setValue` lets that
    // kind into the tree.
    return valueKind(path, name) != Kind::None;
}

SettingsStore::Kind SettingsStore::valueKind(const QString &path, const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const auto *v = valueIn(findKey(m_tree, path), name);
    return v ? v->kind : Kind::None;
}

QVariant SettingsStore::value(const QString &path, const QString &name, const QVariant &def) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const auto *v = valueIn(findKey(m_tree, path), name);
    return v ? v->data : def;
}

bool SettingsStore::setValue(const QString &path, const QString &name, const QVariant &v, Kind kind)
{
    QVariant data;
    if (!convertValue(v, kind, data))
        return false;
    const QString norm = normalizePath(path);
    if (tooDeep(norm))
        return false;
    return modify([&](Tree &tree) {
        Key &k = ensureKey(tree, norm);
        const QString lower = name.toLower();
        auto it = k.values.find(lower);
        if (it != k.values.end()) {
            // Returning false spares the write, and `setValue` still returns true. A value that
            // exists keeps the spelling of its name when it is changed; `name` is stored only for
            // a new one.
            if (it->kind == kind && it->data == data)
                return false;
            it->kind = kind;
            it->data = data;
        } else {
            k.values.insert(lower, Value { name, kind, data });
        }
        return true;
    });
}

// False also when there was no such value. The key stays even when its last value goes.
bool SettingsStore::deleteValue(const QString &path, const QString &name)
{
    bool found = false;
    const bool ok = modify([&](Tree &tree) {
        auto it = tree.find(normalizePath(path).toLower());
        found = it != tree.end() && it->values.remove(name.toLower()) > 0;
        return found;
    });
    return ok && found;
}

// The outermost batch takes the lock file and loads the tree; a nested one only raises the depth
// and takes over whether the outer one works. `writeMutex` is locked on every path, failures
// included, because the destructor always unlocks it, so a batch must end on the thread that began
// it.
SettingsStore::Batch::Batch(SettingsStore &store)
    : m_store(store)
{
    writeMutex().lock(); // held until the batch ends: other writers of this process wait
    QMutexLocker lock(&store.m_mutex);
    if (store.m_batchDepth++ > 0) {
        m_ok = !store.m_batchFailed;
        return;
    }
    store.m_batchDirty = false;
    // Assumed until the last step: each early return below leaves the batch failed, and `modify`
    // then refuses its changes.
    store.m_batchFailed = true;
    const QString dir = QFileInfo(store.m_filePath).absolutePath();
    if (!QDir().mkpath(dir))
        return;
    store.m_batchLock = std::make_unique<QLockFile>(store.m_filePath + QStringLiteral(".lock"));
    if (!store.m_batchLock->tryLock(kLockTimeoutMs)) {
        qWarning("SettingsStore: %s is locked by another process", qPrintable(store.m_filePath));
        store.m_batchLock.reset();
        return;
    }
    Tree tree;
    // Unlike in `modify`, an unreadable file stays in its place and the batch fails; the lock file
    // is held until the batch ends.
    if (!store.loadFile(tree)) {
        qWarning("SettingsStore: cannot read %s", qPrintable(store.m_filePath));
        return;
    }
    store.m_tree = std::move(tree);
    store.m_stamp = store.fileStamp();
    store.m_loaded = true;
    store.m_batchFailed = false;
    m_ok = true;
}

// Only the end of the outermost batch saves, and only when a change was made. The save and its
// stamp come before the lock file is released, so no other process using that lock writes in
// between. The inner block frees `m_mutex` before `writeMutex`, the reverse of the order in which
// they were taken.
SettingsStore::Batch::~Batch()
{
    {
        QMutexLocker lock(&m_store.m_mutex);
        if (--m_store.m_batchDepth == 0) {
            if (!m_store.m_batchFailed && m_store.m_batchDirty) {
                if (m_store.saveFile(m_store.m_tree)) {
                    m_store.m_stamp = m_store.fileStamp();
                } else {
                    qWarning("SettingsStore: cannot write %s", qPrintable(m_store.m_filePath));
                    m_store.m_loaded = false; // re-read what the file really holds
                }
            }
            m_store.m_batchLock.reset();
            m_store.m_batchDirty = false;
            m_store.m_batchFailed = false;
        }
    }
    writeMutex().unlock();
}

} // namespace platform
