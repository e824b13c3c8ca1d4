// The voucher picker: the text of an empty list, the list's SELECT, and the form as a user drives
// it (selection sums, the ids it gives back, the date retry, the print of the list, the company
// groups).

#include "comprobantes_prueba.h"

#include "foundation/frmfechasdesdehasta.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::imp;

namespace {

// Stores vouchers with chosen type, date, company and amounts, then drives the picker form with
// keys as a user would. The form is handled in a callback given to AlMostrarse before the call
// that opens it, because that call returns only once the form has been closed. The callback
// therefore has to end by pressing F2 to accept or Escape to cancel, and the results are checked
// after the call returns.
class ComprobantesMuestraTest : public pruebas::ComprobantesTest
{
protected:
    // Returns the id that guardar gives, which the tests need for building lists. The company's
    // code and name are made from its id, so 78 gives C78 and Cliente 78, and the filter test
    // relies on that.
    qint32 alta(quint8 tipo, const char *nro, QDate fecha, qint32 empresa, const char *total,
        const char *saldo, quint8 estado = Estados::Impago)
    {
        TRComprobante c;
        c.IdEntidad = pruebas::kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("0002");
        c.NroComprobante = QString::fromLatin1(nro);
        c.Fecha = QDateAFecha(fecha);
        c.IdEmpresa = empresa;
        c.CodigoEmpresa = QStringLiteral("C%1").arg(empresa);
        c.NombreEmpresa = QStringLiteral("Cliente %1").arg(empresa);
        c.Total = imp(total);
        c.Saldo = imp(saldo);
        c.Estado = estado;
        return guardar(c);
    }
    // Selects the rows (0-based) of the list as clicks with Ctrl would.
    static void seleccionar(TFrmComprobantesMuestra *f, std::initializer_list<int> filas)
    {
        QItemSelectionModel *s = f->cxGrdComprobantes->selectionModel();
        // Select without a Clear flag adds to what is already selected, and Rows widens the cell
        // in column 0 to its whole row.
        for (const int fila : filas)
            s->select(f->cxGrdComprobantes->model()->index(fila, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

// The message is put together from two separate texts, one for the types and one for the states,
// and either may be empty. A filter with several states names at most one of them in these cases:
// { 1, 2 } gives only the unpaid state and { 2, 8, 3 } only the annulled one. Without a state name
// no blank is left before the closing quote.
TEST_F(ComprobantesMuestraTest, EmptyListTextFromTypesAndStates)
{
    const QString pago = GetNombreEstado(Estados::Pago);
    const QString impago = GetNombreEstado(Estados::Impago);
    // The expected texts are built with GetNombreEstado too, so an empty name would make them
    // agree without any state in them.
    ASSERT_FALSE(pago.isEmpty());
    const struct
    {
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        bool notasCredito;
        QString texto;
    } casos[] = {
        { TiposVentas, { 1 }, true,
            QStringLiteral("No se encuentran \"Comprobantes de Venta ") + pago + u'"' },
        { TiposRemitos, {}, true, QStringLiteral("No se encuentran \"Remitos\"") },
        { {}, {}, true, QStringLiteral("No se encuentran \"Comprobantes\"") },
        { TiposCompras, { 1, 2 }, true,
            QStringLiteral("No se encuentran \"Comprobantes de Compra ") + impago + u'"' },
        // one type: its name, whatever set it matches
        { { 12 }, {}, true,
            QStringLiteral("No se encuentran \"") + GetNombreComprobante(12) + u'"' },
        { TiposPedidosPresupuestos, { 2, 8, 3 }, true,
            QStringLiteral("No se encuentran \"Presupuestos ") + GetNombreEstado(Estados::Anulado)
                + u'"' },
        { TiposNotasCredito + TiposNotasCreditoCompra, {}, true,
            QStringLiteral("No se encuentran \"Notas de Credito\"") },
        // the company picker has no credit-note case
        { TiposNotasCredito + TiposNotasCreditoCompra, {}, false,
            QStringLiteral("No se encuentran \"\"") },
        // a state outside the list, alone, is named; two of them are not
        { {}, { 5 }, true,
            QStringLiteral("No se encuentran \"Comprobantes ") + GetNombreEstado(5) + u'"' },
        { {}, { 5, 6 }, true, QStringLiteral("No se encuentran \"Comprobantes\"") },
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoSinComprobantesMuestra(
                      TextoTiposMuestra(c.tipos, c.notasCredito), TextoEstadosMuestra(c.estados)),
            c.texto);
}

// Ids are placed in the SELECT only when the text is a plain comma-separated list of numbers.
// Anything else becomes IN (NULL), which matches no row because a comparison with NULL is never
// true, so the query still runs and comes back empty.
TEST_F(ComprobantesMuestraTest, TheListReadsOnlyListsOfIds)
{
    // The dates run against the order of the ids: a is stored first but is one day later than b.
    // Only sorting by date puts b at the top.
    const qint32 a = alta(13, "1", QDate(2026, 3, 2), 77, "100", "10");
    const qint32 b = alta(13, "123456789", QDate(2026, 3, 1), 78, "50", "5.5");
    auto q = ConsultaDtMod(SqlMuestraComprobantes(QStringLiteral("%1,%2").arg(a).arg(b), false));
    q->open();
    ASSERT_EQ(q->recordCount(), 2);
    // by date: b first; a long number is kept whole
    EXPECT_EQ(q->fieldByName("Id_Comprobante").asInteger(), b);
    EXPECT_EQ(q->fieldByName("NroComprobanteLegal").asString(), "0002-123456789");
    EXPECT_EQ(q->fieldByName("EstadoSTR").asString(), GetNombreEstado(Estados::Impago));
    q->next();
    // A short number is filled with zeros to eight digits, so 1 becomes 00000001 behind the point
    // of sale 0002.
    EXPECT_EQ(q->fieldByName("NroComprobanteLegal").asString(), "0002-00000001");

    // A trailing comma and an empty text are refused just like text with other SQL in it; the list
    // is not repaired or used in part.
    for (const QString &ids : { QStringLiteral("%1) OR (1=1").arg(a), QStringLiteral("%1,").arg(a),
             QString(), QStringLiteral("1;DROP TABLE Facturas") }) {
        const QString sql = SqlMuestraComprobantes(ids, false).join(u'\n');
        EXPECT_TRUE(sql.contains(QStringLiteral("IN (NULL)"))) << ids.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("1=1")));
    }
    // The second argument asks for one row per company instead of one per voucher. Companies 77
    // and 78 have one voucher each, hence two rows with a count of 1.
    auto g = ConsultaDtMod(SqlMuestraComprobantes(QStringLiteral("%1,%2").arg(a).arg(b), true));
    g->open();
    EXPECT_EQ(g->recordCount(), 2); // two companies
    EXPECT_EQ(g->fieldByName("CantComp").asInteger(), 1);
}

TEST_F(ComprobantesMuestraTest, PickingSeveralShowsTheirSumsAndGivesTheirIds)
{
    const qint32 a = alta(13, "1", QDate(2026, 3, 1), 77, "100", "10");
    const qint32 b = alta(13, "2", QDate(2026, 3, 2), 77, "20.25", "5.5");
    const qint32 c = alta(13, "3", QDate(2026, 3, 3), 78, "7", "7");
    // The ids are given as c, a, b, unlike the order by date that the form shows, so the order of
    // the result can tell which one is used.
    const QString lista = QStringLiteral("%1,%2,%3").arg(c).arg(a).arg(b);

    // The same variable carries the ids to show into the call and the chosen ids out of it, so it
    // is filled again before a further call.
    QString ids = lista;
    AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *f) {
        EXPECT_EQ(f->windowTitle(), "Muestra Comprobantes");
        EXPECT_TRUE(f->PnlSelection->isVisible());
        EXPECT_EQ(f->StatusBar->text(), "Comprobantes mostrados : 3");
        EXPECT_EQ(f->EdtTtlSaldoSelecc->text(), "0,00");
        seleccionar(f, { 0, 1 }); // a and b, by date
        // The balances of a and b are 10 + 5.50 = 15.50 and their totals 100 + 20.25 = 120.25. The
        // boxes are updated by the selection itself, without a key press.
        EXPECT_EQ(f->EdtTtlSaldoSelecc->text(), "15,50");
        EXPECT_EQ(f->EdtTotalSelecc->text(), "120,25");
        // A picture of the form is saved only when this variable names a directory; in a normal
        // run nothing is written.
        if (const QString dir = qEnvironmentVariable("CORVANTA_LISTADOS_DIR"); !dir.isEmpty())
            f->grab().save(QDir(dir).filePath(QStringLiteral("muestra_pantalla.png")));
        // F10 selects all, again clears
        QTest::keyClick(f, Qt::Key_F10);
        // With c added the balances give 10 + 5.50 + 7 = 22.50.
        EXPECT_EQ(f->EdtTtlSaldoSelecc->text(), "22,50");
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_EQ(f->EdtTtlSaldoSelecc->text(), "0,00");
        // The third row is selected before the first, yet the result below is a, then c.
        seleccionar(f, { 2, 0 });
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarComprobantesDeLista({}, ids), QMessageBox::Ok);
    EXPECT_EQ(ids, QStringLiteral("%1,%2").arg(a).arg(c)); // in list order

    // OK with nothing selected gives an empty text; Cancel leaves the list alone.
    ids = lista;
    AlMostrarse<TFrmComprobantesMuestra>(
        [](TFrmComprobantesMuestra *f) { QTest::keyClick(f, Qt::Key_F2); });
    EXPECT_EQ(SeleccionarComprobantesDeLista(QStringLiteral("Elija"), ids), QMessageBox::Ok);
    EXPECT_TRUE(ids.isEmpty());
    ids = lista;
    AlMostrarse<TFrmComprobantesMuestra>([](TFrmComprobantesMuestra *f) {
        seleccionar(f, { 1 });
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(SeleccionarComprobantesDeLista({}, ids), QMessageBox::Cancel);
    EXPECT_EQ(ids, lista);

    // A list that is not ids shows nothing.
    ids = QStringLiteral("%1) OR (1=1").arg(a);
    AlMostrarse<TFrmComprobantesMuestra>([](TFrmComprobantesMuestra *f) {
        EXPECT_EQ(f->FilasMostradas(), 0);
        EXPECT_TRUE(f->LblSinComprobantes->isVisible());
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Accepting an empty list still returns Ok, and the text that was passed in is replaced by an
    // empty one.
    EXPECT_EQ(SeleccionarComprobantesDeLista({}, ids), QMessageBox::Ok);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(ComprobantesMuestraTest, PickingOneLoadsItAndPrintingKeepsTheRow)
{
    const qint32 a = alta(13, "1", QDate(2026, 3, 1), 77, "100", "10");
    const qint32 b = alta(13, "2", QDate(2026, 3, 2), 78, "20", "0", Estados::Pago);
    QString impresos;
    // The hooks receive what the form would print or edit, so the test sees the ids without
    // printing or opening an editor. They have to be in place before the form opens.
    platform::ScopedHook<void(const QString &)> imprimir(
        ServiciosMuestraComprobantes().ImprimirComprobantesPorIds,
        [&](const QString &ids) { impresos = ids; });
    qint32 editado = 0;
    platform::ScopedHook<void(qint32)> editar(
        ServiciosMuestraComprobantes().EditarComprobanteLIva, [&](qint32 id) { editado = id; });
    MsjGuion guion;
    TRComprobante comp;
    AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *f) {
        // When a single voucher is picked there is nothing to add up, so the panel with the sums
        // stays hidden.
        EXPECT_FALSE(f->PnlSelection->isVisible());
        // F4 shows the current voucher's lines (it has none); a double click edits it
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_EQ(guion.textos(), QStringList { "El Comprobante no posee Detalle." });
        // The signal is emitted with a cell of row 0, which is a because it has the earlier date.
        // The id that arrives in the hook must be that of the clicked row.
        emit f->cxGrdComprobantes->doubleClicked(f->cxGrdComprobantes->model()->index(0, 1));
        EXPECT_EQ(editado, a);
        // the filter row hides the rows that do not hold the text
        QTest::keyClicks(f->EdtFiltro, "c78");
        // The text typed in lower case finds C78, the company code of b, so case does not matter.
        // Row 0 is only hidden: it stays in the model and comes back when the filter is cleared.
        EXPECT_TRUE(f->cxGrdComprobantes->isRowHidden(0));
        EXPECT_FALSE(f->cxGrdComprobantes->isRowHidden(1));
        f->EdtFiltro->clear();
        EXPECT_FALSE(f->cxGrdComprobantes->isRowHidden(0));
        // Record numbers start at 1, unlike the grid rows above, so this moves to b. Printing has
        // to go through the whole list and then leave b current, because F2 loads the current
        // voucher.
        f->MyQMuestraComprobantes->setRecNo(2);
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_EQ(f->IdActual(), b);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(
        SeleccionarComprobante({}, QStringLiteral("%1,%2").arg(b).arg(a), comp), QMessageBox::Ok);
    EXPECT_EQ(impresos, QStringLiteral("%1,%2").arg(a).arg(b));
    EXPECT_EQ(comp.IdComprobante, b);
    EXPECT_EQ(comp.IdEmpresa, 78);
}

// When dates are asked for, an empty result shows the message and opens a new date dialog instead
// of an empty picker. The only way out used here is Escape in the second dialog, which ends the
// call with NoButton and leaves the record unloaded.
TEST_F(ComprobantesMuestraTest, ByDatesAnEmptyRangeAsksAgainAndCancellingGivesNothing)
{
    alta(13, "1", QDate(2026, 3, 1), 77, "100", "10");
    MsjGuion guion;
    TRComprobante comp;
    QPointer<TFrmFechasDesdeHasta> primero;
    AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *f) {
        primero = f;
        // a range without vouchers of the types
        f->RdoBtnHoy->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
        // This is set up after F2 has been sent to the first dialog, so that it handles the second
        // one. The check inside makes sure that it is a different object.
        AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *g) {
            EXPECT_NE(g, primero.data());
            QTest::keyClick(g, Qt::Key_Escape);
        });
    });
    EXPECT_EQ(MostrarComprobantes({}, true, false, 0, TiposVentas, { Estados::Impago }, comp),
        QMessageBox::NoButton);
    // There is one message for the one failed search; cancelling the second dialog adds none.
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se encuentran \"Comprobantes de Venta ")
            + GetNombreEstado(Estados::Impago) + u'"' });
    EXPECT_EQ(comp.IdComprobante, 0);
}

// Without dates there is no range to ask for again, so the message is followed by the picker with
// no rows. Accepting it returns Ok although no voucher was chosen, so a caller has to look at
// IdComprobante, which stays 0.
TEST_F(ComprobantesMuestraTest, WithoutDatesAnEmptyListIsToldAndShown)
{
    MsjGuion guion;
    TRComprobante comp;
    AlMostrarse<TFrmComprobantesMuestra>([](TFrmComprobantesMuestra *f) {
        EXPECT_TRUE(f->LblSinComprobantes->isVisible());
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(
        MostrarComprobantes(QStringLiteral("Remitos"), false, false, 0, TiposRemitos, {}, comp),
        QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("No se encuentran \"Remitos\"") });
    EXPECT_EQ(comp.IdComprobante, 0);
}

TEST_F(ComprobantesMuestraTest, ShowingStartsOnTheGivenVoucherAndPickingACompanyGivesItsVouchers)
{
    const qint32 a = alta(13, "1", QDate(2026, 3, 1), 77, "100", "10");
    const qint32 b = alta(13, "2", QDate(2026, 3, 2), 78, "20", "20");
    const qint32 c = alta(13, "3", QDate(2026, 3, 3), 78, "30", "30");
    alta(13, "4", QDate(2026, 3, 4), 78, "40", "0", Estados::Pago);
    TRComprobante comp;
    // The record works in both directions: its id on entry chooses the starting row, and on Ok it
    // holds the voucher picked.
    comp.IdComprobante = b;
    AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *f) {
        EXPECT_EQ(f->IdActual(), b);
        // The fourth voucher has the right type but is paid, so the state filter leaves three.
        EXPECT_EQ(f->FilasMostradas(), 3);
        // the id column is the supervisor's
        EXPECT_FALSE(f->MyQMuestraComprobantes->fieldByName("Id_Comprobante").isVisible());
        // Moving off the starting row shows that F2 loads the current voucher a and not the b that
        // was passed in.
        f->MyQMuestraComprobantes->first();
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarComprobantes({}, false, false, 0, { 13 }, { Estados::Impago }, comp),
        QMessageBox::Ok);
    EXPECT_EQ(comp.IdComprobante, a);

    QString ids;
    AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *f) {
        // Here a row stands for a company: 77 with one voucher and 78 with two. The buttons and
        // the total that concern a single voucher are hidden, and the count is shown instead.
        EXPECT_EQ(f->FilasMostradas(), 2);
        EXPECT_FALSE(f->BtnImprimir->isVisible());
        EXPECT_FALSE(f->BtnDetalle->isVisible());
        EXPECT_TRUE(f->MyQMuestraComprobantes->fieldByName("CantComp").isVisible());
        EXPECT_FALSE(f->MyQMuestraComprobantes->fieldByName("Total").isVisible());
        ASSERT_TRUE(f->MyQMuestraComprobantes->locate("Id_Empresa", 78));
        EXPECT_EQ(f->MyQMuestraComprobantes->fieldByName("CantComp").asInteger(), 2);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarComprobanteFacturador({}, false, { 13 }, { Estados::Impago }, ids),
        QMessageBox::Ok);
    // Picking company 78 gives the vouchers behind its row, b and c. Its paid voucher is left out,
    // so the state filter holds for the ids as well as for the count.
    EXPECT_EQ(ids, QStringLiteral("%1,%2").arg(b).arg(c));
}
