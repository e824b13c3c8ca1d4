/*
 * Declares the contract between the Tributel library and its callers as abstract interfaces. A
 * caller obtains a login ticket, or sets token and sign where setters exist; it then hands over
 * voucher data with the Agrega members, sends it with Autorizar and reads the answer through
 * AutorizarRespuesta or the get_ members. Results come back through pointers, beside the HRESULT
 * that every method returns. The declaration order of the virtual methods is the layout both sides
 * are compiled against, so moving, removing or retyping one breaks callers that were not rebuilt.
 */
#pragma once

// What a caller of the Tributel library needs: identifiers and interfaces. Header only, so the
// program uses the library without linking it (objects are created through the class registry).

#include "platform/com/unknown.h"

#include <cstdint>

namespace tributel {

using platform::com::Guid;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::VariantBool;

// These identifiers are how separately built programs find the library's classes and interfaces,
// so a published value has to stay the same. Being inline constexpr, they can be included in many
// source files without duplicate definitions.
inline constexpr Guid LIBID_TributelLib { "{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}" };
inline constexpr int TributelLibMajorVersion = 1;
inline constexpr int TributelLibMinorVersion = 1;

// A CLSID names the class to create and the IID next to it the interface to ask of that object;
// the two are not interchangeable, though both have the type Guid.
inline constexpr Guid CLSID_wsaa { "{33B45EE7-0219-4BE1-A9CA-2B57CA4FD209}" };
inline constexpr Guid IID_Iwsaa { "{47BE3547-1C9B-4BCA-9F4E-A65234F2C129}" };
inline constexpr Guid CLSID_wsfexv1 { "{CBC36AD9-1D16-4590-A82C-2ED017AAAB4C}" };
inline constexpr Guid IID_Iwsfexv1 { "{10891378-BAE5-4F40-AF39-70C54F4E8175}" };
inline constexpr Guid CLSID_wsfev1 { "{6804CFD5-32DD-43AE-A463-CB64FCBE32D2}" };
inline constexpr Guid IID_Iwsfev1 { "{E0A95BBC-E328-4AA6-84E2-405C10AD41A2}" };
inline constexpr Guid CLSID_wsbfev1 { "{2E472E22-AD8A-4071-8C62-D2D9B8CE47D3}" };
inline constexpr Guid IID_Iwsbfev1 { "{A5C9683D-3D72-4392-AD49-A4DFB83D8C63}" };
inline constexpr Guid CLSID_wsmtxca { "{C3DD12A3-EAA2-4F45-8F5D-4A25CBD19838}" };
inline constexpr Guid IID_Iwsmtxca { "{C297BD2B-A528-446B-BF55-FAF195383E0E}" };
// There is no CLSID for this interface: its object is reached through get_CmpConsultarRespuesta of
// Iwsfev1.
inline constexpr Guid IID_ICmpConsultarRespuesta { "{5B0E6A3C-9D41-4F2B-8E27-3C1A7D9F0B64}" };
inline constexpr Guid CLSID_wsPadron { "{F57D2D12-E231-4AF7-BB54-3CDDFB52713B}" };
inline constexpr Guid IID_IwsPadron { "{0CEB0878-6393-4701-8C86-2CA793CDCB0D}" };
// This one has a CLSID because the caller supplies the object that IwsPadron.ConsultarCUIT fills.
inline constexpr Guid CLSID_Contribuyente { "{0214EC04-2B59-4CDA-BE4F-6212C9B65F02}" };
inline constexpr Guid IID_IContribuyente { "{19A25CC6-4F15-4C2E-AF88-7AD7901B23A9}" };
// As with the query answer, there is no CLSID; the address is reached through get_Domicilio of
// IContribuyente.
inline constexpr Guid IID_IDomicilio { "{EC378410-896F-4CF2-84A8-53E61AE3D6CF}" };
inline constexpr Guid CLSID_wscdc { "{FDFE6850-8AE7-4B58-8D03-7655A9F28402}" };
inline constexpr Guid IID_Iwscdc { "{201C6546-D660-4171-A3D3-839583F7969E}" };

// The status of an authorisation whose request may have reached the agency without an answer
// coming back: query the last authorised number before sending it again.
inline constexpr HRESULT TRIBUTEL_E_RESULTADO_DESCONOCIDO = platform::com::hresultFrom(0x80040201u);

inline constexpr Guid GUID_TipoComprobante { "{F1A1227C-36DF-4E9B-9DC0-E69C2CDB49A8}" };
inline constexpr Guid GUID_UnidadesDeMedida { "{609BFB51-B39D-41EA-801F-203A024F7840}" };

// The agency's voucher-type codes.
enum TipoComprobante : std::int32_t {
    // Each letter has a base, 1 for A, 6 for B and 11 for C, to which an invoice adds 0, a debit
    // note 1 and a credit note 2: tcNotaCreditoB is 6 + 2 = 8. The values go to the agency's
    // service, so they must not be renumbered.
    tcFacturaA = 1,
    tcNotaDebitoA = 2,
    tcNotaCreditoA = 3,
    tcFacturaB = 6,
    tcNotaDebitoB = 7,
    tcNotaCreditoB = 8,
    tcFacturaC = 11,
    tcNotaDebitoC = 12,
    tcNotaCreditoC = 13,
};

enum UnidadesDeMedida : std::int32_t {
    // The unit arguments of the AgregaItem members are plain 32-bit integers, so this enumeration
    // does not restrict the codes they accept.
    const0 = 0,
    Const1 = 1,
};

// Login ticket of the agency's authentication service. Member order is the table order.
struct Iwsaa : IDispatch
{
    // The service is an argument only here; the login members of the other interfaces take none,
    // as each of them belongs to one service.
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, const QString &Servicio, VariantBool *Resultado)
        = 0;
    // Token and sign are the two halves of one ticket and are of use only together, so both have
    // to be read after the same login.
    virtual HRESULT get_Token(QString *Value) = 0;
    virtual HRESULT get_Sign(QString *Value) = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    // The CUIT is text in this interface but a double in the others, so a caller that moves it
    // between them has to convert it.
    virtual HRESULT get_CUIT(QString *Value) = 0;
    virtual HRESULT put_CUIT(const QString &Value) = 0;
    virtual HRESULT get_XMLRequest(QString *Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;

protected:
    // Protected, so that deleting an object through an interface pointer does not compile; the
    // same holds for the interfaces below.
    ~Iwsaa() = default;
};

// The agency's answer to one voucher query (CmpConsultar of wsfev1). Member order is the table
// order; lists are read by position (0 first), one entry as a comma-separated text.
struct ICmpConsultarRespuesta : IDispatch
{
    virtual HRESULT get_Concepto(std::int32_t *Value) = 0;
    virtual HRESULT get_DocTipo(std::int32_t *Value) = 0;
    // Document and voucher numbers travel as double because an 11-digit CUIT exceeds a 32-bit
    // integer, whose maximum is 2147483647. A double holds every whole number up to 2^53 exactly,
    // so such a number loses no digit.
    virtual HRESULT get_DocNro(double *Value) = 0;
    // A record can cover a range of vouchers; for a single voucher both ends are the same number.
    virtual HRESULT get_CbteDesde(double *Value) = 0;
    virtual HRESULT get_CbteHasta(double *Value) = 0;
    virtual HRESULT get_CbteFch(QString *Value) = 0;
    virtual HRESULT get_ImpTotal(double *Value) = 0;
    virtual HRESULT get_ImpTotConc(double *Value) = 0;
    virtual HRESULT get_ImpNeto(double *Value) = 0;
    virtual HRESULT get_ImpOpEx(double *Value) = 0;
    virtual HRESULT get_ImpTrib(double *Value) = 0;
    virtual HRESULT get_ImpIVA(double *Value) = 0;
    virtual HRESULT get_FchServDesde(QString *Value) = 0;
    virtual HRESULT get_FchServHasta(QString *Value) = 0;
    virtual HRESULT get_FchVtoPago(QString *Value) = 0;
    virtual HRESULT get_MonId(QString *Value) = 0;
    virtual HRESULT get_MonCotiz(double *Value) = 0;
    // Each of these four counts limits the Indice of its reader below: with get_IvaCount giving 2,
    // get_Iva takes 0 and 1.
    virtual HRESULT get_CbtesAsocCount(std::int32_t *Value) = 0;
    virtual HRESULT get_TributosCount(std::int32_t *Value) = 0;
    virtual HRESULT get_IvaCount(std::int32_t *Value) = 0;
    virtual HRESULT get_OpcionalesCount(std::int32_t *Value) = 0;
    virtual HRESULT get_CbteAsoc(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_Tributo(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_Iva(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_Opcional(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_Resultado(QString *Value) = 0;
    virtual HRESULT get_CodAutorizacion(QString *Value) = 0;
    virtual HRESULT get_EmisionTipo(QString *Value) = 0;
    virtual HRESULT get_FchVto(QString *Value) = 0;
    virtual HRESULT get_FchProceso(QString *Value) = 0;
    // Unlike the four lists above, the observations have a count but no reader by position:
    // get_Observaciones returns them in one text.
    virtual HRESULT get_ObservacionesCount(std::int32_t *Value) = 0;
    virtual HRESULT get_Observaciones(QString *Value) = 0;
    virtual HRESULT get_PtoVta(std::int32_t *Value) = 0;
    virtual HRESULT get_CbteTipo(std::int32_t *Value) = 0;

protected:
    ~ICmpConsultarRespuesta() = default;
};

// Domestic electronic vouchers (WSFEv1). Member order is the table order.
struct Iwsfev1 : IDispatch
{
    // Neither point of sale nor voucher type is given here; Autorizar supplies them, so all
    // vouchers of one request share both. In WSFEv1 the total has to equal the sum of its parts: a
    // net amount of 100 with 21 of VAT and nothing else needs Imptotal 121.
    virtual HRESULT AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, double DocNro,
        double Cbtedesde, double Cbtehasta, const QString &CbteFch, double Imptotal,
        double ImpTotalConc, double ImpNeto, double ImpOpEx, const QString &FechaServDesde,
        const QString &FechaServHasta, const QString &FechaVencPago, const QString &MonId,
        double MonCotiz)
        = 0;
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, VariantBool *Resultado)
        = 0;
    // The type is an enumeration here, so a caller holding an integer needs a cast. Its underlying
    // type is fixed at 32 bits, so a cast code that has no enumerator is still passed on
    // unchanged.
    virtual HRESULT Autorizar(
        std::int32_t ptoVenta, TipoComprobante CbteTipo, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    // Iwsbfev1 has this member too, while Iwsfexv1 and Iwsmtxca do not, so code written for all
    // voucher classes cannot rely on it.
    virtual HRESULT Reset() = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    // Gives the limit for the Indice of AutorizarRespuesta and of the other per-voucher readers;
    // one authorisation can carry several vouchers.
    virtual HRESULT get_AutorizarRespCount(std::int32_t *Value) = 0;
    // Resultado is the agency's result as text, while Resultad is the flag for the call itself.
    // The similar names stand for different things and have different types.
    virtual HRESULT AutorizarRespuesta(std::int32_t Indice, QString *Cae, QString *Vencimiento,
        QString *Resultado, QString *Reproceso, VariantBool *Resultad)
        = 0;
    // The point of sale comes first here, but the type comes first in CmpConsultar. For point of
    // sale 4 and type 1 the calls start RecuperaLastCMP(4, 1, ...) and CmpConsultar(1, 4, ...).
    // Both are 32-bit integers, so the compiler does not notice a swap.
    virtual HRESULT RecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado)
        = 0;
    virtual HRESULT RecuperaQTYRequest(std::int32_t qty, VariantBool *Resultado) = 0;
    // In TConsultaCmp, Cae and Vencimiento are emptied before the query and assigned after it,
    // also when it fails. A failed query shows in Resultado, so a successful HRESULT alone does
    // not mean that the voucher was found.
    virtual HRESULT CmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        QString *Cae, QString *Vencimiento, VariantBool *Resultado)
        = 0;
    virtual HRESULT Dummy(
        QString *appserver, QString *authserver, QString *dbserver, VariantBool *Resultado)
        = 0;
    // Has the same parameters as CAEAConsultar, but this one asks for a new code and the other
    // looks up one already granted. Orden tells the two halves of the month in Periodo apart.
    virtual HRESULT CAEASolicitar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
        QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
        VariantBool *Resultado)
        = 0;
    virtual HRESULT AutorizarRespuestaObs(std::int32_t Indice, QString *Resultado) = 0;
    virtual HRESULT CAEAConsultar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
        QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
        VariantBool *Resultado)
        = 0;
    // Here, and in the next member and the ParamGetTipos lists, Resultado is the text handed back
    // and Res the flag; in most other members Resultado is the flag.
    virtual HRESULT CAEASinMovimientoInformar(
        std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res)
        = 0;
    virtual HRESULT CAEASinMovimientoConsultar(
        std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res)
        = 0;
    virtual HRESULT ParamGetCotizacion(
        const QString &MonId, double *MonCotiz, QString *FchCotiz, VariantBool *Resultado)
        = 0;
    virtual HRESULT ParamGetTiposConcepto(QString *Resultado, VariantBool *Res) = 0;
    // This member and the three after it take no voucher number or index, so with several vouchers
    // in a request only the order of the calls can tell where an entry belongs.
    virtual HRESULT AgregaTributo(
        std::int32_t Id, const QString &Desc, double BaseImp, double Alic, double Importe)
        = 0;
    // Takes the taxable base as well as the amount; AgregaIVA of Iwsmtxca takes only the amount.
    virtual HRESULT AgregaIVA(std::int32_t Id, double BaseImp, double Importe) = 0;
    virtual HRESULT AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro) = 0;
    virtual HRESULT AgregaOpcional(const QString &Id, const QString &Valor) = 0;
    virtual HRESULT ParamGetTiposMonedas(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT get_XMLRequest(QString *Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;
    virtual HRESULT get_Token(QString *Value) = 0;
    // The setters let a ticket obtained elsewhere, such as through Iwsaa, be used without a login
    // on this object. Token and sign are set by separate calls and have to come from the same
    // ticket.
    virtual HRESULT put_Token(const QString &Value) = 0;
    virtual HRESULT get_Sign(QString *Value) = 0;
    virtual HRESULT put_Sign(const QString &Value) = 0;
    // Has no output for the number; it is read afterwards with get_SFLastCMP. The other SF queries
    // are split the same way, for callers that do better with properties than with output
    // pointers.
    virtual HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFLastCMP(double *Value) = 0;
    // Takes an Indice because a request can hold several vouchers; the getters of the same name in
    // Iwsfexv1, Iwsbfev1 and Iwsmtxca have none.
    virtual HRESULT get_SFCAE(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_SFVencimiento(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_SFResultado(std::int32_t Indice, QString *Value) = 0;
    // In TConsultaCmp this runs the same query as CmpConsultar but stores the code and due date in
    // the object. Both are emptied first, so values of an earlier query do not remain when this
    // one fails.
    virtual HRESULT SFCmpConsultar(
        std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, VariantBool *Resultado)
        = 0;
    // Reads only what SFCmpConsultar stored: in TConsultaCmp a call to CmpConsultar leaves this
    // value as it was.
    virtual HRESULT get_SFCmpConsultarCAE(QString *Value) = 0;
    virtual HRESULT get_SFCmpConsultarVencimiento(QString *Value) = 0;
    virtual HRESULT CAEAInformar(
        std::int32_t ptoVenta, std::int32_t CbteTipo, const QString &Cae, VariantBool *Resultado)
        = 0;
    virtual HRESULT AutorizarRespuestaObsCode(std::int32_t Indice, QString *Code) = 0;
    // Members 45 on: parameter lists, the header of the last authorisation's answer and the
    // answer of the last voucher query (CmpConsultarRespuesta, member 57).
    virtual HRESULT ParamGetTiposCbte(QString *Resultado, VariantBool *Res) = 0;
    // Positions count from 1 at AgregaFactura, so this is member 46. New members go after the last
    // one, since an insertion would shift every later position.
    virtual HRESULT ParamGetTiposDoc(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT ParamGetTiposIva(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT ParamGetTiposTributos(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT ParamGetTiposOpcional(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT ParamGetPtosVenta(QString *Resultado, VariantBool *Res) = 0;
    virtual HRESULT get_AutorizarRespResultado(QString *Value) = 0;
    virtual HRESULT get_AutorizarRespFchProceso(QString *Value) = 0;
    // Together with get_SFCbteHasta and get_SFCbteFch this tells which vouchers an answer entry
    // belongs to, so a caller can match it by number and not only by position.
    virtual HRESULT get_SFCbteDesde(std::int32_t Indice, double *Value) = 0;
    virtual HRESULT get_SFCbteHasta(std::int32_t Indice, double *Value) = 0;
    virtual HRESULT get_SFCbteFch(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_AutorizarRespCbteTipo(std::int32_t *Value) = 0;
    // The caller passes the address of an interface pointer and receives the whole answer as an
    // object of its own interface.
    virtual HRESULT get_CmpConsultarRespuesta(ICmpConsultarRespuesta **Value) = 0;
    // This getter and the four after it offer single fields that ICmpConsultarRespuesta also has,
    // for callers that do not want to handle a second object.
    virtual HRESULT get_CmpConsultarResultado(QString *Value) = 0;
    virtual HRESULT get_CmpConsultarEmisionTipo(QString *Value) = 0;
    virtual HRESULT get_CmpConsultarFchProceso(QString *Value) = 0;
    virtual HRESULT get_CmpConsultarObs(QString *Value) = 0;
    virtual HRESULT get_CmpConsultarImpTotal(double *Value) = 0;

protected:
    ~Iwsfev1() = default;
};

// Export vouchers (WSFEXv1). Member order is the table order.
struct Iwsfexv1 : IDispatch
{
    // Point of sale, type and number belong to the voucher here, so Autorizar needs no arguments
    // besides its flag. Id identifies the request and is separate from Cbte_nro, the number of the
    // voucher.
    virtual HRESULT AgregaFactura(double Id, const QString &Fecha_cbte, std::int32_t Tipo_cbte,
        std::int32_t Punto_vta, double Cbte_nro, std::int32_t Tipo_expo,
        const QString &Permiso_existente, std::int32_t Dst_cmp, const QString &Cliente,
        double Cuit_pais_cliente, const QString &Domicilio_cliente, const QString &Id_impositivo,
        const QString &Moneda_Id, double Moneda_ctz, const QString &Obs_comerciales,
        double Imp_total, const QString &Obs, const QString &Forma_pago, const QString &Incoterms,
        const QString &Incoterms_Ds, std::int32_t Idioma_cbte)
        = 0;
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, VariantBool *Resultado)
        = 0;
    virtual HRESULT Autorizar(VariantBool *Resultado) = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    // The flag is called Result here because Resultado is already the agency's result as text.
    // There is no Indice: one authorisation covers one voucher.
    virtual HRESULT AutorizarRespuesta(QString *Cae, QString *Fch_venc_Cae, QString *Resultado,
        QString *Reproceso, VariantBool *Result)
        = 0;
    // Returns the date of the last voucher along with its number. Of the SF getters here only
    // get_SFLastCMP matches it, so the date is available through this member alone.
    virtual HRESULT RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double *Cbte_nro,
        QString *Cbte_fecha, VariantBool *Resultado)
        = 0;
    virtual HRESULT AgregaPermiso(const QString &Id_permiso, std::int32_t Dst_merc) = 0;
    // Takes the issuer's CUIT as a fourth value, which the members of the same name in Iwsfev1 and
    // Iwsmtxca do not have.
    virtual HRESULT AgregaCompAsoc(
        std::int32_t Cbte_tipo, std::int32_t Cbte_punto_vta, double Cbte_nro, double Cbte_cuit)
        = 0;
    // The line total comes before the discount here, the reverse of AgregaItem in Iwsbfev1. Ten
    // units at 5 with a discount of 2 end in 5, 48, 2 here and in 5, 2, 48 plus the VAT code
    // there.
    virtual HRESULT AgregaItem(const QString &Pro_codigo, const QString &Pro_ds, double Pro_qty,
        std::int32_t Pro_umed, double Pro_precio_uni, double Pro_total_item,
        double Pro_bonificacion)
        = 0;
    virtual HRESULT get_Token(QString *Value) = 0;
    virtual HRESULT put_Token(const QString &Value) = 0;
    virtual HRESULT get_Sign(QString *Value) = 0;
    virtual HRESULT put_Sign(const QString &Value) = 0;
    virtual HRESULT get_XMLRequest(QString *Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;
    virtual HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFLastCMP(double *Value) = 0;
    virtual HRESULT get_SFCAE(QString *Value) = 0;
    virtual HRESULT get_SFVencimiento(QString *Value) = 0;
    virtual HRESULT get_SFResultado(QString *Value) = 0;
    virtual HRESULT get_SFReproceso(QString *Value) = 0;
    virtual HRESULT SFCmpConsultar(
        std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFCmpConsultarCAE(QString *Value) = 0;
    virtual HRESULT get_SFCmpConsultarVencimiento(QString *Value) = 0;
    // Deals with the request Id of AgregaFactura, not with voucher numbers, which RecuperaLastCMP
    // gives.
    virtual HRESULT UltimoIdTrans(double *Resultado, VariantBool *Res) = 0;
    virtual HRESULT AutorizarRespuestaObs(QString *Value) = 0;
    virtual HRESULT CmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        QString *Cae, QString *Vencimiento, VariantBool *Resultado)
        = 0;
    // The id is read afterwards with get_SFLastId.
    virtual HRESULT SFUltimoIdTrans(VariantBool *Resultado) = 0;
    virtual HRESULT get_SFLastId(double *Value) = 0;

protected:
    ~Iwsfexv1() = default;
};

// Fiscal-bond vouchers (WSBFEv1). Member order is the table order.
struct Iwsbfev1 : IDispatch
{
    // From cbt_nro to Imp_internos there are eleven doubles in a row, so a swapped or missing
    // amount is not caught by its type; check calls against the parameter names. The date comes
    // last here, while in Iwsfexv1 it is the second argument.
    virtual HRESULT AgregaFactura(double Id, std::int32_t tipo_doc, double nro_doc,
        std::int32_t Zona, std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        double Imp_total, double imp_tot_conc, double imp_neto, double impto_liq,
        double impto_liq_rni, double imp_op_ex, double Imp_perc, double Imp_iibb,
        double Imp_perc_mun, double Imp_internos, const QString &Imp_moneda_Id,
        double Imp_moneda_ctz, const QString &Fecha_cbte)
        = 0;
    virtual HRESULT AgregaOpcional(const QString &Id, const QString &Valor) = 0;
    // The discount comes before the total, and the line ends with a VAT code that export items do
    // not have.
    virtual HRESULT AgregaItem(const QString &Pro_codigo_ncm, const QString &Pro_codigo_sec,
        const QString &Pro_ds, double Pro_qty, std::int32_t Pro_umed, double Pro_precio_uni,
        double Imp_bonif, double Imp_total, std::int32_t Iva_id)
        = 0;
    virtual HRESULT Autorizar(VariantBool *Resultado) = 0;
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    virtual HRESULT get_Token(QString *Value) = 0;
    virtual HRESULT put_Token(const QString &Value) = 0;
    virtual HRESULT get_Sign(QString *Value) = 0;
    virtual HRESULT put_Sign(const QString &Value) = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT RecuperaLastCMP(std::int32_t Pto_venta, std::int32_t Tipo_cbte,
        double *Cbte_nro, QString *Cbte_fecha, VariantBool *Resultado)
        = 0;
    // Fills both get_SFLastCMP and get_SFLastFecha, so number and date should be read before the
    // next such call.
    virtual HRESULT SFRecuperaLastCMP(
        std::int32_t Pto_venta, std::int32_t Tipo_cbte, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFLastCMP(double *Value) = 0;
    virtual HRESULT get_SFLastFecha(QString *Value) = 0;
    virtual HRESULT RecuperaLastID(double *Id, VariantBool *Resultado) = 0;
    virtual HRESULT SFRecuperaLastID(VariantBool *Resultado) = 0;
    virtual HRESULT get_SFLastId(double *Value) = 0;
    // The outputs are in the same order as in Iwsfexv1: code, due date, result, reprocessing mark.
    virtual HRESULT AutorizarRespuesta(QString *Cae, QString *Vencimiento, QString *Resultado,
        QString *Reproceso, VariantBool *Result)
        = 0;
    virtual HRESULT get_SFCAE(QString *Value) = 0;
    virtual HRESULT get_SFVencimiento(QString *Value) = 0;
    virtual HRESULT get_SFResultado(QString *Value) = 0;
    virtual HRESULT get_SFReproceso(QString *Value) = 0;
    virtual HRESULT AutorizarRespuestaObs(QString *Value) = 0;
    virtual HRESULT CmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        QString *Cae, QString *Vencimiento, VariantBool *Resultado)
        = 0;
    // The third argument is called Cbte_nro here and cbt_nro in the other interfaces; position and
    // type are the same, so TConsultaCmp can override all of them.
    virtual HRESULT SFCmpConsultar(
        std::int32_t Tipo_cbte, std::int32_t Punto_vta, double Cbte_nro, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFCmpConsultarCAE(QString *Value) = 0;
    virtual HRESULT get_SFCmpConsultarVencimiento(QString *Value) = 0;
    virtual HRESULT get_XMLRequest(QString *Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;

protected:
    ~Iwsbfev1() = default;
};

// Itemised vouchers (WSMTXCA). Member order is the table order.
struct Iwsmtxca : IDispatch
{
    // The type precedes the point of sale, as in CmpConsultar but not as in RecuperaLastCMP. The
    // six amounts from importeGravado to importeTotal are all doubles, so their order is up to the
    // caller.
    virtual HRESULT AgregaFactura(std::int32_t codigoTipoComprobante, std::int32_t numeroPuntoVenta,
        double numeroComprobante, const QString &fechaEmision, std::int32_t codigoTipoDocumento,
        double numeroDocumento, double importeGravado, double importeNoGravado,
        double importeExento, double importeSubtotal, double importeOtrosTributos,
        double importeTotal, const QString &codigoMoneda, double cotizacionMoneda,
        const QString &observaciones, std::int32_t codigoConcepto,
        const QString &fechaServicioDesde, const QString &fechaServicioHasta,
        const QString &fechaVencimientoPago)
        = 0;
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, VariantBool *Resultado)
        = 0;
    // Has no rate argument, unlike AgregaTributo of Iwsfev1: the third number is the base and the
    // fourth already the amount.
    virtual HRESULT AgregaTributo(
        std::int32_t Id, const QString &Desc, double BaseImp, double Importe)
        = 0;
    virtual HRESULT AgregaIVA(std::int32_t codigo, double Importe) = 0;
    virtual HRESULT AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro) = 0;
    // Each line carries its own VAT condition and VAT amount, and importeItem comes last, after
    // both.
    virtual HRESULT AgregaItem(std::int32_t unidadesMtx, const QString &codigoMtx,
        const QString &codigo, const QString &descripcion, double cantidad,
        std::int32_t codigoUnidadMedida, double precioUnitario, double importeBonificacion,
        std::int32_t codigoCondicionIVA, double importeIVA, double importeItem)
        = 0;
    virtual HRESULT Autorizar(VariantBool *Resultado) = 0;
    // There is no reprocessing output here, so a call written for Iwsfexv1 or Iwsbfev1 has one
    // argument too many.
    virtual HRESULT AutorizarRespuesta(
        QString *Cae, QString *Vencimiento, QString *Resultado, VariantBool *Res)
        = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    virtual HRESULT RecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado)
        = 0;
    virtual HRESULT AutorizarRespuestaObs(QString *Value) = 0;
    virtual HRESULT get_Token(QString *Value) = 0;
    virtual HRESULT put_Token(const QString &Value) = 0;
    virtual HRESULT get_Sign(QString *Value) = 0;
    virtual HRESULT put_Sign(const QString &Value) = 0;
    virtual HRESULT SFCmpConsultar(
        std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFCmpConsultarCAE(QString *Value) = 0;
    virtual HRESULT get_SFCmpConsultarVencimiento(QString *Value) = 0;
    virtual HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_SFLastCMP(double *Value) = 0;
    virtual HRESULT get_SFCAE(QString *Value) = 0;
    virtual HRESULT get_SFVencimiento(QString *Value) = 0;
    virtual HRESULT get_SFResultado(QString *Value) = 0;
    virtual HRESULT CmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        QString *Cae, QString *Vencimiento, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_XMLRequest(QString *Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;

protected:
    ~Iwsmtxca() = default;
};

// A taxpayer's fiscal address as the registry gives it. Member order is the table order.
struct IDomicilio : IDispatch
{
    virtual HRESULT get_Direccion(QString *Value) = 0;
    virtual HRESULT get_Localidad(QString *Value) = 0;
    virtual HRESULT get_CodPostal(QString *Value) = 0;
    // The agency's province code, 0 to 24.
    virtual HRESULT get_IdProvincia(std::int32_t *Value) = 0;
    virtual HRESULT get_DescripcionProvincia(QString *Value) = 0;

protected:
    ~IDomicilio() = default;
};

// One taxpayer of the registry, filled by IwsPadron.ConsultarCUIT. Member order is the table
// order; lists are read by position (0 first), one entry as a comma-separated text.
struct IContribuyente : IDispatch
{
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT get_TipoPersona(QString *Value) = 0;
    virtual HRESULT get_TipoClave(QString *Value) = 0;
    virtual HRESULT get_EstadoClave(QString *Value) = 0;
    // The company name, or surname and first names of a person.
    virtual HRESULT get_Nombre(QString *Value) = 0;
    virtual HRESULT get_Apellido(QString *Value) = 0;
    virtual HRESULT get_RazonSocial(QString *Value) = 0;
    // Hands the address over as an object of its own, through the address of the caller's
    // interface pointer.
    virtual HRESULT get_Domicilio(IDomicilio **Value) = 0;
    virtual HRESULT get_TipoDocumento(QString *Value) = 0;
    virtual HRESULT get_NumeroDocumento(QString *Value) = 0;
    virtual HRESULT get_FechaInscripcion(QString *Value) = 0;
    virtual HRESULT get_FechaContratoSocial(QString *Value) = 0;
    virtual HRESULT get_MesCierre(std::int32_t *Value) = 0;
    virtual HRESULT get_IdActividadPrincipal(double *Value) = 0;
    virtual HRESULT get_DescripcionActividadPrincipal(QString *Value) = 0;
    // Gives the limit for get_Actividad: with a count of 3 the valid positions are 0, 1 and 2.
    // get_ImpuestosCount does the same for get_Impuesto.
    virtual HRESULT get_ActividadesCount(std::int32_t *Value) = 0;
    virtual HRESULT get_Actividad(std::int32_t Indice, QString *Value) = 0;
    virtual HRESULT get_ImpuestosCount(std::int32_t *Value) = 0;
    virtual HRESULT get_Impuesto(std::int32_t Indice, QString *Value) = 0;
    // The VAT condition as the registry names it ("IVA Responsable Inscripto", ...).
    virtual HRESULT get_CondicionIVA(QString *Value) = 0;
    virtual HRESULT get_CategoriaMonotributo(QString *Value) = 0;
    // The registry's reason not to issue the taxpayer's certificate (empty when none).
    virtual HRESULT get_ErrorConstancia(QString *Value) = 0;
    // True once a look-up filled the object.
    virtual HRESULT get_Consultado(VariantBool *Value) = 0;
    virtual HRESULT get_FechaConsulta(QString *Value) = 0;
    // The caller owns the choice of object for each look-up, so one object can serve several
    // taxpayers in turn.
    virtual HRESULT Reset() = 0;

protected:
    ~IContribuyente() = default;
};

// The taxpayer registry. Member order is the table order.
struct IwsPadron : IDispatch
{
    // Fills Contribuyente (an object of this library) with the taxpayer of that CUIT.
    virtual HRESULT ConsultarCUIT(
        double CUIT, IContribuyente *Contribuyente, VariantBool *Resultado)
        = 0;
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    // Logs in at the login service of the library's environment.
    virtual HRESULT login(
        const QString &Certificado, const QString &ClavePrivada, VariantBool *Resultado)
        = 0;
    // The CUIT on whose behalf the service is called, not the one looked up, which is an argument
    // of ConsultarCUIT.
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    // True: look-ups ask for taxes, activities and the VAT condition too; false: only the
    // general data (name, state, address).
    virtual HRESULT get_DatosCompletos(VariantBool *Value) = 0;
    // Affects look-ups made after it is set, so it belongs before ConsultarCUIT.
    virtual HRESULT put_DatosCompletos(VariantBool Value) = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    virtual HRESULT get_XMLResponse(QString *Value) = 0;

protected:
    ~IwsPadron() = default;
};

// The agency's check of a received voucher. Member order is the table order.
struct Iwscdc : IDispatch
{
    virtual HRESULT login(const QString &Certificado, const QString &ClavePrivada,
        const QString &URL, VariantBool *Resultado)
        = 0;
    // True when the agency confirms the voucher ("A"); false with ErrorDesc otherwise.
    virtual HRESULT Constatar(const QString &Modo, double CuitEmisor, std::int32_t PtoVta,
        std::int32_t CbteTipo, double CbteNro, const QString &CbteFch, double ImpTotal,
        const QString &CodAutorizacion, const QString &DocTipoReceptor,
        const QString &DocNroReceptor, VariantBool *Resultado)
        = 0;
    // Tells why Constatar or login gave false; read it before the next call, as TCredenciales has
    // room for one error only.
    virtual HRESULT get_ErrorCode(std::int32_t *Value) = 0;
    virtual HRESULT get_ErrorDesc(QString *Value) = 0;
    virtual HRESULT get_URL(QString *Value) = 0;
    virtual HRESULT put_URL(const QString &Value) = 0;
    // The CUIT that makes the query; the issuer of the checked voucher is passed to Constatar as
    // CuitEmisor.
    virtual HRESULT get_CUIT(double *Value) = 0;
    virtual HRESULT put_CUIT(double Value) = 0;
    // Seconds a call may take; 0: the library's setting.
    virtual HRESULT get_TiempoEspera(std::int32_t *Value) = 0;
    virtual HRESULT put_TiempoEspera(std::int32_t Value) = 0;

protected:
    ~Iwscdc() = default;
};

} // namespace tributel
