#pragma once

#include "standinserver.h"

#include <QDomDocument>
#include <QHash>
#include <QStringList>

#include <memory>

namespace standin {

inline const QString kFev1Ns = QStringLiteral("http://ar.gov.afip.dif.FEV1/");

// The agency's WSFEv1 service: checks the SOAP action and the operation element, records the
// requests and answers each operation with the result set by the test (or a fault).
class Wsfev1StandIn
{
public:
    explicit Wsfev1StandIn(SSL_CTX *tls = nullptr);
    QString url() const { return m_server->url(QStringLiteral("/wsfev1/service.asmx")); }
    int calls() const { return m_server->calls(); }
    std::vector<Request> requests() const { return m_server->requests(); }
    QStringList problems() const;

    // The inner XML of <operation>Result>; a null array answers without the Result element.
    void setResult(const QString &operation, const QByteArray &innerXml);
    void setFault(const QString &operation, const QString &faultString);

private:
    Reply answer(const Request &r);

    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_results;
    QHash<QString, QString> m_faults;
    QStringList m_problems;
    std::unique_ptr<StandInServer> m_server;
};

// The request's operation element and, below it, every element in document order as
// "path=text" (text only for leaves), for comparing order and presence.
QStringList outline(const QByteArray &body, QString *operation = nullptr);

// Convenience builders of answer fragments.
QByteArray errorsXml(const std::vector<std::pair<int, QString>> &errors);

} // namespace standin
