#include "einvoice-server/typelibrary.h"

#include "einvoice-server/tributellib.h"

namespace tributel {

using namespace platform::com;

namespace {

ParamDesc in(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::In, t, {}, false };
}
ParamDesc out(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::Out, t, {}, false };
}
ParamDesc ret(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::OutRetval, t, {}, false };
}
FuncDesc method(const char *name, DispId id, std::vector<ParamDesc> params)
{
    return { QString::fromLatin1(name), InvokeKind::Method, id, std::move(params) };
}
FuncDesc get(const char *name, DispId id, VarType t, std::vector<ParamDesc> index = {})
{
    index.push_back(ret("Value", t));
    return { QString::fromLatin1(name), InvokeKind::PropertyGet, id, std::move(index) };
}
FuncDesc put(const char *name, DispId id, VarType t)
{
    return { QString::fromLatin1(name), InvokeKind::PropertyPut, id, { in("Value", t) } };
}

constexpr VarType Text = VarType::Text;
constexpr VarType Int = VarType::Int32;
constexpr VarType Dbl = VarType::Double;
constexpr VarType Bool = VarType::Bool;

InterfaceDesc makeIwsaa()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsaa");
    d.iid = IID_Iwsaa;
    d.help = QStringLiteral("Dispatch interface for wsaa Object");
    d.funcs = {
        method("login", 101,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                in("Servicio", Text), ret("Resultado", Bool) }),
        get("Token", 104, Text),
        get("Sign", 105, Text),
        get("ErrorCode", 102, Int),
        get("ErrorDesc", 103, Text),
        get("CUIT", 206, Text),
        put("CUIT", 206, Text),
        get("XMLRequest", 201, Text),
        get("XMLResponse", 202, Text),
    };
    return d;
}

InterfaceDesc makeIwsfev1()
{
    ParamDesc tipo = in("CbteTipo", VarType::Enum);
    tipo.enumName = QStringLiteral("TipoComprobante");
    ParamDesc qty = out("qty", Int);
    qty.byValue = true;
    const std::vector<ParamDesc> caea = { in("Periodo", Int), in("Orden", Int), out("Cae", Text),
        out("FchVigDesde", Text), out("FchVigHasta", Text), out("FchTopeInf", Text),
        out("FchProceso", Text), ret("Resultado", Bool) };
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsfev1");
    d.iid = IID_Iwsfev1;
    d.help = QStringLiteral("Dispatch interface for wsfev1 Object");
    d.funcs = {
        method("AgregaFactura", 201,
            { in("Concepto", Int), in("DocTipo", Int), in("DocNro", Dbl), in("Cbtedesde", Dbl),
                in("Cbtehasta", Dbl), in("CbteFch", Text), in("Imptotal", Dbl),
                in("ImpTotalConc", Dbl), in("ImpNeto", Dbl), in("ImpOpEx", Dbl),
                in("FechaServDesde", Text), in("FechaServHasta", Text), in("FechaVencPago", Text),
                in("MonId", Text), in("MonCotiz", Dbl) }),
        method("login", 202,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                ret("Resultado", Bool) }),
        method("Autorizar", 203, { in("ptoVenta", Int), tipo, ret("Resultado", Bool) }),
        get("ErrorCode", 204, Int),
        get("ErrorDesc", 205, Text),
        method("Reset", 206, {}),
        get("URL", 207, Text),
        put("URL", 207, Text),
        get("CUIT", 208, Dbl),
        put("CUIT", 208, Dbl),
        get("AutorizarRespCount", 209, Int),
        method("AutorizarRespuesta", 210,
            { in("Indice", Int), out("Cae", Text), out("Vencimiento", Text), out("Resultado", Text),
                out("Reproceso", Text), ret("Resultad", Bool) }),
        method("RecuperaLastCMP", 211,
            { in("PtoVta", Int), in("TipoComp", Int), out("cmp", Dbl), ret("Resultado", Bool) }),
        method("RecuperaQTYRequest", 212, { qty, ret("Resultado", Bool) }),
        method("CmpConsultar", 213,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl), out("Cae", Text),
                out("Vencimiento", Text), ret("Resultado", Bool) }),
        method("Dummy", 214,
            { out("appserver", Text), out("authserver", Text), out("dbserver", Text),
                ret("Resultado", Bool) }),
        method("CAEASolicitar", 215, caea),
        method("AutorizarRespuestaObs", 216, { in("Indice", Int), ret("Resultado", Text) }),
        method("CAEAConsultar", 217, caea),
        method("CAEASinMovimientoInformar", 218,
            { in("PtoVta", Int), in("CAEA", Text), out("Resultado", Text), ret("Res", Bool) }),
        method("CAEASinMovimientoConsultar", 219,
            { in("PtoVta", Int), in("CAEA", Text), out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetCotizacion", 220,
            { in("MonId", Text), out("MonCotiz", Dbl), out("FchCotiz", Text),
                ret("Resultado", Bool) }),
        method("ParamGetTiposConcepto", 221, { out("Resultado", Text), ret("Res", Bool) }),
        method("AgregaTributo", 222,
            { in("Id", Int), in("Desc", Text), in("BaseImp", Dbl), in("Alic", Dbl),
                in("Importe", Dbl) }),
        method("AgregaIVA", 223, { in("Id", Int), in("BaseImp", Dbl), in("Importe", Dbl) }),
        method("AgregaCompAsoc", 224, { in("Tipo", Int), in("PtoVta", Int), in("Nro", Dbl) }),
        method("AgregaOpcional", 225, { in("Id", Text), in("Valor", Text) }),
        method("ParamGetTiposMonedas", 226, { out("Resultado", Text), ret("Res", Bool) }),
        get("XMLRequest", 227, Text),
        get("XMLResponse", 228, Text),
        get("Token", 229, Text),
        put("Token", 229, Text),
        get("Sign", 230, Text),
        put("Sign", 230, Text),
        method("SFRecuperaLastCMP", 231,
            { in("PtoVta", Int), in("TipoComp", Int), ret("Resultado", Bool) }),
        get("SFLastCMP", 232, Dbl),
        get("SFCAE", 233, Text, { in("Indice", Int) }),
        get("SFVencimiento", 234, Text, { in("Indice", Int) }),
        get("SFResultado", 235, Text, { in("Indice", Int) }),
        method("SFCmpConsultar", 236,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl),
                ret("Resultado", Bool) }),
        get("SFCmpConsultarCAE", 237, Text),
        get("SFCmpConsultarVencimiento", 238, Text),
        method("CAEAInformar", 239,
            { in("ptoVenta", Int), in("CbteTipo", Int), in("Cae", Text), ret("Resultado", Bool) }),
        method("AutorizarRespuestaObsCode", 240, { in("Indice", Int), ret("Code", Text) }),
    };
    return d;
}

TypeLibDesc makeLib()
{
    TypeLibDesc lib;
    lib.name = QStringLiteral("TributelLib");
    lib.libId = LIBID_TributelLib;
    lib.major = TributelLibMajorVersion;
    lib.minor = TributelLibMinorVersion;
    lib.lcid = 1033;
    // Type library order. The classes whose interfaces have no description yet are not served.
    lib.coclasses = {
        { QStringLiteral("wsaa"), CLSID_wsaa, QString(), &iwsaaDesc() },
        { QStringLiteral("wsfexv1"), CLSID_wsfexv1, QString(), nullptr },
        { QStringLiteral("wsfev1"), CLSID_wsfev1, QString(), &iwsfev1Desc() },
        { QStringLiteral("wsbfev1"), CLSID_wsbfev1, QString(), nullptr },
        { QStringLiteral("wsmtxca"), CLSID_wsmtxca, QStringLiteral("wsmtxca Object"), nullptr },
    };
    lib.enums = {
        { QStringLiteral("TipoComprobante"), GUID_TipoComprobante,
            { { QStringLiteral("tcFacturaA"), 1 }, { QStringLiteral("tcNotaDebitoA"), 2 },
                { QStringLiteral("tcNotaCreditoA"), 3 }, { QStringLiteral("tcFacturaB"), 6 },
                { QStringLiteral("tcNotaDebitoB"), 7 }, { QStringLiteral("tcNotaCreditoB"), 8 },
                { QStringLiteral("tcFacturaC"), 11 }, { QStringLiteral("tcNotaDebitoC"), 12 },
                { QStringLiteral("tcNotaCreditoC"), 13 } } },
        { QStringLiteral("UnidadesDeMedida"), GUID_UnidadesDeMedida,
            { { QStringLiteral("const0"), 0 }, { QStringLiteral("Const1"), 1 } } },
    };
    return lib;
}

} // namespace

const InterfaceDesc &iwsaaDesc()
{
    static const InterfaceDesc d = makeIwsaa();
    return d;
}

const InterfaceDesc &iwsfev1Desc()
{
    static const InterfaceDesc d = makeIwsfev1();
    return d;
}

const TypeLibDesc &tributelLib()
{
    static const TypeLibDesc lib = makeLib();
    return lib;
}

} // namespace tributel
