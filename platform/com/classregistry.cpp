/*
 * Writes, removes and looks up COM class and type library registrations as string values in a
 * settings store. Keys are built by classesKey, and the store comes from registryStore, which
 * chooses it anew on each call. registerClass links both ways, from CLSID to ProgID and back:
 * CLSIDFromProgID follows the second link, and inprocServerPath then finds the library path under
 * the CLSID.
 */
#include "platform/com/classregistry.h"

#include <QFileInfo>
#include <QMutex>

#include <map>
#include <memory>

namespace platform::com {

namespace {

const QString kDefault; // the unnamed (default) value of a key

bool setText(const QString &key, const QString &name, const QString &value)
{
    return registryStore().setValue(key, name, value, SettingsStore::Kind::String);
}

// A key that is already gone is not an error: unregistering twice must succeed.
bool removeKey(const QString &key)
{
    SettingsStore &s = registryStore();
    if (!s.keyExists(key))
        return true;
    // A delete that fails still counts as success when the key is gone afterwards, for instance
    // because another process removed it in between.
    return s.deleteKey(key) || !s.keyExists(key);
}

QString clsidKey(const Guid &clsid)
{
    return classesKey(QStringLiteral("CLSID\\") + clsid.toString());
}

QString typeLibVersion(const TypeLibDesc &lib)
{
    return QStringLiteral("%1.%2").arg(lib.major).arg(lib.minor);
}

} // namespace

SettingsStore &registryStore()
{
    const QString file = qEnvironmentVariable("CORVANTA_REGISTRY_FILE");
    if (file.isEmpty())
        return SettingsStore::user();
    // Each file gets one store, kept until the process ends, so references handed out earlier stay
    // valid when the variable later names another file. The mutex guards the map, not the use of
    // the returned store.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<SettingsStore>> stores;
    QMutexLocker lock(&mutex);
    // The absolute path is the map key, so a relative and an absolute spelling of the same file
    // share one store.
    const QString path = QFileInfo(file).absoluteFilePath();
    auto &slot = stores[path];
    if (!slot)
        slot = std::make_unique<SettingsStore>(path);
    return *slot;
}

QString classesRootKey()
{
    return QStringLiteral("Software\\Classes");
}

QString classesKey(const QString &subKey)
{
    return classesRootKey() + QLatin1Char('\\') + subKey;
}

bool registerClass(const ClassRegistration &r)
{
    const QString key = clsidKey(r.clsid);
    return setText(key, kDefault, r.description)
        && setText(key + QStringLiteral("\\InprocServer32"), kDefault, r.serverPath)
        && setText(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
            r.threadingModel)
        && setText(key + QStringLiteral("\\ProgID"), kDefault, r.progId)
        && setText(classesKey(r.progId), kDefault, r.description)
        && setText(classesKey(r.progId + QStringLiteral("\\Clsid")), kDefault, r.clsid.toString())
        && setText(key + QStringLiteral("\\Version"), kDefault, r.version)
        && setText(key + QStringLiteral("\\TypeLib"), kDefault, r.typeLib.toString());
}

bool unregisterClass(const ClassRegistration &r)
{
    const QString key = clsidKey(r.clsid);
    // Subkeys go before their parents and the class key goes last. After a failure the call can be
    // repeated, since keys already removed count as success.
    return removeKey(key + QStringLiteral("\\TypeLib"))
        && removeKey(key + QStringLiteral("\\Version"))
        && removeKey(key + QStringLiteral("\\ProgID"))
        && removeKey(classesKey(r.progId + QStringLiteral("\\Clsid")))
        && removeKey(classesKey(r.progId)) && removeKey(key + QStringLiteral("\\InprocServer32"))
        && removeKey(key);
}

bool registerTypeLib(const TypeLibDesc &lib, const QString &serverPath)
{
    const QString version = typeLibVersion(lib);
    const QString key = classesKey(
        QStringLiteral("TypeLib\\") + lib.libId.toString() + QLatin1Char('\\') + version);
    // The version part is decimal and the lcid part hexadecimal: major 2, minor 1 and lcid 1033
    // give "2.1\409\linux64".
    if (!setText(key, kDefault, lib.name)
        || !setText(key + QStringLiteral("\\FLAGS"), kDefault, QStringLiteral("0"))
        || !setText(
            key + QStringLiteral("\\HELPDIR"), kDefault, QFileInfo(serverPath).absolutePath())
        || !setText(
            key + QStringLiteral("\\%1\\linux64").arg(lib.lcid, 0, 16), kDefault, serverPath))
        return false;
    // Only default interfaces are registered. Two coclasses sharing one simply write the same
    // values twice.
    for (const CoclassDesc &c : lib.coclasses) {
        const InterfaceDesc *i = c.defaultInterface;
        if (!i)
            continue;
        const QString ik = classesKey(QStringLiteral("Interface\\") + i->iid.toString());
        if (!setText(ik, kDefault, i->name)
            || !setText(ik + QStringLiteral("\\TypeLib"), kDefault, lib.libId.toString())
            || !setText(ik + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version))
            return false;
    }
    return true;
}

bool unregisterTypeLib(const TypeLibDesc &lib)
{
    for (const CoclassDesc &c : lib.coclasses)
        if (c.defaultInterface
            && !removeKey(
                classesKey(QStringLiteral("Interface\\") + c.defaultInterface->iid.toString())))
            return false;
    // This is the library id key, one level above the version key that registerTypeLib fills.
    return removeKey(classesKey(QStringLiteral("TypeLib\\") + lib.libId.toString()));
}

HRESULT CLSIDFromProgID(const QString &progId, Guid *clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = Guid();
    // A backslash would make the name reach into a deeper key, so it is refused like a blank name.
    // *clsid has already been reset by then.
    if (progId.trimmed().isEmpty() || progId.contains(QLatin1Char('\\')))
        return CO_E_CLASSSTRING;
    const QVariant v
        = registryStore().value(classesKey(progId + QStringLiteral("\\Clsid")), kDefault);
    const std::optional<Guid> g = Guid::fromString(v.toString());
    if (!g)
        return CO_E_CLASSSTRING;
    *clsid = *g;
    return S_OK;
}

QString inprocServerPath(const Guid &clsid)
{
    return registryStore()
        .value(clsidKey(clsid) + QStringLiteral("\\InprocServer32"), kDefault)
        .toString();
}

} // namespace platform::com
