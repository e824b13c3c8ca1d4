/*
 * Answers lookups over an interface description by scanning its member list in order, so the first
 * match wins when members share a name. StaticTypeInfo adds the COM-style name lookup, which
 * resolves a member first and then its parameters.
 */
#include "platform/com/typeinfo.h"

namespace platform::com {

// The kind is part of the key, since a property's get and put may carry the same dispatch id.
int InterfaceDesc::find(DispId id, InvokeKind kind) const
{
    for (std::size_t i = 0; i < funcs.size(); ++i)
        if (funcs[i].dispId == id && funcs[i].kind == kind)
            return int(i);
    return -1;
}

DispId InterfaceDesc::idOfName(const QString &name) const
{
    for (const FuncDesc &f : funcs)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.dispId;
    return DISPID_UNKNOWN;
}

HRESULT StaticTypeInfo::QueryInterface(const Guid &iid, void **object)
{
    if (!object)
        return E_POINTER;
    // No reference is taken here, because AddRef and Release of this class do no counting.
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
        *object = static_cast<ITypeInfo *>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT StaticTypeInfo::GetIDsOfNames(const QStringList &names, DispId *ids)
{
    if (!ids)
        return E_POINTER;
    if (names.isEmpty())
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    const FuncDesc *member = nullptr;
    for (const FuncDesc &f : m_desc.funcs)
        if (f.name.compare(names.first(), Qt::CaseInsensitive) == 0) {
            member = &f;
            break;
        }
    // The caller's ids array needs one slot per name; each is written even when the lookup fails.
    ids[0] = member ? member->dispId : DISPID_UNKNOWN;
    if (!member)
        hr = DISP_E_UNKNOWNNAME;
    for (qsizetype n = 1; n < names.size(); ++n) {
        ids[n] = DISPID_UNKNOWN;
        if (!member) {
            continue;
        }
        // A parameter's id is its zero-based position, so the second parameter gives 1 and cannot
        // collide with DISPID_UNKNOWN, which is -1.
        for (std::size_t p = 0; p < member->params.size(); ++p)
            if (member->params[p].name.compare(names[n], Qt::CaseInsensitive) == 0)
                ids[n] = DispId(p);
        // One unknown name fails the call, yet the names that were found keep their ids.
        if (ids[n] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

} // namespace platform::com
