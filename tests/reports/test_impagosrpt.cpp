// The unpaid vouchers report and the vouchers with item detail: company totals and the summary
// over every voucher printed, titles, the automatic run over zones and sellers (its order, its
// "Cancelar", its direct prints, denied zones), item lines, and the seven menu commands with
// their first dialog cancelled.

#include "companies/dtmodempresas.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "reports/impagosrpt.h"
#include "reports/marcoreporte.h"
#include "session/comandosmenu.h"
#include "tests/reports/reportes_prueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QRegularExpression>

namespace {

using namespace reportes;
using platform::ScopedHook;
using platform::report::Label;
using platform::report::Report;

// Checks the unpaid vouchers report against a small seeded database, both by building the report
// directly and by running the menu commands that end in it. Direct tests fill a parameter record,
// turn it into a grid description, then call Leer to load the tables and Armar to lay out the
// labels, and only then read the texts. Command tests replace the dialogs with hooks, queue the
// answers to the message boxes, and look at the titles and PDF files gathered by the fixture's
// preview. All of them count on the same few vouchers, so a change to the seed shifts expected
// totals in several tests.
class ImpagosRptTest : public ReportesTest
{
protected:
    // The balances are chosen so that each total is distinct: 100.00 + 25.25 = 125.25 for company
    // 101, 50.00 + 10.00 = 60.00 for 102 and 7.00 for 103, which makes 192.25 in all. A total
    // taken from the wrong group therefore can't pass by chance.
    void sembrarReporte() override
    {
        // Company 101 (zone 1): two unpaid of seller 201 and a paid one; 102 (zone 2): one of
        // each seller; 103 (zone 1): one of seller 202; an unpaid quotation-like type 99 out.
        factura({ 11, 101, "100.00", 13, 2, "2026-03-02", 201 });
        factura({ 12, 101, "25.25", 12, 2, "2026-03-05", 201 });
        // State 1 with a zero balance marks this voucher as paid. Its 80.00 appears nowhere else
        // in the seed, so finding that amount in a report shows that the voucher got in.
        factura({ 13, 101, "0.00", 13, 1, "2026-03-06", 201, 3, kEntidad, "80.00" });
        factura({ 21, 102, "50.00", 13, 2, "2026-03-03", 202 });
        factura({ 22, 102, "10.00", 13, 2, "2026-03-04", 201 });
        factura({ 31, 103, "7.00", 13, 2, "2026-03-07", 202 });
        // Only voucher 11 gets item lines. Vouchers 12 and 13 stay without them, which the detail
        // test needs for its empty heading.
        renglon(1, 11, "A1", "2", "10.50");
        renglon(2, 11, "A2", "3", "1.333", "10");
    }

    // Flattens the laid out report into its label texts in the order they are visited. The tests
    // rely on that order: they find a heading by its index and then look at its neighbours, so the
    // list must not be sorted or stripped of duplicates.
    static QStringList textos(Report &r)
    {
        QStringList t;
        r.visitLabels(0, [&](int, const Label &l, double) { t << l.text; });
        return t;
    }
};

TEST_F(ImpagosRptTest, CompanyTotalsAddTheirBalancesAndTheSummaryCountsEveryVoucherPrinted)
{
    TParametrosImpagos p;
    p.STCIn = SetOfByte { 12, 13 };
    p.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    TReporteGrilla r(DescripcionImpagos(p));
    ASSERT_TRUE(r.Leer());
    r.Armar();
    // The labels exist once Armar has run, so this call has to stay after it.
    const QStringList t = textos(r.Reporte);
    // Company by company, in code order, each followed by the total of its balances.
    const qsizetype a
        = t.indexOf(QRegularExpression(QStringLiteral("^Empresa : 101  Almacén Norte.*")));
    const qsizetype b
        = t.indexOf(QRegularExpression(QStringLiteral("^Empresa : 102  Bazar Sur.*")));
    const qsizetype c = t.indexOf(QRegularExpression(QStringLiteral("^Empresa : 103 .*")));
    // A heading that isn't found gives index -1. These checks stop the test before t[a] could be
    // read with it, and they also prove the order of the companies.
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    ASSERT_GT(c, b);
    EXPECT_TRUE(t[a].contains(QStringLiteral("Mitre 10")));
    // Looks for the first "Total :" label between two headings and returns the labels on both
    // sides of it, joined by a bar, so the check holds whether the amount is visited before or
    // after its caption. With no such label it returns an empty string, and the contains checks
    // then fail.
    const auto totalEntre = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype i = desde; i < hasta; ++i)
            if (t[i] == QStringLiteral("Total :"))
                return t.value(i - 1) + u'|' + t.value(i + 1);
        return QString();
    };
    EXPECT_TRUE(totalEntre(a, b).contains(QStringLiteral("125,25")))
        << totalEntre(a, b).toStdString();
    EXPECT_TRUE(totalEntre(b, c).contains(QStringLiteral("60,00")));
    EXPECT_TRUE(totalEntre(c, t.size()).contains(QStringLiteral("7,00")));
    // On a string list, contains compares whole labels, so this looks for a label that is exactly
    // "80,00" and not for those digits inside a longer text.
    EXPECT_FALSE(t.contains(QStringLiteral("80,00"))); // the paid voucher
    // The group total is also read as a number, for the first row of the first level, which is
    // company 101. This separates an error in the sum from one in the printed format.
    EXPECT_EQ(r.TotalGrupo(0, 0, QStringLiteral("Saldo")),
        TImporte::DesdeTexto(QStringLiteral("125.25")));
    // The summary: five vouchers of three companies, not the last company's one.
    EXPECT_EQ(r.CantidadFinal, 5);
    // The size is asserted first because the next check reads index 2, where the sum of the
    // balances is kept.
    ASSERT_EQ(r.TotalesFinales.size(), 3u);
    EXPECT_EQ(r.TotalesFinales[2], TImporte::DesdeTexto(QStringLiteral("192.25")));
    const qsizetype cant = t.indexOf(QStringLiteral("Cantidad de Comprobantes :"));
    ASSERT_GE(cant, 0);
    // The count is expected in the label visited right after its caption. The next check starts
    // from the same caption, so the grand total must come in the summary and not in a company's
    // block.
    EXPECT_EQ(t.value(cant + 1), QStringLiteral("5"));
    EXPECT_TRUE(t.mid(cant).contains(QStringLiteral("192,25")));
}

TEST_F(ImpagosRptTest, CompanyAndCategoryPartsDisplaceTheSellerFromTheTitlesNotFromTheSql)
{
    // The word for the seller class is asked from the program instead of written here, so the
    // expected titles follow whatever name that class carries.
    const QString vend = GetNombreClaseEmpresa(ClasesEmpresa(QStringLiteral("V"))).trimmed();
    TParametrosImpagos p;
    p.STCIn = TiposVentas;
    p.Vend.IdEmpresa = 201;
    p.Vend.Codigo = QStringLiteral("V1");
    p.Vend.Nombre = QStringLiteral("Vendedor Uno");
    // The seller goes in twice: the Vend record carries the code and name seen in the title, while
    // IdVendedor is the value that reaches the query as F.Id_Vendedor = 201.
    p.IdVendedor = 201;
    p.FDesde = QDateAFecha(QDate(2026, 3, 1));
    p.FHasta = QDateAFecha(QDate(2026, 3, 31));
    TDescripcionGrilla d = DescripcionImpagos(p);
    EXPECT_EQ(d.Titulo,
        QStringLiteral("Reporte Comprobantes Impagos  del ") + vend
            + QStringLiteral(" (V1) Vendedor Uno desde 01/03/2026 al 31/03/2026"));

    // The same parameters are kept and only category and zone are added. Any change in the title
    // therefore comes from these parts, and the seller is still set when the second description is
    // made.
    p.IdCat = 1;
    p.Cat = QStringLiteral("Mayoristas");
    p.IdZona = 1;
    d = DescripcionImpagos(p);
    EXPECT_EQ(d.Titulo,
        QStringLiteral("Reporte Comprobantes Impagos  Categoria ( Mayoristas )  Zona :Z1 desde "
                       "01/03/2026 al 31/03/2026"));
    EXPECT_EQ(d.TituloEtiqueta, d.Titulo);
    // The expanded text has the values in place of the parameters, which lets the test search for
    // the complete conditions.
    const QString sql = d.Niveles[0].Sql.Expandido();
    EXPECT_TRUE(sql.contains(QStringLiteral("(F.Id_Vendedor = 201)"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("(GetIdCategoriaEmpresa(F.Id_Empresa) = 1)")));
    // Zone 1, category 1, seller 201: company 101 only.
    TReporteGrilla r(d);
    // Running the query proves the filters work together. Zone 1 also holds company 103, but its
    // only voucher is of seller 202, so one company is left with vouchers 11 and 12.
    ASSERT_TRUE(r.Leer());
    EXPECT_EQ(r.Tabla(0).Filas.size(), 1u);
    EXPECT_EQ(r.Tabla(1).Filas.size(), 2u);

    // One company: "de" code and name (the label with " - "), no seller part.
    TParametrosImpagos uno;
    uno.STCIn = TiposVentas;
    uno.UnaSolaEmpresa = true;
    uno.E.IdEmpresa = 102;
    uno.E.Codigo = QStringLiteral("102");
    uno.E.Nombre = QStringLiteral("Bazar Sur");
    // The seller's record is copied in on purpose, to show that the title leaves it out when the
    // report is for a single company.
    uno.Vend = p.Vend;
    d = DescripcionImpagos(uno);
    EXPECT_EQ(d.Titulo, QStringLiteral("Reporte Comprobantes Impagos de 102  Bazar Sur"));
    EXPECT_EQ(d.TituloEtiqueta, QStringLiteral("Reporte Comprobantes Impagos de 102 - Bazar Sur"));
}

TEST_F(ImpagosRptTest, BySellerCategoryEachCompanyShowsTheSellerCodeInPlaceOfItsAddress)
{
    // Seller 201 belongs to category 3; the installation asks for sellers by category.
    exec("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria) VALUES "
         "(3, 5, 'Senior')");
    exec("UPDATE Empresas SET Id_Categoria = 3 WHERE Id_Empresa = 201");
    QTemporaryDir programa;
    // Gives the test its own settings file for as long as the object lives. It is declared after
    // the temporary folder, so it is destroyed before it and the settings are closed while the
    // folder still exists.
    struct TIniPropio
    {
        // A member initializer runs before the constructor's body, so this holds the path as it
        // was before the body replaces it.
        QString rutaAnterior = RutaPrograma();
        explicit TIniPropio(const QString &carpeta)
        {
            FijarRutaPrograma(QDir(carpeta).filePath(QStringLiteral("Corvanta")));
            InicializarIni();
        }
        ~TIniPropio()
        {
            // The settings are closed while the temporary path is still in force, and only then is
            // the old path put back.
            FinalizarIni();
            FijarRutaPrograma(rutaAnterior);
        }
    } ini(programa.path());
    ASSERT_TRUE(EscribirIniString(
        IniSeccion, QStringLiteral("UsaVendedoresPorCategoria"), QStringLiteral("SI")));
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> fechas(
        DialogosReportes().RangoFechas, [](const QString &, TDateTime &desde, TDateTime &hasta) {
            desde = QDateAFecha(QDate(2026, 3, 1));
            hasta = QDateAFecha(QDate(2026, 3, 31));
            return true;
        });
    QStringList categorias;
    // The same dialog serves for the seller category and for the company category. The hook tells
    // them apart by how many times it was called: the first call picks category 3 and the second
    // is cancelled.
    ScopedHook<bool(const QString &, quint16 &)> categoria(
        DialogosReportes().CategoriaEmpresa, [&](const QString &titulo, quint16 &id) {
            categorias << titulo;
            if (categorias.size() > 1)
                return false; // no company category
            id = 3;
            return true;
        });
    // Cancelling the zone doesn't stop the command: a report is still expected below, with no zone
    // in its title.
    ScopedHook<bool(qint32 &)> zona(DialogosReportes().Zona, [](qint32 &) { return false; });
    MsjGuion guion;
    // The answers are used in the order they are queued, so they must follow the order in which
    // the command asks.
    guion.responderSi().responderNo(); // by category; ordered by code
    ComandoMenu(QStringLiteral("ActCompImPagosXVendedor"))();
    EXPECT_EQ(categorias,
        (QStringList { QStringLiteral("Seleccione una Categoria de Vendedor"),
            QStringLiteral("Seleccione una Categoria de Empresa") }));
    ASSERT_EQ(vista->archivos.size(), 1);
    EXPECT_EQ(vista->titulos.value(0),
        QStringLiteral("Reporte Comprobantes Impagos  Categoria de Vendedores ( Senior )  desde "
                       "01/03/2026 al 31/03/2026"));
    const QString vend = GetNombreClaseEmpresa(ClasesEmpresa(QStringLiteral("V"))).trimmed();
    const QString pdf = impresion::TextoPdf(vista->archivos[0]);
    // Companies 101 and 102 have vouchers of seller 201; 103 only of seller 202.
    const auto re = [](const QString &patron) { return QRegularExpression(patron); };
    EXPECT_TRUE(
        pdf.contains(re(QStringLiteral("Empresa : 101\\s+Almacén Norte\\s+Rosario\\s+4400001"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(re(QStringLiteral("Empresa : 102\\s+Bazar Sur\\s+Funes\\s+4400002"))));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Corralón Oeste")));
    // One seller code for each of the two companies printed. The word boundary keeps a longer code
    // that begins with V1 from being counted.
    EXPECT_EQ(pdf.count(re(vend + QStringLiteral("\\s*:\\s*V1\\b"))), 2);
    EXPECT_FALSE(pdf.contains(QStringLiteral("Mitre 10"))) << "no address";
    EXPECT_FALSE(pdf.contains(QStringLiteral("Vendedor Uno"))) << "no seller name";
    EXPECT_TRUE(pdf.contains(QStringLiteral("125,25")));
    // The 50.00 is voucher 21 of company 102, which does appear in the report through its voucher
    // 22 of seller 201. The seller filter must therefore act on vouchers and not just on
    // companies.
    EXPECT_FALSE(pdf.contains(QStringLiteral("50,00"))) << "another seller's voucher";
}

TEST_F(ImpagosRptTest, TheAutomaticRunGivesOneReportPerZoneAndSellerWithVouchersInOrder)
{
    const QString vend = GetNombreClaseEmpresa(ClasesEmpresa(QStringLiteral("V"))).trimmed();
    {
        MsjGuion guion;
        // The second answer chooses the output: Yes shows each report on screen, as here, and No
        // sends it straight to the printer, as in the third block.
        guion.responderSi().responderSi();
        ComandoMenu(QStringLiteral("ActCompImPagosXVendedorAuto"))();
        ASSERT_EQ(vista->titulos.size(), 4) << vista->titulos.join(u'\n').toStdString();
        const QString base = QStringLiteral("Reporte Comprobantes Impagos  del ") + vend;
        // The zone is the outer loop and the seller the inner one. Each of the four pairs has a
        // voucher: Z1 with V1 has 11 and 12, Z1 with V2 has 31, Z2 with V1 has 22, and Z2 with V2
        // has 21.
        EXPECT_EQ(vista->titulos[0], base + QStringLiteral(" (V1) Vendedor Uno Zona :Z1"));
        EXPECT_EQ(vista->titulos[1], base + QStringLiteral(" (V2) Vendedor Dos Zona :Z1"));
        EXPECT_EQ(vista->titulos[2], base + QStringLiteral(" (V1) Vendedor Uno Zona :Z2"));
        EXPECT_EQ(vista->titulos[3], base + QStringLiteral(" (V2) Vendedor Dos Zona :Z2"));
        const QString z1v1 = impresion::TextoPdf(vista->archivos[0]);
        EXPECT_TRUE(z1v1.contains(QStringLiteral("125,25")));
        EXPECT_FALSE(z1v1.contains(QStringLiteral("Bazar Sur")));
        EXPECT_EQ(guion.sinGuion(), 0);
    }
    {
        // "Cancelar" while the second report is shown: nothing follows it.
        vista->titulos.clear();
        int vistas = 0;
        // The fixture's preview is replaced in this block to act in the middle of the run. The
        // previous handler is kept and put back afterwards, because this one refers to local
        // variables that end with the block.
        auto anterior = Report::setPreviewHandler([&](Report &, int) {
            if (++vistas == 2)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *p = qobject_cast<QProgressDialog *>(w);
                        p && p->objectName() == QStringLiteral("JvProgressAuto")) {
                        EXPECT_TRUE(p->labelText().contains(QStringLiteral("\"Z1\"")));
                        p->cancel();
                    }
        });
        MsjGuion guion;
        guion.responderSi().responderSi();
        ComandoMenu(QStringLiteral("ActCompImPagosXVendedorAuto"))();
        Report::setPreviewHandler(anterior);
        // Without the cancel this would be four, as in the first block.
        EXPECT_EQ(vistas, 2);
    }
    {
        // Direct prints: a failing printer is told once and every report is still sent.
        int impresos = 0;
        // The handler fails each time with the same text. Four attempts and a single message show
        // that the run goes on after an error and doesn't repeat it.
        auto anterior = Report::setPrintHandler([&](Report &, const QString &, int, QString *e) {
            ++impresos;
            *e = QStringLiteral("La impresora no responde.");
            return false;
        });
        MsjGuion guion;
        guion.responderSi().responderNo();
        ComandoMenu(QStringLiteral("ActCompImPagosXVendedorAuto"))();
        Report::setPrintHandler(anterior);
        EXPECT_EQ(impresos, 4);
        EXPECT_EQ(guion.textos().count(QStringLiteral("La impresora no responde.")), 1);
    }
    {
        // Zones denied to the user: nothing at all.
        vista->titulos.clear();
        const qint64 antes = selectsDtMod();
        // The function that applies permissions is replaced by one that disables the zones action
        // on whatever object it is given, which is how the command finds the zones denied.
        platform::ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, [](QObject *o) {
                for (QAction *a : o->findChildren<QAction *>())
                    if (a->objectName() == QStringLiteral("ActEmpresasZonasDatos"))
                        a->setEnabled(false);
            });
        MsjGuion guion;
        guion.responderSi().responderSi();
        ComandoMenu(QStringLiteral("ActCompImPagosXVendedorAuto"))();
        EXPECT_TRUE(vista->titulos.isEmpty());
        // Just the first question is asked. The second queued Yes stays unused, and the equal
        // count of queries shows that the run stops before reading data.
        EXPECT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(selectsDtMod(), antes);
    }
}

TEST_F(ImpagosRptTest, ItemLinesAreQuantityTimesUnitPriceAndAVoucherWithoutLinesShowsItsHeading)
{
    TParametrosImpagos p;
    p.ConDetalle = true;
    p.STCIn = SetOfByte { 12, 13 };
    // States 1 and 2 let in paid and unpaid vouchers alike, so company 101 gives three rows
    // instead of two.
    p.SECIn = SetOfByte { 1, 2 };
    p.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    p.E.IdEmpresa = 101;
    TReporteGrilla r(DescripcionImpagos(p));
    ASSERT_TRUE(r.Leer());
    r.Armar();
    const QStringList t = textos(r.Reporte);
    // Any chosen state: the paid voucher 13 is there too.
    EXPECT_EQ(r.Tabla(1).Filas.size(), 3u);
    const qsizetype d11
        = t.indexOf(QRegularExpression(QStringLiteral("^Detalle : .*0003-00000011$")));
    const qsizetype d12
        = t.indexOf(QRegularExpression(QStringLiteral("^Detalle : .*0003-00000012$")));
    ASSERT_GE(d11, 0);
    ASSERT_GE(d12, 0);
    // 2 × 10.50 and 3 × 1.333 (the discount is not applied).
    EXPECT_TRUE(t.mid(d11).contains(QStringLiteral("21,00")));
    // 3 × 1.333 is 3.999, printed as 4,00. With the 10 percent taken off it would be about 3,60.
    EXPECT_TRUE(t.mid(d11).contains(QStringLiteral("4,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Artículo A1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Empresa:")));
    // Voucher 12 has no lines: its heading and titles, then the next voucher or the total.
    EXPECT_TRUE(t.mid(d12, 8).contains(QStringLiteral("Código")));
    EXPECT_FALSE(t.mid(d12, 8).contains(QStringLiteral("Artículo A1")));
    EXPECT_TRUE(r.Hijos(2, 1).empty());
    // The total adds the vouchers' balances, 100.00 + 25.25 + 0.00, and not the amounts of the
    // item lines.
    EXPECT_EQ(r.TotalesFinales[2], TImporte::DesdeTexto(QStringLiteral("125.25")));
}

TEST_F(ImpagosRptTest, EachMenuCommandWithItsFirstDialogCancelledRunsNoQuery)
{
    // Both dialogs refuse without touching their arguments, as a user who closes them would.
    ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)> tipos(
        DialogosReportes().TiposEstados,
        [](SetOfByte &, SetOfByte &, bool, bool, bool) { return false; });
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> fechas(
        DialogosReportes().RangoFechas,
        [](const QString &, TDateTime &, TDateTime &) { return false; });
    const char *const comandos[]
        = { "ActCompImpCompro", "ActCompImPagos", "ActCompImpagosTodosLosVendedores",
              "ActCompImPagosXVendedor", "ActCompImPagosXVendedorAuto", "ActCompImprimeConDetalle",
              "ActCompImPagosXVendedorConDetalle" };
    for (const char *c : comandos) {
        SCOPED_TRACE(c);
        const TComandoMenu comando = ComandoMenu(QLatin1String(c));
        ASSERT_TRUE(comando);
        int visibles = 0;
        // Visible top level windows are counted before and after the command, so a progress or
        // report window left open after a cancel makes the test fail.
        for (QWidget *w : QApplication::topLevelWidgets())
            visibles += w->isVisible() ? 1 : 0;
        const qint64 antes = selectsDtMod();
        MsjGuion guion; // the automatic run's first question answers No
        comando();
        EXPECT_EQ(selectsDtMod(), antes);
        EXPECT_TRUE(vista->archivos.isEmpty());
        int despues = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            despues += w->isVisible() ? 1 : 0;
        EXPECT_EQ(despues, visibles);
        // Some commands may ask one question before their first dialog. A second one would mean
        // that the command went on after the cancel.
        EXPECT_LE(guion.pedidos().size(), 1u);
    }
}

} // namespace

// Tries the choice between a single seller and a seller category directly, without a report. Both
// dialog hooks write to the same list, so comparing it with a single title proves which dialog
// came up and that the other did not.
TEST_F(ImpagosRptTest, SellersComeByCategoryOnlyWhereAllowedAndWanted)
{
    exec("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria) VALUES "
         "(3, 5, 'Senior')");
    struct Caso
    {
        bool porCategoria; // the installation works with seller categories
        bool quiereCategoria; // the user's answer to the question
        bool acepta; // the dialog asked is accepted
        const char *dialogo; // the dialog asked
        bool resultado;
    };
    const Caso casos[] = {
        { false, false, true, "Seleccione Vendedor", true },
        { false, false, false, "Seleccione Vendedor", false },
        { true, false, true, "Seleccione Vendedor", true },
        { true, true, true, "Seleccione una Categoria de Vendedor", true },
        { true, true, false, "Seleccione una Categoria de Vendedor", false },
    };
    for (const Caso &c : casos) {
        QStringList dialogos;
        ScopedHook<bool(const QString &, quint16 &)> categoria(
            DialogosReportes().CategoriaEmpresa, [&](const QString &titulo, quint16 &id) {
                dialogos << titulo;
                id = 3;
                return c.acepta;
            });
        ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> codigo(
            DialogosReportes().CodigoEmpresa,
            [&](const QString &titulo, TREmpresa &e, const SetOfClasesEmpresas &clases) {
                dialogos << titulo;
                EXPECT_EQ(clases, ClasesEmpresa(QStringLiteral("V")));
                e.IdEmpresa = 201;
                return c.acepta;
            });
        MsjGuion guion;
        // The question is scripted only where it is expected, and the count of boxes checked below
        // confirms that it isn't asked when the installation doesn't use categories.
        if (c.porCategoria)
            guion.responder(c.quiereCategoria ? QMessageBox::Yes : QMessageBox::No);
        TREmpresa vendedor;
        quint16 idCategoria = 0;
        QString nombreCategoria;
        EXPECT_EQ(ElegirVendedorOCategoria(c.porCategoria, vendedor, idCategoria, nombreCategoria),
            c.resultado)
            << c.dialogo;
        EXPECT_EQ(guion.pedidos().size(), c.porCategoria ? 1u : 0u) << c.dialogo;
        EXPECT_EQ(dialogos, QStringList { QString::fromLatin1(c.dialogo) });
        const bool porCategoria = c.porCategoria && c.quiereCategoria;
        // The hook writes 201 even when it refuses, and the second case still expects 201 there.
        // Callers must therefore go by the returned value and not by whether a seller was filled
        // in.
        EXPECT_EQ(vendedor.IdEmpresa, porCategoria ? 0 : 201) << c.dialogo;
        // The category name is filled in only after the dialog is accepted: the fourth case gives
        // "Senior" and the fifth, cancelled, leaves it empty even though the hook set the id.
        EXPECT_EQ(nombreCategoria, porCategoria && c.acepta ? QStringLiteral("Senior") : QString())
            << c.dialogo;
    }
}
