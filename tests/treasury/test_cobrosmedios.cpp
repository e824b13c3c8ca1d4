// The cheques of collections, payments and deposits stored by the save (received with both
// pictures, delivered from the portfolio, drawn on the firm's bank with the bank's row), and the
// annulment of such operations bringing every row back: cheques, cash, ledger, settled balances
// and commissions; a state of 20 refused.

#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/serviciosmedioscobro.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "invoicing/servicioscobro.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/escanerprueba.h"
#include "tests/support/msjguion.h"
#include "treasury/chequeras.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequesabm.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "vouchers/anulacion.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Runs collections, payments and bank deposits through the same save the program uses, then reads
// the stored rows back as text. A test fills the composition tables on the program's connection
// with cheque or fila, guardarOperacion recalculates and saves, and the queries compare whole
// result sets as strings such as "1|400|0;2|600|9". Annulments follow on the ids that the save
// returned. The composition rows have to be in place before RecalcularTotales, and each id has to
// be read before another operation adds rows, since several ids are found with MAX.
class MediosCobroTest : public CobrosTest
{
protected:
    // The base rows go in first, then four companies: 70 and 71 are of class B and serve as the
    // firm's banks, 50 and 60 are of class V and earn commissions. Only 60 has a ComisionCobrador,
    // 3, which gives the 30 expected on a collection of 1000.
    void sembrar() override
    {
        CobrosTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, CuentaCC, ComisionCobrador, Estado) VALUES "
             "(70, 5, 1, 'B70', 'Banco Deposito', 'B', 'P', 1, 0, 20), "
             "(71, 5, 1, 'B71', 'Banco Propio', 'B', 'P', 1, 0, 20), "
             "(50, 5, 1, 'V50', 'Vendedor Uno', 'V', 'P', 1, 0, 20), "
             "(60, 5, 1, 'B60', 'Cobrador Uno', 'V', 'P', 1, 3, 20)");
    }

    // Returns a small PNG of one colour as a MySQL hexadecimal literal, X'...', so that it can be
    // placed straight into the text of an INSERT without quoting or binding. Different colours
    // give different bytes.
    static QString imagenHex(Qt::GlobalColor color)
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(color);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    }
    // A row of the composition's cheques, on the program's connection.
    static void cheque(const QString &columnas, const QString &valores)
    {
        // Both texts go in through the two-argument form of arg, which substitutes in one pass, so
        // a percent sign inside the values is not taken for a place marker. They become SQL as
        // they are: the caller writes the quotes. A failed ASSERT_TRUE leaves this function only,
        // and the caller goes on.
        ASSERT_TRUE(EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfCheques (%1) VALUES (%2)")
                                          .arg(columnas, valores) },
            [](platform::Query &) {}));
    }
    // Builds the model, lets medios add the means of payment, and saves; returns the new voucher's
    // id, or 0 when the save gave none. Cash plus the rows added by medios must make up importe,
    // or PuedeTerminar is expected in vain: for "1000" with "400" in cash, medios adds a cheque of
    // 600. The checks are EXPECT because ASSERT cannot be used in a function that returns a value,
    // so callers test the id against 0 themselves.
    qint32 guardarOperacion(TOperCobranza op, qint32 empresa, const char *importe,
        const char *efectivo, const std::function<void()> &medios)
    {
        // A company without unpaid vouchers is asked to pay on account: yes.
        MsjGuion guion;
        // This script of answers lives only as long as the function. A test that annuls afterwards
        // has to create its own, or its questions go without the Yes.
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        auto l = std::make_unique<TAComprobantesImpagos>();
        if (op == TOCCobro || op == TOCPago) {
            TImporte i = imp(importe);
            // Only collections and payments are matched against unpaid vouchers; a deposit goes on
            // with the empty list. The method empresa is written with its class because the
            // parameter of the same name hides it.
            EXPECT_EQ(ImputarComprobantesImpagos(op, true, *l, CobrosTest::empresa(empresa), i), 1);
        }
        auto m = modelo(op, TOIMenu, *l, importe, CobrosTest::empresa(empresa));
        medios();
        // The order matters: medios has already inserted its rows, and the totals are recalculated
        // after the cash is set, so PuedeTerminar reflects both.
        m->EfectivoLocal = imp(efectivo);
        m->RecalcularTotales();
        EXPECT_TRUE(m->PuedeTerminar);
        qint32 id = 0;
        EXPECT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
        return id;
    }
    // Joins the rows with semicolons, so the expected text also fixes how many rows there are and
    // their order. A query that may give several rows needs an ORDER BY; one that gives none
    // yields an empty text.
    QString filas(const QString &sql) { return columna(sql).join(u';'); }
    struct TDeposito
    {
        // The tests unpack this with a structured binding, which goes by position: changing the
        // order of the fields would swap the ids without an error from the compiler wherever the
        // types allow it.
        qint32 cobro = 0, deposito = 0;
        qint64 cartera = 0;
    };
    // A cheque of 600 received with a collection on account, then deposited in bank 70 with an
    // own cheque of 200 on bank 71.
    TDeposito cobrarYDepositar()
    {
        TDeposito d;
        d.cobro = guardarOperacion(TOCCobro, 40, "600", "0", [&] {
            cheque(QStringLiteral("FechaDeposito, NroCheque, Importe"),
                QStringLiteral("'2026-12-30', '555', 600"));
        });
        // Read before the deposit is saved: the deposit stores a cheque of its own, and from then
        // on MAX gives that one instead of the portfolio cheque.
        d.cartera = entero("SELECT MAX(Id_Cheque) FROM Cheques");
        // The deposit's 800 is the 600 of the portfolio cheque plus the 200 of the own cheque,
        // with no cash. The first row names a stored cheque by Id_Cheque, so that one is moved and
        // not created again; the second has no Id_Cheque and names bank 71, so a new cheque is
        // stored.
        d.deposito = guardarOperacion(TOCDepBco, 70, "800", "0", [&] {
            cheque(QStringLiteral("Id_Cheque, FechaDeposito, NroCheque, Importe"),
                QStringLiteral("%1, '2026-12-30', '555', 600").arg(d.cartera));
            cheque(QStringLiteral("Id_Banco, FechaDeposito, NroCheque, Importe, Clase"),
                QStringLiteral("71, '2026-12-31', '900', 200, 1"));
        });
        return d;
    }
    // A composition row from what the treasury's pickers and dialogs returned, as a page adds it.
    static void fila(const TChequeConformacion &c)
    {
        // Unlike cheque, this binds each value as a parameter, which the pictures need since they
        // are binary. The parameter names in the SQL and in the calls below must match one by one.
        ASSERT_TRUE(EjecutarDtMod(
            { QStringLiteral("INSERT INTO CobroConfCheques (Id_Cheque, FechaDeposito, "
                             "Id_EntidadBancaria, Id_Banco, CodigoBanco, Id_Chequera, NroInterno, "
                             "NroCheque, Divisa, Importe, Clase, EsPropio, FirmanteNombre, "
                             "FirmanteCuit, ImagenFrente, ImagenDorso) VALUES (:id, :fecha, "
                             ":entidad, :banco, :cod, :chequera, :interno, :nro, :divisa, "
                             ":importe, :clase, :propio, :firmante, :cuit, :frente, :dorso)") },
            [&](platform::Query &q) {
                const auto p = [&](const char *n) -> platform::Param & {
                    return q.paramByName(QLatin1String(n));
                };
                EnteroParam(p("id"), c.IdCheque);
                FechaParam(p("fecha"), c.FechaDeposito);
                EnteroParam(p("entidad"), c.IdEntidadBancaria);
                EnteroParam(p("banco"), c.IdBanco);
                p("cod").setAsString(c.CodigoBanco);
                EnteroParam(p("chequera"), c.IdChequera);
                p("interno").setAsString(c.NroInterno);
                p("nro").setAsString(c.NroCheque);
                // A row without a currency is written as 'P', the same currency the seeded
                // companies have.
                p("divisa").setAsString(
                    c.Divisa.isNull() ? QStringLiteral("P") : QString(c.Divisa));
                ImporteParam(p("importe"), c.Importe);
                p("clase").setAsInteger(c.Clase);
                p("propio").setAsBoolean(c.EsPropio);
                p("firmante").setAsString(c.FirmanteNombre);
                p("cuit").setAsString(c.FirmanteCuit);
                p("frente").setValue(c.ImagenFrente);
                p("dorso").setValue(c.ImagenDorso);
            }));
    }
    // Gives the states in five places: header, ledger, payment detail, cash and cash detail.
    // DISTINCT folds equal states, so "3" means that all rows of that table are at 3, while a mix
    // would read like "20,3". A table without rows gives NULL, which CONCAT_WS skips, so the text
    // comes out with fewer fields and the comparison fails instead of passing unnoticed.
    QString estados(qint32 id)
    {
        return filas(QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT Estado FROM Facturas WHERE Id_Comprobante = %1), "
            "(SELECT GROUP_CONCAT(DISTINCT Estado) FROM CCEmpre WHERE Id_Comprobante = %1), "
            "(SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesFormaPagoDetalle WHERE "
            "Id_Comprobante = %1), (SELECT GROUP_CONCAT(DISTINCT Estado) FROM Caja WHERE "
            "Id_Comprobante = %1), (SELECT GROUP_CONCAT(DISTINCT Estado) FROM CajaDet WHERE "
            "Id_Comprobante = %1))")
                         .arg(id));
    }
};

// An invoice of 1000 is collected with 400 in cash and a cheque of 600, which leaves its balance
// at 0. The test follows the cheque, its pictures, the payment detail and the cash rows, then
// annuls and expects the balance back at 1000.
TEST_F(MediosCobroTest, UnChequeRecibidoYEfectivoYSuAnulacion)
{
    factura(100, "1000", "2026-12-01");
    const qint32 id = guardarOperacion(TOCCobro, 40, "1000", "400", [&] {
        cheque(QStringLiteral("FechaDeposito, Id_EntidadBancaria, NroCheque, Importe, "
                              "FirmanteCuit, FirmanteNombre, ImagenFrente, ImagenDorso"),
            QStringLiteral("'2026-12-30', 7, '555', 600, '20111111112', 'Firmante SA', %1, %2")
                .arg(imagenHex(Qt::red), imagenHex(Qt::blue)));
    });
    ASSERT_NE(id, 0);
    const qint64 idCheque = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', NroCheque, CAST(Importe AS DOUBLE), "
                                   "EnCartera, Id_RecibidoDe, Id_Comprobante_Ingreso, "
                                   "FirmanteCUIT1, Estado) FROM Cheques")),
        QStringLiteral("555|600|1|40|%1|20111111112|20").arg(id));
    // Counts the different values of Frente, not the rows: a result of 2 shows that the two
    // pictures were stored under different sides, which a plain count would not.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Frente) FROM Cheques_Imagenes WHERE "
                                    "Id_Cheque = %1")
                         .arg(idCheque)),
        2);
    // The detail has one row for each means: mode 1 is the cash, tied to nothing, and mode 2 the
    // received cheque, tied to its Id_Cheque. In the cash table below the same two amounts go
    // under the letters C and H.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE), "
                                   "IFNULL(Id_ComprobanteModoPago, 0)) FROM "
                                   "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 ORDER "
                                   "BY ModoPago")
                        .arg(id)),
        QStringLiteral("1|400|0;2|600|%1").arg(idCheque));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                                   "Caja WHERE Id_Comprobante = %1 ORDER BY ModoPago")
                        .arg(id)),
        QStringLiteral("C|400;H|600"));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|0|1|2026-12-15"));

    // A state of 20 is no annulment: nothing changes.
    EXPECT_FALSE(ServiciosAnulacion().AnularCobroPago(id, Estados::Activo));
    // The header stands at 1 while its other rows stand at 20, so this also fixes what the states
    // were before the real annulment.
    EXPECT_EQ(estados(id), QStringLiteral("1|20|20|20|20"));

    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(estados(id), QStringLiteral("3|3|3|3|3"));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(idCheque)), 3);
    // The balance and the state of the invoice return, but the date that the full collection wrote
    // stays. In the partial collection further down the field is still empty, because the invoice
    // was never settled.
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|2026-12-15"));
    // Asks for rows that are not at 3, so it also holds if the collection touched more than one
    // balance.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_Comprobante = %1 AND Estado <> 3")
                         .arg(id)),
        0);
}

// The two cheques of a deposit end differently when it is annulled: the portfolio cheque goes back
// to the portfolio and stays at 20, since its collection still stands, while the own cheque, born
// with the deposit, is annulled with it.
TEST_F(MediosCobroTest, UnDepositoConChequeDeCarteraYChequePropioYSuAnulacion)
{
    const auto [cobro, dep, cartera] = cobrarYDepositar();
    ASSERT_NE(dep, 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                   .arg(dep)),
        TipoCmp::BancoDeposito);
    // After the deposit the highest id is the own cheque, because the portfolio cheque was stored
    // earlier, with the collection.
    const qint64 propio = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EnCartera, Id_EntregadoA, "
                                   "Id_Comprobante_Egreso) FROM Cheques WHERE Id_Cheque = %1")
                        .arg(cartera)),
        QStringLiteral("0|70|%1").arg(dep));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EsPropio, EnCartera, Id_BancoPropio, "
                                   "Id_EntregadoA) FROM Cheques WHERE Id_Cheque = %1")
                        .arg(propio)),
        QStringLiteral("1|0|71|70"));
    // The own cheque takes 200 out of bank 71 with a ledger row of type 96 that names the cheque,
    // and bank 70 receives the whole 800 in a single row that names none. The amounts do not
    // change with the annulment; only the state goes from 20 to 3.
    EXPECT_EQ(ctaCte(71), QStringLiteral("%1|%2|96|-200|20").arg(dep).arg(propio));
    EXPECT_EQ(ctaCte(70), QStringLiteral("%1|-|106|800|20").arg(dep));
    // Mode 2 is the cheque stored by this operation and mode 3 the one taken from the portfolio,
    // so the same 600 that entered under mode 2 leaves under mode 3.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                                   "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 ORDER "
                                   "BY ModoPago")
                        .arg(dep)),
        QStringLiteral("2|200;3|600"));

    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(dep, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EnCartera, IFNULL(Id_EntregadoA, 0), "
                                   "IFNULL(Id_Comprobante_Egreso, 0), Estado) FROM Cheques WHERE "
                                   "Id_Cheque = %1")
                        .arg(cartera)),
        QStringLiteral("1|0|0|20"))
        << "the portfolio cheque is back";
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(propio)), 3);
    EXPECT_EQ(ctaCte(71), QStringLiteral("%1|%2|96|-200|3").arg(dep).arg(propio));
    EXPECT_EQ(ctaCte(70), QStringLiteral("%1|-|106|800|3").arg(dep));
}

// One collection earns two commissions, both vouchers of type 113: the seller's 50, which is 5 %
// of 1000 and is written on the invoice, and the collector's 30, which is 3 % of 1000 and comes
// from company 60 through the customer's Id_Cobrador. Annulling the collection must undo both.
TEST_F(MediosCobroTest, LaAnulacionDeUnCobroDeshaceAmbasComisiones)
{
    opcion("UsaCobradores", true);
    exec("UPDATE Empresas SET Id_Cobrador = 60 WHERE Id_Empresa = 40");
    factura(100, "1000", "2026-12-01");
    // The commission is set on the invoice after factura has created it and before the collection
    // is saved, since the save is what turns it into a voucher.
    exec("UPDATE Facturas SET Id_Vendedor = 50, PorcComisionVendedor = 5, "
         "ImporteComisionVendedor = 50 WHERE Id_Comprobante = 100");
    const qint32 id = guardarOperacion(TOCCobro, 40, "1000", "1000", [] {});
    ASSERT_NE(id, 0);
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Empresa, CAST(Total AS DOUBLE), Estado) FROM "
                    "Facturas WHERE TipoComprobante = 113 ORDER BY Id_Empresa"),
        QStringLiteral("50|50|2;60|30|2"));
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    // A single "3" covers both commissions, because a voucher left in another state would add its
    // own value to the list.
    EXPECT_EQ(
        filas("SELECT GROUP_CONCAT(DISTINCT Estado) FROM Facturas WHERE TipoComprobante = 113"),
        QStringLiteral("3"));
    // The ledger row belongs to the collection and names the commission as its second voucher, so
    // the annulment is seen on a row that carries both ids.
    EXPECT_EQ(ctaCte(50),
        QStringLiteral("%1|%2|113|-50|3")
            .arg(id)
            .arg(entero("SELECT Id_Comprobante FROM Facturas WHERE "
                        "TipoComprobante = 113 AND Id_Empresa = 50")));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|2026-12-15"));
}

// A commission paid on an invoice collected only in part (the branch settles commissions on
// unpaid vouchers) is tied to the collection by its ledger row alone: annulling the collection
// annuls it too, so that the invoice earns its commission again on a later collection.
TEST_F(MediosCobroTest, LaAnulacionDeUnCobroParcialDeshaceLaComisionLiquidada)
{
    opcion("LiquidarComisionesCompImpagos", true);
    factura(100, "1000", "2026-12-01");
    exec("UPDATE Facturas SET Id_Vendedor = 50, PorcComisionVendedor = 5, "
         "ImporteComisionVendedor = 50 WHERE Id_Comprobante = 100");
    // Only 400 of the 1000 is collected, yet the commission is the full 50 of the invoice and not
    // the 20 that 5 % of 400 would give.
    const qint32 id = guardarOperacion(TOCCobro, 40, "400", "400", [] {});
    ASSERT_NE(id, 0);
    const qint64 comision
        = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 113");
    ASSERT_EQ(ctaCte(50), QStringLiteral("%1|%2|113|-50|20").arg(id).arg(comision));
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(ctaCte(50), QStringLiteral("%1|%2|113|-50|3").arg(id).arg(comision));
    // Two fields, both at 3: the commission voucher itself and the rows that tie it to the
    // balances it touched.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', F.Estado, (SELECT "
                                   "GROUP_CONCAT(DISTINCT R.Estado) FROM "
                                   "ComprobantesAfectadosSaldos R WHERE R.Id_Comprobante = "
                                   "F.Id_Comprobante)) FROM Facturas F WHERE Id_Comprobante = %1")
                        .arg(comision)),
        QStringLiteral("3|3"));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|-"));

    // Collecting the whole invoice now must create a new commission. The count asks for state 2,
    // which the annulled one, at 3, cannot satisfy.
    const qint32 otro = guardarOperacion(TOCCobro, 40, "1000", "1000", [] {});
    ASSERT_NE(otro, 0);
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 113 AND Estado = 2"), 1);
}

// The numbers are drawn at the end of the save and land in every row that carries them: the
// operation's on its header, its ledger row, its cash rows and the cheques that enter or leave
// with it (a portfolio cheque keeps its internal number and its collection's number); a new
// cheque's internal number also on its cash row; the bank's row keeps the cheque's own number,
// and the collector's commission names the receipt by its number.
TEST_F(MediosCobroTest, LosNumerosSeEscribenEnCadaFilaQueLosLleva)
{
    opcion("UsaCobradores", true);
    exec("UPDATE Empresas SET Id_Cobrador = 60 WHERE Id_Empresa = 40");
    // The next numbers are read before anything is saved, so the expected texts can be worked out
    // from them without fixing values that depend on the seeded numerators.
    const qint64 recibo = proximoNro(TipoCmp::Cobro);
    const qint64 deposito = proximoNro(TipoCmp::BancoDeposito);
    const qint64 interno = proximoNro(96);
    const auto [cobro, dep, cartera] = cobrarYDepositar();
    ASSERT_NE(cobro, 0);
    ASSERT_NE(dep, 0);
    const qint64 propio = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', Id_Comprobante, NroComprobante) FROM "
                                   "Facturas WHERE Id_Comprobante IN (%1, %2) ORDER BY "
                                   "Id_Comprobante")
                        .arg(cobro)
                        .arg(dep)),
        QStringLiteral("%1|%2;%3|%4").arg(cobro).arg(recibo).arg(dep).arg(deposito));
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), recibo + 1);
    EXPECT_EQ(proximoNro(TipoCmp::BancoDeposito), deposito + 1);
    // Two internal numbers are drawn, one for the received cheque and one for the own cheque.
    // Depositing the portfolio cheque draws none, as it already has its own.
    EXPECT_EQ(proximoNro(96), interno + 2);
    // With receipt 10, deposit 4 and first internal number 7, the portfolio cheque reads 7|10|4:
    // it entered with the receipt and left with the deposit. The own cheque reads 8|4|4, as it
    // enters and leaves with the same deposit.
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Cheque, NroInterno, CompIngresoNro, "
                    "IFNULL(CompEgresoNro, '-')) FROM Cheques ORDER BY Id_Cheque"),
        QStringLiteral("%1|%2|%3|%4;%5|%6|%4|%4")
            .arg(cartera)
            .arg(interno)
            .arg(recibo)
            .arg(deposito)
            .arg(propio)
            .arg(interno + 1));
    // Two cash rows are expected, both for the portfolio cheque with the same internal number: its
    // entry under the receipt's number and its exit under the deposit's. The own cheque adds none,
    // since it never was in the cash.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', NroCompOri, Id_Cheque, NroIntCheque) "
                                   "FROM Caja WHERE Id_Comprobante IN (%1, %2) ORDER BY Id_Caja")
                        .arg(cobro)
                        .arg(dep)),
        QStringLiteral("%1|%2|%3;%4|%2|%3").arg(recibo).arg(cartera).arg(interno).arg(deposito));
    EXPECT_EQ(
        filas(QStringLiteral("SELECT NroCompOri FROM CajaDet WHERE Id_Comprobante = %1").arg(dep)),
        QString::number(deposito));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', Id_Empresa, NroComprobante) FROM CCEmpre "
                                   "WHERE Id_Comprobante = %1 ORDER BY Id_CCEmpre")
                        .arg(dep)),
        QStringLiteral("70|%1;71|900").arg(deposito));
    // "* <type> 0003-<receipt number in 8 digits> <customer>", on the voucher and its ledger row.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', LOCATE('%1', F.Concepto) > 0, "
                                   "C.Concepto = F.Concepto) FROM Facturas F JOIN CCEmpre C ON "
                                   "C.Id_SubComprobante = F.Id_Comprobante AND "
                                   "C.TipoComprobante = 113 WHERE F.TipoComprobante = 113")
                        .arg(FormatearNroComprobanteTxt(
                            QStringLiteral("0003"), QString::number(recibo)))),
        QStringLiteral("1|1"));
}

// The cheque's internal number is checked under its numerator row's lock at the end of the save:
// taken by a cheque stored otherwise, the collection stores nothing and moves no numerator.
TEST_F(MediosCobroTest, UnNumeroInternoTomadoNoDejaNadaNiMueveLosNumeradores)
{
    // The numerator is read and a cheque with that very number is inserted by hand. The insert
    // does not move the numerator, so the save draws the number already taken.
    const qint64 recibo = proximoNro(TipoCmp::Cobro);
    const qint64 interno = proximoNro(96);
    exec(QStringLiteral("INSERT INTO Cheques (Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, "
                        "NroCheque, Importe, Estado) VALUES (5, 1, 1, '%1', '1', 10, 20)")
             .arg(interno));
    // Taken after the planted cheque is stored, so that the comparison at the end covers just what
    // the save might leave behind.
    const QString antes = huella();
    auto l = std::make_unique<TAComprobantesImpagos>();
    // The model is built here and not through guardarOperacion, which expects the save to succeed.
    // The list of unpaid vouchers stays empty, so the 600 goes on account and the question about
    // it is answered Yes.
    auto m = modelo(TOCCobro, TOIMenu, *l, "600", empresa(40));
    cheque(QStringLiteral("FechaDeposito, NroCheque, Importe"),
        QStringLiteral("'2026-12-30', '555', 600"));
    m->RecalcularTotales();
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    EXPECT_FALSE(GrabarCobroPago(*m));
    // An assertion that stops the test, because the last message is read right after and there has
    // to be one.
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_TRUE(
        guion.ultimo().texto.contains(QStringLiteral("Ya existe el Cheque %1").arg(interno)))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), 1);
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), recibo);
    EXPECT_EQ(proximoNro(96), interno);
}

// A transfer without the firm's bank is refused at the save and leaves nothing.
TEST_F(MediosCobroTest, UnaTransferenciaSinBancoNoSeGrabaYNadaQueda)
{
    factura(100, "1000", "2026-12-01");
    const QString antes = huella();
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1000", empresa(40));
    ASSERT_TRUE(EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfTrfBco (NroTrfBco, Importe) "
                                               "VALUES ('T1', 400)") },
        [](platform::Query &) {}));
    // The 600 in cash completes the 1000 together with the transfer of 400, so the amounts agree
    // and the missing bank is what the save refuses.
    m->EfectivoLocal = imp("600");
    m->RecalcularTotales();
    EXPECT_EQ(m->TotTrfBco, imp("400"));
    MsjGuion guion;
    EXPECT_FALSE(GrabarCobroPago(*m));
    EXPECT_TRUE(guion.ultimo().texto.contains(
        QStringLiteral("Debe especificar un Banco para la transferencia.")))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(huella(), antes);
}

// A payment given with an own cheque from a checkbook's free numbers, a portfolio cheque typed by
// internal number and one picked from the list: the own cheque is numbered at the save with its
// bank row and its checkbook number used, the portfolio cheques leave the portfolio.
TEST_F(MediosCobroTest, UnPagoConChequePropioYDosDeCartera)
{
    // Two collections on account leave two cheques of 100 in the portfolio, numbered 1 and 2. With
    // the own cheque of 150 they make up the payment of 350 without cash.
    for (const char *nro : { "1", "2" })
        guardarOperacion(TOCCobro, 40, "100", "0", [&] {
            cheque(QStringLiteral("FechaDeposito, NroCheque, Importe"),
                QStringLiteral("'2026-12-30', '%1', 100").arg(QLatin1String(nro)));
        });
    // The checkbook covers numbers 501 to 510 on bank 71. The first of them is the one the dialog
    // is expected to propose.
    exec("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, NroChequera, Id_BancoPropio, "
         "CodigoBanco, NroChqDesde, NroChqHasta, CantidadChq, Estado) VALUES "
         "(5, 1, 1, 71, 'B71', 501, 510, 10, 33)");
    const qint32 chequera = qint32(entero("SELECT MAX(Id_Chequera) FROM Chequeras"));
    const QString internoA
        = valor("SELECT NroInterno FROM Cheques WHERE NroCheque = '1'").toString();
    const qint64 idB = entero("SELECT Id_Cheque FROM Cheques WHERE NroCheque = '2'");
    // The ASSERT lines inside this function leave only the function itself. If one fails,
    // guardarOperacion goes on with fewer rows and its own checks fail as well.
    const qint32 pago = guardarOperacion(TOCPago, 43, "350", "0", [&] {
        TChequeConformacion porNumero;
        ASSERT_EQ(
            ServiciosMediosCobro().ChequeEnCarteraXNroInterno(internoA.toLongLong(), porNumero),
            TChequeXNroInterno::EnCartera);
        fila(porNumero);
        // The answer to a dialog is prepared before the call that opens it, because that call does
        // not return until the dialog is closed.
        dialogos::AlMostrarse<TFrmChequesMuestra>([](TFrmChequesMuestra *d) {
            EXPECT_EQ(d->MyQChequesMuestra->recordCount(), 1) << "the typed one left out";
            QTest::keyClick(d, Qt::Key_F2);
        });
        TChequeConformacion elegido;
        // The cheque already typed is passed as one to leave out, which keeps the same cheque from
        // being delivered twice in one payment; of the two in the portfolio, only the other is
        // offered.
        ASSERT_TRUE(
            ServiciosMediosCobro().SeleccionarChequeEnCartera({ porNumero.IdCheque }, elegido));
        EXPECT_EQ(elegido.IdCheque, idB);
        fila(elegido);
        dialogos::AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *d) {
            // The bank is chosen before the number is asked for, as the free numbers belong to a
            // checkbook of that bank.
            d->CmbBanco->setCurrentIndex(
                d->CmbBanco->findText(QStringLiteral("B71 - Banco Propio")));
            QTest::mouseClick(d->BtnConsultarNro, Qt::LeftButton);
            dialogos::Reemplazar(d->EdImporte, QStringLiteral("150"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        TChequeConformacion propio;
        ASSERT_TRUE(ServiciosMediosCobro().IngresarChequeNuevo({}, {}, propio));
        EXPECT_EQ(propio.NroCheque, QStringLiteral("501"));
        fila(propio);
    });
    ASSERT_NE(pago, 0);
    // Both conditions are needed: in SQL, NOT of a NULL is NULL, so a received cheque without a
    // value in EsPropio would otherwise drop out of the result.
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', NroCheque, EnCartera, Id_EntregadoA, "
                                   "Id_Comprobante_Egreso) FROM Cheques WHERE NOT EsPropio OR "
                                   "EsPropio IS NULL ORDER BY NroCheque")),
        QStringLiteral("1|0|43|%1;2|0|43|%1").arg(pago));
    const qint64 propio = entero("SELECT Id_Cheque FROM Cheques WHERE NroCheque = '501'");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EsPropio, Id_BancoPropio, Id_Chequera, "
                                   "Id_EntregadoA, NroInterno <> '') FROM Cheques WHERE "
                                   "Id_Cheque = %1")
                        .arg(propio)),
        QStringLiteral("1|71|%1|43|1").arg(chequera));
    EXPECT_EQ(ctaCte(71), QStringLiteral("%1|%2|96|-150|20").arg(pago).arg(propio));
    // One of the ten numbers is used once the payment is stored, so 501 is gone and nine remain.
    EXPECT_FALSE(NumerosLibresChequera(chequera).contains(QStringLiteral("501")));
    EXPECT_EQ(NumerosLibresChequera(chequera).size(), 9);
}

// A collection with a received cheque scanned front and back: the maintenance then shows both
// pictures.
TEST_F(MediosCobroTest, ChequeRecibidoEscaneadoSeVeEnElMantenimiento)
{
    QTemporaryDir dir;
    QImage pagina(30, 20, QImage::Format_RGB32);
    pagina.fill(Qt::green);
    const QString scan = dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(pagina.save(scan));
    QImage frente, dorso;
    {
        testsupport::TEscanerPrueba escaner(scan);
        ASSERT_TRUE(EscanearImagen(QStringLiteral("Escanear Frente del Cheque"), frente));
        ASSERT_TRUE(EscanearImagen(QStringLiteral("Escanear Dorso del Cheque"), dorso));
    }
    const qint32 cobro = guardarOperacion(TOCCobro, 40, "500", "0", [&] {
        TChequeConformacion c;
        c.FechaDeposito = CodificarFecha(2026, 12, 30);
        c.NroCheque = QStringLiteral("4321");
        c.Importe = imp("500");
        c.ImagenFrente = ImagenAStreamJPEG(frente);
        c.ImagenDorso = ImagenAStreamJPEG(dorso);
        fila(c);
    });
    ASSERT_NE(cobro, 0);
    const qint64 id = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    // Starts at -1 so that a dialog that never showed is not mistaken for one without pictures.
    int imagenes = -1;
    QStringList frentes;
    dialogos::AlMostrarse<TFrmChequesABM>([&](TFrmChequesABM *d) {
        imagenes = d->GrdImagenes->rowCount();
        for (int r = 0; r < imagenes; ++r)
            frentes << d->GrdImagenes->item(r, 1)->text();
        // Closes the dialog once it has been read, so that MostrarChequeLocalizado can return; the
        // grid's texts are copied before that because the dialog may be gone afterwards.
        d->reject();
    });
    MostrarChequeLocalizado(id);
    EXPECT_EQ(imagenes, 2);
    EXPECT_EQ(frentes, (QStringList { "Si", "No" }));
}

} // namespace
} // namespace pruebas
