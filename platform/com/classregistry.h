#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/typeinfo.h"
#include "platform/settingsstore.h"

#include <QString>

namespace platform::com {

// The store that holds the classes root: the user's store, or the file named by
// CORVANTA_REGISTRY_FILE (read at every call, so a test can point it at a file of its own).
SettingsStore &registryStore();

// Per-user class registrations live where the system keeps its merged classes root for the user.
QString classesRootKey();
QString classesKey(const QString &subKey); // classesRootKey() + "\\" + subKey

struct ClassRegistration
{
    Guid clsid;
    QString progId;
    QString description; // default value of the class and ProgID keys
    QString serverPath; // the library's full file name
    QString threadingModel;
    QString version; // "major.minor" of the type library
    Guid typeLib;
};

// Each returns false at the first key or value that cannot be written or deleted; what was
// done before stays done.
bool registerClass(const ClassRegistration &r);
bool unregisterClass(const ClassRegistration &r);
bool registerTypeLib(const TypeLibDesc &lib, const QString &serverPath);
bool unregisterTypeLib(const TypeLibDesc &lib);

HRESULT CLSIDFromProgID(const QString &progId, Guid *clsid);
// The registered in-process server of a class; empty when the class is not registered.
QString inprocServerPath(const Guid &clsid);

} // namespace platform::com
