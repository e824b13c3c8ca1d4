// Salesman and collector commissions on a company database: the commission voucher, its relation
// and its ledger row; partial settlements with and without the branch's option; no second
// commission; the collector's rate; the credit note's commission undone with the note; the
// per-account-and-order scheme with the configured company; a failure midway leaving nothing.

#include "accounts/comisiones.h"
#include "accounts/saldosempresas.h"
#include "foundation/kzini.h"
#include "foundation/tiposcomprobantenombres.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sentenciassesion.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/anulacion.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Fixture for the commission tests. Vouchers are written straight to Facturas, so each test sets
// type, salesman, commission and state by itself, and the results are read back as one joined
// string per table. A single comparison then covers the values, the number of rows and anything
// written by mistake.
class ComisionesTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The base data goes in first; the rows below are added to it.
        CobrosTest::sembrar();
        // Company 60 is the one with a collector's rate, 3, and 50 has 0, so the two cannot be
        // mixed up. Both 201 and 202 exist, so a test can prove which one the ini picked.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, CuentaCC, ComisionCobrador, Estado) VALUES "
             "(50, 5, 1, 'V50', 'Vendedor Uno', 'V', 'P', 1, 0, 20), "
             "(60, 5, 1, 'B60', 'Cobrador Uno', 'V', 'P', 1, 3, 20), "
             "(201, 5, 1, 'Z201', 'Comisiones Fijas', 'V', 'P', 1, 0, 20), "
             "(202, 5, 1, 'Z202', 'Comisiones Propias', 'V', 'P', 1, 0, 20)");
    }
    void TearDown() override
    {
        // IniFileName and IniSeccion are globals that outlive the fixture. Left as they were,
        // later tests would read a path inside a temporary directory deleted with m_ini. Tests
        // that never called ini() have nothing to restore.
        if (m_ini) {
            IniFileName = m_iniAnterior;
            IniSeccion = m_seccionAnterior;
        }
        CobrosTest::TearDown();
    }

    // The workstation's ini (main section "Corvanta") with these lines.
    void ini(const QByteArray &lineas)
    {
        // Only the first call saves the globals. A second call that saved them again would keep
        // the temporary path as the previous one, and TearDown would restore that.
        if (!m_ini) {
            m_ini.emplace();
            m_iniAnterior = IniFileName;
            m_seccionAnterior = IniSeccion;
        }
        IniFileName = m_ini->filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        // The lines follow the section header as they come, so the caller ends each one with its
        // own line break.
        archivos::escribir(IniFileName, "[Corvanta]\r\n" + lineas);
    }

    // A stored voucher to customer 40 at point of sale 1, loaded back as the callers hold it.
    TRComprobante guardado(qint32 id, quint8 tipo, qint32 vendedor, const char *comision,
        quint8 estado, const char *total = "1000", const char *porc = "5")
    {
        // The total fills SubTotal, Total and Saldo alike, so even a voucher stored as paid starts
        // with its whole balance. The id is also the voucher number, which is why id 100 appears
        // as 0003-00000100 in the concepts. The three texts are replaced in one arg call, as %4,
        // %5 and %6; the state comes last as %7.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, Id_Vendedor, SubTotal, Total, Saldo, PorcComisionVendedor, "
            "ImporteComisionVendedor, Divisa, CotizacionDivisa, Estado) VALUES (%1, 5, 1, 1, %2, "
            "'0003', '%1', '2026-12-14', 40, 'C40', 'Cuarenta SA', %3, %4, %4, %4, %6, %5, 'P', "
            "1, %7)")
                 .arg(id)
                 .arg(tipo)
                 .arg(vendedor)
                 .arg(QLatin1String(total), QLatin1String(comision), QLatin1String(porc))
                 .arg(estado));
        TRComprobante c;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(CargarComprobante(id, c));
        return c;
    }
    // A list with only its first slot filled; tests that need more vouchers write to slots 1 and 2
    // themselves. The state after the collection is passed apart from the voucher's stored state,
    // since a partial collection leaves the two different.
    static std::unique_ptr<TAComprobantesImpagos> lista(const TRComprobante &c, quint8 estadoPos)
    {
        auto l = std::make_unique<TAComprobantesImpagos>();
        (*l)[0].C = c;
        (*l)[0].EstadoPos = estadoPos;
        return l;
    }

    qint64 comisiones()
    {
        // There is no filter on the state, so an annulled commission would count too.
        return entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 113");
    }
    QString comision(qint32 empresa)
    {
        // Total and Saldo are not cast here, so they show all nine decimals. CONCAT_WS skips NULL
        // values, so a missing column would shorten the string and fail the comparison. No
        // commission gives an empty string.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Vendedor, Total, Saldo, Estado, "
                                      "Concepto, Fecha) FROM Facturas WHERE TipoComprobante = 113 "
                                      "AND Id_Empresa = %1")
                           .arg(empresa))
            .join(u';');
    }
    qint32 idComision(qint32 empresa)
    {
        // The highest id is the newest commission, which matters once a company has more than one.
        return qint32(entero(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas WHERE "
                                            "TipoComprobante = 113 AND Id_Empresa = %1")
                                 .arg(empresa)));
    }
    QString relaciones()
    {
        // The missing sub-voucher is written as '-' because CONCAT_WS would otherwise drop it and
        // shift the later fields. The cast to DOUBLE removes the trailing zeros, so an amount
        // reads 50. Ordering by the row's id gives the order of writing.
        return columna("SELECT CONCAT_WS('|', Id_Comprobante, IFNULL(Id_SubComprobante, '-'), "
                       "Id_ComprobanteAfectado, CAST(ImporteAplicado AS DOUBLE), CAST(SaldoPos AS "
                       "DOUBLE), Estado) FROM "
                       "ComprobantesAfectadosSaldos ORDER BY Id_CompAfectadosSaldos")
            .join(u';');
    }
    QString id(qint64 n) { return QString::number(n); }

private:
    // Holds a value only after ini() has run, which is also the sign TearDown uses to restore the
    // globals. The directory goes away with the fixture.
    std::optional<QTemporaryDir> m_ini;
    // The globals' values from before the first ini() call.
    QString m_iniAnterior, m_seccionAnterior;
};

// A receipt that settles an invoice in full pays the salesman the amount stored on the invoice.
// Repeating the payment, with the same receipt or another, must find the commission already there
// and still return true.
TEST_F(ComisionesTest, UnCobroTotalPagaLaComisionDelVendedorUnaSolaVez)
{
    // The stored commission of 50 agrees with the stored rate: 5 % of 1000.
    const TRComprobante factura = guardado(100, TipoCmp::FacturaA, 50, "50", Estados::Pago);
    const TRComprobante cobro = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago);
    auto l = lista(factura, Estados::Pago);
    MsjGuion guion;
    ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
    // Paying must not raise a message box; if one appears, its text is shown with the failure.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();

    const qint32 c = idComision(50);
    // Salesman, total, balance, state, concept and date. The balance equals the total because the
    // commission is still owed to the salesman, and the date is the one of the collection and
    // invoice.
    EXPECT_EQ(comision(50),
        QStringLiteral(
            "50|50.000000000|50.000000000|2|* FactA 0003-00000100 Cuarenta SA|2026-12-14"));
    // Reads as receipt 200, the commission as its sub-voucher, invoice 100 as the affected
    // voucher, 50 applied, 0 left, state 2.
    EXPECT_EQ(relaciones(), QStringLiteral("200|%1|100|50|0|2").arg(c));
    EXPECT_EQ(ctaCte(50), QStringLiteral("200|%1|113|-50|20").arg(c))
        << "the collection as voucher, the commission as sub-voucher";
    // The ledger amount is negative because a commission is a credit for the salesman.
    EXPECT_EQ(GetSaldoEmpresa(50), imp("-50"));

    // Settled again, now or by a later collection: no second commission.
    const TRComprobante otroCobro = guardado(500, TipoCmp::Recibo, 0, "0", Estados::Pago);
    ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
    // The temporary list lives until the end of the full expression, so passing what it points to
    // is valid for the whole call.
    ASSERT_TRUE(PagarComisionesVendedor(otroCobro, *lista(factura, Estados::Pago)));
    EXPECT_EQ(comisiones(), 1);
}

// A list where nothing pays a commission (a voucher of a type that pays none, one without a
// salesman) costs no statement: no unit is opened for it, with or without unpaid vouchers settled.
TEST_F(ComisionesTest, SinNadaQuePagarNoAbreUnaUnidad)
{
    const TRComprobante cobro = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago);
    // Each voucher has one single reason to be skipped: the receipt has a salesman and an amount
    // but the wrong type, and the invoice has the right type but salesman 0. Both are marked as
    // settled, so the state is not what stops them.
    auto l = lista(guardado(101, TipoCmp::Recibo, 50, "10", Estados::Pago), Estados::Pago);
    (*l)[1].C = guardado(102, TipoCmp::FacturaA, 0, "10", Estados::Pago);
    (*l)[1].EstadoPos = Estados::Pago;
    // Statements are counted per session, so the count has to come from the very connection the
    // commission code works on.
    QSqlDatabase sesion = DtMod->MyConnection->sqlDatabase();
    for (const bool impagos : { false, true }) {
        SCOPED_TRACE(impagos);
        opcion("LiquidarComisionesCompImpagos", impagos);
        // Read after the option is set, so that the statements of that change stay out of the
        // difference.
        const auto antes = testsupport::SentenciasDeSesion(sesion);
        ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
        // The second status read is the only statement.
        EXPECT_EQ(testsupport::SentenciasDeSesion(sesion)[0] - antes[0], 1);
    }
    EXPECT_EQ(comisiones(), 0);
}

// The same unsettled invoice is tried twice, first without the branch's option and then with it,
// so the option is the only thing that changes the outcome.
TEST_F(ComisionesTest, UnCobroParcialPagaSoloConLaOpcionDeComprobantesImpagos)
{
    // Still unpaid after the collection: its stored state is Impago and the list gives it 0 as the
    // later state.
    const TRComprobante factura = guardado(100, TipoCmp::FacturaA, 50, "40", Estados::Impago);
    const TRComprobante cobro = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago);
    // A voucher no commission is paid on, and one without a salesman, are skipped either way.
    auto l = lista(factura, 0);
    (*l)[1].C = guardado(101, TipoCmp::Recibo, 50, "10", Estados::Pago);
    (*l)[2].C = guardado(102, TipoCmp::FacturaA, 0, "10", Estados::Pago);
    (*l)[2].EstadoPos = Estados::Pago;

    ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
    // The call succeeds even when it pays nothing; a skipped voucher is not an error.
    EXPECT_EQ(comisiones(), 0);

    opcion("LiquidarComisionesCompImpagos", true);
    ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
    const qint32 c = idComision(50);
    EXPECT_EQ(comisiones(), 1);
    // Here the commission itself is the voucher and there is no sub-voucher, unlike a full
    // settlement, where the receipt comes first and the commission second. The whole 40 is
    // applied, not a share of what was collected.
    EXPECT_EQ(relaciones(), QStringLiteral("%1|-|100|40|0|2").arg(c))
        << "the commission applies to the unpaid voucher";
    // The ledger row does not change with the kind of settlement: receipt 200 as voucher and the
    // commission as sub-voucher.
    EXPECT_EQ(ctaCte(50), QStringLiteral("200|%1|113|-40|20").arg(c));
    // An invoice that stays unpaid can come back in later collections, so the check for an earlier
    // commission must hold here too.
    ASSERT_TRUE(PagarComisionesVendedor(cobro, *l));
    EXPECT_EQ(comisiones(), 1);
}

// The collector's commission is worked out on the receipt's total, with the customer's rate if it
// has one and the collector's otherwise. It needs the UsaCobradores option and a call that does
// not come from the invoicing screen.
TEST_F(ComisionesTest, ElCobradorCobraSuTasaOLaDeSuCliente)
{
    // Not const, because the payment writes the collector back into the voucher it is given.
    TRComprobante cobro = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago, "1000");
    // Without collectors in use, or from the invoicing screen: nothing.
    ASSERT_TRUE(PagarComisionCobrador(cobro, 60, false));
    opcion("UsaCobradores", true);
    ASSERT_TRUE(PagarComisionCobrador(cobro, 60, true));
    EXPECT_EQ(comisiones(), 0);

    // The customer's rate is 0: the collector's own 3 of 1000.
    ASSERT_TRUE(PagarComisionCobrador(cobro, 60, false));
    const qint32 c = idComision(60);
    EXPECT_EQ(comision(60),
        QStringLiteral(
            "60|30.000000000|30.000000000|2|* Rec-- 0003-00000200 Cuarenta SA|2026-12-14"));
    // Receipt 200 is both the voucher and the affected voucher, as this commission depends on the
    // collection and not on an invoice.
    EXPECT_EQ(relaciones(), QStringLiteral("200|%1|200|30|0|2").arg(c));
    EXPECT_EQ(ctaCte(60), QStringLiteral("200|%1|113|-30|20").arg(c));
    EXPECT_EQ(
        valor("SELECT CONCAT_WS('|', Id_Vendedor, CAST(PorcComisionVendedor AS DOUBLE), "
              "CAST(ImporteComisionVendedor AS DOUBLE)) FROM Facturas WHERE Id_Comprobante = 200")
            .toString(),
        QStringLiteral("60|3|30"))
        << "the receipt shows the collector with its rate and amount";
    // The voucher in memory must follow the stored row; a caller that saved it later with the old
    // salesman would undo the change.
    EXPECT_EQ(cobro.IdVendedor, 60);
    ASSERT_TRUE(PagarComisionCobrador(cobro, 60, false));
    EXPECT_EQ(comisiones(), 1) << "paid once";

    // A customer with a rate of its own.
    exec("UPDATE Empresas SET ComisionCobrador = 2 WHERE Id_Empresa = 40");
    // 2 % of 500 is 10. The collector's own 3 % would give 15, so the total shows which rate was
    // used.
    TRComprobante otro = guardado(501, TipoCmp::Recibo, 0, "0", Estados::Pago, "500");
    ASSERT_TRUE(PagarComisionCobrador(otro, 60, false));
    // The first receipt's commission is still in the table, so the newest one is taken.
    EXPECT_EQ(importe("SELECT Total FROM Facturas WHERE TipoComprobante = 113 ORDER BY "
                      "Id_Comprobante DESC LIMIT 1"),
        imp("10"));
}

// A credit note turns the sign around: the salesman gives back the commission. Annulling the note
// must then annul that commission and its ledger row.
TEST_F(ComisionesTest, LaComisionDeUnaNotaDeCreditoSeDeshaceConLaNota)
{
    const TRComprobante nota = guardado(300, TipoCmp::NotaCreditoA, 50, "20", Estados::Pago);
    ASSERT_TRUE(PagarComisionesVendedorDescuento(nota));
    EXPECT_EQ(comisiones(), 0) << "only with LiquidarComisionesCompImpagos";

    opcion("LiquidarComisionesCompImpagos", true);
    ASSERT_TRUE(PagarComisionesVendedorDescuento(nota));
    // The second call is deliberate: the count below must still be 1.
    ASSERT_TRUE(PagarComisionesVendedorDescuento(nota));
    const qint32 c = idComision(50);
    EXPECT_EQ(comisiones(), 1);
    EXPECT_EQ(ctaCte(50), QStringLiteral("300|%1|113|20|20").arg(c))
        << "taken back: a debit of the salesman, the note as voucher";
    // The note is voucher and affected voucher at once, with the commission as sub-voucher.
    EXPECT_EQ(relaciones(), QStringLiteral("300|%1|300|20|0|2").arg(c));
    EXPECT_EQ(GetSaldoEmpresa(50), imp("20"));

    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(300, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    // The ledger row stays with its amount and only its state changes to 3, so the history can
    // still be read.
    EXPECT_EQ(ctaCte(50), QStringLiteral("300|%1|113|20|3").arg(c));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(c)),
        Estados::Anulado);
    // With its one row annulled, the salesman's balance goes back from 20 to zero.
    EXPECT_EQ(GetSaldoEmpresa(50), TImporte());
}

TEST_F(ComisionesTest, PorCuentaYOrdenComisionaLaEmpresaConfiguradaYDevuelveAlCliente)
{
    ini("EsZunekComisionaPorCuentaYOrden=SI\r\nEmpresaComisionPorCuentaYOrden=202\r\n");
    // Checked before any payment, so that an ini that was not read fails here and not as a wrong
    // amount later on.
    EXPECT_EQ(GetIdEmpresaComisionPorCuentaYOrden(), 202);
    // The stored commission, 60, differs on purpose from 5 % of 1000, which is 50. Each amount
    // expected below shows which of the two it came from.
    const TRComprobante factura = guardado(100, TipoCmp::FacturaA, 50, "60", Estados::Pago);
    // On a receipt the scheme pays nothing.
    const TRComprobante recibo = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago);
    ASSERT_TRUE(PagarComisionesVendedor(recibo, *lista(factura, Estados::Pago)));
    EXPECT_EQ(comisiones(), 0);

    // Paid from the voucher itself (the browser's button): 5 % of 1000.
    MsjGuion guion;
    // The invoice is passed as the paying voucher as well as in the list, and this is what sets
    // the scheme in motion.
    ASSERT_TRUE(PagarComisionesVendedor(factura, *lista(factura, Estados::Pago)))
        << guion.textos().join(u'\n').toStdString();
    const qint32 vendedor = idComision(50);
    const qint32 fija = idComision(202);
    const qint32 credito = qint32(entero("SELECT Id_Comprobante FROM Facturas WHERE "
                                         "TipoComprobante = 112"));
    EXPECT_EQ(comision(50),
        QStringLiteral(
            "50|-50.000000000|60.000000000|2|* FactA 0003-00000100 Cuarenta SA|2026-12-14"));
    // State 22 marks a replaced row, which does not count in the salesman's balance.
    EXPECT_EQ(ctaCte(50), QStringLiteral("100|%1|113|-60|22").arg(vendedor))
        << "the salesman's row replaced";
    // The configured company earns the 50 worked out from the rate, and the concept names the
    // salesman by code, V50, together with the invoice.
    EXPECT_EQ(comision(202),
        QStringLiteral("202|50.000000000|50.000000000|2|* Vendedor : V50 por FactA 0003-00000100 "
                       "Cuarenta SA|2026-12-14"));
    EXPECT_EQ(ctaCte(202), QStringLiteral("100|%1|113|-50|20").arg(fija));
    EXPECT_EQ(comision(201), QString()) << "the configured company, not 201";
    // The customer's credit is born fully used: 50 in total and 0 of balance, since all of it goes
    // against the invoice.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', CAST(Total AS DOUBLE), CAST(Saldo AS DOUBLE), Concepto) "
                    "FROM Facturas WHERE "
                    "TipoComprobante = 112")
                  .toString(),
        QStringLiteral("50|0|Devolución Comp.0003-00000100"));
    EXPECT_EQ(ctaCte(40), QStringLiteral("%1|-|112|-50|20").arg(credito));
    // The credit lowers the invoice's balance from 1000 to 950, and the commission stored on it
    // changes from 60 to 50.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', CAST(Saldo AS DOUBLE), CAST(ImporteComisionVendedor AS "
                    "DOUBLE)) FROM Facturas "
                    "WHERE Id_Comprobante = 100")
                  .toString(),
        QStringLiteral("950|50"));
    // Two relations on invoice 100: the salesman's commission for 60, and the credit for 50 with
    // 950 left. The last state is read from the credit's own row, so the relation must agree with
    // its voucher.
    EXPECT_EQ(relaciones(),
        QStringLiteral("100|%1|100|60|0|2;%2|-|100|50|950|%3")
            .arg(vendedor)
            .arg(credito)
            .arg(entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1")
                            .arg(credito))));
}

// Annulling the sale the scheme paid from undoes everything the scheme made: the salesman's
// commission, the configured company's commission with its ledger row, and the customer's credit
// with its ledger row and the balance it took off the invoice.
TEST_F(ComisionesTest, AnularLaVentaDeshaceElCreditoPorCuentaYOrden)
{
    ini("EsZunekComisionaPorCuentaYOrden=SI\r\nEmpresaComisionPorCuentaYOrden=202\r\n");
    const TRComprobante factura = guardado(100, TipoCmp::FacturaA, 50, "60", Estados::Pago);
    // Another customer's credit of the same kind stays as it is.
    const TRComprobante otra = guardado(101, TipoCmp::FacturaA, 50, "60", Estados::Pago);
    // Each call makes a commission for the salesman, one for company 202 and a credit for the
    // customer, so six vouchers exist before the annulment.
    ASSERT_TRUE(PagarComisionesVendedor(factura, *lista(factura, Estados::Pago)));
    ASSERT_TRUE(PagarComisionesVendedor(otra, *lista(otra, Estados::Pago)));
    // Invoice 100 was paid first, so the lowest id among the credits is its own.
    const qint32 credito = qint32(entero("SELECT MIN(Id_Comprobante) FROM Facturas WHERE "
                                         "TipoComprobante = 112"));
    // Two payments of -50 each. Having both in the balance lets the later checks show that only
    // one was undone.
    ASSERT_EQ(GetSaldoEmpresa(202), imp("-100"));
    ASSERT_EQ(GetSaldoEmpresa(40), imp("-100"));

    SesionPrueba sesion(true);
    MsjGuion guion;
    // Questions raised during the annulment are answered Yes, so it runs to its end.
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(100, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    // Sorted by company and then by id, so in each pair the voucher of invoice 100 comes first
    // with state 3, and the one of invoice 101 follows, still in state 2.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, Estado) FROM Facturas "
                      "WHERE TipoComprobante IN (112, 113) ORDER BY Id_Empresa, Id_Comprobante")
                  .join(u';')
                  .toStdString(),
        "112|40|3;112|40|2;113|50|3;113|50|2;113|202|3;113|202|2");
    EXPECT_EQ(ctaCte(40),
        QStringLiteral("%1|-|112|-50|3;%2|-|112|-50|20")
            .arg(credito)
            .arg(entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 112")));
    // From -100 to -50: only the annulled credit leaves the balance.
    EXPECT_EQ(GetSaldoEmpresa(40), imp("-50"));
    EXPECT_EQ(GetSaldoEmpresa(202), imp("-50"));
    EXPECT_EQ(GetSaldoEmpresa(50), TImporte()) << "the replaced rows stay out of the balance";
    // The invoice's relations are all undone and its balance given back before its own state.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', GROUP_CONCAT(DISTINCT R.Estado), CAST(F.Saldo AS "
                      "DOUBLE), F.Estado) FROM ComprobantesAfectadosSaldos R JOIN Facturas F ON "
                      "F.Id_Comprobante = R.Id_ComprobanteAfectado WHERE F.Id_Comprobante = 100")
                  .join(u';'),
        QStringLiteral("3|1000|3"));
    // Invoice 101 keeps the 50 its own credit took off.
    EXPECT_EQ(
        valor("SELECT CAST(Saldo AS DOUBLE) FROM Facturas WHERE Id_Comprobante = 101").toString(),
        QStringLiteral("950"));
}

// All the commissions of one collection stand or fall together. The list holds a payable voucher
// followed by one that fails, so anything left from the first would show in the checks below.
TEST_F(ComisionesTest, UnaFallaEnMedioNoDejaNingunaComision)
{
    const TRComprobante cobro = guardado(200, TipoCmp::Recibo, 0, "0", Estados::Pago);
    auto l = lista(guardado(100, TipoCmp::FacturaA, 50, "50", Estados::Pago), Estados::Pago);
    // The second voucher's salesman does not exist.
    (*l)[1].C = guardado(101, TipoCmp::FacturaA, 99, "30", Estados::Pago);
    (*l)[1].EstadoPos = Estados::Pago;
    // Read before the attempt, to compare with the counter after the failure.
    const qint64 proximo = entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta "
                                  "= 1 AND Tipo = 113");
    MsjGuion guion;
    // The failure comes back as false with one message; no exception reaches the caller.
    EXPECT_FALSE(PagarComisionesVendedor(cobro, *l));
    ASSERT_EQ(guion.textos().size(), 1);
    // Only the start is compared, because the rest of the text may depend on the error.
    EXPECT_TRUE(
        guion.textos()[0].startsWith(QStringLiteral("Error Pagando Comisiones de vendedor")))
        << guion.textos()[0].toStdString();
    // Voucher, relation and ledger row are checked one by one, since each is in a table of its
    // own.
    EXPECT_EQ(comisiones(), 0);
    EXPECT_EQ(relaciones(), QString());
    EXPECT_EQ(ctaCte(50), QString());
    EXPECT_EQ(entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND "
                     "Tipo = 113"),
        proximo)
        << "the numbers drawn went back";
}

} // namespace
} // namespace pruebas
