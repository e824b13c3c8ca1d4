// A project holder's debt: the projection with simulated interest, the collection with interest
// from the editor and from the menu (the interest it records goes again whenever it ends unpaid;
// partly collected and manual interest stay), the manual interest, the discount and the
// refinancing, each all or nothing.

#include "accounts/ctacte.h"
#include "accounts/dialogoscobros.h"
#include "accounts/financiacion/financiacion.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/pantalla/frmcobrospagos.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "accounts/saldosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "operations/proyectos/cobrosproyecto.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "operations/proyectos/proyectos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/pantalla/editimporte.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace pruebas {
namespace {

// Common ground of the debt tests: customer 50, the financing settings of its entity and one set
// of financing parameters that vouchers are linked to. The derived fixtures add a project with its
// debts and then the vouchers to refinance, and each SetUp builds on the rows of the one before.
class CobrosProyectoTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        CobrosTest::sembrar();
        exec("INSERT INTO DatosFinanciacion (Id_Entidad, DiaVencimiento, Metodo, Aplicacion, "
             "PorcInteresGral) VALUES (5, 10, 'Sobre Capital', 'Diaria', 1)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(50, 5, 1, 'C50', 'Titular SA', 'C', 2, 'P', 1, 20)");
    }
    void SetUp() override
    {
        CobrosTest::SetUp();
        if (HasFatalFailure())
            return;
        TRFinanciacionParametros p;
        // Valid from 1 January 2024, which is before the date of every voucher that the tests
        // create.
        ASSERT_TRUE(InicializarFinanciacionParam(50, p, CodificarFecha(2024, 1, 1)));
        ASSERT_TRUE(InsertarFinanciacionParam(p));
        m_param = p.IdFinanciacionParam;
    }
    // An unpaid voucher of the holder dated and due as given, posted to its account, with the
    // parameters when `conParam`.
    void deuda(qint32 id, quint8 tipo, const char *total, const char *fecha, const char *vence,
        bool conParam = true)
    {
        // guardar() is given just the voucher's date, so the due date is set by the update. The
        // voucher is then loaded again, so that the account entry is made from the stored row and
        // not from values typed here. A failed ASSERT leaves this helper but not the test that
        // called it.
        guardar(id, tipo, 50, total, fecha);
        exec(QStringLiteral("UPDATE Facturas SET Vence = '%1' WHERE Id_Comprobante = %2")
                 .arg(QLatin1String(vence))
                 .arg(id));
        TRComprobante c;
        ASSERT_TRUE(CargarComprobante(id, c));
        ASSERT_TRUE(InsertarCtaCte(c));
        if (conParam) {
            ASSERT_TRUE(InsertarFinanciacionParamComprobante(id, m_param));
        }
    }
    TRFinanciacionParametros param()
    {
        TRFinanciacionParametros p;
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(CargarFinanciacionParam(m_param, p));
        return p;
    }
    // Interest vouchers still alive: id|total|balance|state|manual.
    QStringList intereses()
    {
        // The left join keeps vouchers that have no row in ProyectosIntereses. CONCAT_WS drops
        // nulls, so the '-' holds the place of the missing mark. The order is that of the text,
        // which follows the ids while they have the same number of digits; tests take last() as
        // the newest voucher on that ground.
        return columna("SELECT CONCAT_WS('|', f.Id_Comprobante, ROUND(f.Total, 2), "
                       "ROUND(f.Saldo, 2), f.Estado, IFNULL(i.Manual, '-')) FROM Facturas f "
                       "LEFT JOIN ProyectosIntereses i ON i.Id_Comprobante = f.Id_Comprobante "
                       "WHERE f.TipoComprobante = 57 AND f.Estado <> 22 ORDER BY 1");
    }
    TImporte saldoCtaCte()
    {
        // Entries in states 3 and 22 do not count towards the balance, so withdrawing a voucher
        // can be seen here as a change of state with its row still present.
        return importe("SELECT IFNULL(SUM(Importe), 0) FROM CCEmpre WHERE Id_Empresa = 50 AND "
                       "Estado NOT IN (3, 22)");
    }
    // Id of the parameters stored in SetUp; deuda() links vouchers to it and param() reads it
    // back.
    qint64 m_param = 0;
};

TEST_F(CobrosProyectoTest, TheProjectionStartsEachVouchersInterestByItsRule)
{
    SesionPrueba sesion(true);
    const TDateTime al = CodificarFecha(2024, 6, 14);
    // An instalment bears interest from its due date, 10 March, not from its own date, 1 March.
    deuda(301, TipoCmp::Cuota, "1000", "2024-03-01", "2024-03-10");
    // A refinancing of this month bears nothing yet.
    deuda(302, TipoCmp::Financiacion, "500", "2024-06-03", "2024-06-30");
    // An older one starts after the later of its date and the last collection (April).
    deuda(303, TipoCmp::Financiacion, "800", "2024-03-20", "2024-03-31");
    // Saved without going through deuda(), as it serves merely as the date of the last collection.
    // For 303 the later of 20 March and 10 April is the latter, so its interest starts on the
    // first day of the next month, 1 May.
    guardar(310, TipoCmp::Cobro, 50, "10", "2024-04-10", Estados::Pago);
    // Interest: partly collected is listed without interest of its own; wholly unpaid is not.
    deuda(304, TipoCmp::Interes, "100", "2024-05-01", "2024-05-01");
    exec("UPDATE Facturas SET Saldo = 40 WHERE Id_Comprobante = 304");
    deuda(305, TipoCmp::Interes, "70", "2024-05-02", "2024-05-02");
    // Without parameters: listed without interest.
    deuda(306, TipoCmp::Gasto, "250", "2024-02-01", "2024-02-01", false);

    TProyeccionDeuda p;
    ASSERT_TRUE(ArmarProyeccionDeuda(50, al, p));
    // The expected interest is worked out with the same parameters and end date as the projection.
    // What is put to the test is the start date and the balance used for each voucher.
    const auto interes = [&](TDateTime desde, const char *saldo) {
        return CalcularInteres(param(), desde, al, imp(saldo), 0).Interes;
    };
    const TImporte i301 = interes(CodificarFecha(2024, 3, 10), "1000");
    const TImporte i303 = interes(CodificarFecha(2024, 5, 1), "800");
    // Were either amount zero, the simulated rows could not be told from rows without interest.
    ASSERT_FALSE(i301.EsCero());
    ASSERT_FALSE(i303.EsCero());
    QStringList filas;
    for (const TFilaProyeccion &f : p.Filas)
        filas << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(f.IdComprobante)
                     .arg(f.Tipo)
                     .arg(FechaAQDate(f.Fecha).toString(Qt::ISODate), f.Estado,
                         f.Importe.toString(2));
    // Rows run by date. A simulated one has id 0 and takes the day on which its interest starts,
    // so that of 301 falls between two stored vouchers. On 1 May the simulated row comes before
    // the stored 304. Voucher 305 is missing, 304 shows its balance of 40 and not its total of
    // 100, and 302 and 306 have no interest row.
    EXPECT_EQ(filas,
        QStringList({ "306|94|2024-02-01|Impago|250.00", "301|39|2024-03-01|Impago|1000.00",
            QStringLiteral("0|57|2024-03-10|Simulado|%1").arg(i301.toString(2)),
            "303|40|2024-03-20|Impago|800.00",
            QStringLiteral("0|57|2024-05-01|Simulado|%1").arg(i303.toString(2)),
            "304|57|2024-05-01|Impago|40.00", "302|40|2024-06-03|Impago|500.00" }));
    EXPECT_EQ(p.Filas[2].Concepto,
        QStringLiteral("Intereses calculados al 14-06-2024 del ")
            + GetNombreAbrevYNroComprobante(301));
    ASSERT_EQ(p.Intereses.size(), 2u);

    // The refinancing of June still bears nothing in July (its interest would start then), and
    // from 1 July in August.
    const auto desde302 = [&](TDateTime alDia) {
        // Builds the projection again into the same p, which is why it is rebuilt for 14 June
        // further down. An invalid QDate means that 302 bears no interest on that day.
        EXPECT_TRUE(ArmarProyeccionDeuda(50, alDia, p));
        for (const TInteresProyectado &i : p.Intereses)
            if (i.IdComprobante == 302)
                return FechaAQDate(i.Desde);
        return QDate();
    };
    EXPECT_EQ(desde302(CodificarFecha(2024, 7, 20)), QDate());
    // Here the voucher's own date, 3 June, is later than the collection of 10 April, so the month
    // that follows it gives the start.
    EXPECT_EQ(desde302(CodificarFecha(2024, 8, 20)), QDate(2024, 7, 1));

    // Shown as a statement of rows that are not stored, the total being the debt with its
    // interest; accepted with F2.
    ASSERT_TRUE(ArmarProyeccionDeuda(50, al, p));
    TImporte total;
    for (const TFilaProyeccion &f : p.Filas)
        total += f.Importe;
    // Counts the openings: if the window never came up, the checks inside the callback would not
    // run and nothing else would tell.
    int vistas = 0;
    dialogos::AlMostrarse<TFrmCtaCteEmpresaTMP>([&](TFrmCtaCteEmpresaTMP *f) {
        ++vistas;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Proyección"));
        EXPECT_EQ(f->MyQCCempreTMP->recordCount(), int(p.Filas.size()));
        EXPECT_EQ(f->STtl, total);
        EXPECT_EQ(f->E.IdEmpresa, 50);
        QTest::keyClick(f->cxGrdCtaCte, Qt::Key_F2);
    });
    EXPECT_TRUE(DialogosProyectos().MostrarProyeccion(QStringLiteral("Proyección"), p.Filas));
    EXPECT_EQ(vistas, 1);
}

// Adds a project of customer 50, an overdue instalment and two older interest vouchers that a
// collection must leave alone. The helper cobrar() goes through the whole collection and can give
// up at any of its dialogs, so the tests can look at what is left behind after each way out.
class CobroConInteresesTest : public CobrosProyectoTest
{
protected:
    void SetUp() override
    {
        CobrosProyectoTest::SetUp();
        if (HasFatalFailure())
            return;
        TRComprobante proy;
        ASSERT_TRUE(NuevoProyecto(50, CodificarFecha(2024, 1, 15), 1, proy));
        m_proy = proy.IdComprobante;
        deuda(301, TipoCmp::Cuota, "1000", "2024-03-01", "2024-03-10");
        // A partly collected automatic interest and a manual one, both of earlier days.
        deuda(304, TipoCmp::Interes, "100", "2024-02-01", "2024-02-01", false);
        exec("UPDATE Facturas SET Saldo = 40 WHERE Id_Comprobante = 304");
        deuda(305, TipoCmp::Interes, "70", "2024-02-02", "2024-02-02", false);
        // The mark tells automatic interest (0) from manual interest (1). Voucher 304 is automatic
        // but partly collected, 305 is wholly unpaid but manual, so each is kept for a different
        // reason.
        exec("INSERT INTO ProyectosIntereses (Id_Comprobante, Id_Entidad, Id_Empresa, Manual) "
             "VALUES (304, 5, 50, 0), (305, 5, 50, 1)");
    }
    // One collection with the dialogs answered up to `paso` (0: the date is cancelled; 6: all
    // accepted, the composition stored in cash). The new interest, as seen by the amount dialog.
    QStringList cobrar(int paso, const std::function<void()> &desde = {})
    {
        // Each dialog compares paso with its own place in the sequence: date, projection, question
        // about the interest, amount, application, composition. With paso = 3, for instance, the
        // first three are accepted and the amount is cancelled. The hooks are local, so the real
        // dialogs are back when the function returns.
        TDialogosProyectos &d = DialogosProyectos();
        TDialogosCobros &c = DialogosCobros();
        QStringList vistos;
        platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
            d.PedirFecha, [&](const QString &titulo, TDateTime &f) {
                EXPECT_EQ(titulo, QStringLiteral("Generar Cobro al"));
                f = CodificarFecha(2024, 6, 14);
                return paso > 0;
            });
        platform::ScopedHook<bool(const QString &, const std::vector<TFilaProyeccion> &)>
            proyeccion(d.MostrarProyeccion,
                [&](const QString &titulo, const std::vector<TFilaProyeccion> &) {
                    EXPECT_EQ(titulo,
                        QStringLiteral("Proyección de deuda de \"C50\" con Intereses al : "
                                       "14-06-2024"));
                    return paso > 1;
                });
        platform::ScopedHook<int(const TREmpresa &, TImporte &)> pideImporte(
            c.ImporteAImputar, [&](const TREmpresa &, TImporte &i) {
                // The snapshot is taken while the amount dialog would be open, the moment when the
                // new interest exists and has not been cleaned up. If the collection ends before
                // this dialog, the returned list is empty.
                vistos = intereses();
                // Everything owed: the instalment and every interest voucher.
                i = importe("SELECT SUM(Saldo) FROM Facturas WHERE Id_Empresa = 50 AND Estado = 2 "
                            "AND TipoComprobante IN (39, 57)");
                // For the dialogs of this kind 1 means accepted and 2 cancelled.
                return paso > 3 ? 1 : 2;
            });
        platform::ScopedHook<int(TImputacionImpagos &)> imputar(
            c.ImputarComprobantesImpagos, [&](TImputacionImpagos &m) {
                m.Automatico();
                return paso > 4 ? 1 : 2;
            });
        platform::ScopedHook<int(TConformacionCobro &)> conformar(
            c.ConformarCobro, [&](TConformacionCobro &m) {
                if (paso < 6)
                    return 2;
                // The last step uses the real form. The whole amount to apply is entered as cash,
                // so that finishing finds the composition complete, and the form's own result is
                // passed on.
                TFrmCobrosPagosConformacion frm(nullptr, m);
                frm.JvCalcEdtImporteDivisaCja->FijarValor(m.ImpAImputar);
                frm.BtnTerminar->click();
                return frm.Resultado;
            });
        MsjGuion guion;
        guion.alPreguntar([&](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
            // Just the question about generating interest depends on paso. Any other one is
            // answered Yes so that it does not stop the sequence.
            if (p.texto.contains(QStringLiteral("Generar Intereses")))
                return paso > 2 ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Yes;
        });
        // A caller may start the collection by another route, such as the menu; otherwise it goes
        // through the project editor.
        if (desde)
            desde();
        else {
            TFrmProyectosABM f;
            f.IdCompProy = m_proy;
            EXPECT_TRUE(f.CargarProyecto());
            f.CobrarConSimulacionDeIntereses(50);
        }
        return vistos;
    }
    qint64 m_proy = 0;
};

TEST_F(CobroConInteresesTest, EveryWayOutLeavesNoUnpaidAutomaticInterest)
{
    SesionPrueba sesion(true);
    const QStringList antes = intereses();
    ASSERT_EQ(antes, QStringList({ "304|100.00|40.00|2|0", "305|70.00|70.00|2|1" }));
    // Step 5 is the last way out: everything is accepted but the composition, so the interest has
    // already been applied in the dialog when the collection is given up.
    for (int paso = 0; paso <= 5; ++paso) {
        SCOPED_TRACE(paso);
        const QStringList vistos = cobrar(paso);
        // The interest was recorded before the amount was asked, with the collection's mark.
        if (paso >= 3) {
            // The two older vouchers and the new one. The ending |2|0 reads as unpaid and
            // automatic, which is just what the clean-up looks for.
            ASSERT_EQ(vistos.size(), 3);
            EXPECT_TRUE(vistos.last().endsWith(QStringLiteral("|2|0")));
        }
        EXPECT_EQ(intereses(), antes);
    }
    // A collection cut short (its clean-up never ran) is cleaned by the next one.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Empresa, Total, "
         "Saldo, Estado) VALUES (399, 5, 57, 50, 15, 15, 2)");
    // Wholly unpaid and marked automatic, as an interrupted collection would leave it.
    exec("INSERT INTO ProyectosIntereses (Id_Comprobante, Id_Empresa, Manual) VALUES (399, 50, 0)");
    // Accepting the date and refusing the projection is enough for the leftover to go, so the
    // cleaning does not wait for new interest to be generated.
    cobrar(1);
    EXPECT_EQ(intereses(), antes);
}

TEST_F(CobroConInteresesTest, ACompletedCollectionSettlesTheInstalmentAndItsInterest)
{
    SesionPrueba sesion(true);
    cobrar(6);
    EXPECT_EQ(entero("SELECT ROUND(Saldo, 2) FROM Facturas WHERE Id_Comprobante = 301"), 0);
    const QStringList quedan = intereses();
    // Paid interest is still listed, because intereses() leaves out just state 22. The new voucher
    // comes last, with balance 0.00 and state 1.
    ASSERT_EQ(quedan.size(), 3);
    // The new interest was collected: it stays, paid.
    EXPECT_TRUE(quedan.last().contains(QStringLiteral("|0.00|1|0"))) << quedan.last().toStdString();
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 42 AND Estado <> 22"), 1);
}

TEST_F(CobroConInteresesTest, TheMenuAsksTheCustomerAndCollectsWithoutTheEditor)
{
    SesionPrueba sesion(true);
    QStringList titulos;
    // Stands in for the choice of customer. The class asked for is appended to the title, so the
    // expected "Cobro con InteresesC" checks both at once.
    platform::ScopedHook<bool(const QString &, char, TREmpresa &)> cliente(
        DialogosProyectos().ElegirEmpresa, [&](const QString &titulo, char clase, TREmpresa &e) {
            titulos << titulo + QLatin1Char(clase);
            return CargarEmpresa(EmpOrdXId, 50, e);
        });
    const QStringList vistos
        = cobrar(5, [] { ComandoMenu(QStringLiteral("dxBarBtnCobrarConIntereses"))(); });
    // The customer is asked for once. Step 5 then cancels the composition, so the new interest is
    // seen by the amount dialog and is gone afterwards, the same as from the editor.
    EXPECT_EQ(titulos, QStringList({ "Cobro con InteresesC" }));
    EXPECT_EQ(vistos.size(), 3);
    EXPECT_EQ(intereses().size(), 2);
}

TEST_F(CobroConInteresesTest, ManualInterestUpToTheBaseIsStoredWithItsApplications)
{
    SesionPrueba sesion(true);
    // With the 1000.00 of voucher 301 this makes a base of 1500.50, the figure proposed in the
    // first question.
    deuda(302, TipoCmp::Cuota, "500.50", "2024-04-01", "2024-04-10");
    TDialogosProyectos &d = DialogosProyectos();
    platform::ScopedHook<bool(const QString &, QString &)> elegir(
        d.SeleccionarComprobantes, [](const QString &, QString &ids) {
            ids = QStringLiteral("301,302");
            return true;
        });
    platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
        d.PedirFecha, [](const QString &, TDateTime &f) {
            f = CodificarFecha(2024, 6, 1);
            return true;
        });
    QStringList preguntas;
    // The base stays; the interest is one cent too much, then equal to the base.
    QList<const char *> interes { "1500.51", "1500.50" };
    platform::ScopedHook<bool(const QString &, TImporte &)> pideImporte(
        d.PedirImporte, [&](const QString &titulo, TImporte &i) {
            // The proposed value is noted before it is changed. That shows that after the refusal
            // the base is asked for again and that the interest dialog comes up with the rejected
            // 1500.51 still in it.
            preguntas << titulo + QStringLiteral(" = ") + i.toString(2);
            if (titulo.startsWith(QStringLiteral("Importe de Interes")))
                i = imp(interes.takeFirst());
            return true;
        });
    MsjGuion guion;
    // The closing question offers to go on to an ordinary collection. No ends the action there, so
    // the voucher can be examined unpaid.
    guion.responderNo();
    TFrmProyectosABM f;
    f.IdCompProy = m_proy;
    ASSERT_TRUE(f.CargarProyecto());
    f.ActInteresManual->trigger();
    EXPECT_EQ(preguntas,
        QStringList({ "Importe que sufrirá Interes = 1500.50",
            "Importe de Interes sobre 1500,50 = 0.00", "Importe que sufrirá Interes = 1500.50",
            "Importe de Interes sobre 1500,50 = 1500.51" }));
    ASSERT_GE(guion.textos().size(), 2);
    EXPECT_EQ(guion.textos().front(), QStringLiteral("El interes no puede ser mayor al importe."));
    // The new voucher has the highest id of its type, above the 304 and 305 of the fixture.
    const qint64 id = entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 57");
    EXPECT_EQ(guion.textos().last(),
        GetNombreAbrevYNroComprobante(qint32(id))
            + QStringLiteral(", creado correctamente.\nProcede al cobro convencional?"));
    // The percentage is that of the interest on the base, 1500.50 on 1500.50 giving 100,00. The
    // concept is compared after cutting it to 80 characters, because the names of the vouchers may
    // run past what is stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', DATE(Fecha), ROUND(Total, 2), "
                                   "ROUND(Saldo, 2), Estado, Concepto) FROM Facturas WHERE "
                                   "Id_Comprobante = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("2024-06-01|1500.50|1500.50|2|")
            + (QStringLiteral("Interes %100,00 Aplicado a : ")
                + GetNombresYNrosComprobantes(QStringLiteral("301,302")))
                  .left(80));
    EXPECT_EQ(
        importe(QStringLiteral("SELECT Importe FROM CCEmpre WHERE Id_Comprobante = %1").arg(id)),
        imp("1500.50"));
    EXPECT_EQ(columna(QStringLiteral("SELECT Id_ComprobanteAfectado FROM "
                                     "ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1 "
                                     "ORDER BY 1")
                          .arg(id)),
        QStringList({ "301", "302" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT Manual FROM ProyectosIntereses WHERE Id_Comprobante "
                                    "= %1")
                         .arg(id)),
        1);
    // The clean-up of a collection leaves it.
    EliminarInteresesNoCobrados(50);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(id)), 2);
}

TEST_F(CobroConInteresesTest, ADiscountNeverTakesTheBalanceBelowZero)
{
    SesionPrueba sesion(true);
    // The balance is set below the total of 1000, so the limit tested is what is still owed and
    // not the original amount.
    exec("UPDATE Facturas SET Saldo = 600 WHERE Id_Comprobante = 301");
    TDialogosProyectos &d = DialogosProyectos();
    // Read by the hook through a reference, so the second attempt below changes the amount without
    // installing another one.
    const char *descuento = "600.01";
    platform::ScopedHook<bool(const QString &, TImporte &)> pideImporte(
        d.PedirImporte, [&](const QString &titulo, TImporte &i) {
            EXPECT_EQ(titulo, QStringLiteral("Importe a descontar"));
            i = imp(descuento);
            return true;
        });
    // None chosen, then two, then one: the first two are refused.
    QStringList elecciones { "", "301,304", "301" };
    platform::ScopedHook<bool(const QString &, QString &)> elegir(
        d.SeleccionarComprobantes, [&](const QString &, QString &ids) {
            ids = elecciones.isEmpty() ? QStringLiteral("301") : elecciones.takeFirst();
            return true;
        });
    TFrmProyectosABM f;
    f.IdCompProy = m_proy;
    ASSERT_TRUE(f.CargarProyecto());
    const TImporte saldo = saldoCtaCte();
    {
        MsjGuion guion;
        f.ActDescuento->trigger();
        // One trigger goes through all three choices: the action asks again after each refused
        // selection, and ends when the amount, one cent above the balance of 600, is refused.
        ASSERT_EQ(guion.textos().size(), 3);
        EXPECT_EQ(guion.textos()[0], QStringLiteral("Debe Seleccionar un comprobante"));
        EXPECT_EQ(guion.textos()[1], QStringLiteral("Debe seleccionar un solo comprobante"));
        EXPECT_TRUE(guion.textos()[2].contains(QStringLiteral("supera el saldo")));
    }
    // After the refusals the balance, the vouchers of type 112 and the account are as they were.
    EXPECT_EQ(saldos("301"), QStringLiteral("301|600|2|-"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 112"), 0);
    EXPECT_EQ(saldoCtaCte(), saldo);

    // A negative amount is taken by its size: 150.25 is discounted and 600 becomes 449.75, not
    // 750.25.
    descuento = "-150.25";
    {
        MsjGuion guion;
        f.ActDescuento->trigger();
        EXPECT_EQ(guion.textos(), QStringList({ "Descuento aplicado correctamente." }));
    }
    EXPECT_EQ(saldos("301"), QStringLiteral("301|449.75|2|-"));
    const qint64 id = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 112");
    // The discount voucher is born used up, with a balance of zero.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', ROUND(Total, 2), ROUND(Saldo, 2)) FROM "
                                   "Facturas WHERE Id_Comprobante = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("150.25|0.00"));
    // The application row keeps the balance before, the amount and the balance after, so the step
    // can be followed later.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_ComprobanteAfectado, "
                                   "ROUND(SaldoAnt, 2), ROUND(ImporteAplicado, 2), "
                                   "ROUND(SaldoPos, 2)) FROM ComprobantesAfectadosSaldos WHERE "
                                   "Id_Comprobante = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("301|600.00|150.25|449.75"));
    EXPECT_EQ(saldoCtaCte(), saldo - imp("150.25"));
}

// Three instalments, each for one case: 301 wholly unpaid, 302 partly collected and 303 not
// chosen. The tests take snapshots of the account and the balances and compare them after the
// refinancing has gone through, failed, been cancelled or been refused.
class RefinanciacionTest : public CobroConInteresesTest
{
protected:
    void SetUp() override
    {
        CobroConInteresesTest::SetUp();
        if (HasFatalFailure())
            return;
        // 302 was collected in part: its row, the collection's credit and its balance.
        deuda(302, TipoCmp::Cuota, "1000", "2024-04-01", "2024-04-10");
        exec("UPDATE Facturas SET Saldo = 400 WHERE Id_Comprobante = 302");
        // The account has to agree with the balance of 302: 1000 less this credit of 600 leaves
        // the 400 set above.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, TipoComprobante, Fecha, "
             "Id_Empresa, Importe, Estado) VALUES (5, 320, 42, '2024-04-20', 50, -600, 20)");
        // 303 is left out.
        deuda(303, TipoCmp::Cuota, "700", "2024-05-01", "2024-05-10");
    }
    // The refinancing of 301 and 302 from the editor, every dialog accepted.
    void refinanciar(MsjGuion &guion)
    {
        // The caller owns the script, so it can read the messages afterwards. An ASSERT that fails
        // in here returns to the test, which goes on to its own checks.
        TDialogosProyectos &d = DialogosProyectos();
        platform::ScopedHook<bool(const QString &, QString &)> elegir(
            d.SeleccionarComprobantes, [](const QString &, QString &ids) {
                ids = QStringLiteral("301,302");
                return true;
            });
        platform::ScopedHook<bool(TRFinanciacionParametros &)> simular(
            d.SimularFinanciacion, [](TRFinanciacionParametros &p) {
                // The amount to finance is the sum of the balances, 1000 of 301 and 400 of 302,
                // not of the totals. The parameters are accepted as proposed.
                EXPECT_EQ(p.Importe, imp("1400"));
                EXPECT_EQ(p.Aplicacion, kAplicacionMensual);
                return true;
            });
        platform::ScopedHook<bool(const QString &, const std::vector<TFilaProyeccion> &)>
            proyeccion(d.MostrarProyeccion,
                [](const QString &, const std::vector<TFilaProyeccion> &) { return true; });
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        TFrmProyectosABM f;
        f.IdCompProy = m_proy;
        ASSERT_TRUE(f.CargarProyecto());
        f.ActRefinanciar->trigger();
    }
    QStringList filasCtaCte()
    {
        // Ordered by the row's own id and with the state included, so that comparing two lists
        // reveals added rows, changed amounts and withdrawn entries alike.
        return columna("SELECT CONCAT_WS('|', Id_Comprobante, IFNULL(Id_SubComprobante, 0), "
                       "ROUND(Importe, 2), Estado) FROM CCEmpre WHERE Id_Empresa = 50 ORDER BY "
                       "Id_CCEmpre");
    }
};

TEST_F(RefinanciacionTest, OnlyTheChosenVouchersLeaveTheAccountAndTheInterestIsAdded)
{
    SesionPrueba sesion(true);
    const TImporte antes = saldoCtaCte();
    // The balance reported for the customer must agree with the sum of the account rows, both
    // before and after.
    EXPECT_EQ(GetSaldoEmpresa(50), antes);
    MsjGuion guion;
    refinanciar(guion);
    const qint64 id = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 40");
    // Without the new voucher the rest makes no sense; the messages shown say why it was not made.
    ASSERT_NE(id, 0) << guion.textos().join(u'\n').toStdString();
    const TImporte total
        = importe(QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(id));
    const TImporte interes = total - imp("1400");
    EXPECT_FALSE(interes.EsNegativo());
    // Withdrawing 301 takes 1000 off the account, the credit for 302 another 400, and the new
    // voucher adds its total. What remains is the total less 1400, that is, the interest.
    EXPECT_EQ(saldoCtaCte(), antes + interes);
    EXPECT_EQ(GetSaldoEmpresa(50), antes + interes);
    // Both refinanced vouchers end with balance 0 in state 46, however much of them had been
    // collected.
    EXPECT_EQ(saldos("301, 302, 303"), QStringLiteral("301|0|46|-;302|0|46|-;303|700|2|-"));
    const QStringList filas = filasCtaCte();
    // 301 withdrawn; 302, the collection and 303 stay; the new voucher and its credit for 302.
    EXPECT_TRUE(filas.contains(QStringLiteral("301|0|1000.00|22")));
    EXPECT_TRUE(filas.contains(QStringLiteral("302|0|1000.00|20")));
    EXPECT_TRUE(filas.contains(QStringLiteral("320|0|-600.00|20")));
    EXPECT_TRUE(filas.contains(QStringLiteral("303|0|700.00|20")));
    EXPECT_TRUE(filas.contains(QStringLiteral("%1|0|%2|20").arg(id).arg(total.toString(2))));
    // The entry of 302 cannot be withdrawn whole, since 600 of it is already matched by the
    // collection. It is offset by its balance of 400, in a row of the new voucher that names 302
    // as the sub-voucher.
    EXPECT_TRUE(filas.contains(QStringLiteral("%1|302|-400.00|20").arg(id)));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_ComprobanteAfectado, Estado) FROM "
                                     "ComprobantesAfectadosSaldos WHERE Id_Comprobante = %1 "
                                     "ORDER BY 1")
                          .arg(id)),
        QStringList({ "301|46", "302|46" }));
    // The new debt has financing parameters of its own linked to it.
    EXPECT_NE(GetIdFinanciacionParamComprobante(id), 0);
}

TEST_F(RefinanciacionTest, AFailureAtTheSecondVoucherLeavesNothingAndIsTold)
{
    SesionPrueba sesion(true);
    const QStringList filas = filasCtaCte();
    const QString comprobantes = saldos("301, 302, 303");
    // The trigger rejects the application row of 302 alone. The work on 301 has been done by then,
    // so the test shows that it is undone and not merely that nothing was started.
    exec("CREATE TRIGGER RechazaRefinanciado BEFORE INSERT ON ComprobantesAfectadosSaldos FOR "
         "EACH ROW IF NEW.Id_ComprobanteAfectado = 302 THEN SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'rechazado'; END IF");
    MsjGuion guion;
    refinanciar(guion);
    // Removed before the checks, so that the trigger does not stay behind for later inserts.
    exec("DROP TRIGGER RechazaRefinanciado");
    // Exactly one message of failure: the error must be told, and not repeated at each level that
    // passes it on.
    const QStringList errores
        = guion.textos().filter(QRegularExpression(QStringLiteral("^No se pudo")));
    EXPECT_EQ(errores.size(), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 40"), 0);
    EXPECT_EQ(filasCtaCte(), filas);
    EXPECT_EQ(saldos("301, 302, 303"), comprobantes);
}

// "Cancelar" of the real progress window, pressed while the second voucher is in course: the
// first one's withdrawal, the new voucher and its parameters go back with the rest.
TEST_F(RefinanciacionTest, CancellingFromTheProgressWindowLeavesNothing)
{
    SesionPrueba sesion(true);
    const QStringList filas = filasCtaCte();
    const QString comprobantes = saldos("301, 302, 303");
    // The tables of parameters and applications are counted too, since rows left there would not
    // show in the account or in the balances.
    const qint64 parametros = entero("SELECT COUNT(*) FROM FinanciacionParam");
    const qint64 aplicaciones = entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos");
    const TImporte saldo = saldoCtaCte();
    // The window takes input only when the job asks whether it was cancelled; the timer looks
    // for it then and presses its button once the bar stands on the second voucher.
    QString enCurso;
    QTimer boton;
    // With interval 0 the timer fires whenever events are processed, so it gets its turn while the
    // job is running inside refinanciar().
    boton.setInterval(0);
    QObject::connect(&boton, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *barra = w->isVisible() ? w->findChild<QProgressBar *>() : nullptr;
            auto *cancelar
                = barra ? w->findChild<QPushButton *>(QStringLiteral("BtnCancelar")) : nullptr;
            // On earlier turns the window may not exist yet or the bar may still stand on the
            // first voucher; the timer then simply waits for its next turn.
            if (!cancelar || barra->value() != 2)
                continue;
            // The label is read before the button is pressed, while it still names the voucher in
            // course. The timer is stopped first so that the button is pressed once.
            enCurso = w->findChild<QLabel *>()->text();
            boton.stop();
            cancelar->click();
        }
    });
    boton.start();
    MsjGuion guion;
    refinanciar(guion);
    // An empty text here would mean that the button was never pressed; the name of 302 proves that
    // the cancellation came at the second voucher.
    EXPECT_EQ(enCurso, GetNombreAbrevYNroComprobante(302));
    EXPECT_EQ(guion.textos().filter(QStringLiteral("Refinanciación cancelada.")).size(), 1)
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 40"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM FinanciacionParam"), parametros);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"), aplicaciones);
    EXPECT_EQ(filasCtaCte(), filas);
    EXPECT_EQ(saldos("301, 302, 303"), comprobantes);
    EXPECT_EQ(saldoCtaCte(), saldo);
    // The window is gone with the job.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->findChild<QProgressBar *>());
}

TEST_F(RefinanciacionTest, AnotherProfileIsRefusedAndNothingIsWritten)
{
    // A session that is not a supervisor's, with the same project and debts as the tests above.
    SesionPrueba sesion(false);
    const QStringList filas = filasCtaCte();
    MsjGuion guion;
    TFrmProyectosABM f;
    f.IdCompProy = m_proy;
    ASSERT_TRUE(f.CargarProyecto());
    // No dialog is hooked, because the refusal has to come before the vouchers are asked for. It
    // shows as a single message.
    f.ActRefinanciar->trigger();
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 40"), 0);
    EXPECT_EQ(filasCtaCte(), filas);
}

} // namespace
} // namespace pruebas
