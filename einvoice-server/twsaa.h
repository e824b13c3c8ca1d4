#pragma once

#include "einvoice-server/tributellib.h"
#include "platform/com/dualobject.h"

namespace tributel {

// Login object (coclass wsaa): obtains and caches the access ticket of the agency's
// authentication service for one taxpayer and service.
class Twsaa final : public platform::com::DualObject<Iwsaa, Twsaa>
{
public:
    static const platform::com::DispatchTable<Iwsaa> &dispatchTable();
    static QString progId();

    HRESULT login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
        const QString &Servicio, VariantBool *Resultado) override;
    HRESULT get_Token(QString *Value) override;
    HRESULT get_Sign(QString *Value) override;
    HRESULT get_ErrorCode(std::int32_t *Value) override;
    HRESULT get_ErrorDesc(QString *Value) override;
    HRESULT get_CUIT(QString *Value) override;
    HRESULT put_CUIT(const QString &Value) override;
    HRESULT get_XMLRequest(QString *Value) override;
    HRESULT get_XMLResponse(QString *Value) override;

    // Decimal text of a CUIT: digits, "." before a fraction, no grouping.
    static QString cuitText(double cuit);

private:
    bool doLogin(const QString &certificado, const QString &clavePrivada, const QString &url,
        const QString &servicio);

    double FCuit = 0;
    QString FCertificado;
    QString FClavePrivada;
    QString FURL;
    QString FToken;
    QString FSign;
    std::int32_t FErrorCode = 0;
    QString FErrorDesc;
    QString FServicio;
    QString FXMLRequest;
    QString FXMLResponse;
    QString FPath;
};

// A login object made by the library's own factory, without the class registry.
HRESULT createLoginObject(Iwsaa **out);

} // namespace tributel
