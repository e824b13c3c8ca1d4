// The library's four exported entry points and its class factories.

#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/twsaa.h"
#include "einvoice-server/twsbfev1.h"
#include "einvoice-server/twscdc.h"
#include "einvoice-server/twsfev1.h"
#include "einvoice-server/twsfexv1.h"
#include "einvoice-server/twsmtxca.h"
#include "einvoice-server/twspadron.h"
#include "einvoice-server/typelibrary.h"
#include "platform/com/classregistry.h"

#include <array>

using namespace platform::com;

namespace tributel {

namespace {

// One row for each class the library serves. Class lookup, registration and unregistration all
// walk the same table, so a class added there reaches all three.
struct FactoryEntry
{
    // The row owns neither the identifier nor the factory; it points at objects that live as long
    // as the library is loaded.
    const Guid *clsid;
    IClassFactory *factory;
    QString (*progId)();
    QString help;
};

// Created when the library is loaded, in type library order.
ClassFactory<Twsaa> wsaaFactory;
ClassFactory<Twsfexv1> wsfexv1Factory;
ClassFactory<Twsfev1> wsfev1Factory;
ClassFactory<Twsbfev1> wsbfev1Factory;
ClassFactory<Twsmtxca> wsmtxcaFactory;
ClassFactory<TwsPadron> wsPadronFactory;
ClassFactory<TContribuyente> contribuyenteFactory;
ClassFactory<Twscdc> wscdcFactory;

// The table is built on the first call, and it stores progId as a function so that the name is
// only computed when a registration is made. The array size must follow the number of rows: a
// spare row would hold null pointers, which the loops dereference.
const std::array<FactoryEntry, 8> &factories()
{
    static const std::array<FactoryEntry, 8> list { {
        { &CLSID_wsaa, &wsaaFactory, &Twsaa::progId, QString() },
        { &CLSID_wsfexv1, &wsfexv1Factory, &Twsfexv1::progId, QString() },
        { &CLSID_wsfev1, &wsfev1Factory, &Twsfev1::progId, QString() },
        { &CLSID_wsbfev1, &wsbfev1Factory, &Twsbfev1::progId, QString() },
        { &CLSID_wsmtxca, &wsmtxcaFactory, &Twsmtxca::progId, QStringLiteral("wsmtxca Object") },
        { &CLSID_wsPadron, &wsPadronFactory, &TwsPadron::progId,
            QStringLiteral("wsPadron Object") },
        { &CLSID_Contribuyente, &contribuyenteFactory, &TContribuyente::progId,
            QStringLiteral("Contribuyente Object") },
        { &CLSID_wscdc, &wscdcFactory, &Twscdc::progId, QStringLiteral("wscdc Object") },
    } };
    return list;
}

// Registering and unregistering build the same record, apart from the path, which is empty when
// unregistering.
ClassRegistration registrationOf(const FactoryEntry &f, const QString &path)
{
    ClassRegistration r;
    r.clsid = *f.clsid;
    r.progId = f.progId();
    r.description = f.help;
    r.serverPath = path;
    r.threadingModel = QStringLiteral("Apartment");
    // Major 1 and minor 2 would give "1.2".
    r.version = QStringLiteral("%1.%2").arg(TributelLibMajorVersion).arg(TributelLibMinorVersion);
    r.typeLib = LIBID_TributelLib;
    return r;
}

} // namespace

// The library's own login objects are made by its factory directly, registered or not.
HRESULT createLoginObject(Iwsaa **out)
{
    // The null outer object means no aggregation. By COM's rules the caller gets its own reference
    // in out and has to release it.
    return wsaaFactory.CreateInstance(nullptr, IID_Iwsaa, reinterpret_cast<void **>(out));
}

} // namespace tributel

// C linkage keeps the names unmangled so a loader can find them, and default visibility exports
// them even when the build hides symbols.
#define TRIBUTEL_EXPORT extern "C" __attribute__((visibility("default")))

// The result is cleared before the search, so an unknown class leaves a null pointer. For a known
// class the factory's own QueryInterface result is returned, which keeps an unsupported interface
// distinct from CLASS_E_CLASSNOTAVAILABLE.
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
    // By the COM contract S_OK lets the host unload the library and S_FALSE keeps it loaded.
    return ServerModule::instance().canUnloadNow();
}

TRIBUTEL_EXPORT HRESULT DllRegisterServer()
{
    // The catch-all turns exceptions into E_FAIL, since none may cross a C entry point into the
    // host.
    try {
        // Paths with blanks are kept whole: nothing here splits them on a command line.
        const QString path = tributel::TributelConfig::libraryFile();
        if (path.isEmpty() || !registerTypeLib(tributel::tributelLib(), path))
            return E_FAIL;
        // The type library goes in first. The first class that fails ends the loop, and the
        // entries made before it stay registered.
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
        // Reached only once the type library has been unregistered, in the same order as
        // registration.
        for (const auto &f : tributel::factories())
            if (!unregisterClass(tributel::registrationOf(f, QString())))
                return E_FAIL;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
