// The dashboard: its settings row and lists, the position figures (balances by class with excluded
// companies and currency conversion, cash, cheques, stock by category), the month charts, the
// articles drill-down, and the chain of pages with its exit codes.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/hook.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/articulos/frmempresasrptranking.h"
#include "reports/dialogosreportes.h"
#include "reports/tablero/configdashboard.h"
#include "reports/tablero/datostablero.h"
#include "reports/tablero/frmdashboardarts.h"
#include "reports/tablero/frmdashboardconfig.h"
#include "reports/tablero/frmdashboardpag2.h"
#include "reports/tablero/frmdashboardppal.h"
#include "session/serviciosprincipal.h"
#include "tests/reports/reportes_prueba.h"
#include "tests/reports/tablero_prueba.h"
#include "tests/support/relojprueba.h"
#include "treasury/pantalla/frmchequesmuestra.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using namespace reportes;
using platform::ScopedHook;

// Formats an amount for comparison: two decimals, a half rounded away from zero (0.005 gives
// 0.01), a dot before the decimals and no thousands separator. 2550 therefore reads "2550.00"
// here, while the captions checked as text further down read "2.550,00".
QString dinero(const TImporte &i)
{
    return i.toString(2, TModoRedondeo::MitadAlejandoseDeCero);
}

// The page as drawn; saved where CORVANTA_CAPTURAS says, to be looked at.
void captura(QWidget *w, const char *archivo)
{
    // Grabbing the widget renders it into a pixmap, so the page gets drawn even when no picture is
    // wanted. With the environment variable unset or empty no file is written and the only check
    // is that the drawing is not null.
    const QPixmap p = w->grab();
    EXPECT_FALSE(p.isNull());
    if (const QString dir = qEnvironmentVariable("CORVANTA_CAPTURAS"); !dir.isEmpty()) {
        EXPECT_TRUE(p.save(QDir(dir).filePath(QLatin1String(archivo))));
    }
}

// Checks the text lists kept in the settings row without touching the database. Classes are kept
// as quoted letters and company ids as bare numbers, both separated by commas, and
// ConfiguracionInvalida answers with the name of the first setting that breaks its format, or with
// an empty text.
TEST(ConfigDashboardListas, ClassesIdsAndTheMalformedGuard)
{
    // Classes: "Todos" is replaced, a list is extended after a comma.
    EXPECT_EQ(AgregarClasesConfig(kTodasLasClases, ClasesEmpresa(QStringLiteral("C"))),
        QStringLiteral("'C'"));
    // Each class keeps its own pair of quotes when the list grows, so adding P to 'C' gives
    // 'C','P'. The case table below shows that 'CP' inside one pair of quotes is refused.
    EXPECT_EQ(AgregarClasesConfig(QStringLiteral("'C'"), ClasesEmpresa(QStringLiteral("P"))),
        QStringLiteral("'C','P'"));
    // Adding an empty set must leave the list as it was, with no trailing comma.
    EXPECT_EQ(
        AgregarClasesConfig(QStringLiteral("'C'"), SetOfClasesEmpresas()), QStringLiteral("'C'"));
    EXPECT_EQ(ClasesDeConfig(QStringLiteral("'C','P'")), ClasesEmpresa(QStringLiteral("CP")));
    EXPECT_TRUE(ClasesDeConfig(kTodasLasClases).vacio());
    // Removing the only excluded company leaves no list at all.
    EXPECT_EQ(QuitarIdConfig({ QStringLiteral("101") }, 0), QString());
    // The second argument is a position counted from zero, not a company id: position 1 takes out
    // 7 and leaves 101,9.
    EXPECT_EQ(
        QuitarIdConfig({ QStringLiteral("101"), QStringLiteral("7"), QStringLiteral("9") }, 1),
        QStringLiteral("101,9"));
    // The first id goes in without a leading comma; the next line shows that a comma is only
    // placed before a later one.
    EXPECT_EQ(AgregarIdConfig(QString(), 12), QStringLiteral("12"));
    EXPECT_EQ(AgregarIdConfig(QStringLiteral("12"), 5), QStringLiteral("12,5"));

    // One row per stored setting to be tried. Each bad row breaks a single list and keeps the
    // other two valid, so the name that comes back can only belong to the broken one. An empty
    // list of companies is valid, while an empty list of categories is not.
    struct TCaso
    {
        const char *Clases, *Ids, *Rubros;
        const char *Invalido; // the setting the page names, or ""
    };
    const TCaso casos[] = {
        { "Todos", "", "0-2047", "" },
        { "'C','P'", "1,22,333", "1-5,9", "" },
        { "'C') OR (1=1", "", "0-2047", "Clases de Empresas del Saldo a Cobrar" },
        { "'CP'", "", "0-2047", "Clases de Empresas del Saldo a Cobrar" },
        { "Todos", "1) OR (1", "0-2047", "Empresas que no componen el Saldo a Cobrar" },
        { "Todos", "1,,2", "0-2047", "Empresas que no componen el Saldo a Cobrar" },
        { "Todos", "", "1-x", "Rubros del Stock Valorizado" },
        { "Todos", "", "", "Rubros del Stock Valorizado" },
    };
    for (const TCaso &c : casos) {
        // Adds the row's three lists to the message of a failure inside this turn of the loop,
        // since the check itself sits on the same line for every case.
        SCOPED_TRACE(std::string(c.Clases) + " / " + c.Ids + " / " + c.Rubros);
        TRDashboardConfig cfg;
        cfg.ActivosSDebeClasesEmpIN = QLatin1String(c.Clases);
        cfg.ActivosSDebeNOTEmpIN = QLatin1String(c.Ids);
        cfg.ActivosStockValRubrosIN = QLatin1String(c.Rubros);
        // The credit side gets a valid list in every case, so that it cannot be the setting that
        // is named in place of the one under test.
        cfg.PasivosSHaberClasesEmpIN = kTodasLasClases;
        EXPECT_EQ(ConfiguracionInvalida(cfg), QLatin1String(c.Invalido));
    }
}

// Seeds the data shared by the dashboard tests. Beside the rows that count, the tables hold near
// misses (another entity, a deleted state, a closed or future movement) with amounts that would
// visibly change a total if a filter were dropped. A change to one seeded amount moves the
// expected figures of several tests.
class TableroTest : public ReportesTest
{
protected:
    void sembrarReporte() override
    {
        // One dollar is worth 1000 pesos, so a dollar amount taken without conversion shows up at
        // once: the two dollars of company 102 must add 2000 and not 2.
        exec("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'");
        // Balances: customers 101 (+500 pesos) and 102 (+2 dollars), supplier 103 (-300), seller
        // 201 (+50, class V), and one of entity 6 and one deleted.
        exec(
            "INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) "
            "VALUES "
            "(101, 5, 'C', 'P', 500, 20), (102, 5, 'C', 'D', 2, 20), (103, 5, 'P', 'P', -300, 20), "
            "(201, 5, 'V', 'P', 50, 20), (104, 5, 'P', 'D', -0.5, 20), (105, 6, 'C', 'P', 999, "
            "20), "
            "(106, 5, 'C', 'P', 999, 22) ON DUPLICATE KEY UPDATE Clase = VALUES(Clase), "
            "Divisa = VALUES(Divisa), Saldo = VALUES(Saldo), Estado = VALUES(Estado)");
        // Cash: paid in cash outside a closing counts (one in dollars); inside a closing, by
        // cheque, in the future or annulled does not.
        exec("INSERT INTO Caja (Id_Entidad, Fecha, Importe, Divisa, ModoPago, Id_Cierre, Estado, "
             "Rubro) VALUES (5, CURDATE(), 100, 'P', 'C', NULL, 20, 'C'), "
             "(5, CURDATE() - INTERVAL 3 DAY, 1, 'D', 'C', NULL, 20, 'C'), "
             "(5, CURDATE(), 70, 'P', 'C', 9, 20, 'C'), (5, CURDATE(), 80, 'P', 'Q', NULL, 20, "
             "'C'), "
             "(5, CURDATE() + INTERVAL 2 DAY, 90, 'P', 'C', NULL, 20, 'C'), "
             "(5, CURDATE(), 60, 'P', 'C', NULL, 3, 'C'), (6, CURDATE(), 40, 'P', 'C', NULL, 20, "
             "'C')");
        // Cheques: two in portfolio, one rejected (still held), one delivered.
        exec("INSERT INTO Cheques (Id_Entidad, Importe, EnCartera, Estado) VALUES "
             "(5, 40, 1, 20), (5, 60, 1, 20), (5, 25, 1, 44), (5, 1000, 0, 20)");
        // Stock at last cost: categories 1, 2 and 3; article 13 costs in dollars.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
             "CostoUltimaCompra, Divisa, Estado) VALUES (11, 5, 'A', 'Uno', 1, 2, 'P', 20), "
             "(12, 5, 'B', 'Dos', 2, 10, 'P', 20), (13, 5, 'C', 'Tres', 3, 0.01, 'D', 20)");
        // Article 11 is split over two deposits to prove that they are added: 5 + 5 = 10 units.
        // The 100 units in state 22 and the 100 units of entity 6 must stay out, which leaves 3
        // units of article 12 and 2 of article 13.
        exec("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) VALUES "
             "(11, 5, 1, 5, 20), (11, 5, 2, 5, 20), (12, 5, 1, 3, 20), (13, 5, 1, 2, 20), "
             "(12, 5, 1, 100, 22), (11, 6, 1, 100, 20)");
    }

    // The base settings: pesos, all classes, all categories and nobody excluded. The switches of
    // the figures are not set here, so they keep the defaults of TRDashboardConfig, and a test
    // that wants a figure hidden has to turn it off itself.
    static TRDashboardConfig config()
    {
        TRDashboardConfig c;
        c.DivisaAMostrar = u'P';
        c.ActivoCaption = QStringLiteral("ACTIVOS");
        c.PasivoCaption = QStringLiteral("PASIVOS");
        c.ActivosSDebeClasesEmpIN = c.PasivosSHaberClasesEmpIN = kTodasLasClases;
        c.ActivosStockValRubrosIN = kTodosLosRubros;
        return c;
    }
    // Builds the work tables and then reads the figures from them; the order matters because the
    // tables are made for one display currency. They are built again on each call, so a test may
    // change the settings and simply ask again. Without an error pointer the helper itself expects
    // no error; a caller that passes one has to check the text.
    static TFigurasPosicion figuras(const TRDashboardConfig &c, QString *error = nullptr)
    {
        ArmarTablasPosicion(kEntidad, c.DivisaAMostrar);
        QString e;
        TFigurasPosicion f = CalcularPosicion(c, kEntidad, e);
        if (error)
            *error = e;
        else
            EXPECT_EQ(e, QString());
        return f;
    }
    // Counts the rows of every entity and state, deleted ones included. That is how a test can
    // tell a row brought back from a second row inserted next to the deleted one.
    qint64 filasConfig()
    {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS N FROM DashboardConfig") });
        q->open();
        return EnteroCampo(*q, "N");
    }
};

// Creating the settings row must be repeatable: the second call succeeds and adds nothing. The
// defaults of the new row must also pass ConfiguracionInvalida, or the first opening of the
// dashboard would start with a refused setting.
TEST_F(TableroTest, NewRowOncePerEntityWithEveryFigureOn)
{
    ASSERT_TRUE(CrearConfigDashboard());
    ASSERT_TRUE(CrearConfigDashboard()); // another workstation at the same time
    EXPECT_EQ(filasConfig(), 1);
    TRDashboardConfig c;
    ASSERT_TRUE(LeerConfigDashboard(kEntidad, c));
    EXPECT_TRUE(c.ActivosSaldosAlDebe && c.ActivosCajaEft && c.ActivosChequesEnCartera
        && c.ActivosStockVal && c.PasivosSaldosAlHaber && c.PasivosChequesRechazados && c.MensualIVA
        && c.MensualVentas && c.MensualRankEmpresas && c.MensualOrdenesTrabajo);
    EXPECT_EQ(c.ActivosSaldosAlDebeCaption, QStringLiteral("Saldos a Cobrar"));
    EXPECT_EQ(c.ActivosSDebeClasesEmpIN, kTodasLasClases);
    EXPECT_EQ(c.ActivosStockValRubrosIN, kTodosLosRubros);
    EXPECT_EQ(c.DivisaAMostrar, QChar(u'P'));
    EXPECT_EQ(ConfiguracionInvalida(c), QString());

    // A deleted row comes back rather than blocking the entity for good.
    exec("UPDATE DashboardConfig SET Estado = 22");
    // State 22 marks the row as deleted, so reading finds nothing although the row is still in the
    // table. Creating it again must make it readable while the count stays at 1.
    EXPECT_FALSE(LeerConfigDashboard(kEntidad, c));
    ASSERT_TRUE(CrearConfigDashboard());
    EXPECT_TRUE(LeerConfigDashboard(kEntidad, c));
    EXPECT_EQ(filasConfig(), 1);
}

// Works out each figure from the seeded rows, first with no restriction, then with classes,
// exclusions and categories set, and last in dollars. The figures are compared as text with two
// decimals, so a difference of one cent fails.
TEST_F(TableroTest, PositionFiguresByClassCurrencyCategoryAndExclusions)
{
    TRDashboardConfig c = config();
    TFigurasPosicion f = figuras(c);
    // 500 + 2 dollars at 1000 + the seller's 50.
    EXPECT_EQ(dinero(f.VTActFSaldosAlDebe), QStringLiteral("2550.00"));
    // Only negative balances count on this side, and they are shown as positive amounts: 300 for
    // company 103 plus half a dollar at 1000 for company 104, which gives 800.
    EXPECT_EQ(dinero(f.VTPasFSaldosAlHaber), QStringLiteral("800.00"));
    // 100 pesos plus one dollar at 1000. The rows of 70, 80, 90, 60 and 40 each miss a single
    // condition, so the excess in a wrong total points to the filter that was lost.
    EXPECT_EQ(dinero(f.VTActFCajaEft), QStringLiteral("1100.00"));
    // The rejected cheque of 25 is still held, so it counts here with the 40 and the 60. The next
    // line expects the same 25 on the liabilities side as well, where it offsets itself in the
    // result.
    EXPECT_EQ(dinero(f.VTActFChqEnCartera), QStringLiteral("125.00"));
    EXPECT_EQ(dinero(f.VTPasFChqRechazados), QStringLiteral("25.00"));
    // 10 × 2 + 3 × 10 + 2 × 0.01 dollars.
    EXPECT_EQ(dinero(f.VTActFStockAlCosto), QStringLiteral("70.00"));
    // The sum of the four asset figures above: 2550 + 1100 + 125 + 70 = 3845. The liabilities are
    // 800 + 25 = 825.
    EXPECT_EQ(dinero(f.TotalActivo()), QStringLiteral("3845.00"));
    EXPECT_EQ(dinero(f.TotalPasivo()), QStringLiteral("825.00"));

    // Classes, excluded companies, categories and excluded articles.
    c.ActivosSDebeClasesEmpIN = QStringLiteral("'C'");
    // Class C holds companies 101 and 102. With 101 excluded, only the two dollars of 102 are
    // left, which is 2000; the seller's 50 goes out with class V.
    c.ActivosSDebeNOTEmpIN = QStringLiteral("101");
    // The list takes several ids, and one without any balance, such as 999, does no harm. Without
    // company 104 only the 300 of company 103 remains.
    c.PasivosSHaberNOTEmpIN = QStringLiteral("104,999");
    // A range includes both ends: categories 1 and 2 give 10 × 2 + 3 × 10 = 50, and the 20 of
    // category 3 drops out.
    c.ActivosStockValRubrosIN = QStringLiteral("1-2");
    f = figuras(c);
    EXPECT_EQ(dinero(f.VTActFSaldosAlDebe), QStringLiteral("2000.00"));
    EXPECT_EQ(dinero(f.VTPasFSaldosAlHaber), QStringLiteral("300.00"));
    EXPECT_EQ(dinero(f.VTActFStockAlCosto), QStringLiteral("50.00"));
    // The exclusion works by article id and not by category. Without article 12 the value is 20
    // for article 11 plus 20 for article 13, which is 40.
    c.ActivosStockValNOTIdArtsIN = QStringLiteral("12");
    c.ActivosStockValRubrosIN = kTodosLosRubros;
    EXPECT_EQ(dinero(figuras(c).VTActFStockAlCosto), QStringLiteral("40.00"));

    // Shown in dollars: the dollar balances keep their amount, the pesos are taken at the
    // peso's value (1), as the figures have always been read.
    c = config();
    // 2 dollars + 500 + 50 = 552. The peso amounts are not divided by the dollar's 1000, so a
    // change to this conversion has to be made on purpose and this number changed with it.
    c.DivisaAMostrar = u'D';
    EXPECT_EQ(dinero(figuras(c).VTActFSaldosAlDebe), QStringLiteral("552.00"));
}

// The recursive query makes the numbers 1 to 60, and joining them with 1 to 50 gives 3000
// different company ids, from 1001 to 4000. They do not meet the seeded companies, so each one
// adds exactly 1 to the debit balances.
TEST_F(TableroTest, WorkTablesTooLargeForMemoryGiveTheSameFigures)
{
    // 3,000 more customers owing 1 each: far over the smallest memory limit the server allows,
    // so the work tables are made again on disk and every figure still counts every row.
    exec("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) "
         "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 60) "
         "SELECT 1000 + (a.n - 1) * 50 + b.n, 5, 'C', 'P', 1, 20 FROM s AS a JOIN s AS b "
         "WHERE b.n <= 50");
    // The limit must be lowered before figuras runs, because the server applies it to a memory
    // table when the table is created. It holds for the whole connection, so it is put back as
    // soon as the figures have been read.
    auto limite = ConsultaDtMod({ QStringLiteral("SET SESSION max_heap_table_size = 16384") });
    limite->execSql();
    const TFigurasPosicion f = figuras(config());
    ConsultaDtMod({ QStringLiteral("SET SESSION max_heap_table_size = DEFAULT") })->execSql();
    // The 2550 of the seeded data plus the 3000 new balances of 1. A smaller number would mean
    // that rows were lost when the table outgrew its memory.
    EXPECT_EQ(dinero(f.VTActFSaldosAlDebe), QStringLiteral("5550.00"));
    EXPECT_EQ(dinero(f.VTPasFSaldosAlHaber), QStringLiteral("800.00"));
    EXPECT_EQ(dinero(f.VTActFStockAlCosto), QStringLiteral("70.00"));
    // The work table must hold as many rows as the source has live rows of entity 5. Totals alone
    // could hide a row copied twice if another were missing; the difference of both counts has to
    // be zero.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT (SELECT COUNT(*) FROM SaldosTMP) - (SELECT "
                                            "COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Entidad = 5 "
                                            "AND NOT(Estado IN (3,22))) AS N") });
    q->open();
    EXPECT_EQ(EnteroCampo(*q, "N"), 0);
}

// A figure that is switched off gives zero and its stored list is not checked either, so a bad
// list behind a hidden figure does not raise an error. The second half checks the wording, sign
// and number format of the result title.
TEST_F(TableroTest, HiddenFiguresCountZeroAndTheResultTitle)
{
    TRDashboardConfig c = config();
    c.ActivosSaldosAlDebe = c.ActivosCajaEft = c.ActivosChequesEnCartera = c.ActivosStockVal
        = c.ActivosStockValRemitos = c.PasivosSaldosAlHaber = c.PasivosChequesRechazados = false;
    // A malformed list of a hidden figure is never read.
    c.ActivosSDebeClasesEmpIN = QStringLiteral("'C') OR (1=1");
    const TFigurasPosicion f = figuras(c);
    EXPECT_TRUE(f.TotalActivo().EsCero());
    EXPECT_TRUE(f.TotalPasivo().EsCero());
    EXPECT_EQ(TituloResultado(f.TotalActivo(), f.TotalPasivo()),
        QStringLiteral("RESULTADO NEGATIVO : 0,00"));

    const auto importe = [](const char *t) { return *TImporte::Parse(QLatin1String(t)); };
    // Equal totals are titled negative with 0,00: only assets strictly above the liabilities give
    // a positive result.
    EXPECT_EQ(TituloResultado(importe("1234.5"), importe("1234.5")),
        QStringLiteral("RESULTADO NEGATIVO : 0,00"));
    EXPECT_EQ(TituloResultado(importe("1234.5"), importe("0.5")),
        QStringLiteral("RESULTADO POSITIVO : 1.234,00"));
    EXPECT_EQ(
        TituloResultado(importe("1"), importe("2")), QStringLiteral("RESULTADO NEGATIVO : -1,00"));
}

// A list that fails the format check turns its own figure into zero and is named in the error
// text, while the remaining figures are still calculated. The error pointer is passed because the
// helper would otherwise expect an empty text.
TEST_F(TableroTest, AMalformedStoredListIsNotUsedAndNamed)
{
    TRDashboardConfig c = config();
    c.ActivosSDebeNOTEmpIN = QStringLiteral("101) OR (1=1");
    QString error;
    const TFigurasPosicion f = figuras(c, &error);
    EXPECT_TRUE(f.VTActFSaldosAlDebe.EsCero());
    EXPECT_TRUE(error.contains(QStringLiteral("Empresas que no componen el Saldo a Cobrar")))
        << error.toStdString();
    // The other figures are still there.
    EXPECT_EQ(dinero(f.VTActFCajaEft), QStringLiteral("1100.00"));
}

// Clicks three bars of the assets chart and checks what each opens: two printed reports, read back
// from their PDF text, and the cheques browser. The reports must follow the dashboard's own
// filters, so rows that those filters leave out are looked for as well.
TEST_F(TableroTest, FigureClicksOpenTheReportsBehindThem)
{
    // The seeded articles carry neither these marks nor a branch. They are set here because the
    // stock report is reached through its own selection and not through the dashboard's work
    // tables.
    exec("UPDATE Articulos SET ManejaStock = TRUE, EstaEnLista = TRUE, Id_Sucursal = 1");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe, Divisa, Estado) VALUES "
         "(5, 101, '2026-03-01', 500, 'P', 20), (5, 201, '2026-03-01', 50, 'P', 20), "
         "(5, 103, '2026-03-01', -300, 'P', 20)");
    // The doubled quotes are SQL escapes: the stored text is 'C' with its quotes, which is the
    // format the class list needs. The other columns take the defaults of the table.
    exec("INSERT INTO DashboardConfig (Id_Entidad, ActivosSDebeClasesEmpIN, "
         "ActivosStockValRubrosIN) VALUES (5, '''C''', '1-2')");
    if (!DtMod->MyQTipPrecios->isActive())
        DtMod->MyQTipPrecios->open();
    ASSERT_FALSE(DtMod->MyQTipPrecios->isEmpty());
    TFrmDashboardPpal p;
    ASSERT_TRUE(p.Cargar());
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    MsjGuion guion;
    // An ASSERT inside a lambda returns from the lambda only, so after a failed click the test
    // goes on. The number of titles checked after each report click is what stops it then, before
    // a missing report is read.
    const auto clic = [&p](const char *campo) {
        QBarSet *barra = p.Barra(QLatin1String(campo));
        ASSERT_NE(barra, nullptr) << campo;
        ASSERT_TRUE(ClicEnBarra(p.ChartActivos, barra)) << campo;
    };

    // Receivables: the debit side of the configured classes only.
    guion.responderNo(); // not ordered by name
    clic("VTActFSaldosAlDebe");
    ASSERT_EQ(vista->titulos.size(), 1);
    EXPECT_TRUE(vista->titulos[0].startsWith(QStringLiteral("Saldos al Debe")))
        << vista->titulos[0].toStdString();
    QString texto = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Almacén Norte"))) << texto.toStdString();
    // The seller also has a debit balance, but class V is not in the configured list, so this line
    // would fail if the report ignored the dashboard's classes.
    EXPECT_FALSE(texto.contains(QStringLiteral("Vendedor Uno")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Corralón")));

    // Stock: the valued stock of the dashboard's categories (1 and 2, not 3) by code.
    clic("VTActFStockAlCosto");
    ASSERT_EQ(vista->titulos.size(), 2) << guion.textos().join(u'|').toStdString();
    EXPECT_TRUE(vista->titulos[1].startsWith(QStringLiteral("Reporte de Stock Valorizado")))
        << vista->titulos[1].toStdString();
    texto = impresion::TextoPdf(vista->archivos[1]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Uno")) && texto.contains(QStringLiteral("Dos")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Tres")));
    // The position of the names in the text proves the order: article A, Uno, must be printed
    // before article B, Dos.
    EXPECT_LT(texto.indexOf(QStringLiteral("Uno")), texto.indexOf(QStringLiteral("Dos")));

    // Cheques: the browser in portfolio mode, the rejected one listed without adding.
    GuionTablero cheques;
    QStringList importes;
    // The step is registered before the click that opens the browser. It copies what it needs into
    // locals of the test and then rejects the dialog, so that control comes back to correr.
    cheques.cuandoSeMuestre("TFrmChequesMuestra", [&](QWidget *w) {
        auto *f = static_cast<TFrmChequesMuestra *>(w);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cheques en Cartera"));
        EXPECT_TRUE(f->PnlTotales->isVisibleTo(f));
        platform::Query *q = f->MyQChequesMuestra;
        for (q->first(); !q->eof(); q->next())
            importes << dinero(ImporteCampo(*q, "Importe"));
        // The list shows three cheques but the total is 40 + 60 = 100: the rejected 25 is left
        // out, unlike on the dashboard, where the same portfolio figure is 125.
        EXPECT_EQ(dinero(f->Totales.EnCarteraImporteTotal), QStringLiteral("100.00"));
        f->reject();
    });
    cheques.correr([&] { clic("VTActFChqEnCartera"); });
    EXPECT_TRUE(cheques.Terminado());
    // The browser's row order is not part of this check, so the amounts are sorted first. They are
    // sorted as text, which agrees with the numeric order here because all have two digits before
    // the dot.
    importes.sort();
    EXPECT_EQ(importes,
        QStringList({ QStringLiteral("25.00"), QStringLiteral("40.00"), QStringLiteral("60.00") }));

    // Still two titles: the cheques bar opened a browser and printed no report.
    EXPECT_EQ(vista->titulos.size(), 2);
    EXPECT_EQ(guion.sinGuion(), 0) << guion.textos().join(u'|').toStdString();
}

// Month page: vouchers written straight into the voucher index.
class TableroMesTest : public TableroTest
{
protected:
    // Inserts one voucher for branch 1. Each arg call fills the lowest numbered marker left, in
    // all its places, so %6 and %7 serve both as the subtotal and VAT columns and inside the sum
    // that makes the total. Keep the call order in step with the markers. When no VAT book date is
    // given, the voucher date is used for both.
    void comp(int tipo, const char *fecha, const char *subtotal, const char *iva, int estado = 20,
        int empresa = 101, int vendedor = 201, const char *fechaLiva = nullptr)
    {
        exec(QStringLiteral("INSERT INTO ComprobantesINX (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "TipoComp, Id_Empresa, Id_Vendedor, Fecha, FechaLIVA, SubTotal, IVA, "
                            "Total, Estado) VALUES (5, 1, 3, %1, %2, %3, '%4', '%5', %6, %7, %6 + "
                            "%7, %8)")
                 .arg(tipo)
                 .arg(empresa)
                 .arg(vendedor)
                 .arg(QLatin1String(fecha), QLatin1String(fechaLiva ? fechaLiva : fecha),
                     QLatin1String(subtotal), QLatin1String(iva))
                 .arg(estado));
    }
};

// Places vouchers on both sides of each rule, by type, state, month and year, and checks which
// figure takes them. The amounts differ from voucher to voucher, so a wrong total tells which one
// slipped in.
TEST_F(TableroMesTest, TypeSetsOrdersAndCountsByState)
{
    comp(TipoCmp::FacturaB, "2026-03-10", "1000", "210", 2, 101);
    comp(TipoCmp::FacturaB, "2026-03-12", "500", "105", 2, 102, 202);
    comp(TipoCmp::FacturaB, "2026-03-12", "999", "0", 3); // annulled
    comp(TipoCmp::FacturaB, "2026-01-05", "300", "63"); // another month, same year
    comp(TipoCmp::FacturaB, "2025-12-05", "700", "0"); // another year
    comp(TipoCmp::CompraA, "2026-03-11", "400", "84", 2, 103);
    comp(TipoCmp::RetencionIVA, "2026-03-11", "50", "50", 20, 103);
    comp(TipoCmp::CierreZ, "2026-03-15", "80", "16");
    comp(TipoCmp::NotaPedido, "2025-06-01", "11", "0", 8);
    comp(TipoCmp::NotaPedido, "2026-03-02", "22", "0", 8);
    comp(TipoCmp::NotaPedido, "2024-01-01", "33", "0", 7);
    comp(TipoCmp::Remito, "2026-03-03", "0", "0", 7);
    comp(TipoCmp::Remito, "2026-03-04", "0", "0", 8);
    comp(TipoCmp::Remito, "2026-03-05", "0", "0", 8);
    comp(TipoCmp::Remito, "2026-02-05", "0", "0", 8);
    comp(TipoCmp::OrdenTrabajo, "2026-03-06", "0", "0", 5);
    comp(TipoCmp::OrdenTrabajo, "2026-03-06", "0", "0", 42);
    comp(TipoCmp::OrdenTrabajo, "2026-03-07", "0", "0", 42);

    const TRDashboardConfig c = config();
    TDatosMes d = CalcularMes(c, QDate(2026, 3, 31));
    EXPECT_EQ(d.FD, QDate(2026, 3, 1));
    EXPECT_EQ(d.FH, QDate(2026, 3, 31));
    // Type 52 stays out of the purchases, in the purchase VAT.
    EXPECT_EQ(dinero(d.TotalCompras), QStringLiteral("400.00"));
    // The purchase VAT is 84 from the invoice plus 50 from the withholding, which gives 134, while
    // the 50 of the withholding's subtotal is missing from the 400 of purchases.
    EXPECT_EQ(dinero(d.IVACompras), QStringLiteral("134.00"));
    // 1000 + 500. The annulled 999, the January and December invoices and, at this point, the Z
    // closing of 80 are left out.
    EXPECT_EQ(dinero(d.TotalVentas), QStringLiteral("1500.00"));
    EXPECT_EQ(dinero(d.IVAVentas), QStringLiteral("315.00"));
    // Orders of every date.
    EXPECT_EQ(dinero(d.PedPendientes), QStringLiteral("33.00"));
    EXPECT_EQ(dinero(d.PedFacturados), QStringLiteral("33.00"));
    EXPECT_EQ(d.RemFacturados, 1);
    // Unlike the orders, delivery notes are counted within the month: three are in state 8, but
    // the one of February is left out.
    EXPECT_EQ(d.RemNoFacturados, 2);
    EXPECT_EQ(d.OTPendientes, 1);
    EXPECT_EQ(d.OTFinalizado, 2);
    // The year's sales by month, the month's rankings.
    ASSERT_EQ(d.Ventas.size(), 2);
    // The chart covers the calendar year of the date asked for, so January comes first and
    // December 2025 does not appear. Months without sales get no point, which is why there are two
    // points and not three.
    EXPECT_EQ(d.Ventas[0].Etiqueta.left(3), QStringLiteral("01-"));
    // The monthly points include VAT, unlike TotalVentas: 1000 + 210 + 500 + 105 = 1815.
    EXPECT_EQ(dinero(d.Ventas[1].Valor), QStringLiteral("1815.00"));
    ASSERT_EQ(d.Empresas.size(), 2);
    // The largest comes first: company 101 has 1210 with VAT against 605 for company 102. The same
    // two invoices belong to sellers 201 and 202, so the sellers follow the same order.
    EXPECT_TRUE(d.Empresas[0].Etiqueta.startsWith(QStringLiteral("101 Almacén")));
    ASSERT_EQ(d.Vendedores.size(), 2);
    EXPECT_TRUE(d.Vendedores[0].Etiqueta.startsWith(QStringLiteral("V1 Vendedor Uno")));

    // The Z closings count as sales when the branch says so.
    exec("UPDATE Sucursales SET IncluyeCierresZEnIVA = TRUE WHERE Id_Sucursal = 1");
    // The branch is positioned again after the update, so that the second calculation works with
    // the new value of the mark. The Z closing then adds 80 to the sales and 16 to their VAT.
    ASSERT_TRUE(PosicionarSucursal(1));
    d = CalcularMes(c, QDate(2026, 3, 31));
    EXPECT_EQ(dinero(d.TotalVentas), QStringLiteral("1580.00"));
    EXPECT_EQ(dinero(d.IVAVentas), QStringLiteral("331.00"));
}

// The two-column charts: each column's caption ends in its value (amounts as the dashboard
// shows them, orders with two decimals, counts as whole numbers).
TEST_F(TableroMesTest, TwoColumnChartsCaptionEachColumnWithItsValue)
{
    comp(TipoCmp::FacturaB, "2026-03-10", "1000", "210", 2, 101);
    comp(TipoCmp::CompraA, "2026-03-11", "400", "84", 2, 103);
    comp(TipoCmp::NotaPedido, "2026-03-02", "22.5", "0", 8);
    comp(TipoCmp::Remito, "2026-03-03", "0", "0", 7);
    comp(TipoCmp::Remito, "2026-03-04", "0", "0", 8);
    comp(TipoCmp::Remito, "2026-03-05", "0", "0", 8);
    comp(TipoCmp::OrdenTrabajo, "2026-03-06", "0", "0", 5);
    comp(TipoCmp::OrdenTrabajo, "2026-03-07", "0", "0", 42);
    exec("INSERT INTO DashboardConfig (Id_Entidad) VALUES (5)");
    TFrmDashboardPag2 p;
    ASSERT_TRUE(p.Cargar());
    p.CurDate = QDate(2026, 3, 31);
    p.Calcular();
    // Returns the chart's title followed by the labels of its bar sets in drawing order, so one
    // comparison covers wording, values and the order of the columns. The cast holds only while
    // these charts contain nothing but QBarSeries.
    auto columnas = [](TVistaGrafico *v) {
        QStringList out { v->chart()->title() };
        for (QAbstractSeries *s : v->chart()->series())
            for (QBarSet *b : static_cast<QBarSeries *>(s)->barSets())
                out << b->label();
        return out;
    };
    // The expected captions are built from the page's own data, so this checks the pairing, sign
    // and format and not the amounts themselves. The difference is sales minus purchases, 1000 -
    // 400 here.
    EXPECT_EQ(columnas(p.cxGrdTotalVentasCompras),
        QStringList({ QStringLiteral("Dif.Ventas y Compras : ")
                + TextoImporteTablero(p.Datos.TotalVentas - p.Datos.TotalCompras),
            QStringLiteral("Total COMPRAS : ") + TextoImporteTablero(p.Datos.TotalCompras),
            QStringLiteral("Total VENTAS  : ") + TextoImporteTablero(p.Datos.TotalVentas) }));
    EXPECT_EQ(columnas(p.cxGrdIVA),
        QStringList({ QStringLiteral("Total IVA : ")
                + TextoImporteTablero(p.Datos.IVAVentas - p.Datos.IVACompras),
            QStringLiteral("IVA COMPRAS : ") + TextoImporteTablero(p.Datos.IVACompras),
            QStringLiteral("IVA VENTAS : ") + TextoImporteTablero(p.Datos.IVAVentas) }));
    EXPECT_EQ(columnas(p.cxGrdPedidos),
        QStringList({ QStringLiteral("Pedidos"), QStringLiteral("Facturados : 0.00"),
            QStringLiteral("Pendientes : 22.50") }));
    EXPECT_EQ(columnas(p.cxGrdRemitos),
        QStringList({ QStringLiteral("Remitos"), QStringLiteral("Facturados    : 1"),
            QStringLiteral("No Facturados : 2") }));
    EXPECT_EQ(columnas(p.cxGrdOTrab),
        QStringList({ QStringLiteral("Ordenes de Trabajo"), QStringLiteral("Pendientes  : 1"),
            QStringLiteral("Finalizados : 1") }));
}

// A month without sales gives empty rankings and zero totals instead of an error. With the VAT and
// orders charts off their figures stay at zero, although the purchase of 400 has VAT of 84 and a
// pending order exists.
TEST_F(TableroMesTest, AnEmptyMonthAndChartsSwitchedOff)
{
    comp(TipoCmp::CompraA, "2026-03-11", "400", "84", 2, 103);
    TRDashboardConfig c = config();
    c.MensualIVA = c.MensualPedidos = false;
    comp(TipoCmp::NotaPedido, "2026-03-02", "22", "0", 8);
    // Asks with the first day of the month and still finds the purchase of the 11th, so the date
    // given only selects the month and does not cut it short.
    const TDatosMes d = CalcularMes(c, QDate(2026, 3, 1));
    EXPECT_TRUE(d.Empresas.isEmpty());
    EXPECT_TRUE(d.TotalVentas.EsCero());
    EXPECT_EQ(dinero(d.TotalCompras), QStringLiteral("400.00"));
    EXPECT_TRUE(d.IVACompras.EsCero());
    EXPECT_TRUE(d.PedPendientes.EsCero());
}

// December to January changes both the month and the year, so the yearly chart has to start over
// too. The step back then checks that nothing of January is left in the totals.
TEST_F(TableroMesTest, SteppingAcrossTheYearRecomputesEveryChart)
{
    comp(TipoCmp::FacturaB, "2026-12-10", "1000", "210", 2, 101);
    comp(TipoCmp::FacturaB, "2027-01-10", "400", "84", 2, 102);
    // The ranking reads the lines: one in December, one in November.
    for (const char *fecha : { "2026-12-10", "2026-11-10" })
        exec(
            QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Comprobante, "
                           "TipoComprobante, Fecha, Id_Empresa, Cantidad, Precio, PrecioCosto, "
                           "CotizacionDivisa, Descuento, DescuentoTotal, Rubro, Estado) VALUES (5, "
                           "1, 1, 13, '%1', 101, 1, 250, 100, 1, 0, 0, 1, 20)")
                .arg(QLatin1String(fecha)));
    exec("INSERT INTO DashboardConfig (Id_Entidad) VALUES (5)");
    TFrmDashboardPag2 p;
    ASSERT_TRUE(p.Cargar());
    p.CurDate = QDate(2026, 12, 31);
    p.Calcular();
    ASSERT_EQ(p.Datos.Ventas.size(), 1);
    EXPECT_TRUE(p.Datos.Ventas[0].Etiqueta.startsWith(QStringLiteral("12-")));
    EXPECT_EQ(p.LblTitulo->text(), QStringLiteral("Diciembre 2026"));
    p.BtnMesSiguiente->click();
    // The page moves from one month end to the next: 31 December is followed by 31 January, and
    // the calculated period starts on the 1st.
    EXPECT_EQ(p.CurDate, QDate(2027, 1, 31));
    EXPECT_EQ(p.Datos.FD, QDate(2027, 1, 1));
    ASSERT_EQ(p.Datos.Ventas.size(), 1);
    EXPECT_TRUE(p.Datos.Ventas[0].Etiqueta.startsWith(QStringLiteral("01-")));
    EXPECT_EQ(dinero(p.Datos.TotalVentas), QStringLiteral("400.00"));
    // Company 101 sold only in December, so finding 102 alone shows that the ranking was made
    // again for the new month and not added to.
    ASSERT_EQ(p.Datos.Empresas.size(), 1);
    EXPECT_TRUE(p.Datos.Empresas[0].Etiqueta.startsWith(QStringLiteral("102 ")));
    p.BtnMesAnterior->click();
    EXPECT_EQ(dinero(p.Datos.TotalVentas), QStringLiteral("1000.00"));

    // A double click on the companies chart: that month's ranking, December's line only (the
    // ranking keeps to the branch's companies).
    exec("UPDATE Empresas SET Id_Sucursal = 1");
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    GuionTablero ranking;
    QStringList filas;
    TImporte vendido;
    // The window title carries the dates the page handed over, which ties the ranking to the month
    // shown and not to today's date. The rows and the total are copied out before reject closes
    // the window.
    ranking.cuandoSeMuestre("TFrmEmpresasRptRanking", [&](QWidget *w) {
        auto *f = static_cast<TFrmEmpresasRptRanking *>(w);
        EXPECT_EQ(
            f->windowTitle(), QStringLiteral("Ranking de Empresas entre 01/12/2026 - 31/12/2026"));
        platform::Query *q = f->MyQCompraVenta;
        for (q->first(); !q->eof(); q->next())
            filas << TextoCampo(*q, "Codigo").trimmed() + u'='
                    + dinero(ImporteCampo(*q, "ImpTotVen"));
        vendido = f->TotalVentas;
        f->reject();
    });
    MsjGuion guion;
    ranking.correr([&] {
        // The chart is a graphics view, which receives its mouse events through its viewport; the
        // double click is therefore sent there and not to the view itself.
        QTest::mouseDClick(
            p.cxGrdEmp->viewport(), Qt::LeftButton, {}, p.cxGrdEmp->viewport()->rect().center());
    });
    EXPECT_TRUE(ranking.Terminado()) << guion.textos().join(u'|').toStdString();
    // One unit at 250 on 10 December. With the November line, which has the same amount, the
    // company would show 500.
    EXPECT_EQ(filas, QStringList({ QStringLiteral("101=250.00") }));
    EXPECT_EQ(dinero(vendido), QStringLiteral("250.00"));
}

// Articles page: invoiced lines in Ventas (the view the page reads).
class TableroArtsTest : public TableroTest
{
protected:
    // Runs the base seeding first, since the variants 21 and 22 hang from article 11 created
    // there. The sets include a general one with code 0, one with a malformed range and one whose
    // category has no sales; none of the three may reach the page.
    void sembrarReporte() override
    {
        TableroTest::sembrarReporte();
        exec("UPDATE Articulos_Rubros SET Nombre = CONCAT('Rubro ', CodRubro)");
        exec("UPDATE Articulos_Rubros SET Activo = FALSE WHERE CodRubro = 9");
        exec("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros, "
             "Estado) VALUES (5, 0, 'Todos', '0-2047', 20), (5, 1, 'Ferretería', '1-2', 20), "
             "(5, 2, 'Pinturería', '3', 20), (5, 3, 'Roto', '1-x', 20), (5, 4, 'Vacío', '7', 20)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
             "Id_ArtBase, "
             "Estado) VALUES (21, 5, 'V1', 'Remera rojo', 1, 11, 20), (22, 5, 'V2', 'Remera azul', "
             "1, "
             "11, 20)");
        // Article, base, category, date, hour, quantity, price.
        linea(11, 0, 1, "2026-03-10", "09:15", "2", "10");
        linea(21, 11, 1, "2026-03-10", "09:40", "1", "10");
        linea(22, 11, 1, "2026-03-10", "17:05", "3", "10");
        linea(12, 0, 2, "2026-03-11", "10:00", "1", "100");
        linea(13, 0, 3, "2026-03-12", "11:00", "4", "5");
        linea(13, 0, 3, "2026-02-12", "11:00", "4", "5");
        linea(12, 0, 9, "2026-03-12", "11:00", "1", "7"); // an inactive category
        // A quotation on the same day and for the same article as a real sale. Its 1000 would
        // change the sales of category 2 from 100 to 1100 if the page did not filter by voucher
        // type.
        linea(12, 0, 2, "2026-03-11", "10:00", "1", "1000", TipoCmp::Presupuesto);
    }
    // Inserts one sales line. A base of 0 is stored as NULL through NULLIF, which is how an
    // article that is not a variant is marked. As in comp, the markers are filled from the lowest
    // number up, so the arguments must keep this order.
    void linea(int art, int base, int rubro, const char *fecha, const char *hora,
        const char *cantidad, const char *precio, int tipo = TipoCmp::FacturaB)
    {
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, Fecha, Hora, Id_Articulo, Id_ArtBase, Rubro, Cantidad, "
            "Precio, Estado) VALUES (5, 1, 3, 1, %1, '%2', '%3', %4, NULLIF(%5, 0), "
            "%6, %7, %8, 20)")
                 .arg(tipo)
                 .arg(QLatin1String(fecha), QLatin1String(hora))
                 .arg(art)
                 .arg(base)
                 .arg(rubro)
                 .arg(QLatin1String(cantidad), QLatin1String(precio)));
    }
    // Turns each point into "label=value", so that a comparison checks labels, amounts and order
    // together and a failure prints them all.
    static QStringList texto(const TSerieTablero &s)
    {
        QStringList t;
        for (const TPuntoTablero &p : s)
            t << p.Etiqueta + u'=' + dinero(p.Valor);
        return t;
    }
};

// Calls the queries behind the articles page directly, from the time series down to the variants
// of one article, on the seeded lines. The last argument of FiltroArtsDe chooses quantities
// instead of amounts.
TEST_F(TableroArtsTest, PeriodsSetsCategoriesAndVariants)
{
    const QDate dia(2026, 3, 10);
    // By hour of the day, by day of the month, by month of the year.
    EXPECT_EQ(texto(SerieArts(FiltroArtsDe(TPeriodoArts::Diario, dia, false))),
        QStringList({ QStringLiteral("09:15=30.00"), QStringLiteral("17:05=30.00") }));
    // Three days have sales, the 10th, 11th and 12th. The 10th adds its three lines: 2 × 10 + 1 ×
    // 10 + 3 × 10 = 60. In the daily series above, the 20 of 09:15 and the 10 of 09:40 fall in one
    // hour, labelled with the earlier time.
    const QStringList mes = texto(SerieArts(FiltroArtsDe(TPeriodoArts::Mensual, dia, false)));
    ASSERT_EQ(mes.size(), 3);
    EXPECT_TRUE(
        mes[0].startsWith(QStringLiteral("10 ")) && mes[0].endsWith(QStringLiteral("=60.00")));
    const QStringList anio = texto(SerieArts(FiltroArtsDe(TPeriodoArts::Anual, dia, true)));
    ASSERT_EQ(anio.size(), 2);
    EXPECT_TRUE(
        anio[0].startsWith(QStringLiteral("02-")) && anio[0].endsWith(QStringLiteral("=4.00")));
    // The March quantities are 2 + 1 + 3 + 1 + 4 + 1 = 12. The last unit belongs to the inactive
    // category, so the time series counts it, although the list of categories below leaves that
    // category out.
    EXPECT_TRUE(anio[1].endsWith(QStringLiteral("=12.00")));

    // Sets: the malformed one and the one without sales are left out, largest first.
    const TFiltroArts f = FiltroArtsDe(TPeriodoArts::Mensual, dia, false);
    const QList<TFilaConjunto> conj = ConjuntosArts(f);
    ASSERT_EQ(conj.size(), 2);
    EXPECT_EQ(conj[0].Conjunto, QStringLiteral("Ferretería"));
    // Categories 1 and 2 together: 60 + 100 = 160. In quantities the same lines give 6 + 1 = 7.
    EXPECT_EQ(dinero(conj[0].Total), QStringLiteral("160.00"));
    EXPECT_EQ(conj[1].Conjunto, QStringLiteral("Pinturería"));
    // In quantities the totals change.
    EXPECT_EQ(dinero(ConjuntosArts(FiltroArtsDe(TPeriodoArts::Mensual, dia, true))[0].Total),
        QStringLiteral("7.00"));

    // Category 9 is asked for and has a sale, but it is inactive and does not come back. Category
    // 2 leads with 100 against 60 for category 1.
    const QList<TFilaRubro> rubros = RubrosArts(f, QStringLiteral("1-2,9"));
    ASSERT_EQ(rubros.size(), 2);
    EXPECT_EQ(rubros[0].Rubro, 2);
    EXPECT_EQ(rubros[1].NombreRubro, QStringLiteral("Rubro 1"));

    // With variants the lines go to their base article; without, each article by its own code.
    QList<TFilaArticuloTablero> arts = ArticulosArts(f, 1, true);
    ASSERT_EQ(arts.size(), 1);
    EXPECT_EQ(arts[0].IdArt, 11);
    // The base's own 2 units plus 1 of article 21 and 3 of article 22.
    EXPECT_EQ(dinero(arts[0].TtlCantidad), QStringLiteral("6.00"));
    arts = ArticulosArts(f, 1, false);
    ASSERT_EQ(arts.size(), 3);
    // Article 22 leads with 30, ahead of 20 for article 11 and 10 for article 21.
    EXPECT_EQ(arts[0].IdArt, 22);
    const QList<TFilaArticuloTablero> var = VariantesArts(f, 11);
    // Only the two variants are listed; the base article's own line is not one of them. V2 comes
    // first with 30, and V1 follows with 10.
    ASSERT_EQ(var.size(), 2);
    EXPECT_TRUE(var[0].Articulo.startsWith(QStringLiteral("V2 - ")));
    EXPECT_EQ(dinero(var[1].Total), QStringLiteral("10.00"));
}

// Each grid follows the selected row of the one above it: sets, then categories, then articles.
// After Calcular the first row of each is already selected, so the titles name the largest set and
// its largest category before anything is clicked.
TEST_F(TableroArtsTest, ThePageDrillsDownAndHidesVariantsWhenNotInUse)
{
    exec("INSERT INTO DashboardConfig (Id_Entidad) VALUES (5)");
    TFrmDashboardArts p;
    ASSERT_TRUE(p.Cargar());
    p.CurDate = QDate(2026, 3, 10);
    p.Calcular();
    EXPECT_FALSE(p.GrpArtsVar->isVisibleTo(&p));
    ASSERT_EQ(p.GrdConj->rowCount(), 2);
    EXPECT_EQ(p.GrpRubros->title(), QStringLiteral("Ventas del Conjunto Ferretería por Rubro"));
    ASSERT_EQ(p.GrdRubros->rowCount(), 2);
    EXPECT_EQ(p.GrpArts->title(), QStringLiteral("Ventas de Articulos del Rubro : 2 - Rubro 2"));
    p.GrdRubros->setCurrentCell(1, 0);
    // The second row is category 1. Its variants are listed as articles of their own, three rows,
    // because the variants panel is hidden; grouped under their base there would be a single row.
    EXPECT_EQ(p.GrdArts->rowCount(), 3);
    p.show();
    captura(&p, "tablero_articulos_datos.png");
    p.RbCantidades->setChecked(true);
    EXPECT_EQ(p.GrdConj->horizontalHeaderItem(1)->text(), QStringLiteral("Cantidades"));
    EXPECT_EQ(p.GrdConj->item(0, 1)->text(), QStringLiteral("7,00"));
    // Changing the period keeps the date the page stands on: the filter narrows to 10 March, and a
    // step then moves by one day instead of one month.
    p.RbDiario->setChecked(true);
    EXPECT_TRUE(p.cxLblDay->isVisibleTo(&p));
    EXPECT_EQ(p.Filtro.FD, QDate(2026, 3, 10));
    p.Paso(1);
    EXPECT_EQ(p.Filtro.FD, QDate(2026, 3, 11));
}

// The chain of pages, shown offscreen: each step runs once the page is up.
class TableroNavegacionTest : public TableroTest
{
protected:
    void cuandoSeMuestre(const char *clase, std::function<void(QWidget *)> accion)
    {
        paginas.cuandoSeMuestre(clase, std::move(accion));
    }
    void correr()
    {
        paginas.correr([] { ServiciosPrincipal().MostrarDashboard(); });
        // Keeps the list of pages shown, in order, so that a test can compare the whole route
        // afterwards.
        vistas = paginas.vistas;
    }
    GuionTablero paginas;
    QStringList vistas;
};

// Looks through all descendants by object name and type. The answer is null when the name is
// missing or belongs to a control of another type, so renaming a control on the page breaks the
// tests that use it.
template <class T> T *hijo(QWidget *w, const char *nombre)
{
    return w->findChild<T *>(QLatin1String(nombre));
}

// With no settings row stored, the settings page comes before the dashboard. The route then goes
// to the month page and back, to the articles page and back, and ends with Escape on the main
// page.
TEST_F(TableroNavegacionTest, FirstOpeningMakesTheRowThenPagesMoveAndEscEnds)
{
    MsjGuion guion;
    guion.responderSi(); // "Guardar las modificaciones ?"
    // A test clock, moved by hand further down, lets the date label change without waiting for
    // real time.
    TRelojPrueba reloj;
    QString fecha;
    cuandoSeMuestre("TFrmDashboardConfig", [](QWidget *w) {
        // Both sides carry their own classes and excluded companies, each control named by side.
        for (const char *lado : { "Act", "Pas" }) {
            // Joins the parts into an object name, for example Btn + Act + EmpAgregar. The result
            // is a temporary, so its constData may be used only within the same statement, as is
            // done here.
            auto nombre = [lado](const char *antes, const char *despues) {
                return QByteArray(antes).append(lado).append(despues);
            };
            EXPECT_NE(hijo<QLabel>(w, nombre("Lbl", "Clases").constData()), nullptr) << lado;
            EXPECT_NE(hijo<QTableWidget>(w, nombre("Grd", "Emps").constData()), nullptr) << lado;
            for (const auto &[boton, texto] : { std::pair { "ClasesAgregar", "Agregar" },
                     std::pair { "ClasesLimpiar", "Limpiar" },
                     std::pair { "EmpAgregar", "Agregar" }, std::pair { "EmpQuitar", "Quitar" } }) {
                auto *b = hijo<QPushButton>(w, nombre("Btn", boton).constData());
                ASSERT_NE(b, nullptr) << lado << boton;
                EXPECT_EQ(b->text(), QLatin1String(texto));
            }
        }
        // Switching off the cash figure is the change that makes leaving the page ask whether to
        // save. Its effect is looked for twice: in the missing bar on the next page and in the
        // stored row at the end.
        hijo<QCheckBox>(w, "ChkActCaja")->setChecked(false);
        hijo<QPushButton>(w, "BtnSalir")->click();
    });
    cuandoSeMuestre("TFrmDashboardPpal", [&](QWidget *w) {
        auto *p = static_cast<TFrmDashboardPpal *>(w);
        EXPECT_EQ(p->Barra(QStringLiteral("VTActFCajaEft")), nullptr);
        ASSERT_NE(p->Barra(QStringLiteral("VTActFSaldosAlDebe")), nullptr);
        EXPECT_EQ(p->Barra(QStringLiteral("VTActFSaldosAlDebe"))->label(),
            QStringLiteral("Saldos a Cobrar : 2.550,00"));
        // Without the 1100 of cash the assets are 2550 + 125 + 70 = 2745; less the liabilities of
        // 825 this gives 1920.
        EXPECT_EQ(
            p->ChartResultado->chart()->title(), QStringLiteral("RESULTADO POSITIVO : 1.920,00"));
        const QString antes = p->LblFecha->text();
        reloj.Avanzar(1000);
        EXPECT_NE(p->LblFecha->text(), antes);
        fecha = antes;
        captura(p, "tablero_situacion.png");
        p->BtnMes->click();
    });
    cuandoSeMuestre("TFrmDashboardPag2", [](QWidget *w) {
        auto *p = static_cast<TFrmDashboardPag2 *>(w);
        const QDate hoy = p->CurDate;
        p->BtnMesSiguiente->click();
        // The page starts from its own current date, so the expected month is worked out from it
        // and not written down. This holds in December, when the year changes too, and on a 31st,
        // since addMonths falls back to the last day of a shorter month.
        EXPECT_EQ(p->Datos.FD, QDate(hoy.addMonths(1).year(), hoy.addMonths(1).month(), 1));
        captura(p, "tablero_mes.png");
        p->BtnVolver->click();
    });
    cuandoSeMuestre("TFrmDashboardPpal",
        [](QWidget *w) { static_cast<TFrmDashboardPpal *>(w)->BtnArticulos->click(); });
    cuandoSeMuestre("TFrmDashboardArts", [](QWidget *w) {
        captura(w, "tablero_articulos.png");
        static_cast<TFrmDashboardArts *>(w)->BtnVolver->click();
    });
    cuandoSeMuestre("TFrmDashboardPpal", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    correr();
    EXPECT_TRUE(paginas.Terminado());
    // The main page appears three times because going back from the month or articles page shows
    // it again. The Escape adds no entry, which proves that the chain ended there.
    EXPECT_EQ(vistas,
        QStringList({ QStringLiteral("TFrmDashboardConfig"), QStringLiteral("TFrmDashboardPpal"),
            QStringLiteral("TFrmDashboardPag2"), QStringLiteral("TFrmDashboardPpal"),
            QStringLiteral("TFrmDashboardArts"), QStringLiteral("TFrmDashboardPpal") }));
    EXPECT_EQ(filasConfig(), 1);
    TRDashboardConfig c;
    ASSERT_TRUE(LeerConfigDashboard(kEntidad, c));
    EXPECT_FALSE(c.ActivosCajaEft); // saved on leaving the settings
    // The text is filled only near the end of the first main page step, so this also shows that
    // the step was not cut short by the ASSERT before it.
    EXPECT_FALSE(fecha.isEmpty());
}

// The exit button of the month page differs from its back button: it ends the whole chain. Two
// pages in the list mean that the main page was not shown a second time.
TEST_F(TableroNavegacionTest, TheMonthPageExitEndsTheDashboard)
{
    exec("INSERT INTO DashboardConfig (Id_Entidad) VALUES (5)");
    cuandoSeMuestre("TFrmDashboardPpal",
        [](QWidget *w) { static_cast<TFrmDashboardPpal *>(w)->BtnMes->click(); });
    cuandoSeMuestre("TFrmDashboardPag2",
        [](QWidget *w) { static_cast<TFrmDashboardPag2 *>(w)->BtnSalir->click(); });
    correr();
    EXPECT_TRUE(paginas.Terminado());
    EXPECT_EQ(vistas.size(), 2);
}

} // namespace
