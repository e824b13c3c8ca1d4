// Applications between vouchers, payment detail, the balance and pending-quantity reversals and
// the pending-quantity change of a line.

#include "renglones_prueba.h"

#include "vouchers/afectaciones.h"

using pruebas::imp;
using pruebas::RenglonesTest;

namespace {

// Adds the SQL side these tests share: reading a result as text, planting calculation rows and
// finding a line's stored id. The tests store vouchers with the inherited helpers, write
// applications or calculation rows that describe a past operation, run the function under test,
// and then read the tables directly, so the functions are judged by what they stored and not just
// by what they returned.
class AfectacionesTest : public RenglonesTest
{
protected:
    QString fila(const QString &sql) { return valor(sql).toString(); }
    QString saldoEstado(qint32 id)
    {
        // Multiplying by 1e0 turns the decimal into a double, which drops its trailing zeros: a
        // balance of 100.000000000 in state 2 reads "100|2".
        return fila(QStringLiteral("SELECT CONCAT(Saldo * 1e0, '|', Estado) FROM Facturas WHERE "
                                   "Id_Comprobante = %1")
                        .arg(id));
    }
    // A calculation row of a line: quantity, delivered, pending, origin row.
    qint64 calc(qint32 comp, qint64 venta, const char *cantidad, const char *entregado,
        const char *pendiente, qint64 origen = 0)
    {
        // The quantities are pasted into the SQL without quotes, so they must be valid numeric
        // literals. An origin of 0 is written as NULL, meaning the row descends from no other. The
        // row's Estado is left to the column's default.
        exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Cantidad, "
                            "ENTREGADO, Pendiente, Id_CompDetalleCalcOri) VALUES (%1, %2, %3, "
                            "%4, %5, %6)")
                 .arg(comp)
                 .arg(venta)
                 .arg(cantidad, entregado, pendiente)
                 .arg(origen == 0 ? QStringLiteral("NULL") : QString::number(origen)));
        // Takes the highest id as that of the row just written, which holds while ids grow with
        // each insert and nothing else writes to the table in between.
        return valor(QStringLiteral("SELECT MAX(Id_CompDetalleCalc) FROM CompDetallesCalc"))
            .toLongLong();
    }
    // Gives the line's Id_Venta, the key that calculation rows keep as Id_CompDetalle. Lines are
    // numbered from 1, as guardarConRenglones stores them.
    qint64 venta(qint32 comp, int nro)
    {
        return valor(QStringLiteral("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = %1 AND "
                                    "NroDeRenglon = %2")
                         .arg(comp)
                         .arg(nro))
            .toLongLong();
    }
};

} // namespace

TEST_F(AfectacionesTest, AnApplicationTakesDateAndTypesFromTheStoredVouchers)
{
    // The receipt is dated 1 February and the invoice keeps the helper's 14 March, so the date
    // expected below can come from the applying voucher alone.
    const qint32 recibo = guardarSimple(4, "0", QDate(2026, 2, 1));
    const qint32 factura = guardarSimple(13, "100");
    // The two amounts use all nine decimals and add up to exactly 100, so rounding on the way to
    // the table would show.
    ASSERT_TRUE(InsertarComprobanteAfectado(
        recibo, 0, factura, imp("100"), imp("60.123456789"), imp("39.876543211"), 20));
    // CONCAT_WS skips NULL arguments without leaving a gap, so the nullable columns go through
    // IFNULL; otherwise the fields after them would shift and the failure would be hard to read.
    EXPECT_EQ(
        fila("SELECT CONCAT_WS('|', Fecha, Tipo, IFNULL(TipoSub, 'null'), TipoAfectado, "
             "IFNULL(Id_SubComprobante, 'null'), ImporteAplicado * 1e0, SaldoPos * 1e0, Estado) "
             "FROM ComprobantesAfectadosSaldos"),
        QStringLiteral("2026-02-01|4|null|13|null|60.123456789|39.876543211|20"));
    // An application needs both ends: id 0 for the applying or for the affected voucher is refused
    // with false.
    EXPECT_FALSE(InsertarComprobanteAfectado(0, 0, factura, {}, {}, {}, 20));
    EXPECT_FALSE(InsertarComprobanteAfectado(recibo, 0, 0, {}, {}, {}, 20));
}

TEST_F(AfectacionesTest, QuestionsOnApplications)
{
    const qint32 factura = guardarSimple(13, "100");
    const qint32 r1 = guardarSimple(4), r2 = guardarSimple(4), nc = guardarSimple(19);
    // Of the same type as r1 and r2, but its application is stored below in state 3, annulled. If
    // the state were ignored, it would appear in the id list and raise the count to 3.
    const qint32 muerto = guardarSimple(4);
    ASSERT_TRUE(InsertarComprobanteAfectado(r1, 0, factura, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(r2, 0, factura, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(nc, 0, factura, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(muerto, 0, factura, {}, imp("10"), {}, 3));

    QString ids;
    EXPECT_TRUE(GetIdsComprobantesAfectantes(factura, SetOfByte { 4 }, ids));
    // The list comes in parentheses, ready for an SQL IN, with r1 before r2. The voucher nc is
    // left out by its type, 19.
    EXPECT_EQ(ids, QStringLiteral("(%1,%2)").arg(r1).arg(r2));
    EXPECT_FALSE(GetIdsComprobantesAfectantes(factura, SetOfByte {}, ids));
    // The list from the previous call must be cleared, so a caller that ignores the false does not
    // go on with old ids.
    EXPECT_EQ(ids, QString());
    EXPECT_EQ(ContarAfectacionesTipo(factura, 4), 2);
    EXPECT_TRUE(EstaAfectadoPorTipo(19, factura));
    EXPECT_FALSE(EstaAfectadoPorTipo(0, factura));
    // The same relation asked from the other end: how many vouchers of type 13 the receipt r1 was
    // applied to.
    EXPECT_EQ(ContarAfectacionesTipoAfectado(r1, 13), 1);
    TARComprobantes comps;
    EXPECT_TRUE(CargarComprobantesAfectados(r1, comps));
    EXPECT_EQ(comps[0].IdComprobante, factura);
    // A record with id 0 after the first shows that one voucher was loaded.
    EXPECT_EQ(comps[1].IdComprobante, 0);
}

// An interest voucher is found through its own application to the overdue voucher: an annulled
// one, other applying types and other vouchers' interest do not count; the oldest comes first.
TEST_F(AfectacionesTest, TheInterestVoucherOfAnOverdueVoucher)
{
    const qint32 vencida = guardarSimple(40, "500");
    const qint32 otra = guardarSimple(40, "300");
    // Declarators are evaluated left to right, so anulado gets the lowest id and interes comes
    // before nuevo. A search that ignored the state would return anulado, and one that took the
    // latest would return nuevo.
    const qint32 anulado = guardarSimple(57), interes = guardarSimple(57);
    const qint32 nuevo = guardarSimple(57);
    const qint32 recibo = guardarSimple(4), deOtra = guardarSimple(57);
    ASSERT_TRUE(InsertarComprobanteAfectado(anulado, 0, vencida, {}, {}, {}, 3));
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, vencida, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(interes, 0, vencida, {}, {}, {}, 2));
    ASSERT_TRUE(InsertarComprobanteAfectado(nuevo, 0, vencida, {}, {}, {}, 2));
    ASSERT_TRUE(InsertarComprobanteAfectado(deOtra, 0, otra, {}, {}, {}, 2));

    EXPECT_EQ(GetIdComprobanteCalcAfectante(vencida), interes);
    EXPECT_EQ(GetIdComprobanteCalcAfectante(otra), deOtra);
    // The receipt applies to the overdue voucher but nothing applies to it, so the search must not
    // follow an application backwards.
    EXPECT_EQ(GetIdComprobanteCalcAfectante(recibo), 0);
    EXPECT_EQ(GetIdComprobanteCalcAfectante(0), 0);
}

TEST_F(AfectacionesTest, PaymentDetailNeedsAMeansVoucherExceptCashCardAndBalance)
{
    TRComprobante recibo;
    recibo.IdComprobante = guardarSimple(4);
    recibo.TipoComprobante = 4;
    // Differs from the 14 March of the stored receipt: the detail row takes its date from the
    // record passed in, as the 1 March expected below shows.
    recibo.Fecha = QDateAFecha(QDate(2026, 3, 1));
    TRComprobante medio; // the caller's amount and rate, no voucher of its own
    medio.Total = imp("250.5");
    medio.Divisa = 'P';
    medio.CotizacionDivisa = imp("1");
    medio.Estado = 20;
    ASSERT_TRUE(InsertarFormaPagoDetalle(recibo, medio, ModosPago::Efectivo));
    EXPECT_EQ(fila("SELECT CONCAT_WS('|', Fecha, ModoPago, Importe * 1e0, Divisa, "
                   "IFNULL(Id_ComprobanteModoPago, 'null')) FROM ComprobantesFormaPagoDetalle"),
        QStringLiteral("2026-03-01|1|250.5|P|null"));
    // A cheque must point to its own voucher and medio has no id, so the call is refused and the
    // row count stays at the one cash row.
    EXPECT_FALSE(InsertarFormaPagoDetalle(recibo, medio, ModosPago::Cheque));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle").toInt(), 1);
}

TEST_F(AfectacionesTest, RevertingGivesEachAppliedVoucherItsAmountsBackOnce)
{
    const qint32 recibo = guardarSimple(4);
    // The balances are written by hand as they stand after the receipt was applied; the reversal
    // has to add the applied amounts to them.
    const qint32 pagada = guardarSimple(13, "0"); // fully paid by 100
    const qint32 aFavor = guardarSimple(13, "-100"); // balance goes back to 0: paid
    const qint32 dosVeces = guardarSimple(13, "0"); // two applications of 30 and 20
    const qint32 comision = guardarSimple(13, "0");
    const qint32 conCero = guardarSimple(13, "0"); // 0 applied to a balance of 0: paid
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, pagada, imp("100"), imp("100"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, aFavor, {}, imp("100"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, dosVeces, {}, imp("30"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, dosVeces, {}, imp("20"), {}, 20));
    // This application carries a sub-voucher, here the receipt itself. The reversal passes over
    // such rows, so comision keeps balance 0 and state 20 instead of going to 5 and state 2.
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, recibo, comision, {}, imp("5"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, conCero, {}, imp("0"), {}, 20));
    // An application already annulled gives nothing back.
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, pagada, {}, imp("7"), {}, 3));

    ASSERT_TRUE(RevertirSaldosAfectados(recibo));
    // The state follows the new balance: 2 when something is owed again, 1 when it ends at 0. Here
    // 0 + 100 gives 100; counting the annulled 7 would give 107.
    EXPECT_EQ(saldoEstado(pagada), QStringLiteral("100|2"));
    EXPECT_EQ(saldoEstado(aFavor), QStringLiteral("0|1"));
    // Both applications count: 0 + 30 + 20 = 50. A plain joined UPDATE would add one of them,
    // because MySQL updates each matching row once.
    EXPECT_EQ(saldoEstado(dosVeces), QStringLiteral("50|2"));
    EXPECT_EQ(saldoEstado(comision), QStringLiteral("0|20"));
    EXPECT_EQ(saldoEstado(conCero), QStringLiteral("0|1"));
    EXPECT_FALSE(RevertirSaldosAfectados(0));
}

TEST_F(AfectacionesTest, RevertingAnInvoiceGivesTheOrderItsPendingQuantitiesBack)
{
    const qint32 pedido = guardarConRenglones(6, { { 301, "10" }, { 302, "4" } });
    const qint32 factura = guardarConRenglones(13, { { 301, "3" }, { 302, "4" } });
    // The order after the invoice: 3 of 10 delivered of its first line, all of the second.
    const qint64 c1 = calc(pedido, venta(pedido, 1), "10", "3", "7");
    const qint64 c2 = calc(pedido, venta(pedido, 2), "4", "4", "0");
    // The origin id ties the invoice line to the order's row, and its quantity is what goes back:
    // 7 + 3 = 10 pending and 3 - 3 = 0 delivered. The second line goes from 0 to 4 pending and
    // from 4 to 0 delivered.
    calc(factura, venta(factura, 1), "3", "0", "0", c1);
    calc(factura, venta(factura, 2), "4", "0", "0", c2);
    exec(QStringLiteral("UPDATE Facturas SET Estado = 7 WHERE Id_Comprobante = %1").arg(pedido));

    ASSERT_TRUE(RevertirPendientesComprobante(pedido, factura));
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('|', Pendiente * 1e0, ENTREGADO * 1e0, Estado) "
                               "FROM CompDetallesCalc WHERE Id_Comp = %1 ORDER BY "
                               "Id_CompDetalleCalc")
                    .arg(pedido)),
        (QStringList { "10|0|8", "4|0|8" }));
    EXPECT_EQ(columna(QStringLiteral("SELECT Estado FROM Ventas WHERE Id_Comprobante = %1 ORDER "
                                     "BY NroDeRenglon")
                          .arg(pedido)),
        (QStringList { "8", "8" }));
    EXPECT_EQ(GetEstadoComprobante(pedido), Estados::NoFacturado);
    // The invoice's own lines are untouched.
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT Estado FROM Ventas WHERE Id_Comprobante = "
                                     "%1")
                          .arg(factura)),
        QStringList { "20" });

    // A receipt consumes nothing; a voucher without calculation rows has nothing to give.
    const qint32 recibo = guardarSimple(4);
    // True also covers having nothing to revert, whereas a missing order id gives false.
    EXPECT_TRUE(RevertirPendientesComprobante(pedido, recibo));
    EXPECT_FALSE(RevertirPendientesComprobante(0, factura));
}

TEST_F(AfectacionesTest, ChangingThePendingQuantityOfALine)
{
    // A quote of two lines: 10 units with 4 delivered and 6 pending, and 5 all pending.
    const qint32 presupuesto = guardarConRenglones(22, { { 301, "10" }, { 302, "5" } });
    const qint64 v1 = venta(presupuesto, 1), v2 = venta(presupuesto, 2);
    calc(presupuesto, v1, "10", "4", "6");
    calc(presupuesto, v2, "5", "0", "5");
    // Each entry reads line state/calculation state/pending, in line order. The join has no filter
    // by voucher, so it relies on the quote being the one voucher with calculation rows in this
    // test.
    const auto estados = [&] {
        return columna(
            QStringLiteral("SELECT CONCAT(V.Estado, '/', C.Estado, '/', C.Pendiente * 1e0"
                           ") FROM Ventas V JOIN CompDetallesCalc C ON "
                           "C.Id_CompDetalle = V.Id_Venta ORDER BY V.NroDeRenglon"));
    };

    ASSERT_TRUE(CambiarPendienteRenglon(presupuesto, qint32(v1), imp("0")));
    // The changed line goes to 42 in both tables. The second line reads 8 although the call did
    // not name it, so one call settles the states of the voucher's other lines too.
    EXPECT_EQ(estados(), (QStringList { "42/42/0", "8/8/5" }));
    EXPECT_EQ(GetEstadoComprobante(presupuesto), Estados::NoFacturado);

    // The value is cut to two decimals; with nothing left pending the quote is finished.
    ASSERT_TRUE(CambiarPendienteRenglon(presupuesto, qint32(v2), imp("2.999")));
    // Rounding would have given 3 here.
    EXPECT_EQ(estados(), (QStringList { "42/42/0", "8/8/2.99" }));
    ASSERT_TRUE(CambiarPendienteRenglon(presupuesto, qint32(v2), imp("0")));
    // The first line was already at 0, so this change leaves no line pending and the voucher
    // itself moves on from NoFacturado.
    EXPECT_EQ(GetEstadoComprobante(presupuesto), Estados::Finalizado);
}

TEST_F(AfectacionesTest, VouchersThatAppliedNothing)
{
    const qint32 libre = guardarSimple(4);
    const qint32 aplico = guardarSimple(4);
    // Its one application is stored below in state 22, deleted, which counts as having applied
    // nothing, so this receipt is expected in the list next to libre.
    const qint32 soloBorrada = guardarSimple(4);
    const qint32 factura = guardarSimple(13, "100");
    ASSERT_TRUE(InsertarComprobanteAfectado(aplico, 0, factura, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(soloBorrada, 0, factura, {}, imp("10"), {}, 22));
    QString ids;
    EXPECT_TRUE(GetIdsComprobantesSinAfectar(77, SetOfByte { 4 }, {}, 0, 0, ids));
    // Unlike GetIdsComprobantesAfectantes, this list has no parentheses. 77 is the company that
    // cabecera gives to these vouchers; the invoice is left out by its type.
    EXPECT_EQ(ids, QStringLiteral("%1,%2").arg(libre).arg(soloBorrada));
    EXPECT_FALSE(GetIdsComprobantesSinAfectar(77, SetOfByte {}, {}, 0, 0, ids));
    EXPECT_EQ(ids, QString());
}
