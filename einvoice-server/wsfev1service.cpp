/*
 * Turns each WSFEv1 operation into a SOAP request and its answer into the structures of the
 * messages header. Every operation goes through run, which sends the body written by one function
 * and hands the "...Result" element to another that reads it. Operations that need only
 * authentication go through authOnly, and the plain parameter lists through paramList on top of
 * it. Field tables describe the larger structures for both writing and reading, while short
 * messages are handled element by element. Requests are captured by reference, so they must stay
 * alive until the call returns.
 */
#include "einvoice-server/wsfev1service.h"

#include "einvoice-server/soapmessage.h"

namespace tributel::wsfev1 {

namespace {

const QString kNs = QStringLiteral("http://ar.gov.afip.dif.FEV1/");

using soap::integer;
using soap::readList;
using soap::real;
using soap::text;
using soap::writeList;
using soap::Writer;

// Built from kNs, so it has to be defined after it; the constants of this file are initialised
// from top to bottom.
const soap::Binding kBinding { kNs, true, false };

const soap::Fields<FEAuthRequest> kAuth { { "Token", &FEAuthRequest::Token },
    { "Sign", &FEAuthRequest::Sign }, { "Cuit", &FEAuthRequest::Cuit } };

// Serves the header of both FECAESolicitar and FECAEARegInformativo, whose header types are
// aliases of FECabRequest.
const soap::Fields<FECabRequest> kCabRequest { { "CantReg", &FECabRequest::CantReg },
    { "PtoVta", &FECabRequest::PtoVta }, { "CbteTipo", &FECabRequest::CbteTipo } };

// One table for Obs, Evt and Err, which are the same type. It stands above the tables and readers
// that use it.
const soap::Fields<CodeMsg> kCodeMsg { { "Code", &CodeMsg::Code }, { "Msg", &CodeMsg::Msg } };

const soap::Fields<CbteAsoc> kCbteAsoc { { "Tipo", &CbteAsoc::Tipo },
    { "PtoVta", &CbteAsoc::PtoVta }, { "Nro", &CbteAsoc::Nro } };

const soap::Fields<Tributo> kTributo { { "Id", &Tributo::Id }, { "Desc", &Tributo::Desc },
    { "BaseImp", &Tributo::BaseImp }, { "Alic", &Tributo::Alic },
    { "Importe", &Tributo::Importe } };

const soap::Fields<AlicIva> kAlicIva { { "Id", &AlicIva::Id }, { "BaseImp", &AlicIva::BaseImp },
    { "Importe", &AlicIva::Importe } };

const soap::Fields<Opcional> kOpcional { { "Id", &Opcional::Id }, { "Valor", &Opcional::Valor } };

// The leading elements that a voucher's request and its answer share.
template <typename D> soap::Fields<D> detHead()
{
    // A template because FEDetRequest and FEDetResponse have no common base, yet name these
    // members alike. The entries come first in both tables, so their order here is the order in
    // which a request starts.
    return { { "Concepto", &D::Concepto }, { "DocTipo", &D::DocTipo }, { "DocNro", &D::DocNro },
        { "CbteDesde", &D::CbteDesde }, { "CbteHasta", &D::CbteHasta },
        { "CbteFch", &D::CbteFch } };
}

// Every element of a voucher's request (its answer to a query holds them too).
const soap::Fields<FEDetRequest> kDetRequest = soap::joined(detHead<FEDetRequest>(),
    { { "ImpTotal", &FEDetRequest::ImpTotal }, { "ImpTotConc", &FEDetRequest::ImpTotConc },
        { "ImpNeto", &FEDetRequest::ImpNeto }, { "ImpOpEx", &FEDetRequest::ImpOpEx },
        { "ImpTrib", &FEDetRequest::ImpTrib }, { "ImpIVA", &FEDetRequest::ImpIVA },
        { "FchServDesde", &FEDetRequest::FchServDesde },
        { "FchServHasta", &FEDetRequest::FchServHasta },
        { "FchVtoPago", &FEDetRequest::FchVtoPago }, { "MonId", &FEDetRequest::MonId },
        { "MonCotiz", &FEDetRequest::MonCotiz },
        { "CbtesAsoc", "CbteAsoc", &FEDetRequest::CbtesAsoc, kCbteAsoc },
        { "Tributos", "Tributo", &FEDetRequest::Tributos, kTributo },
        { "Iva", "AlicIva", &FEDetRequest::Iva, kAlicIva },
        { "Opcionales", "Opcional", &FEDetRequest::Opcionales, kOpcional } });

// Only the part common to CAE and CAEA answers; readAuthorisation adds the code of each kind
// through its readExtra argument.
const soap::Fields<FEDetResponse> kDetResponse = soap::joined(detHead<FEDetResponse>(),
    { { "Resultado", &FEDetResponse::Resultado },
        { "Observaciones", "Obs", &FEDetResponse::Observaciones, kCodeMsg } });

const soap::Fields<FECompConsultaReq> kConsRequest { { "CbteTipo", &FECompConsultaReq::CbteTipo },
    { "CbteNro", &FECompConsultaReq::CbteNro }, { "PtoVta", &FECompConsultaReq::PtoVta } };

// What the answer to a voucher query adds to the voucher's own elements.
const soap::Fields<FECompConsResponse> kConsResponse = [] {
    using C = FECompConsResponse;
    // PtoVta and CbteTipo belong here and not in kDetRequest, because a request sends them once in
    // its header while a queried voucher carries them itself.
    return soap::Fields<C> { { "Resultado", &C::Resultado },
        { "CodAutorizacion", &C::CodAutorizacion }, { "EmisionTipo", &C::EmisionTipo },
        { "FchVto", &C::FchVto }, { "FchProceso", &C::FchProceso },
        { "Observaciones", "Obs", &C::Observaciones, kCodeMsg }, { "PtoVta", &C::PtoVta },
        { "CbteTipo", &C::CbteTipo } };
}();

// An absent Auth leaves the whole element out instead of writing an empty one.
void write(Writer &w, const Opt<FEAuthRequest> &a)
{
    if (a)
        soap::writeGroup(w, "Auth", *a, kAuth);
}

QByteArray envelope(const QString &operation, const std::function<void(Writer &)> &body)
{
    // A client made just for this call, so nothing set on the client of an Iwsfev1Soap object
    // enters the result.
    SoapClient client;
    return soap::operationEnvelope(client, kBinding, operation, body);
}

CodeMsg readCodeMsg(const QDomElement &e)
{
    return soap::readFields(e, kCodeMsg);
}

List<Err> readErrors(const QDomElement &e)
{
    return readList<Err>(e, "Errors", "Err", readCodeMsg);
}

List<Evt> readEvents(const QDomElement &e)
{
    return readList<Evt>(e, "Events", "Evt", readCodeMsg);
}

// Fills the errors and events that close most answers.
template <typename R> R &withMessages(const QDomElement &e, R &res)
{
    // R can be any answer with Errors and Events members. The reference returned is to the
    // caller's own object, so the caller has to return it by value.
    res.Errors = readErrors(e);
    res.Events = readEvents(e);
    return res;
}

const soap::Fields<FECabResponse> kCabResponse { { "Cuit", &FECabResponse::Cuit },
    { "PtoVta", &FECabResponse::PtoVta }, { "CbteTipo", &FECabResponse::CbteTipo },
    { "FchProceso", &FECabResponse::FchProceso }, { "CantReg", &FECabResponse::CantReg },
    { "Resultado", &FECabResponse::Resultado }, { "Reproceso", &FECabResponse::Reproceso } };

// The answer of an authorisation: header, one detail per voucher, events and errors.
template <typename R, typename D, typename F>
R readAuthorisation(const QDomElement &r, const char *detailName, F &&readExtra)
{
    R res;
    // Without a header FeCabResp stays empty, which the caller can tell apart from a header full
    // of zeros. The details and messages are read all the same.
    const QDomElement cab = childElement(r, QStringLiteral("FeCabResp"));
    if (!cab.isNull())
        res.FeCabResp = soap::readFields(cab, kCabResponse);
    res.FeDetResp = readList<D>(r, "FeDetResp", detailName, [&](const QDomElement &e) {
        D d;
        // The base type is named because kDetResponse describes FEDetResponse while d is the
        // derived D. The table fills the inherited members and readExtra then fills those that
        // only D has.
        soap::readFields<FEDetResponse>(e, d, kDetResponse);
        readExtra(e, d);
        return d;
    });
    res.Events = readEvents(r);
    res.Errors = readErrors(r);
    return res;
}

// Sends one operation and hands back its "...Result" element (null when absent).
QDomElement callOperation(SoapClient &client, const QString &operation,
    const std::function<void(Writer &)> &body, QDomDocument &holder)
{
    // The element names derive from the operation: for FEDummy the wrapper is FEDummyResponse and
    // the element returned is FEDummyResult. The document is the caller's, so that the returned
    // element can still be read after this function ends.
    const QDomElement wrapper = soap::callOperation(client, kBinding, operation, operation,
        operation + QLatin1String("Response"), body, holder);
    return childElement(wrapper, operation + QLatin1String("Result"));
}

template <typename T, typename F>
Answer<T> run(SoapClient &client, const QString &operation,
    const std::function<void(Writer &)> &body, F &&read)
{
    // Lives until read has finished. A reader must therefore return plain values and not elements
    // of this document.
    QDomDocument doc;
    const QDomElement r = callOperation(client, operation, body, doc);
    Answer<T> a;
    // When the result element is absent read is not called and Result stays empty, so readers may
    // count on a non-null element. Nothing is caught here: an exception from the call or the
    // reader goes on to the caller.
    if (!r.isNull())
        a.Result = read(r);
    return a;
}

} // namespace

QString serviceNamespace()
{
    return kNs;
}

namespace {

std::function<void(Writer &)> solicitarBody(const PFECAESolicitar &req)
{
    // The returned function keeps a reference to req and must run while req exists. Both users
    // call it within the statement that creates it or the call it is passed to.
    return [&req](Writer &w) {
        write(w, req.Auth);
        // Without FeCAEReq the body holds at most the authentication. Each begin below needs its
        // matching end in the same branch, or the elements that follow would be nested wrongly.
        if (req.FeCAEReq) {
            w.begin("FeCAEReq");
            if (req.FeCAEReq->FeCabReq)
                soap::writeGroup(w, "FeCabReq", *req.FeCAEReq->FeCabReq, kCabRequest);
            // writeList takes care of the FeDetReq element; the function given to it writes one
            // complete item, its own element included.
            writeList(w, "FeDetReq", req.FeCAEReq->FeDetReq, [&](const FECAEDetRequest &d) {
                w.begin("FECAEDetRequest");
                soap::writeFields(w, d, kDetRequest);
                w.end();
            });
            w.end();
        }
    };
}

} // namespace

QByteArray requestEnvelope(const QString &operation, const PFECAESolicitar &req)
{
    // Uses the same body function as FECAESolicitar, so the body shown here cannot drift from the
    // one sent. The operation name is the caller's, but the body always has the FECAESolicitar
    // shape.
    return envelope(operation, solicitarBody(req));
}

Answer<FECAEResponse> Iwsfev1Soap::FECAESolicitar(const PFECAESolicitar &req)
{
    return run<FECAEResponse>(
        m_client, QStringLiteral("FECAESolicitar"), solicitarBody(req), [](const QDomElement &r) {
            return readAuthorisation<FECAEResponse, FECAEDetResponse>(
                r, "FECAEDetResponse", [](const QDomElement &e, FECAEDetResponse &d) {
                    // The two members that FECAEDetResponse adds to the common detail, which has
                    // already been read at this point.
                    d.CAE = text(e, "CAE");
                    d.CAEFchVto = text(e, "CAEFchVto");
                });
        });
}

Answer<DummyResponse> Iwsfev1Soap::FEDummy()
{
    // Sends an empty body without authentication. It uses run directly because DummyResponse has
    // no Errors or Events, which authOnly would need.
    return run<DummyResponse>(
        m_client, QStringLiteral("FEDummy"), [](Writer &) {},
        [](const QDomElement &r) {
            return DummyResponse { text(r, "AppServer"), text(r, "DbServer"),
                text(r, "AuthServer") };
        });
}

Answer<FERecuperaLastCbteResponse> Iwsfev1Soap::FECompUltimoAutorizado(
    const FECompUltimoAutorizadoReq &req)
{
    return run<FERecuperaLastCbteResponse>(
        m_client, QStringLiteral("FECompUltimoAutorizado"),
        [&](Writer &w) {
            // Written by hand, so the order of these statements is the order of the elements.
            write(w, req.Auth);
            w.number("PtoVta", req.PtoVta);
            w.number("CbteTipo", req.CbteTipo);
        },
        [](const QDomElement &r) {
            FERecuperaLastCbteResponse res;
            res.PtoVta = integer<std::int32_t>(r, "PtoVta");
            res.CbteTipo = integer<std::int32_t>(r, "CbteTipo");
            res.CbteNro = integer<std::int32_t>(r, "CbteNro");
            // The lambda's deduced return type drops the reference that withMessages returns, so
            // res is copied out before it goes out of scope. Declaring a reference as the return
            // type would leave it dangling.
            return withMessages(r, res);
        });
}

Answer<FECompConsultaResponse> Iwsfev1Soap::FECompConsultar(const FECompConsultarReq &req)
{
    return run<FECompConsultaResponse>(
        m_client, QStringLiteral("FECompConsultar"),
        [&](Writer &w) {
            write(w, req.Auth);
            if (req.FeCompConsReq)
                soap::writeGroup(w, "FeCompConsReq", *req.FeCompConsReq, kConsRequest);
        },
        [](const QDomElement &r) {
            FECompConsultaResponse res;
            // Stays null when the answer brings no voucher; ResultGet is then left empty and the
            // errors and events are still read.
            const QDomElement g = childElement(r, QStringLiteral("ResultGet"));
            if (!g.isNull()) {
                // Creates the voucher inside the answer first, so that both tables can fill it in
                // place.
                FECompConsResponse &c = res.ResultGet.emplace();
                // Two passes over the same element: kDetRequest fills the inherited voucher, then
                // kConsResponse the members added by the query. Naming FEDetRequest makes the
                // derived object match the type of the first table.
                soap::readFields<FEDetRequest>(g, c, kDetRequest);
                soap::readFields(g, c, kConsResponse);
            }
            return withMessages(r, res);
        });
}

Answer<FECAEAResponse> Iwsfev1Soap::FECAEARegInformativo(const FECAEARegInformativoReq &req)
{
    return run<FECAEAResponse>(
        m_client, QStringLiteral("FECAEARegInformativo"),
        [&](Writer &w) {
            write(w, req.Auth);
            if (req.FeCAEARegInfReq) {
                w.begin("FeCAEARegInfReq");
                if (req.FeCAEARegInfReq->FeCabReq)
                    soap::writeGroup(w, "FeCabReq", *req.FeCAEARegInfReq->FeCabReq, kCabRequest);
                writeList(
                    w, "FeDetReq", req.FeCAEARegInfReq->FeDetReq, [&](const FECAEADetRequest &d) {
                        w.begin("FECAEADetRequest");
                        // Writes the inherited elements through the table shared with
                        // FECAESolicitar. CAEA is not in that table, so it is added by hand, last
                        // in the item.
                        soap::writeFields<FEDetRequest>(w, d, kDetRequest);
                        w.text("CAEA", d.CAEA);
                        w.end();
                    });
                w.end();
            }
        },
        [](const QDomElement &r) {
            // Same reader as FECAESolicitar; only the element name of a detail and its extra
            // member differ, CAEA in place of CAE and its expiry date.
            return readAuthorisation<FECAEAResponse, FECAEADetResponse>(r, "FECAEADetResponse",
                [](const QDomElement &e, FECAEADetResponse &d) { d.CAEA = text(e, "CAEA"); });
        });
}

namespace {

// Reads the answer of both FECAEASolicitar and FECAEAConsultar. The values in braces follow the
// member order of FECAEAGet, and Orden is read as 16 bits because braces refuse a narrowing
// conversion from a wider integer.
FECAEAGetResponse readCaeaGet(const QDomElement &r)
{
    FECAEAGetResponse res;
    const QDomElement g = childElement(r, QStringLiteral("ResultGet"));
    if (!g.isNull())
        res.ResultGet = FECAEAGet { text(g, "CAEA"), integer<std::int32_t>(g, "Periodo"),
            integer<std::int16_t>(g, "Orden"), text(g, "FchVigDesde"), text(g, "FchVigHasta"),
            text(g, "FchTopeInf"), text(g, "FchProceso") };
    return withMessages(r, res);
}

std::function<void(Writer &)> periodoBody(const FECAEAPeriodoReq &req)
{
    // Keeps a reference to req, as solicitarBody does, so the function must not outlive the call
    // that it was made for.
    return [&req](Writer &w) {
        write(w, req.Auth);
        w.number("Periodo", req.Periodo);
        w.number("Orden", req.Orden);
    };
}

} // namespace

// Differs from FECAEAConsultar only in the operation name: both share the request body and the
// reader, so a change to either helper affects the two.
Answer<FECAEAGetResponse> Iwsfev1Soap::FECAEASolicitar(const FECAEAPeriodoReq &req)
{
    return run<FECAEAGetResponse>(
        m_client, QStringLiteral("FECAEASolicitar"), periodoBody(req), readCaeaGet);
}

Answer<FECAEAGetResponse> Iwsfev1Soap::FECAEAConsultar(const FECAEAPeriodoReq &req)
{
    return run<FECAEAGetResponse>(
        m_client, QStringLiteral("FECAEAConsultar"), periodoBody(req), readCaeaGet);
}

Answer<FECAEASinMovConsResponse> Iwsfev1Soap::FECAEASinMovimientoConsultar(
    const FECAEASinMovimientoReq &req)
{
    return run<FECAEASinMovConsResponse>(
        m_client, QStringLiteral("FECAEASinMovimientoConsultar"),
        [&](Writer &w) {
            // CAEA goes before PtoVta here and after it in FECAEASinMovimientoInformar. The bodies
            // are kept apart for that reason and should not be merged into one helper.
            write(w, req.Auth);
            w.text("CAEA", req.CAEA);
            w.number("PtoVta", req.PtoVta);
        },
        [](const QDomElement &r) {
            FECAEASinMovConsResponse res;
            // ResultGet is itself the list here, with one FECAEASinMov element per entry, and not
            // a single record as in the voucher query.
            res.ResultGet
                = readList<FECAEASinMov>(r, "ResultGet", "FECAEASinMov", [](const QDomElement &e) {
                      return FECAEASinMov { text(e, "CAEA"), text(e, "FchProceso"),
                          integer<std::int32_t>(e, "PtoVta") };
                  });
            return withMessages(r, res);
        });
}

Answer<FECAEASinMovResponse> Iwsfev1Soap::FECAEASinMovimientoInformar(
    const FECAEASinMovimientoReq &req)
{
    return run<FECAEASinMovResponse>(
        m_client, QStringLiteral("FECAEASinMovimientoInformar"),
        [&](Writer &w) {
            write(w, req.Auth);
            w.number("PtoVta", req.PtoVta);
            w.text("CAEA", req.CAEA);
        },
        [](const QDomElement &r) {
            // These values sit directly in the result element, with no ResultGet around them. The
            // first three members are inherited from FECAEASinMov.
            FECAEASinMovResponse res;
            res.CAEA = text(r, "CAEA");
            res.FchProceso = text(r, "FchProceso");
            res.PtoVta = integer<std::int32_t>(r, "PtoVta");
            res.Resultado = text(r, "Resultado");
            return withMessages(r, res);
        });
}

Answer<FECotizacionResponse> Iwsfev1Soap::FEParamGetCotizacion(const FEParamGetCotizacionReq &req)
{
    return run<FECotizacionResponse>(
        m_client, QStringLiteral("FEParamGetCotizacion"),
        [&](Writer &w) {
            write(w, req.Auth);
            w.text("MonId", req.MonId);
        },
        [](const QDomElement &r) {
            FECotizacionResponse res;
            // An answer without a rate leaves ResultGet empty, so a missing rate is not mistaken
            // for a rate of zero.
            const QDomElement g = childElement(r, QStringLiteral("ResultGet"));
            if (!g.isNull())
                res.ResultGet
                    = Cotizacion { text(g, "MonId"), real(g, "MonCotiz"), text(g, "FchCotiz") };
            return withMessages(r, res);
        });
}

namespace {

// An operation whose request is the authentication block alone.
template <typename T, typename F>
Answer<T> authOnly(SoapClient &client, const char *operation, const FEAuthRequest &auth, F &&read)
{
    // The lambdas capture auth and read by reference, which holds because run uses them before it
    // returns. read only fills the data of T; the errors and events are added afterwards for every
    // operation that comes through here.
    return run<T>(
        client, QLatin1String(operation),
        [&](Writer &w) { soap::writeGroup(w, "Auth", auth, kAuth); },
        [&](const QDomElement &r) {
            T res;
            read(r, res);
            return withMessages(r, res);
        });
}

// A parameter list of ids, descriptions and validity dates.
template <typename IdT, typename R>
Answer<R> paramList(
    SoapClient &client, const char *operation, const char *entry, const FEAuthRequest &auth)
{
    // IdT and R cannot be deduced and are given by each caller. They have to agree, since the list
    // read is one of ParamTipo<IdT>: for MonedaResponse that is QString, and each <Moneda> inside
    // <ResultGet> becomes one entry.
    return authOnly<R>(client, operation, auth, [entry](const QDomElement &r, R &res) {
        res.ResultGet = readList<ParamTipo<IdT>>(r, "ResultGet", entry, [](const QDomElement &e) {
            ParamTipo<IdT> t;
            // Decided at compile time, so only the branch that fits IdT is compiled. A text id is
            // unwrapped because Id is a plain member, unlike the optional texts below.
            if constexpr (std::is_same_v<IdT, QString>)
                t.Id = text(e, "Id").value_or(QString());
            else
                t.Id = integer<IdT>(e, "Id");
            t.Desc = text(e, "Desc");
            t.FchDesde = text(e, "FchDesde");
            t.FchHasta = text(e, "FchHasta");
            return t;
        });
    });
}

} // namespace

Answer<FERegXReqResponse> Iwsfev1Soap::FECompTotXRequest(const FEAuthRequest &auth)
{
    return authOnly<FERegXReqResponse>(
        m_client, "FECompTotXRequest", auth, [](const QDomElement &r, FERegXReqResponse &res) {
            // The number sits directly in the result element, without ResultGet, so paramList does
            // not fit.
            res.RegXReq = integer<std::int32_t>(r, "RegXReq");
        });
}

Answer<MonedaResponse> Iwsfev1Soap::FEParamGetTiposMonedas(const FEAuthRequest &auth)
{
    // The last name is the element of one entry in the answer and must match it exactly, since
    // entries are looked up by that name.
    return paramList<QString, MonedaResponse>(m_client, "FEParamGetTiposMonedas", "Moneda", auth);
}

Answer<ConceptoTipoResponse> Iwsfev1Soap::FEParamGetTiposConcepto(const FEAuthRequest &auth)
{
    return paramList<std::int32_t, ConceptoTipoResponse>(
        m_client, "FEParamGetTiposConcepto", "ConceptoTipo", auth);
}

Answer<FETributoResponse> Iwsfev1Soap::FEParamGetTiposTributos(const FEAuthRequest &auth)
{
    // 16-bit ids, as in TributoTipo and in the Id of Tributo.
    return paramList<std::int16_t, FETributoResponse>(
        m_client, "FEParamGetTiposTributos", "TributoTipo", auth);
}

Answer<IvaTipoResponse> Iwsfev1Soap::FEParamGetTiposIva(const FEAuthRequest &auth)
{
    // The ids stay text, as IvaTipo declares them, although AlicIva sends its Id as a number.
    return paramList<QString, IvaTipoResponse>(m_client, "FEParamGetTiposIva", "IvaTipo", auth);
}

Answer<OpcionalTipoResponse> Iwsfev1Soap::FEParamGetTiposOpcional(const FEAuthRequest &auth)
{
    return paramList<QString, OpcionalTipoResponse>(
        m_client, "FEParamGetTiposOpcional", "OpcionalTipo", auth);
}

Answer<CbteTipoResponse> Iwsfev1Soap::FEParamGetTiposCbte(const FEAuthRequest &auth)
{
    return paramList<std::int32_t, CbteTipoResponse>(
        m_client, "FEParamGetTiposCbte", "CbteTipo", auth);
}

Answer<DocTipoResponse> Iwsfev1Soap::FEParamGetTiposDoc(const FEAuthRequest &auth)
{
    return paramList<std::int32_t, DocTipoResponse>(
        m_client, "FEParamGetTiposDoc", "DocTipo", auth);
}

Answer<FEPtoVentaResponse> Iwsfev1Soap::FEParamGetPtosVenta(const FEAuthRequest &auth)
{
    return authOnly<FEPtoVentaResponse>(
        m_client, "FEParamGetPtosVenta", auth, [](const QDomElement &r, FEPtoVentaResponse &res) {
            // Has its own reader because a PtoVenta has no description or validity dates. The
            // braces follow the member order of the structure: number, EmisionTipo, Bloqueado,
            // FchBaja.
            res.ResultGet
                = readList<PtoVenta>(r, "ResultGet", "PtoVenta", [](const QDomElement &e) {
                      return PtoVenta { integer<std::int32_t>(e, "Nro"), text(e, "EmisionTipo"),
                          text(e, "Bloqueado"), text(e, "FchBaja") };
                  });
        });
}

} // namespace tributel::wsfev1
