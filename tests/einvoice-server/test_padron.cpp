// The taxpayer registry and voucher check classes: their members where the program calls them,
// and a look-up by late binding that fills the taxpayer object handed in.

#include "padronagencia.h"
#include "testpki.h"
#include "tributelfixture.h"
#include "wsaastandin.h"

using namespace platform::com;
using namespace tributel;

namespace {

// Fixture for the registry classes. Its helper lets the tests compare an interface's member table
// with the positions the program relies on.
class Padron : public standin::TributelTest
{
protected:
    // The members of an object's interface, in table order.
    template <typename I> const InterfaceDesc *miembros(I *o)
    {
        // The checks in this helper are EXPECT and not ASSERT because a fatal assertion returns
        // without a value, which a function with a result cannot do.
        ComPtr<IDispatch> d;
        EXPECT_EQ(o->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(d.put())), S_OK);
        ITypeInfo *ti = nullptr;
        EXPECT_EQ(d->GetTypeInfo(0, 1033, &ti), S_OK);
        const InterfaceDesc *desc = ti->GetInterfaceDesc();
        // GetTypeInfo hands over a reference that must be given back. The descriptor is still read
        // by the caller after this release, so it has to outlive the type info reference.
        ti->Release();
        return desc;
    }
};

TEST_F(Padron, MembersSitWhereTheProgramCallsThem)
{
    auto padron = create<IwsPadron>(CLSID_wsPadron, IID_IwsPadron);
    auto contribuyente = create<IContribuyente>(CLSID_Contribuyente, IID_IContribuyente);
    auto cdc = create<Iwscdc>(CLSID_wscdc, IID_Iwscdc);
    ASSERT_TRUE(padron && contribuyente && cdc);
    // The address object is not created by class identifier here; it is obtained from the taxpayer
    // that holds it.
    ComPtr<IDomicilio> domicilio;
    ASSERT_EQ(contribuyente->get_Domicilio(domicilio.out()), S_OK);

    struct Miembro
    {
        // Counted from 1, so position 4 is funcs[3].
        int posicion;
        const char *nombre;
        InvokeKind clase;
    };
    const struct
    {
        const InterfaceDesc *desc;
        // The size of the whole table, while fijos names only the members whose place is checked.
        // A member added anywhere changes the size and fails the test even if the listed ones stay
        // put.
        std::size_t cuenta;
        std::vector<Miembro> fijos;
    } casos[] = {
        { miembros(padron.get()), 11,
            { { 1, "ConsultarCUIT", InvokeKind::Method },
                { 3, "ErrorDesc", InvokeKind::PropertyGet }, { 4, "login", InvokeKind::Method },
                { 6, "CUIT", InvokeKind::PropertyPut },
                { 8, "DatosCompletos", InvokeKind::PropertyPut } } },
        { miembros(contribuyente.get()), 25,
            { { 4, "EstadoClave", InvokeKind::PropertyGet },
                { 5, "Nombre", InvokeKind::PropertyGet },
                { 8, "Domicilio", InvokeKind::PropertyGet },
                { 20, "CondicionIVA", InvokeKind::PropertyGet } } },
        { miembros(domicilio.get()), 5,
            { { 1, "Direccion", InvokeKind::PropertyGet },
                { 2, "Localidad", InvokeKind::PropertyGet },
                { 3, "CodPostal", InvokeKind::PropertyGet },
                { 4, "IdProvincia", InvokeKind::PropertyGet },
                { 5, "DescripcionProvincia", InvokeKind::PropertyGet } } },
        { miembros(cdc.get()), 10,
            { { 1, "login", InvokeKind::Method }, { 2, "Constatar", InvokeKind::Method },
                { 4, "ErrorDesc", InvokeKind::PropertyGet }, { 6, "URL", InvokeKind::PropertyPut },
                { 8, "CUIT", InvokeKind::PropertyPut },
                { 10, "TiempoEspera", InvokeKind::PropertyPut } } },
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(c.desc);
        SCOPED_TRACE(c.desc->name.toStdString());
        // Fatal on purpose: the loop below indexes the table by position, and a shorter table
        // would be read past its end.
        ASSERT_EQ(c.desc->funcs.size(), c.cuenta);
        for (const Miembro &m : c.fijos) {
            EXPECT_EQ(
                c.desc->funcs[std::size_t(m.posicion - 1)].name, QString::fromLatin1(m.nombre))
                << m.posicion;
            // The kind matters as well as the name, since a property's get and put are separate
            // entries that share one name.
            EXPECT_EQ(c.desc->funcs[std::size_t(m.posicion - 1)].kind, m.clase) << m.posicion;
        }
    }
    // Constatar's ten arguments in the program's order, then its result.
    const auto &constatar = miembros(cdc.get())->funcs[1].params;
    // Constatar is at position 2, hence funcs[1]. Its ten arguments and the Bool result make 11
    // entries, and the size is confirmed before the loop indexes them.
    ASSERT_EQ(constatar.size(), 11u);
    const VarType tipos[] = { VarType::Text, VarType::Double, VarType::Int32, VarType::Int32,
        VarType::Double, VarType::Text, VarType::Double, VarType::Text, VarType::Text,
        VarType::Text, VarType::Bool };
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(constatar[i].type, tipos[i]) << i;
}

TEST_F(Padron, ALateBoundLookUpFillsTheTaxpayerHandedIn)
{
    QTemporaryDir pkiDir;
    standin::TestPki pki(pkiDir.path(), QStringLiteral("Empresa"));
    standin::WsaaStandIn wsaa(pki.caCert());
    standin::PadronAgencia registro;
    registro.inscribir(20123456786,
        { "FISICA", "ACTIVO", "JUAN", "PEREZ", {}, "Mitre 10 - PB", "ROSARIO", "2000", 12,
            "SANTA FE", "IVA Responsable Inscripto" });
    setSetting(QStringLiteral("WsaaURL"), wsaa.url());
    setSetting(QStringLiteral("PadronURL"), registro.url());

    auto padron = create<IwsPadron>(CLSID_wsPadron, IID_IwsPadron);
    auto contribuyente = create<IContribuyente>(CLSID_Contribuyente, IID_IContribuyente);
    ASSERT_TRUE(padron && contribuyente);
    ComPtr<IDispatch> d, objeto, ajeno;
    ASSERT_EQ(padron->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(d.put())), S_OK);
    ASSERT_EQ(contribuyente->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(objeto.put())),
        S_OK);
    ajeno = d; // the registry object is not a taxpayer

    QVariant r;
    QVariantList args { true };
    ASSERT_EQ(
        standin::invokeByName(d.get(), "DatosCompletos", DISPATCH_PROPERTYPUT, args, &r), S_OK);
    // Not the CUIT that is looked up later, so the data of PEREZ JUAN can only come from the
    // argument of ConsultarCUIT.
    args = { 20111111112.0 };
    ASSERT_EQ(standin::invokeByName(d.get(), "CUIT", DISPATCH_PROPERTYPUT, args, &r), S_OK);
    args = { pki.certFile(), pki.keyFile() };
    ASSERT_EQ(standin::invokeByName(d.get(), "login", DISPATCH_METHOD, args, &r), S_OK);
    ASSERT_TRUE(r.toBool());
    // The ticket is requested under the registry's own service name.
    EXPECT_EQ(wsaa.lastService(), QStringLiteral("ws_sr_padron_a5"));

    // The argument is a live object with IDispatch, so the mismatch comes from what the object is
    // and not from a null pointer.
    args = { 20123456786.0, QVariant::fromValue(ajeno) };
    EXPECT_EQ(standin::invokeByName(d.get(), "ConsultarCUIT", DISPATCH_METHOD, args, &r),
        DISP_E_TYPEMISMATCH);
    // Same call with a real taxpayer. The object is filled in place, which is why the values below
    // are read through contribuyente and not from r.
    args = { 20123456786.0, QVariant::fromValue(objeto) };
    ASSERT_EQ(standin::invokeByName(d.get(), "ConsultarCUIT", DISPATCH_METHOD, args, &r), S_OK);
    ASSERT_TRUE(r.toBool());

    QString t;
    contribuyente->get_Nombre(&t);
    // The surname goes first: JUAN and PEREZ were registered separately and come back joined as
    // PEREZ JUAN.
    EXPECT_EQ(t, QStringLiteral("PEREZ JUAN"));
    contribuyente->get_CondicionIVA(&t);
    EXPECT_EQ(t, QStringLiteral("IVA Responsable Inscripto"));
    std::int32_t n = 0;
    contribuyente->get_ImpuestosCount(&n);
    EXPECT_EQ(n, 1);
    ComPtr<IDomicilio> dom;
    ASSERT_EQ(contribuyente->get_Domicilio(dom.out()), S_OK);
    dom->get_Direccion(&t);
    EXPECT_EQ(t, QStringLiteral("Mitre 10 - PB")); // the library gives it whole
    dom->get_IdProvincia(&n);
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(registro.servicio().problems().isEmpty())
        << qPrintable(registro.servicio().problems().join('|'));

    // An unknown CUIT: false, the registry's reason, and the object emptied.
    VariantBool ok = VARIANT_TRUE;
    // The call itself succeeds with S_OK although no person was found; the answer is in ok.
    // Starting ok at VARIANT_TRUE proves that the call wrote the false.
    ASSERT_EQ(padron->ConsultarCUIT(20999999990.0, contribuyente.get(), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    padron->get_ErrorDesc(&t);
    EXPECT_EQ(t, QStringLiteral("No existe persona con ese Id"));
    contribuyente->get_Nombre(&t);
    // The object still held PEREZ JUAN from the earlier look-up, so an empty name shows that old
    // data does not survive a failed query.
    EXPECT_TRUE(t.isEmpty());
}

} // namespace
