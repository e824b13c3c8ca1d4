/*
 * Plays the login service over HTTP for the tests. A request passes through answer(), which
 * unwraps the SOAP body, verifies the CMS in in0, checks the ticket request found inside and
 * replies with a ticket, a fault or plain text that is not XML. Failed checks pile up in
 * m_problems, which is not emptied, so after one bad request the later ones get a fault too. The
 * setters, the getters and answer() share their state under m_mutex.
 */
#include "wsaastandin.h"

#include "testpki.h"

#include <QDateTime>
#include <QDomDocument>
#include <QRegularExpression>

namespace standin {

namespace {

// Used both to check the incoming operation and to qualify the reply and the fault code, so the
// two directions cannot drift apart.
const QByteArray kNs = "https://wsaahomo.afip.gov.ar/ws/services/LoginCms";

QByteArray envelope(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soapenv:Body>"
        + inner + "</soapenv:Body></soapenv:Envelope>";
}

// Matches the local name, so the prefix the client chose does not matter. With no match it returns
// a null element, on which further lookups give null elements and empty text; callers can chain
// calls without testing each step.
QDomElement child(const QDomElement &e, const QString &name)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == name)
            return c;
    return {};
}

} // namespace

// The CA is listed before the server exists, because a request may come as soon as it listens. The
// callback holds this, and m_server is the last member, so it is destroyed first, while the mutex
// and strings it uses are still alive.
WsaaStandIn::WsaaStandIn(X509 *ca)
    : m_cas { ca }
{
    m_server = std::make_unique<StandInServer>([this](const Request &r) { return answer(r); });
}

void WsaaStandIn::setMode(Mode m)
{
    std::lock_guard lock(m_mutex);
    m_mode = m;
}

// Adds to the accepted authorities without replacing the first one. The bare pointer is kept and
// not freed here, so the certificate must outlive this object.
void WsaaStandIn::trust(X509 *ca)
{
    std::lock_guard lock(m_mutex);
    m_cas.push_back(ca);
}

void WsaaStandIn::setCredentials(const QString &token, const QString &sign)
{
    std::lock_guard lock(m_mutex);
    m_token = token;
    m_sign = sign;
}

QStringList WsaaStandIn::problems() const
{
    std::lock_guard lock(m_mutex);
    return m_problems;
}

QString WsaaStandIn::lastService() const
{
    std::lock_guard lock(m_mutex);
    return m_service;
}

QByteArray WsaaStandIn::lastTra() const
{
    std::lock_guard lock(m_mutex);
    return m_tra;
}

// Goes on after a failed check, so one request can report several problems at once; the reply is
// chosen at the end.
Reply WsaaStandIn::answer(const Request &r)
{
    // Held until the reply is built. The problem lambda therefore appends without locking, and
    // must not call problems(), which would lock the same mutex again.
    std::lock_guard lock(m_mutex);
    auto problem = [&](const QString &p) { m_problems << p; };
    if (r.method != "POST" || r.path != "/ws/services/LoginCms")
        problem(QStringLiteral("method/path %1 %2").arg(r.method, r.path));
    if (!r.soapAction.isEmpty())
        problem(QStringLiteral("SOAPAction not empty"));

    QDomDocument doc;
    // The true turns on namespace processing; without it localName() and namespaceURI() would be
    // empty and the checks below would fail for good requests.
    if (!doc.setContent(r.body, true))
        problem(QStringLiteral("request is not XML"));
    const QDomElement body = child(doc.documentElement(), QStringLiteral("Body"));
    const QDomElement op = body.firstChildElement();
    if (op.localName() != QLatin1String("loginCms") || op.namespaceURI() != QLatin1String(kNs))
        problem(QStringLiteral("operation %1 {%2}").arg(op.localName(), op.namespaceURI()));
    QString error;
    const QByteArray tra
        = verifyCms(child(op, QStringLiteral("in0")).text().toLatin1(), m_cas, &error);
    if (tra.isEmpty())
        problem(QStringLiteral("CMS: ") + error);
    // Stored even when verification failed, so lastTra() then gives an empty array and not the
    // ticket of an earlier call.
    m_tra = tra;

    QDomDocument traDoc;
    traDoc.setContent(tra);
    const QDomElement root = traDoc.documentElement();
    // The elements are taken by position, not by name. A missing, extra or swapped element shifts
    // the ones after it, and the name comparison below reports it as a wrong order.
    const QDomElement header = root.firstChildElement();
    const QDomElement uniqueId = header.firstChildElement();
    const QDomElement generation = uniqueId.nextSiblingElement();
    const QDomElement expiration = generation.nextSiblingElement();
    const QDomElement service = header.nextSiblingElement();
    if (!tra.isEmpty()) {
        if (root.tagName() != QLatin1String("loginTicketRequest")
            || root.attribute(QStringLiteral("version")) != QLatin1String("1.0"))
            problem(QStringLiteral("TRA root"));
        if (header.tagName() != QLatin1String("header")
            || uniqueId.tagName() != QLatin1String("uniqueId")
            || generation.tagName() != QLatin1String("generationTime")
            || expiration.tagName() != QLatin1String("expirationTime")
            || service.tagName() != QLatin1String("service"))
            problem(QStringLiteral("TRA element order"));
        bool ok = false;
        const qlonglong id = uniqueId.text().toLongLong(&ok);
        // Accepts 0 to 2147483646 inclusive; 2147483647 is already refused. Parsing as 64 bits
        // lets a larger number reach this comparison.
        if (!ok || id < 0 || id > 2147483646)
            problem(QStringLiteral("uniqueId %1").arg(uniqueId.text()));
        static const QRegularExpression timeRe(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d-03:00$"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Generation must lie 12 hours before now and expiration 12 hours after, each within 600
        // seconds. At 15:00 UTC a generation time of 00:00:00-03:00 is 03:00 UTC and passes;
        // 00:11:00-03:00 is 660 seconds off and is reported.
        for (const auto &[e, hours] :
            { std::pair { generation, -12 }, std::pair { expiration, 12 } }) {
            if (!timeRe.match(e.text()).hasMatch()) {
                problem(QStringLiteral("time format %1").arg(e.text()));
                continue;
            }
            const QDateTime t = QDateTime::fromString(e.text(), Qt::ISODate);
            if (qAbs(t.secsTo(now.addSecs(hours * 3600))) > 600)
                problem(QStringLiteral("time %1 is not now %2 h").arg(e.text()).arg(hours));
        }
        // Looks at the raw bytes, since an XML parser turns CR LF into LF and the parsed document
        // could not show the difference.
        if (!tra.contains("\r\n"))
            problem(QStringLiteral("TRA without CR LF"));
    }
    m_service = service.text();

    // Problems win over the mode: NotXml and EmptyCredentials take effect only while the list is
    // empty. The fault text then carries the whole list, so the client's error message shows what
    // failed.
    if (m_mode == Mode::Fault || !m_problems.isEmpty()) {
        const QByteArray text = m_problems.isEmpty()
            ? QByteArray("El CEE ya posee un TA valido para el acceso al WSN solicitado")
            : xmlEscape(m_problems.join(QStringLiteral("; ")));
        return { 500,
            envelope("<soapenv:Fault><faultcode xmlns:ns1=\"" + kNs
                + "\">ns1:coe.alreadyAuthenticated</faultcode><faultstring>" + text
                + "</faultstring></soapenv:Fault>") };
    }
    if (m_mode == Mode::NotXml)
        return { 200, "esto no es XML" };
    const QString token = m_mode == Mode::EmptyCredentials ? QString() : m_token;
    const QString sign = m_mode == Mode::EmptyCredentials ? QString() : m_sign;
    const QByteArray ticket
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<loginTicketResponse "
          "version=\"1.0\"><header><source>CN=wsaahomo</source><destination>CN=test</destination>"
          "<uniqueId>1</uniqueId><generationTime>2026-12-14T08:00:00.000-03:00</generationTime>"
          "<expirationTime>2026-12-14T20:00:00.000-03:00</expirationTime></header><credentials>"
          "<token>"
        + xmlEscape(token) + "</token><sign>" + xmlEscape(sign)
        + "</sign></credentials></loginTicketResponse>";
    // The ticket travels as escaped text, not as child elements. The client has to read the text
    // of loginCmsReturn and parse it as a second document, which is why the token and sign are
    // escaped twice.
    return { 200,
        envelope("<loginCmsResponse xmlns=\"" + kNs + "\"><loginCmsReturn>"
            + xmlEscape(QString::fromUtf8(ticket)) + "</loginCmsReturn></loginCmsResponse>") };
}

} // namespace standin
