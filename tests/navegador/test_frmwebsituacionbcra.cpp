// The central bank's credit-situation page against a loopback stand-in: the configured address
// with the page's path, and the CUIT's digits in the page's CUIT field.

#include "navegador/frmwebsituacionbcra.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/navegador/navegador_prueba.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEngineView>

namespace {

using navegador_prueba::evaluar;
using navegador_prueba::kEntorno;

// Opens TFrmWebSituacionBCRA on a page served by a loopback server and checks the two things it
// has to get right: the address it builds from the setting, and the CUIT it writes into the page.
// The form takes the CUIT when it is constructed, Abrir starts the load, and the CuitCompletado
// signal tells when the field can be read.
const QByteArray kPagina = R"(<!DOCTYPE html><html><body>
<h1>Central de Deudores</h1>
<form><input name="CUIT" value=""><input name="otro" value="x"></form>
</body></html>)";

TEST(SituacionBCRATest, LaDireccionEsLaConfiguradaConLaRutaDeLaPagina)
{
    struct Caso
    {
        const char *ini;
        const char *direccion;
    };
    // The path is added when the setting has none or only "/", and left alone when it names a
    // page.
    const Caso casos[] = {
        { "", "https://www.bcra.gob.ar/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "http://127.0.0.1:8080",
            "http://127.0.0.1:8080/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "https://espejo.example/",
            "https://espejo.example/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp" },
        { "https://espejo.example/otra.asp", "https://espejo.example/otra.asp" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFrmWebSituacionBCRA::DireccionSituacion(QLatin1String(c.ini)).toString(),
            QLatin1String(c.direccion))
            << c.ini;
}

TEST(SituacionBCRATest, LaPaginaRecibeLosDigitosDelCuit)
{
    ASSERT_TRUE(kEntorno);
    QString pedido;
    // Answers any path with the same page, so the path is kept and compared later; a wrong address
    // would otherwise go unnoticed.
    standin::StandInServer servidor([&](const standin::Request &r) {
        pedido = QString::fromLatin1(r.path);
        standin::Reply respuesta;
        respuesta.body = kPagina;
        respuesta.contentType = "text/html; charset=utf-8";
        return respuesta;
    });
    TFrmWebSituacionBCRA f(QStringLiteral("30-71234567-1"));
    EXPECT_EQ(f.EdCUIT->text(), QStringLiteral("30712345671"));
    f.resize(900, 700);
    f.show();
    // Connected before Abrir, so the signal cannot be missed.
    QSignalSpy completado(&f, &TFrmWebSituacionBCRA::CuitCompletado);
    // The site as the ini names it: the page's path is added.
    f.Abrir(TFrmWebSituacionBCRA::DireccionSituacion(servidor.url(QString())));
    ASSERT_TRUE(completado.wait(30000));
    EXPECT_EQ(pedido, QStringLiteral("/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp"));
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[0].elements['CUIT'].value")).toString(),
        QStringLiteral("30712345671"));
    // The neighbouring field keeps its value: only the one named CUIT is written.
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[0].elements['otro'].value")).toString(),
        QStringLiteral("x"));
}

} // namespace
