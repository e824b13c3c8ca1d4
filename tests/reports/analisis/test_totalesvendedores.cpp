// Seller and collector totals: both modes with their help texts, "Sin vendedor asignado",
// collections without a collector left out, foreign amounts converted, categories, and the grid's
// totals equal to its report's.

#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/analisis/totalesvendedores.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace analisis;
using platform::ScopedHook;

// The fixture seeds one set of sales and collections, answers the date and category dialogs, and
// drives the grid form through pantalla(). The tests share this data, so changing an amount in the
// seed also moves the expected rows, totals and spreadsheet cells.
class TotalesVendedoresTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        // Sales of March: seller 201 in pesos, 202 in dollars at 1000, a seller without a company
        // record, and a line of category 9 left out by the categories chosen.
        comp({ 1, 13, 1, "2026-03-02", "300.00" });
        // Two units at 100.00 less 10 percent make 180, and the commission of 5.00 per unit makes
        // 10.
        lin({ 11, 1, "A1", "2", "100.00", "0", 1, "1", 0, "10", 20, "5.00" }); // 180, comm. 10
        // If the category filter let this line through, Vendedor Uno would show 380,00 instead of
        // 180,00.
        lin({ 12, 1, "A2", "1", "200.00", "0", 9 }); // category 9
        comp({ 2, 13, 2, "2026-03-03", "3.00", 2, 101, 3, 202, nullptr, nullptr, "D", "1000" });
        // The commission is converted like the price: 3 units at 0.10 and a rate of 1000 make 300.
        lin({ 21, 2, "A1", "3", "1.00", "0", 2, "1000", 0, "0", 20, "0.10" }); // 3000, comm. 300
        comp({ 3, 13, 3, "2026-03-04", "50.00", 2, 101, 3, 201 });
        // The voucher names seller 201 but the line carries 999. Its 50,00 is expected under "Sin
        // vendedor asignado", so the line's own seller decides, not the voucher's.
        lin({ 31, 3, "A3", "1", "50.00", "0", 1, "1", 0, "0", 20, "0", 999 });
        comp({ 4, 13, 4, "2026-04-04", "70.00" }); // after the period
        lin({ 41, 4, "A1", "1", "70.00" });
        // Collections: 202 twice (one in dollars), 201 once, one without collector.
        comp({ 5, 4, 5, "2026-03-05", "100.00", 2, 101, 3, 202, nullptr, nullptr, "P", "1", "4" });
        // 2.00 dollars at 1000 add 2000 to collector 202, and the commission of 0.02 adds 20.
        comp({ 6, 4, 6, "2026-03-06", "2.00", 2, 101, 3, 202, nullptr, nullptr, "D", "1000",
            "0.02" });
        comp({ 7, 4, 7, "2026-03-07", "500.00", 2, 101, 3, 201, nullptr, nullptr, "P", "1", "5" });
        comp({ 8, 4, 8, "2026-03-08", "900.00" });
        // With its collector set to 0, this collection must stay out of the totals; otherwise its
        // 900.00 would raise the collectors' base from 2.600,00 to 3.500,00.
        exec("UPDATE Facturas SET Id_Vendedor = 0 WHERE Id_Comprobante = 8");
    }

    // Being a fixture member, this hook answers in each test of the class, for the grid and the
    // direct reports alike.
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> marzo {
        DialogosReportes().RangoFechas,
        [](const QString &t, TDateTime &d, TDateTime &h) {
            EXPECT_EQ(t, QStringLiteral("Totales Movimientos Entre Fechas"));
            d = QDateAFecha(QDate(2026, 3, 1));
            h = QDateAFecha(QDate(2026, 3, 31));
            return true;
        }
    };
    // The list selects the lines, while the text is what the report prints in its heading and
    // title as the chosen categories.
    ScopedHook<bool(QString &, QString &)> rubros { DialogosAnalisis().Rubros,
        [](QString &l, QString &t) {
            l = QStringLiteral("1,2");
            t = QStringLiteral("1-2");
            return true;
        } };

    // Holds copies of what the form showed, because the tests check it after the form has been
    // accepted.
    struct TPantalla
    {
        QStringList filas, titulos;
        QString base, comision, divisa;
        int resultado = 0;
    };
    // Runs a grid mode: reads the screen, asks help and the report, and accepts.
    TPantalla pantalla(const char *comando, MsjGuion &guion)
    {
        TPantalla p;
        QObject contexto;
        // The callback must be registered before the form is opened below, since it does all the
        // reading and clicking while the form is shown.
        AlMostrarse<TFrmComprobantesCobradoresTotales>(
            &contexto, [&](TFrmComprobantesCobradoresTotales &forma) {
                auto *f = &forma;
                platform::Query *q = f->MyQTotales;
                for (q->first(); !q->eof(); q->next())
                    p.filas << q->fieldByName(QStringLiteral("Nombre")).asString() + u'|'
                            + q->fieldByName(QStringLiteral("Total")).displayText() + u'|'
                            + q->fieldByName(QStringLiteral("ImpComi")).displayText();
                for (int c : f->cxGrdTotales->visibleColumns())
                    p.titulos << f->cxGrdTotales->columnTitle(c);
                p.base = f->LblTotalBase->text();
                p.comision = f->LblTotalComision->text();
                p.divisa = f->LblDivSis->text();
                // The help text goes to the caller's message script, where the tests read it as
                // the first request.
                f->BtnAyuda->click();
                f->BtnReporte->click();
                // Accepting comes last: it ends the form, so the readings and the other two
                // buttons have to be done by then.
                f->BtnAceptar->click();
            });
        const QString c = QLatin1String(comando);
        // The command name only selects the mode here: an "ActVendedores" prefix means sellers,
        // and other names mean collectors. The menu itself is not run.
        p.resultado = MostrarTotalesVendedoresCobradores(
            c.startsWith(QLatin1String("ActVendedores")), false);
        (void)guion;
        return p;
    }
};

TEST_F(TotalesVendedoresTest, SellersSumTheirLinesInTheLocalCurrencyAndTheReportAgrees)
{
    MsjGuion guion;
    const TPantalla p = pantalla("ActVendedoresTotalesPorVendedor", guion);
    EXPECT_EQ(p.resultado, int(QMessageBox::Ok));
    // An assertion that stops the test, because the rows are indexed right after it.
    ASSERT_EQ(p.filas.size(), 3) << p.filas.join(u'\n').toStdString();
    EXPECT_EQ(p.filas[0], QStringLiteral("Vendedor Dos|3.000,00|300,00"));
    EXPECT_EQ(p.filas[1], QStringLiteral("Vendedor Uno|180,00|10,00"));
    EXPECT_EQ(p.filas[2], QStringLiteral("Sin vendedor asignado|50,00|0,00"));
    // The base is 3000 + 180 + 50 and the commission 300 + 10 + 0.
    EXPECT_EQ(p.base, QStringLiteral("3.230,00"));
    EXPECT_EQ(p.comision, QStringLiteral("310,00"));
    EXPECT_EQ(p.divisa, QStringLiteral("$"));
    EXPECT_TRUE(p.titulos.contains(QStringLiteral("Total Oper $")));
    EXPECT_TRUE(p.titulos.contains(QStringLiteral("Total Comi $")));
    // The seller's id must not appear among the visible columns.
    EXPECT_FALSE(p.titulos.contains(QStringLiteral("Id_Vendedor")));
    // The seller's help text.
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_TRUE(guion.pedidos().front().texto.startsWith(
        QStringLiteral("La Base para el Cálculo de la Comisión del Vendedor")));
    // The report from the screen shows the same totals.
    ASSERT_EQ(vistas.size(), 1u);
    // The report was previewed by the click inside pantalla(). Its totals are compared as amounts,
    // so they must match the 3.230,00 and 310,00 of the form's labels.
    const TVista &v = vistas[0];
    ASSERT_EQ(v.totales.size(), 2u);
    EXPECT_EQ(v.totales[0], imp("3230"));
    EXPECT_EQ(v.totales[1], imp("310"));
    EXPECT_TRUE(v.textos.contains(QStringLiteral("3.230,00")));
    EXPECT_TRUE(v.textos.contains(QStringLiteral(
        "Totales por Vendedores entre el 01/03/2026 y 31/03/2026 de los Rubos(1-2)")));
    // The title differs from the printed heading: the dates lose their slashes and the categories
    // their parentheses.
    EXPECT_EQ(v.titulo,
        QStringLiteral("Totales por Vendedores entre el 01032026 y 31032026 de los Rubos1-2"));
}

TEST_F(TotalesVendedoresTest, CollectorsLeaveOutCollectionsWithoutCollector)
{
    MsjGuion guion;
    // Replaces the fixture's category answer for this test, so a collectors' run that opens the
    // dialog fails at once.
    ScopedHook<bool(QString &, QString &)> sinRubros(
        DialogosAnalisis().Rubros, [](QString &, QString &) {
            ADD_FAILURE() << "collectors ask no categories";
            return false;
        });
    const TPantalla p = pantalla("ActCobradoresTotalesPorCobrador", guion);
    ASSERT_EQ(p.filas.size(), 2) << p.filas.join(u'\n').toStdString();
    // 100 pesos plus 2.00 dollars at 1000 make 2.100, and the commissions 4 and 0.02 at 1000 make
    // 24.
    EXPECT_EQ(p.filas[0], QStringLiteral("Vendedor Dos|2.100,00|24,00"));
    EXPECT_EQ(p.filas[1], QStringLiteral("Vendedor Uno|500,00|5,00"));
    EXPECT_EQ(p.base, QStringLiteral("2.600,00"));
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_TRUE(guion.pedidos().front().texto.startsWith(
        QStringLiteral("La Base para el Cálculo de la Comisión del Cobrador")));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].totales[0], imp("2600"));
    EXPECT_TRUE(vistas[0].textos.contains(
        QStringLiteral("Totales por Cobradores entre el 01/03/2026 y 31/03/2026")));
}

TEST_F(TotalesVendedoresTest, ReportModesPreviewDirectlyFromTheMenu)
{
    // The path must be set before the first command. The cells read below are the sellers', so the
    // second report must not replace that file.
    xlsx = carpeta.filePath(QStringLiteral("vendedores.xlsx"));
    ComandoMenu(QStringLiteral("ActVendedoresTotalesPorVendedorRpt"))();
    ComandoMenu(QStringLiteral("ActCobradoresTotalesPorCobradorRpt"))();
    ASSERT_EQ(vistas.size(), 2u);
    // One entry per printed row: three for sellers, including the unassigned one, and two for
    // collectors.
    EXPECT_EQ(vistas[0].celdas.size(), 3);
    EXPECT_EQ(vistas[1].celdas.size(), 2);
    EXPECT_EQ(vistas[0].columnas, (QStringList { "Código", "Nombre", "Totales", "Comisión" }));
    const auto celdas = testsupport::readSheetCells(carpeta.filePath("vendedores.xlsx"));
    // The three sellers end at row 4 with the unassigned one, and the totals follow in row 5.
    EXPECT_EQ(celdas.value(QStringLiteral("B4")).value, QStringLiteral("Sin vendedor asignado"));
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("C5")).value.toDouble(), 3230.0);
    // A lower bound on dark pixels shows that the page has printed content without fixing its
    // exact layout.
    EXPECT_GT(impresion::PixelesOscuros(
                  impresion::RenderizarPagina(vistas[0].pdf, QStringLiteral("totalesvendedores"))),
        500);
}

} // namespace
