// The pending list and the query of authorised vouchers, driven as a user would.

#include "fe_prueba.h"

#include "fiscal/autorizacionfe.h"
#include "fiscal/frmcomprobantesfeconsulta.h"
#include "fiscal/frmcomprobantesfemuestra.h"
#include "fiscal/serviciosfe.h"
#include "foundation/frmintdlg.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace pruebas;
using dialogos::AlMostrarse;

namespace {

// One call of the print hook, with the voucher's number as it stood at that moment.
struct TImpreso
{
    qint32 id;
    QString nro;
    bool soloPDF;
};

class FrmFETest : public FETest
{
protected:
    void SetUp() override
    {
        FETest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before the hooks are installed.
        if (HasFatalFailure())
            return;
        m_formulario.emplace(
            ServiciosFE().AbrirFormularioComprobanteFE, [](const TRComprobante &) { return true; });
        // Printing is recorded instead of done. alImprimir runs after the record is stored, which
        // lets a test change the agency's behaviour between two vouchers of one batch.
        m_impresion.emplace(
            ServiciosFE().ImprimirComprobanteFE, [this](const TRComprobante &c, bool soloPDF) {
                impresos.push_back({ c.IdComprobante, c.NroComprobante, soloPDF });
                if (alImprimir)
                    alImprimir();
            });
    }
    void TearDown() override
    {
        // The hooks are released in reverse order of installation, and before the base fixture is
        // torn down.
        m_impresion.reset();
        m_formulario.reset();
        FETest::TearDown();
    }
    static void clic(QPushButton *b)
    {
        // QPushButton::click() does nothing on a disabled button but still works on a hidden one,
        // so both states are checked first. isHidden() looks at the button's own flag, so it does
        // not require the form to be on screen.
        ASSERT_TRUE(!b->isHidden() && b->isEnabled()) << b->text().toStdString();
        b->click();
    }
    static void numero(int n)
    {
        // The answer has to be registered before the click that opens the dialog, because control
        // stays inside the dialog until it closes.
        AlMostrarse<TFrmIntDlg>([n](TFrmIntDlg *d) {
            d->JvSpnEditCant->setValue(n);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    // Answers the point-of-sale picker with its first row and the type picker with that type.
    static void elegirPtoVtaYTipo(int tipo)
    {
        AlMostrarse<TFrmPuntosDeVentasMuestra>([tipo](TFrmPuntosDeVentasMuestra *p) {
            // The inner answer is registered before F2 goes to the first picker, so it is already
            // waiting when the type picker opens.
            AlMostrarse<TFrmComprobantesTiposEstados>([tipo](TFrmComprobantesTiposEstados *t) {
                for (int i = 0; i < t->DBGridTipos->count(); ++i)
                    if (t->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == tipo)
                        t->DBGridTipos->setCurrentRow(i);
                QTest::keyClick(t, Qt::Key_F2);
            });
            QTest::keyClick(p, Qt::Key_F2);
        });
    }
    void seleccionar(TFrmComprobantesFEMuestra &f, qint32 id)
    {
        // A missing row marks the test as failed but returns only from this helper; the caller
        // goes on.
        ASSERT_TRUE(f.MyQMuestraComprobantesFE->locate(QStringLiteral("Id_Comprobante"), id));
    }

    std::vector<TImpreso> impresos;
    std::function<void()> alImprimir;

private:
    // Optionals let the hooks be installed in SetUp, after the base fixture, rather than when the
    // fixture is constructed.
    std::optional<platform::ScopedHook<bool(const TRComprobante &)>> m_formulario;
    std::optional<platform::ScopedHook<void(const TRComprobante &, bool)>> m_impresion;
};

TEST_F(FrmFETest, ListCountsThePendingVouchersOfTheEntityAndBranch)
{
    EXPECT_TRUE(bool(ComandoMenu(QStringLiteral("ActCompWSFE"))));
    {
        TFrmComprobantesFEMuestra f;
        f.Abrir();
        EXPECT_FALSE(f.BtnAutorizar->isEnabled());
        EXPECT_FALSE(f.BtnAutorizarTodos->isEnabled());
        EXPECT_TRUE(f.StatusBar->text().startsWith("Comprobantes pendientes de autorizar : 0  |"));
        EXPECT_FALSE(f.BtnSetNroCAE->isVisibleTo(&f)); // not the supervisor
    }
    TComprobanteFE v;
    v.total = "100.5";
    guardarFE(v);
    {
        TFrmComprobantesFEMuestra f;
        f.Abrir();
        EXPECT_TRUE(f.BtnAutorizar->isEnabled());
        // With a single pending voucher the button for all stays off; it is enabled below with
        // two.
        EXPECT_FALSE(f.BtnAutorizarTodos->isEnabled());
    }
    // Four vouchers are saved in all. The authorised one and the one with Estado 22 must not
    // count, which leaves 100.5 + 200.25 = 300.75. The status text is compared only up to 300, so
    // the test does not depend on the decimal format.
    v.total = "200.25";
    guardarFE(v);
    const qint32 autorizado = guardarFE(v);
    exec(QStringLiteral("UPDATE ComprobantesCalc SET Autorizado = TRUE WHERE Id_Comp = %1")
             .arg(autorizado));
    const qint32 borrado = guardarFE(v);
    exec(QStringLiteral("UPDATE Facturas SET Estado = 22 WHERE Id_Comprobante = %1").arg(borrado));
    // A new form is opened so that its list is read after the direct updates above.
    TFrmComprobantesFEMuestra f;
    f.Abrir();
    EXPECT_EQ(f.MyQMuestraComprobantesFE->recordCount(), 2);
    EXPECT_TRUE(f.BtnAutorizarTodos->isEnabled());
    EXPECT_TRUE(
        f.StatusBar->text().startsWith("Comprobantes pendientes de autorizar : 2  |  Total : 300"))
        << f.StatusBar->text().toStdString();
}

TEST_F(FrmFETest, AuthoriseOneThenAllStoppingAtTheFirstFailure)
{
    // Voucher a is authorised alone, which leaves b, c and d for the batch.
    const qint32 a = guardarFE({});
    const qint32 b = guardarFE({});
    const qint32 c = guardarFE({});
    const qint32 d = guardarFE({});
    TFrmComprobantesFEMuestra f;
    f.Abrir();
    seleccionar(f, a);
    MsjGuion guion;
    guion.responderSi();
    clic(f.BtnAutorizar);
    EXPECT_EQ(guion.textos().join('|'), "Autorizar comprobante electrónico?.");
    EXPECT_EQ(nro(a), "1");
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].nro, "1"); // printed with the agency's number
    EXPECT_FALSE(impresos[0].soloPDF);
    EXPECT_EQ(f.MyQMuestraComprobantesFE->recordCount(), 3);

    // All: the second one is refused; the first stays authorised, the rest is not sent.
    alImprimir = [&] { agencia->rechazarProxima("Rechazado por la prueba"); };
    // The refusal is queued from the print hook. It therefore takes effect after the batch's first
    // voucher has been authorised and printed, and hits the second request.
    guion.limpiar();
    guion.responderSi();
    // The batch asks for a point of sale; F2 takes the row already selected.
    AlMostrarse<TFrmPuntosDeVentasMuestra>(
        [](TFrmPuntosDeVentasMuestra *p) { QTest::keyClick(p, Qt::Key_F2); });
    clic(f.BtnAutorizarTodos);
    EXPECT_EQ(guion.textos(),
        (QStringList { "Autorizar todos los comprobantes electrónicos pendientes?.",
            "Rechazado por la prueba", "Se ha producido un error durante la Operación" }));
    // The list's first row was authorised as 2 and stays so; the next was refused; the last was
    // never sent.
    QStringList numeros { nro(b), nro(c), nro(d) };
    // Sorting keeps the check independent of the order in which the list sends the vouchers; "2"
    // sorts before "Sin Autorizar".
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList { "2", "Sin Autorizar", "Sin Autorizar" }));
    // One request for a and two from the batch; a fourth would mean it went on after the refusal.
    EXPECT_EQ(agencia->solicitudes(), 3);
    ASSERT_EQ(impresos.size(), 2u);
    // The batch prints with soloPDF set, unlike the single authorisation above.
    EXPECT_TRUE(impresos[1].soloPDF);
    EXPECT_EQ(f.MyQMuestraComprobantesFE->recordCount(), 2);
}

TEST_F(FrmFETest, NextNumberIsShownOnlyWhenTheAgencyAnswered)
{
    // The agency's last number for point of sale 3 and its type 1 is 41, so the form must show 42,
    // padded to 0003-00000042. The picker's type 12 corresponds to the agency's type 1.
    agencia->fijarUltimo(3, 1, 41);
    TFrmComprobantesFEMuestra f;
    f.Abrir();
    MsjGuion guion;
    elegirPtoVtaYTipo(12);
    clic(f.BtnProximoNro);
    // The count is asserted first because ultimo() needs a recorded message.
    ASSERT_EQ(guion.pedidos().size(), 1u) << guion.textos().join('|').toStdString();
    EXPECT_TRUE(guion.ultimo().texto.startsWith("Proxima "));
    EXPECT_TRUE(guion.ultimo().texto.endsWith(" electrónica : 0003-00000042"))
        << guion.ultimo().texto.toStdString();

    // Without a certificate: the missing-file box, and no made-up number ending in 1.
    SetCrtFE(kPtoVtaFE, "/no/existe.crt");
    guion.limpiar();
    elegirPtoVtaYTipo(12);
    clic(f.BtnProximoNro);
    ASSERT_EQ(guion.pedidos().size(), 1u) << guion.textos().join('|').toStdString();
    EXPECT_TRUE(guion.ultimo().texto.startsWith("No se encuentra el Certificado CRT"));
}

TEST_F(FrmFETest, SetNumberAndCodeOnlyForThisVouchersOwnAnswer)
{
    // Supervisor rights make BtnSetNroCAE visible; the first test shows it hidden without them.
    FijarEsSupervisor([] { return true; });
    const qint32 otro = guardarFE({});
    ASSERT_TRUE(AutorizarComprobanteFE(otro)); // number 1
    TComprobanteFE v;
    // The amounts add up, 825.62 + 173.38 = 999.00, and differ from the 1210.00 of a default
    // voucher. That difference is what lets the form tell this voucher from number 1.
    v.total = "999";
    v.iva = { { 5, "825.62", "173.38" } };
    v.neto = "825.62";
    const qint32 perdido = guardarFE(v);
    // The agency registers number 2 but its answer never arrives, so the local voucher stays
    // unauthorised while the agency holds a code for it.
    agencia->perderProxima();
    {
        // This script lives in its own scope so that it is gone before the one used for the form
        // is created.
        MsjGuion guion;
        EXPECT_FALSE(AutorizarComprobanteFE(perdido)); // number 2 authorised, answer lost
    }
    const QString cae = agencia->comprobante(3, 1, 2)->cae;

    TFrmComprobantesFEMuestra f;
    f.Abrir();
    ASSERT_TRUE(f.BtnSetNroCAE->isVisibleTo(&f));
    seleccionar(f, perdido);
    MsjGuion guion;
    // Number 1 exists at the agency but belongs to otro, so its code must not be copied to this
    // voucher.
    numero(1); // the other voucher's number
    clic(f.BtnSetNroCAE);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(
        "El comprobante número 1 autorizado por AFIP no corresponde"))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(calc(perdido, "Autorizado"), "0");
    numero(5); // never authorised
    clic(f.BtnSetNroCAE);
    EXPECT_EQ(guion.ultimo().texto,
        "No existen datos en nuestros registros para los parametros ingresados.");
    EXPECT_EQ(nro(perdido), "Sin Autorizar");

    seleccionar(f, perdido);
    numero(2);
    clic(f.BtnSetNroCAE);
    EXPECT_EQ(calc(perdido, "CAIE"), cae);
    EXPECT_EQ(nro(perdido), "2");
    EXPECT_EQ(f.MyQMuestraComprobantesFE->recordCount(), 0);
    // Still the two original requests: recovering the number queries the agency and does not ask
    // for a new authorisation.
    EXPECT_EQ(agencia->solicitudes(), 2);
    // The override is replaced by an empty function so that supervisor rights do not carry over to
    // later tests.
    FijarEsSupervisor({});
}

TEST_F(FrmFETest, QueryOfARangeFillsTheGridExportsAndSavesTheAnswers)
{
    const qint32 primero = guardarFE({});
    ASSERT_TRUE(AutorizarComprobanteFE(primero));
    ASSERT_TRUE(AutorizarComprobanteFE(guardarFE({})));
    TFrmComprobantesFEConsulta f;
    ASSERT_TRUE(f.Abrir());
    // Each item's data is a list with the program's own type first and the agency's type second.
    // The entry is found by 12 and must map to 1.
    for (int i = 0; i < f.CmbTipo->count(); ++i)
        if (f.CmbTipo->itemData(i).toList().value(0).toInt() == 12)
            f.CmbTipo->setCurrentIndex(i);
    ASSERT_EQ(f.CmbTipo->currentData().toList().value(1).toInt(), 1);
    f.SpnInicial->setValue(1);
    // Only numbers 1 and 2 exist, so asking up to 3 gives two rows plus the message for the
    // missing one.
    f.SpnFinal->setValue(3);
    f.ChkGuardarXML->setChecked(true);
    QTemporaryDir carpeta;
    MsjGuion guion;
    // The second round uses the same folder and table. Two rows and two files must remain, so both
    // are replaced and not added to.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        guion.elegirArchivo(carpeta.path());
        clic(f.BtnConsultar);
        EXPECT_EQ(guion.ultimo().texto,
            "No existen datos en nuestros registros para los parametros ingresados.");
        ASSERT_EQ(f.MyQTabla->recordCount(), 2);
        const QStringList xml = QDir(carpeta.path()).entryList({ "*.xml" }, QDir::Files);
        ASSERT_EQ(xml.size(), 2) << xml.join(' ').toStdString();
        QFile archivo(QDir(carpeta.path()).filePath(xml[0]));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray contenido = archivo.readAll();
        // Asked again: the file holds one answer, not two.
        EXPECT_EQ(contenido.count("</FECompConsultarResponse>"), 1) << contenido.constData();
    }
    EXPECT_EQ(f.MyQTabla->fieldCount(), 24);
    f.MyQTabla->first();
    // The document number exceeds the 32-bit range and is held in a numeric column, which gives
    // the two decimals in its text.
    EXPECT_EQ(f.MyQTabla->fieldByName("DocNro").asString(), "30712345671.00");
    // Whole numbers, amounts and texts each stored under its own column.
    QStringList columnas;
    // A value stored under a neighbouring column would show up here as a wrong pair.
    for (const char *c : { "Concepto", "CbteDesde", "CbteFch", "ImpTotal", "MonId", "MonCotiz",
             "Resultado", "PtoVta", "CbteTipo" })
        columnas << QLatin1String(c) + u'=' + f.MyQTabla->fieldByName(QLatin1String(c)).asString();
    EXPECT_EQ(columnas,
        QStringList({ "Concepto=1", "CbteDesde=1", "CbteFch=20261214", "ImpTotal=1210.00",
            "MonId=PES", "MonCotiz=1", "Resultado=A", "PtoVta=3", "CbteTipo=1" }));
    // After first(), the current row is voucher number 1, so its code must equal the one saved
    // locally for primero.
    EXPECT_EQ(f.MyQTabla->fieldByName("CodAutorizacion").asString(), calc(primero, "CAIE"));
    EXPECT_EQ(f.MyQTabla->fieldByName("CodAutorizacion").displayLabel(), "CAE");

    const QString libro = carpeta.filePath("consulta.xlsx");
    guion.elegirArchivo(libro);
    clic(f.BtnExportar);
    EXPECT_GT(QFileInfo(libro).size(), 0);

    // An empty range asks nothing and leaves the table emptied.
    const int antes = agencia->servicio().calls();
    // With saving off, the next queries need no folder answer from the script.
    f.ChkGuardarXML->setChecked(false);
    // From 3 to 2 is empty: the two earlier rows must go, and the service's call count must not
    // move.
    f.SpnInicial->setValue(3);
    f.SpnFinal->setValue(2);
    clic(f.BtnConsultar);
    EXPECT_EQ(f.MyQTabla->recordCount(), 0);
    EXPECT_EQ(agencia->servicio().calls(), antes);
    // From 0 to 2 is not empty, so this refusal comes from the lower limit alone.
    f.SpnInicial->setValue(0);
    clic(f.BtnConsultar);
    EXPECT_EQ(guion.ultimo().texto, "El comprobante inicial debe ser mayor a 0");
}

} // namespace
