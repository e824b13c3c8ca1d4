#pragma once

#include "platform/com/unknown.h"

#include <QString>

#include <atomic>
#include <vector>

namespace platform::com {

// Dispatch: an interface pointer (late binding hands it out as a ComPtr<IDispatch>).
enum class VarType { Bool, Int32, Double, Text, Enum, Dispatch };
enum class ParamDir { In, Out, OutRetval };
enum class InvokeKind { Method, PropertyGet, PropertyPut };

struct ParamDesc
{
    QString name;
    ParamDir dir = ParamDir::In;
    VarType type = VarType::Int32;
    QString enumName; // for VarType::Enum
    bool byValue = false; // an out parameter declared by value (nothing comes back through it)
};

struct FuncDesc
{
    QString name;
    InvokeKind kind = InvokeKind::Method;
    DispId dispId = DISPID_UNKNOWN;
    std::vector<ParamDesc> params; // in declaration order, retval last
};

// A dual interface: the members after the three of IUnknown and the four of IDispatch,
// in table order.
struct InterfaceDesc
{
    QString name;
    Guid iid;
    QString help;
    std::vector<FuncDesc> funcs;

    // Index into funcs of the member with that dispatch id and kind; -1 when there is none.
    int find(DispId id, InvokeKind kind) const;
    // Dispatch id of a member name (case-insensitive, as automation compares names).
    DispId idOfName(const QString &name) const;
};

struct EnumDesc
{
    QString name;
    Guid guid;
    std::vector<std::pair<QString, int>> constants;
};

struct CoclassDesc
{
    QString name;
    Guid clsid;
    QString help;
    const InterfaceDesc *defaultInterface = nullptr;
};

struct TypeLibDesc
{
    QString name;
    Guid libId;
    int major = 1;
    int minor = 0;
    std::uint32_t lcid = 0;
    std::vector<CoclassDesc> coclasses;
    std::vector<EnumDesc> enums;
};

// ITypeInfo over a static InterfaceDesc; lives as long as the library that owns the description.
class StaticTypeInfo final : public ITypeInfo
{
public:
    explicit StaticTypeInfo(const InterfaceDesc &desc)
        : m_desc(desc)
    { }

    HRESULT QueryInterface(const Guid &iid, void **object) override;
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    const InterfaceDesc *GetInterfaceDesc() override { return &m_desc; }
    HRESULT GetIDsOfNames(const QStringList &names, DispId *ids) override;

private:
    const InterfaceDesc &m_desc;
};

} // namespace platform::com
