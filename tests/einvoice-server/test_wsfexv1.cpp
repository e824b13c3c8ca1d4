/*
 * Checks the export invoicing object through its interface and, in the last test, through
 * IDispatch with names and variants. A voucher is built up by adding calls, sent with Autorizar
 * and compared line by line with what the test server received. The object holds state that the
 * tests tell apart: the pending voucher, which survives being sent; the stored values behind the
 * SF properties; and the last error. AutorizarRespuesta reads the newest answer instead, even a
 * rejected one. Service answers need an FEXErr element also on success, with code 0, or the call
 * fails with E_UNEXPECTED.
 */
#include "servicetest.h"

using namespace platform::com;
using namespace tributel;

namespace {

class Wsfexv1 : public standin::ServiceTest<Iwsfexv1>
{
protected:
    Wsfexv1()
        : ServiceTest(standin::wsfexv1Shape(), CLSID_wsfexv1, IID_Iwsfexv1)
    { }

    // Adds a header whose values exercise the conversions: the transaction number 7.9 is sent as
    // 7, the type 65555 as 19 (65555 - 65536) and the default voucher number 1234.9 as 1234. The
    // client name holds characters that XML must escape, and the null Obs still yields an element.
    // The function returns void because ASSERT_EQ needs that; a failed assertion leaves this
    // helper, not the calling test.
    void agregaFactura(double cbteNro = 1234.9)
    {
        ASSERT_EQ(
            obj->AgregaFactura(7.9, QStringLiteral("20261214"), 65555, 5, cbteNro, 1,
                QStringLiteral("N"), 203, QStringLiteral("Importadora <Sur> & Cía"), 50000000016.0,
                QStringLiteral("Av. Siempreviva 742"), QStringLiteral("X-1"), QStringLiteral("DOL"),
                17.5, QStringLiteral("Sin observaciones"), 100, QString(),
                QStringLiteral("Contado"), QStringLiteral("FOB"), QStringLiteral("FOB"), 1),
            S_OK);
    }
    // Returns the flag alone and expects S_OK, so checks of a failing status call obj->Autorizar
    // directly.
    bool autorizar()
    {
        VariantBool ok = VARIANT_FALSE;
        EXPECT_EQ(obj->Autorizar(&ok), S_OK) << qPrintable(lastFailure());
        return ok == VARIANT_TRUE;
    }
};

// Builds an authorisation answer around the three values that vary. FEXErr is written for success
// too, with code 0 and the text OK, because Autorizar fails on an answer that lacks it.
QByteArray approval(const QByteArray &cae, const QByteArray &resultado = "A", int err = 0)
{
    return "<FEXResultAuth><Id>7</Id><Cuit>20123456789</Cuit><Cbte_tipo>19</Cbte_tipo>"
           "<Punto_vta>5</Punto_vta><Cbte_nro>1234</Cbte_nro><Cae>"
        + cae
        + "</Cae><Fch_venc_Cae>20261224</Fch_venc_Cae><Fch_cbte>20261214</Fch_cbte>"
          "<Resultado>"
        + resultado
        + "</Resultado><Reproceso>N</Reproceso><Motivos_Obs>Revise el destino</Motivos_Obs>"
          "</FEXResultAuth><FEXErr><ErrCode>"
        + QByteArray::number(err) + "</ErrCode><ErrMsg>" + (err ? "Campo Cbte_nro invalido" : "OK")
        + "</ErrMsg></FEXErr><FEXEvents><EventCode>0</EventCode><EventMsg>Ok</EventMsg>"
          "</FEXEvents>";
}

} // namespace

TEST_F(Wsfexv1, RequestKeepsElementOrderPresenceAndDecimalTexts)
{
    // Items before the header, the credentials of the first adding call.
    ASSERT_EQ(obj->AgregaItem(
                  QStringLiteral("P1"), QStringLiteral("Vino tinto"), 12, 7, 8.25, 99, 0.000001),
        S_OK);
    // The token changes after the first AgregaItem, yet Token=TK is expected below: the
    // credentials were taken when the first part of the voucher was added.
    ASSERT_EQ(obj->put_Token(QStringLiteral("OTRO")), S_OK);
    // In binary 0.1 + 0.2 gives 0.30000000000000004 and has to go out as 0.3. Likewise 1e6 goes
    // out as 1000000 and the 0.000001 of the first item in plain digits, with no exponent. The
    // item total is the sixth argument and Pro_bonificacion the seventh, but the request puts
    // Pro_bonificacion first.
    ASSERT_EQ(obj->AgregaItem(QStringLiteral("P2"), QString(), 0.1 + 0.2, 1, 1234.5, 1e6, 0), S_OK);
    agregaFactura();
    server.setResult(QStringLiteral("FEXAuthorize"), approval("71234567890123"));
    ASSERT_TRUE(autorizar());
    QString op;
    // The header elements come before the items although the items were added first, so the order
    // follows the message layout and not the calls. Empty texts keep their element, as Cmp/Obs=
    // and the Pro_ds= of the second item show.
    const QStringList expected {
        "Auth",
        "Auth/Token=TK",
        "Auth/Sign=SG",
        "Auth/Cuit=20123456789",
        "Cmp",
        "Cmp/Id=7",
        "Cmp/Fecha_cbte=20261214",
        "Cmp/Cbte_Tipo=19",
        "Cmp/Punto_vta=5",
        "Cmp/Cbte_nro=1234",
        "Cmp/Tipo_expo=1",
        "Cmp/Permiso_existente=N",
        "Cmp/Dst_cmp=203",
        "Cmp/Cliente=Importadora <Sur> & Cía",
        "Cmp/Cuit_pais_cliente=50000000016",
        "Cmp/Domicilio_cliente=Av. Siempreviva 742",
        "Cmp/Id_impositivo=X-1",
        "Cmp/Moneda_Id=DOL",
        "Cmp/Moneda_ctz=17.5",
        "Cmp/Obs_comerciales=Sin observaciones",
        "Cmp/Imp_total=100",
        "Cmp/Obs=",
        "Cmp/Forma_pago=Contado",
        "Cmp/Incoterms=FOB",
        "Cmp/Incoterms_Ds=FOB",
        "Cmp/Idioma_cbte=1",
        "Cmp/Items",
        "Cmp/Items/Item",
        "Cmp/Items/Item/Pro_codigo=P1",
        "Cmp/Items/Item/Pro_ds=Vino tinto",
        "Cmp/Items/Item/Pro_qty=12",
        "Cmp/Items/Item/Pro_umed=7",
        "Cmp/Items/Item/Pro_precio_uni=8.25",
        "Cmp/Items/Item/Pro_bonificacion=0.000001",
        "Cmp/Items/Item/Pro_total_item=99",
        "Cmp/Items/Item",
        "Cmp/Items/Item/Pro_codigo=P2",
        "Cmp/Items/Item/Pro_ds=",
        "Cmp/Items/Item/Pro_qty=0.3",
        "Cmp/Items/Item/Pro_umed=1",
        "Cmp/Items/Item/Pro_precio_uni=1234.5",
        "Cmp/Items/Item/Pro_bonificacion=0",
        "Cmp/Items/Item/Pro_total_item=1000000",
    };
    EXPECT_EQ(lastRequest(&op), expected);
    EXPECT_EQ(op, QStringLiteral("FEXAuthorize"));
    // The lines from lastRequest hold decoded values, so the escaping has to be looked for in the
    // raw text. The namespace is that of SOAP 1.2.
    QString xml = get(&Iwsfexv1::get_XMLRequest);
    EXPECT_TRUE(xml.contains(QStringLiteral("http://www.w3.org/2003/05/soap-envelope")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Importadora &lt;Sur&gt; &amp; Cía")));

    // Sent again unchanged: nothing is added twice, the request is never emptied.
    ASSERT_TRUE(autorizar());
    EXPECT_EQ(lastRequest(), expected);

    // Permits and associated vouchers come in call order after a second header.
    ASSERT_EQ(obj->AgregaPermiso(QStringLiteral("26001EC01000001A"), 203), S_OK);
    // The point of sale is cut to 16 bits, 65541 - 65536 = 5, and the number 33.9 is truncated to
    // 33.
    ASSERT_EQ(obj->AgregaCompAsoc(19, 65541, 33.9, 20123456789.0), S_OK);
    agregaFactura(1300);
    ASSERT_TRUE(autorizar());
    const QStringList sent = lastRequest();
    EXPECT_TRUE(sent.contains(QStringLiteral("Cmp/Cbte_nro=1300")));
    EXPECT_EQ(sent.indexOf(QStringLiteral("Cmp/Permisos")),
        sent.indexOf(QStringLiteral("Cmp/Permiso_existente=N")) + 1);
    EXPECT_EQ(standin::under(sent, QStringLiteral("Cmp/Cmps_asoc")),
        (QStringList { "Cmp_asoc", "Cmp_asoc/Cbte_tipo=19", "Cmp_asoc/Cbte_punto_vta=5",
            "Cmp_asoc/Cbte_nro=33", "Cmp_asoc/Cbte_cuit=20123456789" }));
    EXPECT_EQ(standin::under(sent, QStringLiteral("Cmp/Permisos")),
        (QStringList { "Permiso", "Permiso/Id_permiso=26001EC01000001A", "Permiso/Dst_merc=203" }));
    // The second header replaced the first instead of joining it: Incoterms_Ds occurs once and the
    // number is now 1300, while the two items added before it remain.
    EXPECT_EQ(sent.count(QStringLiteral("Cmp/Items/Item")), 2);
    EXPECT_EQ(sent.count(QStringLiteral("Cmp/Incoterms_Ds=FOB")), 1);
}

TEST_F(Wsfexv1, AnswersStoredValuesAndErrors)
{
    // Before anything: no answer, no call; nothing pending refuses cleanly.
    QString cae = QStringLiteral("x"), venc = QStringLiteral("x"), res = QStringLiteral("x"),
            rep = QStringLiteral("x");
    VariantBool found = VARIANT_TRUE;
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_TRUE(cae.isEmpty() && venc.isEmpty() && res.isEmpty() && rep.isEmpty());
    // The object itself refuses: the status is S_OK with a false flag, the error code is -1 and
    // the server's call count stays at 0.
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), -1);
    EXPECT_TRUE(errorDesc().startsWith(QStringLiteral("No hay comprobante para autorizar")));
    EXPECT_EQ(server.calls(), 0);

    agregaFactura();
    server.setResult(QStringLiteral("FEXAuthorize"), approval("71234567890123"));
    ASSERT_TRUE(autorizar());
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    EXPECT_EQ(found, VARIANT_TRUE);
    EXPECT_EQ(QStringList({ cae, venc, res, rep }),
        (QStringList { "71234567890123", "20261224", "A", "N" }));
    QString obs;
    ASSERT_EQ(obj->AutorizarRespuestaObs(&obs), S_OK);
    EXPECT_EQ(obs, QStringLiteral("Revise el destino"));

    // A rejection: the error is reported, the stored values keep the earlier success while
    // the answer members read the new answer.
    server.setResult(QStringLiteral("FEXAuthorize"), approval("", "R", 1015));
    EXPECT_FALSE(autorizar());
    EXPECT_EQ(errorCode(), 1015);
    EXPECT_EQ(errorDesc(), QStringLiteral("Campo Cbte_nro invalido"));
    EXPECT_EQ(get(&Iwsfexv1::get_SFCAE), QStringLiteral("71234567890123"));
    EXPECT_EQ(get(&Iwsfexv1::get_SFResultado), QStringLiteral("A"));
    ASSERT_EQ(obj->AutorizarRespuesta(&cae, &venc, &res, &rep, &found), S_OK);
    // An answer exists, but found is false because it was a rejection: the flag speaks of
    // approval, not of presence, and res can still be read as R.
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(res, QStringLiteral("R"));

    // A later success leaves the error properties as they were.
    server.setResult(QStringLiteral("FEXAuthorize"), approval("79999999999999"));
    ASSERT_TRUE(autorizar());
    // Success does not reset the error code, so the flag returned by Autorizar, and not errorCode,
    // tells whether a call worked.
    EXPECT_EQ(errorCode(), 1015);
    EXPECT_EQ(get(&Iwsfexv1::get_SFCAE), QStringLiteral("79999999999999"));

    // An answer without its error element, and a fault, are failures of the call.
    server.setResult(QStringLiteral("FEXAuthorize"), "<FEXResultAuth><Cae>1</Cae></FEXResultAuth>");
    VariantBool ok = VARIANT_TRUE;
    // Called directly since autorizar expects S_OK. This answer carries a Cae of 1, and the check
    // after the fault shows that neither failure replaced the stored code.
    EXPECT_EQ(obj->Autorizar(&ok), E_UNEXPECTED);
    EXPECT_EQ(lastFailure(), QStringLiteral("La respuesta de FEXAuthorize no trae FEXErr"));
    server.setFault(QStringLiteral("FEXAuthorize"), QStringLiteral("Error interno del servicio"));
    EXPECT_EQ(obj->Autorizar(&ok), E_UNEXPECTED);
    EXPECT_EQ(lastFailure(), QStringLiteral("Error interno del servicio"));
    EXPECT_EQ(get(&Iwsfexv1::get_SFCAE), QStringLiteral("79999999999999"));
}

TEST_F(Wsfexv1, QueriesAndTheirStoredValues)
{
    const auto errXml = [](int code) {
        return "<FEXErr><ErrCode>" + QByteArray::number(code) + "</ErrCode><ErrMsg>"
            + (code ? QByteArray("Punto de venta no habilitado") : QByteArray("OK"))
            + "</ErrMsg></FEXErr>";
    };
    server.setResult(QStringLiteral("FEXGetLast_CMP"),
        "<FEXResult_LastCMP><Cbte_nro>41</Cbte_nro><Cbte_fecha>20261210</Cbte_fecha>"
        "</FEXResult_LastCMP>"
            + errXml(0));
    double nro = -1;
    QString fecha;
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(obj->RecuperaLastCMP(65541, 19, &nro, &fecha, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(nro, 41.0);
    EXPECT_EQ(fecha, QStringLiteral("20261210"));
    // The point of sale and the type travel inside Auth here, not in an element of their own. The
    // point of sale 65541 again becomes 5.
    EXPECT_EQ(lastRequest(),
        (QStringList { "Auth", "Auth/Token=TK", "Auth/Sign=SG", "Auth/Cuit=20123456789",
            "Auth/Pto_venta=5", "Auth/Cbte_Tipo=19" }));
    ASSERT_EQ(obj->SFRecuperaLastCMP(5, 19, &ok), S_OK);
    EXPECT_EQ(get(&Iwsfexv1::get_SFLastCMP), 41.0);

    server.setResult(QStringLiteral("FEXGetCMP"),
        "<FEXResultGet><Cae>71111111111111</Cae><Fch_venc_Cae>20261230</Fch_venc_Cae>"
        "<Fecha_cbte_cae>20261220</Fecha_cbte_cae></FEXResultGet>"
            + errXml(0));
    // The arguments run type, point of sale, number, whereas RecuperaLastCMP takes the point of
    // sale first. The number 41.7 is truncated to 41.
    ASSERT_EQ(obj->SFCmpConsultar(19, 5, 41.7, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(standin::under(lastRequest(), QStringLiteral("Cmp")),
        (QStringList { "Cbte_tipo=19", "Punto_vta=5", "Cbte_nro=41" }));
    EXPECT_EQ(get(&Iwsfexv1::get_SFCmpConsultarCAE), QStringLiteral("71111111111111"));
    // The answer holds two dates; the one kept is Fch_venc_Cae, 20261230, and not Fecha_cbte_cae,
    // 20261220.
    EXPECT_EQ(get(&Iwsfexv1::get_SFCmpConsultarVencimiento), QStringLiteral("20261230"));

    server.setResult(
        QStringLiteral("FEXGetLast_ID"), "<FEXResultGet><Id>77</Id></FEXResultGet>" + errXml(0));
    double id = 0;
    ASSERT_EQ(obj->UltimoIdTrans(&id, &ok), S_OK);
    EXPECT_EQ(id, 77.0);
    EXPECT_EQ(lastRequest(),
        (QStringList { "Auth", "Auth/Token=TK", "Auth/Sign=SG", "Auth/Cuit=20123456789" }));
    ASSERT_EQ(obj->SFUltimoIdTrans(&ok), S_OK);
    EXPECT_EQ(get(&Iwsfexv1::get_SFLastId), 77.0);

    // Errors: false with the error; stored numbers stay, the queried texts are emptied.
    for (const char *op : { "FEXGetLast_CMP", "FEXGetCMP", "FEXGetLast_ID" })
        server.setResult(QLatin1String(op), errXml(1000));
    nro = 5;
    // The caller's variables follow the same rule: nro keeps the 5 set above, and fecha, which
    // held 20261210, is emptied.
    ASSERT_EQ(obj->RecuperaLastCMP(5, 19, &nro, &fecha, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_EQ(nro, 5.0);
    EXPECT_TRUE(fecha.isEmpty());
    EXPECT_EQ(errorCode(), 1000);
    ASSERT_EQ(obj->SFRecuperaLastCMP(5, 19, &ok), S_OK);
    EXPECT_EQ(get(&Iwsfexv1::get_SFLastCMP), 41.0);
    ASSERT_EQ(obj->SFUltimoIdTrans(&ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_EQ(get(&Iwsfexv1::get_SFLastId), 77.0);
    ASSERT_EQ(obj->SFCmpConsultar(19, 5, 41, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_TRUE(get(&Iwsfexv1::get_SFCmpConsultarCAE).isEmpty());

    // A query answer without its error element fails the call.
    server.setResult(QStringLiteral("FEXGetLast_ID"), "<FEXResultGet><Id>78</Id></FEXResultGet>");
    EXPECT_EQ(obj->UltimoIdTrans(&id, &ok), E_UNEXPECTED);
}

TEST_F(Wsfexv1, LateBindingReachesEveryMemberByItsDispatchId)
{
    auto *d = static_cast<IDispatch *>(obj.get());
    // Clients that bind late may hold on to the numeric ids, so a changed number can break them
    // even when the name stays the same.
    const std::pair<const char *, DispId> ids[]
        = { { "AgregaFactura", 101 }, { "login", 102 }, { "Autorizar", 103 }, { "ErrorCode", 104 },
              { "ErrorDesc", 105 }, { "URL", 107 }, { "CUIT", 108 }, { "AutorizarRespuesta", 110 },
              { "RecuperaLastCMP", 111 }, { "AgregaPermiso", 112 }, { "AgregaCompAsoc", 113 },
              { "AgregaItem", 114 }, { "Token", 201 }, { "Sign", 202 }, { "XMLRequest", 203 },
              { "XMLResponse", 204 }, { "SFRecuperaLastCMP", 219 }, { "SFLastCMP", 220 },
              { "SFCAE", 216 }, { "SFVencimiento", 217 }, { "SFResultado", 218 },
              { "SFReproceso", 224 }, { "SFCmpConsultar", 221 }, { "SFCmpConsultarCAE", 222 },
              { "SFCmpConsultarVencimiento", 225 }, { "UltimoIdTrans", 115 },
              { "AutorizarRespuestaObs", 205 }, { "CmpConsultar", 228 }, { "SFUltimoIdTrans", 230 },
              { "SFLastId", 229 } };
    for (const auto &[name, id] : ids) {
        DispId got = 0;
        EXPECT_EQ(d->GetIDsOfNames(GUID_NULL, { QLatin1String(name) }, 1033, &got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(d->GetTypeInfo(0, 0, &ti), S_OK);
    // A property that can be both read and written takes two function entries under one dispatch
    // id, so this count is higher than the 30 names in the table. The type information is a
    // reference owned by the test, hence the Release that follows.
    EXPECT_EQ(ti->GetInterfaceDesc()->funcs.size(), 34u);
    ti->Release();

    // A voucher built and sent by name, its stored values read back by name.
    QVariant result;
    // The 21 values follow the parameter order of AgregaFactura. The list is reused further down
    // and has to be refilled or cleared before each call.
    QVariantList args { 1.0, QStringLiteral("20261214"), 19, 5, 1234.0, 1, QStringLiteral("N"), 203,
        QStringLiteral("Cliente"), 50000000016.0, QStringLiteral("Dom"), QString(),
        QStringLiteral("DOL"), 17.5, QString(), 100.0, QString(), QString(), QStringLiteral("FOB"),
        QString(), 1 };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("AgregaFactura"), DISPATCH_METHOD, args, &result),
        S_OK);
    args = { QStringLiteral("P1"), QStringLiteral("Vino"), 2.0, 7, 50.0, 100.0, 0.0 };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("AgregaItem"), DISPATCH_METHOD, args, &result),
        S_OK);
    server.setResult(QStringLiteral("FEXAuthorize"), approval("71234567890123"));
    // Autorizar takes no input, and its flag comes back as the result, so the item's values must
    // not stay in the list.
    args.clear();
    ASSERT_EQ(standin::invokeByName(d, QStringLiteral("Autorizar"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result, QVariant(true));
    EXPECT_TRUE(lastRequest().contains(QStringLiteral("Cmp/Items/Item/Pro_total_item=100")));
    // ErrCode 0 without an ErrMsg is enough for the answer to count as a success.
    server.setResult(QStringLiteral("FEXGetCMP"),
        "<FEXResultGet><Cae>72222222222222</Cae><Fch_venc_Cae>20270101</Fch_venc_Cae>"
        "</FEXResultGet><FEXErr><ErrCode>0</ErrCode></FEXErr>");
    args = { 19, 5, 1234.0 };
    ASSERT_EQ(
        standin::invokeByName(d, QStringLiteral("SFCmpConsultar"), DISPATCH_METHOD, args, &result),
        S_OK);
    // The queried code and date differ from those of the authorisation, which shows that the two
    // pairs are stored side by side and that the query did not overwrite the earlier one.
    const std::pair<const char *, QString> values[] = { { "SFCAE", "71234567890123" },
        { "SFVencimiento", "20261224" }, { "SFResultado", "A" }, { "SFReproceso", "N" },
        { "SFCmpConsultarCAE", "72222222222222" }, { "SFCmpConsultarVencimiento", "20270101" } };
    for (const auto &[name, value] : values) {
        args.clear();
        ASSERT_EQ(
            standin::invokeByName(d, QLatin1String(name), DISPATCH_PROPERTYGET, args, &result),
            S_OK);
        EXPECT_EQ(result.toString(), value) << name;
    }
    // Each of the four output texts needs a slot in the list, and invokeByName writes the values
    // back into it. The flag gets no slot, being the return value.
    args = { QVariant(), QVariant(), QVariant(), QVariant() };
    ASSERT_EQ(standin::invokeByName(
                  d, QStringLiteral("AutorizarRespuesta"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(args, (QVariantList { "71234567890123", "20261224", "A", "N" }));
}
