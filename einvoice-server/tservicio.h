#pragma once

#include "einvoice-server/soapclient.h"
#include "einvoice-server/soapmessage.h"
#include "einvoice-server/tcredenciales.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/tributellib.h"
#include "platform/com/dualobject.h"

namespace tributel {

// Logs in through a fresh login object of the library (made by its own factory) for one
// service. On success the ticket goes to token and sign; on failure the login object's error
// goes to errorCode and errorDesc. With xmlRequest/xmlResponse, its envelopes are copied too.
bool loginServicio(const QString &cuitText, const QString &certificado, const QString &clavePrivada,
    const QString &url, const QString &servicio, QString &token, QString &sign,
    std::int32_t &errorCode, QString &errorDesc, QString *xmlRequest = nullptr,
    QString *xmlResponse = nullptr);

// Decimal text of a CUIT for the login object: digits, "." before a fraction, no grouping.
QString cuitTextOf(double cuit);

// What the export, fiscal-bond and itemised voucher classes share: credentials, CUIT, the
// SOAP client with its capture hooks, the error properties and the login.
template <typename I, typename Derived>
class TServicio : public platform::com::DualObject<I, Derived>, protected TCredenciales
{
public:
    HRESULT login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
        VariantBool *Resultado) override
    {
        return this->guard([&] {
            this->need(Resultado);
            *Resultado = platform::com::toVariantBool(loginServicio(cuitTextOf(FCUIT), Certificado,
                ClavePrivada, URL, m_servicio, FToken, FSign, FErrorCode, FErrorDesc));
        });
    }
    HRESULT get_ErrorCode(std::int32_t *Value) override
    {
        return this->getProperty(Value, FErrorCode);
    }
    HRESULT get_ErrorDesc(QString *Value) override { return this->getProperty(Value, FErrorDesc); }
    HRESULT get_URL(QString *Value) override { return this->getProperty(Value, FHTTPRIO.url); }
    HRESULT put_URL(const QString &Value) override
    {
        return this->guard([&] { FHTTPRIO.url = Value; });
    }
    HRESULT get_CUIT(double *Value) override { return this->getProperty(Value, FCUIT); }
    HRESULT put_CUIT(double Value) override
    {
        return this->guard([&] { FCUIT = Value; });
    }
    HRESULT get_Token(QString *Value) override { return this->getProperty(Value, FToken); }
    HRESULT put_Token(const QString &Value) override
    {
        return this->guard([&] { FToken = Value; });
    }
    HRESULT get_Sign(QString *Value) override { return this->getProperty(Value, FSign); }
    HRESULT put_Sign(const QString &Value) override
    {
        return this->guard([&] { FSign = Value; });
    }
    HRESULT get_XMLRequest(QString *Value) override
    {
        return this->getProperty(Value, FXMLRequest);
    }
    HRESULT get_XMLResponse(QString *Value) override
    {
        return this->getProperty(Value, FXMLResponse);
    }

protected:
    TServicio(Servicio servicio, SoapVersion version, const QString &loginName)
        : m_servicio(loginName)
    {
        FHTTPRIO.url = TributelConfig::defaultUrl(servicio);
        FHTTPRIO.version = version;
        FHTTPRIO.onRequest = [this](const QByteArray &b) { FXMLRequest = QString::fromUtf8(b); };
        FHTTPRIO.onResponse = [this](const QByteArray &b) { FXMLResponse = QString::fromUtf8(b); };
    }

    // The CUIT as the messages carry it.
    std::int64_t cuit() const { return soap::truncar(FCUIT); }
    // Autorizar with no voucher started: a clean refusal, nothing is sent.
    void sinComprobante(VariantBool *Resultado, const char *llamar)
    {
        asignarError(-1,
            QStringLiteral("No hay comprobante para autorizar: llame a %1 antes de Autorizar")
                .arg(QLatin1String(llamar)));
        *Resultado = platform::com::VARIANT_FALSE;
    }
    QString FXMLRequest;
    QString FXMLResponse;

private:
    QString m_servicio;
};

} // namespace tributel
