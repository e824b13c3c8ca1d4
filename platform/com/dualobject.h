#pragma once

#include "platform/com/dispatchtable.h"
#include "platform/com/serverobject.h"

namespace platform::com {

// The shared frame of a creatable object with one dual interface I: reference counting,
// QueryInterface, late binding from its own type information and rich error information.
// Derived provides:
//   static const DispatchTable<I> &dispatchTable();
//   static QString progId();
template <typename I, typename Derived>
class DualObject : public I, public ISupportErrorInfo, public ObjectRoot
{
public:
    HRESULT QueryInterface(const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == interfaceId()) {
            *object = static_cast<I *>(this);
        } else if (iid == IID_ISupportErrorInfo) {
            *object = static_cast<ISupportErrorInfo *>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        addRefImpl();
        return S_OK;
    }
    std::uint32_t AddRef() override { return addRefImpl(); }
    std::uint32_t Release() override { return releaseImpl(); }

    HRESULT InterfaceSupportsErrorInfo(const Guid &iid) override
    {
        return iid == interfaceId() ? S_OK : S_FALSE;
    }

    HRESULT GetTypeInfoCount(std::uint32_t *count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t, ITypeInfo **info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADPARAMCOUNT;
        static StaticTypeInfo ti(Derived::dispatchTable().desc());
        *info = &ti;
        return S_OK;
    }
    HRESULT GetIDsOfNames(
        const Guid &, const QStringList &names, std::uint32_t, DispId *ids) override
    {
        StaticTypeInfo ti(Derived::dispatchTable().desc());
        return ti.GetIDsOfNames(names, ids);
    }
    HRESULT Invoke(DispId id, const Guid &, std::uint32_t, std::uint16_t flags, QVariantList *args,
        QVariant *result, ExcepInfo *excep, std::uint32_t *argErr) override
    {
        return Derived::dispatchTable().invoke(
            static_cast<Derived *>(this), id, flags, args, result, excep, argErr);
    }

protected:
    static const Guid &interfaceId() { return Derived::dispatchTable().desc().iid; }

    // Every member body runs inside this guard (see guardedCall).
    template <typename F> HRESULT guard(F &&body)
    {
        return guardedCall(Derived::progId(), interfaceId(), std::forward<F>(body));
    }

    // Raises E_POINTER when any out parameter is null.
    template <typename... T> static void need(T *...p)
    {
        if (((p == nullptr) || ...))
            throw ComError(E_POINTER, QStringLiteral("Parámetro de salida nulo"));
    }

    // The body of a plain property read.
    template <typename T, typename V> HRESULT getProperty(T *out, const V &value)
    {
        return guard([&] {
            need(out);
            *out = value;
        });
    }
};

} // namespace platform::com
