// Annulling and deleting a voucher: the whole cascade as one unit, its checks and questions, the
// numerator step back.

#include "renglones_prueba.h"

#include "foundation/dtmod.h"
#include "platform/hook.h"
#include "vouchers/afectaciones.h"
#include "vouchers/anulacion.h"

using pruebas::imp;
using pruebas::RenglonesTest;

namespace {

// Runs the annulment and deletion of vouchers against a seeded database and checks what is left in
// the tables. A test stores its vouchers and companion rows, calls AnularEliminarComprobante with
// the state to set (3 annulled, 22 deleted) and reads the result back, mostly with SQL. A MsjGuion
// stands in for the user: its answers must be queued before a call that asks something, and it
// records the texts shown. The supervisor check reads m_esSupervisor through a hook that SetUp
// replaces and TearDown puts back, so a test can change role halfway.
class AnulacionTest : public RenglonesTest
{
protected:
    void sembrar() override
    {
        RenglonesTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "MismoNroFactNDebNCre) VALUES (1, 5, '0001', 'Mostrador', FALSE)");
        // The numerator tests need rows for point of sale 1, because fijarProximo is a plain
        // UPDATE and would change nothing without them.
        exec("CALL InicNumeradoresComprobantes(1)");
    }
    void SetUp() override
    {
        RenglonesTest::SetUp();
        // FijarEsSupervisor hands back the function it replaces, kept for TearDown. The lambda
        // reads the flag when it is called, so a test that sets m_esSupervisor changes the answer
        // at once.
        m_supervisor = FijarEsSupervisor([this] { return m_esSupervisor; });
    }
    void TearDown() override
    {
        // The installed lambda holds a pointer to this fixture, so it has to be replaced before
        // the object is destroyed.
        FijarEsSupervisor(m_supervisor);
        RenglonesTest::TearDown();
    }

    // An invoice with two lines of stock, a VAT row, other taxes, a current-account row and a
    // cash row, all active.
    qint32 facturaCompleta()
    {
        // These quantities return in the stock checks: 4 of article 301 and 1.5 of article 302.
        // Saving records no stock movement, so a sum found later comes from the annulment.
        const qint32 id = guardarConRenglones(13, { { 301, "4" }, { 302, "1.5" } });
        const QString v = QString::number(id);
        exec("INSERT INTO ComprobantesTasasIVA (Id_Comprobante, Id_TasaIVA, Estado) VALUES (" + v
            + ", 5, 20)");
        exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, Importe, Estado) "
             "VALUES ("
            + v + ", 3, 20)");
        // Each invoice puts 100 on the account of company 77; the balance check counts on two of
        // them making 200.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Id_Comprobante, Importe, Estado) "
             "VALUES (5, 77, "
            + v + ", 100, 20)");
        exec("INSERT INTO CAJA (Id_Comprobante, Estado) VALUES (" + v + ", 20)");
        return id;
    }

    // The states of the voucher and of each of its companion rows, in one text.
    QString estados(qint32 id)
    {
        const QString v = QString::number(id);
        QStringList r;
        // DISTINCT folds the rows of a table into one number when they agree. A half-finished
        // cascade would show two states separated by a comma, and a table without rows leaves its
        // place between the bars empty.
        for (const char *sql :
            { "SELECT GROUP_CONCAT(DISTINCT Estado) FROM Facturas WHERE Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM Ventas WHERE Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesTasasIVA WHERE "
                "Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesFacturasOtrosTributos "
                "WHERE Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM CCEmpre WHERE Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM CAJA WHERE Id_Comprobante = " })
            r << valor(QLatin1String(sql) + v).toString();
        return r.join(u'|');
    }
    qint64 proximo(int tipo)
    {
        return valor(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                    "Id_PtoVta = 1 AND Tipo = %1")
                         .arg(tipo))
            .toLongLong();
    }
    void fijarProximo(int tipo, qint64 nro)
    {
        // The placeholders stand in reverse order in the text, but arg fills the lowest number
        // first: tipo goes to %1 and nro to %2.
        exec(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %2 WHERE Id_PtoVta "
                            "= 1 AND Tipo = %1")
                 .arg(tipo)
                 .arg(nro));
    }
    // The number is written straight into Facturas after saving, so a test controls its exact
    // text, zero padding and letters included.
    qint32 numerado(quint8 tipo, const QString &nro)
    {
        const qint32 id = guardarSimple(tipo);
        exec(QStringLiteral("UPDATE Facturas SET NroComprobante = '%2' WHERE Id_Comprobante = %1")
                 .arg(id)
                 .arg(nro));
        return id;
    }

    // Tests start as an ordinary user; gtest builds a new fixture for each one, so a change does
    // not carry over.
    bool m_esSupervisor = false;

private:
    std::function<bool()> m_supervisor;
};

// Start of the confirmation question; the tests append the voucher's name and " ?". The fifteen
// leading spaces count, because the whole text is compared.
const QString kAnular = QString(15, u' ')
    + QStringLiteral("Esta operación es IRREVERSIBLE.\nEstá absolutamente SEGURO de Anular : ");

} // namespace

// Preguntar is true in the first call, so the queued yes is needed. Stock comes back as movements
// equal to the quantities sold.
TEST_F(AnulacionTest, AnnullingCarriesTheStateIntoEveryRowAndGivesTheStockBack)
{
    const qint32 id = facturaCompleta();
    const QString n = GetNombreYNroComprobante(id);
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(AnularEliminarComprobante(id, true, false, Estados::Anulado));
    EXPECT_EQ(guion.textos(), QStringList { kAnular + n + " ?" });
    // One 3 for each of the six tables, in the order estados reads them.
    EXPECT_EQ(estados(id), QStringLiteral("3|3|3|3|3|3"));
    EXPECT_EQ(sumaMovimientos(301), imp("4"));
    EXPECT_EQ(sumaMovimientos(302), imp("1.5"));
    // Annulled stays annulled: a second pass records no second return.
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Eliminado));
    // A second return would make this 8. The second call still reports success, although it asks
    // for a different state.
    EXPECT_EQ(sumaMovimientos(301), imp("4"));
}

// A cash sale of a customer who still owes another invoice: every row the sale wrote (its
// payment detail, index copy and calculation row among them) takes the annulled state; the
// other invoice's rows and the customer's balance row keep theirs, and the balance drops by the
// sale alone.
TEST_F(AnulacionTest, AnnullingACashSaleLeavesNoRowOfItLiveAndTouchesNothingElse)
{
    // Both invoices belong to the same entity and company, so a cascade that filtered by customer
    // instead of by voucher would also change the second one.
    const qint32 venta = facturaCompleta();
    const qint32 otra = facturaCompleta();
    for (qint32 id : { venta, otra }) {
        const QString v = QString::number(id);
        exec("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, ModoPago, Importe, "
             "Estado) VALUES ("
            + v + ", 13, 1, 100, 20)");
        exec("INSERT INTO CAJADET (Id_Comprobante, Rubro, Estado) VALUES (" + v + ", 'F', 20)");
        exec("INSERT INTO ComprobantesCalc (Id_Comp, Estado) VALUES (" + v + ", 20)");
    }
    // The other invoice paid with the sale as its means: that row is the other invoice's.
    exec(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, "
                        "Id_ComprobanteModoPago, Estado) VALUES (%1, 9, %2, 20)")
             .arg(otra)
             .arg(venta));
    // Adds four tables to the six of estados, hence ten places. ComprobantesINX gets no INSERT in
    // this test, yet is expected to hold a row in state 20. It and ComprobantesCalc name the
    // voucher in Id_Comp, the others in Id_Comprobante.
    const auto filas = [&](qint32 id) {
        const QString v = QString::number(id);
        QStringList r { estados(id) };
        for (const char *sql :
            { "SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesFormaPagoDetalle WHERE "
              "Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM CAJADET WHERE Id_Comprobante = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesINX WHERE Id_Comp = ",
                "SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesCalc WHERE Id_Comp = " })
            r << valor(QLatin1String(sql) + v).toString();
        return r.join(u'|');
    };
    // Count, sum, lowest and highest state in one text: a count of 1 with equal extremes shows a
    // single balance row and its state.
    const QString saldo = QStringLiteral(
        "SELECT CONCAT(COUNT(*), '|', SUM(Saldo), '|', MIN(Estado), '|', MAX(Estado)) FROM "
        "CCEmpreInxSaldos WHERE Id_Emp = 77 AND Id_Entidad = 5");
    // The starting point is asserted first, so that a fault in the seeding is not taken for one in
    // the annulment. The balance is 100 + 100 = 200.
    ASSERT_EQ(filas(venta), QStringLiteral("20|20|20|20|20|20|20|20|20|20"));
    ASSERT_EQ(valor(saldo).toString(), QStringLiteral("1|200.000000000|20|20"));

    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(venta, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas(venta), QStringLiteral("3|3|3|3|3|3|3|3|3|3"));
    // The second payment row of this invoice names the sale in Id_ComprobanteModoPago. Had the
    // cascade followed that column too, the payment place would show both 3 and 20.
    EXPECT_EQ(filas(otra), QStringLiteral("20|20|20|20|20|20|20|20|20|20"));
    // 200 less the 100 of the sale; the balance row itself stays active.
    EXPECT_EQ(valor(saldo).toString(), QStringLiteral("1|100.000000000|20|20"));
}

// Two ways to stop: the user says no before anything is written, and a step fails after others
// have already run. Both return false with the six states still at 20.
TEST_F(AnulacionTest, DecliningOrAFailureInTheMiddleLeavesEverythingAsItWas)
{
    const qint32 id = facturaCompleta();
    {
        MsjGuion guion;
        guion.responderNo();
        EXPECT_FALSE(AnularEliminarComprobante(id, true, false, Estados::Anulado));
        EXPECT_EQ(estados(id), QStringLiteral("20|20|20|20|20|20"));
    }
    // A line of an article that no longer exists: its stock cannot be given back, so nothing
    // of the annulment stays (current account and VAT rows come before the stock).
    exec(QStringLiteral("UPDATE Ventas SET Id_Articulo = 999 WHERE Id_Comprobante = %1 AND "
                        "NroDeRenglon = 2")
             .arg(id));
    MsjGuion guion;
    EXPECT_FALSE(AnularEliminarComprobante(id, false, false, Estados::Anulado));
    // The next line reads the first text by index, so the test must stop here if there is none.
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.textos()[0].startsWith(QStringLiteral("No se pudo anular ")))
        << guion.textos()[0].toStdString();
    EXPECT_EQ(estados(id), QStringLiteral("20|20|20|20|20|20"));
    // Article 301 on the first line still exists, so its return may have been written before the
    // second line failed; zero rows show that it was undone too.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), 0);
}

// The invoice starts with balance 0 and the receipt applied 100 to it, so annulling the receipt
// must bring the balance to 100.
TEST_F(AnulacionTest, AnnullingAReceiptGivesTheInvoicesTheirBalanceBackOnce)
{
    const qint32 factura = guardarSimple(13, "0");
    const qint32 recibo = guardarSimple(4);
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, factura, imp("100"), imp("100"), {}, 20));
    // The administrator's action on a voucher that applies to others.
    MsjGuion guion;
    // The third argument is worked out while the link is still active; after the annulment the
    // same function answers false.
    ASSERT_TRUE(AnularEliminarComprobante(recibo, false, TieneAfectacionesPropias(recibo), 3));
    // Multiplying by 1e0 turns the decimal into a floating-point number, so the text reads 100
    // without trailing zeros.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Saldo * 1e0, '|', Estado) FROM Facturas WHERE "
                                   "Id_Comprobante = %1")
                        .arg(factura))
                  .toString(),
        QStringLiteral("100|2"));
    EXPECT_EQ(valor("SELECT Estado FROM ComprobantesAfectadosSaldos").toInt(), 3);
    EXPECT_FALSE(TieneAfectacionesPropias(recibo));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(AnulacionTest, AVoucherOthersApplyToNeedsTheSupervisorUnlessItIsAReceipt)
{
    const qint32 factura = guardarSimple(13, "100");
    const qint32 recibo = guardarSimple(4);
    const qint32 nc = guardarSimple(19);
    // A chain: the receipt applies to the invoice and the type 19 voucher applies to the receipt.
    // Invoice and receipt are therefore both affected by another voucher, and the type makes the
    // difference.
    ASSERT_TRUE(InsertarComprobanteAfectado(recibo, 0, factura, {}, imp("10"), {}, 20));
    ASSERT_TRUE(InsertarComprobanteAfectado(nc, 0, recibo, {}, imp("10"), {}, 20));
    const QString nf = QStringLiteral("El Comprobante : ") + GetNombreYNroComprobante(factura);
    {
        MsjGuion guion;
        // An ordinary user gets a refusal and no question. Preguntar is true, yet the confirmation
        // is not reached, so this check comes before it.
        EXPECT_FALSE(AnularEliminarComprobante(factura, true, false, 3));
        EXPECT_EQ(guion.textos(),
            QStringList { nf
                + ", se encuentra afectado por otro/s, anule/elimine estos, e intentelo "
                  "nuevamente." });
    }
    m_esSupervisor = true;
    {
        MsjGuion guion;
        guion.responderNo();
        // The supervisor is asked even though Preguntar is false: that flag does not silence this
        // question. The no leaves the invoice at 20.
        EXPECT_FALSE(AnularEliminarComprobante(factura, false, false, 3));
        EXPECT_EQ(
            guion.textos(), QStringList { nf + ", se encuentra afectado por otro/s, Continua ?" });
        EXPECT_EQ(GetEstadoComprobante(factura), 20);
    }
    m_esSupervisor = false;
    {
        // Any user may annul a receipt after the question; with Preguntar the notice that it
        // moves other vouchers, then the confirmation.
        MsjGuion guion;
        // Two answers serve three texts, because the one in the middle is a notice and uses none.
        guion.responderSi().responderSi();
        EXPECT_TRUE(AnularEliminarComprobante(recibo, true, false, 3));
        const QString nr = QStringLiteral("El Comprobante : ") + GetNombreYNroComprobante(recibo);
        EXPECT_EQ(guion.textos(),
            (QStringList { nr + ", se encuentra afectado por otro/s, Continua ?",
                nr + ", afecta el Estado/Saldo de otros Comprobantes.",
                kAnular + GetNombreYNroComprobante(recibo) + " ?" }));
        EXPECT_EQ(GetEstadoComprobante(recibo), 3);
    }
}

TEST_F(AnulacionTest, AnAccountingEntryBlocksTheAnnulmentWhileAccountingIsInUse)
{
    const qint32 id = facturaCompleta();
    // From here on every voucher counts as booked, so the two calls below differ only in whether
    // accounting is in use.
    platform::ScopedHook<bool(qint32)> asentado(
        ServiciosAnulacion().ComprobanteAsentado, [](qint32) { return true; });
    {
        // Without the accounting module the check is skipped.
        MsjGuion guion;
        ASSERT_TRUE(AnularEliminarComprobante(id, false, false, 3));
    }
    // A fresh invoice is needed, since the first one is already annulled.
    const qint32 otra = facturaCompleta();
    // This row for user 1 is what makes the check apply; without it the call above went through.
    exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
         "(1, 3605, 20)");
    MsjGuion guion;
    EXPECT_FALSE(AnularEliminarComprobante(otra, false, false, 3));
    EXPECT_EQ(guion.textos(),
        QStringList { "El Comprobante : " + GetNombreYNroComprobante(otra)
            + ", se encuentra relacionado a un Asiento Contable, elimine este, e intentelo "
              "nuevamente." });
    EXPECT_EQ(estados(otra), QStringLiteral("20|20|20|20|20|20"));
}

// No hook is installed here, so the answer follows the rows of ContabRAsientosComprobantes: a link
// in state 20 blocks the annulment, the same link in state 22 does not.
TEST_F(AnulacionTest, ABookedVoucherIsAnnulledOnceItsEntryIsDeleted)
{
    const qint32 id = facturaCompleta();
    const QString v = QString::number(id);
    exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
         "(1, 3605, 20)");
    // The accounting subsystem answers from the voucher's links to entries.
    exec("INSERT INTO ContabRAsientosComprobantes (Id_Asiento, Id_Comp, TipoComp, Estado) VALUES "
         "(9, "
        + v + ", 13, 20)");
    {
        MsjGuion guion;
        EXPECT_FALSE(AnularEliminarComprobante(id, false, false, 3));
        EXPECT_EQ(guion.textos().size(), 1);
        EXPECT_EQ(estados(id), QStringLiteral("20|20|20|20|20|20"));
    }
    exec("UPDATE ContabRAsientosComprobantes SET Estado = 22 WHERE Id_Asiento = 9");
    MsjGuion guion;
    EXPECT_TRUE(AnularEliminarComprobante(id, false, false, 3));
    EXPECT_EQ(GetEstadoComprobante(id), 3);
}

// The numerator steps back only when the deleted number is the one just before ProximoNro: 41
// against 42 gives 41. Deleting 40 must leave 42, or 41 would be handed out again. An annulled
// voucher still occupies its number, and electronic vouchers, purchase invoices and numbers with
// letters leave the numerator alone.
TEST_F(AnulacionTest, DeletingTheLastNumberStepsTheNumeratorBack)
{
    struct Caso
    {
        const char *que;
        quint8 tipo;
        const char *nro;
        quint8 estado;
        bool electronico;
        qint64 proximoDespues; // with ProximoNro 42 before
    } casos[] = {
        { "last number deleted", 13, "41", 22, false, 41 },
        { "zero-padded number", 13, "00000041", 22, false, 41 },
        { "earlier number", 13, "40", 22, false, 42 },
        { "annulled", 13, "41", 3, false, 42 },
        { "electronic", 13, "41", 22, true, 42 },
        { "purchase invoice", 26, "41", 22, false, 42 },
        { "not a number", 13, "41A", 22, false, 42 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // The cases share one database, and an earlier one may have left the numerator at 41, so
        // each starts again from 42.
        fijarProximo(c.tipo, 42);
        const qint32 id = numerado(c.tipo, QString::fromLatin1(c.nro));
        // EsFE in the calculation row is what marks the voucher as electronic.
        if (c.electronico)
            exec(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, EsFE) VALUES (%1, TRUE)")
                     .arg(id));
        MsjGuion guion;
        ASSERT_TRUE(AnularEliminarComprobante(id, false, false, c.estado));
        EXPECT_EQ(proximo(c.tipo), c.proximoDespues);
        // The voucher takes the requested state whether or not the numerator moved.
        EXPECT_EQ(GetEstadoComprobante(id), c.estado);
    }
}

TEST_F(AnulacionTest, ACommissionAnnulsTheAccountRowsThatCarryItAsSubVoucher)
{
    const qint32 comision = guardarSimple(113);
    const qint32 otra = guardarSimple(13);
    // %1 is the other voucher and %2 the commission. The first row belongs to the other voucher
    // and carries the commission in Id_SubComprobante; the second has the commission in
    // Id_Comprobante and no sub-voucher.
    exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Id_Comprobante, "
                        "Id_SubComprobante, Estado) VALUES (5, 77, %1, %2, 20), (5, 77, %2, "
                        "NULL, 20)")
             .arg(otra)
             .arg(comision));
    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(comision, false, false, 3));
    // Only the row found through Id_SubComprobante changes; the one with NULL there stays at 20.
    // IFNULL is needed because CONCAT returns NULL as soon as one part is NULL.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(IFNULL(Id_SubComprobante, 0), ':', Estado) "
                                     "FROM CCEmpre ORDER BY Id_CCEmpre")),
        (QStringList { QStringLiteral("%1:3").arg(comision), "0:20" }));
}

TEST_F(AnulacionTest, AnnullingAnInvoiceGivesTheOrderItConsumedItsPendingBack)
{
    const qint32 pedido = guardarConRenglones(6, { { 301, "10" } });
    const qint32 factura = guardarConRenglones(13, { { 301, "3" } });
    // The order asked for 10, of which 3 are delivered and 7 pending, as if the invoice below had
    // already been applied.
    exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Cantidad, "
                        "ENTREGADO, Pendiente) SELECT %1, Id_Venta, 10, 3, 7 FROM Ventas WHERE "
                        "Id_Comprobante = %1")
             .arg(pedido));
    // Id_CompDetalleCalcOri ties the invoice line to the order line it consumed. The join has no
    // condition between the two tables, which works because each voucher has a single line.
    exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Cantidad, "
                        "Id_CompDetalleCalcOri) SELECT %1, V.Id_Venta, 3, C.Id_CompDetalleCalc "
                        "FROM Ventas V, CompDetallesCalc C WHERE V.Id_Comprobante = %1 AND "
                        "C.Id_Comp = %2")
             .arg(factura)
             .arg(pedido));
    ASSERT_TRUE(InsertarComprobanteAfectado(factura, 0, pedido, {}, {}, {}, 20));
    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(factura, false, false, 3));
    // The 3 invoiced move back: pending 7 + 3 = 10, delivered 3 - 3 = 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Pendiente * 1e0, '|', ENTREGADO * 1e0) FROM "
                                   "CompDetallesCalc WHERE Id_Comp = %1")
                        .arg(pedido))
                  .toString(),
        QStringLiteral("10|0"));
    EXPECT_EQ(GetEstadoComprobante(pedido), Estados::NoFacturado);
}
