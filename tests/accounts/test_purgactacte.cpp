// The purge of current accounts run from its menu command as a user does it: company after
// company, the consolidated voucher of the right side, the rows marked and those left alone, the
// balances unchanged; a failure after the numbering and a movement posted meanwhile by another
// workstation leave nothing written and no number drawn.

#include "accounts/ctacte/purgactacte.h"
#include "accounts/pantalla/frmctacteborrarempresa.h"
#include "accounts/saldosempresas.h"
#include "companies/frmempresascodigo.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fixture for the purge. Its query helpers turn the state of a company into plain text, so a test
// can take a snapshot before the purge and compare it with one string afterwards. purgar drives
// the chain of dialogs, and a callback passed to it lets each test step in while the form is open.
class PurgaCtaCteTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The inserts below come on top of the base rows. Company 47 gets movements that cancel
        // out and 48 gets none, which are two different cases: the first can be purged without a
        // voucher, the second never reaches the form.
        CobrosTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(47, 5, 1, 'C47', 'Cero SRL', 'C', 2, 'P', 1, 20), "
             "(48, 5, 1, 'C48', 'Sin Movimientos SA', 'C', 2, 'P', 1, 20)");
    }
    void SetUp() override
    {
        CobrosTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // movements would be inserted into a half-prepared database.
        if (HasFatalFailure())
            return;
        // 40 owes -1500 up to June 30 (an annulled row counts for nothing), 43 owes 700, 47
        // nets to 0; each has a later row and a row of entity 6 before the date.
        int id = 0;
        // The ids run on across the companies: 1 to 5 for 40, 6 to 10 for 43, 11 to 15 for 47. The
        // first test works out its expected ids from this order, so adding or moving a row here
        // shifts them.
        for (const auto &[empresa, importes] :
            std::vector<std::pair<int, QStringList>> { { 40, { "-2000", "500" } },
                { 43, { "1000", "-300" } }, { 47, { "100", "-100" } } }) {
            mov(++id, empresa, "2026-03-01", importes[0]);
            // Dated on the very day of the purge, which shows that the cut-off date is included.
            mov(++id, empresa, "2026-06-30", importes[1]);
            mov(++id, empresa, "2026-05-01", "999", 3);
            mov(++id, empresa, "2026-07-01", "11");
            mov(++id, empresa, "2026-02-01", "77", 20, 6);
        }
        // The movements go in by plain SQL, so the stored balances are worked out again here
        // before a test takes its first snapshot.
        for (int e : { 40, 43, 47 })
            RecalcularSaldosEmpresa(e);
    }

    void mov(int id, int empresa, const char *fecha, const QString &importe, int estado = 20,
        int entidad = 5)
    {
        // The id serves also as voucher id and voucher number, so it must be new on each call. The
        // two-argument arg fills %4 and %5 in one pass, which leaves %6 for the state.
        exec(QStringLiteral(
            "INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Fecha, Concepto, Divisa, "
            "Cotizacion, Importe, Estado) VALUES "
            "(%1, %2, 1, 1, %1, 12, '3', '%1', %3, '%4', 'Mov', 'P', 1, %5, %6)")
                 .arg(id)
                 .arg(entidad)
                 .arg(empresa)
                 .arg(QLatin1String(fecha), importe)
                 .arg(estado));
    }

    // "id|state" of the company's rows.
    QString estados(int empresa)
    {
        // Type 12 is the one mov writes, so the consolidated rows, of type 111 or 112, stay out of
        // this list even though they belong to the same company.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_CCEmpre, Estado) FROM CCEmpre "
                                      "WHERE Id_Empresa = %1 AND TipoComprobante = 12 ORDER BY "
                                      "Id_CCEmpre")
                           .arg(empresa))
            .join(u';');
    }
    // The balance rows of both entities and the live total of each.
    QString saldos(int empresa)
    {
        // The stored balances stand before the slash. After it comes the sum of the rows in state
        // 20 of entity 5 alone. For company 40 the rows added here give -2000 + 500 + 11 = -1489,
        // and after the purge -1500 + 11 gives the same.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, CAST(Saldo AS DOUBLE)) "
                                      "FROM CCEmpreInxSaldos WHERE Id_Emp = %1 ORDER BY "
                                      "Id_Entidad")
                           .arg(empresa))
                   .join(u';')
            + u'/'
            + columna(QStringLiteral("SELECT CAST(SUM(Importe) AS DOUBLE) FROM CCEmpre WHERE "
                                     "Id_Empresa = %1 AND Estado = 20 AND Id_Entidad = 5")
                          .arg(empresa))
                  .join(u';');
    }
    QStringList consolidados()
    {
        // The join asks for the same id and type in both tables, so a voucher without its ledger
        // row, or the reverse, does not appear. The voucher total is positive while the ledger
        // amount keeps its sign. The casts drop trailing zeros, so 1200.50 reads 1200.5. All
        // companies are listed, in order of voucher id.
        return columna("SELECT CONCAT_WS('|', F.TipoComprobante, F.Id_Empresa, CAST(F.Total AS "
                       "DOUBLE), CAST(F.Saldo AS DOUBLE), F.Concepto, F.Fecha, F.Divisa, "
                       "CAST(C.Importe AS DOUBLE), C.Fecha, C.Estado) FROM Facturas F JOIN CCEmpre "
                       "C ON C.Id_Comprobante = F.Id_Comprobante AND C.TipoComprobante = "
                       "F.TipoComprobante WHERE F.TipoComprobante IN (111, "
                       "112) ORDER BY F.Id_Comprobante");
    }
    QString numeradores()
    {
        return QStringLiteral("%1|%2").arg(proximoNro(111)).arg(proximoNro(112));
    }

    // One company through the menu: its code, the form at June 30 (its amount replaced when
    // given), and `enForm` run on the form before accepting; the next company prompt is
    // cancelled. Questions are answered by the caller's script.
    void purgar(const char *codigo, const QString &importe = {},
        std::function<void(TFrmCtaCteBorrarDeEmpresa *)> enForm = {})
    {
        // The command asks for another company after each purge, so something must close that
        // prompt or the command would never return.
        auto siguiente = [](TFrmEmpresasCodigo *c) { QTest::keyClick(c, Qt::Key_Escape); };
        // Each callback is set up before the key or call that opens its dialog, from the outside
        // in. The command on the last line returns only when the whole chain has run, which is why
        // the tests can check the database right after purgar and capture their locals by
        // reference.
        AlMostrarse<TFrmEmpresasCodigo>([=](TFrmEmpresasCodigo *c) {
            EXPECT_EQ(c->windowTitle(),
                QStringLiteral("Seleccione la Empresa con la Cta.Cte a eliminar"));
            dialogos::Completar(c->JvEditCod, QLatin1String(codigo));
            QTest::keyClick(c->JvEditCod, Qt::Key_Return);
            AlMostrarse<TFrmCtaCteBorrarDeEmpresa>([=](TFrmCtaCteBorrarDeEmpresa *f) {
                f->DtTmPckFHasta->setDateTime(QDateTime(QDate(2026, 6, 30), QTime(18, 5)));
                // Setting the date from code does not emit editingFinished, and it is this signal
                // that makes the form work out the balance at the new date.
                emit f->DtTmPckFHasta->editingFinished();
                // The amount is replaced after the date, because leaving the date field fills in
                // the calculated balance and would overwrite it.
                if (!importe.isEmpty())
                    dialogos::Reemplazar(f->JvCalcEdtSaldoAlFHasta, importe);
                if (enForm)
                    enForm(f);
                // Set up after enForm and just before accepting. If enForm is waiting for the form
                // to come back, both callbacks are pending at once and each one answers to its own
                // dialog type.
                AlMostrarse<TFrmEmpresasCodigo>(siguiente);
                QTest::keyClick(f, Qt::Key_F2);
            });
            QTest::keyClick(c, Qt::Key_F2);
        });
        ComandoMenu(QStringLiteral("ActTAdminEmpresasBorraCtaCte"))();
    }
};

// The three signs of a balance, run one after another on the same database. A negative balance
// yields a voucher of type 112, a positive one type 111, and zero none, but the rows are marked in
// all three.
TEST_F(PurgaCtaCteTest, CreditDebitAndZeroBalancesAreConsolidatedWithoutChangingTheBalance)
{
    struct Caso
    {
        const char *codigo;
        int empresa;
        const char *formulario; // the amount the form shows
        const char *consolidado; // empty: no voucher
    };
    const Caso casos[] = {
        { "C40", 40, "-1.500,00",
            "112|40|1500|0|Saldo Consolidado|2026-06-30|P|-1500|2026-06-30|20" },
        { "P43", 43, "700,00", "111|43|700|0|Saldo Consolidado|2026-06-30|P|700|2026-06-30|20" },
        { "C47", 47, "0,00", "" },
    };
    // Grows with each case, since consolidados lists the vouchers of every company. The zero case
    // adds nothing, so the list must still hold just the first two.
    QStringList esperados;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString antes = saldos(c.empresa);
        const TImporte total = GetSaldoEmpresa(c.empresa);
        // A new script for each case, so the count of questions below starts from zero.
        MsjGuion guion;
        guion.responderSi();
        QString mostrado;
        purgar(c.codigo, {}, [&](TFrmCtaCteBorrarDeEmpresa *f) {
            mostrado = f->JvCalcEdtSaldoAlFHasta->text();
            EXPECT_EQ(f->LblSaldoAl->text(), QStringLiteral("Saldo al 30/06/2026 : "));
            EXPECT_EQ(f->EdtConcepto->text(), QStringLiteral("Saldo Consolidado"));
        });
        EXPECT_EQ(mostrado, QLatin1String(c.formulario));
        // Fatal on purpose: the next check reads the first text, which would not exist in an empty
        // list.
        ASSERT_EQ(guion.pedidos().size(), 1u) << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(guion.textos().first().contains(
            QStringLiteral("hasta la Fecha 30/06/2026 inclusive.\nGenerando un Saldo Consolidado "
                           "a dicha Fecha de ")
            + QLatin1String(c.formulario)));
        // Looks at the first character, so an empty string means that no voucher is expected.
        if (*c.consolidado)
            esperados << QLatin1String(c.consolidado);
        EXPECT_EQ(consolidados(), esperados);
        // Up to the date, annulled too, marked deleted; the later row and entity 6's untouched.
        const int b = (c.empresa == 40 ? 0 : c.empresa == 43 ? 5 : 10);
        // For company 43, b is 5 and the text is 6|22;7|22;8|22;9|20;10|20: two counted rows and
        // the annulled one are marked, then the later row and the one of entity 6 stay live.
        EXPECT_EQ(estados(c.empresa),
            QStringLiteral("%1|22;%2|22;%3|22;%4|20;%5|20")
                .arg(b + 1)
                .arg(b + 2)
                .arg(b + 3)
                .arg(b + 4)
                .arg(b + 5));
        // The new row carries the sum of the rows it stands for. For 43, 1000 - 300 + 11 before
        // and 700 + 11 after both give 711.
        EXPECT_EQ(GetSaldoEmpresa(c.empresa), total);
        EXPECT_EQ(saldos(c.empresa), antes);
    }
    // One voucher of each type was drawn. Had the zero case taken a number, one of the two would
    // read 3.
    EXPECT_EQ(numeradores(), QStringLiteral("2|2"));
}

TEST_F(PurgaCtaCteTest, AnEditedAmountIsConsolidatedAndDecliningShowsTheFormAgain)
{
    MsjGuion guion;
    // The first answer is for the question on the first form, the second for the one on the form
    // that comes back.
    guion.responderNo().responderSi();
    int vistas = 0;
    purgar("C40", QStringLiteral("-1.200,50"), [&](TFrmCtaCteBorrarDeEmpresa *f) {
        ++vistas;
        // Declined: the form comes back with the balance worked out again.
        AlMostrarse<TFrmCtaCteBorrarDeEmpresa>([&](TFrmCtaCteBorrarDeEmpresa *g) {
            ++vistas;
            g->DtTmPckFHasta->setDateTime(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
            emit g->DtTmPckFHasta->editingFinished();
            // The amount typed before declining is not kept, so it has to be typed again below for
            // the voucher to carry it.
            EXPECT_EQ(g->JvCalcEdtSaldoAlFHasta->text(), QStringLiteral("-1.500,00"));
            dialogos::Reemplazar(g->JvCalcEdtSaldoAlFHasta, QStringLiteral("-1.200,50"));
            QTest::keyClick(g, Qt::Key_F2);
        });
    });
    // Without this count, a form that never came back would leave the checks inside the inner
    // callback silently unrun.
    EXPECT_EQ(vistas, 2);
    // A single voucher shows that the declined round posted nothing. Its type follows the sign of
    // the edited amount, and the amount replaces the calculated -1500 in both the voucher and the
    // ledger row.
    EXPECT_EQ(consolidados(),
        QStringList({ "112|40|1200.5|0|Saldo Consolidado|2026-06-30|P|-1200.5|2026-06-30|20" }));

    // An empty concept is refused in the form.
    guion.limpiar();
    // Written out instead of calling purgar, which expects the form to be accepted; here it has to
    // stay open after F2.
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *c) {
        dialogos::Completar(c->JvEditCod, QStringLiteral("P43"));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        AlMostrarse<TFrmCtaCteBorrarDeEmpresa>([](TFrmCtaCteBorrarDeEmpresa *f) {
            f->EdtConcepto->clear();
            QTest::keyClick(f, Qt::Key_F2);
            EXPECT_TRUE(f->isVisible());
            // Leaving the form with Escape leads back to the company prompt, so its own Escape is
            // prepared first.
            AlMostrarse<TFrmEmpresasCodigo>(
                [](TFrmEmpresasCodigo *c) { QTest::keyClick(c, Qt::Key_Escape); });
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::keyClick(c, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActTAdminEmpresasBorraCtaCte"))();
    // The full list is compared, so this also shows that the confirmation question was never
    // asked.
    EXPECT_EQ(guion.textos(), QStringList({ "Debe completar el campo de Concepto." }));

    // A company without movements is told so and another one is asked.
    guion.limpiar();
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *c) {
        dialogos::Completar(c->JvEditCod, QStringLiteral("C48"));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        // For this company the next dialog is the prompt again and not the form, so only the
        // prompt is awaited.
        AlMostrarse<TFrmEmpresasCodigo>(
            [](TFrmEmpresasCodigo *c2) { QTest::keyClick(c2, Qt::Key_Escape); });
        QTest::keyClick(c, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActTAdminEmpresasBorraCtaCte"))();
    EXPECT_EQ(guion.textos(),
        QStringList(
            { "La empresa Sin Movimientos SA (C48)\nno registra movimientos de Cta.Cte." }));
}

TEST_F(PurgaCtaCteTest, AFailureAfterTheNumberingOrAMovementPostedMeanwhileWritesNothing)
{
    const QString antes = estados(40) + u'/' + saldos(40);
    const QString numeros = numeradores();
    // consolidados would miss a voucher left without its ledger row, so the vouchers are counted
    // directly.
    const qint64 facturas = entero("SELECT COUNT(*) FROM Facturas");

    // The marking fails after the voucher was numbered and posted.
    exec("CREATE TRIGGER TrgPruebaFallaPurga BEFORE UPDATE ON CCEmpre FOR EACH ROW "
         "BEGIN IF NEW.Estado = 22 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla "
         "inyectada'; END IF; END");
    {
        MsjGuion guion;
        // The trigger rejects only updates that set state 22. The voucher can therefore be
        // numbered and inserted, and the error comes at the marking step, when there is already
        // something to undo.
        guion.responderSi();
        purgar("C40");
        EXPECT_TRUE(guion.textos().join(u'|').contains(
            QStringLiteral("No se pudo eliminar la Cta.Cte. de la empresa.")))
            << guion.textos().join(u'|').toStdString();
    }
    // Dropped before the second half, where a rejected update would hide the reason being tested.
    exec("DROP TRIGGER TrgPruebaFallaPurga");
    EXPECT_EQ(estados(40) + u'/' + saldos(40), antes);
    // The counters are back where they were, so the number drawn is undone along with the rows.
    EXPECT_EQ(numeradores(), numeros);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), facturas);

    // Another workstation posts a movement up to the date while the form is open: nothing is
    // written and the form shows the new balance.
    {
        MsjGuion guion;
        guion.responderSi();
        int vistas = 0;
        // enForm runs when the form has already shown -1500 and before F2 accepts it, which is
        // exactly the gap in which another workstation can post.
        purgar("C40", {}, [&](TFrmCtaCteBorrarDeEmpresa *) {
            ++vistas;
            // Id 90 is clear of the 1 to 15 used by the fixture. The stored balances are not
            // recalculated here; the new row alone takes the total to -1500 - 25 = -1525.
            mov(90, 40, "2026-06-01", "-25");
            AlMostrarse<TFrmCtaCteBorrarDeEmpresa>([&](TFrmCtaCteBorrarDeEmpresa *g) {
                ++vistas;
                g->DtTmPckFHasta->setDateTime(QDateTime(QDate(2026, 6, 30), QTime(9, 0)));
                emit g->DtTmPckFHasta->editingFinished();
                EXPECT_EQ(g->JvCalcEdtSaldoAlFHasta->text(), QStringLiteral("-1.525,00"));
                // Escape gives up the purge and brings the company prompt, which the callback left
                // ready by purgar closes.
                QTest::keyClick(g, Qt::Key_Escape);
            });
        });
        EXPECT_EQ(vistas, 2);
        // Text 0 is the confirmation question, so the change is noticed only after the user has
        // said yes. value gives an empty string when there is no second text, and the check then
        // fails without a crash.
        EXPECT_EQ(guion.textos().value(1),
            QStringLiteral("El saldo de la Cta.Cte. cambió mientras tanto: verifique el nuevo "
                           "saldo."));
    }
    EXPECT_EQ(numeradores(), numeros);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), facturas);
    // The count covers all companies, since none has been purged in this test.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre WHERE Estado = 22"), 0);
}

} // namespace
} // namespace pruebas
