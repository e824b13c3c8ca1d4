#include "servicetest.h"

using namespace platform::com;
using namespace tributel;

namespace {

class Wsmtxca : public standin::ServiceTest<Iwsmtxca>
{
protected:
    Wsmtxca()
        : ServiceTest(standin::wsmtxcaSpec(), CLSID_wsmtxca, IID_Iwsmtxca)
    { }

    // Starts a voucher with fixed amounts, so a test names just the argument it varies. An empty
    // desde stands for a voucher without a service start date.
    HRESULT agregaFactura(std::int32_t tipo = 1, const QString &fecha = QStringLiteral("20240131"),
        double otros = 0, const QString &desde = QString())
    {
        // Several values are deliberately not in their sent form: the number 150.9 goes out as
        // 150, the total 1210.5 as 1210.50 and the rate 17.4567 as 17.46.
        return obj->AgregaFactura(tipo, 2, 150.9, fecha, 80, 30712345674.0, 1000, 0, 0, 1000, otros,
            1210.5, QStringLiteral("PES"), 17.4567, QString(), 1, desde, QStringLiteral("20240229"),
            QStringLiteral("20240215"));
    }
    // Fits the cases where the call itself succeeds and the outcome is in the flag. Where
    // Autorizar is expected to return a failure code, tests call it directly, because the S_OK
    // check here would fail them.
    bool autorizar()
    {
        VariantBool ok = VARIANT_FALSE;
        EXPECT_EQ(obj->Autorizar(&ok), S_OK) << qPrintable(lastFailure());
        return ok == VARIANT_TRUE;
    }
};

// Builds the authorisation reply for a result of A, O or R. Passing an empty cae drops that
// element while the due date stays, and extra goes after the voucher block, which is where the
// error and observation lists belong.
QByteArray answer(const QByteArray &resultado, const QByteArray &extra = {},
    const QByteArray &cae = "<CAE>64123456789012</CAE>")
{
    return "<resultado>" + resultado
        + "</resultado><comprobanteResponse><cuit>20123456789</cuit>"
          "<codigoTipoComprobante>1</codigoTipoComprobante><numeroPuntoVenta>2</numeroPuntoVenta>"
          "<numeroComprobante>150</numeroComprobante><fechaEmision>2024-01-31</fechaEmision>"
        + cae + "<fechaVencimientoCAE>2024-02-10</fechaVencimientoCAE></comprobanteResponse>"
        + extra;
}

// Builds a list of code and text pairs under the given element name, used for errors and
// observations alike. The text is escaped, so a description may hold markup characters.
QByteArray codigos(const char *list, const std::vector<std::pair<int, QString>> &entries)
{
    QByteArray x = "<" + QByteArray(list) + ">";
    for (const auto &[code, text] : entries)
        x += "<codigoDescripcion><codigo>" + QByteArray::number(code) + "</codigo><descripcion>"
            + standin::xmlEscape(text) + "</descripcion></codigoDescripcion>";
    return x + "</" + QByteArray(list) + ">";
}

} // namespace

// The first voucher fills every optional list, the second leaves parts out, and both go through
// the same object to show that nothing of the first leaks into the second.
TEST_F(Wsmtxca, RequestKeepsElementOrderPresenceAndTwoDecimals)
{
    ASSERT_EQ(agregaFactura(1, QStringLiteral("20240131"), 0.5), S_OK);
    // The lists are added as item, VAT, tax, associated voucher, but the expected request has them
    // as associated vouchers, taxes, items, VAT subtotals. The order of the calls must not decide
    // the order of the elements.
    ASSERT_EQ(obj->AgregaItem(1, QStringLiteral("7790001000012"), QStringLiteral("A1"),
                  QStringLiteral("Yerba 1 kg"), 2, 7, 500, 0, 5, 21, 1210),
        S_OK);
    ASSERT_EQ(obj->AgregaIVA(5, 210), S_OK);
    ASSERT_EQ(obj->AgregaTributo(99, QStringLiteral("Tasa municipal"), 1000, 0.5), S_OK);
    // The point of sale is cut to 16 bits: 65538 is 65536 + 2, so 2 is sent. The voucher number
    // loses its fraction, 149.9 becoming 149.
    ASSERT_EQ(obj->AgregaCompAsoc(3, 65538, 149.9), S_OK);
    // Credentials set after the voucher was built are those sent.
    ASSERT_EQ(obj->put_Token(QStringLiteral("TARDE")), S_OK);
    server.setResult(QStringLiteral("autorizarComprobante"), answer("A"));
    ASSERT_TRUE(autorizar());
    QString op;
    // The whole list is compared, so an extra, missing or moved element fails the test. Elements
    // holding others appear as a bare path, those with a value as path=value. No
    // fechaServicioDesde is listed because the start date was left empty.
    EXPECT_EQ(lastRequest(&op),
        (QStringList { "authRequest", "authRequest/token=TARDE", "authRequest/sign=SG",
            "authRequest/cuitRepresentada=20123456789", "comprobanteCAERequest",
            "comprobanteCAERequest/codigoTipoComprobante=1",
            "comprobanteCAERequest/numeroPuntoVenta=2",
            "comprobanteCAERequest/numeroComprobante=150",
            "comprobanteCAERequest/fechaEmision=2024-01-31",
            "comprobanteCAERequest/codigoTipoDocumento=80",
            "comprobanteCAERequest/numeroDocumento=30712345674",
            "comprobanteCAERequest/importeGravado=1000.00",
            "comprobanteCAERequest/importeNoGravado=0.00",
            "comprobanteCAERequest/importeExento=0.00",
            "comprobanteCAERequest/importeSubtotal=1000.00",
            "comprobanteCAERequest/importeOtrosTributos=0.50",
            "comprobanteCAERequest/importeTotal=1210.50", "comprobanteCAERequest/codigoMoneda=PES",
            "comprobanteCAERequest/cotizacionMoneda=17.46",
            "comprobanteCAERequest/codigoConcepto=1",
            "comprobanteCAERequest/fechaServicioHasta=2024-02-29",
            "comprobanteCAERequest/fechaVencimientoPago=2024-02-15",
            "comprobanteCAERequest/arrayComprobantesAsociados",
            "comprobanteCAERequest/arrayComprobantesAsociados/comprobanteAsociado",
            "comprobanteCAERequest/arrayComprobantesAsociados/comprobanteAsociado/"
            "codigoTipoComprobante=3",
            "comprobanteCAERequest/arrayComprobantesAsociados/comprobanteAsociado/"
            "numeroPuntoVenta=2",
            "comprobanteCAERequest/arrayComprobantesAsociados/comprobanteAsociado/"
            "numeroComprobante=149",
            "comprobanteCAERequest/arrayOtrosTributos",
            "comprobanteCAERequest/arrayOtrosTributos/otroTributo",
            "comprobanteCAERequest/arrayOtrosTributos/otroTributo/codigo=99",
            "comprobanteCAERequest/arrayOtrosTributos/otroTributo/descripcion=Tasa municipal",
            "comprobanteCAERequest/arrayOtrosTributos/otroTributo/baseImponible=1000.00",
            "comprobanteCAERequest/arrayOtrosTributos/otroTributo/importe=0.50",
            "comprobanteCAERequest/arrayItems", "comprobanteCAERequest/arrayItems/item",
            "comprobanteCAERequest/arrayItems/item/unidadesMtx=1",
            "comprobanteCAERequest/arrayItems/item/codigoMtx=7790001000012",
            "comprobanteCAERequest/arrayItems/item/codigo=A1",
            "comprobanteCAERequest/arrayItems/item/descripcion=Yerba 1 kg",
            "comprobanteCAERequest/arrayItems/item/cantidad=2.00",
            "comprobanteCAERequest/arrayItems/item/codigoUnidadMedida=7",
            "comprobanteCAERequest/arrayItems/item/precioUnitario=500.00",
            "comprobanteCAERequest/arrayItems/item/importeBonificacion=0.00",
            "comprobanteCAERequest/arrayItems/item/codigoCondicionIVA=5",
            "comprobanteCAERequest/arrayItems/item/importeIVA=21.00",
            "comprobanteCAERequest/arrayItems/item/importeItem=1210.00",
            "comprobanteCAERequest/arraySubtotalesIVA",
            "comprobanteCAERequest/arraySubtotalesIVA/subtotalIVA",
            "comprobanteCAERequest/arraySubtotalesIVA/subtotalIVA/codigo=5",
            "comprobanteCAERequest/arraySubtotalesIVA/subtotalIVA/importe=210.00" }));
    // The reply is planted under the operation name, whereas the recorded name is that of the
    // request element, with its Request suffix.
    EXPECT_EQ(op, QStringLiteral("autorizarComprobanteRequest"));

    // Letter B: the items carry no VAT amount; no other taxes: no element.
    ASSERT_EQ(agregaFactura(6, QStringLiteral("20240131"), -1, QStringLiteral("20240101")), S_OK);
    // The empty second argument must leave out codigoMtx altogether, not send it empty. The VAT
    // amount of 21 is passed all the same, so its absence from the request comes from the voucher
    // type, 6 instead of 1.
    ASSERT_EQ(obj->AgregaItem(1, QString(), QStringLiteral("A1"), QStringLiteral("Yerba"), 1, 7,
                  121, 0, 5, 21, 121),
        S_OK);
    ASSERT_TRUE(autorizar());
    const QStringList sent = lastRequest();
    const QString all = sent.join(QLatin1Char('\n'));
    // Searching the joined text finds the name at whatever depth it might appear, not just at one
    // expected path.
    EXPECT_FALSE(all.contains(QStringLiteral("importeIVA")));
    // This voucher was started with -1 for other taxes, which must suppress the element. The 0.50
    // of the previous voucher must not reappear either.
    EXPECT_FALSE(all.contains(QStringLiteral("importeOtrosTributos")));
    EXPECT_FALSE(all.contains(QStringLiteral("codigoMtx")));
    EXPECT_TRUE(
        sent.contains(QStringLiteral("comprobanteCAERequest/fechaServicioDesde=2024-01-01")));
    // Counts the bare item paths, one for each item element, since the children have longer paths.
    // Two would mean that starting a voucher had kept the items of the one before.
    EXPECT_EQ(sent.count(QStringLiteral("comprobanteCAERequest/arrayItems/item")), 1);
}

// Covers calls made before a voucher exists and dates that cannot be read, then shows that a
// refused AgregaFactura leaves the current voucher alone.
TEST_F(Wsmtxca, BadDatesAndOrderOfCallsAreRefused)
{
    EXPECT_EQ(obj->AgregaItem(1, {}, {}, {}, 1, 7, 1, 0, 5, 0, 1), E_UNEXPECTED);
    EXPECT_EQ(obj->AgregaIVA(5, 1), E_UNEXPECTED);
    EXPECT_EQ(obj->AgregaTributo(1, {}, 1, 1), E_UNEXPECTED);
    EXPECT_EQ(obj->AgregaCompAsoc(1, 1, 1), E_UNEXPECTED);
    // Without a voucher the Agrega calls fail with E_UNEXPECTED, but Autorizar returns S_OK with a
    // false flag and error code -1. The server must not have been contacted at all.
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), -1);
    EXPECT_EQ(server.calls(), 0);

    ASSERT_EQ(agregaFactura(1), S_OK);
    // In order: separators, a day February does not have, seven digits, a letter in the last
    // place, and nothing. An empty issue date is refused, although an empty service start date is
    // accepted.
    for (const char *bad : { "2024-01-31", "20240230", "2024013", "2024013a", "" }) {
        EXPECT_EQ(agregaFactura(1, QLatin1String(bad)), E_UNEXPECTED) << bad;
        EXPECT_TRUE(lastFailure().startsWith(QStringLiteral("La fecha"))) << bad;
    }
    // The issue date is valid here, so the refusal must come from the service start date, whose
    // month is 13.
    EXPECT_EQ(
        agregaFactura(1, QStringLiteral("20240131"), 0, QStringLiteral("20241301")), E_UNEXPECTED);
    // The voucher started before the refused ones is still the one sent.
    server.setResult(QStringLiteral("autorizarComprobante"), answer("A"));
    ASSERT_TRUE(autorizar());
    EXPECT_TRUE(
        lastRequest().contains(QStringLiteral("comprobanteCAERequest/fechaEmision=2024-01-31")));
}

// Takes one object through a rejection, an approval, a second rejection and a fault. The sequence
// matters, as each step also checks that the values of the step before have been replaced. The
// voucher is not rebuilt in between, so it stays available after being sent.
TEST_F(Wsmtxca, ApprovalsObservationsRejectionsAndFaults)
{
    ASSERT_EQ(agregaFactura(), S_OK);
    server.setResult(QStringLiteral("autorizarComprobante"),
        answer("R",
            codigos("arrayErrores",
                { { 102, QStringLiteral("Importe total erróneo") },
                    { 103, QStringLiteral("Otro") } }),
            QByteArray()));
    // A rejection that carries errors is a normal outcome: the call returns S_OK and the flag is
    // false. Of the two errors, the first is the one reported.
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), 102);
    EXPECT_EQ(errorDesc(), QStringLiteral("Importe total erróneo"));
    EXPECT_EQ(get(&Iwsmtxca::get_SFResultado), QStringLiteral("R"));
    // The reply had no CAE element, and the property then reads 0 rather than empty.
    EXPECT_EQ(get(&Iwsmtxca::get_SFCAE), QStringLiteral("0"));

    // An approval with observations resets the error; O counts as accepted.
    server.setResult(QStringLiteral("autorizarComprobante"),
        answer("O",
            codigos("arrayObservaciones",
                { { 11, QStringLiteral("Primera") }, { 12, QStringLiteral("Segunda") } })));
    ASSERT_TRUE(autorizar());
    EXPECT_EQ(errorCode(), 0);
    EXPECT_TRUE(errorDesc().isEmpty());
    // The property turns O into A, while AutorizarRespuesta below hands back the O as received.
    EXPECT_EQ(get(&Iwsmtxca::get_SFResultado), QStringLiteral("A"));
    // Dates come back in the compact form the callers also pass in: 2024-02-10 is read as
    // 20240210.
    EXPECT_EQ(get(&Iwsmtxca::get_SFVencimiento), QStringLiteral("20240210"));
    EXPECT_EQ(get(&Iwsmtxca::get_SFCAE), QStringLiteral("64123456789012"));
    QString cae, venc, res, obs;
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(QStringList({ cae, venc, res }), (QStringList { "64123456789012", "20240210", "O" }));
    ASSERT_EQ(obj->AutorizarRespuestaObs(&obs), S_OK);
    // The reply held two observations; just the first is returned.
    EXPECT_EQ(obs, QStringLiteral("Primera"));

    // A rejection without a reason, a fault with the service's exception text.
    server.setResult(QStringLiteral("autorizarComprobante"), answer("R"));
    // With no error list to report, the same R becomes a failure code instead of a false flag. The
    // result and due date of the reply are stored even so.
    EXPECT_EQ(obj->Autorizar(&ok), E_UNEXPECTED);
    EXPECT_EQ(get(&Iwsmtxca::get_SFResultado), QStringLiteral("R"));
    EXPECT_EQ(get(&Iwsmtxca::get_SFVencimiento), QStringLiteral("20240210"));
    server.setFault(QStringLiteral("autorizarComprobante"), QStringLiteral("Fault occurred"),
        "<ser:exceptionResponse xmlns:ser=\"http://impl.service.wsmtxca.afip.gov.ar/service/\">"
        "<exception>Token vencido</exception></ser:exceptionResponse>");
    EXPECT_EQ(obj->Autorizar(&ok), E_UNEXPECTED);
    // The text inside the fault detail takes precedence over the general fault string, "Fault
    // occurred".
    EXPECT_EQ(lastFailure(), QStringLiteral("Token vencido"));
    // After a fault the last answer can still be asked for, with a false flag. The CAE is now
    // empty, unlike the 0 left by a rejection without one.
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(get(&Iwsmtxca::get_SFCAE).isEmpty());
}

// Covers the last authorised number and the lookup of a single voucher, each with a found and a
// failing reply.
TEST_F(Wsmtxca, LastNumberAndVoucherQuery)
{
    // One reply and what RecuperaLastCMP must make of it. A code of 0 means that the error code is
    // not checked for that case.
    struct Case
    {
        QByteArray answer;
        bool ok;
        double cmp;
        int code;
    };
    // Error 1502 counts as success with number 0, so a caller adding one gets 1 for the first
    // voucher. Error 1503 is a real failure, and there the caller's number stays as it was.
    const Case cases[] = {
        { "<numeroComprobante>150</numeroComprobante>", true, 150, 0 },
        { codigos("arrayErrores", { { 1502, QStringLiteral("Sin comprobantes") } }), true, 0, 0 },
        { codigos("arrayErrores", { { 1503, QStringLiteral("Punto de venta inválido") } }), false,
            -5, 1503 },
    };
    for (const Case &c : cases) {
        server.setResult(QStringLiteral("consultarUltimoComprobanteAutorizado"), c.answer);
        // An impossible voucher number, so the failing case can tell an untouched out parameter
        // from one set to 0.
        double cmp = -5;
        VariantBool ok = VARIANT_FALSE;
        // The point of sale comes first here and the voucher type second, the reverse of
        // CmpConsultar. The request check after the loop would catch a swap, as the two values
        // differ.
        ASSERT_EQ(obj->RecuperaLastCMP(2, 1, &cmp, &ok), S_OK);
        EXPECT_EQ(ok == VARIANT_TRUE, c.ok) << c.answer.constData();
        EXPECT_EQ(cmp, c.cmp) << c.answer.constData();
        if (c.code) {
            EXPECT_EQ(errorCode(), c.code);
        }
    }
    EXPECT_EQ(
        standin::under(lastRequest(), QStringLiteral("consultaUltimoComprobanteAutorizadoRequest")),
        (QStringList { "codigoTipoComprobante=1", "numeroPuntoVenta=2" }));

    // The query hands back the authorisation's due date, not the issue date.
    server.setResult(QStringLiteral("consultarComprobante"),
        "<comprobante><codigoTipoComprobante>1</codigoTipoComprobante>"
        "<numeroPuntoVenta>2</numeroPuntoVenta><numeroComprobante>150</numeroComprobante>"
        "<fechaEmision>2024-01-31</fechaEmision><codigoTipoAutorizacion>A</codigoTipoAutorizacion>"
        "<codigoAutorizacion>64123456789012</codigoAutorizacion>"
        "<fechaVencimiento>2024-02-10</fechaVencimiento></comprobante>");
    QString cae, venc;
    VariantBool ok = VARIANT_FALSE;
    // The fraction is dropped from the number here as well: 150.9 is looked up as 150.
    ASSERT_EQ(obj->CmpConsultar(1, 2, 150.9, &cae, &venc, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(cae, QStringLiteral("64123456789012"));
    EXPECT_EQ(venc, QStringLiteral("20240210"));
    EXPECT_EQ(standin::under(lastRequest(), QStringLiteral("consultaComprobanteRequest")),
        (QStringList { "codigoTipoComprobante=1", "numeroPuntoVenta=2", "numeroComprobante=150" }));
    // This variant returns just the flag and leaves the data in the SFCmpConsultar properties.
    ASSERT_EQ(obj->SFCmpConsultar(1, 2, 150, &ok), S_OK);
    EXPECT_EQ(get(&Iwsmtxca::get_SFCmpConsultarVencimiento), QStringLiteral("20240210"));

    server.setResult(QStringLiteral("consultarComprobante"),
        codigos("arrayErrores", { { 1504, QStringLiteral("No existe") } }));
    // Follows a successful lookup on purpose: the CAE found then must be gone after a failed one,
    // not left for the caller to take as the answer.
    ASSERT_EQ(obj->SFCmpConsultar(1, 2, 151, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(get(&Iwsmtxca::get_SFCmpConsultarCAE).isEmpty());
    EXPECT_EQ(errorCode(), 1504);
}

// Checks the names and ids a script or late-bound client depends on, then authorises a voucher
// entirely through IDispatch.
TEST_F(Wsmtxca, LateBindingReachesEveryMemberByItsDispatchId)
{
    auto *d = static_cast<IDispatch *>(obj.get());
    // Clients may have these ids compiled in, so an existing number must not change when members
    // are added or reordered.
    const std::pair<const char *, DispId> ids[] = { { "AgregaFactura", 101 }, { "login", 102 },
        { "AgregaTributo", 208 }, { "AgregaIVA", 209 }, { "AgregaCompAsoc", 210 },
        { "AgregaItem", 201 }, { "Autorizar", 103 }, { "AutorizarRespuesta", 110 },
        { "ErrorCode", 104 }, { "ErrorDesc", 105 }, { "URL", 107 }, { "CUIT", 108 },
        { "RecuperaLastCMP", 112 }, { "AutorizarRespuestaObs", 202 }, { "Token", 203 },
        { "Sign", 204 }, { "SFCmpConsultar", 218 }, { "SFCmpConsultarCAE", 219 },
        { "SFCmpConsultarVencimiento", 220 }, { "SFRecuperaLastCMP", 221 }, { "SFLastCMP", 222 },
        { "SFCAE", 223 }, { "SFVencimiento", 224 }, { "SFResultado", 225 }, { "CmpConsultar", 228 },
        { "XMLRequest", 229 }, { "XMLResponse", 230 } };
    for (const auto &[name, id] : ids) {
        DispId got = 0;
        EXPECT_EQ(d->GetIDsOfNames(GUID_NULL, { QLatin1String(name) }, 1033, &got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(d->GetTypeInfo(0, 0, &ti), S_OK);
    // Type information lists the getter and setter of a property as separate functions under one
    // id, so this total can exceed the number of names above.
    EXPECT_EQ(ti->GetInterfaceDesc()->funcs.size(), 31u);
    // GetTypeInfo hands over a reference, which the caller has to release.
    ti->Release();

    QVariant result;
    // Arguments go in declaration order. The service and payment dates are empty here, which must
    // also be accepted.
    QVariantList args { 1, 2, 150.0, QStringLiteral("20240131"), 80, 30712345674.0, 1000.0, 0.0,
        0.0, 1000.0, 0.0, 1210.0, QStringLiteral("PES"), 1.0, QString(), 1, QString(), QString(),
        QString() };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("AgregaFactura"), DISPATCH_METHOD, args, &result),
        S_OK);
    args = { 5, 210.0 };
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("AgregaIVA"), DISPATCH_METHOD, args, &result),
        S_OK);
    server.setResult(QStringLiteral("autorizarComprobante"), answer("A"));
    args.clear();
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("Autorizar"), DISPATCH_METHOD, args, &result),
        S_OK);
    // The flag that is an out parameter in the direct call arrives as the return value in a
    // late-bound one.
    EXPECT_EQ(result, QVariant(true));
    EXPECT_TRUE(lastRequest().contains(
        QStringLiteral("comprobanteCAERequest/arraySubtotalesIVA/subtotalIVA/importe=210.00")));
    // Three empty places for the out parameters, which the call fills in; the fourth, the flag,
    // goes to result.
    args = { QVariant(), QVariant(), QVariant() };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("AutorizarRespuesta"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(args, (QVariantList { "64123456789012", "20240210", "A" }));
    for (const auto &[name, value] : { std::pair { "SFCAE", "64123456789012" },
             std::pair { "SFVencimiento", "20240210" }, std::pair { "SFResultado", "A" } }) {
        // The list still holds the three values from the call above, and a property read takes no
        // arguments.
        args.clear();
        ASSERT_EQ(
            standin::invokeByName(d, QLatin1String(name), DISPATCH_PROPERTYGET, args, &result),
            S_OK);
        EXPECT_EQ(result.toString(), QLatin1String(value)) << name;
    }
}
