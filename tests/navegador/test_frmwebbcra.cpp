// The credit-situation page against a loopback stand-in, opened from the company master's button:
// the configured address with the page's path, the CUIT's digits in the "CUIT" field of every
// form of the first host only, the page's forms, fields and links as the web control reads them,
// and "Guardar" writing a new picture file in the temporary folder each time.

#include "companies/frmempresasabm.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/errores.h"
#include "navegador/frmwebbcra.h"
#include "navegador/webcontrol.h"
#include "session/usuarios.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/navegador/navegador_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

using navegador_prueba::evaluar;
using navegador_prueba::kEntorno;

// Serves fixed pages from a loopback server and follows the CUIT from the company record to the
// page's fields. The button calls a hook, the hook opens the dialog with MostrarWebConCUIT, and
// the dialog fills the fields once the page has loaded. The click returns only after the dialog
// closes, so the checks on it run in a callback registered beforehand. Separate tests cover the
// building of the address, and TWebControl loading, changing and saving a document without that
// dialog.
const QByteArray kPagina = R"(<!DOCTYPE html><html><body>
<h1>Central de Deudores</h1>
<form name="uno"><input name="CUIT" value=""><input name="otro" value="x">
<button type="button" id="ok">Consultar</button></form>
<form name="dos"><select name="tipo"><option>1</option></select><input name="CUIT" value="v"></form>
<form name="tres"><input name="nro" value="sin cuit"></form>
<a href="/ayuda.html">Ayuda</a>
</body></html>)";

// Has a field of the same name, so if it stays empty the reason can only be the host it was loaded
// from.
const QByteArray kOtroSitio = R"(<!DOCTYPE html><html><body>
<form><input name="CUIT" value=""></form></body></html>)";

standin::Reply html(const QByteArray &cuerpo)
{
    standin::Reply r;
    r.body = cuerpo;
    r.contentType = "text/html; charset=utf-8";
    return r;
}

// Adds a logged-in user to the company fixture. The user is set after the base SetUp, and only if
// that one succeeded.
class PaginaBCRATest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        // The company master needs a logged-in user.
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("ana");
        UsuarioActual.IdPerfil = 20;
        UsuarioActual.FiltraSisXEntActiva = true;
    }
};

TEST(SituacionBCRATest, LaDireccionEsLaConfiguradaConLaRutaDeLaPagina)
{
    struct Caso
    {
        const char *ini;
        const char *direccion;
    };
    // A setting without a path, or with just "/", gets the page's path; one that brings its own
    // path is kept as it is.
    const Caso casos[] = {
        { "", "https://www.bcra.gob.ar/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "http://127.0.0.1:8080",
            "http://127.0.0.1:8080/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "https://espejo.example/",
            "https://espejo.example/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "https://espejo.example/otra.asp", "https://espejo.example/otra.asp" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFrmWebBCRA::DireccionSituacion(QLatin1String(c.ini)).toString(),
            QLatin1String(c.direccion))
            << c.ini;
}

TEST_F(PaginaBCRATest, ElBotonDeLaFichaLlenaElCuitSoloEnElSitioAbierto)
{
    // Reads the constant whose initialiser sets the engine's environment, which has to happen
    // before the application object exists.
    ASSERT_TRUE(kEntorno);
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente"), QLatin1Char('C'),
        QStringLiteral("30-71234567-1"));
    QStringList pedidos;
    // The path chooses the page, so one server can play both sites. The paths are kept to check at
    // the end which address was asked for.
    standin::StandInServer servidor([&](const standin::Request &r) {
        pedidos << QString::fromLatin1(r.path);
        return html(r.path.startsWith("/otra") ? kOtroSitio : kPagina);
    });
    const QUrl pagina = TFrmWebBCRA::DireccionSituacion(servidor.url(QString()));
    QStringList abiertos;
    // Takes the place of the desktop while the test runs: the path is recorded and no viewer
    // starts.
    platform::ScopedHook<bool(const QString &)> abrir(
        ServiciosExternosEmpresas().AbrirArchivoExterno, [&](const QString &ruta) {
            abiertos << ruta;
            return true;
        });
    // The program's start-up gives the hook the page module; this test links the page itself.
    QString consultado;
    platform::ScopedHook<void(const QString &)> bcra(
        ServiciosExternosEmpresas().MostrarSituacionBCRA, [&](const QString &cuit) {
            consultado = cuit;
            MostrarWebConCUIT(pagina, cuit);
        });
    MsjGuion guion;
    TFrmEmpresasABM f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.CargarIndice(id));

    // Stays false if the dialog never shows or if an ASSERT leaves the callback early, as an
    // ASSERT there ends only the callback.
    bool revisado = false;
    // Must be registered before the click, which does not return while the dialog is open.
    dialogos::AlMostrarseSi<TFrmWebBCRA>([](TFrmWebBCRA *) { return true; },
        [&](TFrmWebBCRA *d) {
            // The page may or may not have arrived by now, so what is checked is the rule that
            // holds either way: saving is never enabled without a document.
            EXPECT_FALSE(d->BtnGuardar->isEnabled() && !d->DocLoaded);
            // The fields are filled some time after the dialog shows, so reading them before this
            // counter moves would find them empty.
            ASSERT_TRUE(QTest::qWaitFor([d] { return d->Completados > 0; }, 30000));
            EXPECT_TRUE(d->BtnGuardar->isEnabled());
            EXPECT_EQ(d->EdCUIT->text(), QStringLiteral("30712345671"));
            const auto valor
                = [d](const char *js) { return evaluar(d->wbWeb, QLatin1String(js)).toString(); };
            EXPECT_EQ(
                valor("document.forms[0].elements['CUIT'].value"), QStringLiteral("30712345671"));
            EXPECT_EQ(
                valor("document.forms[1].elements['CUIT'].value"), QStringLiteral("30712345671"));
            EXPECT_EQ(valor("document.forms[0].elements['otro'].value"), QStringLiteral("x"));
            EXPECT_EQ(valor("document.forms[2].elements['nro'].value"), QStringLiteral("sin cuit"));

            // What the web control reads of the same page.
            TWebControl w(d->wbWeb);
            w.WebFormNames();
            EXPECT_EQ(w.FForms,
                (QStringList {
                    QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres") }));
            // Reads the first form when no other is named, and lists its button along with the
            // fields.
            w.WebFormFields();
            EXPECT_EQ(w.FFields,
                (QStringList {
                    QStringLiteral("CUIT"), QStringLiteral("otro"), QStringLiteral("ok") }));
            // The option has no value attribute, so its value is its text.
            EXPECT_EQ(w.WebFormFieldValue(1, QStringLiteral("tipo")), QStringLiteral("1"));
            // A button is not a field: it keeps its text.
            EXPECT_FALSE(w.WebFormSetFieldValue(0, QStringLiteral("ok"), QStringLiteral("z")));
            // Quotes and "<" have to survive the way into the page's script and back.
            EXPECT_TRUE(w.WebFormSetFieldValue(2, QStringLiteral("nro"), QStringLiteral("a'\"<")));
            EXPECT_EQ(w.WebFormFieldValue(2, QStringLiteral("nro")), QStringLiteral("a'\"<"));
            w.WebLinks();
            // The page writes a relative link; what is read is the full address, resolved against
            // the page.
            EXPECT_EQ(w.FLinks, QStringList { servidor.url(QStringLiteral("/ayuda.html")) });
            // The first reads the visible text and the second the markup, so only the second shows
            // the tags.
            EXPECT_TRUE(w.WebContent().contains(QStringLiteral("Central de Deudores")));
            EXPECT_TRUE(w.WebHTMLCode().contains(QStringLiteral("<h1>Central de Deudores</h1>")));

            // Two pictures, two new files of the temporary folder, each opened.
            const QString a = d->Guardar();
            const QString b = d->Guardar();
            EXPECT_NE(a, b);
            for (const QString &ruta : { a, b }) {
                EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir::temp().absolutePath());
                // The picture has a fixed size, whatever the size of the dialog's view.
                EXPECT_EQ(QImage(ruta).size(), QSize(800, 1300));
                // They lie in the system's temporary folder, which no fixture empties.
                QFile::remove(ruta);
            }
            EXPECT_EQ(abiertos, (QStringList { a, b }));

            // Another host's page does not get the CUIT.
            const int antes = d->Completados;
            // Same server and port under another host name, so the name alone makes it a foreign
            // site.
            d->wbWeb->load(QUrl(QStringLiteral("http://localhost:%1/otra").arg(servidor.port())));
            // The counter also moves for a page that gets no CUIT, which makes it usable as the
            // sign that loading is over.
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->Completados > antes; }, 30000));
            EXPECT_EQ(valor("document.forms[0].elements['CUIT'].value"), QString());
            revisado = true;
            // Closes the dialog and so lets the click below return.
            d->BtnSalir->click();
        },
        30000);
    f.BtnBCRA->click();
    EXPECT_TRUE(revisado);
    // The record holds the CUIT with dashes; the hook already receives digits alone.
    EXPECT_EQ(consultado, QStringLiteral("30712345671"));
    EXPECT_TRUE(pedidos.contains(QStringLiteral("/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp")));
}

// Loading, appending and saving HTML: the file is the document, and a folder that cannot take it
// is told with the fixed text.
TEST(WebControlTest, CargaAgregaYGuardaElDocumento)
{
    ASSERT_TRUE(kEntorno);
    QWebEngineView v;
    v.resize(400, 300);
    v.show();
    TWebControl w(&v);
    w.WebLoadHTML(QStringLiteral("<html><body><p>Hola</p></body></html>"));
    // Nothing waits between these calls, so each has to be done with the page by the time it
    // returns.
    w.WebAddHTML(QStringLiteral("<p id=\"nuevo\">Chau</p>"));
    // simplified() turns the line breaks between the paragraphs into single spaces.
    EXPECT_EQ(w.WebContent().simplified(), QStringLiteral("Hola Chau"));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("pagina.html"));
    w.WebSaveAsHTML(archivo);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<p id=\"nuevo\">Chau</p>"));
    try {
        // The folder "no" does not exist, so the file cannot be created; the line after it is
        // reached only if no exception came.
        w.WebSaveAsHTML(dir.filePath(QStringLiteral("no/existe.html")));
        ADD_FAILURE() << "sin excepción";
    } catch (const EKzExcepcion &e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("SaveAs HTML fail!"));
    }
}

} // namespace
