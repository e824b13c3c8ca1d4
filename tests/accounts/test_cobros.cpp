// Collections and payments on a company database: the unpaid vouchers applied by hand and
// automatically, the composition's totals and balance rule, the receipt type, and the save as one
// unit (every row of a cash collection or payment, nothing at all when a step is refused or a
// voucher was settled meanwhile), from the menu and through the invoicing screen's hooks.

#include "accounts/cobrospagos.h"
#include "accounts/dialogoscobros.h"
#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/pantalla/frmcobrospagos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzini.h"
#include "foundation/parametrossql.h"
#include "invoicing/servicioscobro.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/query.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/editimporte.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using Hook
    = platform::ScopedHook<bool(const QString &, bool, quint8, qint32 &, QString &, QString &)>;

// Adds a shortcut to the collections fixture: the list of vouchers an amount pays when it is
// applied without asking the user.
class CobrosPagosTest : public CobrosTest
{
protected:
    std::unique_ptr<TAComprobantesImpagos> automatico(
        TOperCobranza op, qint32 empresa, const char *importe)
    {
        auto l = std::make_unique<TAComprobantesImpagos>();
        TImporte i = imp(importe);
        // The true asks for automatic application, and 1 is the answer that lets the operation go
        // on. The list returned is what modelo takes.
        EXPECT_EQ(ImputarComprobantesImpagos(op, true, *l, CobrosTest::empresa(empresa), i), 1);
        return l;
    }
};

// Checks the application model alone and then the function that fills the list. Neither writes to
// the database, so the three invoices keep their balances throughout the test.
TEST_F(CobrosPagosTest, LaImputacionAutomaticaVaDeLaMasViejaYDejaElRestoACuenta)
{
    factura(100, "300", "2026-12-01");
    factura(101, "500", "2026-12-02");
    factura(102, "400", "2026-12-03");
    // Not offered to a collection: a credit note, a purchase, another company's and a paid one.
    guardar(103, TipoCmp::NotaCreditoA, 40, "50", "2026-11-01");
    // These four are dated before the invoices, so if one of them were offered it would take money
    // first and change the result.
    guardar(104, TipoCmp::CompraA, 40, "50", "2026-11-01");
    factura(105, "50", "2026-11-01", 43);
    guardar(106, TipoCmp::FacturaA, 40, "50", "2026-11-01", Estados::Pago);

    TImputacionImpagos m(TOCCobro, empresa(40), imp("1000"));
    // An empty list makes the model look up the company's unpaid vouchers by itself; further down
    // it is given a list and keeps to it.
    m.Cargar(TAComprobantesImpagos {});
    ASSERT_EQ(m.Filas().size(), 3u);
    m.Automatico();
    QStringList filas;
    for (const TFilaImpago &f : m.Filas())
        filas << QStringLiteral("%1:%2:%3")
                     .arg(f.IdComprobante)
                     .arg(f.ImporteAImputar.toString(2))
                     .arg(f.EstadoPos);
    // The 1000 pays 300 and 500 in full, state 1, and the 200 left go to the invoice of 400, which
    // stays in state 2, still unpaid.
    EXPECT_EQ(filas.join(u' '), QStringLiteral("100:300.00:1 101:500.00:1 102:200.00:2"));
    EXPECT_TRUE(m.Resta.EsCero());
    EXPECT_TRUE(m.PreguntaSinAplicar().isEmpty());

    // One voucher of 400 for 1000: 600 stay free, and no voucher stays unpaid: no question.
    auto dado = std::make_unique<TAComprobantesImpagos>();
    ASSERT_TRUE(CargarComprobante(102, (*dado)[0].C));
    TImputacionImpagos uno(TOCCobro, empresa(40), imp("1000"));
    // Loads the one voucher it was given and not the three that are unpaid in the database.
    uno.Cargar(*dado);
    ASSERT_EQ(uno.Filas().size(), 1u);
    uno.Automatico();
    EXPECT_EQ(uno.Resta, imp("600"));
    EXPECT_TRUE(uno.PreguntaSinAplicar().isEmpty()) << "every voucher is paid";

    // What the list gets: the vouchers that received something, with their share.
    auto l = automatico(TOCCobro, 40, "1000");
    // The list follows the order of application, oldest first, so the partly paid invoice is at
    // index 2.
    EXPECT_EQ((*l)[2].C.IdComprobante, 102);
    EXPECT_EQ((*l)[2].ImporteAImputar, imp("200"));
    // 200 of a balance of 400 is 50 percent.
    EXPECT_EQ((*l)[2].PorcAPagar, imp("50"));
    // The first entry without data marks the end of the list.
    EXPECT_FALSE(ComprobanteTieneDatos((*l)[3].C));
}

// Two limits apply to an amount typed by hand, the voucher's balance and the money still free, and
// each has its own message. Imputar returns that message, or an empty text when it accepts the
// amount.
TEST_F(CobrosPagosTest, LaImputacionManualRechazaMasQueElSaldoOQueLoDisponible)
{
    factura(100, "500", "2026-12-01");
    factura(101, "500", "2026-12-02");
    TImputacionImpagos m(TOCCobro, empresa(40), imp("1000"));
    m.Cargar(TAComprobantesImpagos {});
    // 600 is below the 1000 available, so what refuses it is the invoice's balance of 500.
    EXPECT_EQ(m.Imputar(0, imp("600")),
        QStringLiteral("No puede Imputar un Importe Mayor al Saldo del Comprobante."));
    EXPECT_TRUE(m.Imputar(0, imp("300")).isEmpty());
    EXPECT_EQ(m.Resta, imp("700"));
    // With money still free and invoices still unpaid the user has to be asked; the question
    // states the amount left.
    EXPECT_TRUE(m.PreguntaSinAplicar().startsWith(QStringLiteral("Todavía restan $ 700.00")))
        << m.PreguntaSinAplicar().toStdString();
    // A new amount on the same row replaces the old one; 0 resets it.
    EXPECT_TRUE(m.Imputar(0, imp("500")).isEmpty());
    EXPECT_EQ(m.Resta, imp("500"));
    // Zero is accepted as a way to undo: the whole 1000 is free again and the row goes back to
    // unpaid.
    EXPECT_TRUE(m.Imputar(0, TImporte()).isEmpty());
    EXPECT_EQ(m.Resta, imp("1000"));
    EXPECT_EQ(m.Filas()[0].EstadoPos, Estados::Impago);

    // Here 300 fits in the balance of 500 but not in the 200 available, so the other limit
    // answers.
    TImputacionImpagos poco(TOCCobro, empresa(40), imp("200"));
    poco.Cargar(TAComprobantesImpagos {});
    EXPECT_TRUE(
        poco.Imputar(0, imp("300"))
            .startsWith(QStringLiteral("Insuficiente importe imputable, disponible $ 200.00")))
        << poco.Imputar(0, imp("300")).toStdString();
    // A refused amount leaves what is available as it was.
    EXPECT_TRUE(poco.Resta == imp("200"));
}

// The list offered is cut at 100 vouchers, and the cut must drop the newest ones.
TEST_F(CobrosPagosTest, SoloSeOfrecenLosCienComprobantesMasViejos)
{
    QStringList filas;
    // One invoice a day with rising ids, so the order by date can be read from the ids: 1000 to
    // 1099 are offered and 1100 to 1104 are not.
    for (int i = 0; i < 105; ++i)
        factura(1000 + i, "10", qPrintable(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate)));
    // 5000 is more than the 1050 that all the invoices add up to, so the amount is not what limits
    // the list.
    TImputacionImpagos m(TOCCobro, empresa(40), imp("5000"));
    m.Cargar(TAComprobantesImpagos {});
    ASSERT_EQ(m.Filas().size(), 100u);
    EXPECT_EQ(m.Filas().front().IdComprobante, 1000);
    EXPECT_EQ(m.Filas().back().IdComprobante, 1099);
}

// Customer 40 has no vouchers here. The function then returns 0 if cancelled, 1 to go on with a
// payment on account and 2 if the user declines it.
TEST_F(CobrosPagosTest, SinImpagosSePreguntaPorUnPagoACuenta)
{
    auto l = std::make_unique<TAComprobantesImpagos>();
    TImporte cero;
    {
        // The block ends this script before the next one is set up, so the two do not mix their
        // messages.
        MsjGuion guion;
        // With no vouchers and no amount there is nothing to put on account, so it cancels with a
        // notice and asks nothing.
        EXPECT_EQ(ImputarComprobantesImpagos(TOCCobro, false, *l, empresa(40), cero), 0);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Operación Cancelada"));
    }
    TImporte mil = imp("1000");
    MsjGuion guion;
    // One answer for each of the two calls below, in that order: yes gives 1 and no gives 2.
    guion.responderSi().responderNo();
    EXPECT_EQ(ImputarComprobantesImpagos(TOCCobro, false, *l, empresa(40), mil), 1);
    EXPECT_EQ(ImputarComprobantesImpagos(TOCCobro, false, *l, empresa(40), mil), 2);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(
        QStringLiteral("La empresa (C40 - Cuarenta SA) no posee Comprobantes Impagos.")))
        << guion.ultimo().texto.toStdString();
    // Accepting a payment on account adds no voucher to the list.
    EXPECT_FALSE(HayComprobantesImpagosCargados(*l));
}

// F4 in the amount dialog lets the user pick unpaid vouchers, and their sum becomes the amount to
// apply.
TEST_F(CobrosPagosTest, ElImporteDeLosImpagosElegidosConCImpagos)
{
    factura(101, "1000.50", "2026-12-01");
    factura(102, "250.25", "2026-12-02");
    // A paid invoice of the same customer, and after it an unpaid one of another company: neither
    // may be among the ids offered.
    guardar(103, TipoCmp::FacturaA, 40, "70", "2026-12-03", Estados::Pago);
    factura(104, "99", "2026-12-03", 43);
    TFrmEmpresaImporteAImputar f(nullptr, empresa(40), TImporte());
    MsjGuion guion;
    QString ofrecidos;
    // Stands in for the selection list. The same string brings in the ids on offer and takes out
    // the ids chosen, so the first are copied before being overwritten.
    platform::ScopedHook<TModalResult(const QString &, QString &)> lista(
        DialogosTerminacion().SeleccionarComprobantesDeLista,
        [&](const QString &titulo, QString &ids) {
            EXPECT_EQ(titulo, QStringLiteral("Comprobantes Impagos de Cuarenta SA"));
            ofrecidos = ids;
            ids = QStringLiteral("101,102");
            return TModalResult(QMessageBox::Ok);
        });
    {
        SesionPrueba sesion(true);
        QTest::keyClick(&f, Qt::Key_F4);
    }
    EXPECT_EQ(ofrecidos, QStringLiteral("101,102"));
    // 1000.50 + 250.25 = 1250.75. The dialog was opened with zero, so the amount comes from the
    // selection.
    EXPECT_EQ(f.JvCalcEdtImporte->Valor(), imp("1250.75"));
    EXPECT_TRUE(f.BtnAceptar->isEnabled());
}

// Runs the same composition for a company with a current account and one without, changing just
// the cash.
TEST_F(CobrosPagosTest, LaReglaDelBalanceSobreValoresCortadosADosDecimales)
{
    struct Caso
    {
        // Whether the company has a current account. With one, an excess is allowed, since it can
        // stay as credit; without one, the cash must match the amount exactly.
        bool cuenta;
        const char *importe;
        const char *efectivo;
        bool terminar;
    };
    // One cent decides the cases without an account: 999.99 and 1000.01 both fail against 1000.
    // With an account 1200 passes but 999.99 is still short. In the last case 100.009 is cut to
    // 100.00 and so matches.
    const Caso casos[] = {
        { false, "1000", "1000", true },
        { false, "1000", "999.99", false },
        { false, "1000", "1000.01", false },
        { true, "1000", "1200", true },
        { true, "1000", "999.99", false },
        { true, "100.009", "100.00", true },
    };
    for (const Caso &c : casos) {
        TREmpresa e = empresa(40);
        // Changed in the copy held in memory; the stored company keeps its account.
        e.CuentaCC = c.cuenta;
        auto m = modelo(TOCCobro, TOIMenu, TAComprobantesImpagos {}, c.importe, e);
        m->EfectivoLocal = imp(c.efectivo);
        // Setting the cash changes no total by itself; the result is read after this call.
        m->RecalcularTotales();
        EXPECT_EQ(m->PuedeTerminar, c.terminar) << c.importe << " / " << c.efectivo;
        // A company with an account gets no message even when the cash falls short, so there
        // PuedeTerminar is the one sign of it.
        EXPECT_EQ(m->MensajeEstado.isEmpty(), c.terminar || c.cuenta);
        if (!c.cuenta && !c.terminar) {
            EXPECT_EQ(m->MensajeEstado,
                QStringLiteral("El Importe a Aplicar debe ser Igual al Importe a Imputar."));
        }
    }
    // 100.009 against 100.00 leaves nothing to compose.
    auto m = modelo(TOCCobro, TOIMenu, TAComprobantesImpagos {}, "100.009", empresa(40));
    m->EfectivoLocal = imp("100");
    m->RecalcularTotales();
    EXPECT_TRUE(m->Restan.EsCero());
    // The credit applied counts in the composed total, not in the movement.
    m->TotSaldoCtaCte = imp("0.009");
    m->RecalcularTotales();
    // 100 in cash and 0.009 of credit still make 100 at two decimals, and the new ledger balance
    // is the cash alone with its sign changed.
    EXPECT_EQ(m->TotalTotal, imp("100"));
    EXPECT_EQ(m->CtaCteSaldoNuevo, -imp("100"));
}

// Without vouchers to copy from, the concept and the VAT row depend on the kind of operation, and
// a collection has to work the VAT back from an amount that includes it.
TEST_F(CobrosPagosTest, ElConceptoYLaFilaDeIVASinComprobantes)
{
    auto cobro = modelo(TOCCobro, TOIMenu, TAComprobantesImpagos {}, "1000", empresa(40));
    EXPECT_EQ(cobro->Concepto, QStringLiteral("Pago a Cuenta"));
    EXPECT_EQ(cobro->ACIVA[0].IdTasaIVA, 5);
    EXPECT_EQ(cobro->ACIVA[0].BaseImp, imp("826.44")) << "1000 / 1.21 cut, not rounded";
    // The VAT is 21 percent of the base already cut: 826.44 x 0.21 = 173.5524. Base and VAT add up
    // to 999.9924 and not to 1000, so the sum cannot be used as a check.
    EXPECT_EQ(cobro->ACIVA[0].ImporteIVA, imp("173.5524"));
    // A rate id of 0 marks the end of the rows in use.
    EXPECT_EQ(cobro->ACIVA[1].IdTasaIVA, 0);

    auto deposito = modelo(TOCDepBco, TOIMenu, TAComprobantesImpagos {}, "1000", empresa(40));
    EXPECT_EQ(deposito->Concepto, QStringLiteral("Depósito en Banco"));
    // A bank deposit carries no VAT row, not even the first.
    EXPECT_EQ(deposito->ACIVA[0].IdTasaIVA, 0);
    auto venta = modelo(TOCVtaChq, TOIMenu, TAComprobantesImpagos {}, "1000", empresa(40));
    EXPECT_EQ(venta->Concepto, QStringLiteral("Venta de Cheques"));

    // Vouchers that take less than the amount: the concept names them and ends on account.
    factura(100, "300", "2026-12-01");
    // The invoice takes 300 of the 1000, so the other 700 are what the concept calls "Pago a
    // Cuenta". The list of ids holds the invoice alone.
    auto l = automatico(TOCCobro, 40, "1000");
    auto parcial = modelo(TOCCobro, TOIMenu, *l, "1000", empresa(40));
    EXPECT_EQ(parcial->Concepto, QStringLiteral("FactA 100, Pago a Cuenta"));
    EXPECT_EQ(parcial->IdsCompsIN, QStringLiteral("100"));
}

TEST_F(CobrosPagosTest, ElExcedenteSePreguntaSoloSiQuedaAlgoPorAplicar)
{
    factura(100, "500", "2026-12-01");
    auto l = automatico(TOCCobro, 40, "500");
    auto m = modelo(TOCCobro, TOIMenu, *l, "500", empresa(40));
    // 600 in cash for an amount of 500 leaves an excess of 100, which is allowed because customer
    // 40 has a current account.
    m->EfectivoLocal = imp("600");
    m->RecalcularTotales();
    EXPECT_TRUE(m->PuedeTerminar);
    // Invoice 100 still has its balance in the database at this point, but it is being paid by
    // this same operation and must not count as left to pay.
    EXPECT_FALSE(m->HayExcedenteReimputable()) << "nothing left unpaid: the excess goes on account";
    // Stored after the model was built: the answer changes at once, so the unpaid vouchers are
    // looked up on each call and not remembered.
    factura(101, "80", "2026-12-02");
    EXPECT_TRUE(m->HayExcedenteReimputable());
    m->EfectivoLocal = imp("500");
    m->RecalcularTotales();
    EXPECT_FALSE(m->HayExcedenteReimputable()) << "no excess";
}

// Recalculating the totals also tidies the cheques table: six rows go in and three stay.
TEST_F(CobrosPagosTest, ChequesRepetidosSeUnenSalvoDeOtroBancoOFirmante)
{
    // Must come before the insert, because it creates the work table the cheques go into.
    auto m = modelo(TOCCobro, TOIMenu, TAComprobantesImpagos {}, "1000", empresa(40));
    // The work tables live on the program's connection.
    ASSERT_TRUE(EjecutarDtMod(
        { QStringLiteral(
            "INSERT INTO CobroConfCheques (FechaDeposito, Id_EntidadBancaria, NroCheque, "
            "Importe, FirmanteCuit) VALUES ('2026-12-20', 1, '77', 100, '20111111112'), "
            "('2026-12-20', 1, '77', 100, '20111111112'), ('2026-12-20', 2, '77', 100, "
            "'20111111112'), ('2026-12-20', 1, '77', 100, '27222222223'), ('2026-12-20', 1, '', "
            "100, ''), ('2026-12-20', 1, '78', 0, '')") },
        [](platform::Query &) {}));
    m->RecalcularTotales();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS N FROM CobroConfCheques") });
    q->open();
    // The first two rows are the same cheque and become one. Another bank or another signer makes
    // a different cheque, so those two stay. The row without a number and the one with amount 0
    // are gone.
    EXPECT_EQ(EnteroCampo(*q, "N"), 3);
    // Three cheques of 100. The merged one keeps its 100 and does not add up to 200.
    EXPECT_EQ(m->TotCheques, imp("300"));
}

// A plain function with no database behind it, so it needs no fixture.
TEST(TipoRecibo, SegunLasMarcasDeLaSucursalLaRespuestaYLaClase)
{
    struct Caso
    {
        // The branch's two marks, X receipts and legal receipts, and the user's answer to whether
        // this one is an X.
        bool x, legales, respuestaX;
        quint8 clase;
        quint8 tipo;
    };
    // With neither mark the result is the plain collection, and with X alone it is the X receipt.
    // With both, the answer decides. A legal receipt takes the letter of the class; a class
    // without one, such as M, falls back to the X receipt if the branch issues it and to the plain
    // collection if not.
    const Caso casos[] = {
        { false, false, false, ClaseA, TipoCmp::Cobro },
        { true, false, false, ClaseA, TipoCmp::ReciboX },
        { true, true, true, ClaseA, TipoCmp::ReciboX },
        { true, true, false, ClaseA, TipoCmp::ReciboA },
        { false, true, false, ClaseB, TipoCmp::ReciboB },
        { false, true, false, ClaseC, TipoCmp::ReciboC },
        { false, true, false, ClaseE, TipoCmp::ReciboE },
        { false, true, false, ClaseSinLetra, TipoCmp::Cobro },
        { false, true, false, ClaseM, TipoCmp::Cobro },
        { true, true, false, ClaseM, TipoCmp::ReciboX },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TipoReciboSegunClase(c.x, c.legales, c.respuestaX, c.clase), c.tipo)
            << c.x << c.legales << c.respuestaX << int(c.clase);
}

// Follows one cash collection of 1000 through the tables it touches: two invoices take 800 and 200
// stay on account.
TEST_F(CobrosPagosTest, UnCobroEnEfectivoGuardaTodoEnUnaUnidad)
{
    factura(100, "300", "2026-12-01");
    factura(101, "500", "2026-12-02");
    // Read before saving, since the save takes this number and moves the numerator on by one.
    const qint64 nro = proximoNro(TipoCmp::Cobro);
    auto l = automatico(TOCCobro, 40, "1000");
    auto m = modelo(TOCCobro, TOIMenu, *l, "1000", empresa(40));
    m->EfectivoLocal = imp("1000");
    m->RecalcularTotales();
    MsjGuion guion;
    qint32 id = 0;
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
    // A clean save shows no message and asks nothing.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();

    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante, "
                                     "CAST(Total AS DOUBLE), CAST(SaldoCtaCte AS DOUBLE), "
                                     "Concepto, Fecha) FROM Facturas WHERE Id_Comprobante = %1")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("42|%1|1000|-1000|FactA 100,FactA 101, Pago a Cuenta|2026-12-15").arg(nro));
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), nro + 1);
    // One ledger row for the full 1000, negative because a collection lowers what the customer
    // owes. The 200 on account get no row of their own.
    EXPECT_EQ(ctaCte(40), QStringLiteral("%1|-|42|-1000|20").arg(id));
    // One relation per invoice with its balance before, the amount applied and the balance after;
    // the 200 on account affect no voucher and so leave no relation.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_ComprobanteAfectado, "
                                     "CAST(SaldoAnt AS DOUBLE), CAST(ImporteAplicado AS DOUBLE), "
                                     "CAST(SaldoPos AS DOUBLE), Estado) FROM "
                                     "ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1 "
                                     "ORDER BY Id_ComprobanteAfectado")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("100|300|300|0|1;101|500|500|0|1"));
    // Both invoices go to state 1 with the date of the composition as payment date.
    EXPECT_EQ(saldos("100, 101"), QStringLiteral("100|0|1|2026-12-15;101|0|1|2026-12-15"));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE), "
                                     "Divisa) FROM ComprobantesFormaPagoDetalle WHERE "
                                     "Id_Comprobante = %1")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("1|1000|P"));
    // The cash book gets the money as positive for a collection; the payment test further down
    // expects it negative.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Rubro, ModoPago, CAST(Importe AS "
                                     "DOUBLE)) FROM Caja WHERE Id_Comprobante = %1")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("J|C|1000"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CajaDet WHERE Id_Comprobante = %1 AND "
                                    "Rubro = 'J'")
                         .arg(id)),
        1);
}

// The mirror of the collection: money goes out, the voucher is a payment order and part of the
// cash is in dollars.
TEST_F(CobrosPagosTest, UnPagoEnEfectivoLocalYExtranjero)
{
    guardar(100, TipoCmp::CompraA, 43, "1500", "2026-12-01");
    auto l = automatico(TOCPago, 43, "1500");
    auto m = modelo(TOCPago, TOIMenu, *l, "1500", empresa(43));
    // The dollar is worth 1000 in the fixture, so the one dollar below counts as 1000 pesos and
    // 500 + 1000 covers the purchase of 1500.
    ASSERT_EQ(m->DivisaExtranjeraEfectivoCaja, QLatin1Char('D'));
    m->EfectivoLocal = imp("500");
    m->EfectivoExtranjero = imp("1");
    m->RecalcularTotales();
    EXPECT_EQ(m->TotalTotal, imp("1500"));
    MsjGuion guion;
    qint32 id = 0;
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(id))
                  .toInt(),
        TipoCmp::OrdenPago);
    // Positive here, against the negative row of a collection.
    EXPECT_EQ(ctaCte(43), QStringLiteral("%1|-|5|1500|20").arg(id));
    // The dollar part is stored as 1 with its rate of 1000, not as 1000 pesos. Descending order
    // puts P before D.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE), "
                                     "Divisa, CAST(Cotizacion AS DOUBLE)) FROM "
                                     "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 "
                                     "ORDER BY Divisa DESC")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("1|500|P|1;1|1|D|1000"));
    // Each currency has its own cash row, in its own units and negative.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Rubro, Divisa, CAST(Importe AS "
                                     "DOUBLE)) FROM Caja WHERE Id_Comprobante = %1 ORDER BY "
                                     "Divisa DESC")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("E|P|-500;E|D|-1"));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|0|1|2026-12-15"));
}

// A step the server refuses (a trigger on its table) leaves no row and the numerator unmoved.
TEST_F(CobrosPagosTest, UnPasoRechazadoNoDejaNadaNiConsumeNumero)
{
    factura(100, "300", "2026-12-01");
    const char *tablas[] = { "Facturas", "CCEmpre", "ComprobantesAfectadosSaldos",
        "ComprobantesFormaPagoDetalle", "Caja", "CajaDet" };
    const QString antes = huella();
    const qint64 nro = proximoNro(TipoCmp::Cobro);
    // One table per pass, so the save is interrupted at different points and must come out the
    // same each time.
    for (const char *tabla : tablas) {
        // For Facturas the trigger stops an update, which the save needs to lower the invoice's
        // balance. For the other tables it stops the insert.
        const bool facturas = QLatin1String(tabla) == QLatin1String("Facturas");
        exec(QStringLiteral("CREATE TRIGGER RechazoPrueba %1 ON %2 FOR EACH ROW SIGNAL SQLSTATE "
                            "'45000' SET MESSAGE_TEXT = 'rechazo de prueba'")
                 .arg(facturas ? QStringLiteral("BEFORE UPDATE") : QStringLiteral("BEFORE INSERT"),
                     QLatin1String(tabla)));
        // List and model are built anew in each pass, from an invoice that must still be unpaid
        // after the previous refusal.
        auto l = automatico(TOCCobro, 40, "1000");
        auto m = modelo(TOCCobro, TOIMenu, *l, "1000", empresa(40));
        m->EfectivoLocal = imp("1000");
        m->RecalcularTotales();
        MsjGuion guion;
        EXPECT_FALSE(GrabarCobroPago(*m)) << tabla;
        // Dropped before the assertion below, which may leave the test. The trigger also has to be
        // gone before the balances are checked and before the next pass creates one with the same
        // name.
        exec("DROP TRIGGER RechazoPrueba");
        ASSERT_FALSE(guion.pedidos().empty()) << tabla;
        EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("La operación no se guardó")))
            << tabla << guion.ultimo().texto.toStdString();
        EXPECT_EQ(huella(), antes) << tabla;
        // huella counts rows, so the invoice's balance, state and payment date are checked on
        // their own.
        EXPECT_EQ(saldos("100"), QStringLiteral("100|300|2|-")) << tabla;
        // The number goes back too, so a refused save leaves no gap in the numbering.
        EXPECT_EQ(proximoNro(TipoCmp::Cobro), nro) << tabla;
    }
}

// The list was made from balances read earlier, so the save has to compare it with the balances of
// the moment. The first try finds too little left and the second finds more than before.
TEST_F(CobrosPagosTest, UnComprobanteSaldadoMientrasTantoRechazaLaGrabacion)
{
    factura(100, "300", "2026-12-01");
    factura(101, "500", "2026-12-02");
    auto l = automatico(TOCCobro, 40, "800");
    auto m = modelo(TOCCobro, TOIMenu, *l, "800", empresa(40));
    m->EfectivoLocal = imp("800");
    m->RecalcularTotales();
    // Another workstation collected 350 of the second invoice meanwhile.
    exec("UPDATE Facturas SET Saldo = 150 WHERE Id_Comprobante = 101");
    const QString antes = huella();
    MsjGuion guion;
    EXPECT_FALSE(GrabarCobroPago(*m));
    // The message names the voucher at fault by its full number, so the user knows which one to
    // look at.
    EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("FactA 0003-00000101")))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(huella(), antes);
    // Invoice 100 had balance enough, but it is not settled on its own: the operation goes in
    // whole or not at all.
    EXPECT_EQ(saldos("100, 101"), QStringLiteral("100|300|2|-;101|150|2|-"));

    // A balance larger than what was seen moves by the amount applied only.
    exec("UPDATE Facturas SET Saldo = 700 WHERE Id_Comprobante = 101");
    // The same model is saved again after the refusal, without rebuilding it. 700 - 500 = 200, so
    // the invoice stays unpaid and without a payment date.
    ASSERT_TRUE(GrabarCobroPago(*m)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(saldos("100, 101"), QStringLiteral("100|0|1|2026-12-15;101|200|2|-"));
    // The relation records the balance found when saving, 700, and not the 500 read when the list
    // was made.
    EXPECT_EQ(entero("SELECT CAST(SaldoAnt AS SIGNED) FROM ComprobantesAfectadosSaldos WHERE "
                     "Id_ComprobanteAfectado = 101"),
        700);
}

// With legal receipts the user types the number, and one already taken must be asked for again
// without losing the operation.
TEST_F(CobrosPagosTest, ElReciboLegalPideSuNumeroYRechazaUnoUsado)
{
    opcion("EmiteRecibosLegales", true);
    opcion("PreguntaNroRecibo", true);
    // Works out the expected type from the VAT conditions of the entity and the customer, so the
    // test does not fix a letter.
    const quint8 tipo = TipoReciboSegunClase(false, true, false,
        GetClaseComprobanteSegunIVA(quint8(GetCondIVAEntidad(kEntidad)), empresa(40).CodCondIVA));
    // If the class had no legal receipt the type would be the plain collection and the test would
    // prove nothing.
    ASSERT_NE(tipo, TipoCmp::Cobro);
    guardar(90, tipo, 40, "1", "2026-12-01", Estados::Pago);
    // guardar would leave "90" as the number; it is set to the padded form that the dialog
    // returns.
    exec(QStringLiteral(
        "UPDATE Facturas SET NroComprobante = '00000015' WHERE Id_Comprobante = 90"));
    QStringList numeros { QStringLiteral("00000015"), QStringLiteral("00000016") };
    int pedidos = 0;
    Hook h(DialogosCobros().PedirNroRecibo,
        [&](const QString &, bool, quint8 t, qint32 &pto, QString &nroPto, QString &nro) {
            EXPECT_EQ(t, tipo);
            pto = 1;
            nroPto = QStringLiteral("0003");
            // The first request gets the taken number and the second a free one. value gives an
            // empty text past the end of the list, so an extra request shows up in the count and
            // does not crash the test.
            nro = numeros.value(pedidos++);
            return true;
        });
    auto m = modelo(TOCCobro, TOIMenu, TAComprobantesImpagos {}, "100", empresa(40));
    m->EfectivoLocal = imp("100");
    m->RecalcularTotales();
    MsjGuion guion;
    qint32 id = 0;
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(pedidos, 2) << "the taken number is asked again";
    // The stored receipt has the second number, exactly as it was given.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante) FROM "
                                   "Facturas WHERE Id_Comprobante = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("%1|00000016").arg(tipo));
}

// The invoicing screen settles a voucher on the spot without opening the composition form. The two
// ways are tried in turn: a cash collection, and a payment that uses up the supplier's balance.
TEST_F(CobrosPagosTest, LaFacturacionCobraEnEfectivoYPagaConElSaldoAFavorPorSusGanchos)
{
    factura(100, "300", "2026-12-01");
    TServiciosCobroComprobante &s = ServiciosCobroComprobante();
    auto l = std::make_unique<TAComprobantesImpagos>();
    // Only the first entry is filled: the screen brings the voucher it has just made and does not
    // search for others.
    ASSERT_TRUE(CargarComprobante(100, (*l)[0].C));
    TImporte importe = imp("300");
    MsjGuion guion;
    ASSERT_EQ(s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, empresa(40), importe),
        QMessageBox::Ok);
    ASSERT_TRUE(s.GrabarCobroPagoEnEfectivo(
        TOCCobro, 0, *l, importe, empresa(40), CodificarFecha(2026, 12, 15)))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(saldos("100"), QStringLiteral("100|0|1|2026-12-15"));
    // The concept begins with an asterisk here, unlike the one from the menu.
    EXPECT_EQ(valor("SELECT Concepto FROM Facturas WHERE TipoComprobante = 42").toString(),
        QStringLiteral("* FactA 100"));

    // A purchase paid from the supplier's balance: a payment order of 0 with the balance's detail.
    guardar(200, TipoCmp::CompraA, 43, "1000", "2026-12-01");
    auto p = std::make_unique<TAComprobantesImpagos>();
    ASSERT_TRUE(CargarComprobante(200, (*p)[0].C));
    TImporte saldo = imp("1000");
    ASSERT_EQ(s.MostrarImputarComprobantesImpagos(TOCPago, true, *p, empresa(43), saldo),
        QMessageBox::Ok);
    // No money moves in this case, so what is checked is that the purchase is settled and the cash
    // book is not touched.
    ASSERT_TRUE(s.GrabarCobroPagoConSaldoCtaCte(
        TOCPago, 0, *p, saldo, empresa(43), CodificarFecha(2026, 12, 15)))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(saldos("200"), QStringLiteral("200|0|1|2026-12-15"));
    const qint64 orden = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 5");
    // The order's total is 0, and the 1000 appear in the payment detail below, under a mode of
    // their own, 7.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', CAST(Total AS DOUBLE), Concepto) FROM "
                                   "Facturas WHERE Id_Comprobante = %1")
                        .arg(orden))
                  .toString(),
        QStringLiteral("0|* Cpr-A 200 c/Saldo Cta."));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) "
                                     "FROM ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1")
                          .arg(orden))
                  .join(u';'),
        QStringLiteral("7|1000"));
    // Nothing came out of the cash box, so the cash book must have no row for this order.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM Caja WHERE Id_Comprobante = %1").arg(orden)),
        0);
}

// Goes through the whole path from the menu with each dialog replaced by a hook: company, amount,
// application and composition. Just the composition uses the real form.
TEST_F(CobrosPagosTest, DesdeElMenuConElFormularioDeConformacion)
{
    factura(100, "300", "2026-12-01");
    factura(101, "500", "2026-12-02");
    TDialogosCobros &d = DialogosCobros();
    int imputaciones = 0;
    platform::ScopedHook<bool(TOperCobranza, TREmpresa &)> e(
        d.ElegirEmpresa, [&](TOperCobranza op, TREmpresa &emp) {
            EXPECT_EQ(op, TOCCobro);
            emp = empresa(40);
            // True until an application has been made; after that a new request for a company is
            // turned down, so the menu does not start a second operation.
            return imputaciones == 0;
        });
    platform::ScopedHook<int(const TREmpresa &, TImporte &)> i(
        d.ImporteAImputar, [](const TREmpresa &emp, TImporte &importe) {
            // The customer has no ledger rows yet, so the balance handed to the amount dialog must
            // be zero.
            EXPECT_EQ(emp.SaldoCtaCteTMP, TImporte());
            importe = imp("800");
            return 1;
        });
    platform::ScopedHook<int(TImputacionImpagos &)> c(
        d.ImputarComprobantesImpagos, [&](TImputacionImpagos &m) {
            ++imputaciones;
            // 800 is exactly 300 + 500, so both invoices are paid in full.
            m.Automatico();
            return 1;
        });
    int formularios = 0;
    platform::ScopedHook<int(TConformacionCobro &)> f(d.ConformarCobro, [&](TConformacionCobro &m) {
        // The real form, working on the model the menu has built; its result goes back as if the
        // user had closed it.
        TFrmCobrosPagosConformacion frm(nullptr, m);
        ++formularios;
        // With no cash entered the composition is 800 short, and typing the 800 must enable the
        // button without any other step.
        EXPECT_FALSE(frm.BtnTerminar->isEnabled());
        frm.JvCalcEdtImporteDivisaCja->FijarValor(imp("800"));
        EXPECT_TRUE(frm.BtnTerminar->isEnabled());
        frm.BtnTerminar->click();
        return frm.Resultado;
    });
    MsjGuion guion;
    // One answer for the one question expected; the text comparison below fails if the program
    // asks anything else.
    guion.responderSi();
    CobroPagoDesdeMenu(TOCCobro);
    EXPECT_EQ(formularios, 1);
    EXPECT_EQ(guion.textos().join(u'\n'), QStringLiteral("Realiza la operación?."));
    // From the menu the operation takes today's date, so the fixed date in the expected text is
    // replaced by the server's current one.
    EXPECT_EQ(saldos("100, 101"),
        QStringLiteral("100|0|1|2026-12-15;101|0|1|2026-12-15")
            .replace(QStringLiteral("2026-12-15"), valor("SELECT CURDATE()").toString()));
    // Exactly one collection of 800 was stored, even though the company is asked for again.
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 42 AND Total = 800"), 1);
}

} // namespace
} // namespace pruebas
