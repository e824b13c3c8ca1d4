/*
 * Plays a SOAP service over the local HTTP server: each request is parsed, checked against the
 * service's shape and answered with what the test has set for its operation. Deviations are
 * collected as problems and, unless the body is not XML, the answer still goes out, so one run can
 * report several. The test's setters and the server's thread share the tables under one mutex. For
 * an operation, a fault goes before a responder and a responder before a fixed result. The outline
 * functions turn a request body into a flat list of paths that tests can compare.
 */
#include "soapstandin.h"

#include <QRegularExpression>
#include <QSet>

namespace standin {

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// Finds Body by local name, so a Header before it is skipped and the envelope's prefix or version
// does not matter. Gives a null element when there is no Body or it is empty.
QDomElement bodyChild(const QDomDocument &doc)
{
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        if (e.localName() == QLatin1String("Body"))
            return e.firstChildElement();
    return {};
}

// Writes a parent before its children. An element a holding b with the text 1 and an empty c gives
// "a", "a/b=1" and "a/c=".
void walk(const QDomElement &e, const QString &prefix, QStringList &out)
{
    const QString path
        = prefix.isEmpty() ? e.localName() : prefix + QLatin1Char('/') + e.localName();
    if (e.firstChildElement().isNull()) {
        out << path + QLatin1Char('=') + e.text();
        return;
    }
    out << path;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        walk(c, path, out);
}

} // namespace

ServiceShape wsfev1Shape()
{
    return { QStringLiteral("/wsfev1/service.asmx"), kFev1Ns, false, true, QString() };
}

// Same layout as wsfev1, but in SOAP 1.2, which also changes the expected content type and the
// place of the action.
ServiceShape wsfexv1Shape()
{
    return { QStringLiteral("/wsfexv1/service.asmx"), kFexNs, true, true, QString() };
}

ServiceShape wsbfev1Shape()
{
    return { QStringLiteral("/wsbfev1/service.asmx"), kBfeNs, true, true, QString() };
}

// SOAP 1.1 without a Result element; the request element ends in "Request", so an operation is set
// up under its name without that ending.
ServiceShape wsmtxcaShape()
{
    return { QStringLiteral("/wsmtxca/services/MTXCAService"), kMtxcaNs, false, false,
        QStringLiteral("Request") };
}

// The last flag makes the children of the request element carry no namespace even though there is
// no request suffix.
ServiceShape padronShape()
{
    return { QStringLiteral("/sr-padron/webservices/personaServiceA5"),
        QStringLiteral("http://a5.soap.ws.server.puc.sr/"), false, false, QString(), true };
}

ServiceShape wscdcShape()
{
    return { QStringLiteral("/wscdc/service.asmx"),
        QStringLiteral("http://servicios1.afip.gob.ar/wscdc/"), false, true, QString() };
}

SoapStandIn::SoapStandIn(ServiceShape shape, SSL_CTX *tls)
    : m_shape(std::move(shape))
{
    // The server's thread may call answer() as soon as it exists, so the server is created once
    // the other members are ready. Being the last member, it is also destroyed first, which joins
    // the thread before the tables go.
    m_server = std::make_unique<StandInServer>([this](const Request &r) { return answer(r); }, tls);
}

QStringList SoapStandIn::problems() const
{
    std::lock_guard lock(m_mutex);
    return m_problems;
}

void SoapStandIn::setResult(const QString &operation, const QByteArray &innerXml)
{
    std::lock_guard lock(m_mutex);
    // Faults are looked up first, so an old one would hide the new result. A responder set for the
    // operation is not removed and still replaces this result.
    m_faults.remove(operation);
    m_results.insert(operation, innerXml);
}

void SoapStandIn::setFault(
    const QString &operation, const QString &faultString, const QByteArray &detail)
{
    std::lock_guard lock(m_mutex);
    m_faults.insert(operation, { faultString, detail });
}

void SoapStandIn::setDelay(const QString &operation, int ms)
{
    std::lock_guard lock(m_mutex);
    m_delays.insert(operation, ms);
}

void SoapStandIn::setDrop(const QString &operation, bool drop)
{
    std::lock_guard lock(m_mutex);
    if (drop)
        m_drops.insert(operation);
    else
        m_drops.remove(operation);
}

void SoapStandIn::setResponder(const QString &operation, Responder responder)
{
    std::lock_guard lock(m_mutex);
    // A fault already set for the operation keeps going first until setResult removes it.
    m_responders.insert(operation, std::move(responder));
}

// The inner XML is inserted unescaped, so callers must pass well-formed markup with its texts
// already escaped.
QByteArray SoapStandIn::envelope(const QByteArray &inner) const
{
    const QByteArray ns = (m_shape.soap12 ? kSoap12 : kSoap11).toUtf8();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + ns
        + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" + inner
        + "</soap:Body></soap:Envelope>";
}

Reply SoapStandIn::answer(const Request &r)
{
    // Held for the whole answer, responder included. A responder that calls a setter or problems()
    // of this same object would block forever, as the mutex is not recursive; requests() uses the
    // server's own lock.
    std::lock_guard lock(m_mutex);
    QDomDocument doc;
    // Namespace processing has to be on: the local names and namespaces checked below depend on
    // it.
    if (!doc.setContent(r.body, true)) {
        m_problems << QStringLiteral("request is not XML");
        return { 400, {} };
    }
    const QDomElement op = bodyChild(doc);
    QString name = op.localName();
    if (!m_shape.requestSuffix.isEmpty()) {
        if (!name.endsWith(m_shape.requestSuffix))
            m_problems << QStringLiteral("request element %1").arg(name);
        // From here on the name is the plain operation, "consultar" for "consultarRequest", which
        // is the key of all the tables.
        name.chop(m_shape.requestSuffix.size());
    }
    if (QString::fromLatin1(r.path) != m_shape.path)
        m_problems << QStringLiteral("path %1").arg(QString::fromLatin1(r.path));
    const QString envNs = doc.documentElement().namespaceURI();
    if (envNs != (m_shape.soap12 ? kSoap12 : kSoap11))
        m_problems << QStringLiteral("envelope namespace %1").arg(envNs);
    if (op.namespaceURI() != m_shape.ns)
        m_problems << QStringLiteral("%1 in namespace %2").arg(name, op.namespaceURI());
    // Children: qualified in the .asmx services, unqualified in the itemised one.
    const QDomElement child = op.firstChildElement();
    // An empty namespace is expected when the shape has a suffix or is unqualified. Only the first
    // child is checked.
    const QString childNs
        = m_shape.requestSuffix.isEmpty() && !m_shape.unqualified ? m_shape.ns : QString();
    if (!child.isNull() && child.namespaceURI() != childNs)
        m_problems
            << QStringLiteral("%1 in namespace %2").arg(child.localName(), child.namespaceURI());

    const QString contentType = QString::fromLatin1(r.contentType);
    QString action = QString::fromUtf8(r.soapAction);
    if (m_shape.soap12) {
        if (!contentType.startsWith(QLatin1String("application/soap+xml")))
            m_problems << QStringLiteral("content type %1").arg(contentType);
        if (!r.soapAction.isEmpty())
            m_problems << QStringLiteral("SOAPAction header in SOAP 1.2");
        // SOAP 1.2 has no SOAPAction header; the action is a parameter of the content type. If it
        // is absent the action stays empty and is reported below.
        const auto m = QRegularExpression(QStringLiteral("action=\"([^\"]*)\"")).match(contentType);
        action = m.hasMatch() ? m.captured(1) : QString();
    } else if (!contentType.startsWith(QLatin1String("text/xml"))) {
        m_problems << QStringLiteral("content type %1").arg(contentType);
    }
    // The namespaces of the shapes end in a slash, so joining namespace and name gives the full
    // action.
    if (action != m_shape.ns + name)
        m_problems << QStringLiteral("action %1 for %2").arg(action, name);

    Reply reply;
    // Taken before the fault branch, so a delay or a drop applies to faults too. An operation
    // without a delay gets 0.
    reply.delayMs = m_delays.value(name);
    reply.drop = m_drops.contains(name);
    if (m_shape.soap12)
        reply.contentType = "application/soap+xml; charset=utf-8";
    if (m_faults.contains(name)) {
        const auto &[text, detail] = m_faults.value(name);
        reply.status = 500;
        // The two versions name the parts of a fault differently. The text is escaped, while the
        // detail is inserted as XML.
        reply.body = m_shape.soap12
            ? envelope("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                       "<soap:Reason><soap:Text xml:lang=\"es\">"
                + xmlEscape(text) + "</soap:Text></soap:Reason><soap:Detail>" + detail
                + "</soap:Detail></soap:Fault>")
            : envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>"
                + xmlEscape(text) + "</faultstring><detail>" + detail + "</detail></soap:Fault>");
        return reply;
    }
    const QByteArray ns = m_shape.ns.toUtf8();
    const QByteArray n = name.toUtf8();
    QByteArray result = m_results.value(name);
    if (m_responders.contains(name)) {
        bool drop = false;
        result = m_responders.value(name)(op, drop);
        // Either source is enough to lose the answer: setDrop or the responder itself.
        reply.drop = reply.drop || drop;
    }
    // With a wrapper the default namespace reaches the elements inside. Without one the ser prefix
    // keeps it on the Response element, so the parts inside stay unqualified.
    QByteArray inner = m_shape.resultWrapper ? "<" + n + "Response xmlns=\"" + ns + "\">"
                                             : "<ser:" + n + "Response xmlns:ser=\"" + ns + "\">";
    // The test is for null, not for empty: an empty but non-null array still produces an empty
    // Result element.
    if (!result.isNull())
        inner
            += m_shape.resultWrapper ? "<" + n + "Result>" + result + "</" + n + "Result>" : result;
    inner += m_shape.resultWrapper ? "</" + n + "Response>" : "</ser:" + n + "Response>";
    reply.body = envelope(inner);
    return reply;
}

// The paths start below the operation element, whose name is returned only through the pointer. A
// message without a Body gives an empty name and an empty list.
QStringList outline(const QByteArray &body, QString *operation)
{
    QDomDocument doc;
    doc.setContent(body, true);
    const QDomElement op = bodyChild(doc);
    if (operation)
        *operation = op.localName();
    QStringList out;
    for (QDomElement c = op.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        walk(c, QString(), out);
    return out;
}

// An empty vector still gives an empty Errors element.
QByteArray errorsXml(const std::vector<std::pair<int, QString>> &errors)
{
    QByteArray x = "<Errors>";
    for (const auto &[code, msg] : errors)
        x += "<Err><Code>" + QByteArray::number(code) + "</Code><Msg>" + xmlEscape(msg)
            + "</Msg></Err>";
    return x + "</Errors>";
}

} // namespace standin
