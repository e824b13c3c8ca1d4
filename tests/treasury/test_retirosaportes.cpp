// The cash options and rubros, and withdrawals and contributions: the rows and signs of each kind,
// the cheque kinds, the rubro's monthly limit (also under several workstations), a refusal at each
// step leaving nothing, and the forms driven from the main menu.

#include "foundation/frmdlgbase.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/printing/formulariosptovta_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/otropuestoretiene.h"
#include "tests/treasury/puestoshijos_prueba.h"
#include "treasury/pantalla/frmcajaretiromoneda.h"
#include "treasury/pantalla/frmcajarubros.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "treasury/pantalla/frmdatoscajaopciones.h"
#include "treasury/retirosaportes.h"
#include "vouchers/anulacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The tests store cash withdrawals and contributions with GrabarRetiroAporte on a seeded database,
// then read the written rows back as text joined with '|'. This fixture seeds the data, builds the
// operations and takes snapshots that show whether a refused operation left traces;
// LimiteRubroTest extends it with spending already booked on a rubro. The form tests queue a
// handler for each dialog before running the menu command that opens it, and check the database
// once the command returns. The test with eight workstations starts child processes that run
// another test defined here.
class RetirosAportesTest : public FacturacionTest
{
protected:
    // Runs the base seed first, since the update below needs branch 1 to exist, then adds the cash
    // data. Expected values across the tests depend on these ids, rates and limits.
    void sembrar() override
    {
        FacturacionTest::sembrar();
        // These two currencies decide the rubro letters the tests expect: R and A for movements in
        // P, K and S for those in D.
        exec(
            "UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = 'D' WHERE Id_Sucursal = 1");
        // A second branch of the same entity, so that spending booked there can be shown not to
        // count against branch 1.
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (2, 5, 'Norte')");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0001', 'Caja')");
        // Runs after the point of sale is inserted, as the numerators belong to one. The tests
        // count on series 108 and 109 starting at 1.
        exec("CALL InicNumeradoresComprobantes(1)");
        // Emptied first so that P at 1 and D at 950 are the only currencies. The closing
        // contribution is given no rate and must still come out with 950.
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 950, 20)");
        // Bank 60 is the company whose account and checkbook the own cheque contributions use.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, Estado) VALUES (60, 5, 1, 'BCO', 'Banco Uno', 'B', 'P', 20)");
        // Rubro 7 checks a limit of 1000; rubro 8 does not; rubro 9 is another entity's.
        exec("INSERT INTO CajaRub (Id_CajaRub, Id_Entidad, Id_Sucursal, Id_PtoVta, CODIGO, NOMBRE, "
             "ChequearLimite, Limite, Estado) VALUES (7, 5, 1, 1, 7, 'VIATICOS', 1, 1000, 20), "
             "(8, 5, 1, 1, 8, 'LIMPIEZA', 0, 10, 20), (9, 6, 1, 1, 9, 'AJENO', 0, 0, 20)");
    }

    // Builds a cash operation that is complete except for bank and cheque. The amount is passed
    // positive for withdrawals and contributions alike, because the signs under test are put on by
    // the code that stores it. Rubro 8 is the default since it has no limit check.
    static TRRetiroAporte operacion(
        TOperCaja tipo, const char *importe, char divisa = 'P', qint64 rubro = 8)
    {
        TRRetiroAporte op;
        op.Operacion = tipo;
        op.IdCajaRub = rubro;
        // The seeded rubros have the same id and code, so one number fills both fields.
        op.CodigoRubro = qint32(rubro);
        op.Concepto = QStringLiteral("GASTOS VARIOS");
        op.Divisa = QLatin1Char(divisa);
        // Must agree with the rates seeded in Divisas, as the tests compare the stored rate with
        // 950 or 1.
        op.Cotizacion = divisa == 'P' ? imp("1") : imp("950");
        op.Importe = imp(importe);
        // The fixed date puts each operation in December 2026, the month in which the limit tests
        // book their earlier spending.
        op.Fecha = CodificarFecha(2026, 12, 15);
        op.Hora = CodificarHora(10, 0, 0);
        return op;
    }
    // A contribution from bank 60 by an own cheque of that amount.
    static TRRetiroAporte desdeBanco(const char *importe)
    {
        // The bank goes in twice, as the operation's bank and as the owner of the cheque, and the
        // cheque carries the same amount as the operation. The cheque number stays empty; a test
        // that looks at it sets its own.
        TRRetiroAporte op = operacion(CajaOperAporteDdeBco, importe);
        op.Banco.IdEmpresa = 60;
        op.Banco.Nombre = QStringLiteral("Banco Uno");
        op.Cheque.IdBancoPropio = 60;
        op.Cheque.Divisa = QLatin1Char('P');
        op.Cheque.Cotizacion = imp("1");
        op.Cheque.Importe = imp(importe);
        return op;
    }
    // Stores an operation that is expected to succeed. It takes a copy, so temporaries and entries
    // of constant tables can be passed. A failure is recorded without stopping the test, so
    // callers that build queries on the returned id may check it themselves.
    TRComprobante grabar(TRRetiroAporte op)
    {
        TRComprobante comp;
        EXPECT_EQ(GrabarRetiroAporte(op, comp, nullptr), TResultadoCaja::Grabado);
        return comp;
    }
    QStringList filas(const char *tabla, const char *columnas)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2 ORDER BY 1")
                           .arg(QLatin1String(columnas), QLatin1String(tabla)));
    }
    // Every table an operation writes, and the numerators: what a failure must leave as it was.
    QStringList estado()
    {
        QStringList r;
        // Tables are compared by their number of rows, one entry each in the form "Facturas:0".
        for (const char *t : { "Facturas", "ComprobantesINX", "CajaGas", "CajaDet", "Caja",
                 "Cheques", "CCEmpre", "ComprobantesFormaPagoDetalle" })
            r << QStringLiteral("%1:%2")
                     .arg(QLatin1String(t))
                     .arg(entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        // Series 96 gives the internal number of own cheques, 108 numbers the withdrawals and 109
        // the contributions. Their values are compared, so a number drawn and not given back shows
        // up.
        r << columna("SELECT CONCAT_WS('|', Tipo, ProximoNro) FROM NumeradoresComprobantes WHERE "
                     "Tipo IN (96, 108, 109) ORDER BY Tipo");
        // The month's totals per rubro are compared by amount, since a failed operation could
        // change a total without adding a row.
        r << columna(
            "SELECT CONCAT_WS('|', CODIGO, Mes, Importe) FROM CajaGasTotalesMes ORDER BY 1");
        return r;
    }
    // A cheque of a customer in portfolio.
    qint64 chequeEnCartera()
    {
        // The fixed id 31 lets the tests name this cheque directly in their SQL. Its amount of
        // 2500 is the one the contributions expect.
        exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, "
             "NroCheque, Importe, Divisa, Cotizacion, EnCartera, Clase, Estado) VALUES "
             "(31, 5, 1, 1, '77', '40001234', 2500, 'P', 1, 1, 2, 20)");
        return 31;
    }
};

// Each plain kind, in the branch's currency and the foreign one: the voucher type, and the signs
// and rubro letters of CajaGas, CajaDet and Caja.
TEST_F(RetirosAportesTest, CadaOperacionEscribeSusFilasConSusSignos)
{
    struct Caso
    {
        TOperCaja tipo;
        char divisa;
        const char *importe;
        int voucher;
        // The expected rows of CajaGas, CajaDet and Caja, written as the joined text that the
        // queries below return.
        const char *gas, *det, *caja;
    };
    // CajaGas has the opposite sign of the two cash tables: a withdrawal of 100 is 100 of spending
    // and -100 of cash, while a contribution of 70 is -70 of spending and 70 of cash.
    const Caso casos[] = {
        { CajaOperRetiro, 'P', "100", 108, "100.000000000", "R|-100.000000000",
            "R|-100.000000000|C|P|1.000000000" },
        { CajaOperRetiro, 'D', "20", 108, "20.000000000", "K|-20.000000000",
            "K|-20.000000000|C|D|950.000000000" },
        { CajaOperAporte, 'P', "70", 109, "-70.000000000", "A|70.000000000",
            "A|70.000000000|C|P|1.000000000" },
        { CajaOperAporte, 'D', "50", 109, "-50.000000000", "S|50.000000000",
            "S|50.000000000|C|D|950.000000000" },
    };
    for (const Caso &c : casos) {
        // The trace number joins type and currency character: 108080 is a withdrawal in P
        // (character 80), 108068 one in D (character 68).
        SCOPED_TRACE(c.voucher * 1000 + c.divisa);
        const TRComprobante comp = grabar(operacion(c.tipo, c.importe, c.divisa));
        ASSERT_GT(comp.IdComprobante, 0);
        const QString id = QString::number(comp.IdComprobante);
        // The header keeps the total positive for both kinds, so only the voucher type tells them
        // apart there. The concept is stored as the company name, and the operation's date fills
        // both date columns.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', TipoComprobante, NombreEmpresa, Total, Divisa, "
                        "Fecha, FechaPago, Usuario) FROM Facturas WHERE Id_Comprobante = "
                      + id)
                      .toString(),
            QStringLiteral("%1|GASTOS VARIOS|%2.000000000|%3|2026-12-15|2026-12-15|cajero")
                .arg(c.voucher)
                .arg(QLatin1String(c.importe))
                .arg(QLatin1Char(c.divisa)));
        // The last two fields are the rubro's id and its code, both 8.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', Importe, Id_CjaRubGas, CODIGO) FROM CajaGas "
                        "WHERE Id_Comprobante = "
                      + id)
                      .toString(),
            QLatin1String(c.gas) + QStringLiteral("|8|8"));
        EXPECT_EQ(
            valor("SELECT CONCAT_WS('|', Rubro, Importe) FROM CajaDet WHERE Id_Comprobante = " + id)
                .toString(),
            QLatin1String(c.det));
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', Rubro, Importe, ModoPago, Divisa, Cotizacion) "
                        "FROM Caja WHERE Id_Comprobante = "
                      + id)
                      .toString(),
            QLatin1String(c.caja));
        // The payment detail also keeps the amount without a sign, unlike the cash rows, and has
        // payment mode 1 for cash in either currency.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', ModoPago, Importe, Divisa, Estado) FROM "
                        "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = "
                      + id)
                      .toString(),
            QStringLiteral("1|%1.000000000|%2|20")
                .arg(QLatin1String(c.importe))
                .arg(QLatin1Char(c.divisa)));
    }
    // Two withdrawals take 1 and 2 of their series and two contributions take 1 and 2 of theirs,
    // so four vouchers show only two distinct numbers.
    EXPECT_EQ(columna("SELECT DISTINCT NroComprobante FROM Facturas ORDER BY 1").size(), 2)
        << "one number of each series per operation";
}

// A contribution made with a customer's cheque must do two things at once: add its amount to the
// cash and mark the cheque as gone out with the new voucher.
TEST_F(RetirosAportesTest, AporteConChequeEnCarteraLoSacaDeLaCartera)
{
    TRRetiroAporte op = operacion(CajaOperAporteChqEnCartera, "2500");
    // Fills the operation's cheque from the stored row, which is where the number 40001234 and the
    // internal number 77 expected in Caja come from.
    CargarCheque(op.Cheque, chequeEnCartera());
    op.Concepto = QStringLiteral("Aporte A Caja con Cheque  Nro.Int.77");
    const TRComprobante comp = grabar(op);
    const QString id = QString::number(comp.IdComprobante);
    // The contribution, type 109, is recorded as the cheque's exit voucher.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', EnCartera, Id_Comprobante_Egreso, CompEgresoTipo) FROM "
                    "Cheques WHERE Id_Cheque = 31")
                  .toString(),
        QStringLiteral("0|%1|109").arg(id));
    EXPECT_EQ(valor("SELECT CONCAT(Importe) FROM CajaGas WHERE Id_Comprobante = " + id).toString(),
        QStringLiteral("-2500.000000000"));
    // The cash row has mode C, as the plain operations do, but also names the cheque by its id,
    // number and internal number.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Rubro, Importe, ModoPago, Id_Cheque, NroCheque, "
                    "NroIntCheque) FROM Caja WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("A|2500.000000000|C|31|40001234|77"));
    // Here the payment mode is 2, and the detail points to cheque 31 under type 96, where a cash
    // operation has mode 1.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', ModoPago, Id_ComprobanteModoPago, TipoCompModoPago, "
                    "Importe) FROM ComprobantesFormaPagoDetalle WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("2|31|96|2500.000000000"));
}

// A contribution from a bank creates an own cheque and books it on the bank's account, besides the
// usual cash rows. The test follows the cheque's id and internal number through those tables.
TEST_F(RetirosAportesTest, AporteDesdeBancoGuardaElChequePropioYAcreditaAlBanco)
{
    TRRetiroAporte op = operacion(CajaOperAporteDdeBco, "1200");
    op.Banco.IdEmpresa = 60;
    op.Banco.Codigo = QStringLiteral("BCO");
    op.Banco.Nombre = QStringLiteral("Banco Uno");
    op.Cheque.IdBancoPropio = 60;
    op.Cheque.CodigoBanco = QStringLiteral("BCO");
    op.Cheque.Banco = QStringLiteral("Banco Uno");
    op.Cheque.NroCheque = QStringLiteral("00012345");
    op.Cheque.Divisa = QLatin1Char('P');
    op.Cheque.Cotizacion = imp("1");
    op.Cheque.Importe = imp("1200");
    op.Concepto = QStringLiteral("Aporte A Caja Dde Cta Bco. Banco Uno");
    // Read before storing, because the operation gives this number to the cheque and moves the
    // numerator on by one.
    const QString nro96
        = valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 96")
              .toString();
    const TRComprobante comp = grabar(op);
    const QString id = QString::number(comp.IdComprobante);
    // No filter is needed, as the cheque just created is the only one in the table.
    const QString cheque = valor("SELECT CONCAT_WS('|', NroInterno, EsPropio, Clase, EnCartera, "
                                 "Importe, Id_Comprobante_Ingreso, Id_Comprobante_Egreso, "
                                 "EntregadoA, FirmanteNombre1, Estado) FROM Cheques")
                               .toString();
    // The cheque never enters the portfolio: the same voucher is both its entry and its exit, and
    // the bank's name is written as the one it was handed to.
    EXPECT_EQ(cheque,
        QStringLiteral("%1|1|1|0|1200.000000000|%2|%2|Banco Uno|Central|20").arg(nro96, id));
    EXPECT_EQ(
        valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 96")
            .toLongLong(),
        nro96.toLongLong() + 1);
    const QString idCheque = valor("SELECT Id_Cheque FROM Cheques").toString();
    // The bank's account is booked under the cheque, not the contribution: type 96, the cheque's
    // id as the sub-voucher and its internal number as the number. The concept is preceded by the
    // cheque number.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_Empresa, TipoComprobante, Id_SubComprobante, "
                    "NroComprobante, Concepto) FROM CCEmpre WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("60|96|%1|%2|Chq-00012345 Aporte A Caja Dde Cta Bco. Banco Uno")
            .arg(idCheque, nro96));
    // Only the sign matters here, so reading the decimal as a double is enough.
    EXPECT_LT(valor("SELECT Importe FROM CCEmpre WHERE Id_Comprobante = " + id).toDouble(), 0)
        << "a credit of the bank";
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Rubro, Id_Banco, Banco, Id_Cheque) FROM Caja WHERE "
                    "Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("A|60|BCO|%1").arg(idCheque));
}

// The number is drawn after every row is written: it still reaches each column that copies it,
// the header's, the cash rows' and the cheque's (the portfolio cheque keeps the voucher it came
// in with), and each series counts on without a gap.
TEST_F(RetirosAportesTest, ElNumeroLlegaATodasSusCopias)
{
    // Written here instead of through chequeEnCartera, because this cheque needs an entry voucher,
    // number 4711, that the contribution must leave as it is.
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, "
         "NroCheque, Importe, Divisa, Cotizacion, EnCartera, Clase, CompIngresoTipo, "
         "CompIngresoNro, Estado) VALUES (31, 5, 1, 1, '77', '40001234', 2500, 'P', 1, 1, 2, 11, "
         "'4711', 20)");
    TRRetiroAporte cartera = operacion(CajaOperAporteChqEnCartera, "2500");
    CargarCheque(cartera.Cheque, 31);
    TRRetiroAporte banco = desdeBanco("300");
    banco.Cheque.NroCheque = QStringLiteral("00012345");
    const struct
    {
        // The expected voucher number, and the cheque's entry and exit numbers joined as
        // "entry|exit", empty where no cheque takes part.
        TRRetiroAporte op;
        const char *nro, *cheque;
    } casos[] = {
        { operacion(CajaOperRetiro, "10"), "1", "" },
        { operacion(CajaOperAporte, "20", 'D'), "1", "" },
        { cartera, "2", "4711|2" },
        { banco, "3", "3|3" },
        { operacion(CajaOperRetiro, "30", 'D', 7), "2", "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nro);
        const TRComprobante comp = grabar(c.op);
        EXPECT_EQ(comp.NroComprobante, QLatin1String(c.nro));
        const QString id = QString::number(comp.IdComprobante);
        // The inner joins need a row of the voucher in all four tables; with one missing the query
        // returns nothing and the comparison fails.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', F.NroComprobante, G.CompNro, D.NroCompOri, "
                        "C.NroCompOri) FROM Facturas F JOIN CajaGas G ON G.Id_Comprobante = "
                        "F.Id_Comprobante JOIN CajaDet D ON D.Id_Comprobante = F.Id_Comprobante "
                        "JOIN Caja C ON C.Id_Comprobante = F.Id_Comprobante WHERE "
                        "F.Id_Comprobante = "
                      + id)
                      .toString(),
            QStringLiteral("%1|%1|%1|%1").arg(QLatin1String(c.nro)));
        // The outer IFNULL turns "no cheque left with this voucher" into an empty string, which is
        // what the cash cases expect. The portfolio cheque gives "4711|2", and the own cheque
        // "3|3" because it enters and leaves with one voucher.
        EXPECT_EQ(valor("SELECT IFNULL((SELECT CONCAT_WS('|', CompIngresoNro, CompEgresoNro) "
                        "FROM Cheques WHERE Id_Comprobante_Egreso = "
                      + id + "), '')")
                      .toString(),
            QLatin1String(c.cheque));
        // The user's log row of the new voucher goes with the number.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), MAX(Accion), MAX(Tabla)) FROM "
                        "UsuariosLog WHERE Id_KeyTabla = "
                      + id)
                      .toString(),
            QStringLiteral("1|Alta Comprobante|COMPROBANTES"));
    }
    // After two withdrawals and three contributions the next numbers are 3 and 4.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Tipo, ProximoNro) FROM NumeradoresComprobantes "
                      "WHERE Tipo IN (108, 109) ORDER BY Tipo"),
        QStringList({ QStringLiteral("108|3"), QStringLiteral("109|4") }));
}

// A number that another voucher already holds, or a point of sale without the numerator, stores
// nothing and says why; the numerator stays as it was.
TEST_F(RetirosAportesTest, SinNumeroLibreNoSeGuardaNada)
{
    // The cases run one after the other on the same database. The voucher inserted by the first is
    // still there in the second, which is told apart by its own message.
    const struct
    {
        const char *sql, *mensaje;
    } casos[] = {
        { "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, TipoComprobante, "
          "NroComprobante, Estado) VALUES (5, 1, 1, '0001', 108, '1', 20)",
            "Ya exite el comprobante" },
        { "DELETE FROM NumeradoresComprobantes WHERE Tipo = 108",
            "el punto de venta 0001 no tiene su numerador" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        exec(c.sql);
        // Taken after the case's own SQL, so that the change it makes is part of the state to be
        // kept.
        const QStringList antes = estado();
        // Collects the messages the program shows, so the test can read the reason for the
        // refusal.
        MsjGuion guion;
        TRRetiroAporte op = operacion(CajaOperRetiro, "10");
        TRComprobante comp;
        EXPECT_EQ(GrabarRetiroAporte(op, comp, nullptr), TResultadoCaja::Fallo);
        // The caller's voucher must not keep an id that was never stored.
        EXPECT_EQ(comp.IdComprobante, 0);
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QLatin1String(c.mensaje)))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(estado(), antes);
    }
}

// A statement refused, or the link dropped, at each step of a withdrawal from a bank leaves every
// table and numerator as it was; the next try, with the step working again, stores it with the
// numbers given back.
TEST_F(RetirosAportesTest, UnaFallaEnCualquierPasoNoDejaNada)
{
    // A contribution from a bank is used because it also writes Cheques and CCEmpre, so all the
    // steps listed below are reached by a single operation.
    TRRetiroAporte op = desdeBanco("300");
    // One snapshot serves for all the failures, as each of them has to bring the database back to
    // this point.
    const QStringList antes = estado();
    // Every row's insert, then the voucher's number: its numerator's advance (the cheque's
    // internal number went before) and the update of the cheque that copies it.
    const struct
    {
        const char *evento, *tabla, *cuando;
    } pasos[] = { { "INSERT", "Facturas", "TRUE" }, { "INSERT", "CajaGas", "TRUE" },
        { "INSERT", "CajaDet", "TRUE" }, { "INSERT", "Cheques", "TRUE" },
        { "INSERT", "CCEmpre", "TRUE" }, { "INSERT", "Caja", "TRUE" },
        { "INSERT", "ComprobantesFormaPagoDetalle", "TRUE" },
        { "UPDATE", "NumeradoresComprobantes", "NEW.Tipo = 109" },
        { "UPDATE", "Cheques", "TRUE" } };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(std::string(paso.evento) + " " + paso.tabla);
        // SIGNAL makes the server refuse the chosen statement just as a real error would, without
        // changing the program under test.
        exec(QStringLiteral("CREATE TRIGGER TrgFalla BEFORE %1 ON %2 FOR EACH ROW IF %3 THEN "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'; END IF")
                 .arg(QLatin1String(paso.evento), QLatin1String(paso.tabla),
                     QLatin1String(paso.cuando)));
        MsjGuion guion;
        TRComprobante comp;
        EXPECT_EQ(GrabarRetiroAporte(op, comp, nullptr), TResultadoCaja::Fallo);
        EXPECT_EQ(comp.IdComprobante, 0);
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("Operación Cancelada.")))
            << guion.textos().join(u'\n').toStdString();
        // Dropped before the next round, which creates a trigger with the same name.
        exec("DROP TRIGGER TrgFalla");
        EXPECT_EQ(estado(), antes);
    }
    // The link to the server drops at a step (the cheque's internal number) before the call that
    // numbers the voucher last and commits: the server undoes the unit.
    for (const char *sentencia : { "INSERT INTO CajaDet", "INSERT INTO Cheques",
             "INSERT INTO ComprobantesFormaPagoDetalle", "UPDATE NumeradoresComprobantes" }) {
        SCOPED_TRACE(sentencia);
        {
            // The relay stands between the program and the server. The inner block ends it before
            // the snapshot is taken, so the comparison does not go through a link that was cut.
            testsupport::ConexionPorRelevo conexion;
            ASSERT_TRUE(conexion.abierta);
            conexion.relevo.perderRespuesta(sentencia);
            MsjGuion guion;
            TRComprobante comp;
            EXPECT_EQ(GrabarRetiroAporte(op, comp, nullptr), TResultadoCaja::Fallo);
            // Confirms that the chosen statement was really seen and its reply lost; without this
            // the operation could have failed for some other reason.
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("Operación Cancelada.")))
                << guion.textos().join(u'\n').toStdString();
        }
        EXPECT_EQ(estado(), antes);
    }
    // After all those failures the same operation goes through, which shows that none of them left
    // a lock, a row or a used number in its way.
    TRComprobante comp;
    EXPECT_EQ(GrabarRetiroAporte(op, comp, nullptr), TResultadoCaja::Grabado);

    // Only the reply to that last call is lost: the workstation connects again, finds the
    // withdrawal stored and says so, with its number.
    {
        testsupport::ConexionPorRelevo conexion;
        ASSERT_TRUE(conexion.abierta);
        // This call commits, so losing its reply leaves the program not knowing whether the
        // voucher was stored. It has to look it up instead of reporting a failure.
        conexion.relevo.perderRespuesta("CALL NumerarCajaAlFinal");
        MsjGuion guion;
        TRRetiroAporte diez = operacion(CajaOperRetiro, "10");
        TRComprobante retiro;
        // The result is Grabado even though the link was lost, because the voucher was found after
        // connecting again.
        EXPECT_EQ(GrabarRetiroAporte(diez, retiro, nullptr), TResultadoCaja::Grabado);
        EXPECT_TRUE(conexion.relevo.respuestaPerdida()) << conexion.relevo.vistas().toStdString();
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("pero quedó guardada como")))
            << guion.textos().join(u'\n').toStdString();
        // The earlier contribution used series 109, so this first withdrawal still gets number 1.
        EXPECT_EQ(retiro.NroComprobante, QStringLiteral("1"));
    }
    // A program that answered the lost reply by storing the withdrawal again would leave two.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 108"), 1);
}

// Adds to the base fixture a way to book spending on rubro 7, whose seeded limit is 1000 a month.
// Amounts are booked directly in CajaGas, without a voucher, so the counts of Facturas show only
// what the tested calls stored.
class LimiteRubroTest : public RetirosAportesTest
{
protected:
    // With the defaults the amount counts against the limit: state 20, branch 1 and December 2026.
    // Each further argument lets a test break one of those conditions.
    void gastado(
        const char *importe, int estado = 20, int sucursal = 1, const char *fecha = "2026-12-03")
    {
        exec(
            QStringLiteral("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_CjaRubGas, "
                           "CODIGO, FECHA, Importe, Estado) VALUES (5, %1, 1, 7, 7, '%2', %3, %4)")
                .arg(sucursal)
                .arg(QLatin1String(fecha), QLatin1String(importe))
                .arg(estado));
    }
};

TEST_F(LimiteRubroTest, ElLimiteAceptaElBordeYRechazaUnCentavoMas)
{
    // Only this 900 counts. Each of the three amounts of 500 below fails one condition, and
    // counting even one of them would already pass 1000.
    gastado("900");
    gastado("500", 3); // annulled
    gastado("500", 20, 2); // another branch
    gastado("500", 20, 1, "2026-11-30"); // another month
    TLimiteRubro limite;
    TRComprobante comp;
    // 900 plus 100.01 is 1000.01, one cent over the limit.
    TRRetiroAporte mas = operacion(CajaOperRetiro, "100.01", 'P', 7);
    EXPECT_EQ(GrabarRetiroAporte(mas, comp, &limite), TResultadoCaja::LimiteSuperado);
    EXPECT_EQ(comp.IdComprobante, 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
    EXPECT_EQ(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 108").toInt(), 1)
        << "the number drawn before the sum is given back";
    // The last line is what would be left: 1000 less 900 less 100.01 gives -0.01. The lines are
    // separated by carriage returns, and the amounts are padded on the left so that they line up.
    EXPECT_EQ(MensajeLimiteSuperado(limite).toStdString(),
        "Se ha Superado el Limite Mensual del Rubro.\r"
        "   Limite Rubro:  1.000,00\r"
        "   Total Rubro :    900,00\r"
        "   Mov Actual  :    100,01\r"
        "------------------------------\r"
        "   Total       :     -0,01");
    // 900 plus 100 is exactly 1000, and reaching the limit is allowed.
    const TRComprobante borde = grabar(operacion(CajaOperRetiro, "100", 'P', 7));
    // Annulled as the program annuls a voucher, a withdrawal stops counting at once.
    ASSERT_TRUE(AnularEliminarComprobante(borde.IdComprobante, false, false, 3));
    // Fits only because the annulled 100 no longer counts; otherwise the sum would be 1100.
    grabar(operacion(CajaOperRetiro, "100", 'P', 7));
    EXPECT_EQ(GrabarRetiroAporte(mas, comp, &limite), TResultadoCaja::LimiteSuperado);
    // Total is what was spent before the refused attempt: 900 plus the 100 still in force. The
    // refused 100.01 and the annulled 100 are not in it.
    EXPECT_EQ(limite.Total, imp("1000"));
    // Full now: contributions are never checked, and a rubro without the check takes anything.
    grabar(operacion(CajaOperAporte, "5000", 'P', 7));
    // Rubro 8 has a limit of 10 stored, but its check is turned off, so 5000 goes through.
    grabar(operacion(CajaOperRetiro, "5000", 'P', 8));
    // A large limit's numbers are not cut.
    exec("UPDATE CajaRub SET Limite = 123456789 WHERE Id_CajaRub = 7");
    TRRetiroAporte grande = operacion(CajaOperRetiro, "999999999", 'P', 7);
    EXPECT_EQ(GrabarRetiroAporte(grande, comp, &limite), TResultadoCaja::LimiteSuperado);
    // The number fills the whole width of its column, so no blank is left between it and the
    // colon.
    EXPECT_TRUE(MensajeLimiteSuperado(limite).contains(QStringLiteral(":123.456.789,00\r")))
        << MensajeLimiteSuperado(limite).toStdString();
}

// Several workstations withdrawing against one rubro at once never pass its limit together.
TEST_F(LimiteRubroTest, VariosPuestosNoPasanElLimiteJuntos)
{
    // Leaves room for exactly 50 after the 450 that the other workstation books.
    exec("UPDATE CajaRub SET Limite = 500 WHERE Id_CajaRub = 7");
    // Another workstation holds the rubro's row while it books 450: this one waits for it and
    // then counts that withdrawal.
    testsupport::TOtroPuestoRetiene otro(databaseName(),
        { QStringLiteral("SELECT * FROM CajaRub WHERE Id_CajaRub = 7 FOR UPDATE"),
            QStringLiteral("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                           "Id_CjaRubGas, CODIGO, FECHA, Importe, Estado) "
                           "VALUES (5, 1, 1, 7, 7, '2026-12-10', 450, 20)") });
    TLimiteRubro limite;
    TRComprobante comp;
    TRRetiroAporte op = operacion(CajaOperRetiro, "100", 'P', 7);
    // 450 plus 100 passes 500. A sum taken before waiting for the rubro's row would have found
    // nothing spent and let the withdrawal through.
    EXPECT_EQ(GrabarRetiroAporte(op, comp, &limite), TResultadoCaja::LimiteSuperado);
    // The other workstation had already committed when the call returned.
    EXPECT_TRUE(otro.Confirmado()) << "it waited for the other workstation";
    EXPECT_EQ(limite.Total, imp("450"));
    EXPECT_EQ(otro.Terminar(), "");
    // 450 plus 50 is exactly the limit, so the refused attempt used up none of the room.
    grabar(operacion(CajaOperRetiro, "50", 'P', 7));
}

// The environment variables through which the parent test gives its children the database to work
// on and the signal to start.
constexpr char kVarBase[] = "CORVANTA_LIMITERUBRO_BASE";
constexpr char kVarLargada[] = "CORVANTA_LIMITERUBRO_LARGADA";
// Used by both sides: the child makes this many attempts, and the parent works out from it how
// many must be refused.
constexpr int kRetirosPorPuesto = 4;

// Run only as a child of the test below: a workstation that withdraws 30 four times against
// rubro 7. Prints "GRABADOS n SUPERADOS m", then "FIN 0" when every withdrawal was either
// stored or refused for the limit.
TEST(LimiteRubroPuesto, RetiraContraElMismoRubro)
{
    // In an ordinary run of the tests this process is not a child, so the test ends here without
    // doing anything.
    if (!IniciarPuestoHijo(kVarBase))
        return;
    MsjGuion guion;
    // Each child waits until the start is given, so that their withdrawals really compete and do
    // not follow one another as the processes come up.
    testsupport::EsperarLargada(kVarLargada);
    int grabados = 0;
    int superados = 0;
    for (int i = 0; i < kRetirosPorPuesto; ++i) {
        // Built by hand, because this test has no fixture: seeding here would disturb the database
        // that the parent prepared and shares with the other children.
        TRRetiroAporte op;
        op.Operacion = CajaOperRetiro;
        op.IdCajaRub = 7;
        op.CodigoRubro = 7;
        op.Concepto = QStringLiteral("VIATICOS");
        op.Divisa = QLatin1Char('P');
        op.Cotizacion = imp("1");
        op.Importe = imp("30");
        op.Fecha = CodificarFecha(2026, 12, 15);
        op.Hora = CodificarHora(10, 0, 0);
        TRComprobante comp;
        TLimiteRubro limite;
        switch (GrabarRetiroAporte(op, comp, &limite)) {
        case TResultadoCaja::Grabado:
            ++grabados;
            break;
        case TResultadoCaja::LimiteSuperado:
            ++superados;
            break;
        // Any other result is counted in neither total, so the sum stays below four and the last
        // line reports 1.
        default:
            break;
        }
    }
    // The parent splits this text on spaces, so the order of the words matters. The messages come
    // after both counts, where they explain a failure without moving the fields that are read.
    std::printf("GRABADOS %d SUPERADOS %d %s\nFIN %d\n", grabados, superados,
        qPrintable(guion.textos().join(QStringLiteral(" | "))),
        grabados + superados == kRetirosPorPuesto ? 0 : 1);
    // Sent at once, so that the counts do not wait in the buffer for the process to end.
    std::fflush(stdout);
}

// Eight workstations, each in its own process, withdraw against one rubro at once: together they
// fill its limit exactly as far as whole withdrawals go and never past it, each stored
// withdrawal with its own number.
TEST_F(LimiteRubroTest, OchoPuestosRetirandoNoPasanElLimite)
{
    constexpr int kPuestos = 8;
    // 500 is not a multiple of 30, so the last 20 must stay unused: the rubro is full when no
    // whole withdrawal fits, not when the limit is reached exactly.
    exec("UPDATE CajaRub SET Limite = 500 WHERE Id_CajaRub = 7");
    // The first argument is the suite and name of the child test above, and it has to change if
    // that test is renamed.
    const QList<QByteArray> salidas
        = PuestosSobreLaBase("LimiteRubroPuesto.RetiraContraElMismoRubro", kVarBase, kVarLargada,
            databaseName(), kPuestos);
    ASSERT_EQ(salidas.size(), kPuestos);
    int grabados = 0;
    int superados = 0;
    for (const QByteArray &s : salidas) {
        // Whatever the test runner prints first is cut off. "GRABADOS 2 SUPERADOS 2" splits into
        // four fields, with the counts at positions 1 and 3.
        const QList<QByteArray> campos = s.mid(s.indexOf("GRABADOS")).split(' ');
        ASSERT_GE(campos.size(), 4) << s.toStdString();
        grabados += campos.at(1).toInt();
        superados += campos.at(3).toInt();
    }
    // 16 x 30 = 480; a 17th would pass 500.
    EXPECT_EQ(grabados, 16);
    // Eight workstations making four attempts each give 32; less the 16 stored, 16 must be refused
    // for the limit and none lost to another error.
    EXPECT_EQ(superados, kPuestos * kRetirosPorPuesto - 16);
    // The sum is compared as text, which keeps the decimals exact.
    EXPECT_EQ(
        valor("SELECT CONCAT(SUM(Importe), '') FROM CajaGas WHERE Id_CjaRubGas = 7").toString(),
        QStringLiteral("480.000000000"));
    // Sixteen rows, sixteen different numbers and a highest number of 16 together mean the series
    // runs from 1 to 16 with no repeats or gaps, although half of the attempts were refused.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT NroComprobante), "
                    "MAX(CAST(NroComprobante AS UNSIGNED))) FROM Facturas WHERE "
                    "TipoComprobante = 108")
                  .toString(),
        QStringLiteral("16|16|16"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja"), 16);
}

// The closing of the cash stores its own withdrawals and contributions without asking for a rubro.
// A zero amount is refused, while a missing rubro is accepted.
TEST_F(RetirosAportesTest, RetiroAporteAlCierreSinRubroYSinImporteNoEscribe)
{
    EXPECT_FALSE(RetiroAporteAlCierre(
        CajaOperRetiro, QLatin1Char('P'), TImporte(), CodificarFecha(2026, 12, 15)));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
    TRComprobante comp;
    // Neither a rubro nor a rate is passed. The rate of 950 has to come from the currency, and the
    // concept is set by the function itself.
    ASSERT_TRUE(RetiroAporteAlCierre(
        CajaOperAporte, QLatin1Char('D'), imp("3"), CodificarFecha(2026, 12, 15), &comp));
    const QString id = QString::number(comp.IdComprobante);
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', TipoComprobante, NombreEmpresa, Divisa, "
                    "CotizacionDivisa) FROM Facturas WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("109|Aporte al Cierre|D|950.000000000"));
    // The rubro reads as 0 through IFNULL. The sign follows the same rule as any contribution:
    // negative in CajaGas and positive in Caja.
    EXPECT_EQ(
        valor("SELECT CONCAT_WS('|', IFNULL(Id_CjaRubGas, 0), Importe) FROM CajaGas").toString(),
        QStringLiteral("0|-3.000000000"));
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Rubro, Detalle, Importe) FROM Caja").toString(),
        QStringLiteral("S|Aporte al Cierre|3.000000000"));
}

// ---- The forms -------------------------------------------------------------------------------

TEST_F(RetirosAportesTest, RubrosNuevoEditadoYBorradoRechazado)
{
    // Its id of 57 is the highest in the table while its code is only 3, so the code proposed for
    // a new rubro shows which of the two it follows.
    exec("INSERT INTO CajaRub (Id_CajaRub, Id_Entidad, Id_Sucursal, CODIGO, NOMBRE, Estado) "
         "VALUES (57, 5, 1, 3, 'VIEJO', 20)");
    // State 3 marks the movement as annulled; even so, it must keep the rubro from being deleted.
    exec("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_CjaRubGas, CODIGO, Importe, Estado) "
         "VALUES (5, 1, 57, 3, 10, 3)");
    // Checks that the command is registered before it is called further down.
    ASSERT_TRUE(ComandoMenu(QStringLiteral("ActCajaRubros")));
    MsjGuion guion;
    // Answers yes to the question about deleting, so the refusal that follows comes from the
    // movements and not from the user.
    guion.responderSi();
    AlMostrarse<TFrmCajaRubros>([](TFrmCajaRubros *f) {
        // Rubros 7, 8 and 57 are listed; rubro 9 belongs to entity 6.
        EXPECT_EQ(f->MyQGastosRubros->recordCount(), 3) << "the entity's, not the other's";
        EXPECT_TRUE(f->PnlEditBtns->isVisible());
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        // 58 is one more than id 57, whereas the highest code in the entity's list is 8.
        EXPECT_EQ(f->DBEditCodigo->text(), QStringLiteral("58"));
        dialogos::Reemplazar(f->DBEditNombre, QStringLiteral("PAPELERIA"));
        f->DBChkChequearLimite->setChecked(true);
        // The form takes a decimal comma; the stored value is checked below as 250.5.
        dialogos::Reemplazar(f->DBEditLimite, QStringLiteral("250,5"));
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        // The rubro with an annulled movement cannot go.
        ASSERT_TRUE(f->MyQGastosRubros->locate(QStringLiteral("Id_CajaRub"), 57));
        QTest::mouseClick(f->BtnElimina, Qt::LeftButton);
        f->Aceptar();
    });
    // Runs the form, and the handler queued above works on it and closes it, so the database is
    // read only after that.
    ComandoMenu(QStringLiteral("ActCajaRubros"))();
    // Entity 5, branch 1 and state 20 were not typed in the form; they are filled in when the new
    // rubro is stored.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', CODIGO, NOMBRE, ChequearLimite, Limite, Id_Entidad, "
                    "Id_Sucursal, Estado) FROM CajaRub WHERE NOMBRE = 'PAPELERIA'")
                  .toString(),
        QStringLiteral("58|PAPELERIA|1|250.500000000|5|1|20"));
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Desea Eliminar Rubro : VIEJO"),
            QStringLiteral("No se Puede Borrar el Rubro porque posee Movimientos.") }));
    EXPECT_EQ(entero("SELECT Estado FROM CajaRub WHERE Id_CajaRub = 57"), 20);
}

TEST_F(RetirosAportesTest, RubrosComoSelectorSinBotonesNiLimites)
{
    // Starts at a value no rubro has, so that the 7 expected at the end can only come from the
    // form.
    qint64 rubro = -1;
    AlMostrarse<TFrmCajaRubros>([](TFrmCajaRubros *f) {
        // The first argument of the call below, false, opens the form for choosing only: without
        // the edit buttons and without the limit columns.
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_FALSE(f->MyQGastosRubros->fieldByName(QStringLiteral("Limite")).isVisible());
        EXPECT_FALSE(f->MyQGastosRubros->fieldByName(QStringLiteral("ChequearLimite")).isVisible());
        f->MyQGastosRubros->locate(QStringLiteral("Id_CajaRub"), 7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarCajaRubros(false, rubro), QMessageBox::Cancel);
    EXPECT_EQ(rubro, 7) << "the row current when it closed, even cancelled";
}

TEST_F(RetirosAportesTest, OpcionesCanceladasNoCambianLaSucursal)
{
    // Set to 0 so that ticking the box in the form is a real change, which the stored value can
    // show.
    exec("UPDATE Sucursales SET PreguntaVuelto = 0 WHERE Id_Sucursal = 1");
    // Opens the options, changes both settings, closes the form with the given key and returns
    // what is stored in the branch.
    const auto opciones = [this](Qt::Key tecla) {
        AlMostrarse<TFrmDatosCajaOpciones>([tecla](TFrmDatosCajaOpciones *f) {
            // On the second opening this also shows that the cancelled change was not kept, as the
            // form again starts at D.
            EXPECT_EQ(
                f->DBLkCmbMonedaExtranjeraCaja->currentData().toString(), QStringLiteral("D"));
            f->DBChkPreguntaVuelto->setChecked(true);
            f->DBLkCmbMonedaExtranjeraCaja->setCurrentIndex(
                f->DBLkCmbMonedaExtranjeraCaja->findData(QStringLiteral("P")));
            QTest::keyClick(f, tecla);
        });
        ComandoMenu(QStringLiteral("ActDatosCajaOpciones"))();
        return valor("SELECT CONCAT_WS('|', PreguntaVuelto, MonedaExtranjeraCaja) FROM Sucursales "
                     "WHERE Id_Sucursal = 1")
            .toString();
    };
    // Escape has to go first: once F2 has stored P, the check at the start of the form would no
    // longer find D.
    EXPECT_EQ(opciones(Qt::Key_Escape), QStringLiteral("0|D"));
    EXPECT_EQ(opciones(Qt::Key_F2), QStringLiteral("1|P"));
    EXPECT_TRUE(OpcionSucursal("PreguntaVuelto")) << "the data module's row follows";
}

TEST_F(RetirosAportesTest, RetiroDesdeElMenuYLimiteSuperadoQueCancela)
{
    // Dated today and not in December 2026, because the form is not given a date here and the
    // spending has to fall in the month of the withdrawal it makes.
    exec("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_CjaRubGas, CODIGO, FECHA, "
         "Importe, Estado) VALUES (5, 1, 1, 7, 7, CURDATE(), 990, 20)");
    // Fills the withdrawal form step by step and accepts it with F2. The button must stay disabled
    // with only a rubro and a concept, and become enabled once there is an amount.
    const auto retiro = [](const QString &rubro, const QString &importe) {
        AlMostrarse<TFrmCajaRetiroMoneda>([=](TFrmCajaRetiroMoneda *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Retiro de Caja "));
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            f->CmbRubro->setCurrentIndex(f->CmbRubro->findText(rubro));
            dialogos::Escribir(f->EdtConcepto, QStringLiteral("taxi"));
            // The field turns what is typed into capitals, and TAXI is also what the voucher
            // stores.
            EXPECT_EQ(f->EdtConcepto->text(), QStringLiteral("TAXI"));
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            dialogos::Reemplazar(f->EdtImporte, importe);
            EXPECT_TRUE(f->BtnAceptar->isEnabled());
            QTest::keyClick(f, Qt::Key_F2);
        });
        ComandoMenu(QStringLiteral("ActCajaRetiroMoneda"))();
    };
    MsjGuion guion;
    // 990 plus 10.01 is 1000.01, one cent over the limit of rubro 7; the later attempt with 10
    // reaches 1000 exactly.
    retiro(QStringLiteral("VIATICOS"), QStringLiteral("10,01"));
    // Stops the test if there is no message, since the next check reads the first one.
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().at(0).startsWith(
        QStringLiteral("Se ha Superado el Limite Mensual del Rubro.")));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
    // Clears the refusal's message before the withdrawal that is expected to succeed.
    guion.limpiar();
    retiro(QStringLiteral("VIATICOS"), QStringLiteral("10"));
    // No filter is needed: the refused attempt stored nothing, so this is the only voucher.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', F.TipoComprobante, F.NombreEmpresa, C.Rubro, "
                    "C.Importe) FROM Facturas F JOIN Caja C ON C.Id_Comprobante = "
                    "F.Id_Comprobante")
                  .toString(),
        QStringLiteral("108|TAXI|R|-10.000000000"));
}

// Withdrawals and contributions are not among the printable voucher types: from the menu they are
// stored and nothing prints, not even with a layout named for their type and the PDF asked for.
TEST_F(RetirosAportesTest, DesdeElMenuSeGuardanSinImprimirse)
{
    FormulariosPtoVta formularios;
    // The existing contents are kept and the loop adds to them, so the layouts already there can
    // still be loaded at the end of the test.
    QString formsIni = QString::fromLatin1(
        archivos::leer(formularios.puesto.archivo(QStringLiteral("forms.ini"))));
    const QString pdf = formularios.puesto.dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(pdf);
    SetPDFPath(1, pdf);
    for (const int tipo : { 108, 109 }) {
        // Adds one line for each type, with the voucher's name on the left and the layout
        // "tipo108" or "tipo109" on the right; the layout file itself is written next.
        formsIni += QStringLiteral("%1=tipo%2\r\n").arg(GetNombreComprobante(tipo)).arg(tipo);
        formularios::guardar(formularios.puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)),
            *formularios::nuevo());
        // PDF output is turned on and the preview off, so a voucher that did print would leave a
        // file in the folder searched below.
        SetPrnTipoCmpPDF(1, tipo, true);
        SetPrnTipoCmpPrev(1, tipo, false);
    }
    archivos::escribir(
        formularios.puesto.archivo(QStringLiteral("forms.ini")), formsIni.toLatin1());
    MsjGuion guion;
    for (const char *comando : { "ActCajaRetiroMoneda", "ActCajaAporteMoneda" }) {
        AlMostrarse<TFrmCajaRetiroMoneda>([](TFrmCajaRetiroMoneda *f) {
            f->CmbRubro->setCurrentIndex(f->CmbRubro->findText(QStringLiteral("LIMPIEZA")));
            dialogos::Escribir(f->EdtConcepto, QStringLiteral("varios"));
            dialogos::Reemplazar(f->EdtImporte, QStringLiteral("5"));
            QTest::keyClick(f, Qt::Key_F2);
        });
        ComandoMenu(QString::fromLatin1(comando))();
    }
    // Not even a message about printing may appear.
    EXPECT_EQ(guion.textos(), QStringList());
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante) FROM Facturas "
                      "ORDER BY 1"),
        QStringList({ QStringLiteral("108|1"), QStringLiteral("109|1") }));
    // Searches the subfolders too, so a PDF stored in a folder of its own would also be found.
    EXPECT_FALSE(QDirIterator(pdf, QDir::Files, QDirIterator::Subdirectories).hasNext())
        << "no PDF";
    // The same layouts serve a printable cash voucher (a bank deposit): its layout loads.
    EXPECT_FALSE(AbrirFormularioComprobante(false, false, 1, TipoCmp::CajaRetiro, 0));
    // Shows that the layouts themselves work; without it, the refusal above could be due to a
    // badly prepared forms.ini.
    EXPECT_TRUE(AbrirFormularioComprobante(false, false, 1, TipoCmp::BancoDeposito, 0));
    // Loading the layout changed state that outlives this test, so it is put back for the tests
    // that run after it.
    FormularioCargado = false;
    ArchivoFormulario.clear();
    LiberarDtModComprobantesImpGral();
}

// The two cheque contributions from the main menu: the portfolio cheque picked, the own cheque
// typed on the bank's checkbook; the form comes filled from the cheque and stores it.
TEST_F(RetirosAportesTest, AportesConChequeDesdeElMenu)
{
    chequeEnCartera();
    // The checkbook of bank 60 runs from 501 to 510 and none is used yet, so 501 is the number the
    // form is expected to propose.
    exec("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, NroChequera, Id_BancoPropio, "
         "CodigoBanco, NroChqDesde, NroChqHasta, CantidadChq, Estado) VALUES "
         "(5, 1, 1, 60, 'BCO', 501, 510, 10, 33)");
    // Queues the answer to the second form of each contribution. That form must already show the
    // cheque's amount, so choosing a rubro is enough to enable the button.
    const auto aceptar = [](const char *titulo, const char *importe) {
        AlMostrarse<TFrmCajaRetiroMoneda>([=](TFrmCajaRetiroMoneda *f) {
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(titulo));
            EXPECT_EQ(f->EdtImporte->text(), QString::fromUtf8(importe));
            f->CmbRubro->setCurrentIndex(f->CmbRubro->findText(QStringLiteral("LIMPIEZA")));
            EXPECT_TRUE(f->BtnAceptar->isEnabled());
            QTest::keyClick(f, Qt::Key_F2);
        });
    };
    MsjGuion guion;
    // Each command opens two forms, first the one for the cheque and then the cash form. Both
    // answers are queued before the command runs, since it returns only when they are closed.
    AlMostrarse<TFrmChequesMuestra>([](TFrmChequesMuestra *d) {
        EXPECT_EQ(d->MyQChequesMuestra->recordCount(), 1);
        QTest::keyClick(d, Qt::Key_F2);
    });
    aceptar("Aporte A Caja con Cheque ", "2500,00");
    ComandoMenu(QStringLiteral("ActCajaAporteConChequeEnCartera"))();
    AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *d) {
        d->CmbBanco->setCurrentIndex(d->CmbBanco->findText(QStringLiteral("BCO - Banco Uno")));
        // Asks for the next number of the checkbook instead of typing one; the 501 stored below
        // comes from here.
        QTest::mouseClick(d->BtnConsultarNro, Qt::LeftButton);
        dialogos::Reemplazar(d->EdImporte, QStringLiteral("300"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    aceptar("Aporte A Caja Dde Cta Bco.", "300,00");
    ComandoMenu(QStringLiteral("ActCajaAporteDesdeBanco"))();
    EXPECT_EQ(guion.textos(), QStringList());
    // The rows follow the order in which the vouchers were stored. Both cheques end outside the
    // portfolio, only the second is an own cheque, and both amounts are positive in Caja and
    // negative in CajaGas.
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', F.TipoComprobante, C.Rubro, C.Importe, C.NroCheque, "
                "H.EnCartera, IFNULL(H.EsPropio, 0), G.Id_CjaRubGas, G.Importe) FROM Facturas F "
                "JOIN Caja C ON C.Id_Comprobante = F.Id_Comprobante JOIN Cheques H ON "
                "H.Id_Cheque = C.Id_Cheque JOIN CajaGas G ON G.Id_Comprobante = "
                "F.Id_Comprobante ORDER BY F.Id_Comprobante")
            .join(u'\n')
            .toStdString(),
        "109|A|2500.000000000|40001234|0|0|8|-2500.000000000\n"
        "109|A|300.000000000|501|0|1|8|-300.000000000");
    // The own cheque took its internal number and credits the bank.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', C.TipoComprobante, C.Id_Empresa, H.NroInterno <> '') "
                    "FROM CCEmpre C JOIN Cheques H ON H.Id_Cheque = C.Id_SubComprobante")
                  .toString(),
        QStringLiteral("96|60|1"));
}

} // namespace
} // namespace pruebas
