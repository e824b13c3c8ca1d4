// "Plan de Cuentas" driven as a user would, offscreen: the model chart offered for an empty
// chart, accounts and sub-accounts added, saved and deleted, and the picker of accounts.

#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "platform/db/query.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// The unnamed namespace keeps it local to this file, so an equal helper in another test does not
// clash with it.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

class FrmPlanDeCuentasTest : public ContabTest
{
protected:
    // A failed ASSERT in the base SetUp returns from that function alone. Without the check, the
    // fiscal year would be activated on a database that may not be ready.
    void SetUp() override
    {
        ContabTest::SetUp();
        if (!HasFatalFailure())
            activarEjercicio();
    }
    // Asks for state 20 because a deleted account keeps its row and its code with state 22.
    qint64 idDe(const char *codigo)
    {
        return entero(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = "
                                     "'%1' AND Estado = 20")
                          .arg(QLatin1String(codigo)));
    }
    // Moves both the dataset and the tree to the account, so that the buttons find the same one
    // whichever of the two they read. A failed ASSERT returns just from here and the calling test
    // goes on.
    static void pararEn(TFrmContabPlanDeCuentasABM *f, qint64 id)
    {
        ASSERT_TRUE(f->MyQPCuentas->locate(QStringLiteral("Id_CuentaContab"), id));
        // Each tree item carries its account's id in UserRole, so it is found by id and not by its
        // text, which mixes code and description.
        for (QTreeWidgetItemIterator it(f->Arbol); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toLongLong() == id)
                f->Arbol->setCurrentItem(*it);
    }
};

TEST_F(FrmPlanDeCuentasTest, AnEmptyChartDeclinedStartsFromTheFirstCode)
{
    MsjGuion guion;
    // Prepared before the window opens, because the question about the model chart comes before
    // anything the user does in it.
    guion.responderNo();
    AlMostrarse<TFrmContabPlanDeCuentasABM>([](TFrmContabPlanDeCuentasABM *f) {
        EXPECT_EQ(f->MyQPCuentas->recordCount(), 0);
        EXPECT_FALSE(f->PnlCodDesc->isEnabled());
        // With no account to take a position from, the new one gets the first code of the first
        // level, and it accepts entries by default.
        clic(f->BtnAgregar);
        EXPECT_TRUE(f->PnlCodDesc->isEnabled());
        EXPECT_EQ(f->EdtCuenta->displayText(), "1.0.0/00/000");
        EXPECT_TRUE(f->ChkImputable->isChecked());
        // No description: refused, nothing saved.
        clic(f->BtnGrabar);
        EXPECT_TRUE(f->BtnGrabar->isEnabled());
        // The refused save left the form in edit, so completing the description and saving again
        // is enough.
        Completar(f->EdtDescripcion, QStringLiteral("ACTIVO"));
        clic(f->BtnGrabar);
        EXPECT_EQ(f->Arbol->topLevelItemCount(), 1);
        EXPECT_EQ(f->Arbol->topLevelItem(0)->text(0), "1.0.0/00/000 ACTIVO");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint64 id = 0;
    // Esc gives Cancel to the caller, yet the account saved before it stays in the table.
    EXPECT_EQ(MostrarPlanDeCuentas(id), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        (QStringList { "No se encuentra un Plan de Cuentas establecido, \ndesea generarlo a partir "
                       "de un modelo preestablecido?",
            "Debe completar descripción de la Cuenta" }));
    // The code is stored without the separators of the mask: 1.0.0/00/000 becomes 10000000.
    EXPECT_EQ(columna("SELECT CONCAT(Codigo, ':', Descripcion, ':', Imputable) FROM ContabCuentas"),
        QStringList { "10000000:ACTIVO:1" });
}

TEST_F(FrmPlanDeCuentasTest, SiblingsSubAccountsAndTheRefusedDelete)
{
    MsjGuion guion;
    guion.responderSi(); // the model chart
    AlMostrarse<TFrmContabPlanDeCuentasABM>([this](TFrmContabPlanDeCuentasABM *f) {
        // The model chart has 211 accounts under 4 roots. Its codes have seven digits, so 1110103
        // is shown as 1.1.1/01/03.
        EXPECT_EQ(f->MyQPCuentas->recordCount(), 211);
        EXPECT_EQ(f->Arbol->topLevelItemCount(), 4);
        // A sibling of "Caja Central" skips the taken 1110102.
        pararEn(f, idDe("1110101"));
        // Adds at the same level as the current account: from 1110101 the next code is 1110102,
        // which is taken, so 1110103 is offered.
        clic(f->BtnAgregar);
        EXPECT_EQ(f->EdtCuenta->displayText(), "1.1.1/01/03");
        Completar(f->EdtDescripcion, QStringLiteral("Caja Chica"));
        clic(f->BtnGrabar);
        // A sub-account of "INVERSIONES EN ACCIONES".
        pararEn(f, idDe("1120100"));
        // Adds one level below: the child of 1120100 gets its number in the last pair of digits,
        // which gives 1120102.
        clic(f->BtnAgregarSub);
        EXPECT_EQ(f->EdtCuenta->displayText(), "1.1.2/01/02");
        Completar(f->EdtDescripcion, QStringLiteral("Acciones propias"));
        clic(f->BtnGrabar);
        // Below the last level: refused.
        pararEn(f, idDe("1110101"));
        // 1110101 already uses the last pair of digits, so there is no level left to hold a child.
        clic(f->BtnAgregarSub);
        // "CAJAS" has sub-accounts: not deleted; "Caja Chica" is.
        pararEn(f, idDe("1110100"));
        clic(f->BtnElimina);
        pararEn(f, idDe("1110103"));
        // The new account has neither children nor entries, so the form asks first and then
        // deletes it.
        clic(f->BtnElimina);
        pararEn(f, idDe("1110101"));
        // Accepts with "Caja Central" current, which is the id the caller receives.
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Queued after the answer for the model chart, in the order the questions appear. Both have to
    // be set before the call below, which runs the whole dialog.
    guion.responderSi(); // the deletion
    qint64 id = 0;
    EXPECT_EQ(MostrarPlanDeCuentas(id), QMessageBox::Ok);
    // Skips the question about the model chart, whose text the previous test compares.
    EXPECT_EQ(guion.textos().mid(1),
        (QStringList { "Se ha alcanzado cantidad máxima de niveles",
            "La Cuenta : CAJAS, posee SubCuentas o Asientos: no se puede eliminar.",
            "Seguro de eliminar la Cuenta : Caja Chica" }));
    // Ids above 211 are the accounts added after the model chart. The deleted one is still there
    // with state 22, and each keeps its parent in the fourth level's column while the fifth stays
    // NULL.
    EXPECT_EQ(columna("SELECT CONCAT_WS(':', Codigo, Descripcion, Imputable, Estado, "
                      "GetCodigoCuentaContab(Id_CCPadre4), IFNULL(Id_CCPadre5, '-')) FROM "
                      "ContabCuentas WHERE Id_CuentaContab > 211 ORDER BY Id_CuentaContab"),
        (QStringList {
            "1110103:Caja Chica:1:22:1110100:-", "1120102:Acciones propias:1:20:1120100:-" }))
        << "ni la cuenta padre ni la subcuenta pierden su lugar";
    // The parent keeps its flag.
    EXPECT_EQ(entero("SELECT Imputable FROM ContabCuentas WHERE Codigo = '1120100'"), 0);
    EXPECT_EQ(id, idDe("1110101"));
}

TEST_F(FrmPlanDeCuentasTest, ThePickerRefusesANonImputableAccountAndCancelKeepsTheId)
{
    {
        // In a block of its own, so that messages from generating the chart do not end up in the
        // list compared below.
        MsjGuion guion;
        ASSERT_TRUE(GenerarPlanDeCuentasModelo());
    }
    MsjGuion guion;
    const qint64 cajas = idDe("1110100");
    const qint64 central = idDe("1110101");
    AlMostrarse<TFrmContabPlanDeCuentasABM>([&](TFrmContabPlanDeCuentasABM *f) {
        EXPECT_EQ(f->windowTitle(), "Elija la cuenta");
        EXPECT_TRUE(f->ChkSoloImputables->isChecked());
        // Asked relative to the form, so the answer depends on the panel and the widgets between
        // them.
        EXPECT_FALSE(f->PnlCodDesc->isVisibleTo(f));
        // The button offers the tree, so the picker opens on the list.
        EXPECT_EQ(f->BtnDetalle->text(), "Arbol [F4]");
        // The expected number is counted in the table, so the test holds if the model chart
        // changes.
        EXPECT_EQ(f->MyQPCuentas->recordCount(),
            entero("SELECT COUNT(*) FROM ContabCuentas WHERE Imputable"));
        // Unchecking and searching lists "CAJAS" too, but it still cannot be chosen.
        f->ChkSoloImputables->setChecked(false);
        Completar(f->EdtBuscaDescrip, QStringLiteral("CAJA"));
        f->EdtBuscaDescrip->setFocus();
        QTest::keyClick(f->EdtBuscaDescrip, Qt::Key_Return);
        EXPECT_EQ(f->MyQPCuentas->recordCount(), 4);
        ASSERT_TRUE(f->MyQPCuentas->locate(QStringLiteral("Id_CuentaContab"), cajas));
        // F2 on "CAJAS" shows the message and leaves the picker open, so another account can be
        // tried.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        ASSERT_TRUE(f->MyQPCuentas->locate(QStringLiteral("Id_CuentaContab"), central));
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint64 id = 0;
    EXPECT_EQ(SeleccionarCuentaImputable("Elija la cuenta", id, true), QMessageBox::Ok);
    // The id comes from the second F2; the refused account does not reach the caller.
    EXPECT_EQ(id, central);
    EXPECT_EQ(guion.textos(), QStringList { "Debe seleccionar solo cuentas imputables." });

    // A wildcard typed in the search is text.
    AlMostrarse<TFrmContabPlanDeCuentasABM>([&](TFrmContabPlanDeCuentasABM *f) {
        Completar(f->EdtBuscaDescrip, QStringLiteral("%"));
        f->EdtBuscaDescrip->setFocus();
        QTest::keyClick(f->EdtBuscaDescrip, Qt::Key_Return);
        // Used as a pattern, "%" would match any description and list accounts; taken as text it
        // matches none.
        EXPECT_EQ(f->MyQPCuentas->recordCount(), 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(SeleccionarCuentaImputable({}, id, true), QMessageBox::Cancel);
    // The variable still held the account of the first pick, and Cancel left it untouched.
    EXPECT_EQ(id, central);
}

TEST_F(FrmPlanDeCuentasTest, AnAccountOpenElsewhereIsNotOpenedAgain)
{
    {
        MsjGuion guion;
        ASSERT_TRUE(GenerarPlanDeCuentasModelo());
    }
    const qint64 central = idDe("1110101");
    MsjGuion guion;
    // Starts as Ok, so the Cancel expected at the end has to come from the inner call.
    TModalResult interno = QMessageBox::Ok;
    AlMostrarse<TFrmContabPlanDeCuentasABM>([&](TFrmContabPlanDeCuentasABM *f) {
        // The window opens on the account passed in, which is the one the inner call asks for
        // again.
        EXPECT_EQ(f->IdActual(), central);
        qint64 otra = central;
        // Made while the outer window is still open on the same account. It returns at once with
        // the message, so no handler is registered for a second window.
        interno = SeleccionarCuentaImputable({}, otra, true);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint64 id = central;
    // The Cancel here comes from Esc in the outer window, while the inner one is the refusal
    // itself.
    EXPECT_EQ(MostrarPlanDeCuentas(id), QMessageBox::Cancel);
    EXPECT_EQ(interno, QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(), QStringList { "La Cuenta, ya se encuentra abierta" });
}

} // namespace
} // namespace pruebas
