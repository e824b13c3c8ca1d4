/*
 * Describes the library's COM interfaces as data: methods and properties with their dispatch ids,
 * parameter directions and types, then the coclasses and enums. Small helpers build parameters and
 * functions, one make function fills each interface, and the accessors at the end keep each result
 * in a static built on first use. makeLib gathers interface descriptions through those accessors.
 * Function order matters, because dispatch tables such as that of TContribuyente pair their member
 * pointers with these lists by position. Names, ids and types are a contract with clients, so
 * changing one breaks callers written against it.
 */
#include "einvoice-server/typelibrary.h"

#include "einvoice-server/tributellib.h"

namespace tributel {

using namespace platform::com;

namespace {

// A value the caller supplies. The last two fields start empty and false; makeIwsfev1 sets
// enumName and byValue afterwards on the two parameters that need them. Latin-1 is enough because
// the names are plain ASCII.
ParamDesc in(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::In, t, {}, false };
}
// An extra result, written through a variable of the caller. A client language that cannot pass
// variables by reference has to use the SF methods and properties instead, where an interface
// offers them.
ParamDesc out(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::Out, t, {}, false };
}
// The result that a client language shows as the value of the call, while the function itself
// returns an HRESULT. Automation expects it as the last parameter, so keep it at the end of each
// list.
ParamDesc ret(const char *name, VarType t)
{
    return { QString::fromLatin1(name), ParamDir::OutRetval, t, {}, false };
}
// Takes the list by value and moves it on: a braced list written in the call is handed over, while
// a named list such as caea is copied and can be used again.
FuncDesc method(const char *name, DispId id, std::vector<ParamDesc> params)
{
    return { QString::fromLatin1(name), InvokeKind::Method, id, std::move(params) };
}
// Adds the retval after the index parameters, which keeps it last. SFCAE in makeIwsfev1, given an
// Indice, therefore ends up with two parameters, Indice and Value; a plain property has Value
// alone.
FuncDesc get(const char *name, DispId id, VarType t, std::vector<ParamDesc> index = {})
{
    index.push_back(ret("Value", t));
    return { QString::fromLatin1(name), InvokeKind::PropertyGet, id, std::move(index) };
}
// A writable property appears twice with the same id, once through get and once through put, and
// only the invoke kind tells them apart. URL in makeIwsfev1 is 207 in both entries; different ids
// would make it two unrelated members.
FuncDesc put(const char *name, DispId id, VarType t)
{
    return { QString::fromLatin1(name), InvokeKind::PropertyPut, id, { in("Value", t) } };
}

// Short names for the types that fill the tables; Enum and Dispatch occur rarely and are written
// out in full.
constexpr VarType Text = VarType::Text;
constexpr VarType Int = VarType::Int32;
// Also used for whole numbers that may not fit Int, whose limit is 2147483647. An eleven-digit
// CUIT passes that limit but is still exact in a double, which holds whole numbers up to 2^53.
constexpr VarType Dbl = VarType::Double;
constexpr VarType Bool = VarType::Bool;

// The login here is the only one with a Servicio parameter, because this object can request a
// ticket for a service the client names. Token and Sign can only be read, being results of that
// login. CUIT is Text, unlike the Dbl of the other interfaces.
InterfaceDesc makeIwsaa()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsaa");
    d.iid = IID_Iwsaa;
    d.help = QStringLiteral("Dispatch interface for wsaa Object");
    // The entries do not follow their ids: Token (104) stands before ErrorCode (102). Do not sort
    // them, since the ids identify members to clients and the position serves the dispatch table.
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

// Works on a batch: the point of sale and voucher type are given once, to Autorizar, and not to
// AgregaFactura. That is why the answers take an Indice, with AutorizarRespCount telling how many
// there are, while the other voucher interfaces read a single answer without an index.
InterfaceDesc makeIwsfev1()
{
    // Typed as an enum so that clients can use the names declared in makeLib, such as tcFacturaB
    // for 6. Other voucher type parameters, like CbteTipo of CAEAInformar, are plain Int.
    ParamDesc tipo = in("CbteTipo", VarType::Enum);
    tipo.enumName = QStringLiteral("TipoComprobante");
    // Marked as an out parameter and also byValue, a combination no other parameter in these
    // tables has. It is therefore prepared here instead of inside the list.
    ParamDesc qty = out("qty", Int);
    qty.byValue = true;
    // CAEASolicitar and CAEAConsultar have the same eight parameters, so both take a copy of this
    // list; a change here alters the two signatures at once.
    const std::vector<ParamDesc> caea = { in("Periodo", Int), in("Orden", Int), out("Cae", Text),
        out("FchVigDesde", Text), out("FchVigHasta", Text), out("FchTopeInf", Text),
        out("FchProceso", Text), ret("Resultado", Bool) };
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsfev1");
    d.iid = IID_Iwsfev1;
    d.help = QStringLiteral("Dispatch interface for wsfev1 Object");
    // RecuperaLastCMP takes the point of sale before the voucher type, but CmpConsultar takes the
    // type first. All four are Int, so a swapped call is not caught by its types; the same holds
    // in wsfexv1, wsbfev1 and wsmtxca. Where an out parameter is already called Resultado, the
    // retval has another name, such as Res, to keep names distinct within the function.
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
        method("ParamGetTiposCbte", 241, { out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetTiposDoc", 242, { out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetTiposIva", 243, { out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetTiposTributos", 244, { out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetTiposOpcional", 245, { out("Resultado", Text), ret("Res", Bool) }),
        method("ParamGetPtosVenta", 246, { out("Resultado", Text), ret("Res", Bool) }),
        get("AutorizarRespResultado", 247, Text),
        get("AutorizarRespFchProceso", 248, Text),
        get("SFCbteDesde", 249, Dbl, { in("Indice", Int) }),
        get("SFCbteHasta", 250, Dbl, { in("Indice", Int) }),
        get("SFCbteFch", 251, Text, { in("Indice", Int) }),
        get("AutorizarRespCbteTipo", 252, Int),
        get("CmpConsultarRespuesta", 253, VarType::Dispatch),
        get("CmpConsultarResultado", 254, Text),
        get("CmpConsultarEmisionTipo", 255, Text),
        get("CmpConsultarFchProceso", 256, Text),
        get("CmpConsultarObs", 257, Text),
        get("CmpConsultarImpTotal", 258, Dbl),
    };
    return d;
}

// The one interface whose ids are not written out: they follow from the place of each field in the
// table. It has no coclass in makeLib, so clients cannot create this object themselves.
InterfaceDesc makeICmpConsultarRespuesta()
{
    InterfaceDesc d;
    d.name = QStringLiteral("ICmpConsultarRespuesta");
    d.iid = IID_ICmpConsultarRespuesta;
    d.help = QStringLiteral("Answer of one voucher query");
    // Row order is part of the contract. Concepto is 1 and CbteTipo, the last row, is 34; a row
    // inserted in between would renumber those after it, so new fields belong at the end.
    const std::pair<const char *, VarType> campos[] = { { "Concepto", Int }, { "DocTipo", Int },
        { "DocNro", Dbl }, { "CbteDesde", Dbl }, { "CbteHasta", Dbl }, { "CbteFch", Text },
        { "ImpTotal", Dbl }, { "ImpTotConc", Dbl }, { "ImpNeto", Dbl }, { "ImpOpEx", Dbl },
        { "ImpTrib", Dbl }, { "ImpIVA", Dbl }, { "FchServDesde", Text }, { "FchServHasta", Text },
        { "FchVtoPago", Text }, { "MonId", Text }, { "MonCotiz", Dbl }, { "CbtesAsocCount", Int },
        { "TributosCount", Int }, { "IvaCount", Int }, { "OpcionalesCount", Int },
        { "CbteAsoc", Text }, { "Tributo", Text }, { "Iva", Text }, { "Opcional", Text },
        { "Resultado", Text }, { "CodAutorizacion", Text }, { "EmisionTipo", Text },
        { "FchVto", Text }, { "FchProceso", Text }, { "ObservacionesCount", Int },
        { "Observaciones", Text }, { "PtoVta", Int }, { "CbteTipo", Int } };
    // Counts along with the rows and must start at 1 for the index range below to fall on the
    // right fields.
    DispId id = 1;
    for (const auto &[nombre, tipo] : campos) {
        // Rows 22 to 25 are CbteAsoc, Tributo, Iva and Opcional, the list entries whose sizes are
        // given by rows 18 to 21. Only these take an Indice; Observaciones, row 32, is read whole
        // although it has a count beside it. Moving any of the four means adjusting this range
        // too.
        const bool indexado = id >= 22 && id <= 25;
        d.funcs.push_back(
            indexado ? get(nombre, id, tipo, { in("Indice", Int) }) : get(nombre, id, tipo));
        ++id;
    }
    return d;
}

// Export vouchers, one at a time: type, point of sale and number go into AgregaFactura, so
// Autorizar needs no arguments. The client also supplies an Id for the request, and UltimoIdTrans
// returns the last one used so that it can continue from there.
InterfaceDesc makeIwsfexv1()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsfexv1");
    d.iid = IID_Iwsfexv1;
    d.help = QStringLiteral("Dispatch interface for wsfexv1 Object");
    // Ids are unique but neither ordered nor contiguous: SFLastCMP is 220 and the SFCAE after it
    // 216. Before adding a member, search the whole list for a free id. UltimoIdTrans returns its
    // value as an out parameter, while SFUltimoIdTrans returns success only and leaves the value
    // to SFLastId.
    d.funcs = {
        method("AgregaFactura", 101,
            { in("Id", Dbl), in("Fecha_cbte", Text), in("Tipo_cbte", Int), in("Punto_vta", Int),
                in("Cbte_nro", Dbl), in("Tipo_expo", Int), in("Permiso_existente", Text),
                in("Dst_cmp", Int), in("Cliente", Text), in("Cuit_pais_cliente", Dbl),
                in("Domicilio_cliente", Text), in("Id_impositivo", Text), in("Moneda_Id", Text),
                in("Moneda_ctz", Dbl), in("Obs_comerciales", Text), in("Imp_total", Dbl),
                in("Obs", Text), in("Forma_pago", Text), in("Incoterms", Text),
                in("Incoterms_Ds", Text), in("Idioma_cbte", Int) }),
        method("login", 102,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                ret("Resultado", Bool) }),
        method("Autorizar", 103, { ret("Resultado", Bool) }),
        get("ErrorCode", 104, Int),
        get("ErrorDesc", 105, Text),
        get("URL", 107, Text),
        put("URL", 107, Text),
        get("CUIT", 108, Dbl),
        put("CUIT", 108, Dbl),
        method("AutorizarRespuesta", 110,
            { out("Cae", Text), out("Fch_venc_Cae", Text), out("Resultado", Text),
                out("Reproceso", Text), ret("Result", Bool) }),
        method("RecuperaLastCMP", 111,
            { in("PtoVta", Int), in("TipoComp", Int), out("Cbte_nro", Dbl), out("Cbte_fecha", Text),
                ret("Resultado", Bool) }),
        method("AgregaPermiso", 112, { in("Id_permiso", Text), in("Dst_merc", Int) }),
        method("AgregaCompAsoc", 113,
            { in("Cbte_tipo", Int), in("Cbte_punto_vta", Int), in("Cbte_nro", Dbl),
                in("Cbte_cuit", Dbl) }),
        method("AgregaItem", 114,
            { in("Pro_codigo", Text), in("Pro_ds", Text), in("Pro_qty", Dbl), in("Pro_umed", Int),
                in("Pro_precio_uni", Dbl), in("Pro_total_item", Dbl),
                in("Pro_bonificacion", Dbl) }),
        get("Token", 201, Text),
        put("Token", 201, Text),
        get("Sign", 202, Text),
        put("Sign", 202, Text),
        get("XMLRequest", 203, Text),
        get("XMLResponse", 204, Text),
        method("SFRecuperaLastCMP", 219,
            { in("PtoVta", Int), in("TipoComp", Int), ret("Resultado", Bool) }),
        get("SFLastCMP", 220, Dbl),
        get("SFCAE", 216, Text),
        get("SFVencimiento", 217, Text),
        get("SFResultado", 218, Text),
        get("SFReproceso", 224, Text),
        method("SFCmpConsultar", 221,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl),
                ret("Resultado", Bool) }),
        get("SFCmpConsultarCAE", 222, Text),
        get("SFCmpConsultarVencimiento", 225, Text),
        method("UltimoIdTrans", 115, { out("Resultado", Dbl), ret("Res", Bool) }),
        method("AutorizarRespuestaObs", 205, { ret("Value", Text) }),
        method("CmpConsultar", 228,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl), out("Cae", Text),
                out("Vencimiento", Text), ret("Resultado", Bool) }),
        method("SFUltimoIdTrans", 230, { ret("Resultado", Bool) }),
        get("SFLastId", 229, Dbl),
    };
    return d;
}

// Like makeIwsfexv1, a single voucher with its own Id and an Autorizar without arguments, but with
// optional data and a Reset. No help text is set for this interface, so the field keeps its
// default.
InterfaceDesc makeIwsbfev1()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsbfev1");
    d.iid = IID_Iwsbfev1;
    // The voucher number is called cbt_nro in CmpConsultar and Cbte_nro in SFCmpConsultar. Clients
    // that pass arguments by name depend on such differences, so the spellings must not be
    // unified.
    d.funcs = {
        method("AgregaFactura", 201,
            { in("Id", Dbl), in("tipo_doc", Int), in("nro_doc", Dbl), in("Zona", Int),
                in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl),
                in("Imp_total", Dbl), in("imp_tot_conc", Dbl), in("imp_neto", Dbl),
                in("impto_liq", Dbl), in("impto_liq_rni", Dbl), in("imp_op_ex", Dbl),
                in("Imp_perc", Dbl), in("Imp_iibb", Dbl), in("Imp_perc_mun", Dbl),
                in("Imp_internos", Dbl), in("Imp_moneda_Id", Text), in("Imp_moneda_ctz", Dbl),
                in("Fecha_cbte", Text) }),
        method("AgregaOpcional", 202, { in("Id", Text), in("Valor", Text) }),
        method("AgregaItem", 203,
            { in("Pro_codigo_ncm", Text), in("Pro_codigo_sec", Text), in("Pro_ds", Text),
                in("Pro_qty", Dbl), in("Pro_umed", Int), in("Pro_precio_uni", Dbl),
                in("Imp_bonif", Dbl), in("Imp_total", Dbl), in("Iva_id", Int) }),
        method("Autorizar", 204, { ret("Resultado", Bool) }),
        method("login", 205,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                ret("Resultado", Bool) }),
        get("CUIT", 206, Dbl),
        put("CUIT", 206, Dbl),
        get("URL", 207, Text),
        put("URL", 207, Text),
        get("Token", 208, Text),
        put("Token", 208, Text),
        get("Sign", 209, Text),
        put("Sign", 209, Text),
        get("ErrorCode", 210, Int),
        get("ErrorDesc", 211, Text),
        method("Reset", 212, {}),
        method("RecuperaLastCMP", 213,
            { in("Pto_venta", Int), in("Tipo_cbte", Int), out("Cbte_nro", Dbl),
                out("Cbte_fecha", Text), ret("Resultado", Bool) }),
        method("SFRecuperaLastCMP", 214,
            { in("Pto_venta", Int), in("Tipo_cbte", Int), ret("Resultado", Bool) }),
        get("SFLastCMP", 215, Dbl),
        get("SFLastFecha", 216, Text),
        method("RecuperaLastID", 217, { out("Id", Dbl), ret("Resultado", Bool) }),
        method("SFRecuperaLastID", 219, { ret("Resultado", Bool) }),
        get("SFLastId", 218, Dbl),
        method("AutorizarRespuesta", 220,
            { out("Cae", Text), out("Vencimiento", Text), out("Resultado", Text),
                out("Reproceso", Text), ret("Result", Bool) }),
        get("SFCAE", 222, Text),
        get("SFVencimiento", 223, Text),
        get("SFResultado", 224, Text),
        get("SFReproceso", 225, Text),
        method("AutorizarRespuestaObs", 226, { ret("Value", Text) }),
        method("CmpConsultar", 227,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl), out("Cae", Text),
                out("Vencimiento", Text), ret("Resultado", Bool) }),
        method("SFCmpConsultar", 228,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("Cbte_nro", Dbl),
                ret("Resultado", Bool) }),
        get("SFCmpConsultarCAE", 229, Text),
        get("SFCmpConsultarVencimiento", 230, Text),
        get("XMLRequest", 231, Text),
        get("XMLResponse", 232, Text),
    };
    return d;
}

// Itemised vouchers, implemented by Twsmtxca. There is no Reset, because each AgregaFactura starts
// a new voucher. AgregaIVA takes only a code and an amount, and AgregaTributo has no rate, so
// their argument lists cannot be shared with those of makeIwsfev1.
InterfaceDesc makeIwsmtxca()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwsmtxca");
    d.iid = IID_Iwsmtxca;
    d.help = QStringLiteral("Dispatch interface for wsmtxca Object");
    // The parameters must match the overrides in Twsmtxca in number, order and type; AgregaFactura
    // has nineteen. Several neighbours are both Dbl, such as importeGravado and importeNoGravado,
    // so exchanging them would still agree in type but send the wrong amounts.
    d.funcs = {
        method("AgregaFactura", 101,
            { in("codigoTipoComprobante", Int), in("numeroPuntoVenta", Int),
                in("numeroComprobante", Dbl), in("fechaEmision", Text),
                in("codigoTipoDocumento", Int), in("numeroDocumento", Dbl),
                in("importeGravado", Dbl), in("importeNoGravado", Dbl), in("importeExento", Dbl),
                in("importeSubtotal", Dbl), in("importeOtrosTributos", Dbl),
                in("importeTotal", Dbl), in("codigoMoneda", Text), in("cotizacionMoneda", Dbl),
                in("observaciones", Text), in("codigoConcepto", Int),
                in("fechaServicioDesde", Text), in("fechaServicioHasta", Text),
                in("fechaVencimientoPago", Text) }),
        method("login", 102,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                ret("Resultado", Bool) }),
        method("AgregaTributo", 208,
            { in("Id", Int), in("Desc", Text), in("BaseImp", Dbl), in("Importe", Dbl) }),
        method("AgregaIVA", 209, { in("codigo", Int), in("Importe", Dbl) }),
        method("AgregaCompAsoc", 210, { in("Tipo", Int), in("PtoVta", Int), in("Nro", Dbl) }),
        method("AgregaItem", 201,
            { in("unidadesMtx", Int), in("codigoMtx", Text), in("codigo", Text),
                in("descripcion", Text), in("cantidad", Dbl), in("codigoUnidadMedida", Int),
                in("precioUnitario", Dbl), in("importeBonificacion", Dbl),
                in("codigoCondicionIVA", Int), in("importeIVA", Dbl), in("importeItem", Dbl) }),
        method("Autorizar", 103, { ret("Resultado", Bool) }),
        method("AutorizarRespuesta", 110,
            { out("Cae", Text), out("Vencimiento", Text), out("Resultado", Text),
                ret("Res", Bool) }),
        get("ErrorCode", 104, Int),
        get("ErrorDesc", 105, Text),
        get("URL", 107, Text),
        put("URL", 107, Text),
        get("CUIT", 108, Dbl),
        put("CUIT", 108, Dbl),
        method("RecuperaLastCMP", 112,
            { in("PtoVta", Int), in("TipoComp", Int), out("cmp", Dbl), ret("Resultado", Bool) }),
        method("AutorizarRespuestaObs", 202, { ret("Value", Text) }),
        get("Token", 203, Text),
        put("Token", 203, Text),
        get("Sign", 204, Text),
        put("Sign", 204, Text),
        method("SFCmpConsultar", 218,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl),
                ret("Resultado", Bool) }),
        get("SFCmpConsultarCAE", 219, Text),
        get("SFCmpConsultarVencimiento", 220, Text),
        method("SFRecuperaLastCMP", 221,
            { in("PtoVta", Int), in("TipoComp", Int), ret("Resultado", Bool) }),
        get("SFLastCMP", 222, Dbl),
        get("SFCAE", 223, Text),
        get("SFVencimiento", 224, Text),
        get("SFResultado", 225, Text),
        method("CmpConsultar", 228,
            { in("Tipo_cbte", Int), in("Punto_vta", Int), in("cbt_nro", Dbl), out("Cae", Text),
                out("Vencimiento", Text), ret("Resultado", Bool) }),
        get("XMLRequest", 229, Text),
        get("XMLResponse", 230, Text),
    };
    return d;
}

// Has no coclass in makeLib: clients obtain the object through the Domicilio property of a
// taxpayer and cannot create one on their own.
InterfaceDesc makeIDomicilio()
{
    InterfaceDesc d;
    d.name = QStringLiteral("IDomicilio");
    d.iid = IID_IDomicilio;
    // TDomicilio::dispatchTable lists its five getters in exactly this order.
    d.funcs = {
        get("Direccion", 1, Text),
        get("Localidad", 2, Text),
        get("CodPostal", 3, Text),
        get("IdProvincia", 4, Int),
        get("DescripcionProvincia", 5, Text),
    };
    return d;
}

// Properties without a put, because the data comes from a lookup and not from the client; Reset is
// the only member that changes the object.
InterfaceDesc makeIContribuyente()
{
    InterfaceDesc d;
    d.name = QStringLiteral("IContribuyente");
    d.iid = IID_IContribuyente;
    d.help = QStringLiteral("Dispatch interface for Contribuyente Object");
    // Domicilio is declared as a general Dispatch object, so this table does not say which
    // interface it has. Actividad and Impuesto take an Indice, and their Count properties give the
    // limit.
    d.funcs = {
        get("CUIT", 1, Dbl),
        get("TipoPersona", 2, Text),
        get("TipoClave", 3, Text),
        get("EstadoClave", 4, Text),
        get("Nombre", 5, Text),
        get("Apellido", 6, Text),
        get("RazonSocial", 7, Text),
        get("Domicilio", 8, VarType::Dispatch),
        get("TipoDocumento", 9, Text),
        get("NumeroDocumento", 10, Text),
        get("FechaInscripcion", 11, Text),
        get("FechaContratoSocial", 12, Text),
        get("MesCierre", 13, Int),
        get("IdActividadPrincipal", 14, Dbl),
        get("DescripcionActividadPrincipal", 15, Text),
        get("ActividadesCount", 16, Int),
        get("Actividad", 17, Text, { in("Indice", Int) }),
        get("ImpuestosCount", 18, Int),
        get("Impuesto", 19, Text, { in("Indice", Int) }),
        get("CondicionIVA", 20, Text),
        get("CategoriaMonotributo", 21, Text),
        get("ErrorConstancia", 22, Text),
        get("Consultado", 23, Bool),
        get("FechaConsulta", 24, Text),
        method("Reset", 25, {}),
    };
    return d;
}

// The client hands in the object to be filled as an argument, which is why Contribuyente also
// needs a coclass of its own. Login has no URL parameter here, and Token and Sign are not exposed,
// so a ticket cannot be set from outside through this interface.
InterfaceDesc makeIwsPadron()
{
    InterfaceDesc d;
    d.name = QStringLiteral("IwsPadron");
    d.iid = IID_IwsPadron;
    d.help = QStringLiteral("Dispatch interface for wsPadron Object");
    // Eleven entries for eight ids: CUIT, DatosCompletos and URL each occupy two places, getter
    // before setter, and TwsPadron::dispatchTable repeats that pattern.
    d.funcs = {
        method("ConsultarCUIT", 201,
            { in("CUIT", Dbl), in("Contribuyente", VarType::Dispatch), ret("Resultado", Bool) }),
        get("ErrorCode", 202, Int),
        get("ErrorDesc", 203, Text),
        method("login", 204,
            { in("Certificado", Text), in("ClavePrivada", Text), ret("Resultado", Bool) }),
        get("CUIT", 205, Dbl),
        put("CUIT", 205, Dbl),
        get("DatosCompletos", 206, Bool),
        put("DatosCompletos", 206, Bool),
        get("URL", 207, Text),
        put("URL", 207, Text),
        get("XMLResponse", 208, Text),
    };
    return d;
}

// Checks an existing voucher instead of authorising one, so nothing is built up between calls:
// Constatar receives all the voucher's data at once.
InterfaceDesc makeIwscdc()
{
    InterfaceDesc d;
    d.name = QStringLiteral("Iwscdc");
    d.iid = IID_Iwscdc;
    d.help = QStringLiteral("Dispatch interface for wscdc Object");
    // Constatar returns only a Bool; the members left for learning more about a failure are
    // ErrorCode and ErrorDesc. CbteNro is Dbl, but the receiver's document type and number are
    // Text, unlike the numeric DocTipo and DocNro of wsfev1.
    d.funcs = {
        method("login", 201,
            { in("Certificado", Text), in("ClavePrivada", Text), in("URL", Text),
                ret("Resultado", Bool) }),
        method("Constatar", 202,
            { in("Modo", Text), in("CuitEmisor", Dbl), in("PtoVta", Int), in("CbteTipo", Int),
                in("CbteNro", Dbl), in("CbteFch", Text), in("ImpTotal", Dbl),
                in("CodAutorizacion", Text), in("DocTipoReceptor", Text),
                in("DocNroReceptor", Text), ret("Resultado", Bool) }),
        get("ErrorCode", 203, Int),
        get("ErrorDesc", 204, Text),
        get("URL", 205, Text),
        put("URL", 205, Text),
        get("CUIT", 206, Dbl),
        put("CUIT", 206, Dbl),
        get("TiempoEspera", 207, Int),
        put("TiempoEspera", 207, Int),
    };
    return d;
}

// Puts the whole library together. Each coclass entry stores the address of an interface
// description, which stays valid because the accessors return references to statics and not to
// temporaries.
TypeLibDesc makeLib()
{
    TypeLibDesc lib;
    lib.name = QStringLiteral("TributelLib");
    // COM identifies a type library by this id together with its version and locale, so these
    // values must agree with what is registered.
    lib.libId = LIBID_TributelLib;
    lib.major = TributelLibMajorVersion;
    lib.minor = TributelLibMinorVersion;
    lib.lcid = 1033;
    // Type library order.
    lib.coclasses = {
        { QStringLiteral("wsaa"), CLSID_wsaa, QString(), &iwsaaDesc() },
        { QStringLiteral("wsfexv1"), CLSID_wsfexv1, QString(), &iwsfexv1Desc() },
        { QStringLiteral("wsfev1"), CLSID_wsfev1, QString(), &iwsfev1Desc() },
        { QStringLiteral("wsbfev1"), CLSID_wsbfev1, QString(), &iwsbfev1Desc() },
        { QStringLiteral("wsmtxca"), CLSID_wsmtxca, QStringLiteral("wsmtxca Object"),
            &iwsmtxcaDesc() },
        { QStringLiteral("wsPadron"), CLSID_wsPadron, QStringLiteral("wsPadron Object"),
            &iwsPadronDesc() },
        { QStringLiteral("Contribuyente"), CLSID_Contribuyente,
            QStringLiteral("Contribuyente Object"), &iContribuyenteDesc() },
        { QStringLiteral("wscdc"), CLSID_wscdc, QStringLiteral("wscdc Object"), &iwscdcDesc() },
    };
    // The first name must stay equal to the enumName set in makeIwsfev1, which refers to this enum
    // by text. The values are the codes clients pass, not positions: they jump from 3 to 6 and
    // from 8 to 11, so each one is written out.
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

// This accessor and the ones below share one pattern: the description is built on the first call,
// and later calls return the same object. Callers may keep the reference or its address.
const InterfaceDesc &iwsaaDesc()
{
    // A local static is initialised exactly once, even with several threads calling, and needs no
    // fixed start-up order between source files. A dispatch table built early therefore still
    // finds a complete description.
    static const InterfaceDesc d = makeIwsaa();
    return d;
}

const InterfaceDesc &iwsfev1Desc()
{
    static const InterfaceDesc d = makeIwsfev1();
    return d;
}

// Not referenced by makeLib, unlike the descriptions of the interfaces that have a coclass;
// iDomicilioDesc is the other such case.
const InterfaceDesc &iCmpConsultarRespuestaDesc()
{
    static const InterfaceDesc d = makeICmpConsultarRespuesta();
    return d;
}

const InterfaceDesc &iwsfexv1Desc()
{
    static const InterfaceDesc d = makeIwsfexv1();
    return d;
}

const InterfaceDesc &iwsbfev1Desc()
{
    static const InterfaceDesc d = makeIwsbfev1();
    return d;
}

const InterfaceDesc &iwsmtxcaDesc()
{
    static const InterfaceDesc d = makeIwsmtxca();
    return d;
}

const InterfaceDesc &iDomicilioDesc()
{
    static const InterfaceDesc d = makeIDomicilio();
    return d;
}

// Read both by makeLib for the coclass entry and by TContribuyente for its dispatch table, so the
// published description and the calls actually dispatched come from one list.
const InterfaceDesc &iContribuyenteDesc()
{
    static const InterfaceDesc d = makeIContribuyente();
    return d;
}

const InterfaceDesc &iwsPadronDesc()
{
    static const InterfaceDesc d = makeIwsPadron();
    return d;
}

const InterfaceDesc &iwscdcDesc()
{
    static const InterfaceDesc d = makeIwscdc();
    return d;
}

// Entry point to the complete description. The first call also builds the interface descriptions
// the coclasses point to, if nothing has asked for them before.
const TypeLibDesc &tributelLib()
{
    // Those descriptions are finished before this object is, and statics are destroyed in reverse
    // order, so the stored pointers stay valid for its whole life.
    static const TypeLibDesc lib = makeLib();
    return lib;
}

} // namespace tributel
