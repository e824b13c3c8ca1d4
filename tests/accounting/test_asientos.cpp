// Journal entries: the store of a new entry (number, lines and voucher links in one unit), its
// changes and deletion, the editor driven as a user would and the entry list with its report.

#include "accounting/asientos.h"
#include "accounting/cuentascontables.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabasientosmuestra.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "foundation/frmfechasdesdehasta.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/vouchers/listado_prueba.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <string>
#include <thread>
#include <vector>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fixture for the entry tests: the company database with fiscal year 2026 active and the model
// chart of accounts generated. The helpers build entries in memory and write bare vouchers, so
// each test decides for itself what gets stored and through which call.
class AsientosTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run against a database that may not be ready.
        if (HasFatalFailure())
            return;
        // This creates the settings row and makes year 1 the active one. prox() reads its counter
        // from that table, so it has to run before any test stores an entry.
        activarEjercicio();
        MsjGuion guion;
        ASSERT_TRUE(GenerarPlanDeCuentasModelo());
    }
    qint64 cuenta(const char *codigo)
    {
        // Takes the full seven-digit code of the model chart. The padding of short codes belongs
        // to the editor and does not happen here.
        return entero(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = "
                                     "'%1'")
                          .arg(QLatin1String(codigo)));
    }
    // Builds an entry without storing it, from tuples of account code, debit and credit. It does
    // not check the balance, so a test can also prepare an unbalanced entry. Each code is looked
    // up in the database, which means it must be called on the test's own thread.
    TAsientoConDetalle asiento(const char *concepto,
        std::initializer_list<std::tuple<const char *, const char *, const char *>> renglones)
    {
        TAsientoConDetalle a;
        // A fixed day inside fiscal year 2026; tests that need another date change it afterwards.
        a.A.Fecha = CodificarFecha(2026, 3, 10);
        a.A.Concepto = QString::fromUtf8(concepto);
        for (const auto &[codigo, debe, haber] : renglones)
            a.Agregar(cuenta(codigo), imp(debe), imp(haber));
        return a;
    }
    // The least a voucher needs to be linked to an entry: type 13, its id as its number, and
    // neither company name nor amounts.
    void factura(qint64 id)
    {
        exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, "
                            "NroPtoVta, NroComprobante, Estado) VALUES (%1, 5, 13, '0001', '%1', "
                            "20)")
                 .arg(id));
    }
    // The number the next entry will take. Comparing it before and after a refused store shows
    // whether a number was used up.
    qint64 prox() { return entero("SELECT ProxNroAsiento FROM ContabDatos"); }
};

TEST_F(AsientosTest, ANewEntryIsNumberedAndStoredWithItsLinksInOneUnit)
{
    factura(70);
    factura(71);
    // The debit of 121 equals the credits 100 + 21, and both vouchers are still free, so nothing
    // stands in the way of the store.
    const TResultadoAsiento r = GrabarAsientoNuevo(
        asiento("Venta",
            { { "1110101", "121", "0" }, { "4110103", "0", "100" }, { "2130101", "0", "21" } }),
        "70,71");
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    EXPECT_EQ(r.NroAsiento, 1);
    EXPECT_EQ(prox(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Id_Ejercicio, Fecha, "
                                   "NroAsiento, Concepto, Divisa) FROM ContabAsientos WHERE "
                                   "Id_Asiento = %1")
                        .arg(r.IdAsiento))
                  .toString(),
        "5|1|2026-03-10|1|Venta|P");
    // Ordering by the detail id shows that the lines keep the order in which they were added. Each
    // line also carries a copy of the header's date.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('|', GetCodigoCuentaContab(Id_CuentaContab), "
                               "ValorDebe, ValorHaber, Fecha) FROM ContabAsientosDetalle WHERE "
                               "Id_Asiento = %1 ORDER BY Id_AsientoDet")
                    .arg(r.IdAsiento)),
        (QStringList { "1110101|121.000000000|0.000000000|2026-03-10",
            "4110103|0.000000000|100.000000000|2026-03-10",
            "2130101|0.000000000|21.000000000|2026-03-10" }));
    EXPECT_EQ(ComprobantesDeAsiento(r.IdAsiento), "70,71");
    EXPECT_TRUE(ComprobanteAsentado(70));

    // A voucher booked already: refused, nothing stored, no number taken.
    factura(72);
    // Voucher 72 is free and 71 belongs to the first entry. Putting the free one first proves that
    // the refusal covers the whole list: 72 must not stay linked because it came earlier.
    const TResultadoAsiento otra = GrabarAsientoNuevo(
        asiento("Otra", { { "1110101", "5", "0" }, { "4110103", "0", "5" } }), "72,71");
    EXPECT_FALSE(otra.Ok);
    EXPECT_EQ(otra.Mensaje,
        "El comprobante " + GetNombreAbrevYNroComprobante(71) + ", ya se encuentra asentado.");
    EXPECT_EQ(prox(), 2);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
    EXPECT_FALSE(ComprobanteAsentado(72));

    // A list that is not of ids never reaches the server.
    EXPECT_FALSE(GrabarAsientoNuevo(asiento("X", { { "1110101", "5", "0" } }), "72) OR (1=1").Ok);
    EXPECT_EQ(prox(), 2);
}

TEST_F(AsientosTest, AFailureInTheMiddleLeavesNothingAndTakesNoNumber)
{
    // The trigger rejects inserts of lines and leaves the other tables alone, so the failure comes
    // in the middle of the store. Whatever was done for the header and the counter by then has to
    // be undone.
    exec("CREATE TRIGGER TrgSinRenglones BEFORE INSERT ON ContabAsientosDetalle FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'renglones rechazados'");
    const TResultadoAsiento r = GrabarAsientoNuevo(
        asiento("Venta", { { "1110101", "10", "0" }, { "4110103", "0", "10" } }), {});
    // The server's own text must reach the caller in the message, so that the user learns why the
    // entry was not stored.
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Mensaje.contains("renglones rechazados")) << r.Mensaje.toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 0);
    // The counter is still at its first number: it goes back together with the rows, so a failed
    // entry leaves no gap in the numbering.
    EXPECT_EQ(prox(), 1);

    // Lines beyond what an entry holds are refused before anything runs.
    TAsientoConDetalle lleno;
    for (int i = 0; i < TAsientoConDetalle::MaxRenglones; ++i)
        ASSERT_TRUE(lleno.Agregar(cuenta("1110101"), imp("1"), {}));
    // With 255 lines in place the next one returns false and the count stays at 255. Callers have
    // to look at the result, since a line that does not fit is not added.
    EXPECT_FALSE(lleno.Agregar(cuenta("1110101"), imp("1"), {}));
    EXPECT_EQ(lleno.Renglones(), 255);
}

TEST_F(AsientosTest, ChangingAnEntryMovesItsLinesAndDeletingItFreesItsVouchers)
{
    factura(70);
    const TResultadoAsiento r = GrabarAsientoNuevo(
        asiento("Venta", { { "1110101", "10", "0" }, { "4110103", "0", "10" } }), "70");
    ASSERT_TRUE(r.Ok);
    TAsientoConDetalle a;
    // The change starts from the loaded entry because that brings the stored ids along, and the
    // save needs them to know which entry it is changing.
    ASSERT_TRUE(CargarAsiento(r.IdAsiento, a));
    EXPECT_EQ(a.Renglones(), 2);
    a.A.Fecha = CodificarFecha(2026, 4, 2);
    a.A.Concepto = QStringLiteral("Venta corregida");
    // Both sides move from 10 to 12, which keeps the entry balanced.
    a.AAD[0].ValorDebe = imp("12");
    a.AAD[1].ValorHaber = imp("12");
    ASSERT_TRUE(GrabarCambiosAsiento(a).Ok);
    // The test changed the date in the header alone, yet both live lines show it: saving passes
    // the header's date on to the lines.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Fecha, ValorDebe + ValorHaber) FROM "
                                     "ContabAsientosDetalle WHERE Id_Asiento = %1 AND Estado = 20")
                          .arg(r.IdAsiento)),
        (QStringList { "2026-04-02|12.000000000", "2026-04-02|12.000000000" }));
    // The two lines as they were before the change stay in the table with state 22 beside the two
    // new ones with state 20. A query over the lines has to filter by state or it would count both
    // sets.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientosDetalle WHERE Estado = 22"), 2);
    EXPECT_EQ(GetNroAsiento(r.IdAsiento), 1) << "keeps its number";
    // Deleting the entry also releases its link, so voucher 70 can be booked again.
    EXPECT_TRUE(EliminarAsiento(r.IdAsiento));
    EXPECT_FALSE(ComprobanteAsentado(70));
}

// Loading gives back every stored column of the header and of each line, and a header stored
// without a currency reads as pesos.
TEST_F(AsientosTest, LoadingAnEntryReadsBackEveryStoredColumn)
{
    TAsientoConDetalle nuevo
        = asiento("Cobro en dólares", { { "1110101", "7.25", "0" }, { "4110103", "0", "7.25" } });
    // The currency and its rate are set to values unlike the defaults, so a column that the load
    // forgot to read would show up as a difference.
    nuevo.A.Divisa = u'D';
    nuevo.A.CotizacionDivisa = imp("1234.5");
    const TResultadoAsiento r = GrabarAsientoNuevo(nuevo, {});
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();

    TAsientoConDetalle a;
    ASSERT_TRUE(CargarAsiento(r.IdAsiento, a));
    EXPECT_EQ(a.A.IdAsiento, r.IdAsiento);
    EXPECT_EQ(a.A.IdEntidad, entero("SELECT Id_Entidad FROM ContabAsientos"));
    EXPECT_EQ(a.A.IdEjercicio, entero("SELECT Id_Ejercicio FROM ContabAsientos"));
    // The comparison above would also pass with zero on both sides; this line rules that out.
    EXPECT_NE(a.A.IdEjercicio, 0);
    EXPECT_EQ(a.A.Fecha, CodificarFecha(2026, 3, 10));
    EXPECT_EQ(a.A.NroAsiento, r.NroAsiento);
    EXPECT_EQ(a.A.Concepto, QStringLiteral("Cobro en dólares"));
    EXPECT_EQ(a.A.Divisa, u'D');
    EXPECT_EQ(a.A.CotizacionDivisa, imp("1234.5"));
    EXPECT_EQ(a.A.Estado, entero("SELECT Estado FROM ContabAsientos"));
    ASSERT_EQ(a.Renglones(), 2);
    for (int i = 0; i < 2; ++i) {
        const TRAsientoDetalle &d = a.AAD[i];
        EXPECT_NE(d.IdAsientoDet, 0);
        EXPECT_EQ(d.IdEntidad, a.A.IdEntidad);
        EXPECT_EQ(d.IdEjercicio, a.A.IdEjercicio);
        EXPECT_EQ(d.Fecha, a.A.Fecha);
        EXPECT_EQ(d.IdAsiento, r.IdAsiento);
        // The state is compared with the row of the line's own id, which also proves that the id
        // read belongs to a stored line.
        EXPECT_EQ(d.Estado,
            entero(QStringLiteral("SELECT Estado FROM ContabAsientosDetalle "
                                  "WHERE Id_AsientoDet = %1")
                       .arg(d.IdAsientoDet)));
    }
    EXPECT_EQ(a.AAD[0].IdCuentaContab, cuenta("1110101"));
    EXPECT_EQ(a.AAD[0].ValorDebe, imp("7.25"));
    EXPECT_EQ(a.AAD[0].ValorHaber, TImporte());
    EXPECT_EQ(a.AAD[1].IdCuentaContab, cuenta("4110103"));
    EXPECT_EQ(a.AAD[1].ValorHaber, imp("7.25"));

    // The same variable is loaded again while it still holds 'D' from the first load. The 'P'
    // expected below therefore has to be set by the load itself and cannot be a default left
    // untouched.
    exec(QStringLiteral("UPDATE ContabAsientos SET Divisa = NULL WHERE Id_Asiento = %1")
             .arg(r.IdAsiento));
    ASSERT_TRUE(CargarAsiento(r.IdAsiento, a));
    EXPECT_EQ(a.A.Divisa, u'P');
}

TEST_F(AsientosTest, EightWorkstationsTakeEveryEntryNumberOnce)
{
    constexpr int kPuestos = 8;
    constexpr int kPorPuesto = 25;
    // The threads cannot use the fixture's connection, so the entity, the settings row and the
    // year are read here once and handed to the variant of the store that takes a connection and a
    // context.
    detail::TContextoAsiento ctx;
    ctx.IdEntidad = kEntidad;
    ctx.IdContabDato = entero("SELECT Id_ContabDato FROM ContabDatos");
    ctx.IdEjercicio = 1;
    // Built before the threads start, because the account lookup goes through the fixture's
    // connection. The threads share this one entry as a constant.
    const TAsientoConDetalle a
        = asiento("Puesto", { { "1110101", "1", "0" }, { "4110103", "0", "1" } });
    // One slot per workstation, sized in advance: each thread writes its own element and the
    // vector never grows meanwhile, so no lock is needed.
    std::vector<std::string> errores(kPuestos);
    const auto trabajar = [&](int puesto) {
        errores[size_t(puesto)] = AsientosAMano(databaseName(), puesto, ctx, a, kPorPuesto);
    };
    std::vector<std::thread> hilos;
    // The number is copied into each thread, so the loop may move on before the thread has read
    // it.
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back(trabajar, p);
    // The threads hold references to these local variables, and their errors may be read once they
    // have ended, so the joins come before any check.
    for (auto &h : hilos)
        h.join();
    for (int p = 0; p < kPuestos; ++p)
        EXPECT_EQ(errores[size_t(p)], "") << p;
    // 8 workstations times 25 entries must give 200|200|1|200. As many distinct numbers as entries
    // means no repeats, and a range from 1 to 200 with 200 numbers means no gaps.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT NroAsiento), MIN(NroAsiento), "
                    "MAX(NroAsiento)) FROM ContabAsientos")
                  .toString(),
        QStringLiteral("%1|%1|1|%1").arg(kPuestos * kPorPuesto));
    EXPECT_EQ(prox(), kPuestos * kPorPuesto + 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientosDetalle"), 2 * kPuestos * kPorPuesto);
}

// Needs no database: the balance is worked out from the lines in memory, so the account ids 1 and
// 2 are arbitrary. The difference is cut, not rounded: 10.009999999 against 10 leaves 0.009999999,
// which becomes 0.00 and counts as balanced, while rounding would make it 0.01.
TEST(AsientoConDetalle, BalancedOnlyWhenTheDifferenceCutToTwoDecimalsIsZero)
{
    struct Caso
    {
        const char *debe;
        const char *haber;
        bool balanceado;
    };
    const Caso casos[] = {
        { "10", "10", true },
        { "10.001", "10", true }, // below a cent the cut leaves nothing
        { "10.009999999", "10", true },
        { "10.01", "10", false }, // the smallest difference that survives the cut
        { "10", "10.01", false },
        { "0", "0", true },
    };
    for (const Caso &c : casos) {
        TAsientoConDetalle a;
        a.Agregar(1, imp(c.debe), {});
        a.Agregar(2, {}, imp(c.haber));
        EXPECT_EQ(a.Balanceado(), c.balanceado) << c.debe << " " << c.haber;
    }
    // Without lines the difference is also zero, yet the entry does not count as balanced. The
    // case "0" against "0" above passes because it does have lines.
    EXPECT_FALSE(TAsientoConDetalle().Balanceado()) << "sin renglones";
}

// The editor: typing lines as a user would.
class FrmAsientosTest : public AsientosTest
{
protected:
    // Setting the text of a cell's item fires the table's change signal, so the editor checks and
    // completes the line as it does after real typing. The cell must already have an item, because
    // item() returns null otherwise.
    static void tipear(TFrmContabAsientos *f, int fila, int col, const QString &texto)
    {
        f->Grilla->item(fila, col)->setText(texto);
    }
};

TEST_F(FrmAsientosTest, TheEditorStoresOnlyABalancedEntryOfImputableAccountsInTheYear)
{
    MsjGuion guion;
    // A single yes is scripted. It has to last until the second F9, so the first one, with the
    // date outside the year, must be refused before the question is asked.
    guion.responderSi(); // "Seguro de generar un nuevo Asiento ?."
    // The steps are registered first and run when the form appears; IngresarAsientos further down
    // opens it and does not return until they have closed it.
    AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *f) {
        f->EdtFecha->setDate(QDate(2026, 5, 4));
        f->EdtConcepto->setText(QStringLiteral("Aporte"));
        EXPECT_FALSE(f->BtnTerminar->isEnabled());
        // Unknown, then not imputable: refused in the cell.
        tipear(f, 0, TFrmContabAsientos::ColCuenta, "9");
        // The code is filled with zeros on the right: 1 becomes 1000000, the heading ACTIVO, which
        // exists but takes no entries. The refused text leaves the line uncounted.
        tipear(f, 0, TFrmContabAsientos::ColCuenta, "1");
        EXPECT_EQ(f->Renglones(), 0);
        // A short code is padded: 111010 + 1 -> Caja Central.
        tipear(f, 0, TFrmContabAsientos::ColCuenta, "1110101");
        EXPECT_EQ(f->Renglones(), 1);
        EXPECT_EQ(f->Grilla->item(0, TFrmContabAsientos::ColDescripcion)->text(), "Caja Central");
        // An accepted account moves the cursor on to the debit, ready for the amount.
        EXPECT_EQ(f->Grilla->currentColumn(), TFrmContabAsientos::ColDebe);
        tipear(f, 0, TFrmContabAsientos::ColHaber, "3");
        // The credit of 3 typed just before has to disappear, since a line holds one side and the
        // last one typed wins. The third decimal is cut, so 100,509 gives 100,50 and not 100,51.
        tipear(f, 0, TFrmContabAsientos::ColDebe, "100,509");
        EXPECT_EQ(f->Grilla->item(0, TFrmContabAsientos::ColHaber)->text(), "") << "un solo lado";
        EXPECT_EQ(f->Grilla->item(0, TFrmContabAsientos::ColDebe)->text(), "100,50");
        // This one is really a short code: 31101 is filled up to 3110100, as the stored lines at
        // the end show.
        tipear(f, 1, TFrmContabAsientos::ColCuenta, "31101");
        tipear(f, 1, TFrmContabAsientos::ColHaber, "100,49");
        // 100,50 against 100,49 leaves 0,01, the smallest difference that still blocks the entry.
        EXPECT_FALSE(f->BtnTerminar->isEnabled()) << "0,01 de diferencia";
        EXPECT_EQ(f->LblSaldo->text(), "0,01");
        tipear(f, 1, TFrmContabAsientos::ColHaber, "100,50");
        EXPECT_TRUE(f->BtnTerminar->isEnabled());
        EXPECT_EQ(f->LblTotalDebe->text(), "100,50");
        EXPECT_EQ(f->LblItems->text(), "Items 2");
        // A date outside the year blocks the save.
        f->EdtFecha->setDate(QDate(2027, 1, 2));
        // The entry is balanced, so the date is the one thing that stops this save. The form keeps
        // its lines, and the second F9 stores them once the date is back inside the year.
        QTest::keyClick(f, Qt::Key_F9);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 0);
        f->EdtFecha->setDate(QDate(2026, 5, 4));
        QTest::keyClick(f, Qt::Key_F9);
        // The next entry starts empty.
        EXPECT_EQ(f->Renglones(), 0);
        EXPECT_FALSE(f->BtnTerminar->isEnabled());
        // With the mark cleared, Escape closes the form; the messages expected below include no
        // question about leaving.
        f->Editando = false;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    const qint64 id = IngresarAsientos();
    // The order of the texts is part of the check: two refused accounts, the refused date, and
    // then the question and the notice of the one save that went through.
    EXPECT_EQ(guion.textos(),
        (QStringList { "Debe ingresar Cuentas existentes.",
            "La cuenta 1000000 - ACTIVO, no es imputable.",
            "02/01/2027 se encuentra fuera del periodo correspondiente al Ejercicio 2026",
            "Seguro de generar un nuevo Asiento ?.", "Asiento Nro. 1, generado con exíto." }));
    EXPECT_NE(id, 0);
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('|', GetCodigoCuentaContab(Id_CuentaContab), "
                               "ValorDebe, ValorHaber) FROM ContabAsientosDetalle WHERE "
                               "Id_Asiento = %1 ORDER BY Id_AsientoDet")
                    .arg(id)),
        (QStringList { "1110101|100.500000000|0.000000000", "3110100|0.000000000|100.500000000" }));
}

// The list's range is asked for under its own caption, filters the consult and the eraser puts
// the year's bounds back.
TEST_F(FrmAsientosTest, TheListFiltersByTheRangeAskedAndTheEraserRestoresTheYear)
{
    GrabarAsientoNuevo(
        asiento("Marzo", { { "1110101", "10", "0" }, { "4110103", "0", "10" } }), {});
    TAsientoConDetalle junio
        = asiento("Junio", { { "1110101", "7", "0" }, { "4110103", "0", "7" } });
    junio.A.Fecha = CodificarFecha(2026, 6, 1);
    GrabarAsientoNuevo(junio, {});
    TFrmContabAsientosMuestra l(false);
    QString titulo;
    // The answer has to be registered before the click, because the button opens the range dialog
    // and waits for it.
    AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *d) {
        titulo = d->windowTitle();
        d->DTPckFDesde->setDate(QDate(2026, 5, 1));
        d->DTPckFHasta->setDate(QDate(2026, 6, 30));
        QTest::keyClick(d, Qt::Key_F2);
    });
    l.BtnRango->click();
    EXPECT_EQ(titulo, "Asientos entre Fechas");
    EXPECT_EQ(l.EdtDesde->text(), "01/05/2026");
    EXPECT_EQ(l.EdtHasta->text(), "30/06/2026");
    l.Consultar();
    // Of 10 March and 1 June, the range from 1 May to 30 June holds just the second.
    ASSERT_EQ(l.MyQAsientos->recordCount(), 1);
    EXPECT_EQ(TextoCampo(*l.MyQAsientos, "Concepto"), "Junio");
    EXPECT_EQ(l.TextoPeriodo(), "Período : 01/05/2026 hasta 30/06/2026");

    // The eraser puts the bounds of the active year back instead of leaving the dates blank. The
    // list itself changes with the next Consultar.
    l.BtnBorrarRango->click();
    EXPECT_EQ(l.EdtDesde->text(), "01/01/2026");
    EXPECT_EQ(l.EdtHasta->text(), "31/12/2026");
    l.Consultar();
    EXPECT_EQ(l.MyQAsientos->recordCount(), 2);
}

TEST_F(FrmAsientosTest, AStoredEntryIsChangedAndDeletedFromTheList)
{
    const TResultadoAsiento r = GrabarAsientoNuevo(
        asiento("Compra de O'Higgins 50%", { { "1110101", "10", "0" }, { "4110103", "0", "10" } }),
        {});
    ASSERT_TRUE(r.Ok);
    GrabarAsientoNuevo(asiento("Otro", { { "1110101", "7", "0" }, { "4110103", "0", "7" } }), {});
    MsjGuion guion;
    // Two answers in the order they are used: the first for saving the change, the second for the
    // deletion.
    guion.responderSi().responderSi();
    CapturaListados captura(QStringLiteral("asientos"));
    AlMostrarse<TFrmContabAsientosMuestra>([&](TFrmContabAsientosMuestra *l) {
        EXPECT_EQ(l->windowTitle(), "Consulta General de Asientos - Ejercicio 2026");
        EXPECT_EQ(l->EdtDesde->text(), "01/01/2026");
        // The concept filter begins with the text; a quote and a '%' are text.
        l->EdtConcepto->setText(QStringLiteral("Compra de O'Higgins 50%"));
        l->Consultar();
        EXPECT_EQ(l->MyQAsientos->recordCount(), 1);
        // The word is inside "Compra de O'Higgins 50%" but not at its start, so a filter that
        // matched anywhere would find the entry and fail here.
        l->EdtConcepto->setText(QStringLiteral("de"));
        l->Consultar();
        EXPECT_EQ(l->MyQAsientos->recordCount(), 0);
        l->EdtConcepto->clear();
        l->SpnNroDesde->setValue(2);
        l->Consultar();
        EXPECT_EQ(l->MyQAsientos->recordCount(), 0) << "desde 2 hasta 0";
        l->SpnNroHasta->setValue(2);
        l->Consultar();
        EXPECT_EQ(l->MyQAsientos->recordCount(), 1);
        // Zero in both bounds switches the number filter off. With one of them set, the other is
        // taken literally, which is why 2 to 0 found nothing above.
        l->SpnNroDesde->setValue(0);
        l->SpnNroHasta->setValue(0);
        l->Consultar();
        EXPECT_EQ(l->LblEstado->text(), "Asientos consultados : 2");
        EXPECT_EQ(TextoCampo(*l->MyQAsientos, "Debe"), "10.000000000");
        // The report is produced here, before the entry is changed and deleted, so the text
        // checked at the end still contains it.
        QTest::keyClick(l, Qt::Key_F7);
        // Open the first entry, change a line's date, then delete it.
        l->MyQAsientos->first();
        AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *f) {
            EXPECT_EQ(f->windowTitle(), "Composición del Asiento Nro.1");
            EXPECT_FALSE(f->PnlAbajo->isVisibleTo(f));
            // The entry opens for viewing, with its lower panel hidden; this call makes it
            // editable.
            f->Modificar();
            f->EdtFecha->setDate(QDate(2026, 3, 20));
            QTest::keyClick(f, Qt::Key_F9);
        });
        l->VerAsiento();
        // Each registered handler serves one opening of the form, so the second visit needs its
        // own. It first confirms that the new date was stored and then deletes the entry.
        AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *f) {
            EXPECT_EQ(f->EdtFecha->date(), QDate(2026, 3, 20));
            f->Eliminar();
        });
        l->VerAsiento();
        // The row is gone without another Consultar from the test: the list refreshes itself when
        // the form closes.
        EXPECT_EQ(l->MyQAsientos->recordCount(), 1);
        QTest::keyClick(l, Qt::Key_F2);
    });
    qint64 id = 0;
    EXPECT_EQ(MostrarAsientos(id), QMessageBox::Ok);
    // The entry left is the one stored straight after the first, so its id is the next in
    // sequence.
    EXPECT_EQ(id, r.IdAsiento + 1);
    EXPECT_EQ(guion.textos(),
        (QStringList { "Desea guardar la cambios realizados en el Asiento 1?.",
            "Seguro de eliminar  el Asiento 1?." }));
    // The entry was deleted, yet its two lines dated 20 March are still in the table: deletion
    // leaves the rows in place.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientosDetalle WHERE Fecha = '2026-03-20'"), 2);
    ASSERT_EQ(captura.vistos().size(), 1u);
    const QString texto = impresion::TextoPdf(captura.vistos()[0].pdf);
    EXPECT_TRUE(texto.contains("Reporte General de Asientos - Período : 01/01/2026 hasta "
                               "31/12/2026"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ejercicio 2026"));
    // The report splits the account code by level, so 1110101 is printed as 1.1.1/01/01.
    EXPECT_TRUE(texto.contains("1.1.1/01/01")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Compra de O'Higgins 50%"));
    EXPECT_TRUE(texto.contains("10,00"));
}

TEST_F(FrmAsientosTest, AProposedEntryIsStoredAtOnceWhenBalancedAndShownWhenNot)
{
    factura(70);
    // factura() leaves the company name out, and the stored concept is expected to end with it:
    // "FA 1" becomes "FA 1 de Cuarenta SA".
    exec("UPDATE Facturas SET NombreEmpresa = 'Cuarenta SA' WHERE Id_Comprobante = 70");
    MsjGuion guion;
    qint64 id = 0;
    // No handler is registered for the editor at this point: a balanced proposal is stored without
    // opening it, and the notice with the number is the one message.
    EXPECT_EQ(
        IngresarAsientoPropuesto(
            asiento("FA 1", { { "1110101", "10", "0" }, { "4110103", "0", "10" } }), "70", id),
        QMessageBox::Ok);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Concepto FROM ContabAsientos WHERE Id_Asiento = %1").arg(id))
            .toString(),
        "FA 1 de Cuarenta SA");
    EXPECT_TRUE(ComprobanteAsentado(70));
    EXPECT_EQ(guion.textos(), QStringList { "Asiento Nro. 1, generado con exíto." });

    factura(71);
    // The second proposal has 9 against 8, so the editor opens with its finish button disabled.
    // Correcting the credit to 9 balances the entry and F9 stores it.
    AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *f) {
        EXPECT_FALSE(f->BtnTerminar->isEnabled());
        f->Modificar();
        tipear(f, 1, TFrmContabAsientos::ColHaber, "9");
        QTest::keyClick(f, Qt::Key_F9);
    });
    EXPECT_EQ(IngresarAsientoPropuesto(
                  asiento("FA 2", { { "1110101", "9", "0" }, { "4110103", "0", "8" } }), "71", id),
        QMessageBox::Ok);
    // The voucher given with the proposal stays attached while the user corrects the lines, and is
    // linked when the entry is finally stored.
    EXPECT_TRUE(ComprobanteAsentado(71));
    EXPECT_EQ(GetNroAsiento(id), 2);
}

} // namespace
} // namespace pruebas
