// The company ranking: its orders (padded codes, ties by name, the margin without sales last),
// the lines that count, companies without movement, the share of the total, the grid's totals,
// the cost figures under permission 17, the report printed twice, and the menu run with its
// dialogs.

#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/articulos/frmempresasrptranking.h"
#include "reports/articulos/rankingempresas.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/reports/articulosrpt_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QLabel>

namespace {

using namespace reportes;
using platform::ScopedHook;

// Checks the company ranking from its SQL up to the grid, the printed report, the workbook and the
// menu command. The fixture seeds companies and lines so that each order has a tie, a missing
// margin or a padded code to settle. Its helpers build March parameters and turn the rows of
// SqlRanking, read through DescripcionRanking, into short texts that can be compared in order.
// Later tests open the form with the same parameters, so its totals come from the same seed.
// Permission 17 is absent unless a test grants it, which has to happen before the form is opened.
class RankingEmpresasTest : public ReportesTest
{
protected:
    // A2 and A10 tell padded order from plain text order, A3 has no lines, and P7 is of another
    // class. The names run in a different order from the codes, so a tie settled by code would
    // show.
    void sembrarReporte() override
    {
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Direccion, Telefono, Estado) VALUES "
             "(301, 5, 1, 'A10', 'Zeta', 'C', 'Calle 10', '10', 20), "
             "(302, 5, 1, 'A2', 'Beta', 'C', 'Calle 2', '2', 20), "
             "(303, 5, 1, 'A3', 'Alfa', 'C', 'Calle 3', '3', 20), "
             "(304, 5, 1, 'A4', 'Gamma', 'C', 'Calle 4', '4', 20), "
             "(305, 5, 1, 'A5', 'Delta', 'C', 'Calle 5', '5', 20), "
             "(306, 5, 1, 'A6', 'Abeto', 'C', 'Calle 6', '6', 20), "
             "(307, 5, 1, 'P7', 'Proveedor', 'P', 'Calle 7', '7', 20)");
        // Company, quantity, price, cost, type, date, state.
        linea(301, "2", "100", "60");
        // Beta sells 300 at a cost of 100, a difference of 200 and a margin of 66.66.
        linea(302, "1", "300", "100");
        linea(304, "5", "0", "0"); // neither price nor cost: not counted
        linea(305, "1", "0", "50"); // cost without sales: no margin
        linea(306, "1", "200", "0");
        // The price 999 marks the lines that must stay out, and any of them slipping in would
        // change a company's sales visibly.
        linea(302, "1", "999", "0", 99); // another type
        linea(301, "1", "999", "0", 13, "2026-05-01"); // outside the period
        linea(301, "1", "999", "0", 13, "2026-03-11", 3); // annulled
        linea(307, "1", "50", "10");
    }
    // The defaults give a line that counts: a listed type, a March date and a valid state. A test
    // line that must be left out changes just one of them. Quantity and prices are passed as text,
    // so the SQL receives them exactly as written.
    void linea(int empresa, const char *cantidad, const char *precio, const char *costo,
        int tipo = 13, const char *fecha = "2026-03-10", int estado = 20)
    {
        // Kept across tests in the same run, so an id is not used twice even when the seed is
        // inserted again. It also serves as the voucher id, which makes each line a voucher of its
        // own.
        static int id = 0;
        ++id;
        // Each arg call fills the lowest marker still open, in all its places, so the order of the
        // calls below must follow the numbering; the call with three texts fills %5, %6 and %7
        // together.
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_Comprobante, "
            "TipoComprobante, Fecha, Id_Empresa, Cantidad, Precio, PrecioCosto, CotizacionDivisa, "
            "Descuento, DescuentoTotal, Rubro, Id_Vendedor, Estado) VALUES (%1, 5, 1, %1, %2, "
            "'%3', %4, %5, %6, %7, 1, 0, 0, 1, 201, %8)")
                 .arg(id)
                 .arg(tipo)
                 .arg(QLatin1String(fecha))
                 .arg(empresa)
                 .arg(QLatin1String(cantidad), QLatin1String(precio), QLatin1String(costo))
                 .arg(estado));
    }
    // Restricts the ranking to class C, March 2026 and types 12 and 13, which is what leaves out
    // the supplier, the May line and the line of type 99. The titles stay empty.
    static TParametrosRanking parametros(const char *orden, bool sinMovimiento = false)
    {
        TParametrosRanking p;
        p.Clases = ClasesEmpresa(QStringLiteral("C"));
        p.Desde = QDateAFecha(QDate(2026, 3, 1));
        p.Hasta = QDateAFecha(QDate(2026, 3, 31));
        p.Tipos = QStringLiteral("12,13");
        p.Orden = QLatin1String(orden);
        p.SinMovimiento = sinMovimiento;
        return p;
    }
    // Code|sold|cost|difference|margin per row ("-" for no margin).
    static QStringList ranking(const TParametrosRanking &p)
    {
        QString error;
        const TSqlGrilla sql = SqlRanking(p, error);
        // An error here would mean that the parameters were refused, and the rows below would say
        // nothing about the order.
        EXPECT_EQ(error, QString());
        TReporteGrilla r(DescripcionRanking(p, sql));
        r.Leer();
        const TTablaGrilla &t = r.Tabla(0);
        QStringList out;
        for (int f = 0; f < int(t.Filas.size()); ++f) {
            QStringList c { t.Texto(f, QStringLiteral("Codigo")).trimmed() };
            // Truncated and not rounded, so 200 / 300 reads 66.66.
            for (const char *campo : { "ImpTotVen", "ImpTotCost", "Diferencia" })
                c << t.Importe(f, QLatin1String(campo)).toString(2, TModoRedondeo::Truncar);
            // A margin the query leaves null has to be told apart from a margin of zero, which a
            // number alone could not show.
            const TValorGrilla &m = t.Valor(f, QStringLiteral("Porcentaje"));
            c << (std::holds_alternative<std::monostate>(m)
                    ? QStringLiteral("-")
                    : t.Importe(f, QStringLiteral("Porcentaje"))
                          .toString(2, TModoRedondeo::Truncar));
            out << c.join(u'|');
        }
        return out;
    }
};

TEST_F(RankingEmpresasTest, OrdersCountedLinesAndCompaniesWithoutMovement)
{
    struct TCaso
    {
        const char *Orden;
        bool SinMovimiento;
        QStringList Filas;
    };
    // The margin is the difference over the sales: Zeta sells 2 x 100 at a cost of 2 x 60, so 80 /
    // 200 is 40 %. Delta has a cost but no sales and shows "-", while a company without movement
    // shows 0.00 and so ranks ahead of it. Where Abeto and Beta tie at a difference of 200, the
    // name decides. With padding, the code 101 comes after the two-character codes and before A10.
    const TCaso casos[] = {
        // Padded codes: A2 before A10; Gamma's lines have neither price nor cost.
        { "Código", false,
            { "A2|300.00|100.00|200.00|66.66", "A5|0.00|50.00|-50.00|-",
                "A6|200.00|0.00|200.00|100.00", "A10|200.00|120.00|80.00|40.00" } },
        // Ties by name: Abeto before Zeta at 200.
        { "TotVta", false,
            { "A2|300.00|100.00|200.00|66.66", "A6|200.00|0.00|200.00|100.00",
                "A10|200.00|120.00|80.00|40.00", "A5|0.00|50.00|-50.00|-" } },
        { "Diferencia", false,
            { "A6|200.00|0.00|200.00|100.00", "A2|300.00|100.00|200.00|66.66",
                "A10|200.00|120.00|80.00|40.00", "A5|0.00|50.00|-50.00|-" } },
        // The margin without sales is unknown and goes last.
        { "Porcentaje", false,
            { "A6|200.00|0.00|200.00|100.00", "A2|300.00|100.00|200.00|66.66",
                "A10|200.00|120.00|80.00|40.00", "A5|0.00|50.00|-50.00|-" } },
        { "Nombre", false,
            { "A6|200.00|0.00|200.00|100.00", "A2|300.00|100.00|200.00|66.66",
                "A5|0.00|50.00|-50.00|-", "A10|200.00|120.00|80.00|40.00" } },
        // Companies without movement (also Gamma, whose lines do not count, and the customers
        // of the voucher reports' fixture) with zeros.
        { "Código", true,
            { "A2|300.00|100.00|200.00|66.66", "A3|0.00|0.00|0.00|0.00", "A4|0.00|0.00|0.00|0.00",
                "A5|0.00|50.00|-50.00|-", "A6|200.00|0.00|200.00|100.00", "101|0.00|0.00|0.00|0.00",
                "102|0.00|0.00|0.00|0.00", "A10|200.00|120.00|80.00|40.00" } },
        { "Porcentaje", true,
            { "A6|200.00|0.00|200.00|100.00", "A2|300.00|100.00|200.00|66.66",
                "A10|200.00|120.00|80.00|40.00", "A3|0.00|0.00|0.00|0.00",
                "101|0.00|0.00|0.00|0.00", "102|0.00|0.00|0.00|0.00", "A4|0.00|0.00|0.00|0.00",
                "A5|0.00|50.00|-50.00|-" } },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(std::string(c.Orden) + (c.SinMovimiento ? " sin movimiento" : ""));
        EXPECT_EQ(ranking(parametros(c.Orden, c.SinMovimiento)), c.Filas);
    }
    // Every class: the supplier too.
    TParametrosRanking todas = parametros("Código");
    // The asterisk stands for all classes: the four customers of the first case plus the supplier.
    todas.Clases = ClasesEmpresa(QStringLiteral("*"));
    EXPECT_EQ(ranking(todas).size(), 5);
    // A list of types that is not digits and commas is refused.
    TParametrosRanking mala = parametros("Código");
    mala.Tipos = QStringLiteral("13) OR (1=1");
    QString error;
    // A refusal gives an empty query together with a message, so a caller can tell it from a
    // ranking without rows.
    EXPECT_TRUE(SqlRanking(mala, error).Lineas.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(RankingEmpresasTest, TheGridTotalsTheReportSharesAndPrintsTheSameSummaryTwice)
{
    // Comes before the form is opened, since the cost labels and columns depend on the permission.
    concederCostos();
    TFrmEmpresasRptRanking f;
    TParametrosRanking p = parametros("TotVta");
    p.Titulo = p.TituloEtiqueta = QStringLiteral("Ranking de prueba");
    ASSERT_TRUE(f.Abrir(p));
    // 200 + 300 + 200 for Zeta, Beta and Abeto; Gamma and Delta add nothing.
    EXPECT_EQ(f.LblTotalVentas->text(), QStringLiteral("700,00"));
    // 120 for Zeta, 100 for Beta and 50 for Delta, whose cost counts although it has no sales.
    EXPECT_EQ(f.LblTotalCostos->text(), QStringLiteral("270,00"));
    EXPECT_EQ(f.LblTotalDiferencia->text(), QStringLiteral("430,00"));
    // Worked out from the totals, 430 / 700, not as an average of the rows' margins, and rounded
    // where the row texts above are truncated.
    EXPECT_EQ(f.JvLblTotPorcentaje->text(), QStringLiteral("61,43 %"));
    EXPECT_FALSE(f.LblTotalCostos->isHidden());

    // Printed twice from the grid: the same shares and summary both times.
    f.Reporte();
    f.Reporte();
    ASSERT_EQ(vista->archivos.size(), 2);
    const QString uno = impresion::TextoPdf(vista->archivos[0]);
    // Sums carried over from the first printing would change the shares or the summary of the
    // second.
    EXPECT_EQ(uno, impresion::TextoPdf(vista->archivos[1]));
    EXPECT_TRUE(uno.contains(QStringLiteral("42,86"))) << uno.toStdString(); // 300 of 700
    EXPECT_TRUE(uno.contains(QStringLiteral("100,00"))); // the sum of the shares
    EXPECT_TRUE(uno.contains(QStringLiteral("Total Costo")));
    EXPECT_TRUE(uno.contains(QStringLiteral("Totales :")));
    const QImage pagina
        = impresion::RenderizarPagina(vista->archivos[0], QStringLiteral("ranking"));
    ASSERT_FALSE(pagina.isNull());
    // Wider than high: the ranking prints in landscape.
    EXPECT_GT(pagina.width(), pagina.height());
}

TEST_F(RankingEmpresasTest, WithoutPermission17CostDifferenceAndMarginAreAbsentEverywhere)
{
    TFrmEmpresasRptRanking f;
    TParametrosRanking p = parametros("Código");
    ASSERT_TRUE(f.Abrir(p));
    QStringList columnas;
    // Reads the titles of the columns on display, so a column that exists but is hidden does not
    // count.
    for (int c : f.cxGridEmpCompraVentaDBTableView->visibleColumns())
        columnas << f.cxGridEmpCompraVentaDBTableView->columnTitle(c);
    EXPECT_EQ(columnas,
        QStringList(
            { QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Tot.Venta") }));
    // isHidden looks at the label's own state, so the check does not depend on the form being on
    // screen.
    EXPECT_TRUE(f.LblTotalCostos->isHidden());
    EXPECT_TRUE(f.JvLblTotPorcentaje->isHidden());
    QString error;
    TReporteGrilla r(DescripcionRanking(p, SqlRanking(p, error)));
    ASSERT_TRUE(r.Leer());
    const QString xlsx = carpeta.filePath(QStringLiteral("ranking.xlsx"));
    // The report is read and built before it is exported, without going through a preview.
    r.Armar();
    ASSERT_TRUE(r.ExportarXlsx(xlsx));
    const auto celdas = testsupport::readSheetCells(xlsx);
    QStringList titulos;
    // Takes the first seven heading cells; cells past the last column come back empty and do no
    // harm to the checks.
    for (const char *c : { "A1", "B1", "C1", "D1", "E1", "F1", "G1" })
        titulos << celdas.value(QLatin1String(c)).value;
    EXPECT_FALSE(titulos.contains(QStringLiteral("Total Costo")));
    EXPECT_FALSE(titulos.contains(QStringLiteral("Diferencia")));
    EXPECT_FALSE(titulos.contains(QStringLiteral("%Ganancia")));
    // The share of the total is worked out from sales alone, so it stays without the permission.
    EXPECT_TRUE(titulos.contains(QStringLiteral("% del Total")));
}

TEST_F(RankingEmpresasTest, TheMenuRankingAsksItsDialogsAndShowsTheGrid)
{
    // The hooks in this test stand in for the command's dialogs: the arguments bring in what the
    // dialog would offer and take out what the user chose, and the result tells accepted from
    // cancelled.
    ScopedHook<bool(SetOfClasesEmpresas &)> clase(
        DialogosReportes().ClaseEmpresa, [](SetOfClasesEmpresas &c) {
            // On entry the set holds the classes the dialog may offer, so this must be checked
            // before the choice overwrites it.
            EXPECT_TRUE(AdmiteTodasLasClases(c));
            c = ClasesEmpresa(QStringLiteral("C"));
            return true;
        });
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> fechas(
        DialogosReportes().RangoFechas, [](const QString &titulo, TDateTime &d, TDateTime &h) {
            EXPECT_EQ(titulo, QStringLiteral("Seleccione un período"));
            d = QDateAFecha(QDate(2026, 3, 1));
            h = QDateAFecha(QDate(2026, 3, 31));
            return true;
        });
    // The first text is the list used for the query and the second the one shown in titles.
    ScopedHook<bool(QString &, QString &)> rubros(
        DialogosArticulosRpt().Rubros, rubrosAceptados("1", "1"));
    ScopedHook<bool(QString &, QString &)> movimientos(
        DialogosArticulosRpt().MovimientosAIncluir, [](QString &tipos, QString &t) {
            tipos = QStringLiteral("13");
            t = QStringLiteral("Facturas");
            return true;
        });
    ScopedHook<bool(QString &)> orden(DialogosArticulosRpt().OrdenRanking, [](QString &o) {
        o = QStringLiteral("Código");
        return true;
    });
    // "Por Vendedor?" yes, the seller picker cancelled (no restriction), companies without
    // movement included twice in a row.
    int vendedores = 0;
    // Returning false is a cancelled picker. The command must go on and rank without a seller,
    // which the eight rows expected below confirm.
    ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> vendedor(
        DialogosReportes().CodigoEmpresa,
        [&](const QString &titulo, TREmpresa &, const SetOfClasesEmpresas &clases) {
            EXPECT_EQ(titulo, QStringLiteral("Vendedor"));
            EXPECT_EQ(clases, ClasesEmpresa(QStringLiteral("V")));
            ++vendedores;
            return false;
        });
    // The second round must give the same rows and title as the first, so nothing chosen or set up
    // in one run may leak into the next.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        MsjGuion guion;
        // The two answers are used in the order of the questions: first the seller, then the
        // companies without movement.
        guion.responderSi().responderSi();
        QStringList filas;
        QString titulo;
        // Registered before the command runs, because the form is inspected at the moment it
        // appears. Title and row count are copied out here, as the form is then sent Escape.
        dialogos::AlMostrarse<TFrmEmpresasRptRanking>([&](TFrmEmpresasRptRanking *f) {
            titulo = f->windowTitle();
            filas << QString::number(f->MyQCompraVenta->recordCount());
            QTest::keyClick(f, Qt::Key_Escape);
        });
        ComandoMenu(QStringLiteral("ActEmpresasImprimeRanking"))();
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Por Vendedor?"),
                QStringLiteral("Incluye empresa sin movimientos?") }));
        // The six of class C of this fixture and the two customers of the voucher reports'.
        EXPECT_EQ(filas, QStringList({ QStringLiteral("8") }));
        // The title carries the dates and categories the hooks returned, which shows that the
        // dialogs' answers reached the form.
        EXPECT_EQ(titulo,
            QStringLiteral("Ranking de Empresas entre 01/03/2026 - 31/03/2026 de los Rubros (1)"));
    }
    // The seller is asked once per round.
    EXPECT_EQ(vendedores, 2);
}

} // namespace
