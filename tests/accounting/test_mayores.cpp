// The general ledger and the trial balance on a small chart under two level-1 groups: the lists,
// the running balance, the entry of a detail line, the prints read back from their PDF and the
// trial balance's spreadsheet read back cell by cell.

#include "accounting/mayores.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabmayoresmuestra.h"
#include "accounting/pantalla/frmcontabsumasysaldosmuestra.h"
#include "foundation/frmfechasdesdehasta.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Sends real mouse events through QTest, so the tests reach the screens by their buttons and not
// by calling their methods.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Stores a small chart and five balanced entries; the tests then compare what the ledger and trial
// balance screens show with totals worked out from those entries by hand. Account 11 (Caja) takes
// part in all five, so it is the one used to check order and running balance.
class MayoresTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        // A fatal failure inside the base SetUp leaves just that function, so it is checked here
        // before inserting into a database that may not be ready.
        if (HasFatalFailure())
            return;
        activarEjercicio();
        // Level 1: ACTIVO (no ancestor), PASIVO (ancestor column 0), a deleted one.
        cuenta(1, "10000000", "ACTIVO", "NULL");
        // NULL and 0 both have to count as "no ancestor": the printed trial balance is expected to
        // open a group for ACTIVO and another for PASIVO.
        cuenta(2, "20000000", "PASIVO", "0");
        // State 22 marks the row as deleted. Its child, account 31, is live and has a line, so it
        // shows up in the lists but under no printed group.
        cuenta(3, "30000000", "BORRADA", "NULL", 22);
        cuenta(11, "11100001", "Caja", "1");
        cuenta(12, "11100002", "Banco", "1");
        // Has no lines at all, so it must be missing from the lists and from the spreadsheet.
        cuenta(13, "11100003", "Sin líneas", "1");
        cuenta(21, "21100001", "Proveedores", "2");
        cuenta(31, "31100001", "Huérfana", "3");
        // Debit and credit match in each entry. That is why the ledger's general total must close
        // at the same figure on both sides, 207.50.
        asiento(1, 1, "2026-01-10", { { 11, "100", "0" }, { 21, "0", "100" } });
        asiento(2, 2, "2026-03-05", { { 12, "50.5", "0" }, { 11, "0", "50.5" } });
        asiento(3, 4, "2026-03-05", { { 21, "30", "0" }, { 11, "0", "30" } });
        // Same date, a lower number stored later: it lists before entry 3.
        asiento(4, 3, "2026-03-05", { { 11, "20", "0" }, { 1, "0", "20" } });
        asiento(5, 5, "2026-06-01", { { 31, "7", "0" }, { 11, "0", "7" } });
        // A deleted line and a line of another fiscal year stay out.
        exec("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
             "Id_CuentaContab, ValorDebe, ValorHaber, Estado) VALUES (5, 1, '2026-02-01', 1, 11, "
             "999, 0, 22), (5, 2, '2026-02-01', 1, 11, 888, 0, 20)");
    }
    // padre1 is pasted into the SQL without quotes, so it must be a number or the word NULL. The
    // description is read as UTF-8 for its accents. A new account that should appear in lists
    // needs the default state 20.
    void cuenta(
        qint64 id, const char *codigo, const char *desc, const char *padre1, int estado = 20)
    {
        exec(QStringLiteral("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, "
                            "Descripcion, Imputable, Id_CCPadre1, Estado) VALUES (%1, 5, '%2', "
                            "'%3', TRUE, %4, %5)")
                 .arg(id)
                 .arg(QLatin1String(codigo), QString::fromUtf8(desc), QLatin1String(padre1))
                 .arg(estado));
    }
    // The concept is built from the entry's number, not from its id: the entry with id 4 and
    // number 3 is called "Asiento 3", and the print test looks for that text.
    void asiento(
        qint64 id, qint64 nro, const char *fecha, std::initializer_list<LineaAsiento> lineas)
    {
        asientoEscrito(id, nro, fecha, QStringLiteral("Asiento %1").arg(nro), lineas);
    }
    // The rows of an open query as "col|col|...".
    static QStringList filas(platform::Query &q, const QStringList &columnas)
    {
        // The first letter of the column name picks the format: F is written as an ISO date, T, V
        // and S as amounts, the rest as plain text. NULL gives "-" except in date columns, which
        // are tested first. A new column with one of those initials must hold that kind of value.
        QStringList r;
        // Walks the screen's own query and leaves it past its last row, so a test that needs a
        // current account afterwards has to call locate.
        for (q.first(); !q.eof(); q.next()) {
            QStringList c;
            for (const QString &n : columnas) {
                const platform::Field &f = q.fieldByName(n);
                c << (n.startsWith(u'F') ? FechaAQDate(FechaCampo(q, n)).toString(Qt::ISODate)
                        : f.isNull()     ? QStringLiteral("-")
                        : (n.startsWith(u'T') || n.startsWith(u'V') || n.startsWith(u'S'))
                        ? ImporteCampo(q, n).toString()
                        : f.asString());
            }
            r << c.join(u'|');
        }
        return r;
    }
    // The handler is registered before the button is pressed because it has to act while the dates
    // dialog is on screen. It fills in both dates and submits them with F2; whether the screen
    // takes them is left for the caller to check.
    static void rango(TFrmContabConsultaEjercicio *f, QDate desde, QDate hasta)
    {
        AlMostrarse<TFrmFechasDesdeHasta>([desde, hasta](TFrmFechasDesdeHasta *d) {
            d->DTPckFDesde->setDate(desde);
            d->DTPckFHasta->setDate(hasta);
            QTest::keyClick(d, Qt::Key_F2);
        });
        clic(f->BtnRango);
    }
};

// Follows one screen through four queries: the whole year, a range from March, a refused range and
// a single account. The steps build on each other, since each one starts from the range the
// previous one left.
TEST_F(MayoresTest, TheLedgerListsAccountsWithLinesAndRunsTheBalanceFromZero)
{
    TFrmContabMayoresMuestra f;
    EXPECT_EQ(f.windowTitle(), "Consulta General de Mayores - Ejercicio 2026");
    EXPECT_EQ(f.EdtDesde->text(), "01/01/2026");
    EXPECT_EQ(f.EdtHasta->text(), "31/12/2026");
    // There is nothing to print until a query has brought accounts; the same button is checked
    // again after the query.
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
    clic(f.BtnConsultar);
    // Caja's debit is 100 + 20 = 120; the deleted line of 999 and the line of 888 from another
    // year would show here if they were counted. Its credit is 50.5 + 30 + 7 = 87.5, which leaves
    // 32.5.
    EXPECT_EQ(filas(*f.MyQCuentas, { "CodCuenta", "TtlDebe", "TtlHaber", "TtlSaldo" }),
        (QStringList { "10000000|0|20|-20", "11100001|120|87.5|32.5", "11100002|50.5|0|50.5",
            "21100001|30|100|-70", "31100001|7|0|7" }));
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    EXPECT_EQ(f.LblEstado->text(), "Mayores consultados : 5");

    // Caja: lines of one date in the order of their entry's number.
    ASSERT_TRUE(f.MyQCuentas->locate(QStringLiteral("Id_CuentaContab"), 11));
    // Moving to another account in the list is enough to change the detail's title and its lines;
    // no second query is made.
    EXPECT_EQ(f.GrpDetalle->title(), "Mayor detallado de la cuenta : 11100001 - Caja");
    const QStringList columnas { "Fecha", "NroAsiento", "ValorDebe", "ValorHaber", "Saldo" };
    // The balance adds debit and subtracts credit line by line: 100, then 100 - 50.5 = 49.5, + 20
    // = 69.5, - 30 = 39.5, - 7 = 32.5. The last one must equal the account's balance in the list
    // above.
    EXPECT_EQ(filas(*f.MyQMayoresDet, columnas),
        (QStringList { "2026-01-10|1|100|0|100", "2026-03-05|2|0|50.5|49.5",
            "2026-03-05|3|20|0|69.5", "2026-03-05|4|0|30|39.5", "2026-06-01|5|0|7|32.5" }));

    // From the middle of the year: the balance starts at zero, with a credit.
    rango(&f, QDate(2026, 3, 1), QDate(2026, 12, 31));
    clic(f.BtnConsultar);
    ASSERT_TRUE(f.MyQCuentas->locate(QStringLiteral("Id_CuentaContab"), 11));
    EXPECT_EQ(filas(*f.MyQMayoresDet, columnas),
        (QStringList { "2026-03-05|2|0|50.5|-50.5", "2026-03-05|3|20|0|-30.5",
            "2026-03-05|4|0|30|-60.5", "2026-06-01|5|0|7|-67.5" }));

    // A date outside the year is refused and the range stays.
    MsjGuion guion;
    // The start date belongs to 2025, so the whole change is dropped: the range set before, from
    // 01/03/2026, must still be there.
    rango(&f, QDate(2025, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(f.EdtDesde->text(), "01/03/2026");
    EXPECT_EQ(guion.textos(),
        QStringList {
            "01/12/2025 se encuentra fuera del periodo correspondiente al Ejercicio 2026" });

    // One account chosen: only it.
    clic(f.BtnBorrarRango);
    // Clearing the range goes back to the limits of the fiscal year, not to empty dates.
    EXPECT_EQ(f.EdtDesde->text(), "01/01/2026");
    // The filter is set directly on the form, without the account picker. Proveedores has 30 of
    // debit and 100 of credit, hence -70.
    f.IdCuentaFiltro = 21;
    clic(f.BtnConsultar);
    EXPECT_EQ(filas(*f.MyQCuentas, { "CodCuenta", "TtlSaldo" }), QStringList { "21100001|-70" });
}

// Double-clicking a line of the detail has to open the entry that line belongs to, and closing it
// must leave the ledger as it was.
TEST_F(MayoresTest, ADetailLineOpensItsEntry)
{
    TFrmContabMayoresMuestra f;
    f.show();
    clic(f.BtnConsultar);
    // Banco has a single line, from entry 2, so row 0 of the grid can only be that one.
    ASSERT_TRUE(f.MyQCuentas->locate(QStringLiteral("Id_CuentaContab"), 12));
    ASSERT_EQ(f.MyQMayoresDet->recordCount(), 1);
    QString visto;
    // Reads what the entry's form shows and closes it with reject, so nothing is saved. The text
    // is kept in visto because the form is looked at after it has closed.
    AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *a) {
        visto = a->EdtConcepto->text() + QLatin1Char('|') + a->LblNro->text();
        a->reject();
    });
    // The grid's double click on the line.
    emit f.GrillaDet->doubleClicked(f.GrillaDet->model()->index(0, 0));
    EXPECT_TRUE(visto.startsWith(QStringLiteral("Asiento 2|"))) << visto.toStdString();
    EXPECT_TRUE(visto.contains(QStringLiteral("2"))) << visto.toStdString();
    // The detail still has its line after coming back from the entry.
    EXPECT_EQ(f.MyQMayoresDet->recordCount(), 1);
}

// Prints to PDF files in a temporary folder and compares the text read back from them.
TEST_F(MayoresTest, TheLedgerPrintTotalsEachAccount)
{
    // Declared before the preview and the form so that it is destroyed after them, and the folder
    // still exists while they are in use.
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    TFrmContabMayoresMuestra f;
    clic(f.BtnConsultar);
    // F7 is the print key of the form; it must produce exactly one file.
    QTest::keyClick(&f, Qt::Key_F7);
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte General de Mayores - Período : "
                                              "01/01/2026 hasta 31/12/2026")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ejercicio 2026")));
    // Text taken from a PDF has uneven gaps between columns. Collapsing them lets a whole line be
    // compared with one string.
    QStringList renglones;
    for (const QString &r : texto.split(u'\n'))
        renglones << r.simplified();
    // The print gives code 11100001 as 1.1.1/00/001 and amounts with a decimal comma, unlike the
    // raw values the query tests compare.
    EXPECT_TRUE(renglones.contains(
        QStringLiteral("Total de la Cuenta : 1.1.1/00/001 - Caja 120,00 87,50 32,50")));
    EXPECT_TRUE(renglones.contains(QStringLiteral("1.1.1/00/001 - Caja")));
    // Lines of one date by entry number; zero amounts blank.
    EXPECT_TRUE(renglones.contains(QStringLiteral("05/03/26 3 Asiento 3 20,00 69,50")));
    // A credit of 30 with its debit left blank: the line has one amount and then the balance,
    // 69.50 - 30 = 39.50.
    EXPECT_TRUE(renglones.contains(QStringLiteral("05/03/26 4 Asiento 4 30,00 39,50")));
    // Debits are 120 + 50.5 + 30 + 7 and credits 20 + 87.5 + 100, both 207.50.
    EXPECT_TRUE(renglones.contains(QStringLiteral("Saldo General : 207,50 207,50")));
    // The screen is back on the first account, with its detail.
    EXPECT_EQ(f.MyQCuentas->recNo(), 1);
    // The first account is 10000000, whose one line is the credit of 20 from entry 3.
    EXPECT_EQ(f.MyQMayoresDet->recordCount(), 1);
}

// The screen lists the same five accounts as the ledger, but the print groups them by their
// level-1 ancestor, so its totals cover fewer accounts than the list.
TEST_F(MayoresTest, TheTrialBalanceGroupsItsPrintUnderLevelOneAccounts)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    TFrmContabSumasYSaldosMuestra f;
    EXPECT_EQ(f.windowTitle(), "Consulta General de Sumas y Saldos - Ejercicio 2026");
    clic(f.BtnConsultar);
    EXPECT_EQ(filas(*f.MyQCuentas, { "CodCuenta", "SumasAlDebe", "SumasAlHaber", "Saldo" }),
        (QStringList { "10000000|0|20|-20", "11100001|120|87.5|32.5", "11100002|50.5|0|50.5",
            "21100001|30|100|-70", "31100001|7|0|7" }));

    // Builds the print data on a query of its own, sharing the form's connection and filter, so
    // the groups can be checked without reading the PDF and without moving the screen's list.
    const TSumasYSaldosImpresion datos = [&] {
        platform::Query q(f.MyQCuentas->connection());
        return ArmarSumasYSaldosImpresion(q, f.Filtro());
    }();
    ASSERT_EQ(datos.Grupos.size(), 2u);
    EXPECT_EQ(datos.Grupos[0].Titulo.Descripcion, "ACTIVO");
    EXPECT_EQ(datos.Grupos[1].Titulo.Descripcion, "PASIVO");

    QTest::keyClick(&f, Qt::Key_F7);
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(texto.contains(QStringLiteral("Balance de comprobación de Sumas y Saldos - "
                                              "Período : 01/01/2026 hasta 31/12/2026")));
    QStringList impresos;
    // Keeps the lines that hold an amount, recognised by the decimal comma, and skips those that
    // begin with "Fecha". What is left is the group titles, the accounts and the totals, in
    // printed order.
    for (const QString &r : texto.split(u'\n')) {
        const QString s = r.simplified();
        if (s.contains(QStringLiteral(",")) && !s.startsWith(QStringLiteral("Fecha")))
            impresos << s;
    }
    // Each group title equals the sum of its accounts; the level-1 account's own line, and the
    // account under a deleted level-1 account, are in no group.
    EXPECT_EQ(impresos,
        (QStringList { "1.0.0/00/000 ACTIVO 170,50 87,50 83,00",
            "1.1.1/00/001 Caja 120,00 87,50 32,50", "1.1.1/00/002 Banco 50,50 0,00 50,50",
            "2.0.0/00/000 PASIVO 30,00 100,00 -70,00",
            "2.1.1/00/001 Proveedores 30,00 100,00 -70,00",
            "Totales generales 200,50 187,50 13,00" }));
    // The screen list stays whole.
    EXPECT_EQ(f.MyQCuentas->recordCount(), 5);
}

TEST_F(MayoresTest, TheTrialBalanceSpreadsheetHoldsTheGrid)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("sumas.xlsx"));
    TFrmContabSumasYSaldosMuestra f;
    clic(f.BtnConsultar);
    MsjGuion guion;
    // Answers the file dialog in advance, so it has to come before the click on the export button.
    guion.elegirArchivo(archivo);
    clic(f.BtnExcel);
    ASSERT_TRUE(QFile::exists(archivo));
    const auto celdas = testsupport::readSheetCells(archivo);
    struct Caso
    {
        // Cell in spreadsheet notation: row 1 holds the headings and the accounts start at row 2.
        const char *ref;
        QString valor;
    };
    const Caso casos[] = { { "A1", "Cuenta" }, { "B1", QStringLiteral("Descripción Cuenta") },
        { "C1", "Debe" }, { "D1", "Haber" }, { "E1", "Saldo" }, { "A2", "10000000" },
        { "B2", "ACTIVO" }, { "C2", "0" }, { "D2", "20" }, { "E2", "-20" }, { "A3", "11100001" },
        { "C3", "120" }, { "D3", "87.5" }, { "E3", "32.5" }, { "A6", "31100001" },
        { "B6", QStringLiteral("Huérfana") }, { "E6", "7" } };
    for (const Caso &c : casos) {
        // Stops at the first missing cell, so that an absent cell is reported as such and not as
        // an empty value.
        ASSERT_TRUE(celdas.contains(c.ref)) << c.ref;
        EXPECT_EQ(celdas[c.ref].value, c.valor) << c.ref;
    }
    // Five accounts fill rows 2 to 6, so row 7 must be empty: the export adds no totals line.
    EXPECT_FALSE(celdas.contains(QStringLiteral("A7")));
}

} // namespace
} // namespace pruebas
