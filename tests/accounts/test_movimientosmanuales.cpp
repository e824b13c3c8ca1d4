// Debits, credits and transfers posted by hand: the vouchers and ledger rows they write, the
// monthly series across short months and leap years, a transfer between a peso and a dollar
// account with its relation, each one whole or nothing; the forms driven from the menu.

#include "accounts/movimientosmanuales.h"
#include "accounts/pantalla/frmmovimientosmanuales.h"
#include "companies/frmempresascodigo.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Shared helpers for the tests below. The readers turn each stored row into one text line, so a
// test compares a whole table with a literal list, and an extra, missing or reordered row fails
// it.
class MovimientosManualesTest : public CobrosTest
{
protected:
    // Type, company, total, balance, date and currency of each stored voucher, in order.
    QStringList comprobantes()
    {
        // The concept closes each line too. Ordering by the key puts the rows in the order they
        // were written, which the expected lists rely on.
        return columna(QStringLiteral(
            "SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, ROUND(Total, 2), ROUND(Saldo, 2), "
            "DATE(Fecha), Divisa, Concepto) FROM Facturas ORDER BY Id_Comprobante"));
    }
    // Type, company and amount of each ledger row, in order.
    QStringList ctacte()
    {
        // The amount carries its sign here: debits (111) add to the account and credits (112)
        // subtract, while the voucher total stays positive for both.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, "
                                      "ROUND(Importe, 2)) FROM CCEmpre ORDER BY Id_CCEmpre"));
    }
    // A refusal of the server whenever a ledger row matches the condition.
    void fallarCtaCte(const char *condicion)
    {
        // The condition is pasted into the trigger body, so it names the row being inserted as
        // NEW.column. SIGNAL aborts that insert with an error. The trigger name is fixed and
        // nothing here drops it, so a test can call this once and the refusal holds from then on.
        exec(QStringLiteral("CREATE TRIGGER PruebaFalla BEFORE INSERT ON CCEmpre FOR EACH ROW "
                            "BEGIN IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                            "'falla de prueba'; END IF; END")
                 .arg(QLatin1String(condicion)));
    }
    // The concept is always "Ajuste", the last field expected by the tests that use this helper.
    // No currency is set: the voucher's comes out as that of the company's account.
    static TRMovimientoManual mov(TMovimientoManual tipo, const char *importe, TDateTime fecha)
    {
        TRMovimientoManual m;
        m.Tipo = tipo;
        m.Concepto = QStringLiteral("Ajuste");
        m.Importe = imp(importe);
        m.Fecha = fecha;
        return m;
    }
    TREmpresa empresa(qint64 id)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
        return e;
    }
};

// The amount 0 is a valid movement: it still writes its voucher and its ledger row. Company 40
// keeps its account in pesos and 44 in dollars, hence P and D in the expected lines.
TEST_F(MovimientosManualesTest, DebitoCreditoYDescriptivo)
{
    MsjGuion guion;
    const TDateTime fecha = CodificarFecha(2026, 12, 14);
    TRComprobante c;
    ASSERT_TRUE(
        GrabarDebitoCredito(empresa(40), mov(TMovimientoManual::Debito, "150.5", fecha), c));
    EXPECT_NE(c.IdComprobante, 0);
    ASSERT_TRUE(GrabarDebitoCredito(empresa(44), mov(TMovimientoManual::Credito, "20", fecha), c));
    ASSERT_TRUE(GrabarDebitoCredito(empresa(40), mov(TMovimientoManual::Credito, "0", fecha), c));
    EXPECT_EQ(comprobantes(),
        QStringList({ "111|40|150.50|150.50|2026-12-14|P|Ajuste",
            "112|44|20.00|20.00|2026-12-14|D|Ajuste", "112|40|0.00|0.00|2026-12-14|P|Ajuste" }));
    EXPECT_EQ(ctacte(), QStringList({ "111|40|150.50", "112|44|-20.00", "112|40|0.00" }));
    // A successful save asks and tells nothing; the texts are printed only if something did
    // appear.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(MovimientosManualesTest, SerieMensualPorMesesCortosYBisiestos)
{
    struct Caso
    {
        int anio, mes, dia;
        const char *fechas;
    };
    // A start past the end of February is cut to its last day, the 29th in 2028 and the 28th in
    // 2027. From 30 January the third date is 31 March, not the 30th: after landing on a month end
    // the series stays on month ends. The last case crosses into the next year.
    const Caso casos[] = {
        { 2028, 1, 31, "2028-01-31,2028-02-29,2028-03-31" },
        { 2027, 1, 31, "2027-01-31,2027-02-28,2027-03-31" },
        { 2027, 1, 30, "2027-01-30,2027-02-28,2027-03-31" },
        { 2026, 11, 15, "2026-11-15,2026-12-15,2027-01-15" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fechas);
        // Leaves only this case's vouchers for the date query. The ledger is not emptied, so its
        // rows pile up over the cases and a later check needs its own starting count.
        exec("DELETE FROM Facturas");
        ASSERT_TRUE(GrabarDebitoCreditoMensual(empresa(40),
            mov(TMovimientoManual::Debito, "10", CodificarFecha(c.anio, c.mes, c.dia)), 3));
        EXPECT_EQ(columna(QStringLiteral("SELECT DATE(Fecha) FROM Facturas WHERE "
                                         "TipoComprobante = 111 ORDER BY Id_Comprobante"))
                      .join(u','),
            QLatin1String(c.fechas));
    }
    // The last case left its three vouchers, so this is 3. A series of zero months then succeeds
    // without writing any.
    const qint64 antes = entero("SELECT COUNT(*) FROM Facturas");
    EXPECT_TRUE(GrabarDebitoCreditoMensual(
        empresa(40), mov(TMovimientoManual::Debito, "10", CodificarFecha(2026, 1, 1)), 0));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), antes);

    // The third month refused: none of the series stays.
    fallarCtaCte("NEW.Fecha >= '2030-03-01'");
    // Counted just before the refused series, which would fall on 10 January, February and March
    // 2030. Only March meets the trigger's condition, so two months are already written when the
    // failure comes and both tables must return to these counts.
    const qint64 cc = entero("SELECT COUNT(*) FROM CCEmpre");
    MsjGuion guion;
    EXPECT_FALSE(GrabarDebitoCreditoMensual(
        empresa(40), mov(TMovimientoManual::Credito, "10", CodificarFecha(2030, 1, 10)), 3));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), antes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre"), cc);
    // One message for the whole series, not one per month. ASSERT stops here on an empty list,
    // before first() is called on it.
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("no se guardó nada")));
}

TEST_F(MovimientosManualesTest, TransferenciaEntreDivisasConSuRelacion)
{
    MsjGuion guion;
    const TDateTime fecha = CodificarFecha(2026, 12, 14);
    // At 1000 pesos to the dollar, 1500 / 1000 = 1.5. Equal currencies leave the amount as it is,
    // and a currency without a value gives zero, which the transfer further down refuses.
    EXPECT_EQ(ImporteDestinoMovimiento('P', 'D', imp("1500")), imp("1.5"));
    EXPECT_EQ(ImporteDestinoMovimiento('P', 'P', imp("1500")), imp("1500"));
    EXPECT_EQ(ImporteDestinoMovimiento('D', 'Z', imp("1")), TImporte());

    ASSERT_TRUE(GrabarMovimientoEntreCtas(
        empresa(40), empresa(44), QStringLiteral("Traspaso"), imp("1500"), fecha));
    // The source is credited first and the destination debited second, each voucher in its own
    // account's currency.
    EXPECT_EQ(comprobantes(),
        QStringList({ "112|40|1500.00|1500.00|2026-12-14|P|Traspaso",
            "111|44|1.50|1.50|2026-12-14|D|Traspaso" }));
    EXPECT_EQ(ctacte(), QStringList({ "112|40|-1500.00", "111|44|1.50" }));
    EXPECT_EQ(columna(QStringLiteral("SELECT ROUND(CotizacionDivisa, 0) FROM Facturas ORDER BY "
                                     "Id_Comprobante")),
        QStringList({ "1", "1000" }));
    // The debit at the destination is the applying voucher and the credit at the source the
    // affected one. The applied amount is in the destination's currency, 1.50 and not 1500.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT_WS('|', A.TipoComprobante, B.TipoComprobante, "
                  "ROUND(S.ImporteAplicado, 2)) FROM ComprobantesAfectadosSaldos S JOIN Facturas "
                  "A ON A.Id_Comprobante = S.Id_Comprobante JOIN Facturas B ON B.Id_Comprobante "
                  "= S.Id_ComprobanteAfectado")),
        QStringList({ "111|112|1.50" }));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();

    // A destination currency worth nothing, or a refusal at the destination: nothing at all.
    exec("DELETE FROM ComprobantesAfectadosSaldos");
    exec("DELETE FROM CCEmpre");
    exec("DELETE FROM Facturas");
    EXPECT_FALSE(GrabarMovimientoEntreCtas(
        empresa(40), empresa(46), QStringLiteral("Traspaso"), imp("10"), fecha));
    // The source's ledger row goes in before the destination's, so a refusal at 43 comes with the
    // movement half written, and the empty lists below prove that half is undone.
    fallarCtaCte("NEW.Id_Empresa = 43");
    EXPECT_FALSE(GrabarMovimientoEntreCtas(
        empresa(40), empresa(43), QStringLiteral("Traspaso"), imp("10"), fecha));
    EXPECT_EQ(comprobantes(), QStringList());
    EXPECT_EQ(ctacte(), QStringList());
    EXPECT_EQ(guion.textos().size(), 2);
}

// The company dialog answered with the code (Esc for an empty one).
void elegirEmpresa(const char *codigo, const QString &titulo, std::function<void()> despues)
{
    // Only arms the answer: the lambda runs later, when the dialog shows, so it must be called
    // before whatever opens the dialog. It captures by value because this function has returned by
    // then.
    AlMostrarse<TFrmEmpresasCodigo>([=](TFrmEmpresasCodigo *c) {
        EXPECT_EQ(c->windowTitle(), titulo);
        if (!*codigo) {
            QTest::keyClick(c, Qt::Key_Escape);
            return;
        }
        dialogos::Completar(c->JvEditCod, QString::fromLatin1(codigo));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        // Runs before F2 because accepting the company opens the next window, whose answer must
        // already be armed.
        if (despues)
            despues();
        QTest::keyClick(c, Qt::Key_F2);
    });
}

TEST_F(MovimientosManualesTest, LosFormulariosDesdeElMenu)
{
    // Makes 43 the company without account that the first dialog picks.
    exec("UPDATE Empresas SET CuentaCC = 0 WHERE Id_Empresa = 43");
    MsjGuion guion;
    // "&Débito": a company without account is refused and asked again; the form checks concept
    // and amount; after one movement the next company is asked.
    elegirEmpresa("P43", QStringLiteral("Cta.Cte de"), [&] {
        elegirEmpresa("C40", QStringLiteral("Cta.Cte de"), [&] {
            AlMostrarse<TFrmCtaCteDebitoCredito>([&](TFrmCtaCteDebitoCredito *f) {
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Débito a la Cta.Cte. de Cuarenta SA"));
                // The first F2 finds both fields empty and complains of the concept, the second of
                // the amount, and the third saves. The Esc for the next company is armed before
                // that last F2, and it ends the round.
                QTest::keyClick(f, Qt::Key_F2);
                dialogos::Completar(f->EdtConcepto, QStringLiteral("ajuste de diciembre"));
                QTest::keyClick(f, Qt::Key_F2);
                dialogos::Completar(f->EdtImporte, QStringLiteral("125,5"));
                elegirEmpresa("", QStringLiteral("Cta.Cte de"), nullptr);
                QTest::keyClick(f, Qt::Key_F2);
            });
        });
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteDebito"))();
    EXPECT_EQ(guion.textos(),
        QStringList({ "La empresa no posee Cuenta Corriente",
            "Debe completar el campo de Concepto.", "Debe completar el campo de Importe." }));
    EXPECT_EQ(ctacte(), QStringList({ "111|40|125.50" }));
    // Typed in lower case, the concept is stored with its first letter capitalised.
    EXPECT_EQ(columna(QStringLiteral("SELECT Concepto FROM Facturas")),
        QStringList({ "Ajuste de diciembre" }));

    // "&Crédito" descriptive: amount 0.
    guion.limpiar();
    elegirEmpresa("C40", QStringLiteral("Cta.Cte de"), [&] {
        AlMostrarse<TFrmCtaCteDebitoCredito>([&](TFrmCtaCteDebitoCredito *f) {
            dialogos::Completar(f->EdtConcepto, QStringLiteral("Nota"));
            // Ticking it disables the amount, so F2 saves without the check that stopped the empty
            // amount above.
            f->ChkDescriptivo->setChecked(true);
            EXPECT_FALSE(f->EdtImporte->isEnabled());
            elegirEmpresa("", QStringLiteral("Cta.Cte de"), nullptr);
            QTest::keyClick(f, Qt::Key_F2);
        });
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteCredito"))();
    EXPECT_EQ(ctacte(), QStringList({ "111|40|125.50", "112|40|0.00" }));

    // "Crédito Multiple": three months.
    elegirEmpresa("C40", QStringLiteral("Desde la Cta.Cte "), [&] {
        // Unlike the single debit and credit, no Esc for a further company is armed here.
        AlMostrarse<TFrmCtaCteDebitoCredito>([&](TFrmCtaCteDebitoCredito *f) {
            EXPECT_EQ(
                f->windowTitle(), QStringLiteral("Crédito Múltiple a la Cta.Cte. de Cuarenta SA"));
            dialogos::Completar(f->EdtConcepto, QStringLiteral("Cuota"));
            dialogos::Completar(f->EdtImporte, QStringLiteral("10"));
            f->SpnMeses->setValue(3);
            f->DtpFecha->setDate(QDate(2027, 1, 31));
            QTest::keyClick(f, Qt::Key_F2);
        });
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteCreditoMultiple"))();
    EXPECT_EQ(columna(QStringLiteral("SELECT DATE(Fecha) FROM Facturas WHERE Concepto = 'Cuota' "
                                     "ORDER BY Id_Comprobante")),
        QStringList({ "2027-01-31", "2027-02-28", "2027-03-31" }));

    // "Mo&vimiento": pesos to dollars.
    elegirEmpresa("C40", QStringLiteral("Desde la Cta.Cte "), [&] {
        elegirEmpresa("D44", QStringLiteral("Hasta la Cta.Cte "), [&] {
            AlMostrarse<TFrmCtaCteMovimientoEntreCtas>([&](TFrmCtaCteMovimientoEntreCtas *f) {
                EXPECT_EQ(f->EdtNombreHacia->text(), QStringLiteral("Dolares SA"));
                dialogos::Completar(f->EdtConcepto, QStringLiteral("Traspaso"));
                dialogos::Completar(f->EdtImporte, QStringLiteral("2500"));
                // The converted amount is already up to date while typing, before F2: 2500 / 1000
                // = 2.5.
                EXPECT_EQ(f->VImporteHacia, imp("2.5"));
                QTest::keyClick(f, Qt::Key_F2);
            });
        });
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteMovimiento"))();
    // Filtered by concept because the rows of the earlier movements are still in the ledger.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, "
                                     "ROUND(Importe, 2)) FROM CCEmpre WHERE Concepto = 'Traspaso' "
                                     "ORDER BY Id_CCEmpre")),
        QStringList({ "112|40|-2500.00", "111|44|2.50" }));
    EXPECT_EQ(guion.textos(), QStringList());
}

} // namespace
} // namespace pruebas
