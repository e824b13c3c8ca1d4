/*
 * Loads in-process server libraries and creates COM objects from them. CoCreateInstance goes
 * through CoGetClassObject, which takes the library path from the class registry, has loadModule
 * open or reuse the library and calls its DllGetClassObject. Loaded libraries stay in a
 * mutex-guarded map keyed by absolute path until CoFreeUnusedLibraries drops those that agree. The
 * registration calls open the library separately and leave the map alone.
 */
#include "platform/com/comruntime.h"

#include "platform/com/classregistry.h"

#include <QFileInfo>
#include <QMutex>

#include <dlfcn.h>

#include <map>

namespace platform::com {

namespace {

struct Module
{
    void *handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

QMutex &modulesMutex()
{
    static QMutex m;
    return m;
}

std::map<QString, Module> &modules()
{
    static std::map<QString, Module> m;
    return m;
}

QString &loadError()
{
    // One text per thread, so a failed load on another thread cannot replace the message this one
    // is about to show.
    static thread_local QString s;
    return s;
}

// RTLD_LOCAL keeps each library's own copies of shared code apart from ours.
void *openLibrary(const QString &path)
{
    // Discards any older error, so that the dlerror below speaks of this dlopen.
    dlerror();
    void *h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char *e = dlerror();
        loadError() = e ? QString::fromLocal8Bit(e) : path;
    }
    return h;
}

HRESULT loadModule(const QString &path, Module *out)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    // Held across the dlopen, so two threads asking for the same library open it once. The mutex
    // is not recursive: an initialiser in the library must not come back here.
    QMutexLocker lock(&modulesMutex());
    auto it = modules().find(key);
    if (it == modules().end()) {
        void *h = openLibrary(key);
        if (!h)
            return HRESULT_MOD_NOT_FOUND;
        Module m;
        m.handle = h;
        m.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(h, "DllGetClassObject"));
        m.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
        // DllGetClassObject is required, DllCanUnloadNow is not: a library without the latter
        // stays loaded.
        if (!m.getClassObject) {
            loadError() = QStringLiteral("%1 no exporta DllGetClassObject").arg(key);
            dlclose(h);
            return CO_E_ERRORINDLL;
        }
        it = modules().emplace(key, m).first;
    }
    loadError().clear();
    *out = it->second;
    return S_OK;
}

template <typename Fn> HRESULT runServerEntry(const QString &path, const char *name)
{
    void *h = openLibrary(QFileInfo(path).absoluteFilePath());
    if (!h)
        return HRESULT_MOD_NOT_FOUND;
    auto fn = reinterpret_cast<Fn>(dlsym(h, name));
    const HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    dlclose(h); // drops only our extra reference when the library is also in use
    return hr;
}

} // namespace

HRESULT CoGetClassObject(const Guid &clsid, std::uint32_t context, const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const QString path = inprocServerPath(clsid);
    if (path.isEmpty())
        return REGDB_E_CLASSNOTREG;
    Module m;
    const HRESULT hr = loadModule(path, &m);
    if (failed(hr))
        return hr;
    // The lock is already released and m is a copy, so the library may itself ask for other
    // classes here without a deadlock.
    return m.getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(
    const Guid &clsid, IUnknown *outer, std::uint32_t context, const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory *factory = nullptr;
    HRESULT hr
        = CoGetClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void **>(&factory));
    if (failed(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory served this one call; its reference is given back whether or not the creation
    // succeeded.
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries()
{
    QMutexLocker lock(&modulesMutex());
    for (auto it = modules().begin(); it != modules().end();) {
        // Called with the lock held, so DllCanUnloadNow must not call back into the loader.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = modules().erase(it);
        } else {
            ++it;
        }
    }
}

HRESULT RegisterServerLibrary(const QString &path)
{
    return runServerEntry<DllRegisterServerFn>(path, "DllRegisterServer");
}

HRESULT UnregisterServerLibrary(const QString &path)
{
    return runServerEntry<DllUnregisterServerFn>(path, "DllUnregisterServer");
}

QString lastLoadError()
{
    return loadError();
}

} // namespace platform::com
