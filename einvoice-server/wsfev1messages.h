/*
 * Holds the data of the WSFEv1 requests and answers as plain structures without behaviour; the
 * service code writes and reads them through field tables or by hand. A request wrapper joins the
 * authentication to the data of its operation, and an answer comes back inside Answer<T>, where
 * errors and events usually travel beside the data. Voucher details share base structures, so one
 * field table serves several messages. Some structures are filled by position in braces, so
 * reordering their members changes which element lands in which member.
 */
#pragma once

#include "einvoice-server/soapmessage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Messages of the WSFEv1 service, element by element in serialisation order. An optional
// element is a std::optional: written only when present (and, for texts, not empty).
namespace tributel::wsfev1 {

using soap::append;
using soap::List;
using soap::Opt;

struct FEAuthRequest
{
    Opt<QString> Token;
    Opt<QString> Sign;
    std::int64_t Cuit = 0;
};

struct FECabRequest
{
    // Sent as the caller set it; the service code does not count the entries of FeDetReq.
    std::int32_t CantReg = 0;
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
};
using FECAECabRequest = FECabRequest;
using FECAEACabRequest = FECabRequest;

struct CbteAsoc
{
    std::int32_t Tipo = 0;
    std::int32_t PtoVta = 0;
    std::int64_t Nro = 0;
};

struct Tributo
{
    // 16 bits, like the ids that FEParamGetTiposTributos lists.
    std::int16_t Id = 0;
    Opt<QString> Desc;
    double BaseImp = 0;
    double Alic = 0;
    double Importe = 0;
};

struct AlicIva
{
    // A number here, whereas IvaTipo lists its ids as text, so an id taken from that list has to
    // be converted.
    std::int32_t Id = 0;
    double BaseImp = 0;
    double Importe = 0;
};

struct Opcional
{
    Opt<QString> Id;
    Opt<QString> Valor;
};

// Shared by the CAE request, the CAEA report and the answer to a voucher query. A field added here
// needs an entry in kDetRequest, and from then on takes part in all three.
struct FEDetRequest
{
    std::int32_t Concepto = 0;
    std::int32_t DocTipo = 0;
    std::int64_t DocNro = 0;
    std::int64_t CbteDesde = 0;
    std::int64_t CbteHasta = 0;
    Opt<QString> CbteFch;
    double ImpTotal = 0;
    double ImpTotConc = 0;
    double ImpNeto = 0;
    double ImpOpEx = 0;
    double ImpTrib = 0;
    double ImpIVA = 0;
    Opt<QString> FchServDesde;
    Opt<QString> FchServHasta;
    Opt<QString> FchVtoPago;
    Opt<QString> MonId;
    double MonCotiz = 0;
    List<CbteAsoc> CbtesAsoc;
    List<Tributo> Tributos;
    List<AlicIva> Iva;
    List<Opcional> Opcionales;
};
using FECAEDetRequest = FEDetRequest;

struct FECAEADetRequest : FEDetRequest
{
    // Written after all the inherited elements.
    Opt<QString> CAEA;
};

struct FECAERequest
{
    Opt<FECAECabRequest> FeCabReq;
    List<FECAEDetRequest> FeDetReq;
};

struct FECAEARequest
{
    Opt<FECAEACabRequest> FeCabReq;
    List<FECAEADetRequest> FeDetReq;
};

// One type for observations, events and errors. The aliases only tell the reader which list is
// meant; the compiler does not tell them apart, so overloads on them are impossible.
struct CodeMsg
{
    std::int32_t Code = 0;
    Opt<QString> Msg;
};
using Obs = CodeMsg;
using Evt = CodeMsg;
using Err = CodeMsg;

struct FECabResponse
{
    std::int64_t Cuit = 0;
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
    Opt<QString> FchProceso;
    std::int32_t CantReg = 0;
    // Belongs to the request as a whole; each detail carries a Resultado of its own.
    Opt<QString> Resultado;
    Opt<QString> Reproceso;
};

struct FEDetResponse
{
    std::int32_t Concepto = 0;
    std::int32_t DocTipo = 0;
    std::int64_t DocNro = 0;
    std::int64_t CbteDesde = 0;
    std::int64_t CbteHasta = 0;
    Opt<QString> CbteFch;
    Opt<QString> Resultado;
    List<Obs> Observaciones;
};

struct FECAEDetResponse : FEDetResponse
{
    Opt<QString> CAE;
    Opt<QString> CAEFchVto;
};

// The answer of an authorisation, with the detail type of its kind.
template <typename D> struct AuthorisationResponse
{
    // Empty when the answer brings no header, so test it before use.
    Opt<FECabResponse> FeCabResp;
    List<D> FeDetResp;
    List<Evt> Events;
    List<Err> Errors;
};
using FECAEResponse = AuthorisationResponse<FECAEDetResponse>;

struct FECAEADetResponse : FEDetResponse
{
    Opt<QString> CAEA;
};

using FECAEAResponse = AuthorisationResponse<FECAEADetResponse>;

// Filled by position in FEDummy, so the order of the members matters.
struct DummyResponse
{
    Opt<QString> AppServer;
    Opt<QString> DbServer;
    Opt<QString> AuthServer;
};

struct FERecuperaLastCbteResponse
{
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
    // 32 bits here, while FECompConsultaReq takes the number as 64 bits.
    std::int32_t CbteNro = 0;
    List<Err> Errors;
    List<Evt> Events;
};

struct FECompConsultaReq
{
    std::int32_t CbteTipo = 0;
    std::int64_t CbteNro = 0;
    std::int32_t PtoVta = 0;
};

// The inherited part is the voucher itself and the members below are what the query adds. Both
// parts are read from the same XML element.
struct FECompConsResponse : FECAEDetRequest
{
    Opt<QString> Resultado;
    Opt<QString> CodAutorizacion;
    Opt<QString> EmisionTipo;
    Opt<QString> FchVto;
    Opt<QString> FchProceso;
    List<Obs> Observaciones;
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
};

// The answer of a query: its result, then errors and events.
template <typename T> struct ResultGetResponse
{
    // T is an Opt for a single record, empty when the element is absent, and a List for a table of
    // entries.
    T ResultGet;
    List<Err> Errors;
    List<Evt> Events;
};
using FECompConsultaResponse = ResultGetResponse<Opt<FECompConsResponse>>;

// Filled by position in readCaeaGet; keep both places in the same order.
struct FECAEAGet
{
    Opt<QString> CAEA;
    std::int32_t Periodo = 0;
    std::int16_t Orden = 0;
    Opt<QString> FchVigDesde;
    Opt<QString> FchVigHasta;
    Opt<QString> FchTopeInf;
    Opt<QString> FchProceso;
};

using FECAEAGetResponse = ResultGetResponse<Opt<FECAEAGet>>;

struct FECAEASinMov
{
    // The first three values of a brace initialisation in the service code follow this member
    // order.
    Opt<QString> CAEA;
    Opt<QString> FchProceso;
    std::int32_t PtoVta = 0;
};

using FECAEASinMovConsResponse = ResultGetResponse<List<FECAEASinMov>>;

struct FECAEASinMovResponse : FECAEASinMov
{
    Opt<QString> Resultado;
    List<Err> Errors;
    List<Evt> Events;
};

struct Cotizacion
{
    Opt<QString> MonId;
    double MonCotiz = 0;
    Opt<QString> FchCotiz;
};

using FECotizacionResponse = ResultGetResponse<Opt<Cotizacion>>;

// An entry of a parameter list: an id, a description and the validity dates.
template <typename IdT> struct ParamTipo
{
    // Not optional: an absent text id is read as an empty string. Aliases with the same id type
    // are one type, so CbteTipo, DocTipo and ConceptoTipo are interchangeable to the compiler.
    IdT Id {};
    Opt<QString> Desc;
    Opt<QString> FchDesde;
    Opt<QString> FchHasta;
};
using Moneda = ParamTipo<QString>;
using ConceptoTipo = ParamTipo<std::int32_t>;
using MonedaResponse = ResultGetResponse<List<Moneda>>;

using ConceptoTipoResponse = ResultGetResponse<List<ConceptoTipo>>;

using TributoTipo = ParamTipo<std::int16_t>;
using IvaTipo = ParamTipo<QString>;
using OpcionalTipo = ParamTipo<QString>;
using CbteTipo = ParamTipo<std::int32_t>;
using DocTipo = ParamTipo<std::int32_t>;

using FETributoResponse = ResultGetResponse<List<TributoTipo>>;
using IvaTipoResponse = ResultGetResponse<List<IvaTipo>>;
using OpcionalTipoResponse = ResultGetResponse<List<OpcionalTipo>>;
using CbteTipoResponse = ResultGetResponse<List<CbteTipo>>;
using DocTipoResponse = ResultGetResponse<List<DocTipo>>;

struct PtoVenta
{
    std::int32_t Nro = 0;
    Opt<QString> EmisionTipo;
    Opt<QString> Bloqueado;
    Opt<QString> FchBaja;
};
using FEPtoVentaResponse = ResultGetResponse<List<PtoVenta>>;

// The most vouchers one authorisation request may carry.
struct FERegXReqResponse
{
    std::int32_t RegXReq = 0;
    List<Err> Errors;
    List<Evt> Events;
};

// Request wrappers (the element is named after the operation).
struct PFECAESolicitar
{
    Opt<FEAuthRequest> Auth;
    Opt<FECAERequest> FeCAEReq;
};

struct FECompUltimoAutorizadoReq
{
    Opt<FEAuthRequest> Auth;
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
};

struct FECompConsultarReq
{
    Opt<FEAuthRequest> Auth;
    Opt<FECompConsultaReq> FeCompConsReq;
};

struct FECAEARegInformativoReq
{
    Opt<FEAuthRequest> Auth;
    Opt<FECAEARequest> FeCAEARegInfReq;
};

// FECAEASolicitar and FECAEAConsultar share their shape.
struct FECAEAPeriodoReq
{
    Opt<FEAuthRequest> Auth;
    std::int32_t Periodo = 0;
    std::int16_t Orden = 0;
};

// Serves both the query and the report of a CAEA without movements. The two write CAEA and PtoVta
// in opposite orders, so the member order here settles neither.
struct FECAEASinMovimientoReq
{
    Opt<FEAuthRequest> Auth;
    Opt<QString> CAEA;
    std::int32_t PtoVta = 0;
};

struct FEParamGetCotizacionReq
{
    Opt<FEAuthRequest> Auth;
    Opt<QString> MonId;
};

// The answer wrapper of every operation: its "...Result" element, when present.
template <typename T> struct Answer
{
    // Empty when the answer lacks that element. A present Result does not mean success: what the
    // service refuses is listed in the Errors inside it.
    Opt<T> Result;
};

} // namespace tributel::wsfev1
