/*
 * Makes a throwaway certificate authority with libcrypto, issues certificates from it and checks
 * signed messages against such authorities. The constructor creates the CA and a taxpayer
 * certificate and writes the PEM files; the CA certificate and key stay in memory so that server
 * certificates can be issued later. verifyCms stands apart from the class and takes whichever CA
 * certificates the caller trusts.
 */
#include "testpki.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace standin {

namespace {

// A null issuer gives a self-signed certificate: its own name, context and key stand in for the
// issuer's. The caller owns the result.
X509 *makeCert(EVP_PKEY *key, const QString &cn, X509 *issuer, EVP_PKEY *issuerKey, long serial,
    bool ca, const char *subjectAltName = nullptr)
{
    X509 *c = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago, which tolerates small clock differences, until 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24 * 30);
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    const QByteArray cnBytes = cn.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("AR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
        reinterpret_cast<const unsigned char *>(cnBytes.constData()), -1, -1, 0);
    // Must follow the name entries, because a self-signed certificate copies its own finished
    // subject.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : c, c, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(
        nullptr, &ctx, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    // The certificate stores a copy, so the extension is freed here.
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
    if (subjectAltName) {
        // TLS clients match an IP address against this extension, not against the common name.
        ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, subjectAltName);
        X509_add_ext(c, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (ca) {
        ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        X509_add_ext(c, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last, since the signature covers every field set above.
    X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256());
    return c;
}

} // namespace

TestPki::TestPki(const QString &folder, const QString &commonName)
{
    m_caKey = EVP_RSA_gen(2048);
    EVP_PKEY *caKey = m_caKey;
    EVP_PKEY *key = EVP_RSA_gen(2048);
    if (!caKey || !key)
        throw std::runtime_error("key generation");
    m_ca = makeCert(
        caKey, QStringLiteral("CA de prueba para ") + commonName, nullptr, nullptr, 1, true);
    X509 *cert = makeCert(key, commonName, m_ca, caKey, 2, false);

    m_certFile = folder + QStringLiteral("/cert.pem");
    m_keyFile = folder + QStringLiteral("/key.pem");
    BIO *b = BIO_new_file(QFile::encodeName(m_certFile).constData(), "w");
    PEM_write_bio_X509(b, cert);
    BIO_free(b);
    b = BIO_new_file(QFile::encodeName(m_keyFile).constData(), "w");
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(b);
    QFile::setPermissions(m_keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_caFile = folder + QStringLiteral("/ca.pem");
    b = BIO_new_file(QFile::encodeName(m_caFile).constData(), "w");
    PEM_write_bio_X509(b, m_ca);
    BIO_free(b);
    // The files now hold both; just the CA pair is kept, for issueServerCertificate.
    X509_free(cert);
    EVP_PKEY_free(key);
}

TestPki::~TestPki()
{
    X509_free(m_ca);
    EVP_PKEY_free(m_caKey);
}

TestPki::ServerCert TestPki::issueServerCertificate() const
{
    ServerCert s;
    s.key = EVP_RSA_gen(2048);
    s.cert = makeCert(s.key, QStringLiteral("127.0.0.1"), m_ca, m_caKey, 3, false, "IP:127.0.0.1");
    return s;
}

// On success error is left untouched; on failure it is set and the result is empty.
QByteArray verifyCms(const QByteArray &base64, const std::vector<X509 *> &cas, QString *error)
{
    const QByteArray der = QByteArray::fromBase64(base64);
    // The BIO reads der in place, so der must outlive it.
    BIO *in = BIO_new_mem_buf(der.constData(), int(der.size()));
    CMS_ContentInfo *cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    if (!cms) {
        *error = QStringLiteral("not a CMS message");
        return {};
    }
    X509_STORE *store = X509_STORE_new();
    for (X509 *ca : cas)
        X509_STORE_add_cert(store, ca);
    BIO *out = BIO_new(BIO_s_mem());
    QByteArray content;
    // No certificates are passed in, so the signer's must be inside the message and chain to one
    // of cas.
    if (CMS_verify(cms, nullptr, store, nullptr, out, CMS_BINARY) == 1) {
        char *data = nullptr;
        const long len = BIO_get_mem_data(out, &data);
        // Copies the bytes, which belong to the BIO freed below.
        content = QByteArray(data, int(len));
    } else {
        char buf[256] = {};
        ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
        *error = QString::fromLatin1(buf);
    }
    // Keeps leftover errors from being reported by a later OpenSSL call on this thread.
    ERR_clear_error();
    BIO_free(out);
    X509_STORE_free(store);
    CMS_ContentInfo_free(cms);
    return content;
}

} // namespace standin
