// A year of lines in two currencies (sales, purchases, delivery notes, quotes, orders) and every
// report command run from its menu item with its dialogs answered: each previews, its pages go to
// a PDF with ink on them and its rows to a workbook that reads back.

#include "session/comandosmenu.h"
#include "tests/reports/movimientos_prueba.h"
#include "tests/support/xlsxreader.h"

#include <functional>

namespace {

using namespace reportes;

// Runs a table of report commands over one seeded year and checks what each of them produces from
// start to end. For each command the test queues the answers to its dialogs and message boxes,
// starts it from its menu name, and lets a preview handler write a PDF for each report shown and a
// workbook for the first. The files are then opened again to see that they have content. The table
// and the seed depend on each other: the companies, articles and movement types answered in the
// dialogs must have lines in the year, or the expected number of previews isn't reached.
class InformesDelAnioTest : public MovimientosTest
{
protected:
    void sembrarMovimientos() override
    {
        // Every month of 2025: a sale, a purchase, a delivery note and a quote in pesos, a sale in
        // dollars every third month, a customer order and a purchase order.
        int id = 1;
        // The middle of the month keeps each date well inside its month and inside any range that
        // covers it.
        static const char *const kFechas[] = { "2025-01-15", "2025-02-15", "2025-03-15",
            "2025-04-15", "2025-05-15", "2025-06-15", "2025-07-15", "2025-08-15", "2025-09-15",
            "2025-10-15", "2025-11-15", "2025-12-15" };
        for (int m = 0; m < 12; ++m) {
            const char *f = kFechas[m];
            // The line ids come from one counter, while voucher numbers go in blocks of a hundred
            // by kind plus the month: 100 to 111 are the sales, 200 to 211 the purchases, and so
            // on. A new kind needs a free block so that its vouchers don't mix with another's.
            linea({ .Id = id++,
                .Comp = 100 + m,
                .Fecha = f,
                .Cantidad = "2.5",
                .Precio = "100",
                .Comision = "3" });
            // Company 103 is both the company and the supplier of the purchase, so the reports by
            // supplier can be asked for the same number.
            linea({ .Id = id++,
                .Comp = 200 + m,
                .Fecha = f,
                .Tipo = 26,
                .Empresa = 103,
                .Articulo = 2,
                .Cantidad = "4",
                .Precio = "30",
                .Rubro = 2,
                .Proveedor = 103 });
            linea({ .Id = id++,
                .Comp = 300 + m,
                .Fecha = f,
                .Tipo = 25,
                .Empresa = 102,
                .Articulo = 3,
                .Rubro = 3,
                .Vendedor = 202 });
            linea({ .Id = id++, .Comp = 400 + m, .Fecha = f, .Tipo = 22, .Empresa = 104 });
            linea({ .Id = id++,
                .Comp = 500 + m,
                .Fecha = f,
                .Tipo = 6,
                .Empresa = 101,
                .Cantidad = "10" });
            linea({ .Id = id++,
                .Comp = 600 + m,
                .Fecha = f,
                .Tipo = 10,
                .Empresa = 103,
                .Articulo = 2,
                .Cantidad = "8",
                .Rubro = 2 });
            // True for m = 0, 3, 6 and 9, that is January, April, July and October. With six lines
            // in each month, the year adds up to 76 lines, four of them in dollars.
            if (m % 3 == 0)
                linea({ .Id = id++,
                    .Comp = 700 + m,
                    .Fecha = f,
                    .Precio = "5",
                    .Divisa = "D",
                    .Cotizacion = "900" });
            // Only the peso sales get a row in the invoices as well. It shares its number with the
            // line above, 100 + m, which ties the two together.
            factura({ 100 + m, 101, "242.00", 13, 2, f, 201 });
        }
        // Article 1 is made with two units of article 2. The relation is written in two tables,
        // one that also carries the article codes and one with the ids alone.
        exec("INSERT INTO Insumos (Id_Articulo, CodigoArticulo, Id_ArticuloInsumo, CodigoInsumo, "
             "Cantidad, Orden, Estado) VALUES (1, 'A1', 2, 'A2', 2, 1, 20)");
        exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, "
             "Estado) VALUES (5, 1, 2, 2, 20)");
    }
};

TEST_F(InformesDelAnioTest, EveryReportPreviewsToAPdfWithInkAndAWorkbookThatReadsBack)
{
    concederCostos();
    // Both ends are given as whole days, and the seeded dates, from January 15 to December 15,
    // fall between them.
    const std::pair<QDate, QDate> anio { QDate(2025, 1, 1), QDate(2025, 12, 31) };
    // The first text is the list of ids and the second its short form, the two values the dialog
    // hands back together.
    const std::pair<QString, QString> rubros { QStringLiteral("1,2,3"), QStringLiteral("1-3") };
    // Types 12, 13 and 25 take in the delivery notes seeded with type 25, but not the purchases
    // (26), the quotes (22) or the orders (6 and 10).
    const std::pair<QString, QString> vendidos { ConjuntoATexto(SetOfByte { 12, 13, 25 }),
        QString() };
    TRArticulo a1;
    a1.IdArticulo = 1;
    a1.Codigo = QStringLiteral("A1");
    // One row of the table: the command, how many previews it must give, and a function that
    // queues its answers. The functions capture the values above by reference, so those must stay
    // declared before the table and in the same scope.
    struct TCaso
    {
        const char *Comando;
        int Vistas; // previews expected
        std::function<void(GuionDialogos &, MsjGuion &)> Respuestas;
    };
    // Each row answers just the dialogs its command is expected to open. When a command gains a
    // question or a dialog, its row needs another answer in the right place.
    const TCaso casos[] = {
        { "ActArticulosMoviAEmpresa", 2,
            [&](GuionDialogos &g, MsjGuion &) {
                g.empresas = { empresa(101, QStringLiteral("101")) };
                g.fechas = { anio };
                g.rubros = { rubros };
                g.movimientos = { vendidos };
            } },
        { "ActArticulosMoviDeArticulo", 2,
            [&](GuionDialogos &g, MsjGuion &m) {
                g.articulos = { a1 };
                g.fechas = { anio };
                g.movimientos = { vendidos };
                m.responderNo().responderNo().responderNo();
            } },
        { "ActArticulosMoviComprados", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                g.fechas = { anio };
                g.rubros = { rubros };
            } },
        { "ActArticulosMoviAProvee", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                // Company 103 is the one used as supplier in the seeded purchases.
                g.empresas = { empresa(103, QStringLiteral("103")) };
                g.fechas = { anio };
                g.rubros = { rubros };
            } },
        { "ActArticulosMoviPorVendedor", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                // Sellers are also handed over as companies, so number 201 with code V1 goes
                // through the same company dialog as a customer.
                g.empresas = { empresa(201, QStringLiteral("V1")) };
                g.fechas = { anio };
                g.movimientos = { vendidos };
                g.rubros = { rubros };
            } },
        { "ActArticulosMoviDeTodosDet", 2,
            [&](GuionDialogos &g, MsjGuion &) {
                g.fechas = { anio };
                g.rubros = { rubros };
                g.movimientos = { vendidos };
            } },
        { "ActArticulosMoviPorEmpresas", 2,
            [&](GuionDialogos &g, MsjGuion &m) {
                g.fechas = { anio };
                g.rubros = { rubros };
                m.responderNo();
            } },
        { "ActArticulosMoviConComisiones", 1,
            [&](GuionDialogos &g, MsjGuion &m) {
                g.empresas = { empresa(201, QStringLiteral("V1")) };
                g.fechas = { anio };
                g.rubros = { rubros };
                m.responderNo();
            } },
        { "ActPedidosInfPedidosDeEmp", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                // Company 101 is the one with the seeded customer orders, the lines of type 6.
                g.empresas = { empresa(101, QStringLiteral("101")) };
                g.fechas = { anio };
                g.rubros = { rubros };
                // One answer left at its default values, which is not the same as an empty list
                // with no answer queued.
                g.tiposEstados = { {} };
            } },
        { "ActPedidosInfOrdCmpDeArt", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                // Article 2 is the one on the seeded purchase orders, the lines of type 10. Only
                // its id is set here, and its code stays empty.
                TRArticulo a2;
                a2.IdArticulo = 2;
                g.articulos = { a2 };
                g.fechas = { anio };
                g.tiposEstados = { {} };
            } },
        { "ActArticulosMoviTtlesMensuales", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                g.fechas = { anio };
                g.rubros = { rubros };
                g.movimientos = { vendidos };
            } },
        { "ActExtrasArtTtlesXRubro", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                g.fechas = { anio };
                g.rubros = { rubros };
                g.movimientos = { vendidos };
            } },
        { "ActArticulosMoviTtlesAnuales", 1,
            [&](GuionDialogos &g, MsjGuion &) {
                // No date range is queued for this command, unlike the monthly totals above.
                g.rubros = { rubros };
                g.movimientos = { vendidos };
            } },
        { "ActArticulosMoviDeTodos", 2,
            [&](GuionDialogos &g, MsjGuion &m) {
                g.fechas = { anio };
                g.rubros = { rubros };
                g.movimientos = { vendidos };
                m.responderNo().responderNo();
            } },
        { "ActArticulosImprimeArtConInsumos", 1,
            [&](GuionDialogos &g, MsjGuion &) { g.rubros = { rubros }; } },
        { "ActArticulosSinMov", 1,
            [&](GuionDialogos &g, MsjGuion &m) {
                // Here the answers are narrower than in the other rows: a single movement type and
                // January alone.
                g.movimientos = { { QStringLiteral("13"), QString() } };
                g.fechas = { { QDate(2025, 1, 1), QDate(2025, 1, 31) } };
                m.responderSi();
            } },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Comando);
        // The fixture's lists last through the whole test, so they are emptied before each
        // command. Otherwise the count of previews would include those of the commands before it.
        vista->archivos.clear();
        vista->titulos.clear();
        MsjGuion guion;
        GuionDialogos g;
        c.Respuestas(g, guion);
        const QString xlsx = carpeta.filePath(QLatin1String(c.Comando) + QStringLiteral(".xlsx"));
        // The file name goes in after the row's own answers, because the save dialog is opened
        // from the preview, once the report exists.
        guion.elegirArchivo(xlsx);
        // Only the first preview is exported, since a single file name was queued. A command with
        // two previews would otherwise ask for a second one.
        bool exportado = false;
        auto anterior = platform::report::Report::setPreviewHandler(
            [&](platform::report::Report &r, int) {
                // The number of files so far makes the name unique within a command, ending in 0
                // for the first preview and 1 for the second.
                const QString pdf = carpeta.filePath(QLatin1String(c.Comando)
                    + QString::number(vista->archivos.size()) + QStringLiteral(".pdf"));
                QString error;
                EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
                vista->archivos << pdf;
                if (!exportado)
                    for (const auto &a : TReporteGrilla::ReporteEnVista()->OpcionesVista().actions)
                        if (a.text == QStringLiteral("Excel")) {
                            a.run();
                            exportado = true;
                        }
            });
        ComandoMenu(QLatin1String(c.Comando))();
        // The old handler is put back before the assertions. They leave the test at once on
        // failure, and the handler set here would then refer to variables that no longer exist.
        platform::report::Report::setPreviewHandler(anterior);
        // On a mismatch, the dialogs called and the texts of the boxes are printed, which shows
        // where the command stopped.
        ASSERT_EQ(vista->archivos.size(), c.Vistas)
            << g.llamadas.join(u'|').toStdString() << guion.textos().join(u'|').toStdString();
        const QImage pagina
            = impresion::RenderizarPagina(vista->archivos[0], QLatin1String(c.Comando));
        ASSERT_FALSE(pagina.isNull());
        // A file can be valid and still have an empty page, so the page is drawn and its dark
        // pixels counted. The limit only separates a printed page from a nearly blank one.
        EXPECT_GT(impresion::PixelesOscuros(pagina), 1000);
        // Without an export there is no workbook to open, so the test stops here before reading
        // it.
        ASSERT_TRUE(exportado);
        const auto celdas = testsupport::readSheetCells(xlsx);
        // A1 must have text and A2 must exist, so the sheet holds more than its first row.
        EXPECT_FALSE(celdas.value(QStringLiteral("A1")).value.isEmpty());
        EXPECT_TRUE(celdas.contains(QStringLiteral("A2")));
    }
}

} // namespace
