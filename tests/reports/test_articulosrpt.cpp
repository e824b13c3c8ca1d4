// The article listing, the critical stock and the valued stock: what each run lists (the
// deposit's own minimum, the zero-stock question, one deposit and several, categories), the
// totals, the cost column under permission 17, the guards on price columns and lists, and the
// menu commands previewed to PDF and exported to a workbook.

#include "reports/articulos/articulosrpt.h"
#include "session/comandosmenu.h"
#include "tests/reports/articulosrpt_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QAction>
#include <QApplication>

namespace {

using namespace reportes;
using platform::ScopedHook;
using platform::ScopedSetter;

// The first text is the label that titles and headings print; the second is the article column the
// price is read from.
TTipoPrecioRpt publico()
{
    return { QStringLiteral("Público"), QStringLiteral("PrecioVenta1") };
}

// Every action enabled and visible (deposits in use), or ActUsaDepositos taken away.
std::function<void(QObject *)> depositos(bool enUso)
{
    // Only ActUsaDepositos is touched. The menu commands ask for a deposit when it is enabled and
    // go straight to the general stock when it is not.
    return [enUso](QObject *o) {
        for (QAction *a : o->findChildren<QAction *>())
            if (a->objectName() == QStringLiteral("ActUsaDepositos"))
                a->setEnabled(enUso);
    };
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ArticulosRptCasos : public ArticulosRptTest
{
};

// Each case builds a description from its own parameters and compares the rows it lists. An
// article is critical when its stock is at or below the minimum, and both figures must come from
// the same place: the article for the general stock, the deposit's row for a deposit.
TEST_F(ArticulosRptCasos, CriticalStockComparesEachRunsOwnStockWithItsOwnMinimum)
{
    struct TCaso
    {
        const char *Nombre;
        // 0 stands for the general stock, not for a deposit.
        qint64 IdDep;
        bool Cero;
        // A comma-separated id list handed to RubrosSql; empty means no filter by rubro.
        const char *Rubros;
        QStringList Filas; // Codigo|Stock|StockMinimo1
    };
    // An empty Filas expects a description that is accepted and lists nothing, which is not the
    // same as a refusal.
    const TCaso casos[] = {
        // General stock against the article's minimum: A1 17 <= 20, B1 0 <= 100.
        { "general", 0, true, "", { "A1|17.00|20.00", "B1|0.00|100.00" } },
        { "sin stock cero", 0, false, "", { "A1|17.00|20.00" } },
        { "rubro 3", 0, true, "3", { "B1|0.00|100.00" } },
        // Deposit 1 against the deposit's own minimum: A2 holds 8 there, above its article's
        // minimum of 5 but at or below the deposit's 9; A10 holds 6 against 1.
        { "depósito", 1, true, "", { "A1|4.00|5.00", "A2|8.00|9.00" } },
        { "depósito rubro 2", 1, true, "2", {} },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        TParametrosArticulosRpt p;
        p.IdDep = c.IdDep;
        p.ConStockCero = c.Cero;
        p.RubrosSql = QLatin1String(c.Rubros);
        TDescripcionGrilla d;
        // The returned text is the error message, so an empty one means success. It is asserted
        // because d is of no use after a refusal.
        ASSERT_EQ(DescripcionStockCritico(p, d), QString());
        EXPECT_EQ(filas(d, { "Codigo", "Stock", "StockMinimo1" }), c.Filas);
        // The location belongs to a deposit's row, so the column appears only when one deposit is
        // chosen.
        EXPECT_EQ(titulos(d).contains(QStringLiteral("Ubicación")), c.IdDep != 0);
    }
    // The locations of deposit 1 print with its rows.
    TParametrosArticulosRpt p;
    p.IdDep = 1;
    TDescripcionGrilla d;
    ASSERT_EQ(DescripcionStockCritico(p, d), QString());
    EXPECT_EQ(filas(d, { "Ubicacion" }), QStringList({ "Estante 1", "Estante 2" }));
    // Only the end of the title is compared: the deposit's code and name are appended after the
    // rest.
    EXPECT_TRUE(d.TituloEtiqueta.endsWith(QStringLiteral(" en depósito : D1 - Central")))
        << d.TituloEtiqueta.toStdString();
}

// Each value is stock times the PrecioVenta1 price: A1 17 x 5.00 = 85, A10 8 x 20.00 = 160, A2 8 x
// 3.00 = 24, together 269. Leaving out zero-stock rows changes the list but not that total.
TEST_F(ArticulosRptCasos, ValuedStockSumsOnlyTheChosenDepositsLiveRowsOnce)
{
    struct TCaso
    {
        const char *Nombre;
        qint64 IdDep;
        // Several deposits go here as a comma-separated list while IdDep stays 0; a single deposit
        // uses IdDep and leaves this empty.
        const char *Ids;
        bool Cero;
        bool PorDescripcion;
        QStringList Filas; // Codigo|Stock|StockValorizado
        const char *Total;
    };
    // For several deposits the stocks are added into one row per article: A1 has 4 in deposit 1
    // and 3 in deposit 2, so it lists 7, worth 35. With 160 for A10 and 24 for A2 the total is
    // 219. Codes sort as text, which puts A10 before A2.
    const TCaso casos[] = {
        // Stock-managed articles, listed or not (N1).
        { "general", 0, "", true, false,
            { "A1|17.00|85.00", "A10|8.00|160.00", "A2|8.00|24.00", "B1|0.00|0.00",
                "N1|0.00|0.00" },
            "269" },
        { "sin cero", 0, "", false, false, { "A1|17.00|85.00", "A10|8.00|160.00", "A2|8.00|24.00" },
            "269" },
        { "por descripción", 0, "", false, true,
            { "A2|8.00|24.00", "A10|8.00|160.00", "A1|17.00|85.00" }, "269" },
        // Deposits 1 and 2: the deleted row of 100 and deposit 3 do not count.
        { "varios", 0, "1,2", false, false, { "A1|7.00|35.00", "A10|8.00|160.00", "A2|8.00|24.00" },
            "219" },
        { "uno", 2, "", false, false, { "A1|3.00|15.00", "A10|2.00|40.00" }, "55" },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        TParametrosArticulosRpt p;
        p.IdDep = c.IdDep;
        p.IdsDepositos = QLatin1String(c.Ids);
        p.ConStockCero = c.Cero;
        p.PorDescripcion = c.PorDescripcion;
        p.Precio = publico();
        TDescripcionGrilla d;
        ASSERT_EQ(DescripcionStockValorizado(p, d), QString());
        EXPECT_EQ(filas(d, { "Codigo", "Stock", "StockValorizado" }), c.Filas);
        // The totals are checked on a real run of the report, read, built and prepared in that
        // order, and not by adding up the rows compared above.
        TReporteGrilla r(d);
        ASSERT_TRUE(r.Leer());
        r.Armar();
        r.Reporte.prepare(0);
        // Asserted because the next line indexes the first total; there must be exactly one
        // totalled column.
        ASSERT_EQ(r.TotalesFinales.size(), 1u);
        // Compared as a parsed amount, not as text, so "269" and 269.00 are equal. The literals
        // must be parseable, since the result is dereferenced unchecked.
        EXPECT_EQ(r.TotalesFinales[0], *TImporte::Parse(QLatin1String(c.Total)));
        EXPECT_EQ(titulos(d).contains(QStringLiteral("Ubicación")), c.IdDep != 0);
    }
}

// Covers the two conditions for the cost column: the caller must ask for it with VerCosto, and the
// user must hold permission 17.
TEST_F(ArticulosRptCasos, TheArticleListingShowsTheChosenPriceAndCostOnlyWithPermission17)
{
    TParametrosArticulosRpt p;
    p.Precio = publico();
    // This text only feeds the title. RubrosSql stays empty, so the rows are not filtered and
    // every listed article appears.
    p.RubrosTexto = QStringLiteral("1-3");
    TDescripcionGrilla d;
    ASSERT_EQ(DescripcionArticulosRpt(p, d), QString());
    // Listed articles of the entity, not deleted, in plain code order.
    EXPECT_EQ(filas(d, { "Codigo", "Stock", "Precio" }),
        QStringList({ "A1|17.00|5.00", "A10|8.00|20.00", "A2|8.00|3.00", "B1|0.00|1.00" }));
    EXPECT_EQ(d.Titulo,
        QStringLiteral("Reporte de Articulos por Código con Precio Público de los Rubros (1-3)"));
    EXPECT_EQ(d.TituloEtiqueta,
        QStringLiteral("Articulos por Código con Precio Público de los Rubros (1-3)"));
    EXPECT_FALSE(titulos(d).contains(QStringLiteral("Costo")));
    EXPECT_TRUE(titulos(d).contains(QStringLiteral("Precio Público")));

    p.VerCosto = true;
    ASSERT_EQ(DescripcionArticulosRpt(p, d), QString());
    // Builds a new report from the same description on each call. Only the permission row changes
    // between the two calls, so the difference in columns shows that the permission is applied
    // when the report runs, not when the description is made.
    auto columnas = [&] {
        TReporteGrilla r(d);
        r.Leer();
        QStringList t;
        for (const TColumnaGrilla &c : r.Columnas(0))
            t << c.Titulo;
        return t;
    };
    EXPECT_FALSE(columnas().contains(QStringLiteral("Costo"))); // no permission 17
    concederCostos();
    EXPECT_TRUE(columnas().contains(QStringLiteral("Costo")));
}

// Column names and id lists become part of the SQL text and cannot be bound as values, so each is
// checked first and a bad one returns a message in place of a description.
TEST_F(ArticulosRptCasos, APriceTypeNamingNoPriceColumnAndMalformedListsAreRefused)
{
    struct TCaso
    {
        const char *Nombre;
        // Spoils one field of parameters that are otherwise valid, so the message can only come
        // from that field.
        std::function<void(TParametrosArticulosRpt &)> Fijar;
        const char *Mensaje;
    };
    // The second case is a well-formed column name, which shows that the check looks for a price
    // column and not merely for a clean identifier.
    const TCaso casos[] = {
        { "columna",
            [](auto &p) {
                p.Precio.EqEnTablaArticulos = QStringLiteral("Codigo) FROM Usuarios -- ");
            },
            "no indica una columna" },
        { "columna que no es precio",
            [](auto &p) { p.Precio.EqEnTablaArticulos = QStringLiteral("Descripcion"); },
            "no indica una columna" },
        { "rubros", [](auto &p) { p.RubrosSql = QStringLiteral("1) OR (1=1"); },
            "lista de rubros no es válida" },
        { "depósitos", [](auto &p) { p.IdsDepositos = QStringLiteral("1,2) OR (1=1"); },
            "lista de depósitos no es válida" },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        TParametrosArticulosRpt p;
        p.Precio = publico();
        c.Fijar(p);
        TDescripcionGrilla d;
        // Both descriptions get the same spoiled parameters. Only the returned messages matter
        // here, so they can share d.
        const QString articulos = DescripcionArticulosRpt(p, d);
        const QString valorizado = DescripcionStockValorizado(p, d);
        EXPECT_TRUE(valorizado.contains(QString::fromUtf8(c.Mensaje))) << valorizado.toStdString();
        // The deposit list is a parameter of the valued stock, so the article listing is not
        // expected to refuse it.
        if (QString::fromUtf8(c.Nombre) != QStringLiteral("depósitos")) {
            EXPECT_TRUE(articulos.contains(QString::fromUtf8(c.Mensaje)))
                << articulos.toStdString();
        }
    }
    // From the menu a price type naming another column ends with the message and no preview.
    exec("INSERT INTO TipoDePrecios (Tipo, Nombre, Activo, EqEnTablaArticulos) VALUES "
         "(9, 'Raro', 1, 'Descripcion')");
    // With deposits not in use the command asks for no deposit, so the price type and rubros hooks
    // below are the only dialogs to answer.
    ScopedSetter<std::function<void(QObject *)>> permisos(FijarAplicarPermisos, depositos(false));
    MsjGuion guion;
    // Type 9 is the row just inserted, whose column is not a price.
    ScopedHook<bool(quint8 &)> tipo(DialogosArticulosRpt().TipoDePrecio, tipoAceptado(9));
    ScopedHook<bool(QString &, QString &)> rubros(
        DialogosArticulosRpt().Rubros, rubrosAceptados("1", "1"));
    ComandoMenu(QStringLiteral("ActArticulosImprimeValorizado"))();
    EXPECT_TRUE(vista->archivos.isEmpty());
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("\"Raro\"")))
        << guion.textos().join(u'\n').toStdString();
}

// The dialog hooks hold for the whole test, while each block has its own message script. The
// archive list is emptied between blocks, so archivos[0] is the current block's preview.
TEST_F(ArticulosRptCasos, TheMenuCommandsAskThenPreviewToPdfAndExportTheWorkbook)
{
    ScopedHook<bool(quint8 &)> tipo(DialogosArticulosRpt().TipoDePrecio, tipoAceptado(2));
    ScopedHook<bool(QString &, QString &)> rubros(
        DialogosArticulosRpt().Rubros, rubrosAceptados("1,2,3", "1-3"));
    // Collects the title of every deposit dialog across all blocks; the check at the end shows
    // which commands asked.
    QStringList titulosDeposito;
    ScopedHook<bool(const QString &, int &)> deposito(
        DialogosArticulosRpt().Deposito, [&](const QString &titulo, int &id) {
            titulosDeposito << titulo;
            id = 1;
            return true;
        });
    // Answers as the dialog does for several deposits: id 0 and the list in ids, the same
    // convention as IdDep and IdsDepositos in the parameters.
    ScopedHook<bool(const QString &, int &, QString &)> varios(
        DialogosArticulosRpt().Depositos, [&](const QString &titulo, int &id, QString &ids) {
            titulosDeposito << titulo;
            id = 0;
            ids = QStringLiteral("1,2");
            return true;
        });
    // Needed before the first command: without permission 17 the Costo column would be missing
    // from the PDF and the workbook even after answering yes.
    concederCostos();
    {
        // The listing by description with cost: the cost question, then the preview.
        MsjGuion guion;
        guion.responderSi();
        const QString xlsx = carpeta.filePath(QStringLiteral("articulos.xlsx"));
        VistaConExcel excel(*this, guion, xlsx);
        ComandoMenu(QStringLiteral("ActArticulosImprimeXDesc"))();
        ASSERT_EQ(vista->archivos.size(), 1);
        // value(0) gives an empty text when nothing was asked, so a missing question fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(guion.textos().value(0), QStringLiteral("Incluye Precio de Costo?"));
        const QString t = impresion::TextoPdf(vista->archivos[0]);
        EXPECT_TRUE(t.contains(
            QStringLiteral("Articulos por Descripción con Precio Público de los Rubros (1-3)")));
        EXPECT_TRUE(t.contains(QStringLiteral("Costo")));
        EXPECT_TRUE(t.contains(QStringLiteral("Arandela")));
        // Text extraction would succeed on a page that paints nothing visible, so the page is also
        // rendered and must hold a fair amount of dark pixels.
        EXPECT_GT(impresion::PixelesOscuros(
                      impresion::RenderizarPagina(vista->archivos[0], QStringLiteral("articulos"))),
            1000);
        ASSERT_TRUE(excel.exportado);
        const auto celdas = testsupport::readSheetCells(xlsx);
        // Row 1 holds the headings and the articles start at row 2. By description the first is
        // A2, Arandela, whose price of 3.00 is in F2, after the cost in E.
        EXPECT_EQ(celdas.value(QStringLiteral("A1")).value, QStringLiteral("Codigo"));
        EXPECT_EQ(celdas.value(QStringLiteral("B2")).value, QStringLiteral("Arandela"));
        EXPECT_EQ(celdas.value(QStringLiteral("E1")).value, QStringLiteral("Costo"));
        EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("F2")).value.toDouble(), 3.0);
    }
    vista->archivos.clear();
    {
        // Critical stock for deposit 1, zero stock included, by code.
        ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, depositos(true));
        MsjGuion guion;
        // Answers are used in the order of the questions: yes to zero stock, no to ordering by
        // description, which leaves the order by code.
        guion.responderSi().responderNo();
        ComandoMenu(QStringLiteral("ActArticulosImprimeStockCritico"))();
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Incluye Articulos con Stock en Cero?"),
                QStringLiteral("Articulos Ordenados por Descripción?") }));
        ASSERT_EQ(vista->archivos.size(), 1);
        const QString t = impresion::TextoPdf(vista->archivos[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("en depósito : D1 - Central")));
        EXPECT_TRUE(t.contains(QStringLiteral("Estante 2")));
        EXPECT_FALSE(t.contains(QStringLiteral("Clavo")));
    }
    vista->archivos.clear();
    {
        // Valued stock of deposits 1 and 2, then without deposits in use.
        ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, depositos(true));
        MsjGuion guion;
        guion.responderNo().responderNo();
        const QString xlsx = carpeta.filePath(QStringLiteral("valorizado.xlsx"));
        VistaConExcel excel(*this, guion, xlsx);
        ComandoMenu(QStringLiteral("ActArticulosImprimeValorizado"))();
        ASSERT_EQ(vista->archivos.size(), 1);
        const QString t = impresion::TextoPdf(vista->archivos[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("Stock en depósito : D1 - Central")));
        EXPECT_TRUE(t.contains(QStringLiteral("Totales :")));
        // The PDF prints amounts with a decimal comma, while the workbook below holds the same
        // total as a number.
        EXPECT_TRUE(t.contains(QStringLiteral("219,00")));
        EXPECT_GT(impresion::PixelesOscuros(impresion::RenderizarPagina(
                      vista->archivos[0], QStringLiteral("valorizado"))),
            1000);
        ASSERT_TRUE(excel.exportado);
        const auto celdas = testsupport::readSheetCells(xlsx);
        EXPECT_EQ(celdas.value(QStringLiteral("F1")).value, QStringLiteral("Precio X Stock"));
        // The headings take row 1 and the three articles with stock rows 2 to 4, so the total of
        // 35 + 160 + 24 is in row 5.
        EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("F5")).value.toDouble(), 219.0);
    }
    vista->archivos.clear();
    {
        ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, depositos(false));
        MsjGuion guion;
        // Zero-stock articles are included this time; they add rows worth 0.00, so the total is
        // still 269.
        guion.responderSi().responderNo();
        ComandoMenu(QStringLiteral("ActArticulosImprimeValorizado"))();
        ASSERT_EQ(vista->archivos.size(), 1);
        EXPECT_TRUE(impresion::TextoPdf(vista->archivos[0]).contains(QStringLiteral("269,00")));
    }
    // One title from the critical stock and one from the first valued stock. The last run adds
    // none, since deposits were not in use.
    EXPECT_EQ(titulosDeposito,
        QStringList({ QStringLiteral("Seleccione un depósito"),
            QStringLiteral("Seleccione un depósito") }));
}

// Cancelling must end a command before it does any work: no second dialog, message, SELECT,
// preview or leftover window.
TEST_F(ArticulosRptCasos, EachCommandWithItsFirstDialogCancelledRunsNoQueryAndLeavesNoForm)
{
    struct TCaso
    {
        const char *Accion;
        const char *Primero; // the dialog asked first
    };
    const TCaso casos[] = {
        { "ActArticulosImprimeXCod", "tipo" },
        { "ActArticulosImprimeXDesc", "tipo" },
        { "ActArticulosImprimeStockCritico", "rubros" },
        { "ActArticulosImprimeValorizado", "tipo" },
        { "ActEmpresasImprimeRanking", "clase" },
    };
    // Shared by the three hooks, so its content gives both which dialogs were asked and in what
    // order; it is emptied for each case.
    QStringList pedidos;
    ScopedHook<bool(quint8 &)> tipo(DialogosArticulosRpt().TipoDePrecio, [&](quint8 &) {
        pedidos << QStringLiteral("tipo");
        return false;
    });
    ScopedHook<bool(QString &, QString &)> rubros(
        DialogosArticulosRpt().Rubros, [&](QString &, QString &) {
            pedidos << QStringLiteral("rubros");
            return false;
        });
    ScopedHook<bool(SetOfClasesEmpresas &)> clase(
        DialogosReportes().ClaseEmpresa, [&](SetOfClasesEmpresas &) {
            pedidos << QStringLiteral("clase");
            return false;
        });
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Accion);
        pedidos.clear();
        MsjGuion guion;
        // Taken before the command so that windows already open do not count against it.
        const int ventanas = QApplication::topLevelWidgets().size();
        const qint64 antes = selectsDtMod();
        ComandoMenu(QLatin1String(c.Accion))();
        // Comparing the whole list also proves that no other hooked dialog followed the cancelled
        // one.
        EXPECT_EQ(pedidos, QStringList({ QLatin1String(c.Primero) }));
        EXPECT_EQ(selectsDtMod(), antes);
        EXPECT_TRUE(guion.pedidos().empty());
        // Objects released with deleteLater stay alive until their deferred delete event is
        // delivered. No event loop runs here, so it is delivered by hand; otherwise a form already
        // released would still be counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::topLevelWidgets().size(), ventanas);
        EXPECT_TRUE(vista->archivos.isEmpty());
    }
}

} // namespace
