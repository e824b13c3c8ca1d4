#include "servicetest.h"
#include "wsfev1test.h"

#include <chrono>
#include <thread>

using namespace platform::com;
using namespace tributel;

namespace {

// An authorisation whose answer never arrives is neither approved nor rejected.
class UnknownOutcome : public standin::Wsfev1Test
{
protected:
    // The base SetUp runs first because the settings and fe are used right after it. The short
    // TimeoutTotal makes the 1500 delay in the test outlast the wait for an answer.
    void SetUp() override
    {
        Wsfev1Test::SetUp();
        setSetting(QStringLiteral("TimeoutTotal"), QStringLiteral("1"));
        // Queues voucher 15 (from 15 to 15); the retry at the end of the test looks for that
        // number in its request.
        ASSERT_EQ(fe->AgregaFactura(1, 80, 20123456789.0, 15, 15, QStringLiteral("20261214"), 121,
                      0, 100, 0, QString(), QString(), QString(), QStringLiteral("PES"), 1),
            S_OK);
    }
};

const QByteArray kApproved = "<FeCabResp><CantReg>1</CantReg></FeCabResp><FeDetResp>"
                             "<FECAEDetResponse><Resultado>A</Resultado><CAE>76000000000001</CAE>"
                             "</FECAEDetResponse></FeDetResp>";

} // namespace

TEST_F(UnknownOutcome, LateOrLostAnswersAreUnknownAndNeverSentAgain)
{
    for (const bool lost : { true, false }) {
        // The counter runs on across both rounds, so each round compares with its own starting
        // value.
        const int before = server.calls();
        if (lost)
            server.setDrop(QStringLiteral("FECAESolicitar"), true);
        else
            server.setDelay(QStringLiteral("FECAESolicitar"), 1500);
        VariantBool ok = VARIANT_TRUE;
        EXPECT_EQ(fe->Autorizar(3, tcFacturaA, &ok), TRIBUTEL_E_RESULTADO_DESCONOCIDO) << lost;
        const QString why = lastFailure();
        EXPECT_TRUE(why.startsWith(QStringLiteral("No se sabe si el comprobante fue autorizado")))
            << qPrintable(why);
        EXPECT_TRUE(why.contains(QStringLiteral("último comprobante autorizado")));
        // Let the late answer go out before counting what the stand-in received.
        std::this_thread::sleep_for(std::chrono::milliseconds(lost ? 0 : 800));
        EXPECT_EQ(server.calls(), before + 1) << "sent once, never again by the library";
        // Nothing was read as a rejection.
        EXPECT_EQ(errorCode(), 0);
        // Both faults are cleared so that the second round meets only the delay and the later
        // retry meets neither.
        server.setDelay(QStringLiteral("FECAESolicitar"), 0);
        server.setDrop(QStringLiteral("FECAESolicitar"), false);
    }

    // The caller asks for the last number first; that query's own failures are plain ones.
    server.setDrop(QStringLiteral("FECompUltimoAutorizado"), true);
    double cmp = 0;
    VariantBool ok = VARIANT_FALSE;
    EXPECT_EQ(fe->RecuperaLastCMP(3, 1, &cmp, &ok), E_UNEXPECTED);

    // The pending request is intact for the caller's own retry.
    server.setResult(QStringLiteral("FECAESolicitar"), kApproved);
    // Nothing was added again since SetUp, so success here with CbteDesde=15 shows that the two
    // unknown outcomes did not discard the invoice.
    ASSERT_EQ(fe->Autorizar(3, tcFacturaA, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_TRUE(
        lastRequest().contains(QStringLiteral("FeCAEReq/FeDetReq/FECAEDetRequest/CbteDesde=15")));

    // A request that never left (no one listens) is an ordinary communication error.
    ASSERT_EQ(fe->put_URL(QStringLiteral("http://127.0.0.1:1/wsfev1/service.asmx")), S_OK);
    // The error differs from the dropped answer because here the service cannot have received
    // anything, so no voucher can be in doubt.
    EXPECT_EQ(fe->Autorizar(3, tcFacturaA, &ok), E_UNEXPECTED);
    EXPECT_TRUE(lastFailure().startsWith(QStringLiteral("Error de comunicación")));
}

namespace {

// Passes the service description and the two identifiers on to ServiceTest. The derived fixtures
// supply them from default constructors, since TEST_F creates its fixture without arguments.
template <typename I> class LostAnswer : public standin::ServiceTest<I>
{
protected:
    LostAnswer(standin::ServiceSpec spec, const Guid &clsid, const Guid &iid)
        : standin::ServiceTest<I>(std::move(spec), clsid, iid)
    { }
};

class LostExport : public LostAnswer<Iwsfexv1>
{
protected:
    LostExport()
        : LostAnswer(standin::wsfexv1Spec(), CLSID_wsfexv1, IID_Iwsfexv1)
    { }
};

class LostBond : public LostAnswer<Iwsbfev1>
{
protected:
    LostBond()
        : LostAnswer(standin::wsbfev1Spec(), CLSID_wsbfev1, IID_Iwsbfev1)
    { }
};

class LostItemised : public LostAnswer<Iwsmtxca>
{
protected:
    LostItemised()
        : LostAnswer(standin::wsmtxcaSpec(), CLSID_wsmtxca, IID_Iwsmtxca)
    { }
};

} // namespace

TEST_F(LostExport, IsAnUnknownOutcome)
{
    ASSERT_EQ(obj->AgregaItem(QStringLiteral("P"), QStringLiteral("D"), 1, 7, 1, 1, 0), S_OK);
    server.setDrop(QStringLiteral("FEXAuthorize"), true);
    VariantBool ok = VARIANT_TRUE;
    EXPECT_EQ(obj->Autorizar(&ok), TRIBUTEL_E_RESULTADO_DESCONOCIDO);
    EXPECT_EQ(server.calls(), 1);
}

TEST_F(LostBond, IsAnUnknownOutcome)
{
    ASSERT_EQ(obj->Reset(), S_OK);
    server.setDrop(QStringLiteral("BFEAuthorize"), true);
    VariantBool ok = VARIANT_TRUE;
    EXPECT_EQ(obj->Autorizar(&ok), TRIBUTEL_E_RESULTADO_DESCONOCIDO);
    EXPECT_EQ(server.calls(), 1);
}

TEST_F(LostItemised, IsAnUnknownOutcome)
{
    // This service gets a complete invoice before the call, where the bond test only resets its
    // object.
    ASSERT_EQ(obj->AgregaFactura(1, 2, 1, QStringLiteral("20240131"), 80, 1, 1, 0, 0, 1, 0, 1,
                  QStringLiteral("PES"), 1, {}, 1, {}, {}, {}),
        S_OK);
    server.setDrop(QStringLiteral("autorizarComprobante"), true);
    VariantBool ok = VARIANT_TRUE;
    EXPECT_EQ(obj->Autorizar(&ok), TRIBUTEL_E_RESULTADO_DESCONOCIDO);
    EXPECT_EQ(server.calls(), 1);
}
