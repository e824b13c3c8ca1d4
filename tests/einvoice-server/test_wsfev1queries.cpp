/*
 * Checks the query and advance code calls of a COM style invoicing object against a test server
 * that answers with prepared XML. A test sets the answer for an operation, calls the object, then
 * compares the status, the outputs and the request lines read back through lastRequest. Two kinds
 * of failure are kept apart: errors listed by the service give S_OK with a false flag, while an
 * answer that cannot be used gives E_UNEXPECTED. An answer stays set for its operation until it is
 * replaced, and the object keeps state between calls, so the steps inside a test depend on their
 * order.
 */
#include "wsfev1test.h"

using namespace platform::com;
using namespace tributel;
using standin::kAuth;

namespace {

class Wsfev1Queries : public standin::Wsfev1Test
{
protected:
    // Puts the authentication lines in front, since a request is compared as one ordered list: a
    // missing, extra or moved element fails the test.
    QStringList expect(const QStringList &fields) const { return kAuth + fields; }
};

// Two errors rather than one, so that reading 600 from errorCode shows that the first is reported
// and not the last, 601.
const QByteArray kTwoErrors = standin::errorsXml(
    { { 600, QStringLiteral("ValidacionDeToken: No validaron las firmas digitales") },
        { 601, QStringLiteral("otro") } });

} // namespace

TEST_F(Wsfev1Queries, LastAuthorisedNumber)
{
    const QString op = QStringLiteral("FECompUltimoAutorizado");
    // Starts at a value neither answer holds, so the first pass, where the answer is 0, proves
    // that zero is written out as a real number and not taken for a missing one.
    double cmp = 77;
    VariantBool ok = VARIANT_FALSE;
    for (const char *nro : { "0", "1234" }) {
        server.setResult(op,
            QByteArray("<PtoVta>3</PtoVta><CbteTipo>6</CbteTipo><CbteNro>") + nro + "</CbteNro>");
        ASSERT_EQ(fe->RecuperaLastCMP(3, 6, &cmp, &ok), S_OK);
        EXPECT_EQ(ok, VARIANT_TRUE);
        EXPECT_DOUBLE_EQ(cmp, QByteArray(nro).toDouble());
    }
    QString sent;
    // The request checked here is that of the last pass. The point of sale is the first argument
    // and the type the second, the reverse of CmpConsultar.
    EXPECT_EQ(lastRequest(&sent), expect({ "PtoVta=3", "CbteTipo=6" }));
    EXPECT_EQ(sent, op);

    // An error leaves the caller's number and reports the first error.
    server.setResult(
        op, "<PtoVta>3</PtoVta><CbteTipo>6</CbteTipo><CbteNro>0</CbteNro>" + kTwoErrors);
    cmp = 55;
    ASSERT_EQ(fe->RecuperaLastCMP(3, 6, &cmp, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_DOUBLE_EQ(cmp, 55);
    EXPECT_EQ(errorCode(), 600);

    // The kept twin: a failure after a success keeps the earlier number.
    double kept = -1;
    // Still 0 although RecuperaLastCMP has already returned 1234: that method writes to its
    // argument and leaves the stored number to SFRecuperaLastCMP.
    fe->get_SFLastCMP(&kept);
    EXPECT_DOUBLE_EQ(kept, 0);
    server.setResult(op, "<CbteNro>41</CbteNro>");
    ASSERT_EQ(fe->SFRecuperaLastCMP(3, 6, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    server.setResult(op, "<CbteNro>0</CbteNro>" + kTwoErrors);
    ASSERT_EQ(fe->SFRecuperaLastCMP(3, 6, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    fe->get_SFLastCMP(&kept);
    EXPECT_DOUBLE_EQ(kept, 41);

    // Nothing is sent for the quantity member.
    const int calls = server.calls();
    ASSERT_EQ(fe->RecuperaQTYRequest(5, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(server.calls(), calls);
}

TEST_F(Wsfev1Queries, QueryOfOneAuthorisedVoucher)
{
    const QString op = QStringLiteral("FECompConsultar");
    server.setResult(op,
        "<ResultGet><Concepto>1</Concepto><DocTipo>80</DocTipo><DocNro>20123456789"
        "</DocNro><CbteDesde>15</CbteDesde><CbteHasta>15</CbteHasta><CbteFch>"
        "20261214</CbteFch><ImpTotal>121</ImpTotal><MonId>PES</MonId><MonCotiz>1"
        "</MonCotiz><Resultado>A</Resultado><CodAutorizacion>76123456789012"
        "</CodAutorizacion><EmisionTipo>CAE</EmisionTipo><FchVto>20261224</FchVto>"
        "<FchProceso>20261214101500</FchProceso><PtoVta>3</PtoVta><CbteTipo>1"
        "</CbteTipo></ResultGet>");
    QString cae, vto;
    VariantBool ok = VARIANT_FALSE;
    // The voucher number is passed as a double and loses its fraction: 15.9 is sent as CbteNro=15,
    // truncated and not rounded to 16. Here the type is the first argument and the point of sale
    // the second.
    ASSERT_EQ(fe->CmpConsultar(1, 3, 15.9, &cae, &vto, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(cae, QStringLiteral("76123456789012"));
    EXPECT_EQ(vto, QStringLiteral("20261224"));
    EXPECT_EQ(lastRequest(),
        expect({ "FeCompConsReq", "FeCompConsReq/CbteTipo=1", "FeCompConsReq/CbteNro=15",
            "FeCompConsReq/PtoVta=3" }));

    ASSERT_EQ(fe->SFCmpConsultar(1, 3, 15, &ok), S_OK);
    QString kept;
    fe->get_SFCmpConsultarCAE(&kept);
    EXPECT_EQ(kept, QStringLiteral("76123456789012"));
    // A failed query empties the kept texts rather than leaving the earlier ones.
    server.setResult(op, kTwoErrors);
    ASSERT_EQ(fe->SFCmpConsultar(1, 3, 16, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    fe->get_SFCmpConsultarCAE(&kept);
    EXPECT_TRUE(kept.isEmpty());
    fe->get_SFCmpConsultarVencimiento(&kept);
    EXPECT_TRUE(kept.isEmpty());
    // A leftover value makes the clearing visible. Texts and numbers differ on an error:
    // RecuperaLastCMP keeps the caller's number, while CmpConsultar empties the caller's text.
    cae = QStringLiteral("viejo");
    ASSERT_EQ(fe->CmpConsultar(1, 3, 16, &cae, &vto, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(cae.isEmpty());

    // Success without the voucher: a status failure with empty outputs.
    server.setResult(op, "<Events><Evt><Code>1</Code><Msg>x</Msg></Evt></Events>");
    cae = QStringLiteral("viejo");
    // With neither errors nor ResultGet there is no outcome to report through the flag, so the
    // call itself fails, and lastFailure gives a reason that names the operation and the absent
    // element.
    EXPECT_EQ(fe->CmpConsultar(1, 3, 16, &cae, &vto, &ok), E_UNEXPECTED);
    EXPECT_TRUE(cae.isEmpty());
    EXPECT_EQ(lastFailure(), QStringLiteral("La respuesta de FECompConsultar no trae ResultGet"));
}

TEST_F(Wsfev1Queries, HealthCheckCarriesNoAuthentication)
{
    server.setResult(QStringLiteral("FEDummy"),
        "<AppServer>OK</AppServer><DbServer>OK-DB</DbServer><AuthServer>OK-AUTH</AuthServer>");
    QString app, auth, db;
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(fe->Dummy(&app, &auth, &db, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // The answer lists the database before the authentication server, while the arguments take
    // them the other way round. Three different texts make a swap by position show up.
    EXPECT_EQ(QStringList({ app, auth, db }), QStringList({ "OK", "OK-AUTH", "OK-DB" }));
    QString op;
    EXPECT_TRUE(lastRequest(&op).isEmpty());
    EXPECT_EQ(op, QStringLiteral("FEDummy"));

    server.setResult(QStringLiteral("FEDummy"), QByteArray());
    EXPECT_EQ(fe->Dummy(&app, &auth, &db, &ok), E_UNEXPECTED);
    EXPECT_TRUE(app.isEmpty());
}

TEST_F(Wsfev1Queries, AdvanceCodesAreRequestedQueriedAndReported)
{
    using Member = HRESULT (Iwsfev1::*)(std::int32_t, std::int32_t, QString *, QString *, QString *,
        QString *, QString *, VariantBool *);
    // Both operations share a signature and an answer layout, so a member pointer lets one loop
    // body check the pair.
    struct Case
    {
        const char *op;
        Member member;
    };
    for (const Case &c : { Case { "FECAEASolicitar", &Iwsfev1::CAEASolicitar },
             Case { "FECAEAConsultar", &Iwsfev1::CAEAConsultar } }) {
        const QString op = QLatin1String(c.op);
        server.setResult(op,
            "<ResultGet><CAEA>31234567890123</CAEA><Periodo>202612</Periodo>"
            "<Orden>1</Orden><FchVigDesde>20261201</FchVigDesde><FchVigHasta>"
            "20261215</FchVigHasta><FchTopeInf>20261223</FchTopeInf><FchProceso>"
            "20261130</FchProceso></ResultGet>");
        QString out[5];
        VariantBool ok = VARIANT_FALSE;
        // The order number is cut to 16 bits: 65537 is 65536 + 1 and goes out as Orden=1. The five
        // texts come back as CAEA, FchVigDesde, FchVigHasta, FchTopeInf and FchProceso; the
        // Periodo and Orden of the answer are not handed back.
        ASSERT_EQ(
            (fe.get()->*c.member)(202612, 65537, &out[0], &out[1], &out[2], &out[3], &out[4], &ok),
            S_OK);
        EXPECT_EQ(ok, VARIANT_TRUE) << c.op;
        EXPECT_EQ(QStringList(std::begin(out), std::end(out)),
            QStringList({ "31234567890123", "20261201", "20261215", "20261223", "20261130" }));
        QString sent;
        EXPECT_EQ(lastRequest(&sent), expect({ "Periodo=202612", "Orden=1" })) << c.op;
        EXPECT_EQ(sent, op);

        server.setResult(op, kTwoErrors);
        ASSERT_EQ(
            (fe.get()->*c.member)(202612, 1, &out[0], &out[1], &out[2], &out[3], &out[4], &ok),
            S_OK);
        EXPECT_EQ(ok, VARIANT_FALSE);
        EXPECT_TRUE(out[0].isEmpty() && out[4].isEmpty()) << c.op;
    }

    // Reporting the pending vouchers under an advance code.
    VariantBool ok = VARIANT_TRUE;
    // No voucher has been added yet, and that makes the call itself fail, unlike the Autorizar
    // tested in Wsfexv1, which returns S_OK with a false flag when nothing is pending.
    EXPECT_EQ(fe->CAEAInformar(3, 1, QStringLiteral("31234567890123"), &ok), E_UNEXPECTED);
    ASSERT_EQ(fe->AgregaFactura(1, 80, 20123456789, 15, 15, QStringLiteral("20261214"), 131.5, 0,
                  100, 0, {}, {}, {}, QStringLiteral("PES"), 1),
        S_OK);
    // Tax lines attach to the voucher added last. The first voucher gets 21 + 10.5 = 31.5, the
    // ImpIVA expected below although no call passes it, and with the net 100 this makes the total
    // of 131.5. The second gets 2.1 on a net 10, total 12.1.
    ASSERT_EQ(fe->AgregaIVA(5, 100, 21), S_OK);
    ASSERT_EQ(fe->AgregaIVA(4, 100, 10.5), S_OK);
    ASSERT_EQ(fe->AgregaFactura(1, 99, 0, 16, 16, QStringLiteral("20261214"), 12.1, 0, 10, 0, {},
                  {}, {}, QStringLiteral("PES"), 1),
        S_OK);
    ASSERT_EQ(fe->AgregaIVA(5, 10, 2.1), S_OK);
    ASSERT_EQ(fe->AgregaOpcional(QStringLiteral("10"), QStringLiteral("x")), S_OK);
    server.setResult(QStringLiteral("FECAEARegInformativo"),
        "<FeCabResp><CantReg>2</CantReg><Resultado>A</Resultado></FeCabResp>");
    ASSERT_EQ(fe->CAEAInformar(3, 1, QStringLiteral("31234567890123"), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    const QStringList sent = lastRequest();
    // Skips the four authentication lines. CantReg is not an argument of the call: it is the count
    // of the two vouchers added above.
    EXPECT_EQ(sent.mid(4, 5),
        (QStringList { "FeCAEARegInfReq", "FeCAEARegInfReq/FeCabReq",
            "FeCAEARegInfReq/FeCabReq/CantReg=2", "FeCAEARegInfReq/FeCabReq/PtoVta=3",
            "FeCAEARegInfReq/FeCabReq/CbteTipo=1" }));
    const QString det = QStringLiteral("FeCAEARegInfReq/FeDetReq/FECAEADetRequest");
    // A bare path marks the opening of an element, so its count is the number of details. The code
    // is given once in the call and repeated in each detail.
    EXPECT_EQ(sent.count(det), 2);
    EXPECT_EQ(sent.count(det + QStringLiteral("/CAEA=31234567890123")), 2);
    EXPECT_TRUE(sent.contains(det + QStringLiteral("/ImpIVA=31.5")));
    EXPECT_TRUE(sent.contains(det + QStringLiteral("/ImpIVA=2.1")));
    EXPECT_TRUE(sent.contains(det + QStringLiteral("/Opcionales/Opcional/Id=10")));
    // The advance code closes each detail, after its lists.
    EXPECT_EQ(sent.last(), det + QStringLiteral("/CAEA=31234567890123"));
    // The check above looks at the last detail; indexOf finds the first occurrence, so this one
    // compares positions within the first detail.
    EXPECT_LT(sent.indexOf(det + QStringLiteral("/Iva")),
        sent.indexOf(det + QStringLiteral("/CAEA=31234567890123")));

    server.setResult(QStringLiteral("FECAEARegInformativo"), kTwoErrors);
    // No voucher is added between the two reports, yet this one reaches the service and brings
    // back its error, so an accepted report leaves the vouchers pending.
    ASSERT_EQ(fe->CAEAInformar(3, 1, QStringLiteral("31234567890123"), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_EQ(errorCode(), 600);
}

TEST_F(Wsfev1Queries, AdvanceCodesWithoutMovement)
{
    QString text;
    VariantBool ok = VARIANT_FALSE;
    server.setResult(QStringLiteral("FECAEASinMovimientoInformar"),
        "<CAEA>31234567890123</CAEA><FchProceso>20261216</FchProceso><PtoVta>3</PtoVta>"
        "<Resultado>A</Resultado>");
    ASSERT_EQ(fe->CAEASinMovimientoInformar(3, QStringLiteral("31234567890123"), &text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(text, QStringLiteral("A"));
    EXPECT_EQ(lastRequest(), expect({ "PtoVta=3", "CAEA=31234567890123" }));

    server.setResult(QStringLiteral("FECAEASinMovimientoConsultar"),
        "<ResultGet><FECAEASinMov><CAEA>31234567890123</CAEA><FchProceso>20261216"
        "</FchProceso><PtoVta>3</PtoVta></FECAEASinMov><FECAEASinMov><CAEA>"
        "31234567890124</CAEA><FchProceso>20261217</FchProceso><PtoVta>4</PtoVta>"
        "</FECAEASinMov></ResultGet>");
    ASSERT_EQ(
        fe->CAEASinMovimientoConsultar(3, QStringLiteral("31234567890123"), &text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // Each FECAEASinMov becomes one line with its fields joined by a comma and a space. Lines are
    // separated by a newline, with none after the last.
    EXPECT_EQ(text, QStringLiteral("31234567890123, 20261216, 3\n31234567890124, 20261217, 4"));
    // The same two arguments go out in a different order here: CAEA comes before PtoVta, while
    // CAEASinMovimientoInformar sends PtoVta first.
    EXPECT_EQ(lastRequest(), expect({ "CAEA=31234567890123", "PtoVta=3" }));

    server.setResult(QStringLiteral("FECAEASinMovimientoConsultar"), kTwoErrors);
    ASSERT_EQ(fe->CAEASinMovimientoConsultar(3, QStringLiteral("x"), &text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(Wsfev1Queries, ParameterLists)
{
    VariantBool ok = VARIANT_FALSE;
    QString text;
    server.setResult(QStringLiteral("FEParamGetTiposConcepto"),
        "<ResultGet><ConceptoTipo><Id>1</Id><Desc>Producto</Desc><FchDesde>20100917"
        "</FchDesde><FchHasta>NULL</FchHasta></ConceptoTipo><ConceptoTipo><Id>2</Id>"
        "<Desc>Servicios</Desc><FchDesde>20100917</FchDesde><FchHasta>NULL</FchHasta>"
        "</ConceptoTipo><ConceptoTipo><Id>3</Id><Desc>Productos y Servicios</Desc>"
        "<FchDesde>20100917</FchDesde><FchHasta>NULL</FchHasta></ConceptoTipo></ResultGet>");
    ASSERT_EQ(fe->ParamGetTiposConcepto(&text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // NULL arrives as plain text in FchHasta and is passed on as it is, not turned into an empty
    // field.
    EXPECT_EQ(text,
        QStringLiteral("1, Producto, 20100917, NULL\n2, Servicios, 20100917, NULL\n"
                       "3, Productos y Servicios, 20100917, NULL"));
    EXPECT_EQ(lastRequest(), kAuth);

    server.setResult(QStringLiteral("FEParamGetTiposMonedas"),
        "<ResultGet><Moneda><Id>PES</Id><Desc>Pesos Argentinos</Desc><FchDesde>"
        "20090403</FchDesde><FchHasta>NULL</FchHasta></Moneda><Moneda><Id>060</Id>"
        "<Desc>Euro</Desc><FchDesde>20090403</FchDesde><FchHasta>NULL</FchHasta>"
        "</Moneda></ResultGet>");
    ASSERT_EQ(fe->ParamGetTiposMonedas(&text, &ok), S_OK);
    EXPECT_EQ(
        text, QStringLiteral("PES, Pesos Argentinos, 20090403, NULL\n060, Euro, 20090403, NULL"));

    // An empty list is an empty text with a true result; errors give false and no text.
    server.setResult(QStringLiteral("FEParamGetTiposMonedas"), "<ResultGet/>");
    // The flag is what tells an empty list from an error, as both leave the text empty.
    ASSERT_EQ(fe->ParamGetTiposMonedas(&text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_TRUE(text.isEmpty());
    server.setResult(QStringLiteral("FEParamGetTiposConcepto"), kTwoErrors);
    ASSERT_EQ(fe->ParamGetTiposConcepto(&text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(text.isEmpty());

    server.setResult(QStringLiteral("FEParamGetCotizacion"),
        "<ResultGet><MonId>DOL</MonId><MonCotiz>1005.25</MonCotiz><FchCotiz>20261213"
        "</FchCotiz></ResultGet>");
    double cotiz = 0;
    ASSERT_EQ(fe->ParamGetCotizacion(QStringLiteral("DOL"), &cotiz, &text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_DOUBLE_EQ(cotiz, 1005.25);
    EXPECT_EQ(text, QStringLiteral("20261213"));
    EXPECT_EQ(lastRequest(), expect({ "MonId=DOL" }));
    server.setResult(QStringLiteral("FEParamGetCotizacion"), kTwoErrors);
    cotiz = 3;
    ASSERT_EQ(fe->ParamGetCotizacion(QStringLiteral("XXX"), &cotiz, &text, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_DOUBLE_EQ(cotiz, 3);
    EXPECT_TRUE(text.isEmpty());

    // A number the service garbles is a status failure, not a wrong value.
    server.setResult(QStringLiteral("FEParamGetCotizacion"),
        "<ResultGet><MonId>DOL</MonId><MonCotiz>mil</MonCotiz></ResultGet>");
    // The text "mil" cannot be read as a number. cotiz keeps its 3, so a failed conversion does
    // not touch the caller's variable.
    EXPECT_EQ(fe->ParamGetCotizacion(QStringLiteral("DOL"), &cotiz, &text, &ok), E_UNEXPECTED);
    EXPECT_DOUBLE_EQ(cotiz, 3);
}
