#include "testpki.h"
#include "wsaastandin.h"
#include "wsfev1test.h"

using namespace platform::com;
using namespace tributel;
using standin::kAuth;

namespace {

class Wsfev1 : public standin::Wsfev1Test
{
protected:
    // Builds two vouchers that differ in their optional parts: the first has two VAT lines and no
    // service dates, the second has service dates, two other taxes, an associated voucher and an
    // optional. A detail method takes no voucher index and applies to the last AgregaFactura, so
    // the order of the calls matters.
    void addTwoVouchers()
    {
        ASSERT_EQ(fe->AgregaFactura(1, 80, 20123456789.9, 15, 15, QStringLiteral("20261214"), 131.5,
                      0, 100, 0, QString(), QString(), QString(), QStringLiteral("PES"), 1),
            S_OK);
        // The caller never passes the VAT total. The object adds up the lines, so the request
        // carries ImpIVA 31.5 (21 + 10.5).
        ASSERT_EQ(fe->AgregaIVA(5, 100, 21), S_OK);
        ASSERT_EQ(fe->AgregaIVA(4, 100, 10.5), S_OK);
        ASSERT_EQ(fe->AgregaFactura(2, 96, 30111222, 16, 16, QStringLiteral("20261214"), 53, 0, 50,
                      0, QStringLiteral("20261201"), QStringLiteral("20261231"),
                      QStringLiteral("20261220"), QStringLiteral("DOL"), 1005.25),
            S_OK);
        // The identifier 65537 is cut to 16 bits and sent as 1. The description holds <, > and &
        // to check the escaping. This tax and the next add up to ImpTrib 3 (1.5 + 1.5).
        ASSERT_EQ(
            fe->AgregaTributo(65537, QStringLiteral("Percepción <IIBB> & Cía"), 50, 3, 1.5), S_OK);
        // An empty description leaves the Desc element out of this tax altogether.
        ASSERT_EQ(fe->AgregaTributo(99, QString(), 50, 3, 1.5), S_OK);
        // The voucher number 15.7 is truncated and sent as 15.
        ASSERT_EQ(fe->AgregaCompAsoc(1, 3, 15.7), S_OK);
        // The value is text, so its leading zero must survive.
        ASSERT_EQ(fe->AgregaOpcional(QStringLiteral("2101"), QStringLiteral("0123")), S_OK);
    }
    // The point of sale and voucher type are given at sending time and apply to the whole batch;
    // they are not stored with the vouchers.
    bool autorizar(std::int32_t ptoVta = 3, TipoComprobante tipo = tcNotaCreditoB)
    {
        VariantBool ok = VARIANT_FALSE;
        EXPECT_EQ(fe->Autorizar(ptoVta, tipo, &ok), S_OK) << qPrintable(lastFailure());
        return ok == VARIANT_TRUE;
    }
};

// Answers a batch of two with a mixed outcome: voucher 15 is approved and voucher 16 rejected with
// two observations. Autorizar reports true for it, because there is no Errors element and a
// rejected voucher does not make the call fail. The blanks at the start of the first observation
// and the end of the second are there to check trimming. The Events element must not be taken for
// an error.
const QByteArray kApproval
    = "<FeCabResp><Cuit>20123456789</Cuit><PtoVta>3</PtoVta><CbteTipo>8</CbteTipo>"
      "<FchProceso>20261214101500</FchProceso><CantReg>2</CantReg><Resultado>P</Resultado>"
      "<Reproceso>N</Reproceso></FeCabResp><FeDetResp>"
      "<FECAEDetResponse><Concepto>1</Concepto><DocTipo>80</DocTipo><DocNro>20123456789</DocNro>"
      "<CbteDesde>15</CbteDesde><CbteHasta>15</CbteHasta><CbteFch>20261214</CbteFch>"
      "<Resultado>A</Resultado><CAE>76123456789012</CAE><CAEFchVto>20261224</CAEFchVto>"
      "</FECAEDetResponse>"
      "<FECAEDetResponse><Concepto>2</Concepto><DocTipo>96</DocTipo><DocNro>30111222</DocNro>"
      "<CbteDesde>16</CbteDesde><CbteHasta>16</CbteHasta><CbteFch>20261214</CbteFch>"
      "<Resultado>R</Resultado><Observaciones><Obs><Code>10015</Code><Msg> Campo DocNro "
      "inválido</Msg></Obs><Obs><Code>10016</Code><Msg>Fecha fuera de rango </Msg></Obs>"
      "</Observaciones><CAE></CAE><CAEFchVto></CAEFchVto></FECAEDetResponse></FeDetResp>"
      "<Events><Evt><Code>1</Code><Msg>Aviso</Msg></Evt></Events>";

} // namespace

TEST_F(Wsfev1, AuthorisationRequestKeepsElementOrderAndPresenceRules)
{
    addTwoVouchers();
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    ASSERT_TRUE(autorizar(3, tcNotaCreditoB));
    QString op;
    // Totals such as ImpTrib and ImpIVA are sent even when they are 0, while empty service dates
    // and unused lists are left out. The order is fixed by the request and not by the calls: the
    // second voucher had its taxes added before its associated voucher, yet CbtesAsoc comes before
    // Tributos.
    const QStringList expected = kAuth
        + QStringList {
              "FeCAEReq",
              "FeCAEReq/FeCabReq",
              "FeCAEReq/FeCabReq/CantReg=2",
              "FeCAEReq/FeCabReq/PtoVta=3",
              "FeCAEReq/FeCabReq/CbteTipo=8",
              "FeCAEReq/FeDetReq",
              "FeCAEReq/FeDetReq/FECAEDetRequest",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Concepto=1",
              "FeCAEReq/FeDetReq/FECAEDetRequest/DocTipo=80",
              "FeCAEReq/FeDetReq/FECAEDetRequest/DocNro=20123456789",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteDesde=15",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteHasta=15",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteFch=20261214",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTotal=131.5",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTotConc=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpNeto=100",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpOpEx=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTrib=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpIVA=31.5",
              "FeCAEReq/FeDetReq/FECAEDetRequest/MonId=PES",
              "FeCAEReq/FeDetReq/FECAEDetRequest/MonCotiz=1",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/Id=5",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/BaseImp=100",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/Importe=21",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/Id=4",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/BaseImp=100",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Iva/AlicIva/Importe=10.5",
              "FeCAEReq/FeDetReq/FECAEDetRequest",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Concepto=2",
              "FeCAEReq/FeDetReq/FECAEDetRequest/DocTipo=96",
              "FeCAEReq/FeDetReq/FECAEDetRequest/DocNro=30111222",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteDesde=16",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteHasta=16",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbteFch=20261214",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTotal=53",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTotConc=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpNeto=50",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpOpEx=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpTrib=3",
              "FeCAEReq/FeDetReq/FECAEDetRequest/ImpIVA=0",
              "FeCAEReq/FeDetReq/FECAEDetRequest/FchServDesde=20261201",
              "FeCAEReq/FeDetReq/FECAEDetRequest/FchServHasta=20261231",
              "FeCAEReq/FeDetReq/FECAEDetRequest/FchVtoPago=20261220",
              "FeCAEReq/FeDetReq/FECAEDetRequest/MonId=DOL",
              "FeCAEReq/FeDetReq/FECAEDetRequest/MonCotiz=1005.25",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbtesAsoc",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbtesAsoc/CbteAsoc",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbtesAsoc/CbteAsoc/Tipo=1",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbtesAsoc/CbteAsoc/PtoVta=3",
              "FeCAEReq/FeDetReq/FECAEDetRequest/CbtesAsoc/CbteAsoc/Nro=15",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Id=1",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Desc=Percepción <IIBB> & Cía",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/BaseImp=50",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Alic=3",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Importe=1.5",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Id=99",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/BaseImp=50",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Alic=3",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Tributos/Tributo/Importe=1.5",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Opcionales",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Opcionales/Opcional",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Opcionales/Opcional/Id=2101",
              "FeCAEReq/FeDetReq/FECAEDetRequest/Opcionales/Opcional/Valor=0123",
          };
    EXPECT_EQ(lastRequest(&op), expected);
    EXPECT_EQ(op, QStringLiteral("FECAESolicitar"));

    // The pending request survives: a second Autorizar sends the same vouchers again.
    ASSERT_TRUE(autorizar(3, tcNotaCreditoB));
    EXPECT_EQ(lastRequest(), expected);
    EXPECT_EQ(server.calls(), 2);
    QString xml;
    // The path list shows decoded text without namespaces, so the envelope's header and the
    // escaping can be checked only in the raw XML.
    fe->get_XMLRequest(&xml);
    EXPECT_TRUE(xml.startsWith(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><FECAESolicitar "
        "xmlns=\"http://ar.gov.afip.dif.FEV1/\"><Auth><Token>TK</Token>")))
        << qPrintable(xml.left(300));
    EXPECT_TRUE(xml.contains(QStringLiteral("Percepción &lt;IIBB&gt; &amp; Cía")));
}

TEST_F(Wsfev1, ReadsApprovalsRejectionsAndObservations)
{
    addTwoVouchers();
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    ASSERT_TRUE(autorizar());
    // Starts at a value the method cannot rightly return, so a call that leaves it unwritten is
    // noticed.
    std::int32_t count = -1;
    ASSERT_EQ(fe->get_AutorizarRespCount(&count), S_OK);
    EXPECT_EQ(count, 2);

    // One row for each index asked for, with the texts every reader must return for it. Several
    // observations are joined by a line break, and their codes are joined the same way, so line n
    // of one belongs to line n of the other.
    struct Case
    {
        int indice;
        bool found;
        const char *cae, *vto, *resultado, *reproceso, *obs, *obsCode;
    };
    // Indexes 2 and -1 lie just outside the two vouchers of the answer. They are not errors: the
    // calls return S_OK with found false and empty texts.
    const Case cases[] = {
        { 0, true, "76123456789012", "20261224", "A", "N", "", "" },
        { 1, true, "", "", "R", "N", "Campo DocNro inválido\nFecha fuera de rango",
            "10015\n10016" },
        { 2, false, "", "", "", "", "", "" },
        { -1, false, "", "", "", "", "", "" },
    };
    for (const Case &c : cases) {
        // The texts start as x to prove that the method overwrites them, even with an empty string
        // when the index does not exist.
        QString cae = QStringLiteral("x"), vto = QStringLiteral("x"), res = QStringLiteral("x"),
                rep = QStringLiteral("x"), obs, code, sf;
        VariantBool found = VARIANT_FALSE;
        ASSERT_EQ(fe->AutorizarRespuesta(c.indice, &cae, &vto, &res, &rep, &found), S_OK);
        EXPECT_EQ(found == VARIANT_TRUE, c.found) << c.indice;
        EXPECT_EQ(cae, QLatin1String(c.cae)) << c.indice;
        EXPECT_EQ(vto, QLatin1String(c.vto)) << c.indice;
        EXPECT_EQ(res, QLatin1String(c.resultado)) << c.indice;
        // Reproceso stands once in the answer's header, so both vouchers report the same N; an
        // index out of range reports nothing.
        EXPECT_EQ(rep, QLatin1String(c.reproceso)) << c.indice;
        ASSERT_EQ(fe->AutorizarRespuestaObs(c.indice, &obs), S_OK);
        EXPECT_EQ(obs, QString::fromUtf8(c.obs)) << c.indice;
        ASSERT_EQ(fe->AutorizarRespuestaObsCode(c.indice, &code), S_OK);
        EXPECT_EQ(code, QLatin1String(c.obsCode)) << c.indice;
        // The SF properties take the same index and must agree with AutorizarRespuesta, including
        // the empty text for an index out of range.
        fe->get_SFCAE(c.indice, &sf);
        EXPECT_EQ(sf, QLatin1String(c.cae));
        fe->get_SFVencimiento(c.indice, &sf);
        EXPECT_EQ(sf, QLatin1String(c.vto));
        fe->get_SFResultado(c.indice, &sf);
        EXPECT_EQ(sf, QLatin1String(c.resultado));
    }

    // Reset empties the answer too.
    ASSERT_EQ(fe->Reset(), S_OK);
    ASSERT_EQ(fe->get_AutorizarRespCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    QString cae, vto, res, rep;
    VariantBool found = VARIANT_TRUE;
    // After Reset the call succeeds and finds nothing, whereas on an object that has never had a
    // request it fails with E_UNEXPECTED.
    ASSERT_EQ(fe->AutorizarRespuesta(0, &cae, &vto, &res, &rep, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
}

TEST_F(Wsfev1, ServiceErrorsReportTheFirstAndStayAfterASuccess)
{
    addTwoVouchers();
    // Two errors come back, and the code and text of the first are the ones reported; 600 is not.
    server.setResult(QStringLiteral("FECAESolicitar"),
        "<FeCabResp><CantReg>0</CantReg><Resultado>R</Resultado></FeCabResp>"
            + standin::errorsXml({ { 10016, QStringLiteral("El numero no es el próximo") },
                { 600, QStringLiteral("Segundo error") } }));
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), 10016);
    EXPECT_EQ(errorDesc(), QStringLiteral("El numero no es el próximo"));

    // An empty Errors element counts as no error. The code 10016 of the previous call stays
    // readable, so the result of Autorizar and not ErrorCode tells whether this call worked.
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval + "<Errors></Errors>");
    EXPECT_TRUE(autorizar());
    EXPECT_EQ(errorCode(), 10016);
    EXPECT_EQ(errorDesc(), QStringLiteral("El numero no es el próximo"));
}

TEST_F(Wsfev1, FailuresAreStatusCodesAndKeepThePendingRequest)
{
    // Before any request there is no answer to read.
    std::int32_t count = -1;
    ASSERT_EQ(fe->get_AutorizarRespCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    QString a, b, c, d;
    VariantBool found = VARIANT_TRUE;
    // The three AutorizarRespuesta methods fail when there has been no request, while get_SFCAE
    // below returns S_OK in the same state.
    EXPECT_EQ(fe->AutorizarRespuesta(0, &a, &b, &c, &d, &found), E_UNEXPECTED);
    EXPECT_FALSE(lastFailure().isEmpty());
    EXPECT_EQ(fe->AutorizarRespuestaObs(0, &a), E_UNEXPECTED);
    EXPECT_EQ(fe->AutorizarRespuestaObsCode(0, &a), E_UNEXPECTED);
    EXPECT_EQ(fe->get_SFCAE(0, &a), S_OK);

    // Nothing pending: a clean refusal, nothing sent.
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), -1);
    EXPECT_TRUE(errorDesc().startsWith(QStringLiteral("No hay comprobantes para autorizar")));
    // A detail needs a voucher to attach to, so each of these four calls fails until AgregaFactura
    // has been called.
    EXPECT_EQ(fe->AgregaIVA(5, 100, 21), E_UNEXPECTED);
    EXPECT_EQ(fe->AgregaTributo(1, QStringLiteral("x"), 1, 1, 1), E_UNEXPECTED);
    EXPECT_EQ(fe->AgregaCompAsoc(1, 1, 1), E_UNEXPECTED);
    EXPECT_EQ(fe->AgregaOpcional(QStringLiteral("1"), QStringLiteral("1")), E_UNEXPECTED);
    EXPECT_EQ(server.calls(), 0);

    // A request reset to zero vouchers is sent as it stands: no details, CantReg 0.
    ASSERT_EQ(fe->Reset(), S_OK);
    // Reset has created a request, but it holds no voucher yet, so there is still nothing to
    // attach the VAT line to.
    EXPECT_EQ(fe->AgregaIVA(5, 100, 21), E_UNEXPECTED);
    server.setResult(QStringLiteral("FECAESolicitar"),
        "<FeCabResp><CantReg>0</CantReg></FeCabResp>"
            + standin::errorsXml({ { 10000, QStringLiteral("Sin comprobantes") } }));
    EXPECT_FALSE(autorizar(3, tcNotaCreditoB));
    EXPECT_EQ(errorCode(), 10000);
    // FeDetReq is written although it has no children. It appears with an equals sign and no value
    // because the list treats it as an element with empty text.
    const QStringList empty = kAuth
        + QStringList { "FeCAEReq", "FeCAEReq/FeCabReq", "FeCAEReq/FeCabReq/CantReg=0",
              "FeCAEReq/FeCabReq/PtoVta=3", "FeCAEReq/FeCabReq/CbteTipo=8", "FeCAEReq/FeDetReq=" };
    EXPECT_EQ(lastRequest(), empty);

    // These vouchers go into the request that was just refused with none in it. They are added
    // once, and the three failures that follow must neither lose nor duplicate them.
    addTwoVouchers();
    VariantBool ok = VARIANT_TRUE;
    // Transport failure: nobody listens on the address.
    ASSERT_EQ(fe->put_URL(QStringLiteral("http://127.0.0.1:1/wsfev1/service.asmx")), S_OK);
    EXPECT_EQ(fe->Autorizar(3, tcFacturaA, &ok), E_UNEXPECTED);
    EXPECT_TRUE(lastFailure().startsWith(QStringLiteral("Error de comunicación")));
    ASSERT_EQ(fe->put_URL(server.url()), S_OK);
    // A fault of the service.
    server.setFault(
        QStringLiteral("FECAESolicitar"), QStringLiteral("Server was unable to process request."));
    // The service's own fault text becomes the error description, and the raw answer stays
    // available through XMLResponse for diagnosis.
    EXPECT_EQ(fe->Autorizar(3, tcFacturaA, &ok), E_UNEXPECTED);
    EXPECT_EQ(lastFailure(), QStringLiteral("Server was unable to process request."));
    QString response;
    fe->get_XMLResponse(&response);
    EXPECT_TRUE(response.contains(QStringLiteral("faultstring")));
    // An answer without its result.
    server.setResult(QStringLiteral("FECAESolicitar"), QByteArray());
    // A well-formed answer with an empty result is a failure too, with a description that names
    // the operation.
    EXPECT_EQ(fe->Autorizar(3, tcFacturaA, &ok), E_UNEXPECTED);
    EXPECT_EQ(lastFailure(), QStringLiteral("La respuesta de FECAESolicitar no trae resultado"));

    // The pending request was kept through all of it.
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    EXPECT_TRUE(autorizar(3, tcFacturaA));
    const QStringList sent = lastRequest();
    // Still two vouchers after three failed attempts. CbteTipo is now 1, taken from this call's
    // argument, although the earlier sending used 8.
    EXPECT_TRUE(sent.contains(QStringLiteral("FeCAEReq/FeCabReq/CantReg=2")));
    EXPECT_TRUE(sent.contains(QStringLiteral("FeCAEReq/FeCabReq/CbteTipo=1")));
}

TEST_F(Wsfev1, NumbersAreTruncatedTowardZero)
{
    struct Case
    {
        double in;
        double out;
    };
    // The negative case tells truncation from rounding down: -7.9 becomes -7, where a floor would
    // give -8. The case 0.4 shows that a fraction alone becomes 0.
    for (const Case &c :
        { Case { 20123456789.9, 20123456789 }, Case { -7.9, -7 }, Case { 0.4, 0 } }) {
        ASSERT_EQ(fe->put_CUIT(c.in), S_OK);
        double v = -1;
        fe->get_CUIT(&v);
        EXPECT_DOUBLE_EQ(v, c.out) << c.in;
    }
    // 1e19 is above the largest signed 64-bit integer, about 9.22e18. It is refused instead of
    // wrapping into another number, and the NaN below has no integer value at all.
    EXPECT_EQ(fe->put_CUIT(1e19), E_UNEXPECTED);
    EXPECT_EQ(fe->AgregaFactura(1, 80, std::nan(""), 1, 1, {}, 0, 0, 0, 0, {}, {}, {}, {}, 1),
        E_UNEXPECTED);
}

TEST_F(Wsfev1, LateBoundCallsReachTheSameMembers)
{
    auto *d = static_cast<IDispatch *>(fe.get());
    QVariant result;
    QVariantList args { 1, 80, 20123456789.0, 15.0, 15.0, QStringLiteral("20261214"), 121.0, 0.0,
        100.0, 0.0, QString(), QString(), QString(), QStringLiteral("PES"), 1.0 };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("AgregaFactura"), DISPATCH_METHOD, args, &result),
        S_OK);
    args = { 5, 100.0, 21.0 };
    // The name is written in lower case on purpose: member names are matched without regard to
    // case.
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("agregaiva"), DISPATCH_METHOD, args, &result),
        S_OK);
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    // A variant has no type for this enum, so the value is passed as a plain int.
    args = { 3, int(tcNotaCreditoB) };
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("Autorizar"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result, QVariant(true));
    EXPECT_TRUE(lastRequest().contains(QStringLiteral("FeCAEReq/FeCabReq/CbteTipo=8")));
    // One VAT line was added through IDispatch, so the computed total is its 21. This shows that
    // late-bound calls work on the same pending request as direct ones.
    EXPECT_TRUE(
        lastRequest().contains(QStringLiteral("FeCAEReq/FeDetReq/FECAEDetRequest/ImpIVA=21")));

    // The index goes first, followed by four empty places for the out parameters. The call fills
    // them in args, and found comes back as the result.
    args = { 0, QVariant(), QVariant(), QVariant(), QVariant() };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("AutorizarRespuesta"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result, QVariant(true));
    EXPECT_EQ(args,
        (QVariantList { 0, QStringLiteral("76123456789012"), QStringLiteral("20261224"),
            QStringLiteral("A"), QStringLiteral("N") }));
    // Index 1 exists although one voucher was sent, because the readers go by the vouchers in the
    // answer and the canned one has two. An indexed property takes its index as an ordinary
    // argument.
    args = { 1 };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("SFResultado"), DISPATCH_PROPERTYGET, args, &result),
        S_OK);
    EXPECT_EQ(result.toString(), QStringLiteral("R"));
    args = { 1 };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("AutorizarRespuestaObsCode"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result.toString(), QStringLiteral("10015\n10016"));

    DispId id = 0;
    ASSERT_EQ(
        d->GetIDsOfNames(GUID_NULL, { QStringLiteral("AutorizarRespuestaObsCode") }, 0, &id), S_OK);
    EXPECT_EQ(id, 240);
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(d->GetTypeInfo(0, 0, &ti), S_OK);
    // The 44 members of the domestic class, then the 18 of the query answer and the rest.
    EXPECT_EQ(ti->GetInterfaceDesc()->funcs.size(), 62u);
    // Index 43 is the last of the first 44 entries. Checking it along with the total shows that
    // the further members were appended without moving the earlier ones.
    EXPECT_EQ(ti->GetInterfaceDesc()->funcs[43].name, QStringLiteral("AutorizarRespuestaObsCode"));
    ti->Release();
    // Text that cannot be converted to the number the property needs is rejected with the standard
    // COM type mismatch code.
    args = { QStringLiteral("no es un número") };
    EXPECT_EQ(standin::invokeByName(d, QStringLiteral("CUIT"), DISPATCH_PROPERTYPUT, args, &result),
        DISP_E_TYPEMISMATCH);
}

TEST_F(Wsfev1, LoginThroughTheLoginServiceFeedsTheAuthorisation)
{
    // Declared before the PKI so that it is destroyed after it, and the certificate and key files
    // exist for as long as login needs them.
    QTemporaryDir pkiDir;
    standin::TestPki pki(pkiDir.path(), QStringLiteral("Empresa"));
    standin::WsaaStandIn wsaa(pki.caCert());
    wsaa.setCredentials(QStringLiteral("TOKEN-FE"), QStringLiteral("SIGN-FE"));
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(fe->login(pki.certFile(), pki.keyFile(), wsaa.url(), &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE) << qPrintable(errorDesc());
    // The login asks for access under the name wsfe, which differs from the name of the class.
    EXPECT_EQ(wsaa.lastService(), QStringLiteral("wsfe"));
    QString xml;
    fe->get_XMLRequest(&xml);
    // The request text is shared between services: after login it shows the login exchange, and
    // the next call to the invoice service replaces it.
    EXPECT_TRUE(xml.contains(QStringLiteral("loginCms")));
    addTwoVouchers();
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    ASSERT_TRUE(autorizar());
    const QStringList sent = lastRequest();
    // The credentials obtained by login take the place of the fixture's TK and SG, while the CUIT
    // set earlier stays as it was.
    EXPECT_EQ(sent.mid(0, 4),
        (QStringList {
            "Auth", "Auth/Token=TOKEN-FE", "Auth/Sign=SIGN-FE", "Auth/Cuit=20123456789" }));

    // A second object logs in from the cache: no call, empty envelopes.
    auto other = create<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
    // The same CUIT, certificate and address as in the first login let the cached credentials be
    // used.
    other->put_CUIT(20123456789.0);
    ASSERT_EQ(other->login(pki.certFile(), pki.keyFile(), wsaa.url(), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    // The count is still the 1 of the first object's login.
    EXPECT_EQ(wsaa.calls(), 1);
    QString token;
    other->get_Token(&token);
    EXPECT_EQ(token, QStringLiteral("TOKEN-FE"));
    other->get_XMLRequest(&xml);
    EXPECT_TRUE(xml.isEmpty());

    // A failed login hands its code and text over, and keeps the earlier credentials.
    wsaa.setMode(standin::WsaaStandIn::Mode::Fault);
    other->put_CUIT(30712345674.0);
    // As with Autorizar, a refusal is not a failing HRESULT: the call returns S_OK, and ok, the
    // error code and the description carry the outcome.
    ASSERT_EQ(other->login(pki.certFile(), pki.keyFile(), wsaa.url(), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    std::int32_t code = 0;
    other->get_ErrorCode(&code);
    EXPECT_EQ(code, -1);
    QString desc;
    other->get_ErrorDesc(&desc);
    EXPECT_EQ(
        desc, QStringLiteral("El CEE ya posee un TA valido para el acceso al WSN solicitado"));
    other->get_Token(&token);
    EXPECT_EQ(token, QStringLiteral("TOKEN-FE"));
}

TEST_F(Wsfev1, BuiltInAddressComesFromTheSettings)
{
    // One combination of the two settings and the address expected from it. An empty Ambiente
    // gives the same address as homologacion, so the production service has to be asked for by
    // name. A text in the override wins over the environment, even over produccion.
    struct Case
    {
        const char *ambiente;
        const char *override;
        const char *url;
    };
    const Case cases[] = {
        { "", "", "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" },
        { "produccion", "", "https://servicios1.afip.gov.ar/wsfev1/service.asmx" },
        { "homologacion", "", "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" },
        { "produccion", "http://127.0.0.1:8080/wsfev1/service.asmx",
            "http://127.0.0.1:8080/wsfev1/service.asmx" },
    };
    for (const Case &c : cases) {
        setSetting(QStringLiteral("Ambiente"), QLatin1String(c.ambiente));
        setSetting(QStringLiteral("Wsfev1URL"), QLatin1String(c.override));
        // A new object is created after the settings are in place, so no address held by an
        // earlier one can affect the case.
        auto o = create<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
        QString url;
        ASSERT_EQ(o->get_URL(&url), S_OK);
        EXPECT_EQ(url, QLatin1String(c.url)) << c.ambiente << " " << c.override;
    }
    // The caller's address wins over the built-in one.
    ASSERT_EQ(fe->put_URL(QStringLiteral("https://otro.example/wsfev1/service.asmx")), S_OK);
    QString url;
    fe->get_URL(&url);
    EXPECT_EQ(url, QStringLiteral("https://otro.example/wsfev1/service.asmx"));
}
