// Income-tax withholdings on salaries and their refunds, stored as numbered vouchers with their
// tax row in one unit of work; form 799 of a fortnight; the RG 830 regime picker.

#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "taxbooks/ganancias/formulariosganancias.h"
#include "taxbooks/ganancias/pantalla/frmdlgrg830.h"
#include "taxbooks/ganancias/retencionesganancias.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/layoutsafip_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/procesohijo.h"
#include "tests/taxbooks/libroiva_prueba.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Turns a literal into a TImporte so that amounts are compared as amounts and not as text. A
// decimal column can come back with trailing zeros, and 1500.000000000 has to equal the 1500 a
// test writes.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QLatin1String(t));
}

// The same record is changed step by step, so each case keeps the flags set before it. The number
// loses whatever is not a digit and is padded with zeros to twelve: R-123 gives 000000000123 and
// 0001-00004567 gives 000100004567. In the last case both flags are on, and the credit note
// decides the wording.
TEST(RetencionesGanancias, ConceptoDelComprobante)
{
    TRetencionGanancias r;
    r.Numero = QStringLiteral("R-123");
    EXPECT_EQ(ConceptoRetencionGanancias(r), QStringLiteral("Recibo de Sueldo Nro. 000000000123"));
    r.Devolucion = true;
    EXPECT_EQ(
        ConceptoRetencionGanancias(r), QStringLiteral("Recibo de Sueldo-Devolución 000000000123"));
    r.PorNotaCredito = true;
    r.Numero = QStringLiteral("0001-00004567");
    EXPECT_EQ(ConceptoRetencionGanancias(r), QStringLiteral("Nota de Credito 000100004567"));
}

// Shared ground for the withholding tests: a numbering series at point of sale 3, an employee and
// a supplier to withhold from, and helpers that read the stored rows back with plain SQL. Checks
// therefore look at what reached the tables and not just at the records the code under test
// returns.
class GananciasTest : public libroiva::LibroIVATest
{
protected:
    // Creates the numbering rows of point of sale 3. proximo() reads one of them, and m_ptoVta
    // makes the code under test number from the same place, so the three values of 3 have to
    // change together.
    void sembrarLibro() override { exec("CALL InicNumeradoresComprobantes(3)"); }

    void SetUp() override
    {
        LibroIVATest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it has to be
        // asked for here before any company is inserted.
        if (HasFatalFailure())
            return;
        empleado = alta(QStringLiteral("E1"), QStringLiteral("Juan Empleado"), QLatin1Char('E'));
        proveedor = alta(QStringLiteral("P1"), QStringLiteral("Proveedor Uno"), QLatin1Char('P'));
    }

    // Inserts a company of the given class in the current entity and branch and returns its id,
    // which InsertarEmpresa leaves in the record. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value; after a failure the caller still gets whatever
    // id the record holds.
    qint32 alta(const QString &codigo, const QString &nombre, QChar clase)
    {
        TREmpresa e;
        e.IdEntidad = GetIdEntidad();
        e.IdSucursal = quint8(GetIdSucursal());
        e.Codigo = codigo;
        e.Nombre = nombre;
        e.Clase = clase;
        e.CUIT = QStringLiteral("20-30303030-3");
        e.Divisa = QLatin1Char('P');
        e.Estado = 20;
        EXPECT_TRUE(InsertarEmpresa(e));
        return e.IdEmpresa;
    }
    // Reads the company back by id, so a withholding is given the stored record and not the one
    // alta() filled by hand.
    TREmpresa empresa(qint32 id)
    {
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, id, e));
        return e;
    }
    // Reads the next number of voucher type 100 at point of sale 3 without taking it. Tests call
    // it before and after an operation to prove whether a number was used up.
    qint64 proximo()
    {
        return valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND "
                     "Tipo = 100")
            .toLongLong();
    }
    int cantidad(const char *sql) { return valor(QLatin1String(sql)).toInt(); }
    // Returns the query already open. The caller has to keep the pointer for as long as it reads
    // fields, since the references taken from it do not own anything.
    static std::unique_ptr<platform::Query> abrir(const QString &sql)
    {
        auto q = ConsultaDtMod({ sql });
        q->open();
        return q;
    }

    // The answers to the salary withholding's dialogs; `hasta` stops at that step with Esc.
    static void dialogosSueldo(int hasta = 99)
    {
        // Prepares the answer to one amount dialog. The step number tells whether this is the
        // dialog to cancel, and despues prepares the answer to the dialog that comes after it.
        auto monto = [=](const QString &texto, int paso, std::function<void()> despues) {
            AlMostrarse<TFrmFloatDlg>([=](TFrmFloatDlg *d) {
                if (hasta == paso) {
                    QTest::keyClick(d, Qt::Key_Escape);
                    return;
                }
                // The next answer must be in place before F2 closes this dialog, because the
                // command goes straight on to show the following one.
                if (despues)
                    despues();
                Completar(d->JvCalcEdit, texto);
                QTest::keyClick(d, Qt::Key_F2);
            });
        };
        // These handlers run later, while the menu command is executing and this function has
        // already returned, so everything they use is captured by copy. Each level prepares the
        // next dialog and then accepts its own. The steps are 0 company, 1 date, 2 receipt number,
        // 3 originating amount and 4 amount withheld; the default of 99 matches none and runs to
        // the end.
        AlMostrarse<TFrmEmpresasCodigo>([=](TFrmEmpresasCodigo *f) {
            if (hasta == 0) {
                QTest::keyClick(f, Qt::Key_Escape);
                return;
            }
            AlMostrarse<TFrmDlgFecha>([=](TFrmDlgFecha *d) {
                if (hasta == 1) {
                    QTest::keyClick(d, Qt::Key_Escape);
                    return;
                }
                AlMostrarse<TFrmLinea>([=](TFrmLinea *l) {
                    if (hasta == 2) {
                        QTest::keyClick(l, Qt::Key_Escape);
                        return;
                    }
                    // Two dialogs of the same class follow each other, so the second answer is
                    // prepared from inside the first. Preparing both here would leave it unclear
                    // which dialog gets 10000 and which gets 1500.
                    monto(
                        QStringLiteral("10000"), 3, [=] { monto(QStringLiteral("1500"), 4, {}); });
                    Completar(l->EditLinea, QStringLiteral("123"));
                    QTest::keyClick(l, Qt::Key_F2);
                });
                d->DtTmPckFecha->setDate(QDate(2015, 6, 10));
                QTest::keyClick(d, Qt::Key_F2);
            });
            Completar(f->JvEditCod, QStringLiteral("E1"));
            QTest::keyClick(f->JvEditCod, Qt::Key_Return);
            QTest::keyClick(f, Qt::Key_F2);
        });
    }

    // Replaces the lookup of the default point of sale for the life of the fixture, so the
    // commands and the direct calls number from the series seeded in sembrarLibro().
    platform::ScopedSetter<std::function<int()>> m_ptoVta { FijarDefaultIdPtoVta,
        [] { return 3; } };
    qint32 empleado = 0, proveedor = 0;
};

// Cancels the menu command at each of its five dialogs in turn, then lets it finish once and reads
// back the voucher and its tax row field by field.
TEST_F(GananciasTest, RetencionPorSueldoDesdeElMenuYCadaCancelacionNoGuardaNada)
{
    MsjGuion guion;
    for (int paso = 0; paso <= 4; ++paso) {
        dialogosSueldo(paso);
        ComandoMenu(QStringLiteral("ActSiapGanImpRetGanSueldo"))();
        EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Facturas"), 0) << paso;
    }
    // Checked once after the five cancellations: if one of them had taken a number, the series
    // would already be past 1.
    EXPECT_EQ(proximo(), 1);
    dialogosSueldo();
    ComandoMenu(QStringLiteral("ActSiapGanImpRetGanSueldo"))();
    EXPECT_EQ(proximo(), 2);
    const auto consulta
        = abrir(QStringLiteral("SELECT F.Id_Comprobante, F.TipoComprobante, F.NroPtoVta, "
                               "F.NroComprobante, F.Concepto, F.Total, F.SubTotal, F.Estado, "
                               "F.Id_Empresa, F.Fecha FROM Facturas AS F"));
    platform::Query &q = *consulta;
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("TipoComprobante")).asInteger(), 100);
    // For this voucher the column holds the year of its date, 2015 for June 10th 2015, and not the
    // point of sale 3 whose series numbers it.
    EXPECT_EQ(q.fieldByName(QStringLiteral("NroPtoVta")).asString(), QStringLiteral("2015"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Concepto")).asString(),
        QStringLiteral("Recibo de Sueldo Nro. 000000000123"));
    // The voucher's total is the amount withheld. The originating amount, 10000, goes to the tax
    // row checked further down.
    EXPECT_EQ(imp(q.fieldByName(QStringLiteral("Total")).asDecimal().toLatin1().constData()),
        imp("1500"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Id_Empresa")).asInteger(), empleado);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Fecha")).asDate(), QDate(2015, 6, 10));
    const qint64 id = q.fieldByName(QStringLiteral("Id_Comprobante")).asInteger();
    const auto tributo
        = abrir(QStringLiteral("SELECT Id_Comprobante, Id_CompCertificado, TipoCompCertificado, "
                               "Id_Tributo, Id_TipoAnticipoTributo, Id_GrupoAFIP, CodigoRegimen, "
                               "Concepto, BaseImp, Importe, EsDevolucion, EsInscripto "
                               "FROM ComprobantesFacturasOtrosTributos"));
    platform::Query &t = *tributo;
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Id_Comprobante")).asInteger(), id);
    // The withholding is its own certificate: the tax row names the same voucher as its owner and
    // as the certificate, together with that voucher's type.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Id_CompCertificado")).asInteger(), id);
    EXPECT_EQ(t.fieldByName(QStringLiteral("TipoCompCertificado")).asInteger(), 100);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Id_Tributo")).asInteger(), 4);
    EXPECT_EQ(t.fieldByName(QStringLiteral("Id_TipoAnticipoTributo")).asInteger(), 2);
    EXPECT_EQ(t.fieldByName(QStringLiteral("CodigoRegimen")).asString(), QStringLiteral("160"));
    // The regime's description is cut at 50 characters, which is why the last word ends at Depen.
    // A longer column or another cut would change this text.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Concepto")).asString(),
        QStringLiteral("Rentas del Trabajo Personal bajo Relación de Depen"));
    EXPECT_EQ(imp(t.fieldByName(QStringLiteral("BaseImp")).asDecimal().toLatin1().constData()),
        imp("10000"));
    EXPECT_EQ(imp(t.fieldByName(QStringLiteral("Importe")).asDecimal().toLatin1().constData()),
        imp("1500"));
    EXPECT_FALSE(t.fieldByName(QStringLiteral("EsDevolucion")).asBoolean());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("EsInscripto")).asBoolean());
}

// Records a withholding of 300 and then a refund of 200 that names it, calling the storing
// function directly, without dialogs. It fixes how a refund differs from a withholding in the
// three tables involved.
TEST_F(GananciasTest, DevolucionPorNotaDeCreditoEnlazadaALaRetencionOriginal)
{
    TRetencionGanancias r;
    r.Empresa = empresa(proveedor);
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.Numero = QStringLiteral("9");
    r.BaseImp = imp("10000");
    r.Importe = imp("300");
    TRComprobante original;
    ASSERT_TRUE(GrabarRetencionGanancias(r, original));
    // The copy handed to the refund gets its whole total as open balance, 300, so the 200 refunded
    // below stays within it.
    original.Saldo = original.Total;

    TRetencionGanancias d;
    d.Empresa = r.Empresa;
    d.Fecha = QDateAFecha(QDate(2026, 3, 20));
    d.Numero = QStringLiteral("0002-00000456");
    d.BaseImp = imp("5000");
    d.Importe = imp("200");
    d.Devolucion = true;
    d.PorNotaCredito = true;
    d.Original = original;
    TRComprobante comp;
    ASSERT_TRUE(GrabarRetencionGanancias(d, comp));
    // The refund's sign is carried by the voucher, with a total of -200. The tax row checked below
    // keeps the amounts positive and marks the refund with its flag, so a query that adds up the
    // two tables has to treat them differently.
    EXPECT_EQ(valor(QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(comp.IdComprobante))
                  .toString()
                  .toDouble(),
        -200.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Concepto FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(comp.IdComprobante))
                  .toString(),
        QStringLiteral("Nota de Credito 000200000456"));
    // A refund by credit note takes regime 78, where the salary withholding had 160, although the
    // test sets no regime. The whole row is compared as one text, so the nine decimals of the
    // amounts are part of what is expected.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(CodigoRegimen, '|', EsDevolucion, '|', "
                                   "Concepto, '|', BaseImp + 0, '|', Importe + 0) FROM "
                                   "ComprobantesFacturasOtrosTributos WHERE Id_Comprobante = %1")
                        .arg(comp.IdComprobante))
                  .toString(),
        QStringLiteral("78|1|Ret.Ganancias - Devolución|5000.000000000|200.000000000"));
    // The refund is tied to the withholding it gives back through this row, entered in state 20.
    // The voucher itself carries no such link in these checks.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Id_ComprobanteAfectado, '|', Estado) FROM "
                                   "ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1")
                        .arg(comp.IdComprobante))
                  .toString(),
        QStringLiteral("%1|20").arg(original.IdComprobante));
    // Refunds draw on the same series as withholdings: the original took number 1 and this one
    // takes 2.
    EXPECT_EQ(comp.NroComprobante, QStringLiteral("2"));
}

// The refund's dialogs by credit note: the company, the note picked, the regime, the earlier
// withholding, the date, the originating amount (starting on the note's net amount) and the
// amount; `hasta` stops at that step with Esc.
void dialogosDevolucion(int hasta = 99)
{
    // Returns nothing, which lets the handlers below write the cancellation and their own early
    // exit as one statement.
    auto esc = [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); };
    // Like the helper for the salary dialogs, with one more argument: the start of the text the
    // dialog should open with. An empty one skips that check.
    auto monto = [=](const QString &texto, int paso, std::function<void()> despues,
                     const QString &inicial) {
        AlMostrarse<TFrmFloatDlg>([=](TFrmFloatDlg *d) {
            if (hasta == paso)
                return esc(d);
            if (!inicial.isEmpty()) {
                // The thousands dots are removed before comparing, so a dialog opening with
                // 4.000,00 is read as 4000,00 and matches 4000. Comparing just the start leaves
                // the decimals out of the check.
                EXPECT_TRUE(d->JvCalcEdit->text().remove(QLatin1Char('.')).startsWith(inicial))
                    << d->JvCalcEdit->text().toStdString();
            }
            if (despues)
                despues();
            Completar(d->JvCalcEdit, texto);
            QTest::keyClick(d, Qt::Key_F2);
        });
    };
    // The steps are 0 company, 1 credit note, 2 regime, 3 earlier withholding, 4 date, 5
    // originating amount and 6 amount. The window titles are checked on the way because steps 1
    // and 3 use the same dialog class, and the title is what tells the two lists apart.
    AlMostrarse<TFrmEmpresasCodigo>([=](TFrmEmpresasCodigo *f) {
        if (hasta == 0)
            return esc(f);
        AlMostrarse<TFrmComprobantesMuestra>([=](TFrmComprobantesMuestra *n) {
            EXPECT_EQ(n->windowTitle(), QStringLiteral("Notas de Crédito"));
            // No note picked: its number is asked for instead, and cancelled.
            if (hasta == 1) {
                // Cancelling the list makes the command ask for a number, so that second dialog
                // needs its answer prepared before Esc is sent to the list.
                AlMostrarse<TFrmLinea>([=](TFrmLinea *l) { esc(l); });
                return esc(n);
            }
            AlMostrarse<TFrmDlgRG830>([=](TFrmDlgRG830 *g) {
                if (hasta == 2)
                    return esc(g);
                AlMostrarse<TFrmComprobantesMuestra>([=](TFrmComprobantesMuestra *o) {
                    EXPECT_EQ(o->windowTitle(), QStringLiteral("Retención Original"));
                    if (hasta == 3)
                        return esc(o);
                    AlMostrarse<TFrmDlgFecha>([=](TFrmDlgFecha *d) {
                        if (hasta == 4)
                            return esc(d);
                        // The first amount must open on 4000, the note's net amount, and is
                        // overwritten with 5000. The stored base is then seen to come from what
                        // was typed and not from the proposal. The second amount has no expected
                        // start.
                        monto(
                            QStringLiteral("5000"), 5,
                            [=] { monto(QStringLiteral("200"), 6, {}, {}); },
                            QStringLiteral("4000"));
                        d->DtTmPckFecha->setDate(QDate(2026, 3, 20));
                        QTest::keyClick(d, Qt::Key_F2);
                    });
                    QTest::keyClick(o, Qt::Key_F2);
                });
                // Accepts the row on which the picker opens, without moving. The regime stored at
                // the end, 78, depends on that starting row.
                QTest::keyClick(g, Qt::Key_F2);
            });
            QTest::keyClick(n, Qt::Key_F2);
        });
        Completar(f->JvEditCod, QStringLiteral("P1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        QTest::keyClick(f, Qt::Key_F2);
    });
}

// Takes the refund through the menu with a stored withholding and a stored credit note to choose
// from, first cancelling at every point and then completing it.
TEST_F(GananciasTest, DevolucionPorNotaDeCreditoDesdeElMenu)
{
    TRetencionGanancias r;
    r.Empresa = empresa(proveedor);
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.Numero = QStringLiteral("9");
    r.Importe = imp("300");
    TRComprobante original;
    ASSERT_TRUE(GrabarRetencionGanancias(r, original));
    // The credit note the dialogs will list. It belongs to the same supplier and entity, and its
    // net amount of 4000 is what the originating amount should start on; its total is negative, as
    // for the refund itself.
    exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                        "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, "
                        "NetoGravado, Total, Estado) VALUES (900, 5, 1, 3, 18, '0002', '456', "
                        "'2026-03-18', %1, 4000, -4840, 20)")
             .arg(proveedor));
    // Two vouchers exist at this point, the withholding and the note, so cancellations are
    // compared with this count and not with zero.
    const int antes = cantidad("SELECT COUNT(*) FROM Facturas");
    MsjGuion guion;
    // The kind of refund closed, then each later step cancelled: nothing stored.
    guion.responder(QMessageBox::Cancel);
    ComandoMenu(QStringLiteral("ActSiapGanImpRetGanDevolucion"))();
    for (int paso = 0; paso <= 6; ++paso) {
        // No is the button labelled N.Crédito in this question, so it leads into the credit note's
        // dialogs. The answer is given again on each round because every run of the command asks
        // once.
        guion.responder(QMessageBox::No);
        dialogosDevolucion(paso);
        ComandoMenu(QStringLiteral("ActSiapGanImpRetGanDevolucion"))();
        EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Facturas"), antes) << paso;
    }
    guion.responder(QMessageBox::No);
    dialogosDevolucion();
    ComandoMenu(QStringLiteral("ActSiapGanImpRetGanDevolucion"))();
    // The same script has been listening since the first cancellation, so the front of its list is
    // the very first question, the one that was closed.
    const MsjPedido &pregunta = guion.pedidos().front();
    EXPECT_EQ(pregunta.titulo, QStringLiteral("Retención de Ganancias"));
    EXPECT_EQ(pregunta.leyendas,
        (QStringList { QStringLiteral(" Sueldo "), QStringLiteral(" N.Crédito ") }));
    ASSERT_EQ(cantidad("SELECT COUNT(*) FROM Facturas"), antes + 1);
    // One row across the three tables, joined on the refund. The highest id of type 100 is the
    // refund because the original withholding was stored earlier. The inner joins also prove that
    // the tax row and the link both exist, since the result would be empty without either.
    EXPECT_EQ(valor("SELECT CONCAT(F.Concepto, '|', F.Total + 0, '|', T.CodigoRegimen, '|', "
                    "T.EsDevolucion, '|', T.BaseImp + 0, '|', A.Id_ComprobanteAfectado) "
                    "FROM Facturas AS F JOIN ComprobantesFacturasOtrosTributos AS T ON "
                    "T.Id_Comprobante = F.Id_Comprobante JOIN ComprobantesAfectadosSaldos AS A "
                    "ON A.Id_Comprobante = F.Id_Comprobante WHERE F.Id_Comprobante = (SELECT "
                    "MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 100)")
                  .toString(),
        QStringLiteral("Nota de Credito 000000000456|-200.000000000|78|1|5000.000000000|%1")
            .arg(original.IdComprobante));
}

// Forces an error late in the unit of work, when the voucher and its tax row have already been
// inserted, and checks that both are undone together with the number.
TEST_F(GananciasTest, UnaFallaTrasLaFilaDelTributoNoDejaNadaNiConsumeNumero)
{
    TRetencionGanancias r;
    r.Empresa = empresa(empleado);
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.Numero = QStringLiteral("1");
    r.Importe = imp("100");
    TRComprobante original;
    ASSERT_TRUE(GrabarRetencionGanancias(r, original));
    const qint64 antes = proximo();
    const int comprobantes = cantidad("SELECT COUNT(*) FROM Facturas");
    const int tributos = cantidad("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos");
    // The application refused by the server, after the voucher and its tax row.
    exec("CREATE TRIGGER RechazarAfectado BEFORE INSERT ON ComprobantesAfectadosSaldos FOR EACH "
         "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'");
    MsjGuion guion;
    // Same data as the original, now as a refund of it and without the credit note flag. A refund
    // is needed because a plain withholding would not insert the row that the trigger rejects.
    TRetencionGanancias d = r;
    d.Devolucion = true;
    d.Original = original;
    TRComprobante comp;
    EXPECT_FALSE(GrabarRetencionGanancias(d, comp));
    // The output record must not keep the id of a voucher that was rolled back, or the caller
    // could go on to use one that does not exist.
    EXPECT_EQ(comp.IdComprobante, 0);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Facturas"), comprobantes);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos"), tributos);
    // The number goes back with the rest of the unit. If it were taken outside it, the series
    // would show a gap here.
    EXPECT_EQ(proximo(), antes);
    // The checks since the failed call are all EXPECT, so the trigger is dropped even when one of
    // them does not hold. The same refund is then stored and gets the number that was left unused.
    exec("DROP TRIGGER RechazarAfectado");
    ASSERT_TRUE(GrabarRetencionGanancias(d, comp));
    EXPECT_EQ(comp.NroComprobante, QString::number(antes));
}

// The link to the server drops right after a statement of the unit that follows the voucher
// (its tax row, or a refund's application after it): the server undoes the unit, the user is
// told nothing was stored, and the next withholding takes the number that was not used. When
// only the reply of the statement that commits is lost, the workstation finds the withholding
// stored and says so with its number.
TEST_F(GananciasTest, UnaConexionCaidaTrasLaFilaDelTributoNoDejaNadaNiConsumeNumero)
{
    TRetencionGanancias r;
    r.Empresa = empresa(empleado);
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.Numero = QStringLiteral("1");
    r.Importe = imp("100");
    TRComprobante original;
    ASSERT_TRUE(GrabarRetencionGanancias(r, original));
    // One drop of the link: the statement whose reply is lost, the statement that has to go by
    // first (empty when there is no such condition), whether the withholding is a refund, whether
    // it ends up stored, and a piece of the message the user must get.
    struct Caso
    {
        const char *sentencia, *despuesDe;
        bool devolucion, guardado;
        const char *aviso;
    };
    const Caso casos[] = {
        { "INSERT INTO ComprobantesFacturasOtrosTributos", "", false, false, "no se guardó nada" },
        { "INSERT INTO ComprobantesAfectadosSaldos",
            "INSERT INTO ComprobantesFacturasOtrosTributos", true, false, "no se guardó nada" },
        { "CALL NumerarComprobanteAlFinal", "", false, true, "pero quedó guardado como" },
    };
    // From here on the connection goes through a relay that can swallow a reply. The original
    // withholding was stored before that, over the plain connection.
    testsupport::ConexionPorRelevo conexion;
    ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sentencia);
        // Read again for each case, since every one ends with a voucher more. The original took 1,
        // the first case fails and its retry takes 2, the second does the same with 3, and the
        // third is stored at once as 4.
        const qint64 antes = proximo();
        const int comprobantes = cantidad("SELECT COUNT(*) FROM Facturas");
        const int tributos = cantidad("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos");
        TRetencionGanancias d = r;
        d.Devolucion = c.devolucion;
        d.Original = original;
        conexion.relevo.perderRespuesta(c.sentencia, c.despuesDe);
        TRComprobante comp;
        {
            // This script lives just for the failed attempt, so the single message demanded below
            // cannot be confused with one from the retry.
            MsjGuion guion;
            EXPECT_EQ(GrabarRetencionGanancias(d, comp), c.guardado);
            // Proves that the planned loss took place. Without it, a statement whose text had
            // changed would never match and the case would be testing an ordinary save.
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            // The record has an id exactly when the voucher was stored, also when the workstation
            // had to find that out after losing the reply.
            EXPECT_EQ(comp.IdComprobante != 0, c.guardado);
            ASSERT_EQ(guion.textos().size(), 1) << guion.textos().join(u'|').toStdString();
            EXPECT_EQ(guion.ultimo().tipo, c.guardado ? MsjTipo::Informacion : MsjTipo::Error);
            EXPECT_TRUE(guion.textos().front().contains(QString::fromUtf8(c.aviso)))
                << guion.textos().front().toStdString();
        }
        const int uno = c.guardado ? 1 : 0;
        EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Facturas"), comprobantes + uno);
        EXPECT_EQ(
            cantidad("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos"), tributos + uno);
        EXPECT_EQ(proximo(), antes + uno);
        // Nothing to repeat when the voucher is already in: a second attempt would store the same
        // withholding twice.
        if (c.guardado) {
            EXPECT_EQ(comp.NroComprobante, QString::number(antes));
            continue;
        }
        MsjGuion guion;
        // The retry goes through the same session whose link dropped, so its success also shows
        // that the workstation is connected again and no half-finished unit is left behind.
        ASSERT_TRUE(GrabarRetencionGanancias(d, comp)) << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(comp.NroComprobante, QString::number(antes));
    }
}

// Names of the environment variables by which the parent test hands its child processes the
// database, the company's id and the path of the start file.
const char *const kVarBasePuesto = "CORVANTA_GANANCIAS_BASE";
const char *const kVarEmpresaPuesto = "CORVANTA_GANANCIAS_EMPRESA";
const char *const kVarLargadaPuesto = "CORVANTA_GANANCIAS_LARGADA";
// Used by the child for its loop and by the parent for the expected total, so both stay in step
// when it changes.
constexpr int kRetencionesPorPuesto = 10;

// Run only as a child of the test below: a workstation recording salary withholdings once the
// start file appears; it prints "FIN" and how many failed.
TEST(GananciasPuesto, GrabaRetencionesPorSueldo)
{
    const QString base = qEnvironmentVariable(kVarBasePuesto);
    // In an ordinary run of the suite the variable is not set and the test passes at once without
    // touching a database.
    if (base.isEmpty())
        return;
    // The child is a separate process and does not use the fixture, so it has to connect, choose
    // entity and branch, load the voucher types and fix the point of sale by itself. The last has
    // to be 3 here as well, or the processes would not compete for one series.
    testsupport::connectDtMod(base);
    PosicionarEntidad(libroiva::kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    const platform::ScopedSetter<std::function<int()>> ptoVta(
        FijarDefaultIdPtoVta, [] { return 3; });
    TRetencionGanancias r;
    CargarEmpresa(
        TEmpresasOrdenadasX::EmpOrdXId, qEnvironmentVariableIntValue(kVarEmpresaPuesto), r.Empresa);
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.BaseImp = imp("1000");
    r.Importe = imp("35");
    // Printed after all the preparation, so the parent knows that nothing but the recording is
    // left. The flush matters because output to a pipe is buffered, and the parent would otherwise
    // wait for a line that had not left the process.
    std::printf("LISTO\n");
    std::fflush(stdout);
    const QString largada = qEnvironmentVariable(kVarLargadaPuesto);
    // A short poll on the file's existence, so the eight processes start within about a
    // millisecond of each other and their units really overlap.
    while (!QFile::exists(largada))
        QThread::msleep(1);
    int fallas = 0;
    for (int i = 0; i < kRetencionesPorPuesto; ++i) {
        MsjGuion guion;
        // This is the receipt's number, repeated in every process. The voucher's own number comes
        // from the shared series, and that is the one under test.
        r.Numero = QString::number(i + 1);
        TRComprobante comp;
        if (!GrabarRetencionGanancias(r, comp)) {
            ++fallas;
            std::printf("FALLA %s\n", qPrintable(guion.textos().join(u' ')));
        }
    }
    std::printf("FIN %d\n", fallas);
    std::fflush(stdout);
}

// Eight workstations record salary withholdings at once: every number exactly once, none skipped,
// each voucher with its one tax row.
TEST_F(GananciasTest, OchoPuestosGrabandoRetencionesNoRepitenNiSaltean)
{
    // The start file is just a path for now; the children find it missing and wait. The directory
    // outlives them in this scope because it is declared before the list of processes.
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 0; p < 8; ++p)
        puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("GananciasPuesto.GrabaRetencionesPorSueldo"),
            QMap<QString, QString> { { QString::fromLatin1(kVarBasePuesto), databaseName() },
                { QString::fromLatin1(kVarEmpresaPuesto), QString::number(empleado) },
                { QString::fromLatin1(kVarLargadaPuesto), largada } }));
    // All eight have to be ready before the signal is given. Starting earlier would let the first
    // ones finish while others are still connecting, and they would hardly meet.
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
    {
        // Creating the file is the signal and its content does not matter. The inner block closes
        // it before the parent goes on to wait.
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
    }
    // Eight processes by ten withholdings, 80 in all.
    const int total = 8 * kRetencionesPorPuesto;
    // The expected text is 80|80|1|80. Eighty different whole numbers between 1 and 80 leave room
    // for neither a repeat nor a gap. Adding 0 makes the server compare numbers: as text, 9 would
    // come after 80.
    EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT NroComprobante + 0), '|', "
                    "MIN(NroComprobante + 0), '|', MAX(NroComprobante + 0)) FROM Facturas WHERE "
                    "TipoComprobante = 100")
                  .toString(),
        QStringLiteral("%1|%1|1|%1").arg(total));
    EXPECT_EQ(proximo(), total + 1);
    // Counts the vouchers whose tax rows are not exactly one, which catches a missing row as well
    // as a double one.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Facturas F WHERE (SELECT COUNT(*) FROM "
                       "ComprobantesFacturasOtrosTributos T WHERE T.Id_Comprobante = "
                       "F.Id_Comprobante) <> 1"),
        0);
}

TEST_F(GananciasTest, Formulario799DeUnaQuincena)
{
    // Withholdings of the first fortnight of March: income tax and VAT; an annulled one, another
    // entity's and one of the second fortnight stay out.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
         "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Total, Estado) VALUES "
         "(1, 5, 1, 3, 100, '2026', '1', '2026-03-02', 100.5, 20), "
         "(2, 5, 1, 3, 100, '2026', '2', '2026-03-15', 200, 20), "
         "(3, 5, 1, 3, 116, '0001', '3', '2026-03-10', 50, 20), "
         "(4, 5, 1, 3, 100, '2026', '4', '2026-03-10', 999, 3), "
         "(5, 6, 1, 3, 100, '2026', '5', '2026-03-10', 999, 20), "
         "(6, 5, 1, 3, 100, '2026', '6', '2026-03-16', 999, 20)");
    // Both ends of the period count: voucher 2, of the 15th, is in, and voucher 6, of the 16th, is
    // out.
    const TRenglonesForm799 r = RenglonesF799(QDate(2026, 3, 1), QDate(2026, 3, 15));
    // Fatal because the lines below index both rows.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Codigo, QStringLiteral("217"));
    EXPECT_EQ(r[0].Descripcion, QStringLiteral("Impuesto a las Ganancias"));
    // Vouchers 1 and 2 add up to 100.5 + 200 = 300.5. The excluded ones of this type are worth 999
    // each, so any of them slipping in would be plain to see in the total.
    EXPECT_EQ(r[0].Importe, imp("300.5"));
    // Voucher type 116 goes to a row of its own with code 767, after the income tax row.
    EXPECT_EQ(r[1].Codigo, QStringLiteral("767"));
    EXPECT_EQ(r[1].Importe, imp("50"));

    // From the menu: the form's date, the fortnight, the rows handed to the printing.
    TRenglonesForm799 impresos;
    QString periodoImpreso;
    // Stands in for opening the form's layout and accepts just code 780. If the command asked for
    // another form it would be refused, and the two rows expected below would not arrive.
    platform::ScopedHook<bool(int)> abrirForm(
        ServiciosFormulariosAFIP().AbrirFormularioAFIP, [](int codigo) { return codigo == 780; });
    // Takes the place of the printing and keeps the period and the rows it was given. It writes to
    // the variables above by reference, so they are declared before the hooks and outlive them.
    platform::ScopedHook<void(int, const QString &, const TRenglonesForm799 &, TDateTime,
        const TRComprobante &, QString &)>
        imprimir(ServiciosFormulariosAFIP().ImprimirFormularioAFIP,
            [&](int, const QString &periodo, const TRenglonesForm799 &renglones, TDateTime,
                const TRComprobante &, QString &) {
                periodoImpreso = periodo;
                impresos = renglones;
            });
    MsjGuion guion;
    // Prepares the form's date, left as proposed, and then the period. The month is given from 1
    // while the list counts from 0, so March is 3 here and index 2 there.
    auto quincena = [](int mes, bool primera) {
        AlMostrarse<TFrmDlgFecha>([=](TFrmDlgFecha *d) {
            AlMostrarse<TFrmDlgPeriodo>([=](TFrmDlgPeriodo *p) {
                p->CmbxMes->setCurrentIndex(mes - 1);
                p->CmbxAno->setCurrentText(QStringLiteral("2026"));
                // Both boxes are set on each call, so the result does not depend on how the dialog
                // opens.
                p->cxChkBx1erQ->setChecked(primera);
                p->cxChkBx2daQ->setChecked(!primera);
                QTest::keyClick(p, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
    };
    quincena(3, true);
    ComandoMenu(QStringLiteral("ActSiapGanImpForm799sPagoACuenta"))();
    // The same March vouchers as in the direct call above, now reaching the printing through the
    // menu.
    EXPECT_EQ(impresos.size(), 2);
    EXPECT_TRUE(periodoImpreso.endsWith(QStringLiteral("1er.Quincena")))
        << periodoImpreso.toStdString();
    // A fortnight without withholdings: the message names the period, nothing prints.
    impresos.clear();
    quincena(4, false);
    ComandoMenu(QStringLiteral("ActSiapGanImpForm799sPagoACuenta"))();
    EXPECT_TRUE(impresos.isEmpty());
    // April has no vouchers at all, so the second fortnight comes out empty and the message
    // carries the month, the year and the half that were chosen.
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("No se registran Retenciones de ganancias del período 04/2026 "
                       "2da.Quincena."));
}

// A workstation of the test's own whose layouts print the withholding certificate (type 100 at
// point of sale 3) and form 799, previewed into PDFs that are read with pdftotext and rendered
// with pdftoppm (kept under CORVANTA_PDF_DESTINO when set, to be looked at).
class GananciasImpresionTest : public GananciasTest
{
protected:
    void SetUp() override
    {
        GananciasTest::SetUp();
        if (HasFatalFailure())
            return;
        // With this option off no question about the number of copies should come up; the printing
        // tests require that no question was asked. The table is refreshed and the branch selected
        // again so that the change is seen in the data already loaded.
        exec("UPDATE Sucursales SET PreguntaCantidadCopias = 0 WHERE Id_Sucursal = 1");
        DtMod->MyTSucursales->refresh();
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarRegSucursal(1, libroiva::kEntidad);
        SetRegDefaultIdPtoVta(1, 3, libroiva::kEntidad);
        // The layouts and the PDFs are directed to the fixture's own folder, both as the general
        // path and for point of sale 3, so whatever the machine has configured stays out of the
        // test.
        SetDefaultFormsPath(puesto.carpeta());
        InicializarRegPtoVta(3, libroiva::kEntidad);
        SetFormsPath(3, puesto.carpeta());
        SetPDFPath(3, puesto.dir.filePath(QStringLiteral("pdf")));
        // Sends this voucher type to the preview, which is where VistaAPdf collects the pages.
        SetPrnTipoCmpPrev(3, TipoCmp::RetencionGananciaPagos, true);
        KZWinReg->WRegSetPrinterIndex(1, 2);
        impresion::GuardarLayoutDescrito(puesto.archivo(QStringLiteral("retgan.frm")), kRetencion);
        impresion::GuardarLayoutDescrito(puesto.archivo(QStringLiteral("f799.frm")),
            QString::fromLatin1(impresion::kCabeceraAFIP) + QString::fromUtf8(kForm799));
        // Ties the layouts to what is printed: the voucher type's own name leads to retgan and the
        // form 799 entry to F799. The name is taken from the program instead of being written
        // here, so the key matches what the printing looks up, and the file is written in Latin-1.
        archivos::escribir(puesto.archivo(QStringLiteral("forms.ini")),
            (QStringLiteral("[Frm7]\r\n") + GetNombreComprobante(TipoCmp::RetencionGananciaPagos)
                + QStringLiteral("=retgan\r\n[AFIPForms]\r\nAFIPForm799s=F799\r\n"))
                .toLatin1());
    }
    void TearDown() override
    {
        // The loaded layout is kept in globals that outlive the test. Releasing the printing
        // module and clearing them keeps the next test from working with a layout whose folder is
        // gone.
        LiberarDtModComprobantesImpGral();
        FormularioCargado = false;
        ArchivoFormulario.clear();
        GananciasTest::TearDown();
    }
    // The one preview: its text, after its page was rendered and found inked.
    QString paginaUnica(const impresion::VistaAPdf &vista, const char *nombre)
    {
        // The function returns text, so it cannot stop with an ASSERT. With any other number of
        // previews it records the failure and returns an empty text, and the caller's own searches
        // then fail too.
        EXPECT_EQ(vista.archivos.size(), 1);
        if (vista.archivos.size() != 1)
            return {};
        impresion::GuardarCopiaPdf(vista.archivos.first(), QString::fromLatin1(nombre));
        const QImage pagina
            = impresion::RenderizarPagina(vista.archivos.first(), QString::fromLatin1(nombre));
        EXPECT_FALSE(pagina.isNull());
        // A page can be rendered and still be blank; asking for more than 500 dark pixels rules
        // that out, which the text alone would not.
        EXPECT_GT(impresion::PixelesOscuros(pagina), 500);
        return impresion::TextoPdf(vista.archivos.first());
    }

    // The certificate's layout. Texts such as NombreCliente or ValorGen1 are replaced with data
    // when printing, while the title comes out as written; the test looks for both kinds.
    static constexpr const char *kRetencion = R"(
pagina papel=9 ancho=794 alto=560 orientacion=vertical renglones=1 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
figura top=10 left=10 alto=540 ancho=774 pluma=1 "Marco"
texto top=20 left=20 alto=20 tam=13 negrita "CERTIFICADO DE RETENCION"
texto top=20 left=440 alto=18 tam=11 negrita "NroCompYNroPtoVta"
texto top=140 left=20 alto=16 "Sujeto retenido:"
texto top=140 left=140 alto=16 negrita "NombreCliente"
texto top=230 left=140 alto=16 "ValorGen1"
texto top=250 left=140 alto=16 "ValorGen2"
texto top=300 left=140 alto=16 "ValorGen3"
texto top=340 left=140 alto=16 negrita "ValorGen5"
)";
    // Has no page line of its own because SetUp puts the common header before it. The three fields
    // at top=120 are written once and serve each row of the form, so the two codes come out of a
    // single description.
    static constexpr const char *kForm799 = R"(
texto top=20 left=440 alto=20 tam=13 negrita "F. 799 - Retenciones"
texto top=44 left=440 alto=16 "Periodo"
texto top=62 left=440 alto=16 "FechaComprobante"
texto top=120 left=20 alto=18 "RValorGenA1"
texto top=120 left=80 alto=18 "RValorGenA4"
texto top=120 left=520 alto=18 "RValorGenA5"
)";
    // The temporary workstation: its folder holds the layouts, forms.ini and the PDFs, and lives
    // as long as the fixture.
    PuestoFormularios puesto;
};

// Runs the same dialogs as the recording test and follows the voucher on to paper.
TEST_F(GananciasImpresionTest, LaRetencionPorSueldoSeImprimeTrasGrabarse)
{
    // Has to exist before the command runs, since the preview is shown from inside it.
    impresion::VistaAPdf vista(puesto.dir.filePath(QStringLiteral("vista")));
    MsjGuion guion;
    dialogosSueldo();
    ComandoMenu(QStringLiteral("ActSiapGanImpRetGanSueldo"))();
    ASSERT_EQ(cantidad("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 100"), 1)
        << guion.textos().join(u'|').toStdString();
    // Printing follows the recording by itself: no question or message may appear in between.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    const QString texto = paginaUnica(vista, "retencion_sueldo");
    // Besides the fixed title, these texts prove the employee, the concept and the amount
    // withheld. The number combines the year with the voucher's number padded to eight digits,
    // 2015-00000001.
    for (const char *esperado : { "CERTIFICADO DE RETENCION", "Juan Empleado",
             "Impuesto a las Ganancias", "Rentas del Trabajo Personal",
             "Recibo de Sueldo Nro. 000000000123", "$ 1.500,00", "2015-00000001" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                 << texto.toStdString();
}

// Prints the form from the stored vouchers without replacing any service, so it covers the stretch
// that the hooks skip in the earlier form 799 test.
TEST_F(GananciasImpresionTest, ElFormulario799DeUnaQuincenaSeImprimeConAmbosCodigos)
{
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
         "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Total, Estado) VALUES "
         "(1, 5, 1, 3, 100, '2026', '1', '2026-03-02', 100.5, 20), "
         "(2, 5, 1, 3, 100, '2026', '2', '2026-03-15', 200, 20), "
         "(3, 5, 1, 3, 116, '0001', '3', '2026-03-10', 1234.5, 20), "
         "(4, 5, 1, 3, 100, '2026', '4', '2026-03-10', 999, 3)");
    impresion::VistaAPdf vista(puesto.dir.filePath(QStringLiteral("vista")));
    MsjGuion guion;
    AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
        // A date outside the fortnight, so finding 20/03/2026 on the page proves that the form
        // shows the date entered here and not the end of the period.
        d->DtTmPckFecha->setDate(QDate(2026, 3, 20));
        AlMostrarse<TFrmDlgPeriodo>([](TFrmDlgPeriodo *p) {
            p->CmbxMes->setCurrentIndex(2);
            p->CmbxAno->setCurrentText(QStringLiteral("2026"));
            p->cxChkBx1erQ->setChecked(true);
            p->cxChkBx2daQ->setChecked(false);
            QTest::keyClick(p, Qt::Key_F2);
        });
        QTest::keyClick(d, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActSiapGanImpForm799sPagoACuenta"))();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    const QString texto = paginaUnica(vista, "formulario799");
    // The amounts are looked for as printed: 300,50 is 100.5 + 200, and 1234.5 was chosen above a
    // thousand so that its dot is checked too. Counting the annulled 999 would have given the
    // 1.299,50 ruled out below.
    for (const char *esperado :
        { "F. 799 - Retenciones", "Cinco SA", "1er.Quincena", "20/03/2026", "217",
            "Impuesto a las Ganancias", "300,50", "767", "Impuesto al Valor Agregado", "1.234,50" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                 << texto.toStdString();
    // The annulled withholding stays out of the total.
    EXPECT_FALSE(texto.contains(QStringLiteral("1.299,50"))) << texto.toStdString();
}

// Adds regimes of its own to a table in kztables, which is named apart from the test's database.
// The rows are marked with the RG value prueba so that they can be told from the rest and removed.
class RG830Test : public GananciasTest
{
protected:
    void SetUp() override
    {
        GananciasTest::SetUp();
        // Clears what an interrupted run may have left, since TearDown would not have been reached
        // then.
        exec("DELETE FROM kztables.Afip_RetGanRG830 WHERE RG = 'prueba'");
        // The codes go in as 160, 9, 10 and 11, which is not the order expected in the picker, so
        // the order seen there has to come from its query. Code 11 is in state 22 and must stay
        // hidden.
        exec("INSERT INTO kztables.Afip_RetGanRG830 (RG, Codigo, Conceptos, Descripcion, "
             "PorcInscriptos, ImporteMinimo, Estado) VALUES "
             "('prueba', '160', 'Sueldos', 'Rentas del trabajo', 0, 0, 20), "
             "('prueba', '9', 'Nueve', 'Alquileres', 6, 11200, 20), "
             "('prueba', '10', 'Diez', 'Intereses', 3, 7120, 20), "
             "('prueba', '11', 'Once', 'Baja', 3, 7120, 22)");
    }
    void TearDown() override
    {
        // Removes the rows by their mark and leaves the table's other regimes untouched.
        exec("DELETE FROM kztables.Afip_RetGanRG830 WHERE RG = 'prueba'");
        GananciasTest::TearDown();
    }
};

TEST_F(RG830Test, ElegirRegimenPorCodigoConSuTasaMinimoYEscala)
{
    // The id is assigned on insertion, so it is looked up in order to compare it with what the
    // picker returns.
    qint32 idDiez = valor("SELECT Id_RetGanRG830 FROM kztables.Afip_RetGanRG830 WHERE RG = "
                          "'prueba' AND Codigo = '10'")
                        .toInt();
    // Capturing by reference works here because the picker is opened further down in this same
    // function, while its variables are still alive.
    AlMostrarse<TFrmDlgRG830>([&](TFrmDlgRG830 *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("RG830 - Seleccione Código de regimen"));
        // Codes ordered by their padded form: 9 before 10, 10 before 160; the annulled one out.
        QStringList codigos;
        // Rows without a positive id are not taken as regimes. The list may also hold regimes that
        // this fixture did not add, so the checks compare relative positions and not the whole
        // list.
        for (f->MyQRegimenes->first(); !f->MyQRegimenes->eof(); f->MyQRegimenes->next())
            if (f->MyQRegimenes->fieldByName(QStringLiteral("Id_RetGanRG830")).asInteger() > 0)
                codigos << f->MyQRegimenes->fieldByName(QStringLiteral("Codigo")).asString();
        const int nueve = codigos.indexOf(QStringLiteral("9"));
        // Must come before the comparisons: a missing code has index -1, which would count as
        // being before 10 and let the check pass for the wrong reason.
        ASSERT_GE(nueve, 0);
        EXPECT_LT(nueve, codigos.indexOf(QStringLiteral("10")));
        EXPECT_LT(codigos.indexOf(QStringLiteral("10")), codigos.indexOf(QStringLiteral("160")));
        EXPECT_EQ(codigos.indexOf(QStringLiteral("11")), -1);
        // Moving the query to another row is enough for the labels to follow it; the rate and the
        // minimum below are the 3 and 7120 seeded for code 10.
        EXPECT_TRUE(f->MyQRegimenes->locate(QStringLiteral("Id_RetGanRG830"), idDiez));
        EXPECT_TRUE(f->LblTasa->text().endsWith(QStringLiteral("3,00")))
            << f->LblTasa->text().toStdString();
        EXPECT_TRUE(f->LblMinimo->text().contains(QStringLiteral("7.120,00")))
            << f->LblMinimo->text().toStdString();
        EXPECT_EQ(f->MyQEscala->recordCount(), 7);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Starts on a value that neither outcome produces, so the id found afterwards is known to have
    // been written by the call.
    qint32 id = -1;
    EXPECT_EQ(SeleccionarRegimenRG830(QStringLiteral("RG830 - Seleccione Código de regimen"), id),
        QMessageBox::Ok);
    EXPECT_EQ(id, idDiez);
    AlMostrarse<TFrmDlgRG830>([](TFrmDlgRG830 *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione RG830"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // An empty title falls back to the picker's own. Cancelling overwrites the id of the earlier
    // choice with 0, so a caller cannot go on with a stale regime.
    EXPECT_EQ(SeleccionarRegimenRG830(QString(), id), QMessageBox::Cancel);
    EXPECT_EQ(id, 0);
}

} // namespace
