/*
 * Runs one login for a voucher class: makes a fresh login object, hands it the CUIT before calling
 * login, then copies the outcome into the caller's references. A call that fails outright surfaces
 * as ComError, while a refused login is a plain false with errorCode and errorDesc filled.
 */
#include "einvoice-server/tservicio.h"

#include "einvoice-server/twsaa.h"

namespace tributel {

using namespace platform::com;

QString cuitTextOf(double cuit)
{
    return Twsaa::cuitText(cuit);
}

bool loginServicio(const QString &cuitText, const QString &certificado, const QString &clavePrivada,
    const QString &url, const QString &servicio, QString &token, QString &sign,
    std::int32_t &errorCode, QString &errorDesc, QString *xmlRequest, QString *xmlResponse)
{
    ComPtr<Iwsaa> wsaa;
    HRESULT hr = createLoginObject(reinterpret_cast<Iwsaa **>(wsaa.put()));
    if (failed(hr))
        throw ComError(hr, QStringLiteral("No se pudo crear el objeto de login"));
    auto check = [](HRESULT r) {
        if (failed(r)) {
            ErrorInfo info;
            GetErrorInfo(&info);
            throw ComError(r, info.description);
        }
    };
    check(wsaa->put_CUIT(cuitText));
    VariantBool ok = VARIANT_FALSE;
    check(wsaa->login(certificado, clavePrivada, url, servicio, &ok));
    QString desc;
    check(wsaa->get_ErrorDesc(&desc));
    // A refused login leaves token and sign as the caller had them.
    if (ok) {
        check(wsaa->get_Token(&token));
        check(wsaa->get_Sign(&sign));
        if (!desc.isEmpty()) // a warning of a login that worked (key file permissions)
            errorDesc = desc;
    } else {
        check(wsaa->get_ErrorCode(&errorCode));
        errorDesc = desc;
    }
    // Read after success and refusal alike. A ticket found in the cache involves no exchange, so
    // the fresh object then has empty texts.
    if (xmlRequest)
        check(wsaa->get_XMLRequest(xmlRequest));
    if (xmlResponse)
        check(wsaa->get_XMLResponse(xmlResponse));
    return ok;
}

} // namespace tributel
