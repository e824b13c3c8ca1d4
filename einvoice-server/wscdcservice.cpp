/*
 * Sends one voucher to the checking service and turns the XML answer into a
 * ComprobanteConstatarResult. Field tables pair element names with struct members: two of them
 * write the request, the others read the answer, and soap::callOperation does the exchange between
 * the two. A new element therefore needs both a member in its structure and an entry in its table.
 */
#include "einvoice-server/wscdcservice.h"

namespace tributel::wscdc {

using soap::Writer;

namespace {

const QString kNs = QStringLiteral("http://servicios1.afip.gob.ar/wscdc/");
const soap::Binding kBinding { kNs, true, false };

const soap::Fields<AuthType> kAuth { { "Token", &AuthType::Token }, { "Sign", &AuthType::Sign },
    { "Cuit", &AuthType::Cuit } };

// An empty authorisation code is still sent: the agency refuses it with its own reason.
const soap::Fields<CmpReqType> kCmpReq { { "CbteModo", &CmpReqType::CbteModo },
    { "CuitEmisor", &CmpReqType::CuitEmisor }, { "PtoVta", &CmpReqType::PtoVta },
    { "CbteTipo", &CmpReqType::CbteTipo }, { "CbteNro", &CmpReqType::CbteNro },
    { "CbteFch", &CmpReqType::CbteFch }, { "ImpTotal", &CmpReqType::ImpTotal },
    { "CodAutorizacion", &CmpReqType::CodAutorizacion },
    { "DocTipoReceptor", &CmpReqType::DocTipoReceptor },
    { "DocNroReceptor", &CmpReqType::DocNroReceptor } };

// Has to stand above kResult, whose initialiser uses it: constants of one source file are built
// from top to bottom.
const soap::Fields<CodeMsg> kCodeMsg { { "Code", &CodeMsg::Code }, { "Msg", &CodeMsg::Msg } };

const soap::Fields<ComprobanteConstatarResult> kResult = [] {
    using R = ComprobanteConstatarResult;
    return soap::Fields<R> { { "Resultado", &R::Resultado }, { "FchProceso", &R::FchProceso },
        { "Observaciones", "Obs", &R::Observaciones, kCodeMsg },
        { "Errors", "Err", &R::Errors, kCodeMsg } };
}();

} // namespace

QString serviceNamespace()
{
    return kNs;
}

ComprobanteConstatarResult ServiceSoap::ComprobanteConstatar(
    const AuthType &auth, const CmpReqType &req)
{
    // Declared here so that the parsed answer stays alive until readFields has copied the values
    // out.
    QDomDocument doc;
    const QDomElement r = soap::callOperation(
        m_client, kBinding, QStringLiteral("ComprobanteConstatar"),
        QStringLiteral("ComprobanteConstatar"), QStringLiteral("ComprobanteConstatarResponse"),
        [&](Writer &w) {
            soap::writeGroup(w, "Auth", auth, kAuth);
            soap::writeGroup(w, "CmpReq", req, kCmpReq);
        },
        doc);
    const QDomElement x = childElement(r, QStringLiteral("ComprobanteConstatarResult"));
    // A missing result is raised as an error, since an empty structure would look to the caller
    // like an answer without errors.
    if (x.isNull())
        throw TributelError(
            QStringLiteral("La respuesta de ComprobanteConstatar no trae su resultado"));
    return soap::readFields(x, kResult);
}

} // namespace tributel::wscdc
