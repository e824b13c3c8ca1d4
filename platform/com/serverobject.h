#pragma once

#include "platform/com/unknown.h"

#include <atomic>
#include <new>

namespace platform::com {

// The counts of one loaded library: its live objects and its server locks. Each library
// links its own copy of this class, so the counts are per library.
class ServerModule
{
public:
    static ServerModule &instance();

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    void lock() { ++m_locks; }
    void unlock() { --m_locks; }
    long objectCount() const { return m_objects; }
    long lockCount() const { return m_locks; }
    HRESULT canUnloadNow() const { return m_objects == 0 && m_locks == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_objects { 0 };
    std::atomic<long> m_locks { 0 };
};

// Reference count of one object and its share in the module's object count.
class ObjectRoot
{
public:
    ObjectRoot() { ServerModule::instance().objectCreated(); }
    ObjectRoot(const ObjectRoot &) = delete;
    ObjectRoot &operator=(const ObjectRoot &) = delete;
    virtual ~ObjectRoot() { ServerModule::instance().objectDestroyed(); }

protected:
    std::uint32_t addRefImpl() { return ++m_refs; }
    std::uint32_t releaseImpl()
    {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

private:
    std::atomic<std::uint32_t> m_refs { 0 };
};

// One factory per class, living as long as the library: every request makes a new object.
// Aggregation is not offered.
template <typename T> class ClassFactory final : public IClassFactory
{
public:
    HRESULT QueryInterface(const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }

    HRESULT CreateInstance(IUnknown *outer, const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        T *p = new (std::nothrow) T();
        if (!p)
            return E_OUTOFMEMORY;
        p->AddRef();
        const HRESULT hr = p->QueryInterface(iid, object);
        p->Release();
        return hr;
    }

    HRESULT LockServer(bool lock) override
    {
        if (lock)
            ServerModule::instance().lock();
        else
            ServerModule::instance().unlock();
        return S_OK;
    }
};

} // namespace platform::com
