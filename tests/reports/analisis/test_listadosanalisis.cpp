// The voucher analysis listings: invoiced with cost (the cost fallbacks, percentages, the summary
// and the cost permission), unpaid vouchers by due date, vouchers holding an article, paid sales
// vouchers with their days late, and the same for one seller.

#include "reports/analisis/dialogosanalisis.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"
#include "tests/support/xlsxreader.h"

namespace {

using namespace analisis;
using platform::ScopedHook;

using HookFechas = ScopedHook<bool(const QString &, TDateTime &, TDateTime &)>;
using HookFiltro = ScopedHook<bool(TFiltroRptComprobantes &)>;

// Hooks the date range dialog so that it accepts with the given dates. The caller has to keep the
// returned hook in a named variable while the command runs. Pass titulos to collect the dialog's
// titles, or leave it null to ignore them.
HookFechas fechas(QDate desde, QDate hasta, QStringList *titulos = nullptr)
{
    // The lambda outlives this function, so it captures by copy: the two dates are copied, but of
    // titulos only the pointer is, and the list it points to must live as long as the hook.
    return HookFechas(
        DialogosReportes().RangoFechas, [=](const QString &t, TDateTime &d, TDateTime &h) {
            if (titulos)
                *titulos << t;
            d = QDateAFecha(desde);
            h = QDateAFecha(hasta);
            return true;
        });
}

// Sales whose lines all carry cost 0, next to purchases dated before and after them, so that the
// cost shown has to come from the purchases. Each sale covers one case of the cost or percentage
// calculation.
class ListadosAnalisisTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        exec("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'");
        // Purchases: A1 before the sales, B1 only after them, C1 never.
        comp({ 900, 26, 1, "2026-02-01", "60.00", 2, 103 });
        // Ten units at 6.00 make the voucher's 60.00. The 6.00 is the unit cost expected for every
        // A1 line sold in March.
        lin({ 9001, 900, "A1", "10", "6.00" });
        comp({ 901, 26, 2, "2026-04-01", "30.00", 2, 103 });
        // The only purchase of B1, dated after its sale, with a unit cost of 3.00.
        lin({ 9011, 901, "B1", "10", "3.00" });
        // Sales of March.
        comp({ 1, 13, 1, "2026-03-10", "20.00" });
        // The line leaves Costo at its default 0. Two units at the purchase price of 6.00 give the
        // 12.
        lin({ 11, 1, "A1", "2", "10.00" }); // cost 12 (the earlier purchase)
        comp({ 2, 13, 2, "2026-03-11", "8.00" });
        lin({ 21, 2, "B1", "2", "4.00" }); // cost 6 (the later purchase)
        comp({ 3, 13, 3, "2026-03-12", "9.00" });
        lin({ 31, 3, "C1", "1", "9.00" }); // no purchase: cost 0
        comp({ 4, 13, 4, "2026-03-13", "0.00" });
        // One A1 still costs 6.00, so the difference is -6.00 while the percentage would need a
        // division by the zero total.
        lin({ 41, 4, "A1", "1", "0.00" }); // total 0: no percentage
        comp({ 5, 13, 5, "2026-03-14", "1.00", 2, 102, 3, 201, nullptr, nullptr, "D", "1000" });
        // The price is multiplied by the rate of 1000 but the purchase cost is already in local
        // currency: 1000.00 less 6.00 leaves 994.00.
        lin({ 51, 5, "A1", "1", "1.00", "0", 1, "1000" }); // a dollar at 1000
        comp({ 6, 13, 6, "2026-03-15", "50.00", 3 }); // annulled
        // The line carries state 3 like its voucher. If it were counted, 50.00 would be added to
        // the total.
        lin({ 61, 6, "A1", "5", "10.00", "0", 1, "1", 0, "0", 3 });
    }
};

// Runs the menu command over the whole of March and checks each row, then the summary, and repeats
// it for a single day whose total is zero.
TEST_F(ListadosAnalisisTest, InvoicedWithCostTakesTheNearestPurchaseAndSumsTheMargin)
{
    // Has to come before the command: without permission 17 the report leaves out the cost,
    // difference and percentage columns checked below.
    concederCostos();
    QStringList titulos;
    auto h = fechas(QDate(2026, 3, 1), QDate(2026, 3, 31), &titulos);
    ComandoMenu(QStringLiteral("ActCompImpConCostos"))();
    ASSERT_EQ(vistas.size(), 1u);
    const TVista &v = vistas[0];
    EXPECT_EQ(titulos, QStringList { QStringLiteral("Facturado entre Fechas") });
    EXPECT_EQ(v.titulo,
        QStringLiteral("Reporte - Totales Facturados con Costos entre el 01/03/2026 y 31/03/2026"));
    EXPECT_TRUE(v.textos.contains(
        QStringLiteral("Totales Facturados con Costos entre el 01/03/2026 y 31/03/2026")));
    EXPECT_EQ(v.columnas,
        (QStringList { "Fecha", "Tipo y Nro.", "Cod.Emp.", "Empresa", "Total", "Total Costo",
            "Diferencia", "% Dif." }));
    // One row per voucher, the annulled one out; the percentage empty for a zero total.
    ASSERT_EQ(v.celdas.size(), 5) << v.celdas.join(u'\n').toStdString();
    // Drops the first four cells (date, type and number, company code and name) and keeps the
    // amounts from Total onwards.
    const auto fila = [&](int i) { return v.celdas[i].section(u'|', 4); };
    // 20.00 less 12.00 is 8.00, and 8.00 over the total of 20.00 is 40 %. The percentage is taken
    // over the sale, not over the cost.
    EXPECT_EQ(fila(0), QStringLiteral("20,00|12,00|8,00|40,00"));
    EXPECT_EQ(fila(1), QStringLiteral("8,00|6,00|2,00|25,00"));
    EXPECT_EQ(fila(2), QStringLiteral("9,00|0,00|9,00|100,00"));
    // The text ends in a separator because the last cell, the percentage, is empty and not 0,00.
    EXPECT_EQ(fila(3), QStringLiteral("0,00|6,00|-6,00|"));
    EXPECT_EQ(fila(4), QStringLiteral("1.000,00|6,00|994,00|99,40"));
    // The number is printed as the point of sale in four digits and the voucher number in eight.
    // Only the end is compared, which leaves the type's name out of the check.
    EXPECT_TRUE(v.celdas[0].section(u'|', 1, 1).endsWith(QStringLiteral(" 0003-00000001")))
        << v.celdas[0].toStdString();
    // Summary: the count, the three sums and the margin over the sum of totals.
    EXPECT_EQ(v.cantidad, 5);
    ASSERT_EQ(v.totales.size(), 3u);
    // 20 + 8 + 9 + 0 + 1000 = 1037, with the dollar sale in local currency. The costs are 12 + 6 +
    // 0 + 6 + 6 = 30.
    EXPECT_EQ(v.totales[0], imp("1037"));
    EXPECT_EQ(v.totales[1], imp("30"));
    EXPECT_EQ(v.totales[2], imp("1007"));
    EXPECT_EQ(trasTexto(v, QStringLiteral("Cantidad de comprobantes : ")), QStringLiteral("5"));
    // 1007 / 1037 = 97.11 %. It is worked out from the sums; it is not the average of the rows'
    // percentages.
    EXPECT_EQ(trasTexto(v, QStringLiteral("% Dif. :")), QStringLiteral("97,11"));
    EXPECT_GT(
        impresion::PixelesOscuros(impresion::RenderizarPagina(v.pdf, "facturadoconcosto")), 1000);

    // A period whose totals sum to zero: the summary's margin is 0.
    vistas.clear();
    // This hook is set while h is still in place and answers in its stead. On March 13 there is
    // only voucher 4, with total 0 and cost 6. The summary prints 0,00 there, unlike the row,
    // whose percentage stays empty.
    auto cero = fechas(QDate(2026, 3, 13), QDate(2026, 3, 13));
    ComandoMenu(QStringLiteral("ActCompImpConCostos"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(trasTexto(vistas[0], QStringLiteral("% Dif. :")), QStringLiteral("0,00"));
}

// The same sales without concederCostos. The costs must be missing from the columns, from the
// printed labels and from the totals.
TEST_F(ListadosAnalisisTest, InvoicedWithCostHidesCostsWithoutThePermission)
{
    auto h = fechas(QDate(2026, 3, 1), QDate(2026, 3, 31));
    ComandoMenu(QStringLiteral("ActCompImpConCostos"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].columnas,
        (QStringList { "Fecha", "Tipo y Nro.", "Cod.Emp.", "Empresa", "Total" }));
    EXPECT_FALSE(vistas[0].textos.contains(QStringLiteral("% Dif. :")));
    // 12,00 is the cost of voucher 1, so finding it in any label would mean that a cost was
    // printed.
    EXPECT_FALSE(vistas[0].textos.contains(QStringLiteral("12,00")));
    // Only the sum of Total is left of the three that the report has with the permission.
    EXPECT_EQ(vistas[0].totales.size(), 1u);
}

// Two vouchers that belong in the April list and four that each fail a single condition, so a
// condition dropped from the query shows up as an extra row.
class VencimientosTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        // The contact is expected next to the telephone in the first row, as "4400001 / Rosa".
        exec("UPDATE Empresas SET Contacto = 'Rosa', CodigoProvincia = 2 WHERE Id_Empresa = 101");
        comp({ 1, 13, 1, "2026-03-01", "100.00", 2, 101, 3, 201, "'2026-04-05'" });
        // Differs from voucher 1 in its point of sale, 4 instead of 3, which the second run uses
        // to leave it out.
        comp({ 2, 13, 2, "2026-03-02", "40.00", 2, 102, 4, 201, "'2026-04-10'" });
        // The due date is stored as NULL, and a comparison with NULL is not true in SQL, so no
        // range can include it.
        comp({ 3, 13, 3, "2026-03-03", "70.00", 2, 101, 3, 201, nullptr }); // no due date
        // State 1 is the only thing that keeps it out: its due date, April 6, is inside the range.
        comp({ 4, 13, 4, "2026-03-04", "30.00", 1, 101, 3, 201, "'2026-04-06'" }); // paid
        comp({ 5, 13, 5, "2026-03-05", "20.00", 2, 101, 3, 201, "'2026-05-01'" }); // later
        // Unpaid and due in the range, but type 2 is not among the types 12 and 13 that the dialog
        // returns.
        comp({ 6, 2, 6, "2026-03-06", "15.00", 2, 101, 3, 201, "'2026-04-07'" }); // other kind
    }
};

// Runs the command twice with the same dates and types. Only the filter changes: first the default
// one, then one limited to point of sale 3.
TEST_F(VencimientosTest, OnlyUnpaidVouchersDueInTheRangeAreListedNarrowedByPointOfSale)
{
    QStringList titulos;
    auto h = fechas(QDate(2026, 4, 1), QDate(2026, 4, 30), &titulos);
    // Stands for the choice of types: the list 12,13 and the group name that appears in the
    // report's title. The points of sale are left empty, so any narrowing comes from the filter
    // dialog.
    ScopedHook<bool(QString &, QString &, QString &)> mov(
        DialogosAnalisis().MovimientosAIncluir, [](QString &tipos, QString &titulo, QString &ptos) {
            tipos = QStringLiteral("12,13");
            titulo = QStringLiteral("Vendidos");
            ptos.clear();
            return true;
        });
    // Counts the times the filter is asked, so that one hook can answer the two runs differently.
    int filtros = 0;
    HookFiltro filtro(DialogosReportes().FiltroComprobantes, [&](TFiltroRptComprobantes &f) {
        // Starts from a default filter whatever the command passed in. With it the title ends in
        // "ClaseEmp: (*)".
        f = TFiltroRptComprobantes();
        if (++filtros == 2)
            f.IdsPtoVtaIN = QStringLiteral("3");
        return true;
    });
    // Exports the first preview only: capturar clears xlsx after using it, so the second run does
    // not write over the workbook read below.
    xlsx = carpeta.filePath(QStringLiteral("vencimientos.xlsx"));
    ComandoMenu(QStringLiteral("ActCompImpVencimientos"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(titulos, QStringList { QStringLiteral("Comprobantes a Vencer Entre Fechas") });
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo,
        QStringLiteral("Reporte Vencimientos de Comprobantes Grupo Vendidos Impagos s Vencer de "
                       "ClaseEmp: (*)"));
    EXPECT_TRUE(v.textos.contains(
        QStringLiteral("Comprobantes Grupo Vendidos Impagos a Vencer de ClaseEmp: (*)")));
    ASSERT_EQ(v.celdas.size(), 2) << v.celdas.join(u'\n').toStdString();
    EXPECT_TRUE(v.celdas[0].contains(QStringLiteral("|Mitre 10 - Rosario")));
    EXPECT_TRUE(v.celdas[0].contains(QStringLiteral("|4400001 / Rosa|")));
    EXPECT_TRUE(v.celdas[1].contains(QStringLiteral("Bazar Sur")));
    EXPECT_EQ(v.cantidad, 2);
    ASSERT_EQ(v.totales.size(), 2u);
    // 100.00 of voucher 1 plus 40.00 of voucher 2.
    EXPECT_EQ(v.totales[0], imp("140"));
    EXPECT_EQ(trasTexto(v, QStringLiteral("Cantidad de Comprobantes :")), QStringLiteral("2"));
    EXPECT_TRUE(v.textos.contains(QStringLiteral("Cantidad de Comprobantes por Página :")));
    // The workbook: both rows and the totals row.
    const auto celdas = testsupport::readSheetCells(carpeta.filePath("vencimientos.xlsx"));
    // Row 1 is not a voucher, so the two vouchers are in rows 2 and 3 and the totals in row 4.
    EXPECT_EQ(celdas.value(QStringLiteral("F2")).value, QStringLiteral("Almacén Norte"));
    EXPECT_EQ(celdas.value(QStringLiteral("F3")).value, QStringLiteral("Bazar Sur"));
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("I4")).value.toDouble(), 140.0);

    // Point of sale 3 only.
    ComandoMenu(QStringLiteral("ActCompImpVencimientos"))();
    // The first preview is still in vistas, so the second one is at index 1.
    ASSERT_EQ(vistas.size(), 2u);
    ASSERT_EQ(vistas[1].celdas.size(), 1);
    EXPECT_TRUE(vistas[1].celdas[0].contains(QStringLiteral("Almacén Norte")));
}

// Article 77 (A7) on a sale with two lines, a purchase, a quotation and a deleted sale, plus a
// sale that holds only article 78.
class ConArticuloTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        comp({ 1, 13, 1, "2026-03-01", "50.00" });
        lin({ 11, 1, "A7", "1", "10.00", "0", 1, "1", 77 });
        // A second line of the same article in the same voucher, which is what makes voucher 1
        // appear twice.
        lin({ 12, 1, "A7", "2", "10.00", "0", 1, "1", 77 });
        lin({ 13, 1, "B2", "1", "20.00", "0", 1, "1", 78 });
        comp({ 2, 26, 2, "2026-03-02", "30.00", 2, 103 }); // a purchase
        lin({ 21, 2, "A7", "3", "10.00", "0", 1, "1", 77 });
        comp({ 3, 22, 3, "2026-03-03", "10.00" }); // a quotation
        lin({ 31, 3, "A7", "1", "10.00", "0", 1, "1", 77 });
        comp({ 4, 13, 4, "2026-03-04", "10.00", 22 }); // deleted
        // The line keeps its default state 20 and only the voucher is deleted, so it is the
        // voucher's state that has to be checked.
        lin({ 41, 4, "A7", "1", "10.00", "0", 1, "1", 77 });
        comp({ 5, 13, 5, "2026-03-05", "20.00" }); // without the article
        lin({ 51, 5, "B2", "1", "20.00", "0", 1, "1", 78 });
    }
};

// Follows the command's chain of dialogs: the groups chosen first are handed to the article
// search, and the article found decides which vouchers are listed and is named in the title.
TEST_F(ConArticuloTest, AVoucherIsListedOncePerLineOfTheArticle)
{
    QString rubrosPedidos;
    ScopedHook<bool(QString &, QString &)> rubros(
        DialogosAnalisis().Rubros, [](QString &l, QString &t) {
            l = QStringLiteral("1,2");
            t = QStringLiteral("1-2");
            return true;
        });
    ScopedHook<bool(const QString &, TRArticulo &)> art(
        DialogosAnalisis().Articulo, [&](const QString &r, TRArticulo &a) {
            // Keeps the group list the search receives, to check that it is the list from the
            // first dialog and not its display text 1-2.
            rubrosPedidos = r;
            a.IdArticulo = 77;
            a.Codigo = QStringLiteral("A7");
            return true;
        });
    auto h = fechas(QDate(2026, 3, 1), QDate(2026, 3, 31));
    HookFiltro filtro(DialogosReportes().FiltroComprobantes, [](TFiltroRptComprobantes &f) {
        f = TFiltroRptComprobantes();
        return true;
    });
    ComandoMenu(QStringLiteral("ActCompImpFactConArt"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(rubrosPedidos, QStringLiteral("1,2"));
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo, QStringLiteral("Reporte Comprobantes con Artículo (A7) de ClaseEmp: (*)"));
    // The sale twice (two lines), the purchase and the quotation; not the deleted voucher.
    ASSERT_EQ(v.tabla.Filas.size(), 4u) << v.celdas.join(u'\n').toStdString();
    EXPECT_EQ(v.tabla.Entero(0, QStringLiteral("Id_Comprobante")), 1);
    EXPECT_EQ(v.tabla.Entero(1, QStringLiteral("Id_Comprobante")), 1);
    EXPECT_EQ(v.tabla.Entero(2, QStringLiteral("Id_Comprobante")), 2);
    EXPECT_EQ(v.tabla.Entero(3, QStringLiteral("Id_Comprobante")), 3);
    // The count is of rows, not of different vouchers: three vouchers give 4 because the sale has
    // two matching lines.
    EXPECT_EQ(v.cantidad, 4);
    EXPECT_TRUE(v.columnas.contains(QStringLiteral("C.U.I.T.")));
    EXPECT_TRUE(v.columnas.contains(QStringLiteral("IVA RNI")));
}

// Three paid sales with different gaps between due date and payment, one of them by a seller paid
// in dollars, and two vouchers that must stay out.
class PagosTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        exec("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'");
        // Makes seller 202's own currency the dollar. The commission of voucher 3 is converted
        // because of this, not because the voucher is in dollars.
        exec("UPDATE Empresas SET Divisa = 'D' WHERE Id_Empresa = 202");
        // Paid five days late, two days early, and one of seller 202 in dollars.
        comp({ 1, 13, 1, "2026-03-01", "100.00", 1, 101, 3, 201, "'2026-03-10'", "'2026-03-15'",
            "P", "1", "5.00" });
        // Paid on the 18th and due on the 20th, which gives -2 days.
        comp({ 2, 13, 2, "2026-03-02", "200.00", 1, 102, 3, 201, "'2026-03-20'", "'2026-03-18'",
            "P", "1", "10.00" });
        comp({ 3, 13, 3, "2026-03-03", "50.00", 1, 101, 3, 202, "'2026-03-20'", "'2026-03-19'", "D",
            "1000", "2.00" });
        comp(
            { 4, 13, 4, "2026-03-04", "70.00", 2, 101, 3, 201, "'2026-03-20'", nullptr }); // unpaid
        // Paid and dated like the others, so only its type, a purchase, leaves it out.
        comp({ 5, 26, 5, "2026-03-05", "70.00", 1, 103, 3, 201, "'2026-03-20'", "'2026-03-19'" });
    }
};

// Checks the payment order, the signed days late, the totals with their currency symbol and the
// commission conversion with a filter that narrows nothing.
TEST_F(PagosTest, PaidSalesShowTheirDaysLateAndTheCommissionInTheSellersCurrency)
{
    auto h = fechas(QDate(2026, 3, 1), QDate(2026, 3, 31));
    HookFiltro filtro(DialogosReportes().FiltroComprobantes, [](TFiltroRptComprobantes &f) {
        f = TFiltroRptComprobantes();
        return true;
    });
    ComandoMenu(QStringLiteral("ActCompPagos"))();
    ASSERT_EQ(vistas.size(), 1u);
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo, QStringLiteral("Reporte Comprobantes de Ventas Pagos  de ClaseEmp: (*)"));
    // In payment-date order: 1 (15th), 2 (18th), 3 (19th); the unpaid sale and the purchase out.
    ASSERT_EQ(v.tabla.Filas.size(), 3u);
    // Payment date less due date: the 15th less the 10th is 5. Paying early gives a negative
    // number, not zero.
    EXPECT_EQ(v.tabla.Entero(0, QStringLiteral("DifDias")), 5);
    EXPECT_EQ(v.tabla.Entero(1, QStringLiteral("DifDias")), -2);
    EXPECT_TRUE(v.celdas[0].contains(QStringLiteral("|$ 100,00|"))) << v.celdas[0].toStdString();
    // The total stays in the voucher's currency, 50 dollars, and is not turned into 50.000 at the
    // rate of 1000.
    EXPECT_TRUE(v.celdas[2].contains(QStringLiteral("|U$S 50,00|"))) << v.celdas[2].toStdString();
    // Seller 202 is paid in dollars: the voucher's 2.00 at 1000 is 2 dollars; the others stay.
    EXPECT_EQ(v.tabla.Importe(2, QStringLiteral("ImporteComisionVendedor")), imp("2"));
    EXPECT_EQ(v.tabla.Importe(0, QStringLiteral("ImporteComisionVendedor")), imp("5"));
    EXPECT_EQ(v.cantidad, 3);
}

// The seller is chosen through the company dialog, since sellers are rows of Empresas too. The
// title must carry the code and name returned by the dialog and both dates.
TEST_F(PagosTest, PaidSalesOfOneSellerNameTheSellerAndThePeriod)
{
    auto h = fechas(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QStringList titulos;
    ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> vend(
        DialogosReportes().CodigoEmpresa,
        [&](const QString &t, TREmpresa &e, const SetOfClasesEmpresas &) {
            titulos << t;
            e.IdEmpresa = 201;
            e.Codigo = QStringLiteral("V1");
            e.Nombre = QStringLiteral("Vendedor Uno");
            return true;
        });
    ComandoMenu(QStringLiteral("ActCompPagosXVendedor"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(titulos, QStringList { QStringLiteral("Buscar Vendedor") });
    EXPECT_EQ(vistas[0].titulo,
        QStringLiteral("Reporte Comprobantes de Venta Pagos del Vendedor (V1) Vendedor Uno del "
                       "01/03/2026 al 31/03/2026"));
    // Vouchers 1 and 2. Voucher 3 is paid as well but belongs to seller 202, while 4 is unpaid and
    // 5 is a purchase, though both belong to seller 201.
    EXPECT_EQ(vistas[0].tabla.Filas.size(), 2u);
}

} // namespace
