// Article movement listings: the per-currency runs (one preview per currency, the company
// listing back at its company dialog, an empty currency query ending it), the conditions each
// listing adds, the VAT matrix of the detailed listing, the by-companies and commissions reports,
// costs without permission 17, and every menu command with its first dialog cancelled.

#include "reports/movimientos/movimientosarticulos.h"
#include "reports/movimientos/movimientosempresas.h"
#include "session/comandosmenu.h"
#include "tests/reports/movimientos_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QApplication>

namespace {

using namespace reportes;

// Runs the article movement listings on a few seeded lines and compares rows, totals, PDF text and
// workbook cells with figures worked out by hand. The first fixture seeds general movements; two
// fixtures derived from it replace the seed with VAT and commission data. A test either passes a
// TParamMovimientos to a description function and reads its SQL or report directly, or scripts the
// dialog answers and runs a menu command. In the second case the previews end up in vista, whose
// titles and files are in the order shown, so index 0 is the dollar report when both currencies
// have lines.
const QString kVentas = ConjuntoATexto(SetOfByte { 12, 13 });
// The tests compare the whole text, line break included, so a change of wording in the report has
// to be made here too.
const QString kCajaDivisas = QStringLiteral(
    "Se encontraron movimientos en diferentes divisas.\nPor esta razón se generará un informe por "
    "cada una de estas.");

// Holds the seed, the March parameters and the column reader that the derived fixtures inherit.
// Those fixtures override only the seed, so a change to marzo or codigos reaches the VAT and
// commission tests as well.
class MovimientosArticulosTest : public MovimientosTest
{
protected:
    // Fields that a line leaves out take defaults the expected results depend on: article 1,
    // company 101, seller 201, category 1, quantity 1 and cost 60. A new line here changes the
    // totals and row lists of several tests, so check those before adding one.
    void sembrarMovimientos() override
    {
        // Company 101: two peso lines of one voucher, a dollar line, a line of category 2, an
        // annulled line; company 102 at point of sale 4; a purchase of article 2 whose supplier
        // is 103 from company 102; a quotation.
        linea({ .Id = 1,
            .Comp = 11,
            .Fecha = "2026-03-02",
            .Cantidad = "2",
            .Precio = "100",
            .Peso = "1.5" });
        linea({ .Id = 2,
            .Comp = 11,
            .Fecha = "2026-03-02",
            .Articulo = 3,
            .Cantidad = "1",
            .Precio = "50",
            .Rubro = 3,
            .Peso = "2" });
        linea({ .Id = 3,
            .Comp = 12,
            .Fecha = "2026-03-05",
            .Cantidad = "1",
            .Precio = "10",
            .Divisa = "D",
            .Cotizacion = "1000" });
        linea({ .Id = 4,
            .Comp = 13,
            .Fecha = "2026-03-06",
            .Articulo = 2,
            .Precio = "7",
            .Rubro = 2 });
        // The price 999 appears in no other line, so finding it in a printed page means that an
        // annulled line was counted.
        linea({ .Id = 5, .Comp = 14, .Fecha = "2026-03-07", .Precio = "999", .Estado = 3 });
        linea({ .Id = 6,
            .Comp = 21,
            .Fecha = "2026-03-08",
            .Empresa = 102,
            .Cantidad = "3",
            .Precio = "20",
            .Vendedor = 202,
            .PtoVta = 4 });
        // The voucher's company (102) and the supplier (103) differ on purpose: a supplier listing
        // that matched the wrong one of the two would return this line for 102 and miss it for
        // 103.
        linea({ .Id = 7,
            .Comp = 31,
            .Fecha = "2026-03-09",
            .Tipo = 26,
            .Empresa = 102,
            .Articulo = 2,
            .Cantidad = "4",
            .Precio = "5",
            .Rubro = 2,
            .Proveedor = 103 });
        linea({ .Id = 8,
            .Comp = 32,
            .Fecha = "2026-03-09",
            .Tipo = 22,
            .Cantidad = "9",
            .Precio = "33" });
    }

    // Builds the parameters most tests start from: March 2026, the sale types and, unless told
    // otherwise, the three seeded categories. The narrowing fields keep their initial values,
    // which restrict nothing, so a test sets just the one it is about.
    static TParamMovimientos marzo(const QString &rubros = QStringLiteral("1,2,3"))
    {
        TParamMovimientos p;
        p.FDesde = QDateAFecha(QDate(2026, 3, 1));
        p.FHasta = QDateAFecha(QDate(2026, 3, 31));
        p.Rubros = rubros;
        p.RubrosTexto = rubros;
        p.Tipos = kVentas;
        return p;
    }

    // Runs the SQL of the first level and returns one column in row order, so the comparisons also
    // check the sorting. Values are trimmed because padding in a code is of no interest here.
    static QStringList codigos(const TDescripcionGrilla &d, const char *campo = "CodigoArticulo")
    {
        const TTablaGrilla t = LeerFilas(d.Niveles[0].Sql);
        QStringList r;
        for (size_t i = 0; i < t.Filas.size(); ++i)
            r << t.Texto(int(i), QLatin1String(campo)).trimmed();
        return r;
    }
};

TEST_F(MovimientosArticulosTest, TheCompanyListingPreviewsEachCurrencyAndGoesBackToItsCompany)
{
    MsjGuion guion;
    GuionDialogos g;
    // Each list holds one answer per turn of the command's loop. The first turn takes company 101
    // with categories 1 and 3, the second O'Hara with category 1; both use the same dates and the
    // sale types.
    g.empresas = { empresa(101, QStringLiteral("101")), empresa(104, QStringLiteral("O'Hara")) };
    g.fechas
        = { { QDate(2026, 3, 1), QDate(2026, 3, 31) }, { QDate(2026, 3, 1), QDate(2026, 3, 31) } };
    g.rubros = { { QStringLiteral("1,3"), QStringLiteral("1,3") },
        { QStringLiteral("1"), QStringLiteral("1") } };
    g.movimientos = { { kVentas, QString() }, { kVentas, QString() } };
    ComandoMenu(QStringLiteral("ActArticulosMoviAEmpresa"))();

    // Dollars, then pesos, with the box first; then back to the company: O'Hara (a quote in
    // its code) has no line, which ends the loop without a third company dialog.
    ASSERT_EQ(vista->titulos.size(), 2);
    EXPECT_EQ(vista->titulos[0],
        QStringLiteral("Reporte - Movimentos Articulos De Empresa(101) de los Rubros (1,3) entre "
                       "el 01/03/2026 y 31/03/2026"));
    // The currency box belongs to the first turn, where company 101 has lines in pesos and
    // dollars. The second text comes from O'Hara's turn, where the currency query returns nothing.
    EXPECT_EQ(
        guion.textos(), QStringList({ kCajaDivisas, QStringLiteral("Consulta sin Resultado.") }));
    EXPECT_EQ(g.llamadas.filter(QStringLiteral("Empresa:")).size(), 2);
    // The second turn: the previous dates offered, the categories asked afresh.
    ASSERT_EQ(g.desdeOfrecido.size(), 2);
    EXPECT_EQ(g.desdeOfrecido[1], QDate(2026, 3, 1));
    EXPECT_EQ(g.llamadas.filter(QStringLiteral("Rubros:")), QStringList({ "Rubros:", "Rubros:" }));

    const QString dolares = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(dolares.contains(QStringLiteral("10,00")));
    EXPECT_FALSE(dolares.contains(QStringLiteral("Tuerca")));
    const QString pesos = impresion::TextoPdf(vista->archivos[1]);
    EXPECT_TRUE(pesos.contains(QStringLiteral("Tornillo")));
    EXPECT_TRUE(pesos.contains(QStringLiteral("Arandela")));
    EXPECT_FALSE(pesos.contains(QStringLiteral("Tuerca"))); // category 2 not chosen
    EXPECT_FALSE(pesos.contains(QStringLiteral("999"))); // annulled
    EXPECT_TRUE(pesos.contains(QStringLiteral("250,00"))); // 2 x 100 + 50
    // Costs only with permission 17.
    EXPECT_FALSE(pesos.contains(QStringLiteral("Total Costo")));
    // 180,00 would be the cost of the two peso lines, 2 x 60 + 1 x 60.
    EXPECT_FALSE(pesos.contains(QStringLiteral("180,00")));
}

TEST_F(MovimientosArticulosTest, ConditionsNarrowEachListingAsItsDialogsSay)
{
    // The article listing's narrowing questions.
    struct TCaso
    {
        const char *Nombre;
        qint32 Empresa, Vendedor;
        quint16 CatEmp;
        QStringList Ids;
    };
    const TCaso casos[] = {
        { "sin preguntas", 0, 0, 0, { "1", "3", "6" } },
        { "empresa", 101, 0, 0, { "1", "3" } },
        { "vendedor", 0, 202, 0, { "6" } },
        { "categoria de empresa", 0, 0, 2, { "6" } },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        TParamMovimientos p = marzo();
        p.A.IdArticulo = 1;
        p.E.IdEmpresa = c.Empresa;
        p.V.IdEmpresa = c.Vendedor;
        p.IdCatEmp = c.CatEmp;
        QStringList ids;
        // A description covers one currency, so both are run and their ids joined. Without
        // narrowing, pesos give 1 and 6 and dollars give 3, hence the sort before comparing.
        for (const char *divisa : { "P", "D" }) {
            TDescripcionGrilla d = DescripcionMovimientosDeArticulo(p, QLatin1String(divisa));
            // Swaps the opening line of the query for one that also selects the line's id, which
            // codigos can then read. The conditions stay as the listing wrote them; this depends
            // on the SELECT standing in the first entry of Lineas, with the listing's own columns
            // after it.
            d.Niveles[0].Sql.Lineas.replace(0, QStringLiteral("SELECT V.Id_Venta,"));
            ids += codigos(d, "Id_Venta");
        }
        ids.sort();
        EXPECT_EQ(ids, c.Ids);
        // The currency query carries the same narrowing.
        EXPECT_EQ(LeerFilas(DivisasMovimientosDeArticulo(p)).Filas.size(),
            c.Empresa == 101 || c.Empresa + c.Vendedor + c.CatEmp == 0 ? 2u : 1u);
    }
    {
        // A seller category: the lines of the sellers of category 3 (seller 202).
        TParamMovimientos p = marzo();
        p.A.IdArticulo = 1;
        p.IdCatVen = 3;
        p.CatVen = QStringLiteral("Mayoristas");
        TDescripcionGrilla d = DescripcionMovimientosDeArticulo(p, QStringLiteral("P"));
        EXPECT_EQ(codigos(d, "CodigoEmpresa"), QStringList({ "102" }));
        EXPECT_TRUE(
            d.Titulo.endsWith(QStringLiteral(" Por Categoria de Vendedores ( Mayoristas ) ")));
    }
    {
        // Points of sale chosen in the movements dialog narrow the lines.
        TParamMovimientos p = marzo();
        p.E.IdEmpresa = 102;
        p.PtosVta = QStringLiteral("3");
        // The sale of company 102 was made at point of sale 4, so a list with just 3 leaves no
        // currency at all, and adding 4 brings back pesos.
        EXPECT_TRUE(LeerFilas(DivisasMovimientosDeEmpresa(p)).Filas.empty());
        p.PtosVta = QStringLiteral("3,4");
        EXPECT_EQ(LeerFilas(DivisasMovimientosDeEmpresa(p)).Filas.size(), 1u);
        p.PtosVta = QStringLiteral("4) OR (1=1");
        // Text that would close the list's parenthesis and match every line has to give no rows.
        EXPECT_TRUE(LeerFilas(DivisasMovimientosDeEmpresa(p)).Filas.empty());
    }
    {
        // Purchases: the purchase types whatever the dialog (never asked); the supplier listing
        // matches the article's supplier, not the voucher's company.
        TParamMovimientos p = marzo();
        p.Tipos = kVentas;
        EXPECT_EQ(codigos(DescripcionMovimientosComprados(p, false)), QStringList({ "A2" }));
        p.E.IdEmpresa = 103;
        EXPECT_EQ(codigos(DescripcionMovimientosComprados(p, true)), QStringList({ "A2" }));
        p.E.IdEmpresa = 102;
        // Company 102 is on the purchase voucher but is not the article's supplier, so asking for
        // it as supplier finds nothing.
        EXPECT_TRUE(codigos(DescripcionMovimientosComprados(p, true)).isEmpty());

        MsjGuion guion;
        GuionDialogos g;
        // No answer is scripted for the movements dialog, because this command must ask for the
        // dates and the categories and nothing else.
        g.fechas = { { QDate(2026, 3, 1), QDate(2026, 3, 31) } };
        g.rubros = { { QStringLiteral("2"), QStringLiteral("2") } };
        ComandoMenu(QStringLiteral("ActArticulosMoviComprados"))();
        EXPECT_EQ(g.llamadas, QStringList({ "Fechas:Movimientos entre Fechas", "Rubros:" }));
        ASSERT_EQ(vista->archivos.size(), 1);
        const QString t = impresion::TextoPdf(vista->archivos[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("103 Corralón Oeste"))); // the supplier column
    }
    {
        // The seller listing: seller, brand (article 1 carries brand 4).
        TParamMovimientos p = marzo();
        p.V.IdEmpresa = 201;
        EXPECT_EQ(
            codigos(DescripcionMovimientosPorVendedor(p)), QStringList({ "A1", "A3", "A1", "A2" }));
        p.IdMarca = 4;
        EXPECT_EQ(codigos(DescripcionMovimientosPorVendedor(p)), QStringList({ "A1", "A1" }));
    }
}

TEST_F(MovimientosArticulosTest, TheSellerListingPrintsAVoucherHeadingOnceAboveItsLines)
{
    TParamMovimientos p = marzo();
    p.V = empresa(201, QStringLiteral("V1"), QStringLiteral("Vendedor Uno"));
    TReporteGrilla r(DescripcionMovimientosPorVendedor(p));
    ASSERT_TRUE(r.Leer());
    const auto &cols = r.Columnas(0);
    // Returns the text a cell would print, looking the column up by its field. A field without a
    // column gives "?" and not an empty text, so the checks for blank cells below cannot pass just
    // because a column has gone.
    auto celda = [&](int fila, const char *campo) {
        for (const TColumnaGrilla &c : cols)
            if (c.Campo == QLatin1String(campo))
                return r.TextoCelda(0, fila, c);
        return QStringLiteral("?");
    };
    // Lines 1 and 2 share voucher 11: its text, company and date above the first only.
    EXPECT_TRUE(celda(0, "TipoYNroComprobanteLegal").endsWith(QStringLiteral("0003-00000011")));
    EXPECT_EQ(celda(0, "CodigoEmpresa"), QStringLiteral("101 Almacén Norte"));
    EXPECT_EQ(celda(0, "Fecha"), QStringLiteral("02/03/2026"));
    for (const char *c : { "TipoYNroComprobanteLegal", "CodigoEmpresa", "Fecha" })
        EXPECT_TRUE(celda(1, c).isEmpty()) << c;
    // The third row belongs to voucher 12, so the heading is printed again.
    EXPECT_FALSE(celda(2, "TipoYNroComprobanteLegal").isEmpty());
    // The totals are read after the report has been built and prepared, which must follow Leer.
    r.Armar();
    r.Reporte.prepare(0);
    // Quantity, weight (quantity x weight) and amount.
    ASSERT_EQ(r.TotalesFinales.size(), 3u);
    EXPECT_EQ(r.TotalesFinales[0], TImporte::DesdeTexto(QStringLiteral("5")));
    EXPECT_EQ(r.TotalesFinales[1], TImporte::DesdeTexto(QStringLiteral("5")));
    // This listing mixes currencies, so the dollar line is converted at its rate: 200 + 50 + 10 x
    // 1000 + 7 = 10257.
    EXPECT_EQ(r.TotalesFinales[2], TImporte::DesdeTexto(QStringLiteral("10257")));
    EXPECT_EQ(r.Tabla(0).Filas.size(), 4u);
}

// Replaces the seed with lines for the VAT matrix. Prices include VAT and are picked so that each
// net amount per unit is round: 121 at 21 %, 110.5 at 10.5 % and 127 at 27 % all contain a net of
// 100. Lines that give no rate are at 21 %.
class DetalladoTest : public MovimientosArticulosTest
{
protected:
    void sembrarMovimientos() override
    {
        // Pesos: RI at 21 and 10.5, CF at 21, a 27 % line of a RI, a condition-5 line.
        linea({ .Id = 1, .Comp = 1, .Precio = "121", .CondIva = 2 });
        linea({ .Id = 2, .Comp = 1, .Precio = "110.5", .CondIva = 2, .PorcIva = "10.5" });
        linea({ .Id = 3, .Comp = 2, .Cantidad = "2", .Precio = "121", .CondIva = 1 });
        linea({ .Id = 4, .Comp = 3, .Precio = "127", .CondIva = 2, .PorcIva = "27" });
        linea({ .Id = 5, .Comp = 4, .Precio = "121", .CondIva = 5 });
        // Dollars: one CF line.
        linea({ .Id = 6,
            .Comp = 5,
            .Precio = "12.1",
            .Divisa = "D",
            .Cotizacion = "10",
            .CondIva = 1 });
    }
};

TEST_F(DetalladoTest, TheVatMatrixSplitsByConditionAndRateAndEachCurrencyStartsFromZero)
{
    MsjGuion guion;
    GuionDialogos g;
    g.fechas = { { QDate(2026, 3, 1), QDate(2026, 3, 31) } };
    g.rubros = { { QStringLiteral("1"), QStringLiteral("1") } };
    g.movimientos = { { kVentas, QString() } };
    // One entry per preview, copied inside the handler because the report on view is reached
    // through ReporteEnVista while its preview runs.
    std::vector<std::vector<QStringList>> matrices;
    std::vector<std::vector<TImporte>> arriba;
    // Takes the place of the fixture's preview handler to reach the report's figures. The handler
    // refers to local variables of this test, so the previous one must be put back once the
    // command has returned.
    auto anterior = platform::report::Report::setPreviewHandler(
        [&](platform::report::Report &r, int) {
            TReporteGrilla *rg = TReporteGrilla::ReporteEnVista();
            // A failed assertion leaves just this handler, not the test; the count of matrices
            // checked after the command then stops the test.
            ASSERT_NE(rg, nullptr);
            // Numbered by the matrices gathered so far, so iva0.pdf is the dollar report and
            // iva1.pdf the peso one.
            const QString pdf = carpeta.filePath(QStringLiteral("iva%1.pdf").arg(matrices.size()));
            QString error;
            EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
            vista->archivos << pdf;
            matrices.push_back(rg->CeldasResumen);
            arriba.push_back(rg->TotalesFinales);
        });
    ComandoMenu(QStringLiteral("ActArticulosMoviDeTodosDet"))();
    platform::report::Report::setPreviewHandler(anterior);
    EXPECT_EQ(guion.textos(), QStringList({ kCajaDivisas }));
    ASSERT_EQ(matrices.size(), 2u);

    // Dollars first: one CF line of 12.1 x 10 = 121 (100 + 21).
    const std::vector<QStringList> &d = matrices[0];
    ASSERT_EQ(d.size(), 6u);
    // The cells after the label are net, VAT, net and VAT at 21 %, net and VAT at 10.5 %, and the
    // total. Row 0 is for RI, row 2 for CF and row 5 for the sums.
    EXPECT_EQ(d[2],
        QStringList({ "Consumidor Final", "100,00", "21,00", "100,00", "21,00", "0,00", "0,00",
            "121,00" }));
    EXPECT_EQ(d[0][1], QStringLiteral("0,00")); // nothing of the pesos' RI lines
    EXPECT_EQ(d[5][7], QStringLiteral("121,00"));

    // In the first row below, VAT is 21 + 10.5 + 27 = 58.50 on a net of 300, which gives the
    // 358.50 of its last cell.
    const std::vector<QStringList> &m = matrices[1];
    ASSERT_EQ(m.size(), 6u);
    // RI: 100 at 21, 100 at 10.5 and 100 at 27 (in net, VAT and TOTAL only).
    EXPECT_EQ(m[0],
        QStringList({ "Resp. Inscripto", "300,00", "58,50", "100,00", "21,00", "100,00", "10,50",
            "358,50" }));
    // One line of two units at 121, so 242 splits into 200 and 42.
    EXPECT_EQ(m[2],
        QStringList({ "Consumidor Final", "200,00", "42,00", "200,00", "42,00", "0,00", "0,00",
            "242,00" }));
    EXPECT_EQ(m[1][7], QStringLiteral("0,00"));
    // "Totales": the rows' sums; its TOTAL the lines' price totals; condition 5 left out.
    EXPECT_EQ(m[5],
        QStringList(
            { "Totales", "500,00", "100,50", "300,00", "63,00", "100,00", "10,50", "600,50" }));
    // The top totals count every line, condition 5 too: quantity, price, VAT.
    ASSERT_EQ(arriba[1].size(), 3u);
    // Quantities: 1 + 1 + 2 + 1 + 1.
    EXPECT_EQ(arriba[1][0], TImporte::DesdeTexto(QStringLiteral("6")));
    // 121 + 110.5 + 242 + 127 + 121, that is, the matrix total of 600.5 plus the 121 of the
    // condition-5 line.
    EXPECT_EQ(arriba[1][1], TImporte::DesdeTexto(QStringLiteral("721.5")));
    // The 100.5 of the matrix plus the 21 of the condition-5 line.
    EXPECT_EQ(arriba[1][2], TImporte::DesdeTexto(QStringLiteral("121.5")));
    const QString t = impresion::TextoPdf(vista->archivos[1]);
    EXPECT_TRUE(t.contains(QStringLiteral("Detalle de IVA")));
    EXPECT_TRUE(t.contains(QStringLiteral("358,50")));
    const QImage pagina = impresion::RenderizarPagina(vista->archivos[1], QStringLiteral("iva"));
    ASSERT_FALSE(pagina.isNull());
    // Text can be extracted from a page that draws badly, so the rendered image must also hold a
    // fair amount of ink.
    EXPECT_GT(impresion::PixelesOscuros(pagina), 2000);
}

// Adds invoices to the seeded lines, since the commissions report sets the figures of each voucher
// against those of its lines.
class ComisionesTest : public MovimientosArticulosTest
{
protected:
    void sembrarMovimientos() override
    {
        factura({ 1, 101, "242.00", 13, 2, "2026-03-02", 201 });
        factura({ 2, 102, "100.00", 13, 2, "2026-03-03", 201 });
        factura({ 3, 101, "50.00", 13, 2, "2026-03-04", 202 });
        // Has to run after the invoices are inserted, as it gives each a commission of a tenth of
        // its total: 24.20, 10.00 and 5.00.
        exec("UPDATE Facturas SET SubTotal = Total, ImporteComisionVendedor = Total / 10, "
             "PorcComisionVendedor = 10");
        // Voucher 1: two lines of category 1 with a commission per unit; voucher 2: category 2
        // only; voucher 3: another seller.
        linea({ .Id = 1,
            .Comp = 1,
            .Fecha = "2026-03-02",
            .Cantidad = "2",
            .Precio = "100",
            .Comision = "5" });
        linea({ .Id = 2,
            .Comp = 1,
            .Fecha = "2026-03-02",
            .Cantidad = "1",
            .Precio = "42",
            .Comision = "4.2" });
        linea({ .Id = 3,
            .Comp = 2,
            .Fecha = "2026-03-03",
            .Empresa = 102,
            .Precio = "100",
            .Rubro = 2,
            .Comision = "1" });
        linea({ .Id = 4, .Comp = 3, .Fecha = "2026-03-04", .Precio = "50", .Vendedor = 202 });
        // By companies: 102 has a line of seller 202 too.
        linea({ .Id = 5,
            .Comp = 4,
            .Fecha = "2026-03-05",
            .Empresa = 102,
            .Precio = "30",
            .Vendedor = 202,
            .PtoVta = 4 });
    }
};

TEST_F(ComisionesTest, CommissionsPerLineAndVoucherAndTheByCompaniesCountEveryLine)
{
    TParamMovimientos p = marzo(QStringLiteral("1"));
    p.V = empresa(201, QStringLiteral("V1"));
    // The first level holds the vouchers and the second their lines, so Hijos(1, n) gives the
    // lines under voucher row n.
    TReporteGrilla r(DescripcionMovimientosConComisiones(p, QStringLiteral("P")));
    ASSERT_TRUE(r.Leer());
    r.Armar();
    r.Reporte.prepare(0);
    // The seller's two vouchers; the second has no line of category 1 and prints no line.
    ASSERT_EQ(r.Tabla(0).Filas.size(), 2u);
    EXPECT_EQ(r.Hijos(1, 0).size(), 2u);
    EXPECT_TRUE(r.Hijos(1, 1).empty());
    const TTablaGrilla &l = r.Tabla(1);
    // Two units at a commission of 5 each.
    EXPECT_EQ(l.Importe(0, QStringLiteral("ComisionTotal")), TImporte::DesdeTexto("10"));
    // 10 of commission on a line amount of 200 is 5 %; on the next line, 4.2 on 42 is 10 %.
    EXPECT_EQ(l.Importe(0, QStringLiteral("ComisionPorcTot")), TImporte::DesdeTexto("5"));
    EXPECT_EQ(l.Importe(1, QStringLiteral("ComisionPorcTot")), TImporte::DesdeTexto("10"));
    EXPECT_EQ(r.TotalGrupo(0, 0, QStringLiteral("ComisionTotal")), TImporte::DesdeTexto("14.2"));
    EXPECT_EQ(r.CantidadFinal, 2);
    // The first row adds the vouchers whole, 242 + 100 with commissions 24.20 + 10, so voucher 2
    // counts although none of its lines is printed. The second adds the printed lines, 200 + 42
    // with 10 + 4.20.
    EXPECT_EQ(r.CeldasResumen,
        (std::vector<QStringList> {
            { "Comprobantes", "342,00", "34,20" }, { "Detalles", "242,00", "14,20" } }));

    // By companies: every company with its lines and total; the count is every line printed.
    TParamMovimientos e = marzo(QStringLiteral("1,2"));
    TReporteGrilla c(DescripcionMovimientosPorEmpresas(e, QStringLiteral("P")));
    ASSERT_TRUE(c.Leer());
    c.Armar();
    c.Reporte.prepare(0);
    ASSERT_EQ(c.Tabla(0).Filas.size(), 2u);
    EXPECT_EQ(c.TotalGrupo(0, 0, QStringLiteral("PrecioTotal")), TImporte::DesdeTexto("292"));
    EXPECT_EQ(c.TotalGrupo(0, 1, QStringLiteral("PrecioTotal")), TImporte::DesdeTexto("130"));
    EXPECT_EQ(c.CantidadFinal, 5);
    // A seller and a company category narrow the companies.
    e.V.IdEmpresa = 202;
    e.IdCatEmp = 2;
    TReporteGrilla n(DescripcionMovimientosPorEmpresas(e, QStringLiteral("P")));
    ASSERT_TRUE(n.Leer());
    ASSERT_EQ(n.Tabla(0).Filas.size(), 1u);
    EXPECT_EQ(
        n.Tabla(0).Texto(0, QStringLiteral("CodigoEmpresa")).trimmed(), QStringLiteral("102"));
    EXPECT_EQ(n.Tabla(1).Filas.size(), 1u);
    // A zone: company 102 is of zone 2 only.
    e = marzo(QStringLiteral("1,2"));
    e.IdZona = 1;
    // Reads the SQL of the lines level by itself, to show that the zone narrows the lines too: the
    // three of company 101 remain.
    EXPECT_EQ(LeerFilas(DescripcionMovimientosPorEmpresas(e, QStringLiteral("P")).Niveles[1].Sql)
                  .Filas.size(),
        3u);
}

// The by-companies heading: each column trimmed after its label, an empty one keeping its label.
TEST_F(MovimientosArticulosTest, TheByCompaniesHeadingShowsEachColumnAfterItsLabel)
{
    // The row is made by hand, with stray blanks and an empty contact, so the heading can be
    // checked without a query. Indice must be filled as well, keyed by the field name in lower
    // case, because cells are looked up by name.
    TTablaGrilla t;
    t.Campos = QStringList { "CodigoEmpresa", "NombreEmpresa", "Direccion", "Localidad", "Telefono",
        "Contacto", "CodVendedor", "EMail" };
    t.Filas = { { QStringLiteral(" 101 "), QStringLiteral("Almacén Norte  "),
        QStringLiteral("Mitre 10"), QStringLiteral("Rosario"), QStringLiteral("4400001"), QString(),
        QStringLiteral("V1"), QStringLiteral("norte@correo.com") } };
    for (int i = 0; i < t.Campos.size(); ++i)
        t.Indice.insert(t.Campos[i].toLower(), i);
    const TDescripcionGrilla d = DescripcionMovimientosPorEmpresas(marzo(), QStringLiteral("P"));
    // Columns are parted by two blanks, so the empty contact shows as four in a row between the
    // telephone and the seller.
    EXPECT_EQ(d.Niveles[0].Encabezado(t, 0),
        QStringLiteral("Empresa : 101  Almacén Norte  Mitre 10  Rosario  Tel: 4400001    "
                       "CodVend:V1  Email :norte@correo.com"));
}

TEST_F(MovimientosArticulosTest, CostsAreShownOnlyWithPermission17InThePdfAndTheWorkbook)
{
    // The round without permission goes first, because the permission granted in the second is not
    // withdrawn in this test.
    for (const bool conPermiso : { false, true }) {
        SCOPED_TRACE(conPermiso ? "con permiso" : "sin permiso");
        if (conPermiso)
            concederCostos();
        TParamMovimientos p = marzo();
        p.E = empresa(101, QStringLiteral("101"));
        MsjGuion guion;
        const QString xlsx = carpeta.filePath(conPermiso ? "con.xlsx" : "sin.xlsx");
        // The path is scripted beforehand, since the Excel action asks for a file while the
        // preview is running.
        guion.elegirArchivo(xlsx);
        auto anterior
            = platform::report::Report::setPreviewHandler([&](platform::report::Report &r, int) {
                  const QString pdf = carpeta.filePath(conPermiso ? "con.pdf" : "sin.pdf");
                  QString error;
                  EXPECT_TRUE(r.exportPdf(pdf, &error));
                  vista->archivos << pdf;
                  // Runs the preview's own Excel action from inside the handler, so the PDF and
                  // the workbook come from the same report.
                  for (const auto &a : TReporteGrilla::ReporteEnVista()->OpcionesVista().actions)
                      if (a.text == QStringLiteral("Excel"))
                          a.run();
              });
        MostrarReporteGrilla(DescripcionMovimientosDeEmpresa(p, QStringLiteral("P")));
        platform::report::Report::setPreviewHandler(anterior);
        const QString t = impresion::TextoPdf(vista->archivos.last());
        EXPECT_EQ(t.contains(QStringLiteral("Total Costo")), conPermiso);
        EXPECT_EQ(t.contains(QStringLiteral("240,00")), conPermiso); // 2 x 60 + 60 + 60
        const auto celdas = testsupport::readSheetCells(xlsx);
        QStringList titulos;
        for (const char *c : { "A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1" })
            titulos << celdas.value(QString::fromLatin1(c)).value;
        EXPECT_EQ(titulos.contains(QStringLiteral("Total Costo")), conPermiso);
        // The article code stays in column C in both rounds, so leaving out the cost column does
        // not shift it.
        EXPECT_EQ(titulos.value(2), QStringLiteral("Código"));
        EXPECT_EQ(celdas.value(QStringLiteral("C2")).value, QStringLiteral("A1"));
    }
}

// Each command of these reports is registered; with its first dialog cancelled it runs no
// query and leaves no window.
TEST_F(MovimientosArticulosTest, EveryCommandStopsAtItsFirstDialogWithoutAQuery)
{
    const char *const comandos[] = { "ActArticulosMoviAEmpresa", "ActArticulosMoviDeArticulo",
        "ActArticulosMoviComprados", "ActArticulosMoviAProvee", "ActArticulosMoviPorVendedor",
        "ActArticulosMoviDeTodosDet", "ActArticulosMoviPorEmpresas",
        "ActArticulosMoviConComisiones", "ActPedidosInfPedidosDeEmp", "ActPedidosInfPedidoDeArt",
        "ActPedidosInfOrdCompAEmp", "ActPedidosInfOrdCmpDeArt", "ActArticulosMoviTtlesMensuales",
        "ActExtrasArtTtlesXRubro", "ActArticulosMoviTtlesAnuales", "ActArticulosMoviDeTodos",
        "ActArticulosImprimeArtConInsumos", "ActArticulosSinMov", "ActArticulosImprimePreciosModif",
        "ActArticuloMuestraCompraVenta", "ActEmpresasImprimeXCod", "ActEmpresasImprimeXNom",
        "ActEmpresasImprimeCompraVenta" };
    for (const char *c : comandos) {
        SCOPED_TRACE(c);
        // An unregistered name must stop the test here, before the command is called below.
        ASSERT_TRUE(bool(ComandoMenu(QLatin1String(c))));
        MsjGuion guion;
        // Some commands open with a yes or no question; the answer No takes them on to the dialog
        // that is then cancelled.
        guion.responderNo();
        // No answers are scripted, so the first dialog the command asks for comes back cancelled.
        GuionDialogos g;
        Sentencias s;
        // Counts the windows on screen. The figure is compared before and after the command, so
        // windows that were already open do not matter.
        const auto visibles = [] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += w->isVisible() ? 1 : 0;
            return n;
        };
        const int antes = visibles();
        const qint64 selects = selectsDtMod();
        ComandoMenu(QLatin1String(c))();
        // Exactly one dialog: none would mean that the command did nothing, and two that it went
        // on after the cancel.
        EXPECT_EQ(g.llamadas.size(), 1) << g.llamadas.join(u'|').toStdString();
        EXPECT_TRUE(s.lista.isEmpty());
        EXPECT_EQ(selectsDtMod(), selects);
        EXPECT_TRUE(vista->titulos.isEmpty());
        EXPECT_EQ(visibles(), antes);
        EXPECT_EQ(guion.sinGuion(), 0);
    }
}

} // namespace
