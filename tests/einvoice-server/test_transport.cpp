#include "soapstandin.h"
#include "testpki.h"
#include "tributelfixture.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>

using namespace platform::com;
using namespace tributel;

namespace {

// A TLS context for the stand-in; weakDh makes it offer only DHE suites with a 1536-bit group,
// as some of the agency's older servers do.
SSL_CTX *serverContext(const standin::TestPki &pki, bool weakDh)
{
    const standin::TestPki::ServerCert sc = pki.issueServerCertificate();
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, sc.cert);
    SSL_CTX_use_PrivateKey(ctx, sc.key);
    // The context took its own references to the certificate and key in the two calls above, so
    // the ones handed over by the PKI are released here.
    X509_free(sc.cert);
    EVP_PKEY_free(sc.key);
    if (weakDh) {
        // Level 0 has to come before the group is installed, because OpenSSL checks a temporary DH
        // key against the context's security level.
        SSL_CTX_set_security_level(ctx, 0);
        // TLS 1.3 ignores the cipher list set below and would negotiate without the weak group, so
        // the version is capped at 1.2.
        SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(ctx, "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384");
        EVP_PKEY_CTX *pctx = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
        EVP_PKEY *dh = nullptr;
        EVP_PKEY_paramgen_init(pctx);
        EVP_PKEY_CTX_set_group_name(pctx, "modp_1536");
        EVP_PKEY_paramgen(pctx, &dh);
        EVP_PKEY_CTX_free(pctx);
        SSL_CTX_set_dh_auto(ctx, 0);
        // On success the context takes ownership of dh, which is why it is not freed here.
        SSL_CTX_set0_tmp_dh_pkey(ctx, dh);
    }
    return ctx;
}

class Transport : public standin::TributelTest
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        try {
            s_pki = new standin::TestPki(s_dir->path(), QStringLiteral("Servidor de prueba"));
        } catch (const std::exception &e) {
            // An exception cannot be reported against a single test from here, so its text is kept
            // for SetUp.
            s_error = QString::fromLatin1(e.what());
        }
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
        // null s_pki.
        if (!s_pki)
            FAIL() << "test PKI: " << qPrintable(s_error);
        TributelTest::SetUp();
    }
    static void TearDownTestSuite()
    {
        delete s_pki;
        delete s_dir;
        s_pki = nullptr;
        s_dir = nullptr;
    }

    // Dummy against the address; the failure text, or empty when it worked.
    QString dummy(const QString &url)
    {
        // Each call uses a new object, so nothing an earlier call left in one can influence the
        // result.
        auto fe = create<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
        fe->put_URL(url);
        QString a, b, c;
        VariantBool ok = VARIANT_FALSE;
        const HRESULT hr = fe->Dummy(&a, &b, &c, &ok);
        if (failed(hr)) {
            ErrorInfo info;
            GetErrorInfo(&info);
            // The question mark keeps a failure without a description from looking like success,
            // which is the empty string.
            return info.description.isEmpty() ? QStringLiteral("?") : info.description;
        }
        return ok == VARIANT_TRUE && a == QLatin1String("OK") ? QString() : QStringLiteral("false");
    }

    static QTemporaryDir *s_dir;
    static standin::TestPki *s_pki;
    static QString s_error;
};

QTemporaryDir *Transport::s_dir = nullptr;
standin::TestPki *Transport::s_pki = nullptr;
QString Transport::s_error;

const QByteArray kDummy
    = "<AppServer>OK</AppServer><DbServer>OK</DbServer><AuthServer>OK</AuthServer>";

} // namespace

TEST_F(Transport, ServerCertificatesAreVerifiedAgainstTheConfiguredAuthorities)
{
    SSL_CTX *ctx = serverContext(*s_pki, false);
    standin::Wsfev1StandIn server(ctx);
    SSL_CTX_free(ctx);
    server.setResult(QStringLiteral("FEDummy"), kDummy);
    const QString url = server.url();
    ASSERT_TRUE(url.startsWith(QStringLiteral("https://127.0.0.1:")));

    const QString untrusted = dummy(url);
    EXPECT_TRUE(untrusted.startsWith(QStringLiteral("Error de comunicación")))
        << qPrintable(untrusted);
    // The handshake fails before a request is sent, so the service sees nothing.
    EXPECT_EQ(server.calls(), 0);

    setSetting(QStringLiteral("CertificadosCA"), s_pki->caFile());
    EXPECT_EQ(dummy(url), QString());
    EXPECT_EQ(server.calls(), 1);
}

TEST_F(Transport, RelaxedCiphersArePerHostAndNeverDropVerification)
{
    SSL_CTX *ctx = serverContext(*s_pki, true);
    standin::Wsfev1StandIn server(ctx);
    SSL_CTX_free(ctx);
    server.setResult(QStringLiteral("FEDummy"), kDummy);
    const QString url = server.url();
    setSetting(QStringLiteral("CertificadosCA"), s_pki->caFile());

    // The authority is already trusted here, so the short key is the one obstacle left.
    const QString refused = dummy(url);
    EXPECT_TRUE(refused.contains(QStringLiteral("dh key too small"))) << qPrintable(refused);
    // Listing a different host must not loosen the connection to 127.0.0.1.
    setSetting(QStringLiteral("CifradoRelajado"), QStringLiteral("wsaa.afip.gov.ar"));
    EXPECT_FALSE(dummy(url).isEmpty());

    setSetting(QStringLiteral("CifradoRelajado"), QStringLiteral("wsaa.afip.gov.ar; 127.0.0.1"));
    EXPECT_EQ(dummy(url), QString());
    EXPECT_EQ(server.calls(), 1);

    // The relaxed host still has its certificate checked.
    setSetting(QStringLiteral("CertificadosCA"), QString());
    const QString untrusted = dummy(url);
    EXPECT_TRUE(untrusted.startsWith(QStringLiteral("Error de comunicación")))
        << qPrintable(untrusted);
    EXPECT_EQ(server.calls(), 1);
}

// The agency's services are reached over https only: a plain http address is refused before any
// byte leaves the machine, except a loopback address, where the tests' stand-ins listen.
TEST_F(Transport, PlainHttpReachesOnlyLoopbackAddresses)
{
    standin::Wsfev1StandIn server;
    server.setResult(QStringLiteral("FEDummy"), kDummy);
    ASSERT_TRUE(server.url().startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(dummy(server.url()), QString());
    EXPECT_EQ(server.calls(), 1);

    const char *refused[] = {
        "http://wswhomo.afip.gov.ar/wsfev1/service.asmx",
        "http://192.0.2.10:8080/wsfev1/service.asmx",
        "http://127.0.0.1.example.com/wsfev1/service.asmx",
        "http://localhost@192.0.2.10/wsfev1/service.asmx",
        "ftp://127.0.0.1/wsfev1/service.asmx",
        "file:///etc/passwd",
    };
    for (const char *url : refused) {
        const QString error = dummy(QString::fromLatin1(url));
        EXPECT_TRUE(error.startsWith(QStringLiteral("La dirección del servicio debe usar https")))
            << url << ": " << qPrintable(error);
    }
    EXPECT_EQ(server.calls(), 1);
    // Loopback in IPv6 is let through (to a closed port here).
    EXPECT_TRUE(dummy(QStringLiteral("http://[::1]:1/wsfev1/service.asmx"))
                    .startsWith(QStringLiteral("Error de comunicación")));
}
