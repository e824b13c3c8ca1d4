// The cash state and closing: the state of the open period, closings leaving
// less, more and exactly the local cash, another workstation's closing (also
// eight closing at once, each in its own process), a row written meanwhile, a
// refusal at each step leaving nothing, the form from the main menu with its
// report, and the closing report's sections.

#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/otropuestoretiene.h"
#include "tests/treasury/puestoshijos_prueba.h"
#include "treasury/cierrecaja.h"
#include "treasury/pantalla/frmcajamuestra.h"
#include "treasury/reportecierrecaja.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Seeds an open cash period with known figures and offers helpers to close it and to read the
// tables back. The expected amounts in the tests all derive from these rows, so changing one of
// them changes the totals in several tests.
class CierreCajaTest : public FacturacionTest
{
protected:
    // The base seeding runs first because the statements after it update and extend its rows,
    // starting with branch 1.
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("UPDATE Sucursales SET CodSucursal = 'S1', Moneda = 'P', "
             "MonedaExtranjeraCaja = 'D' "
             "WHERE Id_Sucursal = 1");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda, "
             "MonedaExtranjeraCaja) VALUES (2, 5, 'Norte', 'P', 'D')");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
             "Descripcion) VALUES "
             "(1, 5, '0001', 'Caja')");
        // Prepares the number series of sales point 1, from which a closing (101), a withdrawal
        // (108) and a contribution (109) take their numbers.
        exec("CALL InicNumeradoresComprobantes(1)");
        // The currencies are replaced so the dollar is worth exactly 1000. The ten dollars seeded
        // below therefore weigh 10000 in the totals.
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) "
             "VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20)");
        // Open period of branch 1: cash 1000 at the start, +700 and -200 since;
        // cheques 300; a card collection 50; 10 dollars; an annulled row, a later
        // row and another branch's.
        caja(1, "2026-12-01", "INICIO CON CONTADO", "A", "I", "P", "1000");
        caja(1, "2026-12-02", "Cobro", "J", "C", "P", "700");
        caja(1, "2026-12-03", "Retiro", "R", "C", "P", "-200");
        caja(1, "2026-12-03", "Cheque", "J", "H", "P", "300");
        caja(1, "2026-12-04", "Tarjeta", "J", "T", "P", "50");
        caja(1, "2026-12-04", "Dolares", "J", "C", "D", "10");
        // The annulled row has a large amount on purpose: if any total counted it, the error would
        // be obvious.
        caja(1, "2026-12-04", "Anulado", "J", "C", "P", "99999", 3);
        caja(1, "2026-12-20", "Posterior", "J", "C", "P", "5");
        caja(2, "2026-12-02", "Otra sucursal", "J", "C", "P", "777");
    }
    // Writes a cash row at sales point 1, whatever the branch. Its rate is always 1, even for
    // dollars, so a total that values them at 1000 must take the rate from the currency table.
    void caja(int sucursal, const char *fecha, const char *detalle, const char *rubro,
        const char *modo, const char *divisa, const char *importe, int estado = 20)
    {
        // Each arg call replaces the lowest markers left, so the order is fixed: the branch fills
        // %1, the six texts %2 to %7 and the state %8. The texts go in the order of the markers,
        // which is not the order of the parameters.
        exec(QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "Fecha, Hora, Rubro, Detalle, "
                            "Importe, Divisa, Cotizacion, ModoPago, Estado) VALUES "
                            "(5, %1, 1, '%2', '09:00:00', "
                            "'%3', '%4', %5, '%6', 1, '%7', %8)")
                 .arg(sucursal)
                 .arg(QLatin1String(fecha), QLatin1String(rubro), QLatin1String(detalle),
                     QLatin1String(importe), QLatin1String(divisa), QLatin1String(modo))
                 .arg(estado));
    }
    // The usual closing date falls after the rows of the first days of December and before the one
    // of the 20th, which must stay open.
    static TDateTime fecha() { return CodificarFecha(2026, 12, 15); }
    // Closes at the usual date and expects success. It reads the last closing just before, so the
    // call is not refused as outdated. The default of 10 leaves the seeded dollars as they are, so
    // only local cash needs adjusting.
    TRComprobante cerrar(const char *local, const char *ext = "10")
    {
        TRComprobante c;
        EXPECT_EQ(CerrarCaja(fecha(), imp(local), imp(ext), UltimoCierreCaja(), c),
            TResultadoCierre::Cerrado);
        return c;
    }
    // Takes a snapshot to compare before and after an attempt: the row counts of the five tables a
    // closing writes, the number of stamped cash rows, and the next number of each series. The
    // last part also catches a failed closing that used up a number.
    QStringList estadoTablas()
    {
        QStringList r;
        for (const char *t :
            { "Facturas", "Caja", "CajaDet", "CajaGas", "ComprobantesFormaPagoDetalle" })
            r << QStringLiteral("%1:%2")
                     .arg(QLatin1String(t))
                     .arg(entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        r << QString::number(entero("SELECT COUNT(*) FROM Caja WHERE Id_Cierre IS NOT NULL"));
        r << columna("SELECT CONCAT_WS('|', Tipo, ProximoNro) FROM "
                     "NumeradoresComprobantes WHERE "
                     "Tipo IN (101, 108, 109) ORDER BY Tipo");
        return r;
    }
    // The opening rows of the next period carry the closing's document but no Id_Cierre, shown as
    // '-', because they belong to the period that has just opened.
    QStringList aperturas(qint64 cierre)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Rubro, Detalle, ModoPago, Divisa, "
                                      "Importe, IFNULL(Id_Cierre, '-')) FROM Caja WHERE "
                                      "Id_Comprobante = %1 ORDER BY Id_Caja")
                           .arg(cierre));
    }
};

TEST_F(CierreCajaTest, ElEstadoSumaCadaModoDelPeriodoAbierto)
{
    const TEstadoCaja e = LeerEstadoCaja(fecha());
    EXPECT_EQ(e.InicioFecha, CodificarFecha(2026, 12, 1));
    EXPECT_EQ(e.InicioDivisaSis, imp("1000"));
    // 700 collected less 200 withdrawn. The start of 1000 is kept apart, and both together make
    // the 1500 below, without the annulled row, the later 5 or the other branch's 777.
    EXPECT_EQ(e.IngresoDivisaSis, imp("500"));
    EXPECT_EQ(e.TotDivisaSis, imp("1500"));
    EXPECT_EQ(e.TotDivisaExt, imp("10"));
    EXPECT_EQ(e.TotCheques, imp("300"));
    EXPECT_EQ(e.TotalTarjetas, imp("50"));
    // Every open row of any date, the dollars at their value.
    EXPECT_EQ(
        e.TotalCaja, imp("1000") + imp("500") + imp("300") + imp("50") + imp("10000") + imp("5"));
}

// Leaving less local cash and the same dollars: the difference withdrawn, the
// voucher's totals and payment elements, every row up to the date stamped (the
// annulled one too), the later row open, the next period's opening rows.
TEST_F(CierreCajaTest, CierreDejandoMenosRetiraLaDiferencia)
{
    // There are 1500 in cash up to the date, so leaving 1000 forces a withdrawal of 500.
    const TRComprobante c = cerrar("1000");
    ASSERT_GT(c.IdComprobante, 0);
    const QString id = QString::number(c.IdComprobante);
    // The last field is the result of comparing Id_Cierre with the closing's id. The 1 shows that
    // the withdrawal belongs to the period being closed and not to the next one.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', F.TipoComprobante, F.NombreEmpresa, C.Rubro, "
                      "C.Importe, C.Id_Cierre = "
                  + id
                  + ") FROM Facturas F JOIN Caja C ON C.Id_Comprobante = "
                    "F.Id_Comprobante WHERE "
                    "F.TipoComprobante IN (108, 109)"),
        QStringList { QStringLiteral("108|Retiro al Cierre|R|-500.000000000|1") });
    // The total is taken before the withdrawal: 1500 + 300 + 50 + 10 dollars at 1000 = 11850. The
    // cash figure beside it is the 1000 left in the till.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', TipoComprobante, Total, TotalCierreContado, "
                    "TotalCierreDivisa, TotalCierreCheques, TotalCierreTarjetas, "
                    "Fecha) FROM "
                    "Facturas WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("101|11850.000000000|1000.000000000|10.000000000|300.000000000|"
                       "50.000000000|2026-12-15"));
    // One payment element for each kind and currency left. The descending currency puts pesos
    // before dollars within kind 1.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', ModoPago, Importe, Divisa) FROM "
                      "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = "
                  + id + " ORDER BY ModoPago, Divisa DESC"),
        (QStringList { QStringLiteral("1|1000.000000000|P"), QStringLiteral("1|10.000000000|D"),
            QStringLiteral("2|300.000000000|P"), QStringLiteral("4|50.000000000|P") }));
    // IFNULL is needed because the seeded rows have no document: comparing NULL with the id would
    // give NULL, and the later row would vanish from the result.
    EXPECT_EQ(columna("SELECT Detalle FROM Caja WHERE Id_Cierre IS NULL AND "
                      "Id_Sucursal = 1 AND "
                      "IFNULL(Id_Comprobante, 0) <> "
                  + id),
        QStringList { QStringLiteral("Posterior") });
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja WHERE Id_Cierre = " + id), 8)
        << "the seven rows up to the date (the annulled one too) and the "
           "withdrawal";
    // The other branch's row shares the sales point and falls within the date, so it stays open
    // only if the closing filters by branch.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja WHERE Id_Sucursal = 2 AND "
                     "Id_Cierre IS NULL"),
        1);
    // One opening row for each figure left: local cash, dollars, cheques and cards. Their sum is
    // what the next period starts with.
    EXPECT_EQ(aperturas(c.IdComprobante),
        (QStringList { QStringLiteral("A|INICIO CON CONTADO|I|P|1000.000000000|-"),
            QStringLiteral("S|INICIO CON CONTADO|I|D|10.000000000|-"),
            QStringLiteral("A|INICIO CON CHEQUES|J|P|300.000000000|-"),
            QStringLiteral("A|Inicio Caja Tarjetas|I|P|50.000000000|-") }));
    // The next state starts from those rows.
    const TEstadoCaja e = LeerEstadoCaja(CodificarFecha(2026, 12, 31));
    // The 1000 left plus the later row's 5, which is now within the date being asked for.
    EXPECT_EQ(e.TotDivisaSis, imp("1005"));
    EXPECT_EQ(e.TotCheques, imp("300"));
}

TEST_F(CierreCajaTest, DejarMasAportaYDejarLoMismoSoloMueveLaOtraDivisa)
{
    // Each case gives what is left in pesos and dollars and the single adjustment it should cause.
    // From 1500 to 1600 is a contribution of 100; from 10 dollars to 4, a withdrawal of 6; from 4
    // to 12.5, a contribution of 8.5. A currency left as it was produces no movement.
    struct Caso
    {
        const char *local, *ext;
        QStringList movimientos;
    } casos[] = {
        { "1600", "10", { QStringLiteral("109|Aporte al Cierre|A|100.000000000") } },
        { "1600", "4", { QStringLiteral("108|Retiro al Cierre|K|-6.000000000") } },
        { "1600", "12.5", { QStringLiteral("109|Aporte al Cierre|S|8.500000000") } },
    };
    // Each closing starts from what the one before left (1600 and 10, then 1600 and 4).
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ext);
        // Removes the vouchers of the previous adjustments so the join below finds only this
        // closing's. Their cash rows stay, because the balance carried forward depends on them.
        exec("DELETE FROM Facturas WHERE TipoComprobante IN (108, 109)");
        const TRComprobante cierre = cerrar(c.local, c.ext);
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', F.TipoComprobante, F.NombreEmpresa, "
                          "C.Rubro, "
                          "C.Importe) FROM Facturas F JOIN Caja C ON C.Id_Comprobante = "
                          "F.Id_Comprobante WHERE F.TipoComprobante IN (108, 109)"),
            c.movimientos);
        // The columns come back with nine decimals, so the expected amounts are written with the
        // same number.
        EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', TotalCierreContado, "
                                       "TotalCierreDivisa) FROM Facturas WHERE Id_Comprobante "
                                       "= %1")
                            .arg(cierre.IdComprobante))
                      .toString(),
            QStringLiteral("%1|%2").arg(imp(c.local).toString(9), imp(c.ext).toString(9)));
    }
}

TEST_F(CierreCajaTest, OtroPuestoYaCerroYUnaFallaNoDejanNada)
{
    // Read before the first closing, so it is out of date by the second attempt, just like a form
    // left open while another workstation closes.
    const qint64 visto = UltimoCierreCaja();
    cerrar("1000");
    const QStringList antes = estadoTablas();
    TRComprobante c;
    MsjGuion guion;
    // The outdated last closing is enough for the refusal, which has its own result and message
    // and leaves the tables as they were.
    EXPECT_EQ(CerrarCaja(fecha(), imp("1"), imp("1"), visto, c), TResultadoCierre::YaCerrada);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("La caja ya fue cerrada desde otro puesto.") });
    EXPECT_EQ(estadoTablas(), antes);

    // Each trigger breaks a different step: the withdrawal's voucher, the stamping of the rows,
    // the payment elements and the opening row for cheques, the one written with mode J.
    for (const char *disparador :
        { "BEFORE INSERT ON Facturas FOR EACH ROW IF NEW.TipoComprobante = 108 "
          "THEN SIGNAL "
          "SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF",
            "BEFORE UPDATE ON Caja FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
            "MESSAGE_TEXT = "
            "'falla'",
            "BEFORE INSERT ON ComprobantesFormaPagoDetalle FOR EACH ROW SIGNAL "
            "SQLSTATE '45000' "
            "SET MESSAGE_TEXT = 'falla'",
            "BEFORE INSERT ON Caja FOR EACH ROW IF NEW.ModoPago = 'J' THEN SIGNAL "
            "SQLSTATE "
            "'45000' SET MESSAGE_TEXT = 'falla'; END IF" }) {
        SCOPED_TRACE(disparador);
        exec(QStringLiteral("CREATE TRIGGER TrgFalla ") + QLatin1String(disparador));
        guion.limpiar();
        // The last closing is read again so the attempt gets past the check for another
        // workstation and reaches the broken step. Leaving 3 out of 1005 makes a withdrawal
        // necessary; without one the first trigger would never fire.
        EXPECT_EQ(
            CerrarCaja(CodificarFecha(2026, 12, 31), imp("3"), imp("1"), UltimoCierreCaja(), c),
            TResultadoCierre::Fallo);
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("no se guardó nada")))
            << guion.textos().join(u'\n').toStdString();
        // Every round creates the trigger under the same name, so it has to go before the next one
        // and before the closing is expected to work again.
        exec("DROP TRIGGER TrgFalla");
        EXPECT_EQ(estadoTablas(), antes);
    }
    // The link to the server drops at a step: the server undoes the unit.
    for (const char *sentencia : { "UPDATE CajaDet SET Id_Cierre", "INSERT INTO Caja (",
             "INSERT INTO ComprobantesFormaPagoDetalle" }) {
        SCOPED_TRACE(sentencia);
        {
            // The relayed connection lasts only for this block. The state is compared after it
            // ends, over the normal connection.
            testsupport::ConexionPorRelevo conexion;
            ASSERT_TRUE(conexion.abierta);
            // Must be set before closing: the relay loses the server's reply to the first
            // statement that matches this text.
            conexion.relevo.perderRespuesta(sentencia);
            guion.limpiar();
            EXPECT_EQ(
                CerrarCaja(CodificarFecha(2026, 12, 31), imp("3"), imp("1"), UltimoCierreCaja(), c),
                TResultadoCierre::Fallo);
            // Confirms that the chosen statement was really reached. Without this, a failure at an
            // earlier step would pass as the one being tested.
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("no se guardó nada")))
                << guion.textos().join(u'\n').toStdString();
        }
        EXPECT_EQ(estadoTablas(), antes);
    }
}

// Another workstation closing the same branch holds the branch's row: this
// closing waits for it, then finds that closing and writes nothing.
TEST_F(CierreCajaTest, DosPuestosCerrandoALaVezGuardanUnSoloCierre)
{
    // Taken while it is still true, so the refusal can only come from checking again after the
    // wait for the branch's row.
    const qint64 visto = UltimoCierreCaja();
    // The other workstation locks the branch, stores its own closing voucher and commits while
    // this one is waiting.
    testsupport::TOtroPuestoRetiene otro(databaseName(),
        { QStringLiteral("SELECT * FROM Sucursales WHERE Id_Sucursal = 1 FOR UPDATE"),
            QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                           "TipoComprobante, NroComprobante, Estado) "
                           "VALUES (5, 1, 1, 101, '77', 20)") });
    TRComprobante c;
    MsjGuion guion;
    EXPECT_EQ(CerrarCaja(fecha(), imp("1000"), imp("10"), visto, c), TResultadoCierre::YaCerrada);
    EXPECT_TRUE(otro.Confirmado()) << "it waited for the other workstation";
    EXPECT_EQ(otro.Terminar(), "");
    // The only voucher is the other workstation's. No cash row has been stamped, and the count is
    // still the nine seeded rows, with no withdrawal and no opening rows added.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 101"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja WHERE Id_Cierre IS NOT NULL"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja"), 9);
}

// Another workstation books a cash movement while the closing runs: the movement is either
// stamped and counted in the difference withdrawn, or left open for the next state.
TEST_F(CierreCajaTest, UnMovimientoEscritoMientrasCierraSeCuentaOQuedaAbierto)
{
    // The movement of 40 in cash is dated before the closing, so the date alone does not decide
    // where it ends up: that depends on when it is written.
    testsupport::TOtroPuestoRetiene otro(databaseName(),
        { QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, Fecha, Hora, "
                         "Rubro, Detalle, Importe, Divisa, Cotizacion, ModoPago, Estado) VALUES "
                         "(5, 1, 1, '2026-12-10', '11:00', 'J', 'Mientras', 40, 'P', 1, 'C', "
                         "20)") });
    const TRComprobante c = cerrar("1000");
    EXPECT_EQ(otro.Terminar(), "");
    ASSERT_GT(c.IdComprobante, 0);
    const QString estampa
        = valor("SELECT IFNULL(Id_Cierre, 0) FROM Caja WHERE Detalle = 'Mientras'").toString();
    // Joining the amount with an empty text makes the server return it as text, with its nine
    // decimals.
    const QString retiro
        = valor("SELECT CONCAT(Importe, '') FROM Caja WHERE Detalle = 'Retiro al Cierre'")
              .toString();
    const TEstadoCaja siguiente = LeerEstadoCaja(CodificarFecha(2026, 12, 31));
    // Both orders are valid. If stamped, the 40 raises the withdrawal to 540 and the next period
    // has 1005. If not, the withdrawal stays at 500 and the 40 appears in the next period, 1045.
    // Stamped but not counted, the money would disappear from both.
    if (estampa == QString::number(c.IdComprobante)) {
        EXPECT_EQ(retiro, QStringLiteral("-540.000000000")) << "counted";
        EXPECT_EQ(siguiente.TotDivisaSis, imp("1005"));
    } else {
        EXPECT_EQ(estampa, QStringLiteral("0"));
        EXPECT_EQ(retiro, QStringLiteral("-500.000000000"));
        EXPECT_EQ(siguiente.TotDivisaSis, imp("1045")) << "open in the next state";
    }
}

// These names are shared by the parent test, which passes them to its children, and by the child,
// which uses them to recognise its role and wait for the start. Both sides must use the same ones.
constexpr char kVarBase[] = "CORVANTA_CIERRECAJA_BASE";
constexpr char kVarLargada[] = "CORVANTA_CIERRECAJA_LARGADA";

// Run only as a child of the test below: a workstation closing branch 1 from the menu, leaving
// 1000 and 10, held at the last amount until every workstation is there. Prints "CERRADA" (the
// closing stored and its report printed) or "YA" (told another workstation closed it, nothing
// printed), then "FIN 0"; anything else is printed and ends in "FIN 1".
TEST(CierreCajaPuesto, CierraLaMismaSucursal)
{
    // In an ordinary run this process is not a child, so the test ends here and passes without
    // doing anything.
    if (!IniciarPuestoHijo(kVarBase))
        return;
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    guion.responderSi();
    // The dialogs open one inside another, so each handler registers the next one before pressing
    // the key that opens it: form, date, pesos and dollars.
    AlMostrarse<TFrmCajaMuestra>([](TFrmCajaMuestra *f) {
        AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
            d->DtTmPckFecha->setDate(QDate(2026, 12, 15));
            AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *l) {
                dialogos::Completar(l->JvCalcEdit, QStringLiteral("1000"));
                AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *x) {
                    // Waiting here means every workstation has been through the earlier dialogs,
                    // so the closings themselves start together.
                    testsupport::EsperarLargada(kVarLargada);
                    QTest::keyClick(x, Qt::Key_F2);
                });
                QTest::keyClick(l, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnCerrarCaja, Qt::LeftButton);
        // The click returns once the whole chain of dialogs has ended, and only then is the form
        // closed.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaCierre"))();
    const QStringList textos = guion.textos();
    const QString pregunta = QStringLiteral("Seguro de Realizar el Cierre de Caja al 15-12-2026?");
    // Any mix of messages and printed files that is not one of the two expected outcomes keeps
    // this value and makes the child report a failure.
    const char *r = "OTRO";
    if (textos == QStringList { pregunta } && vista.archivos.size() == 1)
        r = "CERRADA";
    else if (textos
            == QStringList { pregunta, QStringLiteral("La caja ya fue cerrada desde otro puesto.") }
        && vista.archivos.isEmpty())
        r = "YA";
    // The parent searches this output for "CERRADA" and for "YA " in capitals. The messages
    // printed after the word contain "cerrada" and "ya" in lower case, so they do not add to the
    // counts.
    std::printf("%s %s\nFIN %d\n", r, qPrintable(textos.join(QStringLiteral(" | "))),
        qstrcmp(r, "OTRO") == 0 ? 1 : 0);
    std::fflush(stdout);
}

// Eight workstations close the same branch at once, each from its own process: exactly one
// closing is stored with its difference, stamps and opening rows; the others are told and
// leave nothing behind.
TEST_F(CierreCajaTest, OchoPuestosCerrandoALaVezGuardanUnSoloCierre)
{
    constexpr int kPuestos = 8;
    const QList<QByteArray> salidas = PuestosSobreLaBase(
        "CierreCajaPuesto.CierraLaMismaSucursal", kVarBase, kVarLargada, databaseName(), kPuestos);
    // A missing output would make the counts below meaningless, so the test stops here.
    ASSERT_EQ(salidas.size(), kPuestos);
    int cerradas = 0;
    int ya = 0;
    for (const QByteArray &s : salidas) {
        cerradas += s.count("CERRADA");
        ya += s.count("YA ");
    }
    // One workstation wins and the other seven are told so. A child that ended in any other way
    // breaks one of the two counts.
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(ya, kPuestos - 1);
    // One closing and one withdrawal, each with the first number of its series; the nine seeded
    // rows, the withdrawal and the four opening rows.
    EXPECT_EQ(estadoTablas(),
        (QStringList { QStringLiteral("Facturas:2"), QStringLiteral("Caja:14"),
            QStringLiteral("CajaDet:1"), QStringLiteral("CajaGas:1"),
            QStringLiteral("ComprobantesFormaPagoDetalle:5"), QStringLiteral("8"),
            QStringLiteral("101|2"), QStringLiteral("108|2"), QStringLiteral("109|1") }));
    // Both documents have number 1 in their own series. The withdrawal's voucher shows 500 as a
    // positive total, although its cash row is negative.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante, Total) FROM "
                      "Facturas ORDER BY TipoComprobante"),
        (QStringList {
            QStringLiteral("101|1|11850.000000000"), QStringLiteral("108|1|500.000000000") }));
}

TEST_F(CierreCajaTest, CierreDesdeElMenuImprimeYNoSeRepite)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    ASSERT_TRUE(ComandoMenu(QStringLiteral("ActCajaCierre")));
    // A user without the fiscal printer's action.
    FijarAplicarPermisos([](QObject *o) {
        // Hides the action by its name, as the permissions of such a user would. The form decides
        // from that action whether to offer the Z closing.
        for (QAction *a : o->findChildren<QAction *>())
            if (a->objectName() == QLatin1String("ActFiscal"))
                a->setVisible(false);
    });
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmCajaMuestra>([](TFrmCajaMuestra *f) {
        EXPECT_EQ(
            f->windowTitle(), QStringLiteral("Estado Actual de Caja en sucursal S1 - Central"));
        EXPECT_TRUE(f->BtnCerrarCaja->isVisible());
        EXPECT_FALSE(f->BtnCierreZ->isVisible()) << "without the fiscal action";
        EXPECT_FALSE(f->LblTotContado->text().isEmpty());
        // Registered before the click below, which does not return until the date, the amounts and
        // the closing are done.
        AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Cierre al Inclusive"));
            d->DtTmPckFecha->setDate(QDate(2026, 12, 15));
            AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *l) {
                EXPECT_EQ(l->windowTitle(), QStringLiteral("Deja $"));
                dialogos::Completar(l->JvCalcEdit, QStringLiteral("1000"));
                AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *x) {
                    EXPECT_EQ(x->windowTitle(), QStringLiteral("Deja U$S"));
                    QTest::keyClick(x, Qt::Key_F2);
                });
                QTest::keyClick(l, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnCerrarCaja, Qt::LeftButton);
        // The form remembers that it has closed, and that is what makes the second press do
        // nothing; the count of vouchers after the command confirms it.
        EXPECT_TRUE(f->YaCerro);
        // A second press in the same showing does nothing.
        QTest::mouseClick(f->BtnCerrarCaja, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaCierre"))();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 101"), 1);
    EXPECT_EQ(guion.textos().first(),
        QStringLiteral("Seguro de Realizar el Cierre de Caja al 15-12-2026?"));
    // One file for one closing: the report prints by itself, and the ignored second press does not
    // print it again.
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(texto.contains(QStringLiteral("Cierre de Caja N"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Retiro al Cierre")));

    // With the fiscal action the Z closing is offered beside the closing; the view-only form
    // offers neither.
    FijarAplicarPermisos({});
    // This time the form is only opened and left with Escape, so nothing else is closed.
    AlMostrarse<TFrmCajaMuestra>([](TFrmCajaMuestra *f) {
        EXPECT_TRUE(f->BtnCierreZ->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaCierre"))();
    AlMostrarse<TFrmCajaMuestra>([](TFrmCajaMuestra *f) {
        EXPECT_FALSE(f->BtnCerrarCaja->isVisible());
        EXPECT_FALSE(f->BtnCierreZ->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaMuestra"))();
}

TEST_F(CierreCajaTest, ElReporteDelPeriodoYDeUnCierre)
{
    // The report's detail comes from this table and not from the cash rows, so the two sets of
    // figures differ. The annulled line must not appear in the report or in its totals.
    exec("INSERT INTO CajaDet (Id_Entidad, Id_Sucursal, Id_PtoVta, Fecha, Hora, "
         "Rubro, Concepto, "
         "Importe, Estado) VALUES (5, 1, 1, '2026-12-02', '09:00', 'J', 'Cobro "
         "Uno', 700, 20), "
         "(5, 1, 1, '2026-12-02', '09:10', 'J', 'Cobro Anulado', 12345, 3), "
         "(5, 1, 1, '2026-12-03', '09:00', 'R', 'Retiro Suelto', -200, 20)");
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    // A voucher without an id prints the period still open, under a title saying it has no value
    // as a closing.
    ImprimirCajaCierre(TRComprobante());
    ASSERT_EQ(vista.archivos.size(), 1);
    // Simplifying turns each run of spaces and line breaks into one space, so texts from separate
    // columns can be searched for as a single line.
    QString t = impresion::TextoPdf(vista.archivos.at(0)).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Muestra Cierre de Caja - Sin Valor")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Cobro Uno")));
    EXPECT_FALSE(t.contains(QStringLiteral("Cobro Anulado")));
    // Each total on the next section's title; an empty section totals zero.
    EXPECT_TRUE(t.contains(QStringLiteral("Pagos : Totales Cobros CtaCte : 700,00")))
        << t.toStdString();
    // No payments were seeded, so the section is empty and still has to show its zero total.
    EXPECT_TRUE(t.contains(QStringLiteral("Retiros de Efectivo de Caja : Total Pagos : 0,00")));
    // The open period is every row not closed yet, the later one (5) too.
    EXPECT_TRUE(t.contains(QStringLiteral("Importe Rendido 1.505,00 10,00 300,00 50,00")))
        << t.toStdString();
    // Leaving 1500 matches the cash up to the date, so this closing makes no withdrawal or
    // contribution.
    const TRComprobante c = cerrar("1500");
    ImprimirCajaCierre(c);
    ASSERT_EQ(vista.archivos.size(), 2);
    t = impresion::TextoPdf(vista.archivos.at(1)).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Cierre de Caja N"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Cobro Uno")));
    // Printing without a voucher again shows the new open period. The collection now carries the
    // closing's stamp, so it is left out here although it did appear in the closing's own report.
    ImprimirCajaCierre(TRComprobante());
    t = impresion::TextoPdf(vista.archivos.at(2)).simplified();
    EXPECT_FALSE(t.contains(QStringLiteral("Cobro Uno"))) << "closed now";
}

} // namespace
} // namespace pruebas
