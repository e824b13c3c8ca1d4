#pragma once

#include "standinserver.h"

#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace standin {

inline const QString kFev1Ns = QStringLiteral("http://ar.gov.afip.dif.FEV1/");
inline const QString kFexNs = QStringLiteral("http://ar.gov.afip.dif.fexv1/");
inline const QString kBfeNs = QStringLiteral("http://ar.gov.afip.dif.bfev1/");
inline const QString kMtxcaNs = QStringLiteral("http://impl.service.wsmtxca.afip.gov.ar/service/");

// How one of the agency's services is reached and how it wraps its answers.
struct ServiceShape
{
    QString path;
    QString ns;
    bool soap12 = false;
    // Answers <op>Response/<op>Result/...; false: the answer's parts sit in <op>Response.
    bool resultWrapper = true;
    // The request element is the operation's name plus this.
    QString requestSuffix;
    // Children of the request element carry no namespace.
    bool unqualified = false;
};

ServiceShape wsfev1Shape();
ServiceShape wsfexv1Shape();
ServiceShape wsbfev1Shape();
ServiceShape wsmtxcaShape();
ServiceShape padronShape();
ServiceShape wscdcShape();

// One of the agency's SOAP services: checks the path, the envelope's version, the SOAP action
// and the operation element's namespace, records the requests and answers each operation with
// what the test set (a result, a fault, a late or a lost answer).
class SoapStandIn
{
public:
    explicit SoapStandIn(ServiceShape shape, SSL_CTX *tls = nullptr);
    virtual ~SoapStandIn() = default;
    QString url() const { return m_server->url(m_shape.path); }
    int calls() const { return m_server->calls(); }
    std::vector<Request> requests() const { return m_server->requests(); }
    QStringList problems() const;
    void setMaxCalls(int n) { m_server->setMaxCalls(n); }

    // The inner XML of the answer; a null array answers without the Result element.
    void setResult(const QString &operation, const QByteArray &innerXml);
    // A fault; detail is the inner XML of its detail element.
    void setFault(const QString &operation, const QString &faultString,
        const QByteArray &detail = QByteArray());
    // Answers late, or not at all (the connection closes after the request was read).
    void setDelay(const QString &operation, int ms);
    void setDrop(const QString &operation, bool drop);
    // A stateful answer: the inner XML of the result for the request's operation element (a null
    // array answers without the Result element); setting drop loses the answer after the work.
    using Responder = std::function<QByteArray(const QDomElement &operation, bool &drop)>;
    void setResponder(const QString &operation, Responder responder);

private:
    Reply answer(const Request &r);
    QByteArray envelope(const QByteArray &inner) const;

    ServiceShape m_shape;
    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_results;
    QHash<QString, QPair<QString, QByteArray>> m_faults;
    QHash<QString, int> m_delays;
    QSet<QString> m_drops;
    QHash<QString, Responder> m_responders;
    QStringList m_problems;
    std::unique_ptr<StandInServer> m_server;
};

// The agency's WSFEv1 service.
class Wsfev1StandIn : public SoapStandIn
{
public:
    explicit Wsfev1StandIn(SSL_CTX *tls = nullptr)
        : SoapStandIn(wsfev1Shape(), tls)
    { }
};

// The request's operation element and, below it, every element in document order as
// "path=text" (text only for leaves), for comparing order and presence.
QStringList outline(const QByteArray &body, QString *operation = nullptr);

// Convenience builders of answer fragments.
QByteArray errorsXml(const std::vector<std::pair<int, QString>> &errors);

} // namespace standin
