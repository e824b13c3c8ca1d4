#include "testpki.h"
#include "tributelfixture.h"
#include "wsaastandin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace platform::com;
using namespace tributel;
using standin::WsaaStandIn;

namespace {

class Login : public standin::TributelTest
{
protected:
    // Runs once, as the tests can share the same certificate and key. An exception is kept as text
    // in s_error and s_pki stays null, so SetUp can fail each test with the reason.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        try {
            s_pki = new standin::TestPki(s_dir->path(), QStringLiteral("Empresa de prueba"));
        } catch (const std::exception &e) {
            s_error = QString::fromLatin1(e.what());
        }
    }
    static void TearDownTestSuite()
    {
        // The certificate files lie in the folder of s_dir, so the PKI object goes first and its
        // folder after it.
        delete s_pki;
        delete s_dir;
        s_pki = nullptr;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // FAIL returns from SetUp at once, and GoogleTest then skips the test body, so no test
        // runs with a null s_pki.
        if (!s_pki)
            FAIL() << "test PKI: " << qPrintable(s_error);
        TributelTest::SetUp();
        wsaa = std::make_unique<WsaaStandIn>(s_pki->caCert());
    }

    // Sets the CUIT because tickets are cached under it: two objects with the same CUIT can share
    // a ticket, which the reuse tests depend on.
    ComPtr<Iwsaa> newLogin(const QString &cuit = QStringLiteral("20123456789"))
    {
        auto w = create<Iwsaa>(CLSID_wsaa, IID_Iwsaa);
        if (w) {
            EXPECT_EQ(w->put_CUIT(cuit), S_OK);
        }
        return w;
    }

    // Logs in and hands back the result; token and sign through the optional pointers.
    bool login(Iwsaa *w, const QString &url, const QString &servicio = QStringLiteral("wsfe"),
        QString cert = {}, QString key = {})
    {
        // Only a null cert or key is replaced by the suite's good file. A refused login still
        // returns S_OK, so the flag alone tells success from failure.
        VariantBool ok = VARIANT_FALSE;
        EXPECT_EQ(w->login(cert.isNull() ? s_pki->certFile() : cert,
                      key.isNull() ? s_pki->keyFile() : key, url, servicio, &ok),
            S_OK);
        return ok == VARIANT_TRUE;
    }

    QString prop(Iwsaa *w, HRESULT (Iwsaa::*get)(QString *))
    {
        QString v;
        EXPECT_EQ((w->*get)(&v), S_OK);
        return v;
    }
    std::int32_t errorCode(Iwsaa *w)
    {
        std::int32_t c = 0;
        w->get_ErrorCode(&c);
        return c;
    }

    // A missing or unreadable file gives empty text, so a search for an entry simply finds
    // nothing.
    QByteArray cacheText() const
    {
        QFile f(cacheFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Rewrites the date of every cached ticket (or removes it).
    void setCachedDate(const std::optional<QDateTime> &when)
    {
        QByteArray text = cacheText();
        // Matches the line together with its CRLF, so removing a date leaves no blank line and
        // replacing one has to write the CRLF back.
        static const QRegularExpression re(QStringLiteral("date=[^\\r\\n]*\\r\\n"));
        QString s = QString::fromUtf8(text);
        s.replace(re,
            when ? QStringLiteral("date=%1\r\n")
                       .arg(when->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                 : QString());
        QFile f(cacheFile());
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(s.toUtf8());
    }

    static QTemporaryDir *s_dir;
    static standin::TestPki *s_pki;
    static QString s_error;
    // Made anew in SetUp, so the call count and mode start fresh in each test.
    std::unique_ptr<WsaaStandIn> wsaa;
};

QTemporaryDir *Login::s_dir = nullptr;
standin::TestPki *Login::s_pki = nullptr;
QString Login::s_error;

} // namespace

TEST_F(Login, SignsObtainsCachesAndReusesTheTicket)
{
    // The token contains characters that XML must escape. An exact match below shows that they
    // survive the service's answer and, for the second object, the cache file.
    wsaa->setCredentials(QStringLiteral("TOKEN<&>1"), QStringLiteral("SIGN-1"));
    auto w = newLogin();
    ASSERT_TRUE(login(w.get(), wsaa->url()));
    EXPECT_EQ(wsaa->calls(), 1);
    EXPECT_TRUE(wsaa->problems().isEmpty()) << qPrintable(wsaa->problems().join(QLatin1Char('\n')));
    EXPECT_EQ(wsaa->lastService(), QStringLiteral("wsfe"));
    EXPECT_EQ(prop(w.get(), &Iwsaa::get_Token), QStringLiteral("TOKEN<&>1"));
    EXPECT_EQ(prop(w.get(), &Iwsaa::get_Sign), QStringLiteral("SIGN-1"));
    EXPECT_EQ(errorCode(w.get()), 0);
    EXPECT_TRUE(prop(w.get(), &Iwsaa::get_XMLRequest).contains(QStringLiteral("loginCms")));
    EXPECT_TRUE(prop(w.get(), &Iwsaa::get_XMLResponse).contains(QStringLiteral("loginCmsReturn")));

    // The cache: owner-only, one section for the CUIT and service.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(cacheFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(cacheText().contains("[20123456789.wsfe."));

    // A fresh object is served from the cache: no call, and its envelopes stay empty.
    auto again = newLogin();
    ASSERT_TRUE(login(again.get(), wsaa->url()));
    EXPECT_EQ(wsaa->calls(), 1);
    EXPECT_EQ(prop(again.get(), &Iwsaa::get_Token), QStringLiteral("TOKEN<&>1"));
    EXPECT_EQ(prop(again.get(), &Iwsaa::get_Sign), QStringLiteral("SIGN-1"));
    EXPECT_TRUE(prop(again.get(), &Iwsaa::get_XMLRequest).isEmpty());
}

TEST_F(Login, CachedTicketIsReusedOnlyInsideItsTenHourWindow)
{
    struct Case
    {
        const char *what;
        std::optional<qint64> offsetSecs; // nullopt: no date in the section
        bool reused;
    };
    // The window reaches ten hours to either side of the present. 9 h 59 min ago is inside with a
    // minute to spare for the test's own running time, while exactly 10 h ago is already outside.
    // A date ahead of the clock is judged the same way, and a section without a date is not
    // reused.
    const Case cases[] = {
        { "stored 9 h 59 min ago", -(9 * 3600 + 59 * 60), true },
        { "stored 10 h ago", -10 * 3600, false },
        { "stored 11 h ago", -11 * 3600, false },
        { "dated 9 h in the future", 9 * 3600, true },
        { "dated 10 h 1 min in the future", 10 * 3600 + 60, false },
        { "without a date", std::nullopt, false },
    };
    auto w = newLogin();
    // Creates the cache section whose date the cases then rewrite.
    ASSERT_TRUE(login(w.get(), wsaa->url()));
    for (const Case &c : cases) {
        // Taken anew for each case, because an expired ticket adds a call to the running total.
        const int before = wsaa->calls();
        if (c.offsetSecs)
            setCachedDate(QDateTime::currentDateTime().addSecs(*c.offsetSecs));
        else
            setCachedDate(std::nullopt);
        // A new object, so that the ticket can only come from the file and not from an earlier
        // login of the same object.
        auto o = newLogin();
        ASSERT_TRUE(login(o.get(), wsaa->url())) << c.what;
        EXPECT_EQ(wsaa->calls() - before, c.reused ? 0 : 1) << c.what;
    }
}

TEST_F(Login, TicketsAreKeptApartByCuitServiceAddressAndCertificate)
{
    WsaaStandIn production(s_pki->caCert());
    auto w = newLogin();
    ASSERT_TRUE(login(w.get(), wsaa->url(), QStringLiteral("wsfe")));
    ASSERT_TRUE(login(w.get(), wsaa->url(), QStringLiteral("wsfex")));
    EXPECT_EQ(wsaa->lastService(), QStringLiteral("wsfex"));
    auto other = newLogin(QStringLiteral("30712345674"));
    ASSERT_TRUE(login(other.get(), wsaa->url(), QStringLiteral("wsfe")));
    // One call for each combination so far: wsfe and wsfex for the first CUIT, then wsfe for the
    // second.
    EXPECT_EQ(wsaa->calls(), 3);
    // Same CUIT and service, another address: a homologation ticket is not used in production.
    ASSERT_TRUE(login(w.get(), production.url(), QStringLiteral("wsfe")));
    EXPECT_EQ(production.calls(), 1);
    // Another certificate of the same taxpayer, at the first address.
    QTemporaryDir otherDir;
    standin::TestPki otherPki(otherDir.path(), QStringLiteral("Otro certificado"));
    wsaa->trust(otherPki.caCert());
    ASSERT_TRUE(login(
        w.get(), wsaa->url(), QStringLiteral("wsfe"), otherPki.certFile(), otherPki.keyFile()))
        << qPrintable(prop(w.get(), &Iwsaa::get_ErrorDesc));
    EXPECT_EQ(wsaa->calls(), 4);
    EXPECT_TRUE(wsaa->problems().isEmpty()) << qPrintable(wsaa->problems().join(QLatin1Char('\n')));
}

TEST_F(Login, FailuresGiveFalseWithCodeAndTextAndAreNotCached)
{
    const QString missing = dir() + QStringLiteral("/falta.pem");
    struct Case
    {
        const char *what;
        WsaaStandIn::Mode mode;
        QString cert, key, url; // null: the good ones
        QString expectedDesc; // exact, or a prefix when it ends with '*'
        bool called;
    };
    const QString closedPort = QStringLiteral("http://127.0.0.1:1/ws/services/LoginCms");
    const Case cases[] = {
        { "missing certificate", WsaaStandIn::Mode::Ok, missing, {}, {},
            QStringLiteral("No se encontró el certificado \"%1\"").arg(missing), false },
        { "missing key", WsaaStandIn::Mode::Ok, {}, missing, {},
            QStringLiteral("No se encontró la clave privada \"%1\"").arg(missing), false },
        { "key of another certificate", WsaaStandIn::Mode::Ok, {}, s_pki->certFile(), {},
            QStringLiteral("Error de encriptación: no se pudo leer la clave privada*"), false },
        { "fault of the service", WsaaStandIn::Mode::Fault, {}, {}, {},
            QStringLiteral("El CEE ya posee un TA valido para el acceso al WSN solicitado"), true },
        { "empty credentials", WsaaStandIn::Mode::EmptyCredentials, {}, {}, {},
            QStringLiteral("El servicio de autenticación no devolvió token y sign"), true },
        { "answer that is not XML", WsaaStandIn::Mode::NotXml, {}, {}, {},
            QStringLiteral("La respuesta del servicio no se puede leer*"), true },
        { "nobody listening", WsaaStandIn::Mode::Ok, {}, {}, closedPort,
            QStringLiteral("Error de comunicación con %1*").arg(closedPort), false },
    };
    for (const Case &c : cases) {
        wsaa->setMode(c.mode);
        const int before = wsaa->calls();
        auto w = newLogin();
        EXPECT_FALSE(login(
            w.get(), c.url.isNull() ? wsaa->url() : c.url, QStringLiteral("wsfe"), c.cert, c.key))
            << c.what;
        // The code is -1 whatever the cause; only the description tells the failures apart.
        EXPECT_EQ(errorCode(w.get()), -1) << c.what;
        const QString desc = prop(w.get(), &Iwsaa::get_ErrorDesc);
        // chopped(1) removes the '*' marker, leaving the fixed start of a message whose ending is
        // not checked.
        if (c.expectedDesc.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(desc.startsWith(c.expectedDesc.chopped(1)))
                << c.what << ": " << qPrintable(desc);
        else
            EXPECT_EQ(desc, c.expectedDesc) << c.what;
        EXPECT_EQ(wsaa->calls() - before, c.called ? 1 : 0) << c.what;
        EXPECT_TRUE(prop(w.get(), &Iwsaa::get_Token).isEmpty()) << c.what;
    }
    // All cases share one cache file, so a ticket stored by any of them would show up here.
    EXPECT_FALSE(cacheText().contains("token=")) << "a failed login left a ticket";

    // After the failures, a good answer is asked for again (nothing was cached) and the old
    // error stays on an object that failed before.
    wsaa->setMode(WsaaStandIn::Mode::Ok);
    auto w = newLogin();
    wsaa->setMode(WsaaStandIn::Mode::Fault);
    EXPECT_FALSE(login(w.get(), wsaa->url()));
    wsaa->setMode(WsaaStandIn::Mode::Ok);
    const int before = wsaa->calls();
    EXPECT_TRUE(login(w.get(), wsaa->url()));
    EXPECT_EQ(wsaa->calls() - before, 1);
    // Success fills in the token but does not reset the code, so a caller must go by the returned
    // flag and not by ErrorCode.
    EXPECT_EQ(errorCode(w.get()), -1);
    EXPECT_FALSE(prop(w.get(), &Iwsaa::get_Token).isEmpty());
}

TEST_F(Login, FilesWithoutFolderAddressDefaultAndUnwritableCache)
{
    // A name without a folder is looked up beside the library.
    auto w = newLogin();
    EXPECT_FALSE(login(w.get(), wsaa->url(), QStringLiteral("wsfe"), QStringLiteral("cert.crt")));
    const QString libFolder = QFileInfo(libraryPath()).absolutePath() + QLatin1Char('/');
    // The message carries the full path, which shows where the bare name was looked up.
    EXPECT_EQ(prop(w.get(), &Iwsaa::get_ErrorDesc),
        QStringLiteral("No se encontró el certificado \"%1cert.crt\"").arg(libFolder));

    // An empty address takes the configured one.
    setSetting(QStringLiteral("WsaaURL"), wsaa->url());
    // The helper replaces only a null certificate or key, so the null address reaches the library
    // as it is and the WsaaURL setting takes effect.
    ASSERT_TRUE(login(w.get(), QString()));
    EXPECT_EQ(wsaa->calls(), 1);

    // A cache that cannot be written: the ticket came, but the login reports the failure.
    QFile blocker(dir() + QStringLiteral("/archivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The cache folder is placed below a plain file, where no folder can be created.
    setSetting(QStringLiteral("CarpetaCache"), blocker.fileName() + QStringLiteral("/sub"));
    auto o = newLogin();
    EXPECT_FALSE(login(o.get(), wsaa->url()));
    EXPECT_EQ(errorCode(o.get()), -1);
    EXPECT_EQ(prop(o.get(), &Iwsaa::get_ErrorDesc),
        QStringLiteral("Unable to write to %1/sub/TributelLib.cfg").arg(blocker.fileName()));
}

TEST_F(Login, KeyReadableByOthersDrawsAWarning)
{
    const QString key = dir() + QStringLiteral("/abierta.pem");
    ASSERT_TRUE(QFile::copy(s_pki->keyFile(), key));
    // Adds read access for group and others to a copy, leaving the suite's shared key as it was.
    ASSERT_TRUE(QFile::setPermissions(key,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));
    auto w = newLogin();
    EXPECT_TRUE(login(w.get(), wsaa->url(), QStringLiteral("wsfe"), {}, key));
    // The warning uses ErrorDesc while the code stays 0 and the login succeeds, so a description
    // alone does not mean failure.
    EXPECT_EQ(errorCode(w.get()), 0);
    EXPECT_TRUE(prop(w.get(), &Iwsaa::get_ErrorDesc).startsWith(QStringLiteral("Advertencia")));

    // The counterpart with the suite's own key, which must leave the description empty.
    auto quiet = newLogin();
    EXPECT_TRUE(login(quiet.get(), wsaa->url()));
    EXPECT_TRUE(prop(quiet.get(), &Iwsaa::get_ErrorDesc).isEmpty());
}
