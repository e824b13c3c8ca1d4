#include "einvoice-server/wscdcservice.h"

namespace tributel::wscdc {

using soap::integer;
using soap::readList;
using soap::text;
using soap::Writer;

namespace {

const QString kNs = QStringLiteral("http://servicios1.afip.gob.ar/wscdc/");
const soap::Binding kBinding { kNs, true, false };

List<CodeMsg> readCodes(const QDomElement &r, const char *list, const char *entry)
{
    return readList<CodeMsg>(r, list, entry, [](const QDomElement &e) {
        return CodeMsg { integer<std::int32_t>(e, "Code"), text(e, "Msg") };
    });
}

} // namespace

QString serviceNamespace()
{
    return kNs;
}

ComprobanteConstatarResult ServiceSoap::ComprobanteConstatar(
    const AuthType &auth, const CmpReqType &req)
{
    QDomDocument doc;
    const QDomElement r = soap::callOperation(
        m_client, kBinding, QStringLiteral("ComprobanteConstatar"),
        QStringLiteral("ComprobanteConstatar"), QStringLiteral("ComprobanteConstatarResponse"),
        [&](Writer &w) {
            w.begin("Auth");
            w.text("Token", auth.Token);
            w.text("Sign", auth.Sign);
            w.number("Cuit", auth.Cuit);
            w.end();
            w.begin("CmpReq");
            w.text("CbteModo", req.CbteModo);
            w.number("CuitEmisor", req.CuitEmisor);
            w.number("PtoVta", req.PtoVta);
            w.number("CbteTipo", req.CbteTipo);
            w.number("CbteNro", req.CbteNro);
            w.text("CbteFch", req.CbteFch);
            w.text("ImpTotal", req.ImpTotal);
            // An empty code is still sent: the agency refuses it with its own reason.
            w.text("CodAutorizacion", req.CodAutorizacion);
            w.text("DocTipoReceptor", req.DocTipoReceptor);
            w.text("DocNroReceptor", req.DocNroReceptor);
            w.end();
        },
        doc);
    const QDomElement x = childElement(r, QStringLiteral("ComprobanteConstatarResult"));
    if (x.isNull())
        throw TributelError(
            QStringLiteral("La respuesta de ComprobanteConstatar no trae su resultado"));
    ComprobanteConstatarResult res;
    res.Resultado = text(x, "Resultado");
    res.FchProceso = text(x, "FchProceso");
    res.Observaciones = readCodes(x, "Observaciones", "Obs");
    res.Errors = readCodes(x, "Errors", "Err");
    return res;
}

} // namespace tributel::wscdc
