// The numerators screen driven as a user would: next numbers and copies saved on OK and on a
// change of point of sale, the shared series, the rows a class shows, preview and PDF boxes,
// notes, CAI, printers and folders.

#include "puestoptovta_prueba.h"

#include "foundation/dtmodescalares.h"
#include "foundation/frmnotadlg.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/pantalla/frmdatosnumeradores.h"
#include "vouchers/pantalla/frmdlgcai.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::kEntidad;
using pruebas::PuestoPtoVtaTest;
using TControles = TFrmDatosNumeradores::TControlesTipo;

namespace {

// Two points of sale, one pre-printed and one electronic, and a supervisor check that each test
// can switch. Tests type into the screen through the helpers, close it, and then read the tables.
class FrmDatosNumeradoresTest : public PuestoPtoVtaTest
{
protected:
    void SetUp() override
    {
        PuestoPtoVtaTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it must be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        // The lambda reads the member at each call, so a test changes the answer by assigning
        // supervisor. The function replaced is kept for TearDown, because the lambda holds a
        // pointer to this fixture and must not outlive it.
        m_supervisor = FijarEsSupervisor([this] { return supervisor; });
        MsjGuion guion;
        imprenta = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "1", "Imprenta");
        electronico = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronico, "2", "Electrónico");
        // Neither creation may have shown a message.
        ASSERT_TRUE(guion.pedidos().empty());
    }
    // Puts the earlier supervisor check back before the base fixture is taken down.
    void TearDown() override
    {
        FijarEsSupervisor(m_supervisor);
        PuestoPtoVtaTest::TearDown();
    }

    // One column of the numerator row for a point of sale and type, read from the table and not
    // from the screen. The column name goes into the SQL as text, so it has to be a literal from
    // the test.
    qint64 numerador(qint32 pv, int tipo, const char *columna = "ProximoNro")
    {
        return valor(
            QStringLiteral("SELECT %3 FROM NumeradoresComprobantes WHERE Id_PtoVta = %1 AND "
                           "Tipo = %2")
                .arg(pv)
                .arg(tipo)
                .arg(QLatin1String(columna)))
            .toLongLong();
    }
    // Takes the focus first, as a user typing would. setValue signals a change only if the value
    // differs from the one shown, so tests write numbers other than the current one.
    static void escribir(QSpinBox *s, int v)
    {
        s->setFocus();
        s->setValue(v);
    }
    // Finds the entry by its full text, such as "0002 - Electrónico", and passes its index to the
    // form. The ASSERT leaves this helper only; the calling steps go on after a failure.
    static void elegirPtoVta(TFrmDatosNumeradores *f, const QString &texto)
    {
        const int i = f->CmbPtoVta->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        f->ElegirPtoVta(i);
    }
    // isHidden tells of the widget's own state, not its parent's, so both the panel and the row
    // that holds it are asked. Sorting makes the result comparable whatever the order of Tipos.
    static QList<int> tiposVisibles(TFrmDatosNumeradores *f)
    {
        QList<int> r;
        for (const TControles &c : f->Tipos)
            if (!c.panel->isHidden() && !c.panel->parentWidget()->isHidden())
                r << c.tipo;
        std::sort(r.begin(), r.end());
        return r;
    }

    // Ids of the two points of sale, set in SetUp; imprenta is number 1 and electronico number 2.
    qint32 imprenta = 0;
    qint32 electronico = 0;
    // What the installed supervisor check answers; set it before the screen opens.
    bool supervisor = true;

private:
    // The check that was in force before SetUp.
    std::function<bool()> m_supervisor;
};

} // namespace

// Two openings: the first shows which numbers survive a change of point of sale followed by
// Cancel, the second that F2 saves like OK and leaves the other types alone.
TEST_F(FrmDatosNumeradoresTest, NumbersAndCopiesAreSavedOnOkAndOnChangeOfPointOfSale)
{
    MsjGuion guion;
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_EQ(f->IdPtoVta, imprenta); // the workstation's default
        escribir(f->controles(13)->proxNro, 501);
        escribir(f->controles(13)->copias, 2);
        EXPECT_TRUE(f->HuboCambioEnPtoVta);
        // Choosing the other point of sale stores what was typed, even if Cancel follows.
        elegirPtoVta(f, "0002 - Electrónico");
        // The new point of sale shows its own number, 1, and not the 501 just typed for the first.
        EXPECT_EQ(f->controles(13)->proxNro->value(), 1);
        escribir(f->controles(13)->proxNro, 77);
        QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    });
    MostrarDatosNumeradores();
    // 501 and 2 were stored by the change of point of sale, before Cancel was pressed.
    EXPECT_EQ(numerador(imprenta, 13), 501);
    EXPECT_EQ(numerador(imprenta, 13, "Copias"), 2);
    EXPECT_EQ(numerador(electronico, 13), 1); // dropped by Cancel

    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        // The reopened screen reads back the stored 501.
        EXPECT_EQ(f->controles(13)->proxNro->value(), 501);
        escribir(f->controles(12)->proxNro, 900);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarDatosNumeradores();
    EXPECT_EQ(numerador(imprenta, 12), 900);
    EXPECT_EQ(numerador(imprenta, 13), 501);
}

TEST_F(FrmDatosNumeradoresTest, SharedSeriesFollowsTheInvoiceOnlyOnPrePrintedPointsOfSale)
{
    // Without a WHERE, the flag is set on both points of sale, so the differences below come from
    // their class.
    exec("UPDATE PuntosDeVentas SET MismoNroFactNDebNCre = TRUE");
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_TRUE(f->ChkMismoNro->isChecked());
        escribir(f->controles(12)->proxNro, 150);
        // Types 15 and 18 copy the 150 typed for the invoice, type 12, and are locked while they
        // share its series.
        for (int tipo : { 15, 18 }) {
            EXPECT_EQ(f->controles(quint8(tipo))->proxNro->value(), 150) << tipo;
            EXPECT_FALSE(f->controles(quint8(tipo))->proxNro->isEnabled()) << tipo;
        }
        EXPECT_TRUE(f->controles(12)->proxNro->isEnabled());
        // Electronic: the notes keep their own numbers and stay editable.
        elegirPtoVta(f, "0002 - Electrónico");
        // The same 150 is typed here, yet 15 and 18 must stay at 1 although the flag is set in
        // this row too.
        escribir(f->controles(12)->proxNro, 150);
        for (int tipo : { 15, 18 }) {
            EXPECT_EQ(f->controles(quint8(tipo))->proxNro->value(), 1) << tipo;
            EXPECT_TRUE(f->controles(quint8(tipo))->proxNro->isEnabled()) << tipo;
        }
        // Clearing the box on the first frees its notes again.
        elegirPtoVta(f, "0001 - Imprenta");
        QTest::mouseClick(f->ChkMismoNro, Qt::LeftButton);
        EXPECT_TRUE(f->controles(15)->proxNro->isEnabled());
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarDatosNumeradores();
    // The notes keep the 150 they had copied: clearing the box unlocks them but does not bring
    // back their former number.
    EXPECT_EQ(numerador(imprenta, 15), 150);
    EXPECT_EQ(numerador(imprenta, 18), 150);
    EXPECT_EQ(numerador(electronico, 12), 150);
    EXPECT_EQ(numerador(electronico, 15), 1);
    // In order of number: cleared on the first, still set on the second.
    EXPECT_EQ(columna("SELECT MismoNroFactNDebNCre FROM PuntosDeVentas ORDER BY NroPtoVta"),
        (QStringList { "0", "1" }));
}

// One opening goes through the three classes in turn: pre-printed, electronic and the one added
// here, each with its own set of rows.
TEST_F(FrmDatosNumeradoresTest, TheClassDecidesTheRowsAndTheSupervisorSeesTicketAndProduction)
{
    MsjGuion guion;
    const qint32 comandera = AltaPuntoDeVenta(kEntidad, ClasePtoVtaComandera, "3", "Comandera");
    ASSERT_GT(comandera, 0);
    // Set before the screen opens, so that the Ticket and Producción rows are hidden.
    supervisor = false;
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_TRUE(f->fila("Ticket")->isHidden());
        EXPECT_TRUE(f->fila("Producción")->isHidden());
        EXPECT_FALSE(f->controles(25)->panel->isHidden());
        elegirPtoVta(f, "0002 - Electrónico");
        // The expected rows are worked out from the screen's own types: those in
        // TiposComprobantesWS, plus 96. Types in that set without a row on the screen are thus not
        // expected.
        QList<int> ws;
        for (const TControles &c : f->Tipos)
            if (TiposComprobantesWS.contiene(c.tipo) || c.tipo == 96)
                ws << c.tipo;
        std::sort(ws.begin(), ws.end());
        EXPECT_EQ(tiposVisibles(f), ws);
        // Fixed examples guard the computed list: an empty or overfull one would otherwise match a
        // screen with the same mistake.
        EXPECT_TRUE(ws.contains(12) && ws.contains(17) && !ws.contains(25));
        // CAI is for pre-printed forms only.
        EXPECT_FALSE(f->controles(12)->cai->isEnabled());
        elegirPtoVta(f, "0003 - Comandera");
        // This class leaves a single row, type 96.
        EXPECT_EQ(tiposVisibles(f), QList<int> { 96 });
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDatosNumeradores();
}

// The boxes are clicked and the screen is left with Esc; the stored settings must have changed all
// the same.
TEST_F(FrmDatosNumeradoresTest, PreviewAndPdfAreStoredAtOnceAndKeptOnCancel)
{
    // The test needs preview on at the start, since a click only inverts it.
    ASSERT_TRUE(GetPrnTipoCmpPrev(imprenta, 13));
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_TRUE(f->controles(13)->prev->isChecked());
        QTest::mouseClick(f->controles(13)->prev, Qt::LeftButton);
        QTest::mouseClick(f->controles(13)->pdf, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDatosNumeradores();
    EXPECT_FALSE(GetPrnTipoCmpPrev(imprenta, 13));
    EXPECT_TRUE(GetPrnTipoCmpPDF(imprenta, 13));
    // The neighbouring type keeps its preview, so the change reached type 13 alone.
    EXPECT_TRUE(GetPrnTipoCmpPrev(imprenta, 12));
}

// Each inner dialog's steps are registered just before the click that opens it, because that click
// does not return until the dialog closes.
TEST_F(FrmDatosNumeradoresTest, NoteAndCaiAreWrittenAtOnce)
{
    MsjGuion guion;
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        AlMostrarse<TFrmNotaDlg>([](TFrmNotaDlg *n) {
            EXPECT_EQ(n->windowTitle(), "Nota de " + GetNombreComprobante(12));
            n->cxTxtEdtNota1->setText("Válido como factura");
            n->cxTxtEdtNota2->setText("Gracias");
            QTest::keyClick(n, Qt::Key_F2);
        });
        QTest::mouseClick(f->controles(12)->nota, Qt::LeftButton);

        AlMostrarse<TFrmDlgCAI>([&](TFrmDlgCAI *d) {
            EXPECT_EQ(d->windowTitle(), "CAI de " + GetNombreComprobante(12));
            EXPECT_EQ(d->EdtNroPtoVta->text(), "0001");
            // Accept is tried three times: without a CAI, without the upper number, and complete.
            // The first two give a message and leave the dialog open, so the steps can carry on in
            // it.
            d->EdtCAI->clear();
            QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            EXPECT_EQ(guion.ultimo().texto, "Debe completar Número de CAI.");
            // The "x" is dropped as it is typed, leaving 71234567.
            QTest::keyClicks(d->EdtCAI, "71234x567");
            d->EdtHasta->clear();
            QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            EXPECT_EQ(guion.ultimo().texto, "Debe completar Número hasta.");
            QTest::keyClicks(d->EdtHasta, "2500");
            d->DtpVtoCAI->setDate(QDate(2027, 6, 30));
            QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        });
        QTest::mouseClick(f->controles(12)->cai, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDatosNumeradores();
    // Each line typed ends in CR LF, and one blank line follows.
    EXPECT_EQ(GetNotaNumerador(imprenta, 12), "Válido como factura\r\nGracias\r\n\r\n");
    // CONCAT_WS skips NULLs, so a field left unsaved would shorten the text and fail the
    // comparison.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('/', CAI, CAIFechaVto, CAICompHasta) FROM "
                                     "NumeradoresComprobantes WHERE Id_PtoVta = %1 AND Tipo = 12")
                          .arg(imprenta)),
        QStringList { "71234567/2027-06-30/2500" });
}

TEST_F(FrmDatosNumeradoresTest, PrintersPerTypeAndTheGeneralPrinterForEveryPrintableType)
{
    MsjGuion guion;
    // Answers are prepared in the order the screen asks: the printer for type 13, the general
    // printer, then "yes" to applying it to all.
    guion.elegirOpcion("Ticket Caja").elegirOpcion("PDF Virtual").responderSi();
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_EQ(f->controles(13)->prn->toolTip(), GetNombreComprobante(13) + " en Laser Oficina");
        QTest::mouseClick(f->controles(13)->prn, Qt::LeftButton);
        EXPECT_EQ(f->controles(13)->prn->toolTip(), GetNombreComprobante(13) + " en Ticket Caja");
        QTest::mouseClick(f->BtnImpresoraGeneral, Qt::LeftButton);
        // The general printer shows at once on type 12, which was never set by itself.
        EXPECT_EQ(f->controles(12)->prn->toolTip(), GetNombreComprobante(12) + " en PDF Virtual");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDatosNumeradores();
    // Splits the recorded requests in two: the printer proposed in each list, which must also
    // offer all the printers, and the texts of the other messages.
    QStringList propuestas, textos;
    for (const MsjPedido &p : guion.pedidos()) {
        if (p.tipo == MsjTipo::ElegirDeLista) {
            propuestas << p.propuesto;
            EXPECT_EQ(p.leyendas, impresoras);
        } else
            textos << p.texto;
    }
    // The general choice still proposes "Laser Oficina": giving type 13 its own printer did not
    // change the general one.
    EXPECT_EQ(propuestas, (QStringList { "Laser Oficina", "Laser Oficina" }));
    EXPECT_EQ(textos,
        (QStringList { "Desea establecer \"PDF Virtual\" como impresora predeterminada para todos "
                       "los comprobantes \rdel punto de venta : \"0001\"",
            "PDF Virtual establecida para todos los comprobantes." }));
    // Every printable type, the ones without a row on the screen too; the other point of sale
    // keeps its own.
    for (int tipo = 1; tipo <= 255; ++tipo)
        if (TiposImprimibles.contiene(tipo)) {
            // The loop counts with an int and converts here; a quint8 counter would wrap from 255
            // to 0 and never end.
            EXPECT_EQ(ImpresoraTipoCmp(imprenta, quint8(tipo)), "PDF Virtual") << tipo;
        }
    EXPECT_EQ(ImpresoraTipoCmp(electronico, 13), "Laser Oficina");
}

// The folders chosen come from prepared answers, used up in order by the clicks: the forms folder,
// one that does not exist, then the PDF folder.
TEST_F(FrmDatosNumeradoresTest, FoldersAreCheckedAndTheGeneralLayoutFolderReachesEveryPointOfSale)
{
    MsjGuion guion;
    const QString forms = carpeta("forms");
    QFile ini(forms + "/forms.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Formularios]\r\nFrm3=Hoja A4\r\nFrm7=Continuo\r\n");
    // Closed so that the contents are on disk before the screen reads them.
    ini.close();
    const QString pdf = carpeta("pdf");
    guion.elegirArchivo(forms).elegirArchivo(forms + "/no/existe").elegirArchivo(pdf);
    guion.responderSi();
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        EXPECT_EQ(f->CmbTipoPapel->count(), 0); // no forms.ini in the program's folder
        QTest::mouseClick(f->BtnFormsPath, Qt::LeftButton);
        EXPECT_EQ(f->EdtFormsPath->text(), forms);
        EXPECT_EQ(f->CmbTipoPapel->count(), 2);
        EXPECT_EQ(f->CmbTipoPapel->currentText(), "Continuo"); // TipoPapel 7
        // Picks Frm3, so the stored paper type must go from 7 to the 3 checked at the end.
        f->CmbTipoPapel->setCurrentIndex(f->CmbTipoPapel->findText("Hoja A4"));
        QTest::mouseClick(f->BtnPDFPath, Qt::LeftButton); // refused
        QTest::mouseClick(f->BtnPDFPath, Qt::LeftButton);
        // The stored PDF path gains a closing slash, while the forms path above is kept as chosen.
        EXPECT_EQ(f->EdtPDFPath->text(), pdf + "/");
        QTest::mouseClick(f->BtnFormsGeneral, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarDatosNumeradores();
    EXPECT_TRUE(
        guion.textos().contains("La carpeta de documentos PDF no existe: " + forms + "/no/existe"));
    EXPECT_EQ(guion.ultimo().texto,
        "Ubicación de formularios, establecida a todos los Puntos de Ventas.");
    // The electronic point of sale was never chosen on the screen; it has the folder through the
    // general button.
    EXPECT_EQ(GetFormsPath(electronico), forms);
    EXPECT_EQ(GetPDFPath(imprenta), pdf + "/");
    EXPECT_EQ(GetTipoPapelPtoVta(imprenta), 3);
}
