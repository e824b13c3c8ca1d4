// The code-check page against a loopback stand-in of the agency's page: the eight fields of its
// first form, the amount's format, the addresses the browser may open, and the picture saved
// under a free name and handed to the desktop.

#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/kzini.h"
#include "navegador/frmwebverificacaie.h"
#include "platform/hook.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/navegador/navegador_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/numeracion/verificacaie.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

using navegador_prueba::evaluar;
using navegador_prueba::kEntorno;

// Both code fields (the page shows one or the other), a field of its own, and a second form
// that must stay untouched.
const QByteArray kPagina = R"(<!DOCTYPE html><html><body>
<h1>Constatación de comprobantes</h1>
<form id="a" action="/enviado" method="post">
<input name="p_CUIT"><input name="p_CAE"><input name="p_CAI"><input name="p_fch_emision">
<input name="p_pto_vta"><input name="p_nro_cbte"><input name="p_importe"><input name="p_nro_doc">
<input name="captcha" value="sin tocar">
</form>
<form id="b"><input name="p_CUIT" value="otro"></form>
</body></html>)";

// Runs TFrmWebVerificaCAIE against a loopback server, with the permitted host read from a
// temporary ini file that host() rewrites. A test sets the form's public members with llenar,
// shows it, which starts the load, and waits for a signal before it looks at the page or saves a
// picture. The members therefore have to be set before show(). SetUp redirects the global ini name
// and section, and TearDown puts them back. The last test stays outside the form and checks what a
// voucher hands to the hook that opens it.
class WebVerificaCAIETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEntorno);
        ASSERT_TRUE(m_dir.isValid());
        // Kept because both are globals of the whole test program; tests that run later would
        // otherwise read a deleted file.
        m_iniArchivo = IniFileName;
        m_iniSeccion = IniSeccion;
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        // Without a port, so the server may listen on whichever one it gets.
        host(QStringLiteral("127.0.0.1"));
    }
    void TearDown() override
    {
        IniFileName = m_iniArchivo;
        IniSeccion = m_iniSeccion;
    }
    void host(const QString &valor)
    {
        QFile f(IniFileName);
        // Truncating leaves one setting in the file at a time. The file is written out and closed
        // when f goes out of scope, before the form reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Corvanta]\r\nVerificaCAIEHost=" + valor.toLatin1() + "\r\n");
    }
    // The form of a received voucher, opened on the stand-in's page.
    void llenar(TFrmWebVerificaCAIE &f, const QString &direccion)
    {
        f.Direccion = direccion;
        f.NroDocReceptor = QStringLiteral("20111111112");
        // One code for both code fields of the page, p_CAE and p_CAI.
        f.Codigo = QStringLiteral("76123456789012");
        f.NroPtoVta = QStringLiteral("0003");
        // Quotes, a backslash and a closing tag reach the page as text, not as script.
        f.NroComprobante = QStringLiteral("15'\"\\</script>");
        f.CUITEmisor = QStringLiteral("30712345671");
        f.FechaEmision = QDateAFecha(QDate(2026, 3, 4));
        f.TipoComprobante = 1;
        f.TipoDoc = 80;
        f.Importe = TImporte::DesdeTexto(QStringLiteral("1234.5"));
    }

    QTemporaryDir m_dir;

private:
    QString m_iniArchivo, m_iniSeccion;
};

// Gives the same page for any path, so a test that cares about the address has to look at the
// recorded requests.
standin::Reply pagina(const standin::Request &)
{
    standin::Reply r;
    r.body = kPagina;
    r.contentType = "text/html; charset=utf-8";
    return r;
}

TEST_F(WebVerificaCAIETest, AmountHasTwoDecimalsAndTheWorkstationsSeparator)
{
    struct Caso
    {
        const char *importe;
        QChar separador;
        const char *texto;
    };
    // The amount is rounded and not cut: 10.005 gives 10,01, and 999999999.999 carries over to
    // 1000000000,00. There is no thousands separator, and zero still shows its two decimals.
    const Caso casos[] = {
        { "1234.5", u',', "1234,50" },
        { "1234.5", u'.', "1234.50" },
        { "0", u',', "0,00" },
        { "10.005", u',', "10,01" },
        { "-3.004", u',', "-3,00" },
        { "999999999.999", u',', "1000000000,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.importe);
        FijarSeparadorDecimal([&] { return c.separador; });
        EXPECT_EQ(TFrmWebVerificaCAIE::TextoImporte(TImporte::DesdeTexto(QLatin1String(c.importe))),
            QLatin1String(c.texto));
    }
    // The function set in the loop refers to the loop's variable, which is gone by now, so it must
    // not stay installed.
    FijarSeparadorDecimal({});
}

TEST_F(WebVerificaCAIETest, OnlyHttpAndHttpsAddressesOfTheConfiguredHostOpen)
{
    struct Caso
    {
        const char *configurado, *direccion;
        bool abre;
    };
    // The scheme, the host and, if the setting names one, the port must all match. A setting
    // without a port accepts any; 443 equals an https address that shows none. Letter case in the
    // host does not matter, but a longer name that merely begins with the host is refused, and so
    // is an address with a user name.
    const Caso casos[] = {
        { "127.0.0.1", "http://127.0.0.1:8080/genericos/comprobantes/cae.aspx", true },
        { "127.0.0.1", "https://127.0.0.1/genericos/comprobantes/cae.aspx", true },
        { "www.afip.gob.ar", "https://WWW.AFIP.GOB.AR/genericos/comprobantes/cae.aspx", true },
        { "127.0.0.1", "file:///etc/passwd", false },
        { "127.0.0.1", "ftp://127.0.0.1/cae.aspx", false },
        { "127.0.0.1", "javascript:alert(1)", false },
        { "127.0.0.1", "data:text/html,<h1>x</h1>", false },
        { "127.0.0.1", "http://otro.example/genericos/comprobantes/cae.aspx", false },
        { "127.0.0.1", "http://127.0.0.1.otro.example/cae.aspx", false },
        { "127.0.0.1", "http://usuario@127.0.0.1/cae.aspx", false },
        { "127.0.0.1", "/genericos/comprobantes/cae.aspx", false },
        { "127.0.0.1:8080", "http://127.0.0.1:8080/cae.aspx", true },
        { "127.0.0.1:8080", "http://127.0.0.1:9090/cae.aspx", false },
        { "127.0.0.1:443", "https://127.0.0.1/cae.aspx", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.configurado) + " " + c.direccion);
        // The setting changes with each case, so the check has to read the ini file again and not
        // keep the first host.
        host(QLatin1String(c.configurado));
        EXPECT_EQ(DireccionVerificaCAIEPermitida(QUrl(QLatin1String(c.direccion))), c.abre);
    }
    // Without a setting: the agency's production host and path, over https.
    host(QString());
    EXPECT_EQ(DireccionVerificaCAIE().toString(),
        QStringLiteral("https://www.afip.gob.ar/genericos/comprobantes/cae.aspx"));
}

TEST_F(WebVerificaCAIETest, ARefusedAddressIsToldAndNothingLoads)
{
    MsjGuion guion;
    TFrmWebVerificaCAIE f;
    llenar(f, QStringLiteral("file:///etc/passwd"));
    f.resize(900, 700);
    f.show();
    // The refusal comes some time after show(), so the test waits for the message before comparing
    // its text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guion.pedidos().empty(); }, 5000));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("La dirección \"file:///etc/passwd\" no es una página de "
                                     "verificación permitida: sólo se "
                                     "abren direcciones http o https de 127.0.0.1.") });
    // Leaves time for a load that must not happen; checking at once would prove little.
    QTest::qWait(200);
    EXPECT_FALSE(f.HayDocumento());
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    // Without a document saving returns an empty path, even when it is called past the disabled
    // button.
    EXPECT_TRUE(f.Guardar().isEmpty());
}

TEST_F(WebVerificaCAIETest, APageThatDoesNotLoadLeavesTheFormInItsLoadingStateWithTheReason)
{
    standin::StandInServer servidor([](const standin::Request &) {
        standin::Reply r;
        // The connection is closed without an answer, so the engine reports a failed load and not
        // an error page from the server.
        r.drop = true;
        return r;
    });
    MsjGuion guion;
    TFrmWebVerificaCAIE f;
    llenar(f, servidor.url(QStringLiteral("/genericos/comprobantes/cae.aspx")));
    f.resize(900, 700);
    // Has to exist before show(), since that is what starts the load.
    QSignalSpy terminado(f.Navegador, &QWebEngineView::loadFinished);
    f.show();
    ASSERT_TRUE(terminado.wait(30000));
    EXPECT_FALSE(terminado.at(0).at(0).toBool());
    EXPECT_FALSE(f.HayDocumento());
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    // A failed load is told in the state panel; the message list stays empty, unlike with a
    // refused address.
    EXPECT_EQ(f.PanelEstado->text(), QStringLiteral("No se pudo cargar ") + f.Direccion);
    EXPECT_TRUE(f.Guardar().isEmpty());
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(WebVerificaCAIETest, FillsTheEightFieldsOfTheFirstFormSubmitsNothingAndStaysOnTheHost)
{
    // Fixes the comma so that the expected amount does not depend on the machine's settings.
    FijarSeparadorDecimal([] { return QChar(u','); });
    standin::StandInServer servidor(pagina);
    MsjGuion guion;
    TFrmWebVerificaCAIE f;
    llenar(f, servidor.url(QStringLiteral("/genericos/comprobantes/cae.aspx")));
    f.resize(900, 700);
    QSignalSpy completado(&f, &TFrmWebVerificaCAIE::CamposCompletados);
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    f.show();
    ASSERT_TRUE(completado.wait(30000));
    // The signal carries the number of fields filled. Both code fields count, though they get the
    // same value.
    EXPECT_EQ(completado.at(0).at(0).toInt(), 8);
    EXPECT_TRUE(f.HayDocumento());
    EXPECT_TRUE(f.BtnGuardar->isEnabled());

    // Collects the first form's values by field name, and the second form's p_CUIT under "otro",
    // in one JSON text, so a single evaluation brings them all.
    const QJsonObject campos = QJsonDocument::fromJson(
        evaluar(f.Navegador,
            QStringLiteral(
                "(function(){var r={};var e=document.forms[0].elements;for(var i=0;i<e.length;i++)"
                "r[e[i].name]=e[i].value;r.otro=document.forms[1].elements['p_CUIT'].value;"
                "return JSON.stringify(r);})()"))
            .toString()
            .toUtf8())
                                   .object();
    // The whole object is compared, so a changed captcha or second form would fail as much as a
    // wrong field. The date goes as day/month/year, and the awkward number arrives character for
    // character.
    const QJsonObject esperado {
        { QStringLiteral("p_CUIT"), QStringLiteral("30712345671") },
        { QStringLiteral("p_CAE"), QStringLiteral("76123456789012") },
        { QStringLiteral("p_CAI"), QStringLiteral("76123456789012") },
        { QStringLiteral("p_fch_emision"), QStringLiteral("04/03/2026") },
        { QStringLiteral("p_pto_vta"), QStringLiteral("0003") },
        { QStringLiteral("p_nro_cbte"), QStringLiteral("15'\"\\</script>") },
        { QStringLiteral("p_importe"), QStringLiteral("1234,50") },
        { QStringLiteral("p_nro_doc"), QStringLiteral("20111111112") },
        { QStringLiteral("captcha"), QStringLiteral("sin tocar") },
        { QStringLiteral("otro"), QStringLiteral("otro") },
    };
    EXPECT_EQ(campos, esperado);

    // Another host (the same server under another name) does not open; nothing was posted.
    const QUrl antes = f.Navegador->url();
    evaluar(f.Navegador,
        QStringLiteral("location.href='http://localhost:%1/otra'; 1").arg(servidor.port()));
    // A blocked navigation gives the test nothing to wait for, so it allows a fixed time and then
    // looks at the address.
    QTest::qWait(1500);
    EXPECT_EQ(f.Navegador->url(), antes);
    // The form's action is a POST to /enviado, so seeing only GET requests shows that filling the
    // fields did not send it.
    for (const standin::Request &r : servidor.requests()) {
        EXPECT_EQ(r.method, QByteArray("GET")) << r.path.toStdString();
        EXPECT_NE(r.path, QByteArray("/otra"));
    }
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    FijarSeparadorDecimal({});
}

TEST_F(WebVerificaCAIETest, GuardarWritesAJpegUnderANameNotYetTakenAndOpensIt)
{
    standin::StandInServer servidor(pagina);
    QStringList abiertos;
    // Records the path in place of opening a viewer, which also shows that each saved picture is
    // handed over once.
    platform::ScopedHook<bool(const QString &)> escritorio(
        ServiciosExternosEmpresas().AbrirArchivoExterno, [&](const QString &ruta) {
            abiertos << ruta;
            return true;
        });
    TFrmWebVerificaCAIE f;
    llenar(f, servidor.url(QStringLiteral("/genericos/comprobantes/cae.aspx")));
    f.resize(900, 700);
    QSignalSpy completado(&f, &TFrmWebVerificaCAIE::CamposCompletados);
    f.show();
    ASSERT_TRUE(completado.wait(30000));

    // Two saves into an empty folder: two pictures under two names.
    const QString libre = m_dir.filePath(QStringLiteral("libre"));
    ASSERT_TRUE(QDir().mkpath(libre));
    MsjGuion guion;
    // Each save asks for a folder, so two answers are queued for the two calls.
    guion.elegirArchivo(libre).elegirArchivo(libre);
    const QSize antes = f.Navegador->size();
    const QString a = f.Guardar();
    const QString b = f.Guardar();
    // The picture is 800 x 1300 while the view is smaller, so the view's own size must be back
    // after saving.
    EXPECT_EQ(f.Navegador->size(), antes); // back in its place
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(abiertos, (QStringList { a, b }));
    // The pattern allows for any number of up to four digits, since the test does not rely on
    // which one is picked.
    const QRegularExpression nombre(QStringLiteral("^Tmp\\d{1,4}\\.jpg$"));
    for (const QString &ruta : { a, b }) {
        EXPECT_TRUE(nombre.match(QFileInfo(ruta).fileName()).hasMatch()) << ruta.toStdString();
        EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(libre).absolutePath());
        EXPECT_EQ(QImage(ruta, "JPG").size(), QSize(800, 1300));
    }

    // A folder where one name is left: that one is used, and no picture of the user's replaced.
    const QString llena = m_dir.filePath(QStringLiteral("llena"));
    ASSERT_TRUE(QDir().mkpath(llena));
    // Takes the names Tmp0 to Tmp9998 except 4321, so 9998 files leave exactly one free.
    for (int n = 0; n < 9999; ++n) {
        if (n == 4321)
            continue;
        QFile t(QDir(llena).filePath(QStringLiteral("Tmp%1.jpg").arg(n)));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("x");
    }
    // Drops what was recorded so far, so the count of three further down covers only the two saves
    // into this folder.
    guion.limpiar();
    guion.elegirArchivo(llena).elegirArchivo(llena);
    abiertos.clear();
    // The one free name has to be found however the search goes, and a taken one must not be
    // settled for.
    EXPECT_EQ(f.Guardar(), QDir(llena).filePath(QStringLiteral("Tmp4321.jpg")));
    EXPECT_EQ(QImage(QDir(llena).filePath(QStringLiteral("Tmp4321.jpg")), "JPG").size(),
        QSize(800, 1300));
    // Now every name is taken: told, nothing written, nothing opened.
    EXPECT_TRUE(f.Guardar().isEmpty());
    // Two folder choices, then the message.
    ASSERT_EQ(guion.textos().size(), 3);
    EXPECT_EQ(guion.textos().last(),
        QStringLiteral("No queda un nombre libre para la imagen en \"%1\".").arg(llena));
    // Just the picture saved as Tmp4321; the attempt that found no name opened nothing.
    EXPECT_EQ(abiertos.size(), 1);
    // One of the files that were there before still holds its "x", so it was not written over.
    QFile otra(QDir(llena).filePath(QStringLiteral("Tmp0.jpg")));
    ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
    EXPECT_EQ(otra.readAll(), QByteArray("x"));

    // A cancelled folder choice writes nothing.
    guion.limpiar();
    // An empty choice stands for the cancelled dialog, and saving then returns an empty path as
    // well.
    guion.elegirArchivo(QString());
    EXPECT_TRUE(f.Guardar().isEmpty());
}

TEST_F(WebVerificaCAIETest, AReceivedVoucherOpensThePageWithItsDataThroughTheBrowsersInterface)
{
    QStringList recibido;
    // Stands in for the page, so no browser opens. The arguments come by position and several are
    // plain text, which is why they are all recorded and compared in order.
    platform::ScopedHook<void(const QString &, const QString &, const QString &, const QString &,
        const QString &, const QString &, TDateTime, quint8, quint8, const TImporte &)>
        pagina(ServiciosNavegadorComprobantes().MostrarWebVerificaCAIE,
            [&](const QString &dir, const QString &doc, const QString &cod, const QString &pv,
                const QString &nro, const QString &cuit, TDateTime fecha, quint8 tipo,
                quint8 tipoDoc, const TImporte &imp) {
                // The date and the amount are turned into text here, in forms that do not depend
                // on the machine's settings.
                recibido << dir << doc << cod << pv << nro << cuit
                         << FechaAQDate(fecha).toString(Qt::ISODate) << QString::number(tipo)
                         << QString::number(tipoDoc) << imp.toString();
            });
    TRComprobante c;
    // The space at the end is deliberate: the code has to arrive without it.
    c.CAIE = QStringLiteral("76123456789012 ");
    c.NroPtoVta = QStringLiteral("0003");
    c.NroComprobante = QStringLiteral("00000015");
    // Written with dashes, and expected as digits alone.
    c.NroCUIT = QStringLiteral("30-71234567-1");
    c.Fecha = QDateAFecha(QDate(2026, 3, 4));
    c.TipoComprobante = 26;
    c.TipoDoc = 80;
    c.Total = TImporte::DesdeTexto(QStringLiteral("1210.5"));
    VerificarCAIEComprobante(c);
    // No entity is current here: the receiver's document is empty.
    EXPECT_EQ(recibido,
        (QStringList { QStringLiteral("https://127.0.0.1/genericos/comprobantes/cae.aspx"),
            QString(), QStringLiteral("76123456789012"), QStringLiteral("0003"),
            QStringLiteral("00000015"), QStringLiteral("30712345671"), QStringLiteral("2026-03-04"),
            QStringLiteral("26"), QStringLiteral("80"), QStringLiteral("1210.5") }));
}

} // namespace
