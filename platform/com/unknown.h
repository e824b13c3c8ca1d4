#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

namespace platform::com {

// The interfaces below are called through their virtual tables across a loaded library, so
// their member order is part of the binary contract: never reorder, only append to new ones.

inline constexpr Guid IID_IUnknown { "{00000000-0000-0000-C000-000000000046}" };
inline constexpr Guid IID_IClassFactory { "{00000001-0000-0000-C000-000000000046}" };
inline constexpr Guid IID_IDispatch { "{00020400-0000-0000-C000-000000000046}" };
inline constexpr Guid IID_ITypeInfo { "{00020401-0000-0000-C000-000000000046}" };
inline constexpr Guid IID_ISupportErrorInfo { "{DF0B3D60-548F-101B-8E65-08002B2BD119}" };
inline constexpr Guid GUID_NULL {};

struct IUnknown
{
    virtual HRESULT QueryInterface(const Guid &iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default; // objects die through Release only
};

struct IClassFactory : IUnknown
{
    virtual HRESULT CreateInstance(IUnknown *outer, const Guid &iid, void **object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

struct ISupportErrorInfo : IUnknown
{
    virtual HRESULT InterfaceSupportsErrorInfo(const Guid &iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

using DispId = std::int32_t;
inline constexpr DispId DISPID_UNKNOWN = -1;

enum DispatchFlags : std::uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
};

// What a member that failed inside Invoke reports.
struct ExcepInfo
{
    HRESULT scode = S_OK;
    QString source;
    QString description;
};

struct InterfaceDesc;
struct ITypeInfo : IUnknown
{
    // Our own type information: the interface's members in table order.
    virtual const InterfaceDesc *GetInterfaceDesc() = 0;
    // First name: a member; further names: parameters of that member (their positions).
    virtual HRESULT GetIDsOfNames(const QStringList &names, DispId *ids) = 0;

protected:
    ~ITypeInfo() = default;
};

// Late binding. Arguments travel in the member's own parameter order (retval excluded);
// out parameters are written back into their slots of *args, the retval goes to *result.
struct IDispatch : IUnknown
{
    virtual HRESULT GetTypeInfoCount(std::uint32_t *count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t lcid, ITypeInfo **info) = 0;
    virtual HRESULT GetIDsOfNames(
        const Guid &riid, const QStringList &names, std::uint32_t lcid, DispId *ids)
        = 0;
    virtual HRESULT Invoke(DispId id, const Guid &riid, std::uint32_t lcid, std::uint16_t flags,
        QVariantList *args, QVariant *result, ExcepInfo *excep, std::uint32_t *argErr)
        = 0;

protected:
    ~IDispatch() = default;
};

// Owning pointer for callers: releases on destruction.
template <typename T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr &o)
        : m_p(o.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(ComPtr &&o) noexcept
        : m_p(o.m_p)
    {
        o.m_p = nullptr;
    }
    ComPtr &operator=(ComPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    // Takes over a reference the caller already holds (no AddRef).
    static ComPtr adopt(T *p)
    {
        ComPtr r;
        r.m_p = p;
        return r;
    }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    void **put()
    {
        reset();
        return reinterpret_cast<void **>(&m_p);
    }

    // The typed slot for an out-parameter of interface type.
    T **out()
    {
        reset();
        return &m_p;
    }

    template <typename U> HRESULT queryInterface(const Guid &iid, ComPtr<U> &out) const
    {
        if (!m_p)
            return E_POINTER;
        return m_p->QueryInterface(iid, out.put());
    }

private:
    T *m_p = nullptr;
};

} // namespace platform::com

// An object handed out by a late-bound member travels in a QVariant with its reference.
Q_DECLARE_METATYPE(platform::com::ComPtr<platform::com::IDispatch>)
