#include "servicetest.h"

using namespace platform::com;
using namespace tributel;

namespace {

class Wsbfev1 : public standin::ServiceTest<Iwsbfev1>
{
protected:
    Wsbfev1()
        : ServiceTest(standin::wsbfev1Spec(), CLSID_wsbfev1, IID_Iwsbfev1)
    { }

    void agregaFactura(const QString &moneda = QStringLiteral("PES"))
    {
        // The odd arguments show how numbers are converted on the way out. The identifier 12.9 is
        // sent as 12, the document number loses its .9 and voucher 88.7 becomes 88. The zone 65537
        // keeps its low 16 bits and arrives as 1 (65537 - 65536), while the point of sale 70000
        // passes unchanged. The sum 0.1 + 0.2 shows that amounts are sent with full double
        // precision. A failed ASSERT here returns from this helper only, and the calling test goes
        // on.
        ASSERT_EQ(obj->AgregaFactura(12.9, 80, 30712345674.9, 65537, 1, 70000, 88.7, 1210.5, 0,
                      1000, 210, 0, 0, 0.1 + 0.2, 0, 0, 0.5, moneda, 1, QStringLiteral("20261214")),
            S_OK);
    }
    bool autorizar()
    {
        VariantBool ok = VARIANT_FALSE;
        // A refusal by the service still returns S_OK and shows in ok, so a failing HRESULT here
        // is a test failure and its description is printed.
        EXPECT_EQ(obj->Autorizar(&ok), S_OK) << qPrintable(lastFailure());
        return ok == VARIANT_TRUE;
    }
};

// Holds no BFEErr element, so a test that needs one appends the result of err() to it.
const QByteArray kApproval
    = "<BFEResultAuth><Id>12</Id><Cuit>20123456789</Cuit><Cae>61234567890123</Cae>"
      "<Fch_venc_Cae>20261224</Fch_venc_Cae><Fch_cbte>20261214</Fch_cbte><Resultado>A</Resultado>"
      "<Reproceso>S</Reproceso><Obs>Bono fiscal observado</Obs></BFEResultAuth>";

// The message is inserted without XML escaping, so it must not contain markup characters.
QByteArray err(int code, const QByteArray &msg)
{
    return "<BFEErr><ErrCode>" + QByteArray::number(code) + "</ErrCode><ErrMsg>" + msg
        + "</ErrMsg></BFEErr>";
}

} // namespace

TEST_F(Wsbfev1, RequestKeepsElementOrderAndLeavesEmptyTextsOut)
{
    // An optional can be added before the voucher itself; the request still places Opcionales
    // after the voucher's own fields.
    ASSERT_EQ(obj->AgregaOpcional(QStringLiteral("1"), QStringLiteral("Proyecto 7")), S_OK);
    // With an empty currency the expected list goes from Imp_internos straight to Imp_moneda_ctz,
    // with no Imp_moneda_Id between them.
    agregaFactura(QString());
    // The empty second argument leaves Pro_codigo_sec out of this item, while the second item has
    // it. The last argument 65541 is cut to 16 bits and sent as Iva_id 5 (65541 - 65536).
    ASSERT_EQ(obj->AgregaItem(QStringLiteral("8471.30.12"), QString(), QStringLiteral("Notebook"),
                  2, 7, 500.25, 0, 1000.5, 65541),
        S_OK);
    ASSERT_EQ(obj->AgregaItem(QStringLiteral("8528.72.00"), QStringLiteral("S1"),
                  QStringLiteral("Monitor"), 1, 7, 210, 10, 200, 5),
        S_OK);
    server.setResult(QStringLiteral("BFEAuthorize"), kApproval);
    ASSERT_TRUE(autorizar());
    QString op;
    // Comparing the whole list checks the order of the elements and also that none is missing or
    // extra. A parent element appears as a bare path, an element with text as path=value, and a
    // repeated element such as Item repeats its path.
    EXPECT_EQ(lastRequest(&op),
        (QStringList { "Auth", "Auth/Token=TK", "Auth/Sign=SG", "Auth/Cuit=20123456789", "Cmp",
            "Cmp/Id=12", "Cmp/Tipo_doc=80", "Cmp/Nro_doc=30712345674", "Cmp/Zona=1",
            "Cmp/Tipo_cbte=1", "Cmp/Punto_vta=70000", "Cmp/Cbte_nro=88", "Cmp/Imp_total=1210.5",
            "Cmp/Imp_tot_conc=0", "Cmp/Imp_neto=1000", "Cmp/Impto_liq=210", "Cmp/Impto_liq_rni=0",
            "Cmp/Imp_op_ex=0", "Cmp/Imp_perc=0.30000000000000004", "Cmp/Imp_iibb=0",
            "Cmp/Imp_perc_mun=0", "Cmp/Imp_internos=0.5", "Cmp/Imp_moneda_ctz=1",
            "Cmp/Fecha_cbte=20261214", "Cmp/Opcionales", "Cmp/Opcionales/Opcional",
            "Cmp/Opcionales/Opcional/Id=1", "Cmp/Opcionales/Opcional/Valor=Proyecto 7", "Cmp/Items",
            "Cmp/Items/Item", "Cmp/Items/Item/Pro_codigo_ncm=8471.30.12",
            "Cmp/Items/Item/Pro_ds=Notebook", "Cmp/Items/Item/Pro_qty=2",
            "Cmp/Items/Item/Pro_umed=7", "Cmp/Items/Item/Pro_precio_uni=500.25",
            "Cmp/Items/Item/Imp_bonif=0", "Cmp/Items/Item/Imp_total=1000.5",
            "Cmp/Items/Item/Iva_id=5", "Cmp/Items/Item", "Cmp/Items/Item/Pro_codigo_ncm=8528.72.00",
            "Cmp/Items/Item/Pro_codigo_sec=S1", "Cmp/Items/Item/Pro_ds=Monitor",
            "Cmp/Items/Item/Pro_qty=1", "Cmp/Items/Item/Pro_umed=7",
            "Cmp/Items/Item/Pro_precio_uni=210", "Cmp/Items/Item/Imp_bonif=10",
            "Cmp/Items/Item/Imp_total=200", "Cmp/Items/Item/Iva_id=5" }));
    EXPECT_EQ(op, QStringLiteral("BFEAuthorize"));

    // Reset starts the next voucher with the credentials of that moment; the last answer
    // stays readable until the next Autorizar.
    ASSERT_EQ(obj->put_Token(QStringLiteral("TK2")), S_OK);
    // TK2 is set before Reset and TK3 after it. The next request carries TK2, so the credentials
    // are captured at Reset and a later put_Token does not alter the pending request.
    ASSERT_EQ(obj->Reset(), S_OK);
    QString cae, venc, res, rep;
    VariantBool found = VARIANT_FALSE;
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    EXPECT_EQ(cae, QStringLiteral("61234567890123"));
    ASSERT_EQ(obj->put_Token(QStringLiteral("TK3")), S_OK);
    // Uses the default currency, so Imp_moneda_Id is present this time. Items and optionals of the
    // previous voucher were dropped by Reset, and their empty containers are not sent.
    agregaFactura();
    ASSERT_TRUE(autorizar());
    const QStringList sent = lastRequest();
    EXPECT_TRUE(sent.contains(QStringLiteral("Auth/Token=TK2")));
    EXPECT_TRUE(sent.contains(QStringLiteral("Cmp/Imp_moneda_Id=PES")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Cmp/Items")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Cmp/Opcionales")));
}

TEST_F(Wsbfev1, AuthorisationOutcomes)
{
    // With nothing pending the call is refused locally: S_OK, a false result, code -1 and no
    // request to the server.
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), -1);
    EXPECT_EQ(server.calls(), 0);

    agregaFactura();
    // Without an error element the authorisation counts as a success.
    server.setResult(QStringLiteral("BFEAuthorize"), kApproval);
    ASSERT_TRUE(autorizar());
    EXPECT_EQ(get(&Iwsbfev1::get_SFCAE), QStringLiteral("61234567890123"));
    EXPECT_EQ(get(&Iwsbfev1::get_SFVencimiento), QStringLiteral("20261224"));
    EXPECT_EQ(get(&Iwsbfev1::get_SFResultado), QStringLiteral("A"));
    EXPECT_EQ(get(&Iwsbfev1::get_SFReproceso), QStringLiteral("S"));
    QString obs;
    ASSERT_EQ(obj->AutorizarRespuestaObs(&obs), S_OK);
    EXPECT_EQ(obs, QStringLiteral("Bono fiscal observado"));

    server.setResult(QStringLiteral("BFEAuthorize"),
        "<BFEResultAuth><Resultado>R</Resultado></BFEResultAuth>" + err(1012, "Zona inválida"));
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), 1012);
    EXPECT_EQ(errorDesc(), QStringLiteral("Zona inválida"));
    // The refused answer has no Cae, and the stored property still holds the one from the earlier
    // approval. AutorizarRespuesta below reads the latest answer instead, which gives found false
    // and the result R.
    EXPECT_EQ(get(&Iwsbfev1::get_SFCAE), QStringLiteral("61234567890123"));
    QString cae, venc, res, rep;
    VariantBool found = VARIANT_TRUE;
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(res, QStringLiteral("R"));

    // An error element with code 0 means success, so its presence alone must not turn an approval
    // into a refusal.
    server.setResult(QStringLiteral("BFEAuthorize"), kApproval + err(0, "OK"));
    ASSERT_TRUE(autorizar());
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    EXPECT_EQ(found, VARIANT_TRUE);
    // A success does not clear the error of an earlier call, so ErrorCode cannot be used to tell
    // whether the latest call worked.
    EXPECT_EQ(errorCode(), 1012);
}

TEST_F(Wsbfev1, QueriesAndAMissingVoucher)
{
    server.setResult(QStringLiteral("BFEGetLast_CMP"),
        "<BFEResult_LastCMP><Cbte_nro>88</Cbte_nro><Cbte_fecha>20261213</Cbte_fecha>"
        "</BFEResult_LastCMP>"
            + err(0, "OK"));
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(obj->SFRecuperaLastCMP(70000, 1, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(get(&Iwsbfev1::get_SFLastCMP), 88.0);
    EXPECT_EQ(get(&Iwsbfev1::get_SFLastFecha), QStringLiteral("20261213"));
    // This query narrows the point of sale to 16 bits: 70000 - 65536 = 4464. The voucher request
    // and CmpConsultar send 70000 whole.
    EXPECT_EQ(standin::under(lastRequest(), QStringLiteral("Auth")),
        (QStringList {
            "Token=TK", "Sign=SG", "Cuit=20123456789", "Pto_venta=4464", "Tipo_cbte=1" }));

    server.setResult(
        QStringLiteral("BFEGetLast_ID"), "<BFEResultGet><Id>12</Id></BFEResultGet>" + err(0, "OK"));
    double id = 0;
    ASSERT_EQ(obj->RecuperaLastID(&id, &ok), S_OK);
    EXPECT_EQ(id, 12.0);
    // The SF form makes the same query but stores the number for a later property read instead of
    // returning it through a parameter.
    ASSERT_EQ(obj->SFRecuperaLastID(&ok), S_OK);
    EXPECT_EQ(get(&Iwsbfev1::get_SFLastId), 12.0);

    server.setResult(QStringLiteral("BFEGetCMP"),
        "<BFEResultGet><Cae>61111111111111</Cae><Fch_venc_Cae>20261230</Fch_venc_Cae>"
        "</BFEResultGet>"
            + err(0, "OK"));
    QString cae, venc;
    // The voucher number is truncated, not rounded: 88.9 is sent as 88.
    ASSERT_EQ(obj->CmpConsultar(1, 70000, 88.9, &cae, &venc, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(QStringList({ cae, venc }), (QStringList { "61111111111111", "20261230" }));
    EXPECT_EQ(standin::under(lastRequest(), QStringLiteral("Cmp")),
        (QStringList { "Tipo_cbte=1", "Punto_vta=70000", "Cbte_nro=88" }));
    ASSERT_EQ(obj->SFCmpConsultar(1, 70000, 88, &ok), S_OK);
    EXPECT_EQ(get(&Iwsbfev1::get_SFCmpConsultarCAE), QStringLiteral("61111111111111"));

    // A voucher the service does not have is not a success.
    server.setResult(QStringLiteral("BFEGetCMP"),
        "<BFEResultGet><Cae></Cae></BFEResultGet>"
            + err(1030, "Comprobante inexistente (Opcionales)"));
    ASSERT_EQ(obj->CmpConsultar(1, 70000, 89, &cae, &venc, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_EQ(errorCode(), 1030);
    EXPECT_EQ(errorDesc(), QStringLiteral("Comprobante inexistente (Opcionales)"));
    ASSERT_EQ(obj->SFCmpConsultar(1, 70000, 89, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    // The CAE stored by the successful query above is emptied, so a caller cannot take it for the
    // missing voucher's.
    EXPECT_TRUE(get(&Iwsbfev1::get_SFCmpConsultarCAE).isEmpty());
    EXPECT_TRUE(get(&Iwsbfev1::get_SFCmpConsultarVencimiento).isEmpty());

    // The queries need their error element; a failed one keeps the stored numbers.
    server.setResult(QStringLiteral("BFEGetLast_CMP"),
        "<BFEResult_LastCMP><Cbte_nro>90</Cbte_nro></BFEResult_LastCMP>");
    EXPECT_EQ(obj->SFRecuperaLastCMP(1, 1, &ok), E_UNEXPECTED);
    EXPECT_EQ(lastFailure(), QStringLiteral("La respuesta de BFEGetLast_CMP no trae BFEErr"));
    // The incomplete answer carried 90, yet the stored number is still the 88 of the first query.
    EXPECT_EQ(get(&Iwsbfev1::get_SFLastCMP), 88.0);
}

TEST_F(Wsbfev1, LateBindingReachesEveryMemberByItsDispatchId)
{
    auto *d = static_cast<IDispatch *>(obj.get());
    // The identifiers are part of the contract with late-bound callers that have stored them, so
    // they must not be renumbered. They do not follow the order of the names: SFRecuperaLastID is
    // 219 and SFLastId is 218.
    const std::pair<const char *, DispId> ids[] = { { "AgregaFactura", 201 },
        { "AgregaOpcional", 202 }, { "AgregaItem", 203 }, { "Autorizar", 204 }, { "login", 205 },
        { "CUIT", 206 }, { "URL", 207 }, { "Token", 208 }, { "Sign", 209 }, { "ErrorCode", 210 },
        { "ErrorDesc", 211 }, { "Reset", 212 }, { "RecuperaLastCMP", 213 },
        { "SFRecuperaLastCMP", 214 }, { "SFLastCMP", 215 }, { "SFLastFecha", 216 },
        { "RecuperaLastID", 217 }, { "SFRecuperaLastID", 219 }, { "SFLastId", 218 },
        { "AutorizarRespuesta", 220 }, { "SFCAE", 222 }, { "SFVencimiento", 223 },
        { "SFResultado", 224 }, { "SFReproceso", 225 }, { "AutorizarRespuestaObs", 226 },
        { "CmpConsultar", 227 }, { "SFCmpConsultar", 228 }, { "SFCmpConsultarCAE", 229 },
        { "SFCmpConsultarVencimiento", 230 }, { "XMLRequest", 231 }, { "XMLResponse", 232 } };
    for (const auto &[name, id] : ids) {
        DispId got = 0;
        EXPECT_EQ(d->GetIDsOfNames(GUID_NULL, { QLatin1String(name) }, 1033, &got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(d->GetTypeInfo(0, 0, &ti), S_OK);
    // There are more entries than the 31 names above because a property that can be both read and
    // written takes one entry for each direction.
    EXPECT_EQ(ti->GetInterfaceDesc()->funcs.size(), 35u);
    // GetTypeInfo hands over a reference that the caller has to release.
    ti->Release();

    QVariant result;
    QVariantList args;
    // No AgregaFactura follows this Reset; the item alone is added, and Autorizar still sends a
    // request.
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("Reset"), DISPATCH_METHOD, args, &result), S_OK);
    args
        = { QStringLiteral("8471"), QString(), QStringLiteral("PC"), 1.0, 7, 100.0, 0.0, 100.0, 5 };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("AgregaItem"), DISPATCH_METHOD, args, &result),
        S_OK);
    server.setResult(QStringLiteral("BFEAuthorize"), kApproval);
    args.clear();
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("Autorizar"), DISPATCH_METHOD, args, &result),
        S_OK);
    // The out parameter ok of the direct call comes back as the return value in a late-bound call.
    EXPECT_EQ(result, QVariant(true));
    EXPECT_TRUE(lastRequest().contains(QStringLiteral("Cmp/Items/Item/Pro_ds=PC")));
    server.setResult(QStringLiteral("BFEGetLast_CMP"),
        "<BFEResult_LastCMP><Cbte_nro>88</Cbte_nro><Cbte_fecha>20261213</Cbte_fecha>"
        "</BFEResult_LastCMP>"
            + err(0, "OK"));
    args = { 1, 1 };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("SFRecuperaLastCMP"), DISPATCH_METHOD, args, &result),
        S_OK);
    const std::pair<const char *, QVariant> values[]
        = { { "SFCAE", "61234567890123" }, { "SFVencimiento", "20261224" }, { "SFResultado", "A" },
              { "SFReproceso", "S" }, { "SFLastFecha", "20261213" }, { "SFLastCMP", 88.0 } };
    for (const auto &[name, value] : values) {
        args.clear();
        ASSERT_EQ(
            standin::invokeByName(d, QLatin1String(name), DISPATCH_PROPERTYGET, args, &result),
            S_OK);
        // Both sides are compared as text, so the number 88.0 matches whatever numeric type the
        // variant holds.
        EXPECT_EQ(result.toString(), value.toString()) << name;
    }
    // The two empty variants stand in the places of the out parameters. The call writes the
    // voucher number and date back into args, and success arrives in result.
    args = { 1, 1, QVariant(), QVariant() };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("RecuperaLastCMP"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result, QVariant(true));
    EXPECT_EQ(args, (QVariantList { 1, 1, 88.0, QStringLiteral("20261213") }));
}
