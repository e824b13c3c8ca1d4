/*
 * Carries one SOAP request over HTTP with libcurl and gives back the parsed answer or an
 * exception. SoapClient::call shows the envelope to onRequest, sends it with post(), and shows the
 * answer to onResponse before parsing, so that hook also sees unreadable answers. The exception
 * type tells the caller what happened: SoapFault is a reply from the service, while TransportError
 * records whether the request may have arrived, which authorisationCall depends on. Elements are
 * found by local name, so the prefixes a service picks do not matter.
 */
#include "einvoice-server/soapclient.h"

#include "einvoice-server/tributelconfig.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tributel {

namespace {

const QString kSoap11Ns = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12Ns = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// Elements parsed without namespace processing have no local name; the part after the last colon
// then serves, so "soap:Body" gives "Body" and a tag without a colon is taken whole.
QString localNameOf(const QDomElement &e)
{
    return e.localName().isEmpty() ? e.tagName().section(QLatin1Char(':'), -1) : e.localName();
}

// No answer of these services comes near this; a larger one is cut off as a transport error.
constexpr qsizetype kMaxAnswer = 32 << 20;

// Write callback of libcurl, called once per received piece. Returning fewer bytes than were
// offered makes libcurl abort the transfer, which post() reports as a TransportError. The limit is
// 33554432 bytes in total; a body of exactly that size still passes.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<QByteArray *>(target);
    if (body->size() + qsizetype(size * count) > kMaxAnswer)
        return 0;
    body->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

bool isAllowedServiceUrl(const QString &url)
{
    // Strict mode rejects a malformed address instead of repairing it into something else.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Plain HTTP only reaches the machine itself (the stand-in servers of the tests).
    const QHostAddress address(u.host());
    return address.isLoopback();
}

namespace {

struct Transfer
{
    long status = 0;
    QByteArray body;
};

// Makes one POST with a fresh handle. It raises a TributelError when nothing was attempted and a
// TransportError when the transfer failed; an HTTP error status is no failure here and is returned
// for call() to judge.
Transfer post(const QString &url, const QByteArray &envelope, const QString &soapAction,
    SoapVersion version, int timeoutSecs)
{
    static std::once_flag once;
    // libcurl's global set-up must precede the first handle and run once, even when several
    // threads make their first call together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw TributelError(QStringLiteral("No se pudo iniciar el cliente HTTP"));
    CURL *c = curl.get();
    if (!isAllowedServiceUrl(url))
        throw TributelError(
            QStringLiteral("La dirección del servicio debe usar https: %1").arg(url));
    const QByteArray urlBytes = url.toUtf8();
    // SOAP 1.1 names the action in its own header, SOAP 1.2 in the content type.
    const QByteArray quoted = "\"" + soapAction.toUtf8() + "\"";
    const QByteArray contentType = version == SoapVersion::Soap12
        ? "Content-Type: application/soap+xml; charset=utf-8; action=" + quoted
        : QByteArray("Content-Type: text/xml; charset=utf-8");
    const QByteArray action = "SOAPAction: " + quoted;
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, contentType.constData());
    if (version == SoapVersion::Soap11)
        headers = curl_slist_append(headers, action.constData());
    // An empty value removes the Expect: 100-continue header that libcurl may add to larger posts,
    // which would make it wait for the server before sending the body.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl does not copy the header list, so the guard keeps it until the function ends and
    // frees it on the throwing paths as well.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(
        headers, curl_slist_free_all);
    char errbuf[CURL_ERROR_SIZE] = {};
    Transfer t;
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    // Limits the handle to the scheme that has just been accepted.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR,
        QUrl(url).scheme().toLower() == QLatin1String("https") ? "https" : "http");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the envelope must stay unchanged until the
    // transfer ends. The explicit size on the next line spares it from looking for a terminating
    // zero.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect would lead to an address that isAllowedServiceUrl has not checked. A 3xx answer
    // therefore comes back as it is, and call() treats it as not successful.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which would disturb a host process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(TributelConfig::connectTimeoutSecs()));
    // This limit covers the whole transfer, connection included. A client value of 90 gives 90
    // seconds; 0 or a negative value falls back to the library's setting.
    curl_easy_setopt(c, CURLOPT_TIMEOUT,
        long(timeoutSecs > 0 ? timeoutSecs : TributelConfig::totalTimeoutSecs()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t.body);
    const QByteArray ca = QFile::encodeName(TributelConfig::caBundle());
    // Without a configured bundle libcurl keeps its default certificate store.
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // Some of the agency's servers still offer short DH keys: lower the security level for
    // those hosts only, keeping peer and host verification on.
    if (TributelConfig::relaxedCiphers(url))
        curl_easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=1");

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // The buffer starts zeroed, so an empty first byte means libcurl left no detail and its
        // generic text for the code is used.
        const QString why = errbuf[0] ? QString::fromLocal8Bit(errbuf)
                                      : QString::fromLatin1(curl_easy_strerror(rc));
        // Once request bytes went out, the service may have acted on them.
        long sent = 0;
        // A refused connection leaves this at 0, so the caller may treat the request as never
        // sent; a time-out while waiting for the answer leaves it above 0.
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &sent);
        throw TransportError(
            QStringLiteral("Error de comunicación con %1: %2").arg(url, why), sent > 0);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.status);
    return t;
}

} // namespace

QByteArray SoapClient::envelope(
    SoapVersion version, const std::function<void(QXmlStreamWriter &)> &writeBody)
{
    const QString &ns = version == SoapVersion::Soap12 ? kSoap12Ns : kSoap11Ns;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Declared before Envelope opens, so the writer puts the declaration on that element and uses
    // the soap prefix for Body as well.
    w.writeNamespace(ns, QStringLiteral("soap"));
    w.writeStartElement(ns, QStringLiteral("Envelope"));
    w.writeStartElement(ns, QStringLiteral("Body"));
    writeBody(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QDomDocument SoapClient::call(const QByteArray &envelope, const QString &soapAction) const
{
    if (onRequest)
        onRequest(envelope);
    const Transfer t = post(url, envelope, soapAction, version, timeoutSecs);
    if (onResponse)
        onResponse(t.body);
    const bool httpOk = t.status >= 200 && t.status < 300;

    // An answer that is not a readable envelope tells nothing of what the service did.
    QDomDocument doc;
    QString parseError;
    // The true argument turns on namespace processing, which fills localName(); callOperation
    // compares that name directly.
    if (t.body.isEmpty() || !doc.setContent(t.body, true, &parseError)) {
        // The status is the more useful message here: an HTML error page with status 502 is
        // reported as HTTP 502, not as a parse error.
        if (!httpOk)
            throw TransportError(
                QStringLiteral("El servicio respondió HTTP %1").arg(t.status), true);
        throw TransportError(
            QStringLiteral("La respuesta del servicio no se puede leer: %1").arg(parseError), true);
    }
    // The fault is checked before the status because SOAP faults commonly arrive with HTTP 500. A
    // 500 with a Fault raises SoapFault; a 500 with any other readable body raises TransportError.
    const QDomElement first = soapBodyChild(doc);
    if (!first.isNull() && localNameOf(first) == QLatin1String("Fault"))
        throw faultOf(first);
    if (!httpOk)
        throw TransportError(QStringLiteral("El servicio respondió HTTP %1").arg(t.status), true);
    if (first.isNull())
        throw TransportError(
            QStringLiteral("La respuesta del servicio no trae un cuerpo SOAP"), true);
    return doc;
}

// The presence of a Code child decides which version's element names are read. Missing elements
// give empty texts and do not raise, since childElement accepts a null parent.
SoapFault faultOf(const QDomElement &fault)
{
    // SOAP 1.2: Code/Value and Reason/Text; SOAP 1.1: faultcode and faultstring.
    const QDomElement code12 = childElement(fault, QStringLiteral("Code"));
    QString code = code12.isNull() ? childElement(fault, QStringLiteral("faultcode")).text()
                                   : childElement(code12, QStringLiteral("Value")).text();
    QString text = code12.isNull()
        ? childElement(fault, QStringLiteral("faultstring")).text()
        : childElement(childElement(fault, QStringLiteral("Reason")), QStringLiteral("Text"))
              .text();
    // A service exception in the detail says more than the generic fault text.
    QDomElement detail = childElement(fault, QStringLiteral("detail"));
    // SOAP 1.1 writes detail in lower case, SOAP 1.2 with a capital.
    if (detail.isNull())
        detail = childElement(fault, QStringLiteral("Detail"));
    const QDomElement exception = childElement(
        childElement(detail, QStringLiteral("exceptionResponse")), QStringLiteral("exception"));
    if (!exception.isNull() && !exception.text().trimmed().isEmpty())
        text = exception.text();
    return SoapFault(code.trimmed(), text);
}

// Gives a null element when the root is not an Envelope, when Body is missing, or when Body holds
// no element.
QDomElement soapBodyChild(const QDomDocument &doc)
{
    const QDomElement env = doc.documentElement();
    if (localNameOf(env) != QLatin1String("Envelope"))
        return {};
    return childElement(env, QStringLiteral("Body")).firstChildElement();
}

// Looks at direct children only and returns the first match; later duplicates are ignored.
QDomElement childElement(const QDomElement &parent, const QString &localName)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localNameOf(e) == localName)
            return e;
    return {};
}

// Keeps document order and gives an empty list when nothing matches.
QList<QDomElement> childElements(const QDomElement &parent, const QString &localName)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localNameOf(e) == localName)
            out << e;
    return out;
}

} // namespace tributel
