// The statistical charts, each from its menu command with its dialogs answered: month positions,
// footer sums equal to the grid's columns, weekdays from Sunday, the state question with and
// without the ini flag, the payment-date switch, the supplier column for purchases alone,
// amount and cost converted alike, the inputs pie, the voucher chart's conditions and title, the
// cost permission, the print to PDF and the saved image. Charts are grabbed to PNG (kept under
// CORVANTA_PDF_DESTINO to be looked at).

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/graficos/graficos.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace analisis;
using platform::ScopedHook;

using HookFechas = ScopedHook<bool(const QString &, TDateTime &, TDateTime &)>;
using HookRubros = ScopedHook<bool(QString &, QString &)>;
using HookMov = ScopedHook<bool(QString &, QString &, QString &)>;
using HookEstados = ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)>;
using HookEmpresa = ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)>;

// What the chart form showed.
struct TGrafico
{
    // The form's object name; it stays empty when the command opened no form, which is how a test
    // recognises a refused chart. The values in this struct are copies, because the form is
    // already closed when correr returns.
    QString clase, titulo;
    QStringList etiquetas; // the rows' labels
    QStringList filas; // label|measures as the grid shows them
    QStringList series; // titles of the series drawn
    QStringList casillas; // object names of the check boxes
    QStringList columnas; // visible grid columns
    QMap<QString, QString> totales; // footer labels
    QString pieGrilla; // the grid's footer text of the first amount column
    QList<QPair<QString, double>> porciones; // pie slices of the first pie
    // Size of the chart view when the form showed; a saved image is expected to have exactly these
    // dimensions.
    QSize tamanio;
    QString png;
};

// Seeds one small set of vouchers shared by the tests and runs menu commands against it. A test
// keeps its dialog answers in local hooks, calls correr and compares the TGrafico it gets back.
// The expected rows are worked out by hand from the seeded lines, so changing an amount, date,
// state or category here means recomputing them.
class GraficosTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        // Cacao is the one article of category 3, so the list 1,2 has something to leave out.
        // Dulce shares category 1 with Alfajor and is given no inputs of its own, which the pie
        // test needs for its refusal.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
             "CostoUltimaCompra, Rubro, Estado) VALUES (77, 5, 'A1', 'Alfajor', 60, 1, 20), "
             "(78, 5, 'B2', 'Bizcocho', 5, 2, 20), (79, 5, 'C3', 'Cacao', 20, 3, 20), "
             "(80, 5, 'D4', 'Dulce', 1, 1, 20)");
        // Alfajor takes 2 × 5 = 10 of B2 and 1 × 20 = 20 of C3. The third input, 9 × 1 of D4, has
        // state 22 and must stay out: counted, it would raise the total from 30 to 39 and change
        // both percentages.
        exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, "
             "Estado) VALUES (5, 77, 78, 2, 20), (5, 77, 79, 1, 20), (5, 77, 80, 9, 22)");
        // Sales of seller 201: January (Tuesday 20th), March in dollars (Sunday 8th) and a
        // discounted one (Monday 9th), a Thursday of category 3; one annulled.
        comp({ 1, 13, 1, "2026-01-20", "200.00" });
        // Amount 2 × 100 = 200, cost 2 × 60 = 120, difference 80: the whole January row once
        // category 3 is filtered out.
        lin({ 11, 1, "A1", "2", "100", "60", 1, "1", 77 });
        comp({ 2, 13, 2, "2026-03-08", "2.00", 2, 101, 3, 201, nullptr, nullptr, "D", "1000" });
        // Price 2 and cost 1 are in dollars at 1000, so the line is worth 2.000 and costs 1.000.
        // Converting the price alone would leave a cost of 1 and be visible at once.
        lin({ 21, 2, "A1", "1", "2", "1", 1, "1000", 77 });
        comp({ 3, 13, 3, "2026-03-09", "27.00" });
        // 3 × 10 less 10 % gives 27, while the cost stays at 3 × 5 = 15 because the discount
        // touches the price alone.
        lin({ 31, 3, "B2", "3", "10", "5", 2, "1", 78, "10" });
        comp({ 4, 13, 4, "2026-01-22", "40.00" });
        lin({ 41, 4, "C3", "1", "40", "20", 3, "1", 79 });
        comp({ 5, 13, 5, "2026-01-25", "900.00", 3 });
        // State 3 marks the annulled line; if it were counted, its 9 × 100 would turn January's
        // 200 into 1.100.
        lin({ 51, 5, "A1", "9", "100", "60", 1, "1", 77, "0", 3 });
        // A purchase from supplier 103 in February, a quotation and a delivery note.
        comp({ 6, 26, 6, "2026-02-10", "250.00", 2, 103 });
        // Price and cost are both 50, so the difference is a real 0,00, which the grid must show
        // differently from the blank of a month without movements.
        lin({ 61, 6, "A1", "5", "50", "50", 1, "1", 77 });
        comp({ 7, 22, 7, "2026-02-12", "99.00" });
        lin({ 71, 7, "A1", "1", "99", "60", 1, "1", 77 });
        comp({ 8, 21, 8, "2026-03-11", "0.00" });
        // Priced at 0 but with a cost of 60 and a quantity of 1: letting it into the article chart
        // would lift March's cost from 1.000 to 1.060 without changing the amount.
        lin({ 81, 8, "A1", "1", "0", "60", 1, "1", 77 });
        // Seller 202: dated in December, paid on January 5th.
        comp({ 9, 13, 9, "2025-12-20", "500.00", 1, 102, 3, 202, nullptr, "'2026-01-05'" });
        // The one sale whose voucher date and payment date fall in different months, so a January
        // range finds it or misses it depending on which date the chart filters by.
        lin({ 91, 9, "A1", "1", "500", "100", 1, "1", 77 });
        // The customer's sale names supplier 103 on its line.
        exec("UPDATE Ventas SET Id_Proveedor = 103 WHERE Id_Venta = 31");
    }

    // An ini of the test's own, where the state question is switched on.
    void usarIni()
    {
        ASSERT_TRUE(m_ini.isValid());
        // The path has to point into the temporary folder before the ini is opened, so that the
        // flag a test writes stays out of any real configuration. The old path is kept for
        // TearDown.
        m_rutaAnterior = FijarRutaPrograma(m_ini.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        // Set last, so TearDown closes the ini and restores the path only after both were really
        // changed.
        m_conIni = true;
    }
    void TearDown() override
    {
        // Reverse order of usarIni: the ini is closed while the path still points to its folder,
        // then the path goes back. The temporary folder itself is deleted later, with the fixture.
        if (m_conIni) {
            FinalizarIni();
            FijarRutaPrograma(m_rutaAnterior);
        }
        AnalisisTest::TearDown();
    }
    QTemporaryDir m_ini;
    QString m_rutaAnterior;
    bool m_conIni = false;

    // Runs a command; `enForma` sees the form (then it is closed with "&Salir").
    TGrafico correr(const char *comando, const std::function<void(TFrmGrafico &)> &enForma = {})
    {
        TGrafico g;
        bool visto = false;
        QObject contexto; // a form that never shows leaves nothing pending behind
        // The callback runs during the command's own call, so it can fill the locals by reference;
        // they are complete when the command returns.
        AlMostrarse<TFrmGrafico>(&contexto, [&](TFrmGrafico &forma) {
            TFrmGrafico *f = &forma;
            visto = true;
            // Read before enForma acts, so the result describes the chart as it opened. Whatever
            // enForma switches on or off must be captured by the test in its own variables.
            leer(*f, g);
            g.png = carpeta.filePath(QLatin1String(comando) + QStringLiteral(".png"));
            EXPECT_TRUE(f->Imagen().save(g.png));
            const QByteArray destino = qgetenv("CORVANTA_PDF_DESTINO");
            if (!destino.isEmpty())
                f->Imagen().save(QString::fromLocal8Bit(destino) + u'/' + QLatin1String(comando)
                    + QStringLiteral(".png"));
            if (enForma)
                enForma(*f);
            f->BtnSalir->click();
        });
        // ComandoMenu looks the command up by name and returns a callable; the second pair of
        // parentheses runs it.
        ComandoMenu(QLatin1String(comando))();
        if (!visto)
            g.clase.clear();
        return g;
    }

    // Copies the form's state into g. Rows go through the grid's visible columns, not straight
    // through the query's fields, so a measure hidden from the user is missing from the row text
    // too.
    static void leer(TFrmGrafico &f, TGrafico &g)
    {
        g.clase = f.objectName();
        g.titulo = f.Grafico->title();
        g.tamanio = f.Vista->size();
        platform::Query *q = f.MyQuery;
        const QString campoX = q->fieldCount() ? q->field(0).name() : QString();
        platform::DataGrid *grilla = f.Grilla();
        // Moves the form's own query from its first row to its end and leaves it there.
        for (q->first(); !q->eof(); q->next()) {
            QStringList fila;
            for (int c : grilla->visibleColumns()) {
                // A negative index means the column has no field behind it; it adds nothing to the
                // row, although its title still goes into columnas.
                const int fi = grilla->fieldIndex(c);
                if (fi >= 0)
                    fila << q->field(fi).displayText();
            }
            g.filas << fila.join(u'|');
        }
        for (int c : grilla->visibleColumns())
            g.columnas << grilla->columnTitle(c);
        for (QAbstractSeries *s : f.Grafico->series()) {
            // A bar series gives the label of each of its sets without looking at visibility,
            // while a pie is named only when it is visible.
            if (auto *b = qobject_cast<QBarSeries *>(s))
                for (QBarSet *c : b->barSets())
                    g.series << c->label();
            if (auto *p = qobject_cast<QPieSeries *>(s)) {
                if (p->isVisible())
                    g.series << p->name();
                // Filled from the first pie that has slices, visible or not; later pies leave it
                // alone.
                if (g.porciones.isEmpty())
                    for (QPieSlice *sl : p->slices())
                        g.porciones << qMakePair(sl->label(), sl->value());
            }
        }
        // The tests compare these names as an ordered list, so the order of the boxes on the form
        // matters as well.
        for (QCheckBox *c : f.Casillas->findChildren<QCheckBox *>())
            g.casillas << c->objectName();
        (void)campoX;
    }

    // The first row's label of each row of the grid.
    static QStringList primeros(const TGrafico &g)
    {
        // The label is the text before the first bar: "2026-01|2026|01|200,00" gives "2026-01".
        QStringList r;
        for (const QString &f : g.filas)
            r << f.section(u'|', 0, 0);
        return r;
    }
};

HookFechas rango(QDate desde, QDate hasta)
{
    // The dates are captured by value, so the answer remains valid after this function returns;
    // the caller keeps the hook in a local while its commands run.
    return HookFechas(
        DialogosReportes().RangoFechas, [=](const QString &, TDateTime &d, TDateTime &h) {
            d = QDateAFecha(desde);
            h = QDateAFecha(hasta);
            return true;
        });
}

HookRubros rubros(const char *lista)
{
    // Holds the pointer and not a copy of the text, so the argument must outlive the hook, as a
    // string literal does. List and display text get the same value, which is why the titles read
    // "(1,2)".
    return HookRubros(DialogosAnalisis().Rubros, [lista](QString &l, QString &t) {
        l = QLatin1String(lista);
        t = QLatin1String(lista);
        return true;
    });
}

HookMov movimientos(const QString &tipos, const QString &titulo)
{
    // Answers with the given types and title and empties the third string.
    return HookMov(DialogosAnalisis().MovimientosAIncluir,
        [tipos, titulo](QString &t, QString &ti, QString &p) {
            t = tipos;
            ti = titulo;
            p.clear();
            return true;
        });
}

// Uses a range that cuts into its first and last months, from January 15th to March 10th, and
// follows one set of figures through the rows, the footer labels and the grid's own footer.
TEST_F(GraficosTest, MonthlyChartKeepsEveryMonthAndItsFooterSumsTheGridColumns)
{
    concederCostos();
    auto f = rango(QDate(2026, 1, 15), QDate(2026, 3, 10));
    auto r = rubros("1,2");
    auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
    int estados = 0;
    // The comma expression counts the call and then accepts, so an unexpected question would show
    // in the counter instead of stopping the chart.
    HookEstados e(DialogosReportes().TiposEstados,
        [&](SetOfByte &, SetOfByte &, bool, bool, bool) { return ++estados, true; });
    QMap<QString, QString> totales;
    QString pie;
    const TGrafico g = correr("ActArticulosGraficosPorRubros", [&](TFrmGrafico &frm) {
        EXPECT_TRUE(frm.Vista->isVisibleTo(&frm));
        // One button switches both ways and its caption names the view it leads to. The footers
        // are read while the data is showing, then the second click must bring the chart back.
        frm.BtnVerDatos->click();
        EXPECT_TRUE(frm.PnlDBGrdValores->isVisibleTo(&frm));
        EXPECT_FALSE(frm.Vista->isVisibleTo(&frm));
        EXPECT_EQ(frm.BtnVerDatos->text(), QStringLiteral("Muestra Gráfico"));
        for (QLabel *l : frm.LblTotales)
            totales[l->objectName()] = l->text();
        for (int c : frm.DBGrdValores->visibleColumns())
            if (frm.DBGrdValores->columnTitle(c) == QLatin1String("TotalPrecio"))
                pie = frm.DBGrdValores->footerText(c);
        frm.BtnVerDatos->click();
        EXPECT_EQ(frm.BtnVerDatos->text(), QStringLiteral("Muestra Datos"));
        EXPECT_TRUE(frm.Vista->isVisibleTo(&frm));
    });
    ASSERT_EQ(g.clase, QStringLiteral("TfrmArticulosGrafPorRubros"));
    EXPECT_EQ(estados, 0) << "without the ini flag no state is asked";
    EXPECT_EQ(g.titulo,
        QStringLiteral("Grafico por Rubros entre el 15/01/2026 al 10/03/2026\nde los Rubros "
                       "(1,2)con Estado : Todos"));
    // January, an empty February, March: amount, cost and difference converted alike.
    ASSERT_EQ(g.filas.size(), 3) << g.filas.join(u'\n').toStdString();
    // The 40 of category 3 and the annulled 900 are also dated in January and must not appear
    // here.
    EXPECT_EQ(g.filas[0], QStringLiteral("2026-01|2026|01|200,00|120,00|80,00"));
    // February has a purchase and a quotation in the seed, but neither is among the sales types.
    // The month keeps its row with blank measures, not zeros.
    EXPECT_EQ(g.filas[1], QStringLiteral("2026-02|2026|02|||"));
    // Amount 2 × 1000 + 27 = 2.027, cost 1 × 1000 + 15 = 1.015, difference 1.012.
    EXPECT_EQ(g.filas[2], QStringLiteral("2026-03|2026|03|2.027,00|1.015,00|1.012,00"));
    // Sums of the two filled months: 200 + 2.027, then 120 + 1.015 and 80 + 1.012. The blank
    // February must not disturb them.
    EXPECT_EQ(totales.value(QStringLiteral("LblTotCol1")), QStringLiteral("2.227,00"));
    EXPECT_EQ(totales.value(QStringLiteral("LblTotCol2")), QStringLiteral("1.135,00"));
    EXPECT_EQ(totales.value(QStringLiteral("LblTotCol3")), QStringLiteral("1.092,00"));
    EXPECT_EQ(pie, QStringLiteral("2.227,00"));
    EXPECT_EQ(g.series, QStringList { QStringLiteral("Total Importe") });
    EXPECT_EQ(g.casillas, (QStringList { "ChkBxImporte", "ChkBxCosto", "ChkBxDiferencia" }));
    const QImage png(g.png);
    EXPECT_EQ(png.size(), g.tamanio);
}

// Same command as the previous test but without calling concederCostos, so the check boxes, grid
// columns and footer labels of cost and difference must all go together.
TEST_F(GraficosTest, WithoutTheCostPermissionNoCostOrDifferenceAnywhere)
{
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 3, 31));
    auto r = rubros("1,2");
    auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
    QMap<QString, bool> visibles;
    const TGrafico g = correr("ActArticulosGraficosPorRubros", [&](TFrmGrafico &frm) {
        // isVisibleTo also takes hidden parents up to the form into account, so the data view is
        // opened before the labels are read.
        frm.BtnVerDatos->click();
        for (QLabel *l : frm.LblTotales)
            visibles[l->objectName()] = l->isVisibleTo(&frm);
    });
    EXPECT_EQ(g.casillas, QStringList { QStringLiteral("ChkBxImporte") });
    EXPECT_FALSE(g.columnas.contains(QStringLiteral("TotalCosto")));
    EXPECT_FALSE(g.columnas.contains(QStringLiteral("TotalDiferencia")));
    EXPECT_TRUE(visibles.value(QStringLiteral("LblTotCol1")));
    EXPECT_FALSE(visibles.value(QStringLiteral("LblTotCol2")));
    EXPECT_FALSE(visibles.value(QStringLiteral("LblTotCol3")));
}

// Runs the seller chart for seller 202 over January alone, first without the flag and then with
// three answers to the state question. The sale of 500 appears only when the paid state is chosen.
TEST_F(GraficosTest, TheStateQuestionFollowsTheIniFlagAndPaidMovesToThePaymentDate)
{
    concederCostos();
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 1, 31));
    auto r = rubros("1,2,3");
    auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
    HookEmpresa vend(DialogosReportes().CodigoEmpresa,
        [](const QString &t, TREmpresa &e, const SetOfClasesEmpresas &) {
            EXPECT_EQ(t, QStringLiteral("Seleccione Vendedor"));
            e.IdEmpresa = 202;
            e.Codigo = QStringLiteral("V2");
            e.Nombre = QStringLiteral("Vendedor Dos");
            return true;
        });
    // Without the flag: every state, by the voucher's date (December: nothing in January).
    TGrafico g = correr("ActEmpresasGraficosporVendedor");
    ASSERT_EQ(g.filas.size(), 1);
    EXPECT_EQ(g.filas[0], QStringLiteral("2026-01|2026|01||||"));
    EXPECT_TRUE(g.titulo.endsWith(QStringLiteral("con Estado : Todos")));

    usarIni();
    // Written after usarIni, since the flag must go into the test's own ini.
    ASSERT_TRUE(EscribirIniString(
        IniSeccion, QStringLiteral("PreguntaEstadosEnGraficosEstidisticos"), QStringLiteral("SI")));
    struct TCaso
    {
        int respuesta; // 0 cancel, else the state chosen
        const char *fila;
        const char *estado;
    };
    // State 1 filters by payment date, January 5th, and finds the sale: 500, cost 100, difference
    // 400, quantity 1. Both 99 and a cancelled dialog mean no state filter, so the December
    // voucher date applies and January is blank.
    for (const TCaso &c : { TCaso { 1, "2026-01|2026|01|500,00|100,00|400,00|1,00", "Pago" },
             TCaso { 99, "2026-01|2026|01||||", "Todos" },
             TCaso { 0, "2026-01|2026|01||||", "Todos" } }) {
        SCOPED_TRACE(c.respuesta);
        SetOfByte ofrecidos;
        bool soloEstados = false;
        HookEstados e(DialogosReportes().TiposEstados,
            [&](SetOfByte &, SetOfByte &est, bool verTipos, bool verEstados, bool) {
                // The offered states are copied before the answer overwrites them, so the test can
                // check that the dialog did not open empty.
                ofrecidos = est;
                soloEstados = !verTipos && verEstados;
                if (c.respuesta == 0)
                    return false;
                est = SetOfByte { quint8(c.respuesta) };
                return true;
            });
        g = correr("ActEmpresasGraficosporVendedor");
        EXPECT_TRUE(soloEstados);
        EXPECT_FALSE(ofrecidos.vacio());
        ASSERT_EQ(g.filas.size(), 1);
        EXPECT_EQ(g.filas[0], QLatin1String(c.fila));
        EXPECT_TRUE(g.titulo.endsWith(QStringLiteral("con Estado : ") + QLatin1String(c.estado)))
            << g.titulo.toStdString();
    }
    // The company and seller charts never offer the quantity box.
    EXPECT_FALSE(g.casillas.contains(QStringLiteral("ChkBxcantidad")));
    // g still holds the last run of the loop, the cancelled question, so cancelling does not
    // prevent the chart from opening.
    EXPECT_EQ(g.clase, QStringLiteral("TfrmEmpresasGrafPorVendedor"));
}

// Company 103 is a supplier in the seed, and the sale line of March 9th names it as supplier too.
// The same company is therefore asked for with purchase types and then with sales types.
TEST_F(GraficosTest, TheCompanyChartFiltersTheSupplierColumnForPurchasesAlone)
{
    concederCostos();
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 3, 31));
    auto r = rubros("1,2");
    HookEmpresa emp(DialogosReportes().CodigoEmpresa,
        [](const QString &, TREmpresa &e, const SetOfClasesEmpresas &) {
            e.IdEmpresa = 103;
            e.Codigo = QStringLiteral("103");
            e.Nombre = QStringLiteral("Corralón Oeste");
            return true;
        });
    {
        auto m = movimientos(ConjuntoATexto(TiposCompras), QStringLiteral("Comprados"));
        const TGrafico g = correr("ActEmpresasGraficosporEmpresa");
        ASSERT_EQ(g.filas.size(), 3);
        // 5 × 50 on both sides: amount 250, cost 250, difference 0, quantity 5.
        EXPECT_EQ(g.filas[1], QStringLiteral("2026-02|2026|02|250,00|250,00|0,00|5,00"));
        // March's line naming supplier 103 is a sale, so the purchase types keep it out.
        EXPECT_EQ(g.filas[2], QStringLiteral("2026-03|2026|03||||"));
        EXPECT_EQ(g.titulo,
            QStringLiteral("Gráfico por Empresa: (103) Corralón Oeste del 01/01/2026 al "
                           "31/03/2026\nde los Rubros (1,2)"));
    }
    {
        // Sales name the company as customer: 103 bought nothing.
        auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
        // Filtering sales by the supplier column would bring 27,00 into March; blank measures in
        // the three rows show that the customer column is used.
        const TGrafico g = correr("ActEmpresasGraficosporEmpresa");
        ASSERT_EQ(g.filas.size(), 3);
        for (const QString &fila : g.filas)
            EXPECT_TRUE(fila.endsWith(QStringLiteral("||||"))) << fila.toStdString();
    }
}

TEST_F(GraficosTest, WeekdaysRunFromSundayAndTheArticleChartAlwaysAsksStates)
{
    concederCostos();
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 3, 31));
    auto r = rubros("1,2,3");
    auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
    const TGrafico s = correr("ActArticulosGraficosEvolucionSemanal");
    // March 8th, March 9th, January 20th and January 22nd, ordered by weekday and not by date.
    // Days without sales get no row here, unlike the months of the other charts.
    EXPECT_EQ(primeros(s), (QStringList { "Domingo", "Lunes", "Martes", "Jueves" }));
    EXPECT_TRUE(s.filas[3].startsWith(QStringLiteral("Jueves|40,00|20,00|20,00|1,00")));
    EXPECT_EQ(s.clase, QStringLiteral("TfrmArticulosGrafPorEvoSemanal"));
    EXPECT_EQ(s.titulo,
        QStringLiteral("Gráfico por Evolución Semanal del 01/01/2026 al 31/03/2026\n"
                       "de los Rubros (1,2,3)"));

    ScopedHook<bool(const QString &, TRArticulo &)> art(
        DialogosAnalisis().CodigoArticulo, [](const QString &, TRArticulo &a) {
            a.IdArticulo = 77;
            a.Codigo = QStringLiteral("A1");
            return true;
        });
    int estados = 0;
    HookEstados e(DialogosReportes().TiposEstados,
        [&](SetOfByte &, SetOfByte &, bool, bool, bool) { return ++estados, false; });
    const TGrafico a = correr("ActArticulosGraficosPorArticulo");
    EXPECT_EQ(estados, 1);
    ASSERT_EQ(a.filas.size(), 3);
    // Article 77 alone: 2 × 100, 2 × 60 and quantity 2; February still keeps its place between
    // this row and March.
    EXPECT_EQ(a.filas[0], QStringLiteral("2026-01|2026|01|200,00|120,00|80,00|2,00"));
    EXPECT_EQ(a.filas[2], QStringLiteral("2026-03|2026|03|2.000,00|1.000,00|1.000,00|1,00"));
    // Object names differ between forms, ChkBoxImporte here and ChkBxImporte in the category
    // chart, and the comparison is exact.
    EXPECT_TRUE(a.casillas.contains(QStringLiteral("ChkBoxImporte")));
    EXPECT_TRUE(a.casillas.contains(QStringLiteral("ChkBxCantidad")));
    EXPECT_EQ(a.titulo,
        QStringLiteral(
            "Gráfico por Artículo (A1) del 01/01/2026 al 31/03/2026\ncon Estado : Todos"));

    const TGrafico t = correr("ActArticulosGraficosPorTotalesDeRubros");
    EXPECT_EQ(primeros(t), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(t.clase, QStringLiteral("TfrmArticulosGrafPorTotalesPorRubros"));
    EXPECT_EQ(t.titulo,
        QStringLiteral("Gráfico por Totales por Rubros del 01/01/2026 al 31/03/2026\n"
                       "de los Rubros (1,2,3)"));
}

TEST_F(GraficosTest, TheInputsPieShowsEachInputAndAnArticleWithoutInputsSaysSo)
{
    concederCostos();
    auto r = rubros("1,2,3");
    // The hook below reads this variable by reference, so changing it later makes the same hook
    // answer with another article.
    qint64 articulo = 77;
    ScopedHook<bool(const QString &, TRArticulo &)> art(
        DialogosAnalisis().Articulo, [&](const QString &, TRArticulo &a) {
            a.IdArticulo = articulo;
            a.Codigo = articulo == 77 ? QStringLiteral("A1") : QStringLiteral("D4");
            a.Descripcion = QStringLiteral("Alfajor");
            return true;
        });
    bool cantidad = false;
    const TGrafico g = correr("ActArticulosGraficosCostoPorInsumos", [&](TFrmGrafico &f) {
        // The second check box governs the series with index 1; its visibility is stored while the
        // form is open.
        f.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
        cantidad = f.SerieVisible(1);
    });
    EXPECT_EQ(g.titulo, QStringLiteral("Gráfico por Insumos del Artículo (A1) Alfajor"));
    ASSERT_EQ(g.porciones.size(), 2);
    // 10 of a total of 30 is 33,3 % and 20 of 30 is 66,7 %. The label joins code, share and
    // amount, while the slice's value is the plain amount.
    EXPECT_EQ(g.porciones[0].first, QStringLiteral("B2 33,3% 10,00"));
    EXPECT_DOUBLE_EQ(g.porciones[0].second, 10.0);
    EXPECT_EQ(g.porciones[1].first, QStringLiteral("C3 66,7% 20,00"));
    EXPECT_EQ(g.casillas, (QStringList { "CheckBox1", "CheckBox2" }));
    EXPECT_TRUE(cantidad);

    articulo = 80;
    // Created before the command so that it catches the message; no form follows it, hence the
    // empty clase.
    MsjGuion guion;
    const TGrafico sin = correr("ActArticulosGraficosCostoPorInsumos");
    EXPECT_TRUE(sin.clase.isEmpty());
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("El Articulo no posee Insumos.")));
}

// Vouchers 1 to 4 meet type 13, the unpaid state and seller 201. The other sales drop out by state
// (5) or by seller and date (9).
TEST_F(GraficosTest, TheVoucherChartAppliesItsConditionsAndNamesThemInItsTitle)
{
    HookEstados e(DialogosReportes().TiposEstados,
        [](SetOfByte &t, SetOfByte &est, bool verTipos, bool verEstados, bool varios) {
            EXPECT_TRUE(verTipos && verEstados && varios);
            t = SetOfByte { 13 };
            est = SetOfByte { 2 };
            return true;
        });
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 3, 31));
    int filtros = 0;
    ScopedHook<bool(TFiltroRptComprobantes &)> filtro(
        DialogosReportes().FiltroComprobantes, [&](TFiltroRptComprobantes &fi) {
            // Starts from an empty filter on each call, so nothing carries over from the first run
            // to the second, where the province is added to leave no voucher.
            fi = TFiltroRptComprobantes();
            fi.Vendedor.IdEmpresa = 201;
            fi.Vendedor.Codigo = QStringLiteral("V1");
            if (++filtros == 2)
                fi.CodProvincia = 9; // nobody
            return true;
        });
    const TGrafico g = correr("ActCompGraficoPorComprobantes");
    // The voucher's name is taken from the same lookup and trimmed, so the check does not depend
    // on its exact wording.
    EXPECT_EQ(g.titulo,
        QStringLiteral("Gráfico Comprobantes ") + GetNombreComprobante(13).trimmed()
            + QStringLiteral(" (Impago) del Vendedor(V1)"));
    // January: two vouchers (the annulled one out), March: two, one of them 2 dollars at 1000.
    ASSERT_EQ(g.filas.size(), 2) << g.filas.join(u'\n').toStdString();
    EXPECT_EQ(g.series, QStringList { QStringLiteral("Total Importe") });
    EXPECT_EQ(g.casillas, (QStringList { "CheckBox1", "CheckBox2", "CheckBox3" }));

    // No voucher: the chart still opens, empty.
    const TGrafico vacio = correr("ActCompGraficoPorComprobantes");
    EXPECT_EQ(vacio.clase, QStringLiteral("TfrmComprobantesGrafPorComprobante"));
    EXPECT_TRUE(vacio.filas.isEmpty());
}

TEST_F(GraficosTest, PrintGoesLandscapeToThePrinterAndSaveWritesTheImage)
{
    concederCostos();
    auto f = rango(QDate(2026, 1, 1), QDate(2026, 3, 31));
    auto r = rubros("1,2");
    auto m = movimientos(ConjuntoATexto(TiposVentas), QStringLiteral("Vendidos"));
    int dialogos = 0;
    // The chosen name is filled in even though the dialog is cancelled, and the job is still
    // expected under that name.
    ScopedHook<bool(QString &)> impresora(DialogosAnalisis().Impresora, [&](QString &nombre) {
        ++dialogos;
        nombre = QStringLiteral("Listados");
        return false; // cancelled: it prints all the same
    });
    QString pdf, destino;
    // Replaces the printer with an export to PDF and returns the previous handler, which is put
    // back below.
    auto anterior = platform::report::Report::setPrintHandler(
        [&](platform::report::Report &rep, const QString &nombre, int, QString *error) {
            destino = nombre;
            pdf = carpeta.filePath(QStringLiteral("grafico.pdf"));
            EXPECT_EQ(rep.orientation, QPageLayout::Landscape);
            return rep.exportPdf(pdf, error);
        });
    const QString bmp = carpeta.filePath(QStringLiteral("Grafico_por_rubros.bmp"));
    const QString png = carpeta.filePath(QStringLiteral("propio.png"));
    MsjGuion guion;
    // Two file answers, taken in order by the two clicks on the save button: the .bmp name first,
    // then the .png.
    guion.elegirArchivo(bmp).elegirArchivo(png);
    QSize tamanio;
    correr("ActArticulosGraficosPorRubros", [&](TFrmGrafico &frm) {
        tamanio = frm.Vista->size();
        frm.BtnImprimir->click();
        frm.BtnGuardar->click();
        frm.BtnGuardar->click();
    });
    // Restored before any assertion can leave the test, because the handler refers to locals that
    // end with it.
    platform::report::Report::setPrintHandler(anterior);
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(destino, QStringLiteral("Listados"));
    const QImage pagina = impresion::RenderizarPagina(pdf, QStringLiteral("grafico_impreso"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.width(), pagina.height());
    // A page with the right shape could still be blank; a minimum of dark pixels shows that the
    // chart was drawn on it.
    EXPECT_GT(impresion::PixelesOscuros(pagina), 500);
    // The bitmap the dialog proposes, and a PNG when the user names one.
    QImageReader lectorBmp(bmp);
    // The chosen file name decides the format, and both images keep the size of the chart on
    // screen.
    EXPECT_EQ(lectorBmp.format(), QByteArray("bmp"));
    EXPECT_EQ(lectorBmp.read().size(), tamanio);
    QImageReader lectorPng(png);
    EXPECT_EQ(lectorPng.format(), QByteArray("png"));
    EXPECT_EQ(lectorPng.read().size(), tamanio);
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Gráfico guardado con exito en ") + bmp));
    ASSERT_FALSE(guion.pedidos().empty());
}

} // namespace
