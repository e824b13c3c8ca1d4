// General entries for a period: the vouchers each kind takes, the grouping, what is booked
// already, the links of the stored entry, a missing account, two workstations at once and the
// form driven as a user would.

#include "accounting/asientosgenerales.h"
#include "accounting/pantalla/frmcontabasientosauto.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/tiposcomprobantenombres.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <thread>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Checks general entries built from the vouchers of a period, against a real database seeded with
// five sales vouchers around March 2026. A test builds a request with marzo(), passes it through
// generar(), which keeps the resulting entry in m_ultimo, and then hands that entry and the
// voucher ids to GrabarAsientoGeneral. Generating must therefore come before storing, and a later
// generar() replaces both the entry and the ids. Results are read back through the entry lines,
// the live voucher links and the messages shown. The last two tests leave this path: one stores
// from two threads over separate connections, the other drives the form.
class AsientosGeneralesTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // seeding would go on over a half-prepared database.
        if (HasFatalFailure())
            return;
        activarEjercicio();
        imputaciones({ 301, 302 });
        // March: two invoices (the second with two articles), a credit note, an annulled
        // invoice; April: one more invoice.
        comprobanteEscrito(70, TipoCmp::FacturaA, 40, 2, "121", "100", "21", "2026-03-10");
        comprobanteEscrito(71, TipoCmp::FacturaA, 40, 2, "242", "100", "42", "2026-03-31");
        // The second article brings the net of voucher 71 to 200, which with 42 of VAT matches its
        // total of 242.
        exec("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, Id_Articulo, CodigoArticulo, "
             "Cantidad, Precio, Estado) VALUES (5, 71, 302, 'A2', 1, 100, 20)");
        comprobanteEscrito(72, TipoCmp::NotaCreditoA, 40, 2, "121", "100", "21", "2026-03-25");
        comprobanteEscrito(73, TipoCmp::FacturaA, 40, 2, "1210", "1000", "210", "2026-03-12", 3);
        comprobanteEscrito(74, TipoCmp::FacturaA, 40, 2, "121", "100", "21", "2026-04-01");
    }
    static TPedidoAsientoGeneral marzo(
        TPestaniaAsientoGeneral p, bool agrupado = true, bool noProcesados = true)
    {
        TPedidoAsientoGeneral r;
        r.Pestania = p;
        // Both ends of the range count: voucher 71, dated 31 March, is taken, while voucher 74,
        // dated 1 April, is not.
        r.Desde = QDateAFecha(QDate(2026, 3, 1));
        r.Hasta = QDateAFecha(QDate(2026, 3, 31));
        r.Agrupado = agrupado;
        r.NoProcesados = noProcesados;
        // The entry is dated on the last day of the period; a test that needs another date
        // overwrites this field afterwards.
        r.Fecha = r.Hasta;
        r.Concepto = QStringLiteral("Asiento General");
        return r;
    }
    // Generates; the lines sorted, and the ids.
    QStringList generar(const TPedidoAsientoGeneral &p, QString &ids, bool esperado = true)
    {
        TAsientoConDetalle a;
        // The expected value is the success of the call, not whether there are lines: a period
        // with nothing to process still returns true with an empty entry.
        EXPECT_EQ(GenerarAsientoGeneral(p, a, ids), esperado);
        // Kept in its generated order for storing; the sorting below touches just the text copy,
        // so comparisons don't depend on the order of the lines.
        m_ultimo = a;
        QStringList r = renglones(a);
        std::sort(r.begin(), r.end());
        return r;
    }
    // Live links as "voucher:entry".
    QStringList vinculos()
    {
        // The order by voucher and then entry makes the list comparable as a whole, also when one
        // voucher is linked to two entries.
        return columna("SELECT CONCAT(Id_Comp, ':', Id_Asiento) FROM ContabRAsientosComprobantes "
                       "WHERE Estado = 20 ORDER BY Id_Comp, Id_Asiento");
    }
    TAsientoConDetalle m_ultimo;
};

TEST_F(AsientosGeneralesTest, AMonthOfSalesWithCreditNotesGroupedByAccountOrByObject)
{
    // The second invoice goes to another customer booked on the same account.
    imputar(2, 20, 41, 0, "C41", cta("Deudores"));
    // Voucher 71 changes customer but not account, so grouping by account must still add 121 + 242
    // = 363, while grouping by object must keep the two debits apart.
    exec("UPDATE Facturas SET Id_Empresa = 41 WHERE Id_Comprobante = 71");
    MsjGuion guion;
    QString ids;
    // Invoices 70 and 71 give 363 to the debit against 300 of sales and 63 of VAT. Credit note 72
    // gives the reverse, 121 against 100 and 21, and is not netted with them.
    EXPECT_EQ(generar(marzo(TPestaniaAsientoGeneral::Ventas), ids),
        (QStringList { "Deudores:0:121", "Deudores:363:0", "IVA DF:0:63", "IVA DF:21:0",
            "Ventas:0:300", "Ventas:100:0" }));
    // The annulled invoice and April's stay out; the credit note follows the invoices.
    EXPECT_EQ(ids, "70,71,72");
    EXPECT_EQ(m_ultimo.A.Concepto, "Asiento General");
    EXPECT_EQ(FechaAQDate(m_ultimo.A.Fecha), QDate(2026, 3, 31));
    // By object: one group per customer, article and rate; the credit groups of one account
    // still make one line, the debits of the two customers stay apart (their amounts differ).
    EXPECT_EQ(generar(marzo(TPestaniaAsientoGeneral::Ventas, false), ids),
        (QStringList { "Deudores:0:121", "Deudores:121:0", "Deudores:242:0", "IVA DF:0:63",
            "IVA DF:21:0", "Ventas:0:300", "Ventas:100:0" }));
    EXPECT_EQ(ids, "70,71,72");
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(AsientosGeneralesTest, BookedVouchersAreSkippedUnlessAskedAndEveryOneIsLinked)
{
    MsjGuion guion;
    QString ids;
    generar(marzo(TPestaniaAsientoGeneral::Ventas), ids);
    TResultadoAsiento r = GrabarAsientoGeneral(m_ultimo, ids, true);
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    const QString e1 = QString::number(r.IdAsiento);
    EXPECT_EQ(vinculos(), (QStringList { "70:" + e1, "71:" + e1, "72:" + e1 }));
    // One stored row for each of the six grouped lines, however many vouchers they sum up.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientosDetalle WHERE Id_Asiento = " + e1), 6);

    // Booked: nothing left to process.
    EXPECT_TRUE(generar(marzo(TPestaniaAsientoGeneral::Ventas), ids).isEmpty());
    // The ids are an output that is cleared too, so the list of the previous run can't be booked
    // by mistake.
    EXPECT_EQ(ids, "");
    EXPECT_EQ(
        guion.textos(), QStringList { "No se encuetran comprobantes disponibles para procesar." });

    // Unchecked: booked again, and linked to the new entry as well.
    generar(marzo(TPestaniaAsientoGeneral::Ventas, true, false), ids);
    EXPECT_EQ(ids, "70,71,72");
    r = GrabarAsientoGeneral(m_ultimo, ids, false);
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    const QString e2 = QString::number(r.IdAsiento);
    EXPECT_EQ(vinculos(),
        (QStringList { "70:" + e1, "70:" + e2, "71:" + e1, "71:" + e2, "72:" + e1, "72:" + e2 }));
    // With the check on, a list holding a booked voucher stores nothing.
    r = GrabarAsientoGeneral(m_ultimo, ids, true);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("fue asentado mientras se generaba")))
        << r.Mensaje.toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 2);
}

TEST_F(AsientosGeneralesTest, PurchaseCreditNotesAloneGiveTheirIdsWithoutALeadingComma)
{
    comprobanteEscrito(80, TipoCmp::NotaCreditoCompraA, 43, 2, "121", "100", "21", "2026-03-15");
    MsjGuion guion;
    QString ids;
    // The signs are those of a returned purchase: the supplier is debited 121, purchases and VAT
    // are credited 100 and 21. The sales of March stay out of this tab.
    EXPECT_EQ(generar(marzo(TPestaniaAsientoGeneral::Compras), ids),
        (QStringList { "Compras:0:100", "IVA CF:0:21", "Proveedores:121:0" }));
    EXPECT_EQ(ids, "80");
    // Tabs that are not developed generate nothing.
    EXPECT_TRUE(generar(marzo(TPestaniaAsientoGeneral::ActivoFijo), ids).isEmpty());
    EXPECT_EQ(ids, "");
}

TEST_F(AsientosGeneralesTest, AMissingAccountOrADateOutOfTheYearStoresNothing)
{
    // Customer 41 has no account in this test, unlike in the first one. Vouchers 70 to 72 could be
    // booked, yet one missing account makes the whole generation fail with no lines and no ids.
    comprobanteEscrito(75, TipoCmp::FacturaA, 41, 2, "121", "100", "21", "2026-03-11");
    MsjGuion guion;
    QString ids;
    EXPECT_TRUE(generar(marzo(TPestaniaAsientoGeneral::Ventas), ids, false).isEmpty());
    EXPECT_EQ(ids, "");
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("La Empresa \"")))
        << guion.textos().first().toStdString();
    guion.limpiar();
    TPedidoAsientoGeneral fuera = marzo(TPestaniaAsientoGeneral::Ventas);
    // Voucher 75 is still in the period, but the date message is the one shown: the entry date is
    // checked before the accounts.
    fuera.Fecha = QDateAFecha(QDate(2027, 1, 2));
    generar(fuera, ids, false);
    EXPECT_EQ(guion.textos(),
        QStringList { "02/01/2027 se encuentra fuera del periodo correspondiente al Ejercicio "
                      "2026" });
    // Cancelled from the progress window: nothing told, no entry.
    guion.limpiar();
    TAsientoConDetalle a;
    // A callback that returns false cancels. March has no purchases here, so the empty message
    // list also shows that cancelling comes ahead of the notice about having no vouchers.
    EXPECT_FALSE(GenerarAsientoGeneral(
        marzo(TPestaniaAsientoGeneral::Compras), a, ids, [] { return false; }));
    EXPECT_EQ(a.Renglones(), 0);
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabRAsientosComprobantes"), 0);
}

TEST_F(AsientosGeneralesTest, TwoWorkstationsBookingTheSamePeriodBookEachVoucherOnce)
{
    MsjGuion guion;
    QString ids;
    generar(marzo(TPestaniaAsientoGeneral::Ventas), ids);
    ASSERT_EQ(ids, "70,71,72");
    // This overload takes the connection and the accounting context as arguments, so each thread
    // can save on its own connection. The context is read before the threads start.
    detail::TContextoAsiento ctx;
    ctx.IdEntidad = kEntidad;
    ctx.IdContabDato = entero("SELECT Id_ContabDato FROM ContabDatos");
    ctx.IdEjercicio = 1;
    const TAsientoConDetalle a = m_ultimo;
    std::array<TResultadoAsiento, 2> r;
    std::array<std::string, 2> errores;
    auto puesto = [&](int n) {
        // A connection per thread, each with its own name, gives the server two separate sessions
        // that compete as two workstations would.
        platform::Connection c(nullptr, QStringLiteral("general%1").arg(n));
        if (!testsupport::openOnTestServer(&c, databaseName())) {
            // Each thread writes just its own slot, and the slots are read after both joins, so
            // they need no lock. The error is checked in the main thread.
            errores[size_t(n)] = c.lastErrorText().toStdString();
            return;
        }
        r[size_t(n)] = detail::GrabarAsientoGeneral(&c, ctx, a, ids, true);
        c.close();
    };
    std::thread uno(puesto, 0), otro(puesto, 1);
    uno.join();
    otro.join();
    EXPECT_EQ(errores, (std::array<std::string, 2> {}));
    // One save must succeed and the other fail; two successes or two failures both break this.
    EXPECT_NE(r[0].Ok, r[1].Ok) << r[0].Mensaje.toStdString() << r[1].Mensaje.toStdString();
    const TResultadoAsiento &perdio = r[0].Ok ? r[1] : r[0];
    EXPECT_TRUE(perdio.Mensaje.contains(QStringLiteral("fue asentado mientras se generaba")))
        << perdio.Mensaje.toStdString();
    // Three links, three different vouchers and a single entry: the loser left no links of its
    // own.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT Id_Comp), COUNT(DISTINCT "
                    "Id_Asiento)) FROM ContabRAsientosComprobantes WHERE Estado = 20")
                  .toString(),
        "3|3|1");
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
    // The next number moved from 1 to 2, so the refused save used up no entry number.
    EXPECT_EQ(entero("SELECT ProxNroAsiento FROM ContabDatos"), 2);
}

TEST_F(AsientosGeneralesTest, TheFormBooksTheActiveTabAndLeavesTheOthersToDevelop)
{
    MsjGuion guion;
    QString titulo;
    // The callback has to be in place before MostrarAsientosAutomaticos is called below, because
    // it works on the form while that call is showing it.
    AlMostrarse<TFrmContabAsientosAuto>([&titulo](TFrmContabAsientosAuto *f) {
        for (int i = 0; i < f->Pestanias->count(); ++i)
            EXPECT_FALSE(f->Pestanias->isTabVisible(i)) << i;
        EXPECT_EQ(f->Arbol->topLevelItemCount(), 9);
        // Index 1 is sales in the tree, in the tabs and in the controls alike.
        auto &v = f->Controles[1];
        EXPECT_EQ(v.EdtConcepto->text(), "Asiento General de Ventas");
        EXPECT_EQ(v.CmbMetodo->currentText(), "Agrupado");
        EXPECT_TRUE(v.ChkNoProcesados->isChecked());
        EXPECT_EQ(v.EdtDesde->date().day(), 1);
        // A whole month: from 1 March, one month on is 1 April, and one day less is 31 March.
        EXPECT_EQ(v.EdtHasta->date(), v.EdtDesde->date().addMonths(1).addDays(-1));
        // A click on the node's text, or on its box, toggles the mark once.
        auto clicNodo = [f](int i, bool enLaCasilla) {
            const QRect r = f->Arbol->visualItemRect(f->Arbol->topLevelItem(i));
            QTest::mouseClick(f->Arbol->viewport(), Qt::LeftButton, {},
                enLaCasilla ? QPoint(r.left() + 8, r.center().y()) : r.center());
        };
        // "Ventas" checked: its tab shows and is the active one.
        clicNodo(1, true);
        EXPECT_EQ(f->Arbol->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_TRUE(f->Pestanias->isTabVisible(1));
        EXPECT_EQ(f->Pestanias->currentIndex(), 1);
        clicNodo(6, false);
        EXPECT_EQ(f->Pestanias->currentWidget()->findChild<QLabel *>()->text(), "A Desarrollar...");
        clicNodo(6, false);
        EXPECT_FALSE(f->Pestanias->isTabVisible(6));
        // Generating works on the active tab, so sales is made current again after the visit to
        // tab 6.
        f->Pestanias->setCurrentIndex(1);
        // The period through its dialog.
        AlMostrarse<TFrmFechasDesdeHasta>([&titulo](TFrmFechasDesdeHasta *d) {
            titulo = d->windowTitle();
            d->DTPckFDesde->setDate(QDate(2026, 3, 1));
            d->DTPckFHasta->setDate(QDate(2026, 3, 31));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(v.BtnPeriodo, Qt::LeftButton);
        EXPECT_EQ(v.EdtDesde->date(), QDate(2026, 3, 1));
        EXPECT_EQ(v.EdtHasta->date(), QDate(2026, 3, 31));
        // The entry date is apart from the period and has to fall within the 2026 accounting year
        // for the entry to be accepted.
        v.EdtFecha->setDate(QDate(2026, 3, 31));
        QTest::mouseClick(f->BtnGenerar, Qt::LeftButton);
        // Closes the form, which lets the call that showed it return and the checks below run.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarAsientosAutomaticos();
    // The title was copied out while the dialog was alive; if the dialog had never opened it would
    // still be empty.
    EXPECT_EQ(titulo, "Ventas entre Fechas");
    EXPECT_EQ(guion.textos(), QStringList { "Asiento Nro. 1, generado con exíto." });
    EXPECT_EQ(vinculos().size(), 3);
    EXPECT_EQ(valor("SELECT Concepto FROM ContabAsientos").toString(), "Asiento General de Ventas");
}

} // namespace
} // namespace pruebas
