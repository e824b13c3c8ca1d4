#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include "einvoice-server/tributellib.h"
#include "platform/com/errorinfo.h"

#include <functional>
#include <stdexcept>

namespace tributel {

// A fault answered by the service (faultcode, faultstring).
class SoapFault : public std::runtime_error
{
public:
    SoapFault(const QString &code, const QString &text)
        : std::runtime_error(text.toStdString())
        , m_code(code)
        , m_text(text)
    { }
    QString faultCode() const { return m_code; }
    QString faultString() const { return m_text; }

private:
    QString m_code;
    QString m_text;
};

// Errors of the library raised inside members (turned into status codes at the boundary).
class TributelError : public std::runtime_error
{
public:
    explicit TributelError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
};

// A call that did not come back with a readable answer. requestSent: the request may have
// reached the service (time-out, connection lost, unreadable or non-SOAP answer), so what the
// service did with it is not known.
class TransportError : public TributelError
{
public:
    TransportError(const QString &message, bool requestSent)
        : TributelError(message)
        , m_sent(requestSent)
    { }
    bool requestSent() const { return m_sent; }

private:
    bool m_sent;
};

enum class SoapVersion { Soap11, Soap12 };

// Document/literal SOAP 1.1 or 1.2 over HTTP(S) with libcurl: verification on, time-outs from
// the settings. The hooks see the exact request and answer bodies.
class SoapClient
{
public:
    QString url;
    SoapVersion version = SoapVersion::Soap11;
    int timeoutSecs = 0; // a whole call's limit; 0: the library's setting
    std::function<void(const QByteArray &)> onRequest;
    std::function<void(const QByteArray &)> onResponse;

    // Sends the envelope; the parsed answer, or raises (transport, HTTP, fault, unreadable).
    QDomDocument call(const QByteArray &envelope, const QString &soapAction) const;

    // An envelope of this client's SOAP version.
    QByteArray makeEnvelope(const std::function<void(QXmlStreamWriter &)> &writeBody) const
    {
        return envelope(version, writeBody);
    }
    static QByteArray envelope(const std::function<void(QXmlStreamWriter &)> &writeBody)
    {
        return envelope(SoapVersion::Soap11, writeBody);
    }
    static QByteArray envelope(
        SoapVersion version, const std::function<void(QXmlStreamWriter &)> &writeBody);
};

// Runs the sending of an authorisation. When the request may have reached the service but no
// answer came back, the outcome is reported as unknown (its own status code), never as a
// rejection: the caller asks for the last authorised number before sending again. Nothing here
// sends the request a second time.
template <typename F> auto authorisationCall(F &&send) -> decltype(send())
{
    try {
        return send();
    } catch (const TransportError &e) {
        if (!e.requestSent())
            throw;
        throw platform::com::ComError(TRIBUTEL_E_RESULTADO_DESCONOCIDO,
            QStringLiteral("No se sabe si el comprobante fue autorizado (%1). Consulte el último "
                           "comprobante autorizado antes de volver a enviarlo.")
                .arg(QString::fromStdString(e.what())));
    }
}

// Addresses the library talks to: https, or plain http to a loopback address (127.0.0.0/8, ::1)
// written as such.
bool isAllowedServiceUrl(const QString &url);

// The fault of an answer's Body, of either SOAP version.
SoapFault faultOf(const QDomElement &fault);
// The first element inside the answer's Body.
QDomElement soapBodyChild(const QDomDocument &doc);
// Children by local name, whatever their namespace prefix.
QDomElement childElement(const QDomElement &parent, const QString &localName);
QList<QDomElement> childElements(const QDomElement &parent, const QString &localName);

} // namespace tributel
