/*
 * Checks the registry that gives a DataGrid its look, field formats, title-click sorting and
 * spreadsheet export, against a real table, query and widgets. A grid is registered together with
 * its query and gets a numbered slot; from then on a title click reorders the query's loaded rows,
 * and the grid and its export follow that order. The registry and the selection colour are shared
 * by the whole process, so the fixture clears both after each test. Dialogs and messages are
 * answered and recorded by a MsjGuion, which has to exist before the call that opens them.
 */
#include "foundation/kzdbgrids.h"
#include "foundation/mensajes.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/platform/test_db_fixture.h"
#include "tests/support/msjguion.h"
#include "tests/support/xlsxreader.h"

#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using platform::DataGrid;
using platform::Query;
using testsupport::readSheetCells;

namespace {

// Gives each test a table of five rows, an open query sorted by Codigo and a grid that is not
// registered yet, so the test itself decides when and how to register it.
class Grillas : public testsupport::ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal failure in the base SetUp returns only from that method, so without this check
        // the code below would go on with no usable connection.
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE Precios (Codigo VARCHAR(10) PRIMARY KEY, Descripcion VARCHAR(40), "
             "Cantidad INT, Precio DECIMAL(12,2), Alta DATE, Activo TINYINT(1)) "
             "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
        // The rows go in out of code order, and no quantity or price repeats, so each sort has
        // exactly one right answer. Alta and Activo have one null each for the display and export
        // checks.
        exec("INSERT INTO Precios VALUES "
             "('00003', 'Clavo', 30, 0.30, '2024-03-05', 1), "
             "('00001', 'Ñandú de yeso', 5, 1234.50, '2023-12-31', 0), "
             "('00002', 'Bulón', 12, 2.75, NULL, 1), "
             "('00005', 'Arandela', 7, 10.05, '2024-01-02', NULL), "
             "('00004', 'Tuerca', 1, 0.40, '2024-02-29', 1)");
        query = std::make_unique<Query>(conn.get());
        query->setSqlText("SELECT * FROM Precios ORDER BY Codigo");
        query->open();
        grid = std::make_unique<DataGrid>();
        grid->resize(700, 300);
    }
    void TearDown() override
    {
        // The registry is emptied while the grid and the query it refers to still exist. Then the
        // grid goes before the query it shows, and the query before its connection.
        LiberarDBGrids();
        FijarColorSeleccionGrillas({});
        grid.reset();
        query.reset();
        ConnectionTest::TearDown();
    }

    // Reads the values by row number in the query's present order, so after a sort the result
    // shows how the rows were rearranged.
    QStringList columna(const QString &campo) const
    {
        QStringList out;
        const int fi = query->fieldByName(campo).index();
        for (int r = 0; r < query->recordCount(); ++r)
            out << query->valueAt(r, fi).toString();
        return out;
    }
    // Sends a real mouse click to the middle of the title, so the whole path from the header to
    // the sort is tested. The section's viewport position takes horizontal scrolling into account.
    void clickTitulo(int col)
    {
        QHeaderView *h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    }
    // Asks the model for the title font as the header would; bold marks the column that the rows
    // are sorted by.
    bool negrita(int col) const
    {
        return grid->model()->headerData(col, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    }

    std::unique_ptr<Query> query;
    std::unique_ptr<DataGrid> grid;
};

} // namespace

TEST_F(Grillas, TreintaYDosLugaresYElSiguienteSeRechaza)
{
    MsjGuion guion;
    std::vector<std::unique_ptr<DataGrid>> grillas;
    // Slots are numbered from 1 and filled in order, because BuscarDBGrid returns 0 for a grid
    // that is not registered.
    for (int i = 1; i <= KzDBGridsMaximo; ++i) {
        grillas.push_back(std::make_unique<DataGrid>());
        ASSERT_TRUE(RegistrarDBGrid(grillas.back().get(), false, query.get()));
        EXPECT_EQ(BuscarDBGrid(grillas.back().get()), i);
    }
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_FALSE(RegistrarDBGrid(grid.get(), false, query.get()));
    // One message for the refused grid and none for the earlier ones, which the check above the
    // refusal has already ruled out.
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_EQ(guion.ultimo().texto, "Superada la cantidad de Grillas en memoria.");
    EXPECT_EQ(BuscarDBGrid(grid.get()), 0);
    // The refused grid keeps its own behaviour: a title click does nothing to the query.
    clickTitulo(1);
    EXPECT_EQ(query->indexFieldNames(), "");

    // Unregistering frees the slot for the next; a grid freed while registered frees its own.
    DesregistrarDBGrid(grillas[4].get());
    EXPECT_EQ(BuscarDBGrid(grillas[4].get()), 0);
    EXPECT_EQ(KzDBGrid(5), nullptr);
    // grillas[4] held slot 5, now the only free one, so the grid refused before must get exactly
    // that number.
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    EXPECT_EQ(BuscarDBGrid(grid.get()), 5);
    // Destroys a grid that is still registered, in slot 10. The slot has to empty itself, or the
    // registry would keep a pointer to a dead widget.
    grillas[9].reset();
    EXPECT_EQ(KzDBGrid(10), nullptr);
    DesregistrarDBGrid(grillas[0].get());
    DesregistrarDBGrid(grillas[0].get()); // not registered: nothing happens
    EXPECT_EQ(KzDBGrid(1), nullptr);

    LiberarDBGrids();
    for (int i = 1; i <= KzDBGridsMaximo; ++i)
        EXPECT_EQ(KzDBGrid(i), nullptr) << i;
    EXPECT_EQ(BuscarDBGrid(grid.get()), 0);
    // Still the single message of the refusal: neither repeated unregistering nor emptying the
    // registry reports anything.
    EXPECT_EQ(guion.pedidos().size(), 1u);
}

TEST_F(Grillas, ElRegistroDaElAspectoYLosFormatos)
{
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    EXPECT_EQ(grid->dataset(), query.get());
    // Formats and alignments are set on the query's own fields, so they are checked there first
    // and then in the text the grid shows.
    EXPECT_EQ(query->fieldByName("Precio").displayFormat(), "0.00");
    EXPECT_EQ(query->fieldByName("Precio").alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(query->fieldByName("Alta").displayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(query->fieldByName("Alta").alignment(), Qt::AlignCenter);
    EXPECT_EQ(query->fieldByName("Activo").alignment(), Qt::AlignCenter);
    const QAbstractItemModel *m = grid->model();
    const int activo = grid->datasetModel()->columnOf("Activo");
    const int alta = grid->datasetModel()->columnOf("Alta");
    const int precio = grid->datasetModel()->columnOf("Precio");
    // The query is sorted by Codigo, so row 0 is 00001 with Activo 0 and row 1 is 00002 with
    // Activo 1. False is shown as an empty cell, not as a "No".
    EXPECT_EQ(m->index(0, activo).data().toString(), "");
    EXPECT_EQ(m->index(1, activo).data().toString(), QString::fromUtf8("Sí"));
    EXPECT_EQ(m->index(0, alta).data().toString(), "31/12/2023");
    // The mask "0.00" is written with a point, but the cell shows a decimal comma and no thousands
    // separator.
    EXPECT_EQ(m->index(0, precio).data().toString(), "1234,50");
    EXPECT_EQ(
        m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(
        m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(negrita(0));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The grid has not been shown, so plain isVisible() would be false for any child;
    // isVisibleTo() tells whether the header would appear along with its grid.
    EXPECT_FALSE(grid->verticalHeader()->isVisibleTo(grid.get()));

    TKzDBGrids *c = KzDBGrid(BuscarDBGrid(grid.get()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Query, query.get());
    const QStringList campos = { "Codigo", "Descripcion", "Cantidad", "Precio", "Alta", "Activo" };
    // The table has six fields, and value(i) gives an empty name past the end of the list, so the
    // remaining sort entries must be blank. No entry starts as ascending, and the first click on a
    // column sorts it ASC.
    for (int i = 0; i < KzDBGridsMaxOrden; ++i) {
        EXPECT_EQ(c->FOrder[size_t(i)].Campo, campos.value(i)) << i;
        EXPECT_FALSE(c->FOrder[size_t(i)].Ascendente);
    }

    // An editable grid edits cells in place and shows the row indicator.
    DataGrid editable;
    // Two grids can be registered on the same query. This one is local and dies before TearDown
    // runs, so it leaves the registry through its own destruction and not through LiberarDBGrids.
    ASSERT_TRUE(RegistrarDBGrid(&editable, true, query.get()));
    EXPECT_EQ(editable.selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_NE(editable.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(editable.verticalHeader()->isVisibleTo(&editable));
    EXPECT_TRUE(editable.model()->flags(editable.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Grillas, ClickEnElTituloOrdenaAscendenteLuegoDescendente)
{
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    // The clicks are aimed by the header's geometry, so the window is laid out and on screen
    // before the first one.
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // Rows added on the server meanwhile do not appear: the sort does not run the query again.
    exec("INSERT INTO Precios VALUES ('00009', 'Nueva', 1, 1, NULL, 0)");

    const int cantidad = grid->datasetModel()->columnOf("Cantidad");
    const int precio = grid->datasetModel()->columnOf("Precio");
    struct Caso
    {
        int col;
        QString orden;
        QStringList codigos;
    };
    // The clicks build on each other, so the order of these cases matters: a repeated click on a
    // column flips its direction, and a click on another column starts again at ASC. Values are
    // compared as numbers; as text, a quantity of 12 would come before 5.
    const QList<Caso> casos = {
        { cantidad, "Cantidad ASC", { "00004", "00001", "00005", "00002", "00003" } },
        { cantidad, "Cantidad DESC", { "00003", "00002", "00005", "00001", "00004" } },
        { cantidad, "Cantidad ASC", { "00004", "00001", "00005", "00002", "00003" } },
        { precio, "Precio ASC", { "00003", "00004", "00002", "00005", "00001" } },
        { precio, "Precio DESC", { "00001", "00005", "00002", "00004", "00003" } },
    };
    for (const Caso &c : casos) {
        clickTitulo(c.col);
        EXPECT_EQ(query->indexFieldNames(), c.orden);
        EXPECT_EQ(columna("Codigo"), c.codigos) << c.orden.toStdString();
        EXPECT_TRUE(negrita(c.col));
        // Exactly one of the two titles may be bold, so moving to another column has to clear the
        // mark on the previous one.
        EXPECT_NE(negrita(cantidad), negrita(precio)); // only the last one clicked
        // The grid shows the rows in the same order.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), c.codigos.first());
    }
}

TEST_F(Grillas, SoloLasColumnasRegistradasOrdenan)
{
    // 34 columns: the 33rd and 34th have no sort entry; a name of 81 characters neither.
    QStringList cols = { "Codigo", QStringLiteral("Cantidad AS `%1`").arg(QString(81, u'x')) };
    // C3 is column 2, so each of these names stands one above its index: C32 is column 31, the
    // last one with a sort entry.
    for (int i = 3; i <= 34; ++i)
        cols << QStringLiteral("Cantidad * %1 AS C%1").arg(i);
    query->close();
    query->setSqlText("SELECT " + cols.join(", ") + " FROM Precios ORDER BY Codigo");
    query->open();
    ASSERT_EQ(query->fieldCount(), 34);
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    const TKzDBGrids *c = KzDBGrid(BuscarDBGrid(grid.get()));
    // The overlong name leaves its entry blank instead of closing the gap, so entry i still
    // belongs to column i.
    EXPECT_EQ(c->FOrder[1].Campo, "");
    EXPECT_EQ(c->FOrder[31].Campo, "C32");
    for (int col : { 1, 32, 33 }) {
        // The handler is called directly because most of the 34 columns lie outside a grid 700
        // pixels wide, where a mouse click could not reach them.
        KzDBGrid(BuscarDBGrid(grid.get()))->OnTitleClick(col);
        EXPECT_EQ(query->indexFieldNames(), "") << col;
        EXPECT_FALSE(negrita(col)) << col;
    }
    KzDBGrid(BuscarDBGrid(grid.get()))->OnTitleClick(31);
    EXPECT_EQ(query->indexFieldNames(), "C32 ASC");
    EXPECT_TRUE(negrita(31));
}

TEST_F(Grillas, FilasImparesVerdeClaroYSeleccionEnElColorDelTema)
{
    query->close();
    // The empty column gives cells with no text, so the pixel read at the centre of each is pure
    // background.
    query->setSqlText("SELECT Codigo, '' AS Vacio FROM Precios ORDER BY Codigo");
    query->open();
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    FijarColorSeleccionGrillas(QColor(10, 20, 200));
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    query->setRecNo(2); // the second record is the selected one
    // Only the viewport is captured, because visualRect() gives viewport coordinates; an image of
    // the whole grid would be shifted by the header.
    const QImage img = grid->viewport()->grab().toImage();
    // Rows count from 1: rows 1, 3 and 5 have the odd-row colour and row 4 is white. Row 2 would
    // be white too, but it is the current record and takes the selection colour.
    const QList<QColor> esperados = { KzDBGridsColorFilaImpar, QColor(10, 20, 200),
        KzDBGridsColorFilaImpar, Qt::white, KzDBGridsColorFilaImpar };
    for (int fila = 0; fila < esperados.size(); ++fila) {
        const QRect r = grid->visualRect(grid->model()->index(fila, 1));
        const QColor pixel = img.pixelColor(r.center());
        EXPECT_EQ(pixel.rgb(), esperados[fila].rgb())
            << "fila " << fila + 1 << ": " << pixel.name().toStdString();
    }
}

TEST_F(Grillas, ExportaLaGrillaComoPlanillaConTotales)
{
    ASSERT_TRUE(RegistrarDBGrid(grid.get(), false, query.get()));
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    clickTitulo(grid->datasetModel()->columnOf("Cantidad")); // the export follows the grid's order
    grid->setColumnHidden(grid->datasetModel()->columnOf("Activo"), true);

    QTemporaryDir dir;
    MsjGuion guion;
    // The name is chosen with the extension .xls on purpose: the export has to replace it and
    // write precios.xlsx, leaving no file under the chosen name.
    guion.elegirArchivo(dir.filePath(QStringLiteral("precios.xls")));
    ASSERT_TRUE(ExportarGrillaExcel(grid.get(), true, QStringLiteral("Precios")));
    ASSERT_EQ(guion.pedidos().size(), 1u); // the file choice, nothing else
    const MsjPedido &pedido = guion.ultimo();
    EXPECT_EQ(pedido.tipo, MsjTipo::GuardarArchivo);
    EXPECT_EQ(QStringList({ pedido.titulo, pedido.filtro, pedido.propuesto, pedido.sufijo }),
        QStringList({ "Guardar Consulta como Planilla MsExcel", "Planillas MsExcel (*.xlsx)",
            "Precios", "xlsx" }));
    const QString archivo = dir.filePath(QStringLiteral("precios.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(archivo));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("precios.xls"))));
    // Starts at -1 so that the 0 checked below can come only from the unzip run itself.
    int rc = -1;
    EXPECT_TRUE(testsupport::unzipList(archivo, &rc).contains("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(rc, 0);

    const auto celdas = readSheetCells(archivo);
    struct Caso
    {
        const char *ref;
        const char *tipo;
        QString valor;
        QString formula;
    };
    // Row 1 holds the titles, rows 2 to 6 the five records by quantity and row 7 the totals. Code
    // 00001 has the second smallest quantity, so its 1234.5 is in D3. The sums are 1 + 5 + 7 + 12
    // + 30 = 55 and 0.40 + 1234.50 + 10.05 + 2.75 + 0.30 = 1248. Numbers carry no cell type, and a
    // date is stored as its serial number.
    const QList<Caso> casos = {
        { "A1", "inlineStr", "Codigo", {} }, { "E1", "inlineStr", "Alta", {} },
        { "A2", "inlineStr", "00004", {} }, // Cantidad ascending
        { "B3", "inlineStr", QString::fromUtf8("Ñandú de yeso"), {} }, { "C2", "", "1", {} },
        { "D3", "", "1234.5", {} },
        { "E2", "", QString::number(testsupport::excelSerial(QDate(2024, 2, 29))), {} },
        { "C7", "", "55", "SUM(C2:C6)" }, // whole-number sum
        { "D7", "", "1248", "SUM(D2:D6)" }, // sum with two decimals
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(celdas.contains(c.ref)) << c.ref;
        EXPECT_EQ(celdas[c.ref].type, QString::fromLatin1(c.tipo)) << c.ref;
        EXPECT_EQ(celdas[c.ref].value, c.valor) << c.ref;
        EXPECT_EQ(celdas[c.ref].formula, c.formula) << c.ref;
    }
    EXPECT_FALSE(celdas.contains("F1")); // the hidden column stays out
    // The fourth record by quantity is 00002, whose Alta is null; it lands in row 5.
    EXPECT_FALSE(celdas.contains("E5")); // a null date is an empty cell
    EXPECT_FALSE(celdas.contains("A7")); // no total on the first column
    EXPECT_FALSE(celdas.contains("B7"));
    EXPECT_FALSE(celdas.contains("E7"));
    EXPECT_TRUE(testsupport::unzipEntry(archivo, "xl/styles.xml").contains("#,##0.00"));

    // The grid's own footer got the same totals.
    EXPECT_TRUE(grid->isFooterVisible());
    EXPECT_TRUE(grid->footer()->isVisible());
    // QRect::bottom() is the last row of pixels inside the rectangle, so + 1 means that the footer
    // touches the data area with no gap or overlap.
    EXPECT_EQ(grid->footer()->geometry().top(), grid->viewport()->geometry().bottom() + 1);
    EXPECT_EQ(grid->footerText(0), "");
    EXPECT_EQ(grid->footerText(2), "55");
    // The footer text has a point for thousands and a decimal comma, while columnSum() returns the
    // same total as a plain number with a decimal point.
    EXPECT_EQ(grid->footerText(3), "1.248,00");
    EXPECT_EQ(grid->columnSumMask(2), ",0");
    EXPECT_EQ(grid->columnSum(3), "1248.00");
    EXPECT_FALSE(grid->hasColumnSum(0));
    EXPECT_FALSE(grid->hasColumnSum(1));
}

TEST_F(Grillas, ExportarConsultaSinDialogoCanceladoOArchivoInvalido)
{
    QTemporaryDir dir;
    MsjGuion guion;
    // Counts only the requests to save a file, because the script also records error messages and
    // a bare size would mix the two.
    auto dialogos = [&guion] {
        return std::count_if(guion.pedidos().begin(), guion.pedidos().end(),
            [](const MsjPedido &p) { return p.tipo == MsjTipo::GuardarArchivo; });
    };

    // Without a query or with it closed: false and no dialog.
    EXPECT_FALSE(ExportarQueryExcel(nullptr, false));
    EXPECT_FALSE(ExportarGrillaExcel(nullptr, false));
    Query cerrada(conn.get());
    cerrada.setSqlText("SELECT * FROM Precios");
    // The query has its SQL text but was never opened. The export refuses it rather than opening
    // it itself, and does so before asking for a file.
    EXPECT_FALSE(ExportarQueryExcel(&cerrada, true, "x"));
    EXPECT_EQ(dialogos(), 0);

    // Cancelled dialog: nothing written.
    guion.elegirArchivo(QString());
    EXPECT_FALSE(ExportarQueryExcel(query.get(), true, "x"));
    EXPECT_EQ(dialogos(), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A folder that does not exist: a clear message, nothing written.
    guion.limpiar();
    guion.elegirArchivo(dir.filePath(QStringLiteral("no/existe/consulta")));
    EXPECT_FALSE(ExportarQueryExcel(query.get(), true, "x"));
    // First the file choice and then the error: the folder is checked only once a name has been
    // chosen.
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.contains("la carpeta no existe"))
        << guion.ultimo().texto.toStdString();
    // The message names the file with the extension already added, although the chosen name had
    // none.
    EXPECT_TRUE(guion.ultimo().texto.contains("consulta.xlsx"));

    // Every field of the query is a column, hidden ones too; totals from the second column on.
    query->fieldByName("Descripcion").setVisible(false);
    guion.limpiar();
    guion.elegirArchivo(dir.filePath(QStringLiteral("consulta")));
    // Exporting the query ignores field visibility, whereas the grid export above leaves a hidden
    // column out.
    ASSERT_TRUE(ExportarQueryExcel(query.get(), true, "x"));
    const auto celdas = readSheetCells(dir.filePath(QStringLiteral("consulta.xlsx")));
    EXPECT_EQ(celdas["B1"].value, "Descripcion");
    EXPECT_EQ(celdas["F1"].value, "Activo");
    // The rows are in Codigo order, so code 0000n is in row n + 1: F2 is the 0 of 00001, F3 the 1
    // of 00002 and F6 the null of 00005.
    EXPECT_EQ(celdas["A2"].value, "00001");
    EXPECT_EQ(celdas["F2"].type, "b"); // booleans as booleans
    EXPECT_EQ(celdas["F2"].value, "0");
    EXPECT_EQ(celdas["F3"].value, "1");
    EXPECT_FALSE(celdas.contains("F6")); // null
    EXPECT_EQ(celdas["C7"].formula, "SUM(C2:C6)");
    EXPECT_EQ(celdas["D7"].formula, "SUM(D2:D6)");
    EXPECT_FALSE(celdas.contains("A7"));
    EXPECT_FALSE(celdas.contains("B7"));
    // Starting the totals at the second column does not give each later one a sum: text and
    // boolean columns stay without.
    EXPECT_FALSE(celdas.contains("F7"));
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.sinGuion(), 0);
}
