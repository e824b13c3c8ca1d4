// The balance listings run from their menu commands as a user answers them: one report per
// currency, the side of each balance, the zero-format rule, salesmen, the general balances, the
// check against the vouchers, the dashboard's member and the bank balances; previews go to PDF
// files read back with pdftotext.

#include "accounts/ctacte/saldosctacte.h"
#include "accounts/pantalla/frmbancossaldos.h"
#include "companies/clasesempresa.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmdlgfecha.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include <QDateEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Runs the balance listings over a small set of companies and ledger movements, mostly through
// their menu commands. A test queues the answers and dialog handlers first, then correr runs the
// command and collects the titles and PDF texts of its previews. Where exact rows matter, the
// tests skip the menu: they build the balances with ArmarTmpCCSaldo or ArmarTmpCCSaldoGeneral and
// read the listing's description directly, often through filas. Amounts are signed, positive when
// the company owes and negative when it is owed.
class SaldosCtaCteTest : public CtaCteTest
{
protected:
    void sembrar() override
    {
        // Companies 40, 43 and 44 are updated below but not inserted here, so the base rows have
        // to exist first.
        CtaCteTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Id_Vendedor, Telefono, FechaUltimaOper, Estado) VALUES "
             "(47, 5, 1, 'C47', 'Centavos SA', 'C', 2, 'P', 1, 60, '', '2026-01-02', 20), "
             "(48, 5, 1, 'C48', 'Acreedor SA', 'C', 2, 'P', 1, 61, '', '2026-01-02', 20), "
             "(49, 5, 1, 'A49', 'Anulada SA', 'A', 2, 'P', 1, NULL, '', '2026-01-02', 20), "
             "(60, 5, 1, 'V60', 'Vendedor Uno', 'V', 2, 'P', 1, NULL, '', NULL, 20), "
             "(61, 5, 1, 'V61', 'Vendedor Dos', 'V', 2, 'P', 1, NULL, '', NULL, 20), "
             "(62, 5, 1, 'V62', 'Vendedor Tres', 'V', 2, 'P', 1, NULL, '', NULL, 20), "
             "(70, 5, 1, 'B70', 'Banco Uno', 'B', 2, 'P', 1, NULL, '', NULL, 20), "
             "(71, 5, 1, 'B71', 'Banco Dos', 'B', 2, 'D', 1, NULL, '', NULL, 20)");
        // Together with 47, inserted above, these two make up salesman 60's companies. The date of
        // last operation matters to the verification listing, which leaves out companies without
        // one when every class is asked for.
        exec("UPDATE Empresas SET Id_Vendedor = 60, Telefono = '4444-1111', "
             "FechaUltimaOper = '2026-01-02' WHERE Id_Empresa IN (40, 44)");
        exec("UPDATE Empresas SET FechaUltimaOper = '2026-01-02' WHERE Id_Empresa = 43");
    }
    void SetUp() override
    {
        CtaCteTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before using a half-prepared database.
        if (HasFatalFailure())
            return;
        InicializarClasesEmpresa(kEntidad);
        ASSERT_TRUE(m_dir.isValid());
        // A user kept to the current entity.
        m_usuario = UsuarioActual;
        // UsuarioActual is shared by the whole process; the copy just taken lets TearDown undo
        // this change.
        UsuarioActual.FiltraSisXEntActiva = true;
        // Customer 40 owes 100 in pesos up to June (a later debit, an annulled one and another
        // entity's are not counted); 47 owes 0.004; 48 is owed 250; 44 owes 30 in dollars; the
        // annulled company 49 owes 5; supplier 43 is owed 80.
        mov(1, 40, "2026-03-01", "120");
        // 120 - 20 gives the 100 owed at the end of June. The 50 of July raises it to 150 in
        // listings without a date limit.
        mov(2, 40, "2026-04-01", "-20");
        mov(3, 40, "2026-07-15", "50");
        mov(4, 40, "2026-03-02", "500", 'P', 3);
        mov(5, 40, "2026-03-03", "1000", 'P', 20, 6);
        mov(6, 47, "2026-03-01", "0.004");
        mov(7, 48, "2026-03-01", "-250");
        mov(8, 44, "2026-03-01", "30", 'D');
        mov(9, 49, "2026-03-01", "5");
        mov(10, 43, "2026-03-01", "-80");
        // Bank 70 stands at -900. Bank 71 gets no movement, so the bank window has a row with an
        // empty balance to show.
        mov(11, 70, "2026-05-01", "-900");
    }

    void TearDown() override
    {
        // Without this the entity filter set in SetUp would carry over into the tests that run
        // afterwards.
        UsuarioActual = m_usuario;
        CtaCteTest::TearDown();
    }

    // Adds one ledger row. `id` serves as row key, voucher id and voucher number at once, so it
    // must not repeat within a test. The defaults give a live peso row of entity 5; state 3 stands
    // for an annulled one.
    void mov(qint64 id, qint64 empresa, const char *fecha, const char *importe, char divisa = 'P',
        int estado = 20, qint64 entidad = 5)
    {
        exec(QStringLiteral(
            "INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Fecha, Concepto, Divisa, "
            "Cotizacion, Importe, Estado) VALUES "
            "(%1, %2, 1, 1, %1, 12, '3', '%1', %3, '%4', 'Mov', '%5', 1, %6, %7)")
                 .arg(id)
                 .arg(entidad)
                 .arg(empresa)
                 .arg(QLatin1String(fecha))
                 .arg(QChar::fromLatin1(divisa))
                 .arg(QLatin1String(importe))
                 .arg(estado));
    }

    // Answers the date dialog with the day, then runs `despues` on the next dialog.
    static void fecha(QDate dia)
    {
        // The handler runs later, when the dialog appears, so the day is captured by value: the
        // parameter is gone by then.
        AlMostrarse<TFrmDlgFecha>([dia](TFrmDlgFecha *d) {
            d->DtTmPckFecha->setDate(dia);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    // Picks the class by its name in the class dialog.
    static void clase(const char *nombre)
    {
        // Only the pointer is captured, so the name must outlive this call; the tests pass string
        // literals.
        AlMostrarse<TFrmClaseEmpresa>([nombre](TFrmClaseEmpresa *c) {
            QListView *lista = c->DBLkpLBoxClaseEmpresa;
            // Searches the column that the list displays, from its first row, and stops at the
            // first exact match. The result has one entry or none, and the assertion reports a
            // class that is missing.
            const QModelIndexList i
                = lista->model()->match(lista->model()->index(0, lista->modelColumn()),
                    Qt::DisplayRole, QString::fromUtf8(nombre), 1, Qt::MatchExactly);
            ASSERT_EQ(i.size(), 1) << nombre;
            lista->setCurrentIndex(i.first());
            QTest::keyClick(c, Qt::Key_F2);
        });
    }
    // Runs the command; the PDF texts of its previews by title.
    std::map<QString, QString> correr(const char *comando)
    {
        // Has to exist before the command runs, to catch its previews. The growing number gives
        // each run its own path, so the files of one run do not mix with those of another.
        impresion::VistaAPdf vista(m_dir.filePath(QString::number(++m_corridas)));
        ComandoMenu(QLatin1String(comando))();
        // The map sorts by title and would keep one text for two equal titles; m_titulos keeps the
        // titles in the order of the previews.
        std::map<QString, QString> r;
        for (int i = 0; i < vista.archivos.size(); ++i)
            r[vista.titulos[i]] = impresion::TextoPdf(vista.archivos[i]);
        m_titulos = vista.titulos;
        return r;
    }
    // The rows of a listing, the columns joined by "|".
    static QStringList filas(TDescripcionGrilla d, const QStringList &campos)
    {
        // Reads the rows without laying out or printing a report, so a test can compare exact
        // values instead of searching PDF text.
        TReporteGrilla r(std::move(d));
        r.Leer();
        QStringList f;
        const TTablaGrilla &t = r.Tabla(0);
        for (int i = 0; i < int(t.Filas.size()); ++i) {
            QStringList c;
            for (const QString &campo : campos) {
                const TValorGrilla &v = t.Valor(i, campo);
                // Amounts are written with two decimals and a point, rounding halves away from
                // zero, so 0.004 reads "0.00". Other values use the listing's own text, trimmed of
                // padding.
                c << (std::holds_alternative<TImporte>(v)
                        ? std::get<TImporte>(v).toString(2, TModoRedondeo::MitadAlejandoseDeCero)
                        : t.Texto(i, campo).trimmed());
            }
            f << c.join(u'|');
        }
        return f;
    }

    // QTemporaryDir removes the folder and its PDFs when the fixture is destroyed, after each
    // test.
    QTemporaryDir m_dir;
    TRUsuario m_usuario;
    int m_corridas = 0;
    // Titles of the last correr, in preview order; empty when the command gave no report.
    QStringList m_titulos;
};

TEST_F(SaldosCtaCteTest, DebitAndCreditBalancesGiveOneReportPerCurrency)
{
    struct Caso
    {
        const char *comando;
        QStringList titulos;
        bool variasDivisas;
        // In the PDF of the first report, and not in it.
        QStringList estan, faltan;
    };
    // The texts are looked up in the first report only. For the debit case that is the dollar one,
    // so Cuarenta SA, who owes pesos, must be absent from it.
    const Caso casos[] = {
        { "ActEmpCtaCteSaldosAlDebe",
            { "Saldos al Debe al 30-06-2026 de Clase Cliente en DOLARES",
                "Saldos al Debe al 30-06-2026 de Clase Cliente en PESOS" },
            true, { "Dolares SA", "30,00", "Cantidad de Empresas :" },
            { "Cuarenta SA", "Centavos SA" } },
        { "ActEmpCtaCteSaldosAlHaber",
            { "Saldos al Haber al 30-06-2026 de Clase Cliente en PESOS" }, false,
            // The credit as its magnitude; the company that owes 0.004 is no balance.
            { "Acreedor SA", "250,00" }, { "-250", "Centavos SA", "Cuarenta SA", "Proveedor SA" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.comando);
        MsjGuion guion;
        // The answer, the date and the class are all prepared before correr, because the command
        // asks for them while it runs.
        guion.responderSi(); // ordered by name
        fecha(QDate(2026, 6, 30));
        clase("Cliente");
        const auto pdf = correr(c.comando);
        EXPECT_EQ(m_titulos, c.titulos);
        // The notice about several currencies must appear when there is more than one report and
        // stay away when there is one.
        EXPECT_EQ(guion.textos().contains(QStringLiteral(
                      "Se encontraron movimientos en distintas divisas.\nPor esta razón se "
                      "generará un informe por cada una de estas.")),
            c.variasDivisas)
            << guion.textos().join(u'|').toStdString();
        ASSERT_FALSE(pdf.empty());
        const QString texto = pdf.at(c.titulos.first());
        for (const QString &s : c.estan)
            EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
        for (const QString &s : c.faltan)
            EXPECT_FALSE(texto.contains(s)) << s.toStdString();
    }

    // The pesos debit report: 40 at 100 (the later, annulled and other entity's rows left out).
    TParamSaldosCtaCte p;
    p.Hasta = CodificarFecha(2026, 6, 30);
    // Works out the balances that the description then lists, so it is called again below after p
    // changes.
    ArmarTmpCCSaldo(p);
    // The larger balance comes first; by name, Anulada SA would precede Cuarenta SA. Company 47 is
    // missing because its 0.004 does not count as a balance.
    EXPECT_EQ(filas(DescripcionSaldosDebeHaber(p, QStringLiteral("P"), QStringLiteral("t")),
                  { "Codigo", "Saldo" }),
        QStringList({ "C40|100.00", "A49|5.00" }));
    // Without a date every row counts; one class only.
    p.Hasta = 0;
    p.Clases = ClasesEmpresa(QStringLiteral("C"));
    ArmarTmpCCSaldo(p);
    EXPECT_EQ(filas(DescripcionSaldosDebeHaber(p, QStringLiteral("P"), QStringLiteral("t")),
                  { "Codigo", "Saldo" }),
        QStringList({ "C40|150.00" }));
}

// The same listing reached in two ways: from the menu, which asks for date and class, and from the
// dashboard's function, which receives the classes and asks for neither.
TEST_F(SaldosCtaCteTest, ClassesAndTheDashboardMember)
{
    // One class chosen from the menu: its name in the title, only its companies.
    {
        MsjGuion guion;
        guion.responderNo(); // by balance
        fecha(QDate(2026, 6, 30));
        clase("Proveedor");
        const auto pdf = correr("ActEmpCtaCteSaldosAlHaber");
        EXPECT_EQ(m_titulos,
            QStringList({ "Saldos al Haber al 30-06-2026 de Clase Proveedor en PESOS" }));
        ASSERT_EQ(pdf.size(), 1u);
        EXPECT_TRUE(pdf.begin()->second.contains(QStringLiteral("Proveedor SA")));
        EXPECT_FALSE(pdf.begin()->second.contains(QStringLiteral("Acreedor SA")));
    }
    struct Caso
    {
        bool alDebe;
        const char *clases;
        QStringList titulos;
        bool variasDivisas;
    };
    // An empty set of classes behaves like "*". Supplier 43 is in credit, so class P has no debit
    // report, and the banks have a balance in one currency, so their title names none.
    const Caso casos[] = {
        // "Todos": every class, no date limit; the currency only when there are several.
        { true, "*", { "Saldos al Debe en DOLARES", "Saldos al Debe en PESOS" }, true },
        { true, "", { "Saldos al Debe en DOLARES", "Saldos al Debe en PESOS" }, true },
        { true, "CB", { "Saldos al Debe en DOLARES", "Saldos al Debe en PESOS" }, true },
        { true, "P", {}, false },
        { false, "B", { "Saldos al Haber" }, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.clases) + (c.alDebe ? " debe" : " haber"));
        MsjGuion guion;
        guion.responderSi();
        impresion::VistaAPdf vista(m_dir.filePath(QString::number(++m_corridas)));
        ImprimirCtaCteSaldosDebeHaberDashboard(
            c.alDebe, ClasesEmpresa(QString::fromLatin1(c.clases)));
        EXPECT_EQ(vista.titulos, c.titulos);
        // One message in each run, plus the notice when the balances fall into several currencies.
        EXPECT_EQ(guion.textos().size(), c.variasDivisas ? 2 : 1)
            << guion.textos().join(u'|').toStdString();
        // The 900 of Banco Uno is stored as -900 and must print as a plain magnitude.
        if (!c.alDebe) {
            ASSERT_EQ(vista.archivos.size(), 1);
            const QString texto = impresion::TextoPdf(vista.archivos.first());
            EXPECT_TRUE(texto.contains(QStringLiteral("Banco Uno"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("900,00")));
        }
    }
}

TEST_F(SaldosCtaCteTest, PerSalesmanAndGroupedBySalesman)
{
    // Salesman 60: 40 (100 in pesos) and 44 (30 in dollars) and 47 (0.004); salesman 61: 48
    // (a credit only); salesman 62: nobody.
    {
        MsjGuion guion;
        // By name; all salesmen; preview.
        guion.responderSi().responderSi().responderSi();
        fecha(QDate(2026, 6, 30));
        const auto pdf = correr("ActEmpCtaCteSaldosAlDebePorVendedor");
        // One report for each currency of salesman 60. Salesman 61 has just a company in credit
        // and 62 has no companies, so neither gets a debit report.
        EXPECT_EQ(m_titulos,
            QStringList({ "Saldos al Debe al 30-06-2026 en DOLARES\n Vendedor : V60 - Vendedor "
                          "Uno",
                "Saldos al Debe al 30-06-2026 en PESOS\n Vendedor : V60 - Vendedor Uno" }));
        ASSERT_EQ(pdf.size(), 2u);
        // The map is sorted by title and "DOLARES" comes before "PESOS", so the last entry is the
        // peso report.
        const QString pesos = pdf.rbegin()->second;
        EXPECT_TRUE(pesos.contains(QStringLiteral("Cuarenta SA"))) << pesos.toStdString();
        EXPECT_FALSE(pesos.contains(QStringLiteral("Centavos SA")));
    }
    {
        // One salesman asked for.
        MsjGuion guion;
        // The No to all salesmen is what brings up the company dialog, titled "Vendedor" here, to
        // pick one.
        guion.responderSi().responderNo().responderSi();
        fecha(QDate(2026, 6, 30));
        AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Vendedor"));
            dialogos::Completar(c->JvEditCod, QStringLiteral("V61"));
            QTest::keyClick(c->JvEditCod, Qt::Key_Return);
            QTest::keyClick(c, Qt::Key_F2);
        });
        correr("ActEmpCtaCteSaldosAlDebePorVendedor");
        // V61's company 48 is owed 250, so there is no debit balance to list and no preview
        // appears.
        EXPECT_TRUE(m_titulos.isEmpty()) << m_titulos.join(u'|').toStdString();
    }
    {
        // This command asks no question about order or salesman, so the date is all that is
        // prepared.
        MsjGuion guion;
        fecha(QDate(2026, 6, 30));
        const auto pdf = correr("ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores");
        EXPECT_EQ(m_titulos,
            QStringList({ "Saldos al Debe al 30-06-2026 por Vendedores en DOLARES",
                "Saldos al Debe al 30-06-2026 por Vendedores en PESOS" }));
    }
    TParamSaldosCtaCte p;
    p.Hasta = CodificarFecha(2026, 6, 30);
    // Grouping turns each row into a salesman, whose code takes the place of the company's. V60
    // shows the 100 of company 40; the 30 of 44 belongs to the dollar listing, and A49 has no
    // salesman to appear under.
    p.AgrupadoXVendedores = true;
    ArmarTmpCCSaldo(p);
    EXPECT_EQ(filas(DescripcionSaldosDebeHaber(p, QStringLiteral("P"), QStringLiteral("t")),
                  { "Codigo", "Saldo" }),
        QStringList({ "V60|100.00" }));
    // No salesman at all.
    exec("UPDATE Empresas SET Clase = 'C' WHERE Clase = 'V'");
    MsjGuion guion;
    // The update above leaves no company of class V, so the command must end with its message
    // instead of a report.
    guion.responderSi().responderSi();
    fecha(QDate(2026, 6, 30));
    correr("ActEmpCtaCteSaldosAlDebePorVendedor");
    EXPECT_EQ(guion.textos().last(), QStringLiteral("No se encuentran vendedores disponibles"));
}

// Here the currencies share one report, told apart by their abbreviation, with debit and credit in
// separate columns.
TEST_F(SaldosCtaCteTest, GeneralBalancesInTwoColumns)
{
    MsjGuion guion;
    guion.responderNo(); // without annulled companies
    fecha(QDate(2026, 6, 30));
    clase("Cliente");
    const auto pdf = correr("ActEmpCtaCteImpSaldosGenerales");
    const QString titulo = QStringLiteral(
        "Saldos Generales de Ctas Ctes Sin Anuladas al 30/06/2026 de Clase Cliente");
    EXPECT_EQ(m_titulos, QStringList({ titulo }));
    ASSERT_EQ(pdf.size(), 1u);
    const QString texto = pdf.at(titulo);
    EXPECT_FALSE(texto.contains(QStringLiteral("Proveedor SA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("U$S")));

    // Each balance in its column, credits as magnitudes, with the sums of both.
    ArmarTmpCCSaldoGeneral(CodificarFecha(2026, 6, 30), ClasesEmpresa(QStringLiteral("*")), true);
    // Columns 5 and 6 are the debit and the credit; a row fills one and leaves the other blank.
    TReporteGrilla r(DescripcionSaldosGenerales(QStringLiteral("t")));
    ASSERT_TRUE(r.Leer());
    QStringList f;
    const TTablaGrilla &t = r.Tabla(0);
    for (int i = 0; i < int(t.Filas.size()); ++i)
        f << t.Texto(i, QStringLiteral("Codigo")).trimmed() + u'|'
                + r.TextoCelda(0, i, r.Columnas(0)[5]) + u'|' + r.TextoCelda(0, i, r.Columnas(0)[6])
                + u'|' + t.Texto(i, QStringLiteral("DivisaAbrev"));
    // The rows come by company name, from Acreedor SA to Proveedor SA. Unlike the debit listing,
    // this one keeps company 47, whose 0.004 prints as 0,00; Banco Dos has no movements and is
    // absent.
    EXPECT_EQ(f,
        QStringList({ "C48||250,00|$", "A49|5,00||$", "B70||900,00|$", "C47|0,00||$",
            "C40|100,00||$", "D44|30,00||U$S", "P43||80,00|$" }));
    r.Armar();
    r.Reporte.visitLabels(0, [](int, const auto &, double) {}); // lays the pages out
    EXPECT_EQ(r.CantidadFinal, 7);
    ASSERT_EQ(r.TotalesFinales.size(), 2u);
    // 5 + 0.004 + 100 + 30 = 135.004: pesos and dollars are added as plain numbers, and the
    // thousandths survive in the total although the cells show two decimals.
    EXPECT_EQ(r.TotalesFinales[0].toString(2), QStringLiteral("135.004"));
    // 250 + 900 + 80 = 1230, the credits as magnitudes.
    EXPECT_EQ(r.TotalesFinales[1].toString(2), QStringLiteral("1230.00"));

    // Nothing at a date before every movement.
    guion.limpiar();
    // The script was cleared first, so the last message read below belongs to this run.
    guion.responderSi();
    fecha(QDate(2020, 1, 1));
    clase("Cliente");
    correr("ActEmpCtaCteImpSaldosGenerales");
    EXPECT_TRUE(m_titulos.isEmpty());
    EXPECT_EQ(guion.textos().last(), QStringLiteral("Consulta sin Resultado."));
}

TEST_F(SaldosCtaCteTest, TheLedgerAgainstTheVouchersCountsOnlyTheEntitysLiveRows)
{
    // 40: ledger 150 of the entity (neither the annulled 500 nor entity 6's 1000), an unpaid
    // invoice of 120 and an unpaid purchase of 10; a paid one and one of entity 6 do not count.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Empresa, Saldo, "
         "Estado) VALUES (900, 5, 12, 40, 120, 2), (901, 5, 26, 40, 10, 2), "
         "(902, 5, 12, 40, 70, 20), (903, 6, 12, 40, 40, 2), (904, 5, 12, 48, 0, 2)");
    // The difference is the ledger less both voucher balances: 150 - 120 - 10 = 20 for C40. With
    // no unpaid vouchers it equals the ledger, as for D44. There is no date limit, so the July
    // debit counts, and the rows go from the largest ledger balance to the smallest.
    const QStringList esperado { "C40|150.00|120.00|10.00|20.00", "D44|30.00|0.00|0.00|30.00",
        "C47|0.00|0.00|0.00|0.00", "C48|-250.00|0.00|0.00|-250.00" };
    EXPECT_EQ(filas(DescripcionVerificacionSaldos(ClasesEmpresa(QStringLiteral("C"))),
                  { "Codigo", "Saldo", "SaldoVentas", "SaldoCompras", "Diferencia" }),
        esperado);

    // From the menu; a zero difference prints empty.
    MsjGuion guion;
    clase("Cliente");
    const auto pdf = correr("ActEmpCtaCteVerifSaldoCteCtaVsCompro");
    ASSERT_EQ(
        m_titulos, QStringList({ "Reporte Verificacion Saldo Cta Contra Saldo Comprobantes" }));
    const QString texto = pdf.begin()->second;
    // The PDF writes the decimal comma, so C40's difference is looked up as "20,00" and not as the
    // "20.00" that filas gives.
    for (const char *s : { "Cuarenta SA", "Acreedor SA", "20,00" })
        EXPECT_TRUE(texto.contains(QLatin1String(s))) << s << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Proveedor SA")));
    // Every class, with the companies that have a date of last operation.
    EXPECT_EQ(
        filas(DescripcionVerificacionSaldos(ClasesEmpresa(QStringLiteral("*"))), { "Codigo" }),
        QStringList({ "C40", "D44", "A49", "C47", "P43", "C48" }));

    // Cancelling the class ends it without a report.
    guion.limpiar();
    // Escape is the only input here, and no message may follow it either.
    AlMostrarse<TFrmClaseEmpresa>([](TFrmClaseEmpresa *c) { QTest::keyClick(c, Qt::Key_Escape); });
    correr("ActEmpCtaCteVerifSaldoCteCtaVsCompro");
    EXPECT_TRUE(m_titulos.isEmpty());
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(SaldosCtaCteTest, BankBalancesBeforeADate)
{
    // A second movement, ten days into May, lets the dates below fall on it, after it and before
    // it.
    mov(12, 70, "2026-05-10", "100");
    qint64 mostrada = 0;
    platform::ScopedHook cta(ServiciosExternosEmpresas().MostrarCtaCteEmpresa,
        [&](const TREmpresa &e) { mostrada = e.IdEmpresa; });
    MsjGuion guion;
    AlMostrarse<TFrmBancosSaldosGenerales>([&](TFrmBancosSaldosGenerales *f) {
        // Walks the window's own query from first to last row, so a call after a date change sees
        // what the user would see. It leaves the query on the first row.
        auto saldos = [f] {
            QStringList r;
            platform::Query *q = f->MyQBancos;
            for (q->first(); !q->eof(); q->next())
                r << TextoCampo(*q, "Codigo").trimmed() + u'|' + TextoCampo(*q, "DivisaAbrev")
                        + u'|' + q->fieldByName(QStringLiteral("SaldoAFecha")).displayText();
            q->first();
            return r;
        };
        // Changing the date is enough to recalculate the balances; no button is pressed.
        f->DtPckFecha->setDate(QDate(2026, 5, 10));
        // The day itself is not before the date.
        EXPECT_EQ(saldos(), QStringList({ "B71|U$S|", "B70|$|-900,00" }));
        f->DtPckFecha->setDate(QDate(2026, 5, 11));
        // From the 11th the 100 counts: -900 + 100 = -800.
        EXPECT_EQ(saldos(), QStringList({ "B71|U$S|", "B70|$|-800,00" }));
        f->DtPckFecha->setDate(QDate(2026, 5, 1));
        // The 900 is dated 1 May itself, so nothing comes before the date, and the balance is
        // empty rather than zero.
        EXPECT_EQ(saldos(), QStringList({ "B71|U$S|", "B70|$|" }));
        // The button acts on the current row. The last saldos call left it on B71, so moving to
        // the last row is what makes the account shown that of bank 70.
        f->MyQBancos->last();
        QTest::mouseClick(f->BtnVerCtaCte, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActBancosSaldosGrales"))();
    EXPECT_EQ(mostrada, 70);
}

} // namespace
} // namespace pruebas
