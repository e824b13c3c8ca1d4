#include "einvoice-server/soapmessage.h"
#include "einvoice-server/wsfev1service.h"
#include "soapstandin.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <cmath>

using namespace tributel;

TEST(SoapDecimals, EachServiceFormat)
{
    struct Case
    {
        double v;
        // Three renderings of one value: the fewest digits that read back as the same double, at
        // most 15 significant digits, and exactly two decimals.
        const char *shortest, *general15, *fixed2;
    };
    // The fixed format rounds halves away from zero by the decimal text: the double nearest 1.005
    // lies slightly below it, so rounding the binary value would give 1.00 and not 1.01. A
    // negative that rounds to zero loses its sign, as -0.001 does. Small values are written
    // without an exponent. The last value lies beyond 2^53, where doubles are 2 apart, so ...567
    // is already stored as ...568 before any formatting.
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
    // Keeps the lower 16 bits and reads them as signed: 65541 is 65536 + 5 and gives 5, while
    // 40000 is above 32767 and gives 40000 - 65536 = -25536.
    EXPECT_EQ(soap::low16(65541), 5);
    EXPECT_EQ(soap::low16(-1), -1);
    EXPECT_EQ(soap::low16(40000), -25536);
    // Cuts toward zero, so -7.9 gives -7 where rounding down would give -8. NaN has no integer
    // part and is refused with an exception.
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
    // The list is optional, so both its presence and its size are settled before it is indexed.
    ASSERT_TRUE(ptos && ptos->size() == 2);
    EXPECT_EQ((*ptos)[0].Nro, 3);
    EXPECT_EQ((*ptos)[0].EmisionTipo, QStringLiteral("CAE - Ws"));
    EXPECT_EQ((*ptos)[1].Bloqueado, QStringLiteral("S"));
    // The second point has no FchBaja element at all and reads as absent. The first does have one,
    // holding the text NULL.
    EXPECT_FALSE((*ptos)[1].FchBaja.has_value());

    const QByteArray list
        = "<ResultGet><%1><Id>%2</Id><Desc>Uno</Desc><FchDesde>20100917</FchDesde>"
          "<FchHasta>NULL</FchHasta></%1></ResultGet>";
    // Builds a one-entry answer. The type name replaces %1 in both the opening and the closing
    // tag, and both arguments go in together, so the text of one is not searched for the other's
    // marker.
    auto entry = [&](const char *type, const char *id) {
        return QString::fromLatin1(list).arg(QLatin1String(type), QLatin1String(id)).toUtf8();
    };
    server.setResult(QStringLiteral("FEParamGetTiposIva"), entry("IvaTipo", "0005"));
    // This id is text, so its leading zeros must survive; read as a number, 0005 would come back
    // as 5.
    EXPECT_EQ(soap.FEParamGetTiposIva(auth).Result->ResultGet->front().Id, QStringLiteral("0005"));
    server.setResult(QStringLiteral("FEParamGetTiposOpcional"), entry("OpcionalTipo", "2101"));
    EXPECT_EQ(
        soap.FEParamGetTiposOpcional(auth).Result->ResultGet->front().Desc, QStringLiteral("Uno"));
    server.setResult(QStringLiteral("FEParamGetTiposTributos"), entry("TributoTipo", "99"));
    EXPECT_EQ(soap.FEParamGetTiposTributos(auth).Result->ResultGet->front().Id, 99);
    server.setResult(QStringLiteral("FEParamGetTiposCbte"), entry("CbteTipo", "201"));
    EXPECT_EQ(soap.FEParamGetTiposCbte(auth).Result->ResultGet->front().FchDesde,
        QStringLiteral("20100917"));
    // The answer carries a result and an error together, and both must be readable: an entry in
    // Errors does not hide the list.
    server.setResult(QStringLiteral("FEParamGetTiposDoc"),
        entry("DocTipo", "80") + standin::errorsXml({ { 600, QStringLiteral("Aviso") } }));
    const auto docs = soap.FEParamGetTiposDoc(auth).Result;
    EXPECT_EQ(docs->ResultGet->front().Id, 80);
    EXPECT_EQ(docs->Errors->front().Code, 600);
    // A short id that does not fit is an unreadable answer, not a wrapped number.
    server.setResult(QStringLiteral("FEParamGetTiposTributos"), entry("TributoTipo", "70000"));
    // 70000 is above 32767, the largest 16-bit value; wrapping would have turned it into 70000 -
    // 65536 = 4464, which looks like a valid id.
    EXPECT_THROW(soap.FEParamGetTiposTributos(auth), TributelError);

    // Each sends the authentication block alone, under its own action (the stand-in checks).
    for (const auto &r : server.requests())
        EXPECT_EQ(standin::outline(r.body),
            (QStringList { "Auth", "Auth/Token=TK", "Auth/Sign=SG", "Auth/Cuit=20123456789" }));
    // Seven operations, with FEParamGetTiposTributos called twice. The refused answer counts too,
    // because its request had been sent before the reading failed.
    EXPECT_EQ(server.calls(), 8);
    EXPECT_TRUE(server.problems().isEmpty()) << qPrintable(server.problems().join('\n'));
}

namespace {

using soap::List;
using soap::Opt;

struct Linea
{
    Opt<QString> Codigo;
    double Cantidad = 0;
};

struct Lugar
{
    QString Calle;
    std::int16_t Numero = 0;
};

// Has one member of each kind the test needs: wide and narrow integers, optional and plain text,
// an optional number, a list of groups and an optional group.
struct Pedido
{
    std::int64_t Id = 0;
    Opt<QString> Nota;
    QString Moneda;
    Opt<std::int64_t> Autorizacion;
    List<Linea> Lineas;
    Opt<Lugar> Entrega;
    std::int32_t Copias = 0;
};

// Writes p inside a root element P and returns the text. No document start is written, so the
// result has no XML declaration and can be compared as a whole string. sendEmpty decides what
// happens to an optional text that is present but empty.
QString escribir(const Pedido &p, const soap::Fields<Pedido> &campos, bool sendEmpty)
{
    QString out;
    QXmlStreamWriter x(&out);
    x.writeStartElement(QStringLiteral("P"));
    soap::Writer w(x, sendEmpty);
    soap::writeFields(w, p, campos);
    x.writeEndElement();
    return out;
}

} // namespace

// A message table writes its elements in the table's order, each by its member's kind, and reads
// them back by name: absent texts stay absent, absent numbers read as 0.
TEST(SoapFields, WriteInOrderAndReadBackByName)
{
    // The tables for the nested groups come first because the table for Pedido takes them as
    // arguments. A list entry needs two names, the wrapper Lineas and the repeated element Linea.
    const soap::Fields<Linea> linea { { "Codigo", &Linea::Codigo },
        { "Cantidad", &Linea::Cantidad } };
    const soap::Fields<Lugar> lugar { { "Calle", &Lugar::Calle }, { "Numero", &Lugar::Numero } };
    const soap::Fields<Pedido> campos { { "Id", &Pedido::Id }, { "Nota", &Pedido::Nota },
        { "Moneda", &Pedido::Moneda }, { "Autorizacion", &Pedido::Autorizacion },
        { "Lineas", "Linea", &Pedido::Lineas, linea }, { "Entrega", &Pedido::Entrega, lugar },
        { "Copias", &Pedido::Copias } };

    Pedido p;
    // This is 2^53 + 1, which a double cannot hold; it would come out as ...992 if the integer
    // were converted through one on the way.
    p.Id = 9007199254740993;
    // Present but empty, which is not the same as std::nullopt: only the present text can appear
    // when empty texts are sent.
    p.Nota = QString();
    // Lineas starts out absent and is not created here first; append takes care of that.
    soap::append(p.Lineas, Linea { QStringLiteral("A1"), 2.5 });
    soap::append(p.Lineas, Linea { std::nullopt, 0.1 + 0.2 });
    p.Copias = -3;
    // An empty optional text is left out unless the binding sends empty texts; a plain text is
    // always written; absent optionals (number, group) are left out.
    EXPECT_EQ(escribir(p, campos, false),
        QStringLiteral("<P><Id>9007199254740993</Id><Moneda></Moneda><Lineas><Linea><Codigo>A1"
                       "</Codigo><Cantidad>2.5</Cantidad></Linea><Linea><Cantidad>"
                       "0.30000000000000004</Cantidad></Linea></Lineas><Copias>-3</Copias></P>"));
    EXPECT_TRUE(escribir(p, campos, true).contains(QStringLiteral("<Nota></Nota>")));

    p.Nota = QStringLiteral("urgente");
    p.Moneda = QStringLiteral("PES");
    // Zero is a value here, not an absence, so the element must be written and must read back as
    // 0.
    p.Autorizacion = 0;
    p.Entrega = Lugar { QStringLiteral("Mitre"), 1250 };
    const QString xml = escribir(p, campos, false);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Nota>urgente</Nota><Moneda>PES</Moneda>"
                                            "<Autorizacion>0</Autorizacion><Lineas>")));
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "</Lineas><Entrega><Calle>Mitre</Calle><Numero>1250</Numero></Entrega><Copias>")));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    // The same table serves both directions, so a field's element name is stated in one place.
    const Pedido r = soap::readFields(doc.documentElement(), campos);
    EXPECT_EQ(r.Id, p.Id);
    EXPECT_EQ(r.Nota, p.Nota);
    EXPECT_EQ(r.Moneda, p.Moneda);
    // Compared with an optional holding 0, so an absent number would fail here.
    EXPECT_EQ(r.Autorizacion, std::optional<std::int64_t>(0));
    ASSERT_TRUE(r.Lineas && r.Lineas->size() == 2);
    EXPECT_EQ((*r.Lineas)[0].Codigo, QStringLiteral("A1"));
    EXPECT_FALSE((*r.Lineas)[1].Codigo.has_value());
    // Exact equality is right for this double: the text was 0.30000000000000004, which has enough
    // digits to restore the same value.
    EXPECT_EQ((*r.Lineas)[1].Cantidad, 0.1 + 0.2);
    ASSERT_TRUE(r.Entrega.has_value());
    EXPECT_EQ(r.Entrega->Calle, QStringLiteral("Mitre"));
    EXPECT_EQ(r.Entrega->Numero, 1250);
    EXPECT_EQ(r.Copias, -3);

    // Absent elements: texts and groups stay absent, numbers read as 0; a number that does not
    // fit its member is refused.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<P><Moneda>USD</Moneda></P>")));
    // Only Moneda is present. Id has no optional wrapper and falls back to 0, while Autorizacion
    // can say that it was missing.
    const Pedido vacio = soap::readFields(doc.documentElement(), campos);
    EXPECT_EQ(vacio.Id, 0);
    EXPECT_FALSE(vacio.Nota.has_value());
    EXPECT_FALSE(vacio.Autorizacion.has_value());
    EXPECT_FALSE(vacio.Lineas.has_value());
    EXPECT_FALSE(vacio.Entrega.has_value());
    ASSERT_TRUE(doc.setContent(
        QStringLiteral("<P><Entrega><Calle>X</Calle><Numero>40000</Numero></Entrega></P>")));
    // Numero holds 16 bits, so 40000 does not fit. The exception starts inside the nested Entrega
    // group and ends the reading of the whole message, so no half-filled Pedido is returned.
    EXPECT_THROW(soap::readFields(doc.documentElement(), campos), TributelError);
}
