#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace standin {

// A certificate authority and a taxpayer certificate made by the test with libcrypto.
class TestPki
{
public:
    // Writes cert.pem and key.pem (owner-only) into folder.
    TestPki(const QString &folder, const QString &commonName);
    ~TestPki();
    TestPki(const TestPki &) = delete;
    TestPki &operator=(const TestPki &) = delete;

    QString certFile() const { return m_certFile; }
    QString keyFile() const { return m_keyFile; }
    X509 *caCert() const { return m_ca; }
    QString caFile() const { return m_caFile; } // the CA certificate, PEM

    // A server certificate for 127.0.0.1 signed by the CA, and its key.
    struct ServerCert
    {
        X509 *cert = nullptr;
        EVP_PKEY *key = nullptr;
    };
    ServerCert issueServerCertificate() const; // the caller frees both

private:
    X509 *m_ca = nullptr;
    EVP_PKEY *m_caKey = nullptr;
    QString m_caFile;
    QString m_certFile;
    QString m_keyFile;
};

// Verifies a base64 CMS signed message against the CA; the signed content, or empty.
QByteArray verifyCms(const QByteArray &base64, const std::vector<X509 *> &cas, QString *error);

} // namespace standin
