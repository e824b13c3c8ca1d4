#include "einvoice-server/soapmessage.h"
#include "einvoice-server/wsfev1service.h"
#include "soapstandin.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tributel;

TEST(SoapDecimals, EachServiceFormat)
{
    struct Case
    {
        double v;
        const char *shortest, *general15, *fixed2;
    };
    const Case cases[] = {
        { 1234.5, "1234.5", "1234.5", "1234.50" },
        { 100, "100", "100", "100.00" },
        { 0.1 + 0.2, "0.30000000000000004", "0.3", "0.30" },
        { 1.005, "1.005", "1.005", "1.01" },
        { 2.675, "2.675", "2.675", "2.68" },
        { -2.675, "-2.675", "-2.675", "-2.68" },
        { 17.4567, "17.4567", "17.4567", "17.46" },
        { 999.995, "999.995", "999.995", "1000.00" },
        { 0.004, "0.004", "0.004", "0.00" },
        { -0.001, "-0.001", "-0.001", "0.00" },
        { 1e-7, "0.0000001", "0.0000001", "0.00" },
        { 12345678901234567.0, "12345678901234568", "12345678901234600", "12345678901234568.00" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(soap::decimalShortest(c.v), QLatin1String(c.shortest)) << c.shortest;
        EXPECT_EQ(soap::decimalGeneral15(c.v), QLatin1String(c.general15)) << c.shortest;
        EXPECT_EQ(soap::decimalFixed2(c.v), QLatin1String(c.fixed2)) << c.shortest;
    }
    EXPECT_EQ(soap::low16(65541), 5);
    EXPECT_EQ(soap::low16(-1), -1);
    EXPECT_EQ(soap::low16(40000), -25536);
    EXPECT_EQ(soap::truncar(-7.9), -7);
    EXPECT_THROW(soap::truncar(std::nan("")), TributelError);
}

// The operations of the domestic service that no member calls, through the binding itself.
TEST(Wsfev1Binding, OperationsWithoutMembers)
{
    standin::Wsfev1StandIn server;
    SoapClient client;
    client.url = server.url();
    wsfev1::Iwsfev1Soap soap(client);
    const wsfev1::FEAuthRequest auth { QStringLiteral("TK"), QStringLiteral("SG"), 20123456789 };

    server.setResult(QStringLiteral("FECompTotXRequest"), "<RegXReq>250</RegXReq>");
    EXPECT_EQ(soap.FECompTotXRequest(auth).Result->RegXReq, 250);

    server.setResult(QStringLiteral("FEParamGetPtosVenta"),
        "<ResultGet><PtoVenta><Nro>3</Nro><EmisionTipo>CAE - Ws</EmisionTipo>"
        "<Bloqueado>N</Bloqueado><FchBaja>NULL</FchBaja></PtoVenta><PtoVenta><Nro>4</Nro>"
        "<Bloqueado>S</Bloqueado></PtoVenta></ResultGet>");
    const auto ptos = soap.FEParamGetPtosVenta(auth).Result->ResultGet;
    ASSERT_TRUE(ptos && ptos->size() == 2);
    EXPECT_EQ((*ptos)[0].Nro, 3);
    EXPECT_EQ((*ptos)[0].EmisionTipo, QStringLiteral("CAE - Ws"));
    EXPECT_EQ((*ptos)[1].Bloqueado, QStringLiteral("S"));
    EXPECT_FALSE((*ptos)[1].FchBaja.has_value());

    const QByteArray list
        = "<ResultGet><%1><Id>%2</Id><Desc>Uno</Desc><FchDesde>20100917</FchDesde>"
          "<FchHasta>NULL</FchHasta></%1></ResultGet>";
    auto entry = [&](const char *type, const char *id) {
        return QString::fromLatin1(list).arg(QLatin1String(type), QLatin1String(id)).toUtf8();
    };
    server.setResult(QStringLiteral("FEParamGetTiposIva"), entry("IvaTipo", "0005"));
    EXPECT_EQ(soap.FEParamGetTiposIva(auth).Result->ResultGet->front().Id, QStringLiteral("0005"));
    server.setResult(QStringLiteral("FEParamGetTiposOpcional"), entry("OpcionalTipo", "2101"));
    EXPECT_EQ(
        soap.FEParamGetTiposOpcional(auth).Result->ResultGet->front().Desc, QStringLiteral("Uno"));
    server.setResult(QStringLiteral("FEParamGetTiposTributos"), entry("TributoTipo", "99"));
    EXPECT_EQ(soap.FEParamGetTiposTributos(auth).Result->ResultGet->front().Id, 99);
    server.setResult(QStringLiteral("FEParamGetTiposCbte"), entry("CbteTipo", "201"));
    EXPECT_EQ(soap.FEParamGetTiposCbte(auth).Result->ResultGet->front().FchDesde,
        QStringLiteral("20100917"));
    server.setResult(QStringLiteral("FEParamGetTiposDoc"),
        entry("DocTipo", "80") + standin::errorsXml({ { 600, QStringLiteral("Aviso") } }));
    const auto docs = soap.FEParamGetTiposDoc(auth).Result;
    EXPECT_EQ(docs->ResultGet->front().Id, 80);
    EXPECT_EQ(docs->Errors->front().Code, 600);
    // A short id that does not fit is an unreadable answer, not a wrapped number.
    server.setResult(QStringLiteral("FEParamGetTiposTributos"), entry("TributoTipo", "70000"));
    EXPECT_THROW(soap.FEParamGetTiposTributos(auth), TributelError);

    // Each sends the authentication block alone, under its own action (the stand-in checks).
    for (const auto &r : server.requests())
        EXPECT_EQ(standin::outline(r.body),
            (QStringList { "Auth", "Auth/Token=TK", "Auth/Sign=SG", "Auth/Cuit=20123456789" }));
    EXPECT_EQ(server.calls(), 8);
    EXPECT_TRUE(server.problems().isEmpty()) << qPrintable(server.problems().join('\n'));
}
