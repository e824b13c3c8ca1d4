/*
 * Answers each operation with XML that the test prepared under the operation's name, keeping no
 * books of its own. answer() notes wrong paths, namespaces, actions and content types in
 * m_problems but still replies as prepared, so a test has to look at problems() itself. outline()
 * turns a request into lines that can be compared, and errorsXml() builds an error fragment for a
 * result.
 */
#include "wsfev1standin.h"

namespace standin {

namespace {

QByteArray envelope(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
        + inner + "</soap:Body></soap:Envelope>";
}

QDomElement bodyChild(const QDomDocument &doc)
{
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        if (e.localName() == QLatin1String("Body"))
            return e.firstChildElement();
    return {};
}

// Writes a parent before its children. An Auth element holding Token with text TK gives "Auth" and
// then "Auth/Token=TK"; an empty leaf ends in a bare equals sign, which tells it apart from an
// absent one.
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

Wsfev1StandIn::Wsfev1StandIn(SSL_CTX *tls)
{
    m_server = std::make_unique<StandInServer>([this](const Request &r) { return answer(r); }, tls);
}

QStringList Wsfev1StandIn::problems() const
{
    std::lock_guard lock(m_mutex);
    return m_problems;
}

void Wsfev1StandIn::setResult(const QString &operation, const QByteArray &innerXml)
{
    std::lock_guard lock(m_mutex);
    // answer() looks at the faults first, so an old fault would hide the new result if it stayed.
    m_faults.remove(operation);
    m_results.insert(operation, innerXml);
}

void Wsfev1StandIn::setFault(const QString &operation, const QString &faultString)
{
    std::lock_guard lock(m_mutex);
    m_faults.insert(operation, faultString);
}

Reply Wsfev1StandIn::answer(const Request &r)
{
    std::lock_guard lock(m_mutex);
    QDomDocument doc;
    // Without a document there is no operation name to look up, so this is the one problem that
    // also changes the reply.
    if (!doc.setContent(r.body, true)) {
        m_problems << QStringLiteral("request is not XML");
        return { 400, {} };
    }
    const QDomElement op = bodyChild(doc);
    const QString name = op.localName();
    if (r.path != "/wsfev1/service.asmx")
        m_problems << QStringLiteral("path %1").arg(QString::fromLatin1(r.path));
    if (op.namespaceURI() != kFev1Ns)
        m_problems << QStringLiteral("%1 in namespace %2").arg(name, op.namespaceURI());
    // The namespace ends in a slash, so the expected action is the namespace and the operation
    // name simply joined.
    if (QString::fromUtf8(r.soapAction) != kFev1Ns + name)
        m_problems
            << QStringLiteral("SOAPAction %1 for %2").arg(QString::fromUtf8(r.soapAction), name);
    if (!r.contentType.startsWith("text/xml"))
        m_problems << QStringLiteral("content type %1").arg(QString::fromLatin1(r.contentType));

    if (m_faults.contains(name))
        return { 500,
            envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>"
                + xmlEscape(m_faults.value(name)) + "</faultstring></soap:Fault>") };
    const QByteArray ns = kFev1Ns.toUtf8();
    const QByteArray result = m_results.value(name);
    QByteArray inner = "<" + name.toUtf8() + "Response xmlns=\"" + ns + "\">";
    // Null and empty differ here. An operation with no result set yields a null array and an
    // answer without the Result element; an empty but non-null array yields an empty Result
    // element.
    if (!result.isNull())
        inner += "<" + name.toUtf8() + "Result>" + result + "</" + name.toUtf8() + "Result>";
    inner += "</" + name.toUtf8() + "Response>";
    return { 200, envelope(inner) };
}

// Paths start below the operation element, whose name goes to the optional pointer and not into
// the list.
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

QByteArray errorsXml(const std::vector<std::pair<int, QString>> &errors)
{
    QByteArray x = "<Errors>";
    for (const auto &[code, msg] : errors)
        x += "<Err><Code>" + QByteArray::number(code) + "</Code><Msg>" + xmlEscape(msg)
            + "</Msg></Err>";
    return x + "</Errors>";
}

} // namespace standin
