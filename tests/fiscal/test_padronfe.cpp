// The taxpayer registry and the voucher check against the agency's stand-ins: the registry's
// answer as a company record, the check's request, test mode, and both as a user meets them (a
// company created quickly from its CUIT; a received voucher's code checked on the VAT-book
// screen and its form 781 printed to PDF).

#include "fe_prueba.h"

#include "companies/dtmodempresas.h"
#include "companies/frmempresasaltarapida.h"
#include "fiscal/autorizacionfe.h"
#include "fiscal/padronfe.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"
#include "session/usuarios.h"
#include "tests/einvoice-server/padronagencia.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/layoutsafip_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmcomprobantesabmliva.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace pruebas;
using dialogos::AlMostrarse;
using dialogos::Reemplazar;
using standin::PadronAgencia;
using standin::WscdcAgencia;

namespace {

// RegistryAnswerBecomesACompanyRecord expects this text in the registry's request, and
// VoucherCheckSendsTheVoucherAndTellsTheAnswer repeats it as a plain literal in its table. The two
// must change together.
const QString kToken = QStringLiteral("PD94bWwgdG9rZW4+"); // the login stand-in's

// The value of an outline's path ("CmpReq/CbteNro"), or "<falta>".
QString campo(const QStringList &outline, const QString &ruta)
{
    // Each entry reads "path=value". The equals sign is part of the compared prefix, so a path
    // never matches a longer name that begins the same way. For "CmpReq/CbteNro=77" the path has
    // 14 characters and mid(15) gives "77"; the first matching entry wins.
    for (const QString &l : outline)
        if (l.startsWith(ruta + QLatin1Char('=')))
            return l.mid(ruta.size() + 1);
    // Tells an element that was not sent from one sent empty, which comes back as an empty string.
    // The last check of AVoucherWithoutCodeUsesTheStoredOneOrSendsNone depends on that difference.
    return QStringLiteral("<falta>");
}

// Adds the registry and the voucher check to the login service of the base fixture and writes
// their addresses into the settings the tested code reads. Each test gets new servers, so the
// request counts and registered data start empty.
class PadronFETest : public FETest
{
protected:
    void SetUp() override
    {
        FETest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function. Without this
        // test the code below would go on and use wsaa although it may not have been created.
        if (HasFatalFailure())
            return;
        padron = std::make_unique<PadronAgencia>();
        cdc = std::make_unique<WscdcAgencia>();
        // The registry's addresses are the library's own settings; the check's, the program's.
        auto &r = platform::com::registryStore();
        const QString k = QStringLiteral("Software\\Tributel");
        ASSERT_TRUE(r.setValue(
            k, QStringLiteral("PadronURL"), padron->url(), platform::SettingsStore::Kind::String));
        ASSERT_TRUE(r.setValue(
            k, QStringLiteral("WsaaURL"), wsaa->url(), platform::SettingsStore::Kind::String));
        // Both environments get the same address here, "URLWscdc" and "URLWscdcHomologacion"
        // alike. A test that must tell them apart overwrites the second one after SetUp.
        for (const QString &sufijo : { QString(), QStringLiteral("Homologacion") })
            EscribirIniString(QStringLiteral("FacturaElectronica"),
                QStringLiteral("URLWscdc") + sufijo, cdc->url());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base fixture's own services last.
        cdc.reset();
        padron.reset();
        FETest::TearDown();
    }

    // A received purchase invoice A of issuer 30-71234567-1, point of sale 3, number 77.
    static TRComprobante recibido()
    {
        TRComprobante c;
        c.TipoComprobante = 26; // purchase invoice A: checked as the issuer's invoice A (1)
        c.NroCUIT = QStringLiteral("30-71234567-1");
        // The padded texts of a stored voucher are expected in the request as plain numbers:
        // "0003" as 3 and "00000077" as 77.
        c.NroPtoVta = QStringLiteral("0003");
        c.NroComprobante = QStringLiteral("00000077");
        c.Fecha = QDateAFecha(QDate(2026, 12, 10));
        // Written with one decimal on purpose: the request must carry "1210.50", the text that
        // registrarRecibido() stores.
        c.Total = imp("1210.5");
        c.CAIE = QStringLiteral("76123456789012");
        return c;
    }
    // Registers the voucher of recibido() as the agency knows it: same issuer, point of sale 3,
    // type 1, number 77, same date and total. A change in one of the two functions must be made in
    // the other, or the checks are refused. Only the code varies between tests.
    void registrarRecibido(const QString &cae = QStringLiteral("76123456789012"))
    {
        cdc->registrar(
            { 30712345671, 3, 1, 77, QStringLiteral("20261210"), QStringLiteral("1210.50"), cae });
    }

    std::unique_ptr<PadronAgencia> padron;
    std::unique_ptr<WscdcAgencia> cdc;
};

// Puts six taxpayers in the registry and asks for each one, comparing the resulting record, the
// state text and the request that was sent. A successful query must show no message box.
TEST_F(PadronFETest, RegistryAnswerBecomesACompanyRecord)
{
    struct Caso
    {
        // The record keeps the CUIT exactly as written here, with or without dashes, so the second
        // of the expected texts repeats it.
        const char *cuit; // as the caller passes it
        // The key under which the person is registered, and also the number expected in the
        // request's idPersona. It must hold the same digits as cuit.
        qint64 id;
        PadronAgencia::Persona persona;
        // Nombre, CUIT, Direccion, Localidad, Provincia, CodPostal
        QStringList textos;
        int codigoProvincia, condIVA, tipoDocumento;
    };
    // Ten characters more than the 60 that address and locality keep. The same case cuts a name of
    // 130 to 120, the province to its first 20 characters ("TIERRA DEL FUEGO, AN") and the postal
    // code "123456789" to "12345678".
    const QString largo = QString(70, QLatin1Char('x'));
    // Names of persons put the surname first. An address ends before its dash, so "Av. Rivadavia
    // 1234  - Piso 3 Dto B" gives "Av. Rivadavia 1234" and a lone "-" gives an empty text.
    // Province numbers are translated case by case: 0 becomes 1 and is named "Capital Federal", 3
    // becomes 4, 7 becomes 13, 17 becomes 7, and 99 becomes 0. "Monotributista Social" gets IVA
    // condition 1 like "Consumidor Final", and condition 1 goes with document type 96 where the
    // others have 80.
    const Caso casos[] = {
        { "30-71234567-1", 30712345671,
            { "JURIDICA", "ACTIVO", {}, {}, "Ferretería Núñez S.A.",
                "Av. Rivadavia 1234  - Piso 3 Dto B", "CIUDAD AUTONOMA BUENOS AIRES", "1406", 0,
                "Ciudad Autónoma de Buenos Aires", "IVA Responsable Inscripto" },
            { "Ferretería Núñez S.A.", "30-71234567-1", "Av. Rivadavia 1234",
                "CIUDAD AUTONOMA BUENOS AIRES", "Capital Federal", "1406" },
            1, 2, 80 },
        { "20123456786", 20123456786,
            { "FISICA", "ACTIVO", "JUAN CARLOS", "PEREZ", {}, "SAN MARTIN 55", "RIO CUARTO",
                "X5800", 3, "CORDOBA", "Responsable Monotributo" },
            { "PEREZ JUAN CARLOS", "20123456786", "SAN MARTIN 55", "RIO CUARTO", "CORDOBA",
                "X5800" },
            4, 7, 80 },
        { "20-22222222-3", 20222222223,
            { "FISICA", "ACTIVO", "ANA", "GOMEZ", {}, "-", "LA PLATA", "1900", 1, "BUENOS AIRES",
                "Consumidor Final" },
            { "GOMEZ ANA", "20-22222222-3", "", "LA PLATA", "BUENOS AIRES", "1900" }, 2, 1, 96 },
        { "30999999995", 30999999995,
            { "JURIDICA", "INACTIVO", {}, {}, "Club Atlético", "Calle 1", "MENDOZA", "5500", 7,
                "MENDOZA", "IVA Sujeto Exento" },
            { "Club Atlético", "30999999995", "Calle 1", "MENDOZA", "MENDOZA", "5500" }, 13, 4,
            80 },
        { "33-33333333-9", 33333333339,
            { "JURIDICA", "ACTIVO", {}, {}, QString(130, QLatin1Char('N')), largo, largo,
                "123456789", 99, "TIERRA DEL FUEGO, ANTARTIDA E ISLAS DEL ATLANTICO SUR",
                "Sujeto no Categorizado" },
            { QString(120, QLatin1Char('N')), "33-33333333-9", largo.left(60), largo.left(60),
                "TIERRA DEL FUEGO, AN", "12345678" },
            0, 9, 80 },
        { "27-44444444-0", 27444444440,
            { "FISICA", "ACTIVO", "LUZ", "DIAZ", {}, "Belgrano 9", "SALTA", "4400", 17, "SALTA",
                "Monotributista Social" },
            { "DIAZ LUZ", "27-44444444-0", "Belgrano 9", "SALTA", "SALTA", "4400" }, 7, 1, 96 },
    };
    // All are registered before the first query, so each answer has to be picked by its number
    // from among the six.
    for (const Caso &c : casos)
        padron->inscribir(c.id, c.persona);

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuit);
        // A new script for each case, so that the check for no questions speaks of this case
        // alone.
        MsjGuion guion;
        TREmpresa e;
        e.Codigo = QStringLiteral("PREVIO"); // cleared: the record is the registry's
        // Filled beforehand so that a state left unwritten would show. The "INACTIVO" case proves
        // that an inactive taxpayer still counts as found: the function returns true and the state
        // only informs the caller.
        QString estado = QStringLiteral("x");
        ASSERT_TRUE(ConsultarPadronFE(QString::fromLatin1(c.cuit), e, estado))
            << guion.textos().join('|').toStdString();
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join('|').toStdString();
        EXPECT_EQ(
            (QStringList { e.Nombre, e.CUIT, e.Direccion, e.Localidad, e.Provincia, e.CodPostal }),
            c.textos);
        EXPECT_EQ(e.CodigoProvincia, c.codigoProvincia);
        EXPECT_EQ(e.CodCondIVA, c.condIVA);
        EXPECT_EQ(e.TipoDocumento, c.tipoDocumento);
        EXPECT_TRUE(e.Codigo.isEmpty());
        EXPECT_EQ(estado, c.persona.estado);
        // The newest request is the one this case has just caused; the earlier cases' requests
        // stay in the list.
        const QStringList pedido = padron->consultas().back();
        EXPECT_EQ(campo(pedido, "idPersona"), QString::number(c.id)); // the digits only
        // The CUIT of the entity that asks, not of the person asked about. The voucher check sends
        // the same number as Auth/Cuit.
        EXPECT_EQ(campo(pedido, "cuitRepresentada"), QStringLiteral("20111111112"));
        EXPECT_EQ(campo(pedido, "completo"), QStringLiteral("true"));
        EXPECT_EQ(campo(pedido, "token"), kToken);
    }
    // The login service issues its tickets per service, so the name must be the registry's; the
    // voucher check logs in for "wscdc" instead.
    EXPECT_EQ(wsaa->lastService(), QStringLiteral("ws_sr_padron_a5"));
    EXPECT_TRUE(padron->servicio().problems().isEmpty())
        << padron->servicio().problems().join('|').toStdString();
    EXPECT_TRUE(wsaa->problems().isEmpty()) << wsaa->problems().join('|').toStdString();
}

// The steps depend on their order: both certificates are broken, then one is repaired while the
// login fails, and only then are login and certificate restored so that the refusals come from the
// registry itself.
TEST_F(PadronFETest, RefusalsLeaveTheRecordAndSayWhy)
{
    // One record serves every call, so a refusal that wrote to it would also show in the calls
    // that follow.
    TREmpresa e;
    e.Nombre = QStringLiteral("Sin tocar");
    QString estado = QStringLiteral("previo");
    // Makes one refused query and returns the texts of its message boxes. It checks that the name
    // survives and that the state is emptied. EXPECT is used because a fatal assertion returns
    // without a value, which a lambda that returns a list does not allow.
    auto consultar = [&](const char *cuit) {
        MsjGuion guion;
        EXPECT_FALSE(ConsultarPadronFE(QString::fromLatin1(cuit), e, estado));
        EXPECT_EQ(e.Nombre, QStringLiteral("Sin tocar"));
        EXPECT_TRUE(estado.isEmpty());
        return guion.textos();
    };

    // No digits: nothing asked, nothing said.
    EXPECT_TRUE(consultar("sin-número").isEmpty());

    // No point of sale with its files: each one's box, then nothing more.
    SetCrtFE(kPtoVtaFE, QStringLiteral("/no/existe/pv1.crt"));
    // The two paths differ, so the boxes show that both points of sale were tried and in which
    // order.
    SetCrtFE(kPtoVtaFEx, QStringLiteral("/no/existe/pv2.crt"));
    const QStringList faltan = consultar("20123456786");
    // Fatal, because the loop below reads both entries by index.
    ASSERT_EQ(faltan.size(), 2);
    // Each box names the file it looked for (no default certificate in the ini).
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(faltan[i].startsWith(
            QStringLiteral("No se encuentra el Certificado CRT : /no/existe/pv%1.crt\r")
                .arg(i + 1)))
            << faltan[i].toStdString();

    // The point of sale of class 5 serves as well; a refused login is an error box.
    SetCrtFE(kPtoVtaFEx, certificado());
    // The certificate of kPtoVtaFEx is good again, so this query gets as far as the login and
    // fails there.
    wsaa->setMode(standin::WsaaStandIn::Mode::Fault);
    const QStringList login = consultar("20123456786");
    // kPtoVtaFE still has no file and is tried first, which gives the first box. The second is the
    // login error met with kPtoVtaFEx.
    ASSERT_EQ(login.size(), 2);
    EXPECT_TRUE(login[0].startsWith(QStringLiteral("No se encuentra el Certificado CRT : ")));
    EXPECT_FALSE(login[1].isEmpty());
    EXPECT_FALSE(login[1].startsWith(QStringLiteral("No se encuentra")));
    // Covers all the calls so far: no digits, no certificate and a refused login each stop before
    // the registry is asked.
    EXPECT_EQ(padron->servicio().calls(), 0);
    // Login and certificate are both restored. If kPtoVtaFE stayed broken, its missing-file box
    // would come before the registry's text and the exact lists below would not match.
    wsaa->setMode(standin::WsaaStandIn::Mode::Ok);
    SetCrtFE(kPtoVtaFE, certificado());

    // An unknown CUIT and a fault of the registry are told with the registry's text.
    EXPECT_EQ(consultar("20-99999999-0"), QStringList { "No existe persona con ese Id" });
    // This CUIT is not registered in this test either, so the expected text also shows that the
    // fault is told in place of "No existe persona con ese Id".
    padron->servicio().setFault(QStringLiteral("getPersona"), QStringLiteral("Token vencido"));
    EXPECT_EQ(consultar("20123456786"), QStringList { "Token vencido" });
}

// Checks one matching voucher and reads the request field by field, then changes only the total to
// get a refusal.
TEST_F(PadronFETest, VoucherCheckSendsTheVoucherAndTellsTheAnswer)
{
    registrarRecibido();
    {
        // The block ends this script before the second one is made further down.
        MsjGuion guion;
        EXPECT_TRUE(ConstatarComprobanteFE(recibido()));
        EXPECT_EQ(guion.textos(), QStringList { "AFIP : Comprobante constatado con éxito." });
    }
    // Fatal, since first() needs a list that is not empty.
    ASSERT_EQ(cdc->consultas().size(), 1);
    const QStringList pedido = cdc->consultas().first();
    // Shows how the voucher is translated: the issuer's CUIT loses its dashes, type 26 goes as 1,
    // the date as year, month and day without separators, and the total with two decimals. The
    // receiver is the entity itself, with document type 80 and the same CUIT as in Auth/Cuit.
    const struct
    {
        const char *ruta, *valor;
    } campos[] = { { "Auth/Token", "PD94bWwgdG9rZW4+" }, { "Auth/Cuit", "20111111112" },
        { "CmpReq/CbteModo", "CAE" }, { "CmpReq/CuitEmisor", "30712345671" },
        { "CmpReq/PtoVta", "3" }, { "CmpReq/CbteTipo", "1" }, { "CmpReq/CbteNro", "77" },
        { "CmpReq/CbteFch", "20261210" }, { "CmpReq/ImpTotal", "1210.50" },
        { "CmpReq/CodAutorizacion", "76123456789012" }, { "CmpReq/DocTipoReceptor", "80" },
        { "CmpReq/DocNroReceptor", "20111111112" } };
    for (const auto &c : campos)
        EXPECT_EQ(campo(pedido, QString::fromLatin1(c.ruta)), QString::fromUtf8(c.valor)) << c.ruta;
    EXPECT_EQ(wsaa->lastService(), QStringLiteral("wscdc"));
    EXPECT_TRUE(cdc->servicio().problems().isEmpty())
        << cdc->servicio().problems().join('|').toStdString();

    // Another total: the agency's reason, and false.
    TRComprobante otro = recibido();
    // One cent below the registered 1210.50, with every other field equal, so the refusal can only
    // come from the total.
    otro.Total = imp("1210.49");
    MsjGuion guion;
    EXPECT_FALSE(ConstatarComprobanteFE(otro));
    // In a refusal each reason reads "code - text" after a carriage return, while the success text
    // follows "AFIP : " directly.
    EXPECT_EQ(guion.textos(),
        QStringList { "AFIP : \r602 - No existen datos en nuestros registros para los parametros "
                      "ingresados" });
}

TEST_F(PadronFETest, AVoucherWithoutCodeUsesTheStoredOneOrSendsNone)
{
    TComprobanteFE v;
    // Two stored vouchers, of which only the first gets a code through the update below. The check
    // is then pointed at one and the other by IdComprobante.
    const qint32 conCodigo = guardarFE(v);
    const qint32 sinCodigo = guardarFE(v);
    exec(QStringLiteral("UPDATE ComprobantesCalc SET CAIE = '71000000000001' WHERE Id_Comp = %1")
             .arg(conCodigo));
    // Registered with the stored code and not the default one, so success proves that the code was
    // read from ComprobantesCalc.
    registrarRecibido(QStringLiteral("71000000000001"));

    TRComprobante c = recibido();
    c.CAIE.clear();
    c.IdComprobante = conCodigo;
    {
        MsjGuion guion;
        EXPECT_TRUE(ConstatarComprobanteFE(c)) << guion.textos().join('|').toStdString();
    }
    c.IdComprobante = sinCodigo;
    MsjGuion guion;
    // An empty code is not stopped locally: the request still goes out, and the refusal is the
    // service's own error 101.
    EXPECT_FALSE(ConstatarComprobanteFE(c));
    EXPECT_EQ(
        guion.textos(), QStringList { "AFIP : \r101 - El campo CodAutorizacion es obligatorio" });
    const auto consultas = cdc->consultas();
    ASSERT_EQ(consultas.size(), 2);
    EXPECT_EQ(campo(consultas[0], "CmpReq/CodAutorizacion"), QStringLiteral("71000000000001"));
    // An empty value and not "<falta>": the element is sent, with nothing in it.
    EXPECT_EQ(campo(consultas[1], "CmpReq/CodAutorizacion"), QString());
}

// Login and check go to the same environment: a test-mode point of sale checks in homologation.
TEST_F(PadronFETest, TestModeChecksInHomologation)
{
    // A second pair of servers with counters of their own, so that calls to the two environments
    // can be told apart.
    standin::WsaaStandIn wsaaHomo(pki->caCert());
    WscdcAgencia cdcHomo;
    const QString s = QStringLiteral("FacturaElectronica");
    EscribirIniString(s, QStringLiteral("URLWsaaHomologacion"), wsaaHomo.url());
    // Replaces the address written by SetUp, which led to cdc. Without this the check would reach
    // cdc and the zero count at the end would fail.
    EscribirIniString(s, QStringLiteral("URLWscdcHomologacion"), cdcHomo.url());
    // The voucher is registered in homologation only, so a check sent to the other server would
    // not find it.
    cdcHomo.registrar({ 30712345671, 3, 1, 77, QStringLiteral("20261210"),
        QStringLiteral("1210.50"), QStringLiteral("76123456789012") });
    // Both points of sale are switched, so the result does not depend on which of them is used for
    // the check.
    SetTestFE(kPtoVtaFE, true);
    SetTestFE(kPtoVtaFEx, true);
    MsjGuion guion;
    EXPECT_TRUE(ConstatarComprobanteFE(recibido())) << guion.textos().join('|').toStdString();
    EXPECT_EQ(wsaaHomo.calls(), 1);
    EXPECT_EQ(cdcHomo.consultas().size(), 1);
    EXPECT_EQ(wsaa->calls(), 0);
    EXPECT_EQ(cdc->servicio().calls(), 0);
}

TEST_F(PadronFETest, AnUnregisteredLibraryIsToldAndNothingIsSent)
{
    // Removes the registration through which the library is found, while certificates and servers
    // stay in order, so the missing library is the only cause of failure.
    ASSERT_EQ(platform::com::UnregisterServerLibrary(QStringLiteral(TRIBUTEL_LIBRARY)),
        platform::com::S_OK);
    TREmpresa e;
    QString estado;
    MsjGuion guion;
    EXPECT_FALSE(ConsultarPadronFE(QStringLiteral("20123456786"), e, estado));
    EXPECT_FALSE(ConstatarComprobanteFE(recibido()));
    // Two equal boxes, one from each function: each reports the failure itself and returns false.
    EXPECT_EQ(guion.textos(),
        (QStringList { "Error al cargar Tributel.dll", "Error al cargar Tributel.dll" }));
    // Not even a login is tried, so the library is needed before the first contact with the
    // agency.
    EXPECT_EQ(wsaa->calls(), 0);
}

// ---- As a user -------------------------------------------------------------------------------

TEST_F(PadronFETest, ACompanyIsCreatedQuicklyFromItsCuit)
{
    padron->inscribir(30712345671,
        { "JURIDICA", "ACTIVO", {}, {}, "Ferretería Núñez S.A.", "Av. Rivadavia 1234 - Piso 3",
            "CIUDAD AUTONOMA BUENOS AIRES", "1406", 0, "Ciudad Autónoma de Buenos Aires",
            "IVA Responsable Inscripto" });
    MsjGuion guion;
    guion.responderSi();
    // The actions are set up before the window exists and run once it is shown, because
    // MostrarAltaRapidaEmpresa() returns only when the window has closed.
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        Reemplazar(f->JvEditCod, QStringLiteral("C30"));
        QTest::mouseClick(f->JvTranspBtnPost, Qt::LeftButton);
        // The data panel opens only after the code has been entered and confirmed, so the CUIT
        // cannot be typed before this point.
        ASSERT_TRUE(f->PnlDatos->isEnabled());
        Reemplazar(f->DBEditCuit, QStringLiteral("30712345671"));
        // The number dialog comes filled with the typed CUIT: accepted as it is.
        AlMostrarse<QDialog>([](QDialog *d) { QTest::keyClick(d, Qt::Key_F2); });
        // The action for the number dialog has to be registered before this click, which opens it.
        // When the click returns, the query is done and the name can be checked.
        QTest::mouseClick(f->cxBtnAFIP, Qt::LeftButton);
        EXPECT_EQ(f->DBEditNom->text(), QStringLiteral("Ferretería Núñez S.A."));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa e;
    ASSERT_EQ(MostrarAltaRapidaEmpresa({}, u'C', e), QMessageBox::Ok)
        << guion.textos().join('|').toStdString();
    // A single question is asked, the one that shows the data found; the script answers yes.
    ASSERT_EQ(guion.pedidos().size(), 1u) << guion.textos().join('|').toStdString();
    const QString pregunta = guion.ultimo().texto;
    // The compared text stops at the label "Cond.IVA", leaving the wording of the condition open;
    // the state at the end is checked separately.
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral(
        "Incorporar los siguientes datos :\rRazon Social : Ferretería Núñez S.A.\rDireccion    : "
        "Av. Rivadavia 1234 CIUDAD AUTONOMA BUENOS AIRES Capital Federal\rCond.IVA     : ")))
        << pregunta.toStdString();
    EXPECT_TRUE(pregunta.endsWith(QStringLiteral("\rESTADO       : ACTIVO")))
        << pregunta.toStdString();
    // CONCAT_WS leaves out null columns, so a missing value would shorten the list and fail the
    // comparison. The dashes are removed so that the CUIT compares equal however it was stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Codigo, Nombre, Direccion, Localidad, "
                                   "Provincia, CodigoProvincia, CodPostal, CodCondIVA, "
                                   "TipoDocumento, REPLACE(CUIT, '-', '')) FROM Empresas "
                                   "WHERE Id_Empresa = %1")
                        .arg(e.IdEmpresa))
                  .toString(),
        QStringLiteral("C30|Ferretería Núñez S.A.|Av. Rivadavia 1234|CIUDAD AUTONOMA BUENOS "
                       "AIRES|Capital Federal|1|1406|2|80|30712345671"));
}

// Adds what the VAT-book screen needs: a current user who is no supervisor but has rows of rights,
// and the layout from which the form is printed.
class ChequeoCAEPantallaTest : public PadronFETest
{
protected:
    void SetUp() override
    {
        PadronFETest::SetUp();
        if (HasFatalFailure())
            return;
        // The call returns the previous function, kept so that TearDown can put it back.
        m_supervisor = FijarEsSupervisor([] { return false; });
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("ana");
        // The rows carry the same user number, 7, as UsuarioActual; otherwise they would be
        // somebody else's rights.
        for (int permiso : { 6, 12 })
            exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, "
                                "Valor, Estado) VALUES (7, 'ana', %1, '', 20)")
                     .arg(permiso));
        const QString carpeta = GetDefaultFormsPath();
        QDir().mkpath(carpeta);
        impresion::GuardarLayoutDescrito(carpeta + QStringLiteral("/chkcae.frm"),
            QString::fromUtf8(impresion::kCabeceraAFIP)
                + QString::fromUtf8(impresion::kConstanciaCAE));
        // Ties the form's key to the layout by its base name, so "chkcae" must stay equal to the
        // name of the .frm file saved above.
        archivos::escribir(
            carpeta + QStringLiteral("/forms.ini"), "[AFIPForms]\r\nAFIPCHKCAE=chkcae\r\n");
    }
    void TearDown() override
    {
        FijarEsSupervisor(m_supervisor);
        // The current user is global state and would otherwise stay "ana" for the tests that
        // follow.
        UsuarioActual = {};
        PadronFETest::TearDown();
    }

private:
    std::function<bool()> m_supervisor;
};

TEST_F(ChequeoCAEPantallaTest, AReceivedVoucherIsCheckedAndItsForm781Printed)
{
    TREmpresa proveedor;
    proveedor.IdEntidad = kEntidad;
    proveedor.IdSucursal = 1;
    proveedor.Codigo = QStringLiteral("P1");
    proveedor.Nombre = QStringLiteral("Ferretería Núñez S.A.");
    proveedor.Clase = QLatin1Char('P');
    // The issuer of the registered voucher. The test types no CUIT on the screen, so the check has
    // to take it from this company.
    proveedor.CUIT = QStringLiteral("30712345671");
    proveedor.CodCondIVA = 2;
    proveedor.TipoDocumento = 80;
    proveedor.Divisa = QLatin1Char('P');
    proveedor.Estado = 20;
    ASSERT_TRUE(InsertarEmpresa(proveedor));
    registrarRecibido(QStringLiteral("71234567890123"));
    impresion::VistaAPdf vista(carpeta(QStringLiteral("vista")));
    MsjGuion guion;
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        QTest::keyClick(f, Qt::Key_Insert);
        // Setting a text from code does not emit editingFinished, so the signal is sent by hand to
        // make the screen react as it does when the user leaves the box.
        auto escribir = [](QLineEdit *e, const QString &t) {
            e->setFocus();
            e->setText(t);
            emit e->editingFinished();
        };
        f->CmbGrupo->setCurrentText(QStringLiteral("Compras"));
        // activated is emitted only when the user chooses an entry, so a choice made from code has
        // to announce itself.
        emit f->CmbGrupo->activated(f->CmbGrupo->currentIndex());
        f->CmbTipo->setCurrentIndex(f->CmbTipo->findData(26)); // purchase invoice A
        emit f->CmbTipo->activated(f->CmbTipo->currentIndex());
        escribir(f->EdtNroPtoVta, QStringLiteral("3"));
        escribir(f->EdtNro, QStringLiteral("77"));
        f->EdtFecha->setDate(QDate(2026, 12, 10));
        // Typed in lower case although the code is "P1"; the name checked next proves that the
        // company is found all the same.
        escribir(f->EdtCodigoEmpresa, QStringLiteral("p1"));
        EXPECT_EQ(f->EdtNombre->text(), QStringLiteral("Ferretería Núñez S.A."));
        static_cast<TEditImporte *>(f->EdtTotal)->FijarValor(imp("1210.5"));
        // A wrong code comes first: the check is refused and no PDF may appear. Correcting the
        // code on the same screen must then be enough.
        escribir(f->EdtCAIE, QStringLiteral("71234567890999")); // not the agency's
        QTest::mouseClick(f->BtnComprobarCAE, Qt::LeftButton);
        EXPECT_TRUE(vista.archivos.isEmpty());
        escribir(f->EdtCAIE, QStringLiteral("71234567890123"));
        QTest::mouseClick(f->BtnComprobarCAE, Qt::LeftButton);
        // The voucher is dropped without being saved, so the form was printed from the screen's
        // data. The last assertion finds Facturas empty.
        f->reject();
        f->reject();
    });
    NuevoComprobanteLIva({}, {});
    const QStringList textos = guion.textos();
    ASSERT_EQ(textos.size(), 2) << textos.join('|').toStdString();
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("AFIP : \r602 - "))) << textos[0].toStdString();
    EXPECT_EQ(textos[1], QStringLiteral("AFIP : Comprobante constatado con éxito."));
    const auto consultas = cdc->consultas();
    ASSERT_EQ(consultas.size(), 2);
    EXPECT_EQ(campo(consultas[1], "CmpReq/CbteTipo"), QStringLiteral("1"));
    EXPECT_EQ(campo(consultas[1], "CmpReq/PtoVta"), QStringLiteral("3"));
    EXPECT_EQ(campo(consultas[1], "CmpReq/CbteFch"), QStringLiteral("20261210"));

    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(impresion::ValorVariable("CAIE"), QStringLiteral("71234567890123"));
    // The voucher's company names the form, as the layout's "NombreCliente".
    EXPECT_EQ(impresion::ValorVariable("NombreCliente"), QStringLiteral("Ferretería Núñez S.A."));
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
    EXPECT_TRUE(texto.contains(QStringLiteral("Ferretería Núñez S.A."))) << texto.toStdString();
    EXPECT_EQ(
        SoloNumeros(impresion::ValorVariable("NroCUITCliente")), QStringLiteral("30712345671"));
    EXPECT_EQ(impresion::ValorVariable("NroCompYNroPtoVta"), QStringLiteral("0003-00000077"));
    // The agency's code of the voucher as checked, not the purchase's own (which has none).
    EXPECT_TRUE(impresion::ValorVariable("TipoComprobante").startsWith(QStringLiteral("01 ")))
        << impresion::ValorVariable("TipoComprobante").toStdString();
    impresion::GuardarCopiaPdf(vista.archivos.first(), QStringLiteral("constatacion_cae_781"));
    const QImage pagina = impresion::RenderizarPagina(
        vista.archivos.first(), QStringLiteral("constatacion_cae_781"));
    ASSERT_FALSE(pagina.isNull());
    // A low limit that only tells a printed page from a blank one; it does not judge the layout.
    EXPECT_GT(impresion::PixelesOscuros(pagina), 500);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), 0);
}

} // namespace
