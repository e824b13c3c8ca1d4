#pragma once

#include "standinserver.h"

#include <QStringList>

#include <openssl/x509.h>

#include <memory>

namespace standin {

// The agency's login service: checks the CMS signature against the test CA and the fields of
// the login ticket request, answers a token and a sign (or a fault), counts calls.
class WsaaStandIn
{
public:
    enum class Mode { Ok, Fault, EmptyCredentials, NotXml };

    explicit WsaaStandIn(X509 *ca);
    QString url() const { return m_server->url(QStringLiteral("/ws/services/LoginCms")); }
    int calls() const { return m_server->calls(); }

    void setMode(Mode m);
    void trust(X509 *ca);
    void setCredentials(const QString &token, const QString &sign);
    QStringList problems() const; // every check that failed, in order
    QString lastService() const;
    QByteArray lastTra() const;

private:
    Reply answer(const Request &r);

    std::vector<X509 *> m_cas;
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Ok;
    QString m_token = QStringLiteral("PD94bWwgdG9rZW4+");
    QString m_sign = QStringLiteral("c2lnbg==");
    QStringList m_problems;
    QString m_service;
    QByteArray m_tra;
    std::unique_ptr<StandInServer> m_server;
};

} // namespace standin
