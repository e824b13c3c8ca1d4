// The CUIT certificate page against a loopback stand-in of the agency's page: the CUIT goes into
// every form's "cuit" field, and the rendered page is stored as the company's certificate.

#include "companies/documentosempresa.h"
#include "foundation/frmdlgfecha.h"
#include "navegador/frmwebverificacuit.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/navegador/navegador_prueba.h"
#include "tests/support/msjguion.h"

#include <QDateEdit>
#include <QImage>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using navegador_prueba::evaluar;
using navegador_prueba::kEntorno;

// Forms a and b both have a "cuit" field, one empty and one already holding a value, so filling
// has to reach past the first form and overwrite. Form c has no such field and must not stop the
// fill. The tall div makes the page longer than the 700-pixel window.
const QByteArray kPagina = R"(<!DOCTYPE html><html><body>
<h1>Constancia de Inscripción</h1>
<form id="a"><input name="cuit" value=""><input name="otro" value="x"></form>
<form id="b"><input name="cuit" value="viejo"></form>
<form id="c"><input name="nro" value=""></form>
<div style="height:2000px">Datos de la constancia</div>
</body></html>)";

class ConstanciaCUITTest : public EmpresasTest
{
};

TEST_F(ConstanciaCUITTest, FillsTheCuitOfEveryFormAndStoresTheCertificate)
{
    // An ASSERT, so that without kEntorno the test ends before it creates the form and its web
    // view.
    ASSERT_TRUE(kEntorno);
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente"), QLatin1Char('C'),
        QStringLiteral("30-71234567-1"));
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
    // The same page answers every request whatever its path. The charset is stated because the
    // heading has an accented letter.
    standin::StandInServer servidor([](const standin::Request &) {
        standin::Reply r;
        r.body = kPagina;
        r.contentType = "text/html; charset=utf-8";
        return r;
    });
    MsjGuion guion;
    TFrmWebVerificaCUIT f(e);
    EXPECT_EQ(f.EdCUIT->text(), QStringLiteral("30712345671"));
    f.resize(900, 700);
    f.show();

    // Nothing loaded yet: storing does nothing.
    EXPECT_FALSE(f.GuardarConstancia());
    // No question either: the refusal has to come before the user is asked.
    EXPECT_TRUE(guion.pedidos().empty());

    // The spy is connected before Abrir so that the signal cannot be missed; wait then runs the
    // event loop for up to 30 seconds.
    QSignalSpy completado(&f, &TFrmWebVerificaCUIT::CuitCompletado);
    f.Abrir(
        QUrl(servidor.url(QStringLiteral("/padron-puc-constancia-internet/jsp/Constancia.jsp"))));
    ASSERT_TRUE(completado.wait(30000));
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[0].elements['cuit'].value")).toString(),
        QStringLiteral("30712345671"));
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[1].elements['cuit'].value")).toString(),
        QStringLiteral("30712345671"));
    // Fields with other names keep their values: "otro" stays "x" and "nro" stays empty, which
    // compares equal to a null QString.
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[0].elements['otro'].value")).toString(),
        QStringLiteral("x"));
    EXPECT_EQ(
        evaluar(f.Navegador, QStringLiteral("document.forms[2].elements['nro'].value")).toString(),
        QString());

    // Stored with the dates the user confirms; the tab finds it under them.
    guion.responderSi();
    // Set up before the save, which opens the dialogs itself. The second handler is set up only
    // after F2 has gone to the first dialog, so it waits for the next one: the first date becomes
    // FechaDesde, the second FechaHasta.
    dialogos::AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
        d->DtTmPckFecha->setDate(QDate(2026, 1, 10));
        QTest::keyClick(d, Qt::Key_F2);
        dialogos::AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d2) {
            d2->DtTmPckFecha->setDate(QDate(2026, 7, 10));
            QTest::keyClick(d2, Qt::Key_F2);
        });
    });
    const QSize antes = f.Navegador->size();
    ASSERT_TRUE(f.GuardarConstancia());
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Desea guardar Contancia de CUIT?") });
    EXPECT_EQ(f.Navegador->size(), antes); // back in its place
    const QList<TRConstanciaCUIT> c = ConstanciasCUITEmpresa(id);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(FechaAQDate(c[0].FechaDesde), QDate(2026, 1, 10));
    EXPECT_EQ(FechaAQDate(c[0].FechaHasta), QDate(2026, 7, 10));
    // The stored bytes must decode as a JPG of 800 by 1300, a size that does not follow the 900 by
    // 700 window.
    const QImage imagen = QImage::fromData(LeerImagenConstanciaCUIT(c[0].Id), "JPG");
    EXPECT_EQ(imagen.size(), QSize(800, 1300));
}

TEST_F(ConstanciaCUITTest, TheAgencysAddressIsHttpsOnTheConfiguredHost)
{
    const QUrl url = TFrmWebVerificaCUIT::DireccionConstancia();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_EQ(url.path(), QStringLiteral("/padron-puc-constancia-internet/jsp/Constancia.jsp"));
}

} // namespace
