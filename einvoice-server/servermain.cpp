// The library's four exported entry points and its class factories.

#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/twsaa.h"
#include "einvoice-server/twsfev1.h"
#include "einvoice-server/typelibrary.h"
#include "platform/com/classregistry.h"

#include <array>

using namespace platform::com;

namespace tributel {

namespace {

struct FactoryEntry
{
    const Guid *clsid;
    IClassFactory *factory;
    QString (*progId)();
    QString help;
};

// Created when the library is loaded, in type library order (the classes not served yet have
// no factory).
ClassFactory<Twsaa> wsaaFactory;
ClassFactory<Twsfev1> wsfev1Factory;

const std::array<FactoryEntry, 2> &factories()
{
    static const std::array<FactoryEntry, 2> list { {
        { &CLSID_wsaa, &wsaaFactory, &Twsaa::progId, QString() },
        { &CLSID_wsfev1, &wsfev1Factory, &Twsfev1::progId, QString() },
    } };
    return list;
}

ClassRegistration registrationOf(const FactoryEntry &f, const QString &path)
{
    ClassRegistration r;
    r.clsid = *f.clsid;
    r.progId = f.progId();
    r.description = f.help;
    r.serverPath = path;
    r.threadingModel = QStringLiteral("Apartment");
    r.version = QStringLiteral("%1.%2").arg(TributelLibMajorVersion).arg(TributelLibMinorVersion);
    r.typeLib = LIBID_TributelLib;
    return r;
}

} // namespace

// The library's own login objects are made by its factory directly, registered or not.
HRESULT createLoginObject(Iwsaa **out)
{
    return wsaaFactory.CreateInstance(nullptr, IID_Iwsaa, reinterpret_cast<void **>(out));
}

} // namespace tributel

#define TRIBUTEL_EXPORT extern "C" __attribute__((visibility("default")))

TRIBUTEL_EXPORT HRESULT DllGetClassObject(const Guid &clsid, const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const auto &f : tributel::factories())
        if (*f.clsid == clsid)
            return f.factory->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

TRIBUTEL_EXPORT HRESULT DllCanUnloadNow()
{
    return ServerModule::instance().canUnloadNow();
}

TRIBUTEL_EXPORT HRESULT DllRegisterServer()
{
    try {
        // Paths with blanks are kept whole: nothing here splits them on a command line.
        const QString path = tributel::TributelConfig::libraryFile();
        if (path.isEmpty() || !registerTypeLib(tributel::tributelLib(), path))
            return E_FAIL;
        for (const auto &f : tributel::factories())
            if (!registerClass(tributel::registrationOf(f, path)))
                return E_FAIL;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

TRIBUTEL_EXPORT HRESULT DllUnregisterServer()
{
    try {
        if (!unregisterTypeLib(tributel::tributelLib()))
            return E_FAIL;
        for (const auto &f : tributel::factories())
            if (!unregisterClass(tributel::registrationOf(f, QString())))
                return E_FAIL;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
