#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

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

// Document/literal SOAP 1.1 over HTTP(S) with libcurl: verification on, time-outs from the
// settings. The hooks see the exact request and answer bodies.
class SoapClient
{
public:
    QString url;
    std::function<void(const QByteArray &)> onRequest;
    std::function<void(const QByteArray &)> onResponse;

    // Sends the envelope; the parsed answer, or raises (transport, HTTP, fault, unreadable).
    QDomDocument call(const QByteArray &envelope, const QString &soapAction) const;

    static QByteArray envelope(const std::function<void(QXmlStreamWriter &)> &writeBody);
};

// Addresses the library talks to: https, or plain http to a loopback address (127.0.0.0/8, ::1)
// written as such.
bool isAllowedServiceUrl(const QString &url);

// The first element inside the answer's Body.
QDomElement soapBodyChild(const QDomDocument &doc);
// Children by local name, whatever their namespace prefix.
QDomElement childElement(const QDomElement &parent, const QString &localName);
QList<QDomElement> childElements(const QDomElement &parent, const QString &localName);

} // namespace tributel
