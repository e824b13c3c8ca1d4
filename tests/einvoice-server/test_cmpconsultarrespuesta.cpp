#include "wsfev1test.h"

using namespace platform::com;
using namespace tributel;

namespace {

using Respuesta = standin::Wsfev1Test;

// Neighbouring fields carry different values, so a getter wired to the wrong element fails:
// CbteDesde is 1234 but CbteHasta is 1235, and the amounts all differ. The two Tributo amounts add
// up to ImpTrib, 30.01 + 80.29 = 110.3.
const QByteArray kVoucher
    = "<ResultGet><Concepto>2</Concepto><DocTipo>80</DocTipo><DocNro>30712345678</DocNro>"
      "<CbteDesde>1234</CbteDesde><CbteHasta>1235</CbteHasta><CbteFch>20261214</CbteFch>"
      "<ImpTotal>1331.1</ImpTotal><ImpTotConc>10.5</ImpTotConc><ImpNeto>1000.25</ImpNeto>"
      "<ImpOpEx>0.75</ImpOpEx><ImpTrib>110.3</ImpTrib><ImpIVA>210.05</ImpIVA>"
      "<FchServDesde>20261201</FchServDesde><FchServHasta>20261231</FchServHasta>"
      "<FchVtoPago>20270110</FchVtoPago><MonId>DOL</MonId><MonCotiz>1050.5</MonCotiz>"
      "<CbtesAsoc><CbteAsoc><Tipo>1</Tipo><PtoVta>3</PtoVta><Nro>77</Nro></CbteAsoc></CbtesAsoc>"
      "<Tributos><Tributo><Id>2</Id><Desc>Percepción IIBB</Desc><BaseImp>1000.25</BaseImp>"
      "<Alic>3</Alic><Importe>30.01</Importe></Tributo><Tributo><Id>99</Id><Desc>Otro</Desc>"
      "<BaseImp>0</BaseImp><Alic>0</Alic><Importe>80.29</Importe></Tributo></Tributos>"
      "<Iva><AlicIva><Id>5</Id><BaseImp>1000.25</BaseImp><Importe>210.05</Importe></AlicIva>"
      "</Iva><Opcionales><Opcional><Id>2101</Id><Valor>0000003100012345678901</Valor></Opcional>"
      "</Opcionales><Resultado>A</Resultado><CodAutorizacion>76123456789012</CodAutorizacion>"
      "<EmisionTipo>CAE</EmisionTipo><FchVto>20261224</FchVto>"
      "<FchProceso>20261214101112</FchProceso><Observaciones><Obs><Code>10217</Code>"
      "<Msg>Aviso</Msg></Obs></Observaciones><PtoVta>3</PtoVta><CbteTipo>1</CbteTipo>"
      "</ResultGet>";

// Calls one getter through a member pointer and returns what it wrote. T is deduced from the
// getter's out-parameter, so one helper serves integer, double and text members. A status other
// than S_OK is a non-fatal failure, and the caller then gets the value-initialized T if the getter
// wrote nothing.
template <typename T> T leer(ICmpConsultarRespuesta *r, HRESULT (ICmpConsultarRespuesta::*m)(T *))
{
    T v {};
    EXPECT_EQ((r->*m)(&v), S_OK);
    return v;
}

} // namespace

TEST_F(Respuesta, AnswerOfTheLastQueryHoldsEveryField)
{
    server.setResult(QStringLiteral("FECompConsultar"), kVoucher);
    QString cae, venc;
    // Starts false, so a true result must have been written by the call.
    VariantBool ok = VARIANT_FALSE;
    ASSERT_EQ(fe->CmpConsultar(1, 3, 1234, &cae, &venc, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ComPtr<ICmpConsultarRespuesta> r;
    ASSERT_EQ(fe->get_CmpConsultarRespuesta(r.out()), S_OK);
    ASSERT_TRUE(r);
    using I = ICmpConsultarRespuesta;
    EXPECT_EQ(leer(r.get(), &I::get_Concepto), 2);
    EXPECT_EQ(leer(r.get(), &I::get_DocTipo), 80);
    // Eleven digits do not fit a 32-bit integer; a double holds whole numbers exactly up to 2^53,
    // so nothing is rounded.
    EXPECT_DOUBLE_EQ(leer(r.get(), &I::get_DocNro), 30712345678.0);
    EXPECT_DOUBLE_EQ(leer(r.get(), &I::get_CbteDesde), 1234);
    EXPECT_DOUBLE_EQ(leer(r.get(), &I::get_CbteHasta), 1235);
    EXPECT_EQ(leer(r.get(), &I::get_CbteFch), QStringLiteral("20261214"));
    const std::pair<HRESULT (I::*)(double *), double> importes[] = { { &I::get_ImpTotal, 1331.1 },
        { &I::get_ImpTotConc, 10.5 }, { &I::get_ImpNeto, 1000.25 }, { &I::get_ImpOpEx, 0.75 },
        { &I::get_ImpTrib, 110.3 }, { &I::get_ImpIVA, 210.05 }, { &I::get_MonCotiz, 1050.5 } };
    for (const auto &[m, v] : importes)
        EXPECT_DOUBLE_EQ(leer(r.get(), m), v);
    // Dates and codes must come back as the same text the service sent. Observaciones is the
    // exception: Code and Msg are joined, giving "10217 - Aviso".
    const std::pair<HRESULT (I::*)(QString *), const char *> textos[]
        = { { &I::get_FchServDesde, "20261201" }, { &I::get_FchServHasta, "20261231" },
              { &I::get_FchVtoPago, "20270110" }, { &I::get_MonId, "DOL" },
              { &I::get_Resultado, "A" }, { &I::get_CodAutorizacion, "76123456789012" },
              { &I::get_EmisionTipo, "CAE" }, { &I::get_FchVto, "20261224" },
              { &I::get_FchProceso, "20261214101112" },
              { &I::get_Observaciones, "10217 - Aviso" } };
    for (const auto &[m, v] : textos)
        EXPECT_EQ(leer(r.get(), m), QString::fromUtf8(v));
    EXPECT_EQ(leer(r.get(), &I::get_PtoVta), 3);
    EXPECT_EQ(leer(r.get(), &I::get_CbteTipo), 1);
    EXPECT_EQ(leer(r.get(), &I::get_CbtesAsocCount), 1);
    EXPECT_EQ(leer(r.get(), &I::get_TributosCount), 2);
    EXPECT_EQ(leer(r.get(), &I::get_IvaCount), 1);
    EXPECT_EQ(leer(r.get(), &I::get_OpcionalesCount), 1);
    EXPECT_EQ(leer(r.get(), &I::get_ObservacionesCount), 1);
    QString e;
    // List elements are fetched by zero-based index as one comma-joined string, with the child
    // values in document order.
    ASSERT_EQ(r->get_Tributo(0, &e), S_OK);
    EXPECT_EQ(e, QStringLiteral("2,Percepción IIBB,1000.25,3,30.01"));
    ASSERT_EQ(r->get_Iva(0, &e), S_OK);
    EXPECT_EQ(e, QStringLiteral("5,1000.25,210.05"));
    ASSERT_EQ(r->get_CbteAsoc(0, &e), S_OK);
    EXPECT_EQ(e, QStringLiteral("1,3,77"));
    ASSERT_EQ(r->get_Opcional(0, &e), S_OK);
    EXPECT_EQ(e, QStringLiteral("2101,0000003100012345678901"));
    // Index 2 is the first one past the two Tributos. e still holds the Opcional text, so the
    // empty check also proves that the getter overwrites it.
    ASSERT_EQ(r->get_Tributo(2, &e), S_OK); // past the end: empty
    EXPECT_TRUE(e.isEmpty());

    // The answer is a copy: a refused query empties the object's answer, not the one handed out,
    // which also outlives the query object.
    server.setResult(QStringLiteral("FECompConsultar"),
        standin::errorsXml({ { 602, QStringLiteral("No existen datos") } }));
    // A refusal by the service is not a call failure: the status stays S_OK and only the flag
    // turns false.
    ASSERT_EQ(fe->CmpConsultar(1, 3, 9999, &cae, &venc, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    ComPtr<ICmpConsultarRespuesta> vacia;
    // The property still yields an object after a refusal, with blank text and zero numbers
    // instead of a null pointer.
    ASSERT_EQ(fe->get_CmpConsultarRespuesta(vacia.out()), S_OK);
    EXPECT_TRUE(leer(vacia.get(), &I::get_CodAutorizacion).isEmpty());
    EXPECT_EQ(leer(vacia.get(), &I::get_PtoVta), 0);
    fe.reset();
    EXPECT_EQ(leer(r.get(), &I::get_CodAutorizacion), QStringLiteral("76123456789012"));
}

TEST_F(Respuesta, AnswerIsMember57AndReadableByName)
{
    ComPtr<IDispatch> d;
    ASSERT_EQ(fe->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(d.put())), S_OK);
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(d->GetTypeInfo(0, 1033, &ti), S_OK);
    const InterfaceDesc *desc = ti->GetInterfaceDesc();
    // desc stays in use after this release, so the test relies on the description outliving this
    // reference.
    ti->Release();
    // Fatal on purpose, since the lines below index into funcs. The index is zero-based, so
    // funcs[56] is member 57.
    ASSERT_EQ(desc->funcs.size(), 62u);
    EXPECT_EQ(desc->funcs[56].name, QStringLiteral("CmpConsultarRespuesta"));
    EXPECT_EQ(desc->funcs[56].kind, InvokeKind::PropertyGet);

    server.setResult(QStringLiteral("FECompConsultar"), kVoucher);
    // The two empty variants take the places of the cae and venc out-parameters. The trailing flag
    // of the typed call is the return value here and arrives in result.
    QVariantList args { 1, 3, 1234.0, QVariant(), QVariant() };
    QVariant result;
    ASSERT_EQ(standin::invokeByName(
                  d.get(), QStringLiteral("CmpConsultar"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_TRUE(result.toBool());
    args.clear();
    ASSERT_EQ(standin::invokeByName(d.get(), QStringLiteral("CmpConsultarRespuesta"),
                  DISPATCH_PROPERTYGET, args, &result),
        S_OK);
    // value() returns a copy of the stored pointer, so obj and result both keep the object alive
    // until each is cleared at the end.
    auto obj = result.value<ComPtr<IDispatch>>();
    ASSERT_TRUE(obj);
    for (const auto &[nombre, valor] :
        { std::pair { "CodAutorizacion", QVariant("76123456789012") },
            std::pair { "ImpTotal", QVariant(1331.1) }, std::pair { "CbteTipo", QVariant(1) } }) {
        QVariantList none;
        QVariant v;
        ASSERT_EQ(standin::invokeByName(
                      obj.get(), QString::fromLatin1(nombre), DISPATCH_PROPERTYGET, none, &v),
            S_OK)
            << nombre;
        // Comparing as text lets one table mix string, double and integer members without fixing
        // the variant type each one returns.
        EXPECT_EQ(v.toString(), valor.toString()) << nombre;
    }
    // The object handed out by name is released with its variant: the library can unload.
    result = QVariant();
    obj.reset();
}
