#include "einvoice-server/tributelconfig.h"
#include "testpki.h"
#include "tributelfixture.h"
#include "wsaastandin.h"

using namespace platform::com;
using namespace tributel;

namespace {

class ServiceLogin : public standin::TributelTest
{
};

// Logs in one object of interface I and reads back what the login left in it.
template <typename I> struct Outcome
{
    bool ok = false;
    QString token, sign, xmlRequest, errorDesc;
    std::int32_t errorCode = 0;
};

// The call must return S_OK even when the login is refused; the refusal shows in ok and in the
// error members. Everything is read back in both cases, so a caller can also see what a failed
// login left untouched.
template <typename I> Outcome<I> login(I *o, const standin::TestPki &pki, const QString &url)
{
    Outcome<I> r;
    VariantBool ok = VARIANT_FALSE;
    EXPECT_EQ(o->login(pki.certFile(), pki.keyFile(), url, &ok), S_OK);
    r.ok = ok == VARIANT_TRUE;
    o->get_Token(&r.token);
    o->get_Sign(&r.sign);
    o->get_XMLRequest(&r.xmlRequest);
    o->get_ErrorCode(&r.errorCode);
    o->get_ErrorDesc(&r.errorDesc);
    return r;
}

} // namespace

TEST_F(ServiceLogin, EachClassLogsInForItsOwnService)
{
    QTemporaryDir pkiDir;
    standin::TestPki pki(pkiDir.path(), QStringLiteral("Empresa"));
    standin::WsaaStandIn wsaa(pki.caCert());
    wsaa.setCredentials(QStringLiteral("TOKEN-X"), QStringLiteral("SIGN-X"));

    auto fex = create<Iwsfexv1>(CLSID_wsfexv1, IID_Iwsfexv1);
    auto bfe = create<Iwsbfev1>(CLSID_wsbfev1, IID_Iwsbfev1);
    auto mtx = create<Iwsmtxca>(CLSID_wsmtxca, IID_Iwsmtxca);
    ASSERT_TRUE(fex && bfe && mtx);
    // All three share one CUIT, so the three calls counted below differ by service alone.
    fex->put_CUIT(20123456789.0);
    bfe->put_CUIT(20123456789.0);
    mtx->put_CUIT(20123456789.0);

    auto a = login(fex.get(), pki, wsaa.url());
    EXPECT_TRUE(a.ok) << qPrintable(a.errorDesc);
    // Checked straight after each login because only the latest service name can be read.
    EXPECT_EQ(wsaa.lastService(), QStringLiteral("wsfex"));
    auto b = login(bfe.get(), pki, wsaa.url());
    EXPECT_EQ(wsaa.lastService(), QStringLiteral("wsbfe"));
    auto c = login(mtx.get(), pki, wsaa.url());
    EXPECT_EQ(wsaa.lastService(), QStringLiteral("wsmtxca"));
    EXPECT_EQ(wsaa.calls(), 3); // one ticket per service
    // The three outcomes are different types, one per interface, and cannot sit in one list.
    // Tuples of their common members can.
    for (const auto &[ok, token, sign, xml] : { std::tuple { a.ok, a.token, a.sign, a.xmlRequest },
             std::tuple { b.ok, b.token, b.sign, b.xmlRequest },
             std::tuple { c.ok, c.token, c.sign, c.xmlRequest } }) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(token, QStringLiteral("TOKEN-X"));
        EXPECT_EQ(sign, QStringLiteral("SIGN-X"));
        EXPECT_TRUE(xml.isEmpty()) << "the login's envelopes are not copied by these classes";
    }

    // A failed login: the error is copied, the earlier credentials stay.
    wsaa.setMode(standin::WsaaStandIn::Mode::Fault);
    // A different CUIT from the one used above, so a ticket obtained for that one does not match
    // this login.
    mtx->put_CUIT(30712345674.0);
    c = login(mtx.get(), pki, wsaa.url());
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.errorCode, -1);
    EXPECT_FALSE(c.errorDesc.isEmpty());
    // The token is the one from the earlier successful login of the same object. A filled token is
    // therefore no sign that the latest login worked; ok is.
    EXPECT_EQ(c.token, QStringLiteral("TOKEN-X"));
}

TEST_F(ServiceLogin, BuiltInAddressesFollowTheEnvironment)
{
    struct Case
    {
        Guid clsid;
        // Empty selects the testing addresses and "produccion" the live ones.
        const char *ambiente;
        const char *url;
    };
    // The hosts do not follow one pattern: wsmtxca moves from fwshomo.afip.gov.ar to
    // serviciosjava.afip.gob.ar, with a different ending, so an address cannot be derived from the
    // other by swapping a prefix.
    const Case cases[] = {
        { CLSID_wsfexv1, "", "https://wswhomo.afip.gov.ar/wsfexv1/service.asmx" },
        { CLSID_wsfexv1, "produccion", "https://servicios1.afip.gov.ar/wsfexv1/service.asmx" },
        { CLSID_wsbfev1, "", "https://wswhomo.afip.gov.ar/wsbfev1/service.asmx" },
        { CLSID_wsbfev1, "produccion", "https://servicios1.afip.gov.ar/wsbfev1/service.asmx" },
        { CLSID_wsmtxca, "", "https://fwshomo.afip.gov.ar/wsmtxca/services/MTXCAService" },
        { CLSID_wsmtxca, "produccion",
            "https://serviciosjava.afip.gob.ar/wsmtxca/services/MTXCAService" },
    };
    for (const Case &c : cases) {
        setSetting(QStringLiteral("Ambiente"), QLatin1String(c.ambiente));
        // A new object is created after the setting changes, so each case sees the address as it
        // stands for that environment. Using IDispatch and the name URL lets one loop serve three
        // unrelated interfaces.
        auto d = create<IDispatch>(c.clsid, IID_IDispatch);
        ASSERT_TRUE(d);
        QVariantList args;
        QVariant url;
        ASSERT_EQ(
            standin::invokeByName(d.get(), QStringLiteral("URL"), DISPATCH_PROPERTYGET, args, &url),
            S_OK);
        EXPECT_EQ(url.toString(), QLatin1String(c.url)) << c.url;
    }
    // A setting of its own wins over the environment.
    setSetting(QStringLiteral("WsmtxcaURL"), QStringLiteral("http://127.0.0.1:8080/mtxca"));
    // Ambiente is still "produccion" from the last case, so the local address wins over a live one
    // here.
    auto m = create<Iwsmtxca>(CLSID_wsmtxca, IID_Iwsmtxca);
    QString url;
    m->get_URL(&url);
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:8080/mtxca"));
}

// Covers every address pair in the table without creating objects, including WSAA, the registry
// and the voucher check, which the previous test leaves out.
TEST_F(ServiceLogin, EveryServiceHasItsOwnBuiltInAddresses)
{
    struct Case
    {
        Servicio servicio;
        const char *nombre;
        const char *produccion;
        const char *homologacion;
    };
    const Case cases[] = {
        { Servicio::Wsaa, "Wsaa", "https://wsaa.afip.gov.ar/ws/services/LoginCms",
            "https://wsaahomo.afip.gov.ar/ws/services/LoginCms" },
        { Servicio::Wsfev1, "Wsfev1", "https://servicios1.afip.gov.ar/wsfev1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" },
        { Servicio::Wsfexv1, "Wsfexv1", "https://servicios1.afip.gov.ar/wsfexv1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfexv1/service.asmx" },
        { Servicio::Wsbfev1, "Wsbfev1", "https://servicios1.afip.gov.ar/wsbfev1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsbfev1/service.asmx" },
        { Servicio::Wsmtxca, "Wsmtxca",
            "https://serviciosjava.afip.gob.ar/wsmtxca/services/MTXCAService",
            "https://fwshomo.afip.gov.ar/wsmtxca/services/MTXCAService" },
        { Servicio::Padron, "Padron",
            "https://aws.afip.gov.ar/sr-padron/webservices/personaServiceA5",
            "https://awshomo.afip.gov.ar/sr-padron/webservices/personaServiceA5" },
        { Servicio::Wscdc, "Wscdc", "https://servicios1.afip.gov.ar/wscdc/service.asmx",
            "https://wswhomo.afip.gov.ar/wscdc/service.asmx" },
    };
    for (const Case &c : cases) {
        // Set again in each round because the previous round ended with "produccion".
        setSetting(QStringLiteral("Ambiente"), QString());
        EXPECT_EQ(TributelConfig::defaultUrl(c.servicio), QLatin1String(c.homologacion))
            << c.nombre;
        setSetting(QStringLiteral("Ambiente"), QStringLiteral("produccion"));
        EXPECT_EQ(TributelConfig::defaultUrl(c.servicio), QLatin1String(c.produccion)) << c.nombre;
        // The service's own setting, by its name, wins over both.
        const QString propia = QLatin1String(c.nombre) + QLatin1String("URL");
        // The key is the service name plus URL, so Padron gives PadronURL. It is tested while
        // "produccion" is active and must still win.
        setSetting(propia, QStringLiteral("http://127.0.0.1:9/propia"));
        EXPECT_EQ(
            TributelConfig::defaultUrl(c.servicio), QStringLiteral("http://127.0.0.1:9/propia"))
            << c.nombre;
        // Emptied again so that the override does not outlast its case.
        setSetting(propia, QString());
    }
}
