/*
 * Turns late-bound calls, which carry a member id and a list of variants, into calls of typed
 * member functions. add stores one invoker per member, whose position is the member's index in the
 * interface description; invoke looks the id up there and runs the invoker at that index.
 * invokeMember then converts the arguments into typed storage, calls the member and copies out
 * slots back. Members must therefore be added in the description's order, and the description must
 * outlive the table, which keeps only a reference to it.
 */
#pragma once

#include "platform/com/errorinfo.h"
#include "platform/com/typeinfo.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::com {

namespace detail {

// Chooses what holds an argument during the call: const QString & is kept as a QString, double *
// as a double that the member fills.
template <typename T> struct ArgStore
{
    using type = std::remove_cvref_t<T>;
};
template <typename T> struct ArgStore<T *>
{
    // An interface pointer passed in is kept as the pointer; any other pointer is an out slot.
    using type = std::conditional_t<std::is_base_of_v<IDispatch, T>, T *, T>;
};

// An object handed in by the caller (an interface pointer, not a pointer to one).
template <typename A>
inline constexpr bool isInObject
    = std::is_pointer_v<A> &&std::is_base_of_v<IDispatch, std::remove_pointer_t<A>>;

template <typename T> bool fromVariant(const QVariant &v, T &out)
{
    if constexpr (std::is_same_v<T, QString>) {
        // A missing argument counts as an empty string; for a number the conversion below fails
        // instead.
        if (!v.isValid()) {
            out.clear();
            return true;
        }
        if (!v.canConvert<QString>())
            return false;
        out = v.toString();
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        bool ok = false;
        out = v.toDouble(&ok);
        return ok;
    } else if constexpr (std::is_same_v<T, VariantBool>) {
        if (!v.canConvert<bool>())
            return false;
        out = toVariantBool(v.toBool());
        return true;
    } else if constexpr (std::is_pointer_v<
                             T> && std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>) {
        // Interface pointers only travel out (a retval); nothing comes in through a slot.
        out = nullptr;
        return !v.isValid();
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        bool ok = false;
        // Read as 64 bits first, so a value outside the 32-bit range is refused instead of cut:
        // 2147483647 passes, 2147483648 does not.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<std::int32_t>::min()
            || n > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<T>(n);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "type not supported by late binding");
    }
}

template <typename T> QVariant toVariant(const T &v)
{
    // VariantBool and enums leave as plain bool and int. Interface pointers leave as
    // ComPtr<IDispatch>, the same form invokeMember reads for an object argument.
    if constexpr (std::is_same_v<T, VariantBool>)
        return QVariant(v != 0);
    else if constexpr (std::is_pointer_v<
                           T> && std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>)
        return QVariant::fromValue(ComPtr<IDispatch>::adopt(static_cast<IDispatch *>(v)));
    else if constexpr (std::is_enum_v<T>)
        return QVariant(int(v));
    else
        return QVariant::fromValue(v);
}

template <typename A, typename S> decltype(auto) pass(S &store)
{
    // The member gets what its signature asks for: the object pointer itself, the address of an
    // out slot, or the stored value.
    if constexpr (isInObject<A>)
        return store;
    else if constexpr (std::is_pointer_v<A>)
        return &store;
    else
        return static_cast<const S &>(store);
}

// Converts the arguments by the member's signature, calls it, writes out-parameters back.
template <typename I, typename... A, std::size_t... K>
HRESULT invokeMember(I *self, HRESULT (I::*fn)(A...), const FuncDesc &fd, QVariantList &args,
    QVariant *result, std::uint32_t *argErr, std::index_sequence<K...>)
{
    // Maps each C++ parameter to its place in args. A retval takes no argument and gets -1: for
    // in, retval, in the positions are 0, -1, 1 and the caller must pass two arguments.
    std::array<int, sizeof...(A)> pos {};
    int count = 0;
    for (std::size_t k = 0; k < sizeof...(A); ++k)
        pos[k] = fd.params[k].dir == ParamDir::OutRetval ? -1 : count++;
    if (count != args.size())
        return DISP_E_BADPARAMCOUNT;

    // The tuple starts value-initialised, so a retval slot, which load skips, is zero, null or
    // empty before the call.
    std::tuple<typename ArgStore<A>::type...> store;
    bool ok = true;
    auto load = [&]<std::size_t k>() {
        using Arg = std::tuple_element_t<k, std::tuple<A...>>;
        // The fold below visits the remaining parameters even after a failure; this test keeps
        // argErr on the first bad one.
        if (!ok || pos[k] < 0)
            return;
        const QVariant &v = args[pos[k]];
        if constexpr (isInObject<Arg>) {
            // The caller's variant keeps the object alive for the call; only an object of this
            // interface is accepted.
            using T = std::remove_pointer_t<Arg>;
            const auto obj = v.value<ComPtr<IDispatch>>();
            std::get<k>(store) = obj ? dynamic_cast<T *>(obj.get()) : nullptr;
            // An invalid variant passes as a null pointer. A valid one that holds no object, or an
            // object of another interface, is refused.
            if (v.isValid() && !std::get<k>(store)) {
                ok = false;
                if (argErr)
                    *argErr = std::uint32_t(pos[k]);
            }
            return;
        }
        if (!fromVariant(v, std::get<k>(store))) {
            // An out slot may arrive empty; an in argument must convert.
            if constexpr (!std::is_pointer_v<Arg>) {
                ok = false;
                if (argErr)
                    *argErr = std::uint32_t(pos[k]);
            } else {
                // An unusable value in an out slot is replaced by the default: the text "abc" for
                // an integer slot arrives as 0.
                std::get<k>(store) = {};
            }
        }
    };
    (load.template operator()<K>(), ...);
    (void)load; // members without parameters
    if (!ok)
        return DISP_E_TYPEMISMATCH;

    const HRESULT hr = (self->*fn)(pass<A>(std::get<K>(store))...);
    // Nothing is copied back after a failure, so args keeps the caller's values.
    if (failed(hr))
        return hr;

    auto unload = [&]<std::size_t k>() {
        using Arg = std::tuple_element_t<k, std::tuple<A...>>;
        if constexpr (std::is_pointer_v<Arg> && !isInObject<Arg>) {
            // The retval goes to result; other out slots overwrite their argument unless the
            // description marks the parameter byValue.
            if (pos[k] < 0) {
                if (result)
                    *result = toVariant(std::get<k>(store));
            } else if (!fd.params[k].byValue) {
                args[pos[k]] = toVariant(std::get<k>(store));
            }
        }
    };
    (unload.template operator()<K>(), ...);
    (void)unload;
    return hr;
}

} // namespace detail

// Late binding of one dual interface: each member's entry is registered in table order and
// called through the same early-bound entry point, so both ways reach the same code.
template <typename I> class DispatchTable
{
public:
    explicit DispatchTable(const InterfaceDesc &desc)
        : m_desc(desc)
    { }

    template <typename... A> DispatchTable &add(HRESULT (I::*fn)(A...))
    {
        const std::size_t idx = m_invokers.size();
        // Stops the program while the table is being built, before a wrong pairing can be called.
        // Only the number of parameters is compared, not their types.
        if (idx >= m_desc.funcs.size() || m_desc.funcs[idx].params.size() != sizeof...(A))
            qFatal("DispatchTable<%s>: member %d does not match its description",
                qPrintable(m_desc.name), int(idx));
        m_invokers.push_back([fn](I *self, const FuncDesc &fd, QVariantList &args, QVariant *result,
                                 std::uint32_t *argErr) {
            return detail::invokeMember(
                self, fn, fd, args, result, argErr, std::index_sequence_for<A...> {});
        });
        return *this;
    }

    const InterfaceDesc &desc() const { return m_desc; }

    HRESULT invoke(I *self, DispId id, std::uint16_t flags, QVariantList *args, QVariant *result,
        ExcepInfo *excep, std::uint32_t *argErr) const
    {
        int idx = -1;
        // A property put excludes the other kinds. With both the method and get flags set, a
        // method is preferred and the property is tried only when none is found.
        if (flags & DISPATCH_PROPERTYPUT)
            idx = m_desc.find(id, InvokeKind::PropertyPut);
        else {
            if (flags & DISPATCH_METHOD)
                idx = m_desc.find(id, InvokeKind::Method);
            if (idx < 0 && (flags & DISPATCH_PROPERTYGET))
                idx = m_desc.find(id, InvokeKind::PropertyGet);
        }
        // The second test covers a member that is described but was not added to the table.
        if (idx < 0 || std::size_t(idx) >= m_invokers.size())
            return DISP_E_MEMBERNOTFOUND;
        QVariantList none;
        QVariantList &a = args ? *args : none;
        if (result)
            *result = QVariant();
        const HRESULT hr
            = m_invokers[std::size_t(idx)](self, m_desc.funcs[std::size_t(idx)], a, result, argErr);
        // The two binding errors pass through unchanged, so the caller can use argErr after a type
        // mismatch. Other failures become DISP_E_EXCEPTION with the original code in scode: a
        // member returning E_POINTER gives scode E_POINTER.
        if (failed(hr) && hr != DISP_E_BADPARAMCOUNT && hr != DISP_E_TYPEMISMATCH) {
            ErrorInfo info;
            const bool have = GetErrorInfo(&info);
            if (excep) {
                excep->scode = hr;
                excep->source = have ? info.source : QString();
                excep->description = have ? info.description : QString();
            }
            return DISP_E_EXCEPTION;
        }
        return hr;
    }

private:
    using Invoker = std::function<HRESULT(
        I *, const FuncDesc &, QVariantList &, QVariant *, std::uint32_t *)>;
    const InterfaceDesc &m_desc;
    std::vector<Invoker> m_invokers;
};

} // namespace platform::com
