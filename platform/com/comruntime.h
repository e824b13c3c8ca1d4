#pragma once

#include "platform/com/unknown.h"

#include <QString>

namespace platform::com {

// The four entry points an in-process server library exports with C linkage.
using DllGetClassObjectFn = HRESULT (*)(const Guid &clsid, const Guid &iid, void **object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

inline constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;

// Finds the class's library through the class registry, loads it once per process and asks
// it for the class's factory. REGDB_E_CLASSNOTREG when the class is not registered.
HRESULT CoGetClassObject(const Guid &clsid, std::uint32_t context, const Guid &iid, void **object);
HRESULT CoCreateInstance(
    const Guid &clsid, IUnknown *outer, std::uint32_t context, const Guid &iid, void **object);
// Unloads the libraries that say they can be unloaded.
void CoFreeUnusedLibraries();

// What the registration tool does: loads the library by path and runs its (un)registration.
HRESULT RegisterServerLibrary(const QString &path);
HRESULT UnregisterServerLibrary(const QString &path);

// The text of a failed load, for messages (empty after a success).
QString lastLoadError();

} // namespace platform::com
