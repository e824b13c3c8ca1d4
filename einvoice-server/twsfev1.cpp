/*
 * Collects domestic vouchers into one pending request, sends them together and lets the caller
 * read the answer voucher by voucher. AgregaFactura appends a voucher to CAESolicitar, and
 * AgregaIVA, AgregaTributo, AgregaCompAsoc and AgregaOpcional then add to the last one. Autorizar
 * fills in credentials and header, sends the request and keeps the answer in CAESolicitarResponse,
 * which the AutorizarResp and SF getters read by zero-based index. The pending request is not
 * emptied by sending, so Reset has to come between two batches.
 */
#include "einvoice-server/twsfev1.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/tservicio.h"
#include "einvoice-server/typelibrary.h"

#include <cmath>

namespace tributel {

using namespace wsfev1;
using platform::com::toVariantBool;

namespace {

// The observations of one answered voucher, one per line.
template <typename F> QString observaciones(const FECAEDetResponse *r, F &&item)
{
    // No voucher at that index and a voucher without observations both give an empty text.
    if (!r || !r->Observaciones)
        return QString();
    QStringList parts;
    for (const Obs &o : *r->Observaciones)
        parts << item(o);
    // Trimming removes blank lines at both ends: the messages "" and "x" give "x", not an empty
    // line followed by "x".
    return parts.join(QLatin1Char('\n')).trimmed();
}

// The member pointer picks the field, so one null check serves CAE, due date, result and voucher
// date alike. An absent text reads as empty.
QString textoRespuesta(const FECAEDetResponse *r, Opt<QString> FECAEDetResponse::*m)
{
    return r ? (r->*m).value_or(QString()) : QString();
}

} // namespace

Twsfev1::Twsfev1()
{
    FErrorCode = 0;
    FHTTPRIO.url = TributelConfig::defaultUrl(Servicio::Wsfev1);
    // Both callbacks keep the latest message as text for get_XMLRequest and get_XMLResponse. They
    // hold this, which is sound because FHTTPRIO is a member and goes away with the object.
    FHTTPRIO.onRequest = [this](const QByteArray &b) { FXmlRequest = QString::fromUtf8(b); };
    FHTTPRIO.onResponse = [this](const QByteArray &b) { FxmlResponse = QString::fromUtf8(b); };
}

const platform::com::DispatchTable<Iwsfev1> &Twsfev1::dispatchTable()
{
    // Built on the first call and shared by later ones. The pointers name virtual interface
    // members, so calls through them reach the overrides of this class.
    static const auto table = TablaDespacho<Iwsfev1>(iwsfev1Desc(), &Iwsfev1::AgregaFactura,
        &Iwsfev1::login, &Iwsfev1::Autorizar, &Iwsfev1::get_ErrorCode, &Iwsfev1::get_ErrorDesc,
        &Iwsfev1::Reset, &Iwsfev1::get_URL, &Iwsfev1::put_URL, &Iwsfev1::get_CUIT,
        &Iwsfev1::put_CUIT, &Iwsfev1::get_AutorizarRespCount, &Iwsfev1::AutorizarRespuesta,
        &Iwsfev1::RecuperaLastCMP, &Iwsfev1::RecuperaQTYRequest, &Iwsfev1::CmpConsultar,
        &Iwsfev1::Dummy, &Iwsfev1::CAEASolicitar, &Iwsfev1::AutorizarRespuestaObs,
        &Iwsfev1::CAEAConsultar, &Iwsfev1::CAEASinMovimientoInformar,
        &Iwsfev1::CAEASinMovimientoConsultar, &Iwsfev1::ParamGetCotizacion,
        &Iwsfev1::ParamGetTiposConcepto, &Iwsfev1::AgregaTributo, &Iwsfev1::AgregaIVA,
        &Iwsfev1::AgregaCompAsoc, &Iwsfev1::AgregaOpcional, &Iwsfev1::ParamGetTiposMonedas,
        &Iwsfev1::get_XMLRequest, &Iwsfev1::get_XMLResponse, &Iwsfev1::get_Token,
        &Iwsfev1::put_Token, &Iwsfev1::get_Sign, &Iwsfev1::put_Sign, &Iwsfev1::SFRecuperaLastCMP,
        &Iwsfev1::get_SFLastCMP, &Iwsfev1::get_SFCAE, &Iwsfev1::get_SFVencimiento,
        &Iwsfev1::get_SFResultado, &Iwsfev1::SFCmpConsultar, &Iwsfev1::get_SFCmpConsultarCAE,
        &Iwsfev1::get_SFCmpConsultarVencimiento, &Iwsfev1::CAEAInformar,
        &Iwsfev1::AutorizarRespuestaObsCode, &Iwsfev1::ParamGetTiposCbte,
        &Iwsfev1::ParamGetTiposDoc, &Iwsfev1::ParamGetTiposIva, &Iwsfev1::ParamGetTiposTributos,
        &Iwsfev1::ParamGetTiposOpcional, &Iwsfev1::ParamGetPtosVenta,
        &Iwsfev1::get_AutorizarRespResultado, &Iwsfev1::get_AutorizarRespFchProceso,
        &Iwsfev1::get_SFCbteDesde, &Iwsfev1::get_SFCbteHasta, &Iwsfev1::get_SFCbteFch,
        &Iwsfev1::get_AutorizarRespCbteTipo, &Iwsfev1::get_CmpConsultarRespuesta,
        &Iwsfev1::get_CmpConsultarResultado, &Iwsfev1::get_CmpConsultarEmisionTipo,
        &Iwsfev1::get_CmpConsultarFchProceso, &Iwsfev1::get_CmpConsultarObs,
        &Iwsfev1::get_CmpConsultarImpTotal);
    return table;
}

QString Twsfev1::progId()
{
    return QStringLiteral("TributelLib.wsfev1");
}

FEAuthRequest Twsfev1::CompletarAuth() const
{
    return FEAuthRequest { FToken, FSign, FCUIT };
}

bool Twsfev1::AsignarError(const List<Err> &errors)
{
    // Success leaves the code and text as they were. Of several errors the first is kept: 600
    // followed by 601 gives ErrorCode 600.
    if (!errors || errors->empty())
        return true;
    FErrorCode = errors->front().Code;
    FErrorDesc = errors->front().Msg.value_or(QString());
    return false;
}

// Gives the voucher that the Agrega calls extend, which is the one added last. The reference
// points into the pending list, so use it before another voucher is appended or Reset runs.
FECAEDetRequest &Twsfev1::ultimoDetalle()
{
    // Covers both a request never started and one just emptied by Reset, whose list exists but has
    // no entries.
    if (!CAESolicitar || !CAESolicitar->FeCAEReq || !CAESolicitar->FeCAEReq->FeDetReq
        || CAESolicitar->FeCAEReq->FeDetReq->empty())
        throw TributelError(QStringLiteral("No hay un comprobante pendiente: llame a AgregaFactura "
                                           "antes de agregarle datos"));
    return CAESolicitar->FeCAEReq->FeDetReq->back();
}

// Returns null for a missing answer or an index out of range, so callers need one test. The
// pointer belongs to CAESolicitarResponse and ends with it when Reset or Autorizar replaces the
// answer.
const FECAEDetResponse *Twsfev1::respuesta(std::int32_t indice) const
{
    if (!CAESolicitarResponse || !CAESolicitarResponse->Result)
        return nullptr;
    const auto &det = CAESolicitarResponse->Result->FeDetResp;
    // With two vouchers the valid indices are 0 and 1. Negative ones are refused before the cast
    // to an unsigned type.
    if (!det || indice < 0 || std::size_t(indice) >= det->size())
        return nullptr;
    return &(*det)[std::size_t(indice)];
}

HRESULT Twsfev1::Reset()
{
    return guard([&] {
        // The request is completed in a local first, so an exception while building it leaves the
        // old one in place.
        auto req = std::make_unique<PFECAESolicitar>();
        // Left blank on purpose: Autorizar fills in the credentials just before sending, so a
        // login made after Reset still counts.
        req->Auth = FEAuthRequest {};
        FECAERequest &body = req->FeCAEReq.emplace();
        body.FeCabReq = FECAECabRequest {};
        body.FeDetReq.emplace();
        CAESolicitar = std::move(req);
        // The old answer goes too. From here the getters find a blank answer, so they return empty
        // texts and zeros.
        CAESolicitarResponse = std::make_unique<Answer<FECAEResponse>>();
    });
}

HRESULT Twsfev1::AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, double DocNro,
    double Cbtedesde, double Cbtehasta, const QString &CbteFch, double Imptotal,
    double ImpTotalConc, double ImpNeto, double ImpOpEx, const QString &FechaServDesde,
    const QString &FechaServHasta, const QString &FechaVencPago, const QString &MonId,
    double MonCotiz)
{
    return guard([&] {
        // The voucher is built apart and appended last, so a number that cannot be converted
        // leaves the pending request unchanged.
        FECAEDetRequest d;
        d.Concepto = Concepto;
        d.DocTipo = DocTipo;
        d.DocNro = soap::truncar(DocNro);
        d.CbteDesde = soap::truncar(Cbtedesde);
        d.CbteHasta = soap::truncar(Cbtehasta);
        d.CbteFch = CbteFch;
        d.ImpTotal = Imptotal;
        d.ImpTotConc = ImpTotalConc;
        d.ImpNeto = ImpNeto;
        d.ImpOpEx = ImpOpEx;
        // Both totals start at zero because AgregaTributo and AgregaIVA add to them; the caller
        // does not pass them.
        d.ImpTrib = 0;
        d.ImpIVA = 0;
        d.FchServDesde = FechaServDesde;
        d.FchServHasta = FechaServHasta;
        d.FchVtoPago = FechaVencPago;
        d.MonId = MonId;
        d.MonCotiz = MonCotiz;
        if (!CAESolicitar) {
            // Makes a first Reset by the caller optional. It reports failure through its HRESULT,
            // so a failure is thrown again here to stop before the append below.
            const HRESULT hr = Reset();
            if (platform::com::failed(hr))
                throw platform::com::ComError(hr, QStringLiteral("Reset"));
        }
        append(CAESolicitar->FeCAEReq->FeDetReq, std::move(d));
    });
}

HRESULT Twsfev1::AgregaIVA(std::int32_t Id, double BaseImp, double Importe)
{
    return guard([&] {
        FECAEDetRequest &d = ultimoDetalle();
        append(d.Iva, AlicIva { Id, BaseImp, Importe });
        // The total follows the entries: amounts of 21 and 10.5 leave ImpIVA at 31.5.
        d.ImpIVA += Importe;
    });
}

HRESULT Twsfev1::AgregaTributo(
    std::int32_t Id, const QString &Desc, double BaseImp, double Alic, double Importe)
{
    return guard([&] {
        FECAEDetRequest &d = ultimoDetalle();
        // The message type is 16 bits wide, so the low half of Id is kept: 65541 becomes 5.
        append(d.Tributos,
            Tributo { std::int16_t(std::uint16_t(Id & 0xFFFF)), Desc, BaseImp, Alic, Importe });
        // ImpTrib is kept as the sum of the tax amounts, in the same way as ImpIVA.
        d.ImpTrib += Importe;
    });
}

HRESULT Twsfev1::AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro)
{
    return guard([&] {
        // Converted before the voucher is touched, so a bad number adds nothing.
        const std::int64_t nro = soap::truncar(Nro);
        append(ultimoDetalle().CbtesAsoc, CbteAsoc { Tipo, PtoVta, nro });
    });
}

HRESULT Twsfev1::AgregaOpcional(const QString &Id, const QString &Valor)
{
    return guard([&] { append(ultimoDetalle().Opcionales, Opcional { Id, Valor }); });
}

HRESULT Twsfev1::login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
    VariantBool *Resultado)
{
    return guard([&] {
        // FCUIT below is an integer, so its text is plain digits; a double would come out in
        // exponent form at this size.
        need(Resultado);
        *Resultado = toVariantBool(loginServicio(QString::number(FCUIT), Certificado, ClavePrivada,
            URL, QStringLiteral("wsfe"), FToken, FSign, FErrorCode, FErrorDesc, &FXmlRequest,
            &FxmlResponse));
    });
}

// Sends the pending vouchers as one batch. True means the answer listed no general errors; it does
// not say that each voucher was approved, which is read per index with AutorizarRespuesta.
HRESULT Twsfev1::Autorizar(std::int32_t ptoVenta, TipoComprobante CbteTipo, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        if (!CAESolicitar) {
            // Nothing was ever started: say so instead of sending an empty request. A request
            // emptied by Reset is sent as it is (no details, CantReg 0).
            FErrorCode = -1;
            FErrorDesc = QStringLiteral("No hay comprobantes para autorizar: llame a AgregaFactura "
                                        "antes de Autorizar");
            *Resultado = platform::com::VARIANT_FALSE;
            return;
        }
        // The size of the list is read below, so it has to exist even when it is empty.
        if (!CAESolicitar->FeCAEReq->FeDetReq)
            CAESolicitar->FeCAEReq->FeDetReq.emplace();
        // Taken at sending time, so the token, sign and CUIT in force now are used.
        CAESolicitar->Auth = CompletarAuth();
        // The header is made anew on every call, so a retry with another point of sale or type
        // keeps nothing from the last one.
        FECAECabRequest &cab = CAESolicitar->FeCAEReq->FeCabReq.emplace();
        cab.PtoVta = ptoVenta;
        cab.CbteTipo = std::int32_t(CbteTipo);
        // Counted from the list instead of being asked of the caller: three AgregaFactura calls
        // give 3.
        cab.CantReg = std::int32_t(CAESolicitar->FeCAEReq->FeDetReq->size());
        auto answer = std::make_unique<Answer<FECAEResponse>>(
            authorisationCall([&] { return Fwsfev1.FECAESolicitar(*CAESolicitar); }));
        // Checked before the answer is stored, so a reply without a result leaves the earlier
        // answer readable.
        if (!answer->Result)
            throw TributelError(QStringLiteral("La respuesta de FECAESolicitar no trae resultado"));
        CAESolicitarResponse = std::move(answer);
        *Resultado = toVariantBool(AsignarError(CAESolicitarResponse->Result->Errors));
    });
}

HRESULT Twsfev1::get_AutorizarRespCount(std::int32_t *Value)
{
    return guard([&] {
        need(Value);
        *Value = 0;
        // The count comes from the header of the answer, not from the length of its voucher list;
        // without a header it stays 0.
        if (CAESolicitarResponse && CAESolicitarResponse->Result
            && CAESolicitarResponse->Result->FeCabResp)
            *Value = CAESolicitarResponse->Result->FeCabResp->CantReg;
    });
}

HRESULT Twsfev1::AutorizarRespuesta(std::int32_t Indice, QString *Cae, QString *Vencimiento,
    QString *Resultado, QString *Reproceso, VariantBool *Resultad)
{
    return guard([&] {
        // The outputs are checked together and emptied before anything can fail, so the caller
        // finds no old text after an error or a bad index.
        need(Cae, Vencimiento, Resultado, Reproceso, Resultad);
        Cae->clear();
        Vencimiento->clear();
        Resultado->clear();
        Reproceso->clear();
        // An error only while no request was ever started. After Reset a blank answer exists, and
        // the call returns false with empty texts.
        if (!CAESolicitarResponse)
            throw TributelError(QStringLiteral("No hay una respuesta de autorización"));
        const FECAEDetResponse *r = respuesta(Indice);
        *Resultad = toVariantBool(r != nullptr);
        if (!r)
            return;
        *Cae = r->CAE.value_or(QString());
        *Vencimiento = r->CAEFchVto.value_or(QString());
        *Resultado = r->Resultado.value_or(QString());
        // Result can be read without a test here, since a voucher was found inside it. Reproceso
        // belongs to the whole batch and is the same for every index.
        const auto &cab = CAESolicitarResponse->Result->FeCabResp;
        *Reproceso = cab ? cab->Reproceso.value_or(QString()) : QString();
    });
}

// Shared by the two public calls below; codigos chooses between the number and the message of each
// observation.
HRESULT Twsfev1::observacionesRespuesta(std::int32_t indice, QString *salida, bool codigos)
{
    return guard([&] {
        need(salida);
        salida->clear();
        if (!CAESolicitarResponse)
            throw TributelError(QStringLiteral("No hay una respuesta de autorización"));
        *salida = observaciones(respuesta(indice), [codigos](const Obs &o) {
            return codigos ? QString::number(o.Code) : o.Msg.value_or(QString());
        });
    });
}

HRESULT Twsfev1::AutorizarRespuestaObs(std::int32_t Indice, QString *Resultado)
{
    return observacionesRespuesta(Indice, Resultado, false);
}

HRESULT Twsfev1::AutorizarRespuestaObsCode(std::int32_t Indice, QString *Code)
{
    return observacionesRespuesta(Indice, Code, true);
}

HRESULT Twsfev1::get_SFCAE(std::int32_t Indice, QString *Value)
{
    // Unlike AutorizarRespuesta, a missing answer or a bad index is not an error here but an empty
    // text.
    return getProperty(Value, textoRespuesta(respuesta(Indice), &FECAEDetResponse::CAE));
}

HRESULT Twsfev1::get_SFVencimiento(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, textoRespuesta(respuesta(Indice), &FECAEDetResponse::CAEFchVto));
}

HRESULT Twsfev1::get_SFResultado(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, textoRespuesta(respuesta(Indice), &FECAEDetResponse::Resultado));
}

namespace {

const FECabResponse *cabecera(const std::unique_ptr<Answer<FECAEResponse>> &a)
{
    // Each level is tested from left to right before the next is opened. The pointer lives as long
    // as the stored answer.
    return a && a->Result && a->Result->FeCabResp ? &*a->Result->FeCabResp : nullptr;
}

} // namespace

HRESULT Twsfev1::get_AutorizarRespResultado(QString *Value)
{
    const FECabResponse *c = cabecera(CAESolicitarResponse);
    return getProperty(Value, c ? c->Resultado.value_or(QString()) : QString());
}

HRESULT Twsfev1::get_AutorizarRespFchProceso(QString *Value)
{
    const FECabResponse *c = cabecera(CAESolicitarResponse);
    return getProperty(Value, c ? c->FchProceso.value_or(QString()) : QString());
}

HRESULT Twsfev1::get_AutorizarRespCbteTipo(std::int32_t *Value)
{
    const FECabResponse *c = cabecera(CAESolicitarResponse);
    // 0 stands for no header.
    return getProperty(Value, c ? c->CbteTipo : 0);
}

HRESULT Twsfev1::get_SFCbteDesde(std::int32_t Indice, double *Value)
{
    const FECAEDetResponse *r = respuesta(Indice);
    // Passed as a double because the interface has no 64-bit integers here; whole numbers up to
    // 2^53 stay exact. 0 means that no such voucher was answered.
    return getProperty(Value, r ? double(r->CbteDesde) : 0.0);
}

HRESULT Twsfev1::get_SFCbteHasta(std::int32_t Indice, double *Value)
{
    const FECAEDetResponse *r = respuesta(Indice);
    return getProperty(Value, r ? double(r->CbteHasta) : 0.0);
}

HRESULT Twsfev1::get_SFCbteFch(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, textoRespuesta(respuesta(Indice), &FECAEDetResponse::CbteFch));
}

HRESULT Twsfev1::get_ErrorCode(std::int32_t *Value)
{
    return getProperty(Value, FErrorCode);
}

HRESULT Twsfev1::get_ErrorDesc(QString *Value)
{
    return getProperty(Value, FErrorDesc);
}

HRESULT Twsfev1::get_URL(QString *Value)
{
    return getProperty(Value, FHTTPRIO.url);
}

HRESULT Twsfev1::put_URL(const QString &Value)
{
    return guard([&] { FHTTPRIO.url = Value; });
}

HRESULT Twsfev1::get_CUIT(double *Value)
{
    return getProperty(Value, double(FCUIT));
}

HRESULT Twsfev1::put_CUIT(double Value)
{
    // Truncated when set, so get_CUIT returns the stored whole number and not the value that was
    // passed in.
    return guard([&] { FCUIT = soap::truncar(Value); });
}

HRESULT Twsfev1::get_XMLRequest(QString *Value)
{
    return getProperty(Value, FXmlRequest);
}

HRESULT Twsfev1::get_XMLResponse(QString *Value)
{
    return getProperty(Value, FxmlResponse);
}

HRESULT Twsfev1::get_Token(QString *Value)
{
    return getProperty(Value, FToken);
}

HRESULT Twsfev1::put_Token(const QString &Value)
{
    return guard([&] { FToken = Value; });
}

HRESULT Twsfev1::get_Sign(QString *Value)
{
    return getProperty(Value, FSign);
}

HRESULT Twsfev1::put_Sign(const QString &Value)
{
    return guard([&] { FSign = Value; });
}

} // namespace tributel
