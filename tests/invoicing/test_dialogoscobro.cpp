// The change calculator and the payment-mode chooser, driven as the operator does.

#include "invoicing/pantalla/frmdlgvuelto.h"
#include "invoicing/pantalla/frmmodopago.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "vouchers/pantalla/editimporte.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pruebas {
namespace {

// Both tests open a real modal dialog. A handler registered beforehand runs once the dialog shows,
// inspects it and presses keys until it closes; only then does the blocking call return, and its
// result and output values are compared with the case.
class DialogosCobroTest : public dialogos::DialogoTest
{
};

TEST_F(DialogosCobroTest, ElVueltoAceptaSoloLoQueCubreElTotalCuandoSeLoExige)
{
    struct Caso
    {
        const char *que;
        // When true, the amount received must cover the total before the accept button is enabled;
        // when false, a partial payment is accepted and the change is negative.
        bool superior;
        const char *aCobrar;
        const char *recibido;
        bool habilitado; // "&Aceptar [F2]" once typed
        const char *vuelto;
        const char *aCobrarFinal;
        const char *efectivo;
    };
    // Returned amounts are cut, not rounded: 12.345 becomes 12.34 and 10.999 becomes 10.99. The
    // change shown for the partial payment fits the uncut figure: 10.999 - 50 = -39.001, shown as
    // -39,00.
    const Caso casos[] = {
        { "justo: vuelto 0", true, "100", "100", true, "0,00", "100", "100" },
        { "de más, cortado a 2 decimales", true, "12.345", "20", true, "7,66", "12.34", "20" },
        { "pago parcial sin exigirlo", false, "50", "10,999", true, "-39,00", "10.99", "10.99" },
        // Short of the total when it must cover it: the button stays off and F2 does nothing;
        // the operator completes the amount.
        { "corto con la exigencia", true, "100", "90", false, "-10,00", "100", "100" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Built anew for each case, because the call writes the cut total back into aCobrar.
        TImporte aCobrar = imp(c.aCobrar), efectivo;
        // Registered before CalcularVuelto, which does not return until the dialog closes.
        dialogos::AlMostrarse<TFrmDlgVuelto>([&c](TFrmDlgVuelto *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Calculo de Importe Vuelto"));
            EXPECT_EQ(d->JvLblDivVuelto->text(), QStringLiteral("U$S"));
            EXPECT_FALSE(d->BtnCancelar->isVisible());
            // The operator can type the amount at once, without clicking first.
            EXPECT_EQ(QApplication::focusWidget(), d->JvCalcEdtImporteRecibido);
            dialogos::Escribir(d->JvCalcEdtImporteRecibido, QString::fromLatin1(c.recibido));
            EXPECT_EQ(d->BitBtnXPAceptar->isEnabled(), c.habilitado);
            EXPECT_EQ(d->cxCrEdtImpVuelto->text(), QString::fromLatin1(c.vuelto));
            // Esc is no way out.
            QTest::keyClick(d->JvCalcEdtImporteRecibido, Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d->JvCalcEdtImporteRecibido, Qt::Key_F2);
            // F2 left the dialog open, so 100 replaces the 90 and Enter accepts it. This is why
            // the case expects 100 as cash, and without it the call would not return.
            if (!c.habilitado) {
                EXPECT_TRUE(d->isVisible());
                dialogos::Reemplazar(d->JvCalcEdtImporteRecibido, QStringLiteral("100"));
                QTest::keyClick(d->JvCalcEdtImporteRecibido, Qt::Key_Return);
            }
        });
        EXPECT_EQ(
            CalcularVuelto(QStringLiteral("U$S"), c.superior, aCobrar, efectivo), QMessageBox::Ok);
        EXPECT_EQ(aCobrar, imp(c.aCobrarFinal));
        EXPECT_EQ(efectivo, imp(c.efectivo));
    }
}

TEST_F(DialogosCobroTest, ElModoDePagoOfreceLosModosPermitidos)
{
    struct Caso
    {
        const char *que;
        // The modes offered. An empty set enables the three buttons, and 5 enables the combined
        // one, which still answers 4.
        SetOfByte modos;
        bool ctaCte, combinado, contado;
        const char *foco; // the button with the focus
        int tecla;
        // The mode returned: F2 gives 2, F3 gives 4 and F4 gives 1.
        quint8 modo;
    };
    const Caso casos[] = {
        { "todos", { 1, 2, 4 }, true, true, true, "BitBtnXPCtaCte", Qt::Key_F2, 2 },
        { "sin cuenta corriente", { 1, 4 }, false, true, true, "BitBtnXPContado", Qt::Key_F4, 1 },
        { "el 5 es combinado", { 5 }, false, true, false, nullptr, Qt::Key_F3, 4 },
        { "vacío: todos", {}, true, true, true, "BitBtnXPCtaCte", Qt::Key_F3, 4 },
        // A key of a disabled button does nothing; the form stays until a mode is chosen.
        { "tecla deshabilitada", { 1 }, false, false, true, "BitBtnXPContado", Qt::Key_F2, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        dialogos::AlMostrarse<TFrmModoPago>([&c](TFrmModoPago *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione forma de pago"));
            // Just the fixed beginning is compared; what follows it is left open.
            EXPECT_TRUE(
                f->BitBtnXPContado->text().startsWith(QStringLiteral("Pago Total C&ontado en ")));
            EXPECT_EQ(f->BitBtnXPCtaCte->isEnabled(), c.ctaCte);
            EXPECT_EQ(f->BitBtnXPCombinado->isEnabled(), c.combinado);
            EXPECT_EQ(f->BitBtnXPContado->isEnabled(), c.contado);
            // A null name means the case does not check the focus.
            if (c.foco) {
                EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco));
            }
            QTest::keyClick(f, Qt::Key_Escape); // no cancel
            EXPECT_TRUE(f->isVisible());
            QTest::keyClick(f, Qt::Key(c.tecla));
            // Reached with the form still open when the case's key belongs to a disabled button.
            // F4 then picks cash, so the last case ends with 1 and the call can return.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_F4);
        });
        EXPECT_EQ(SeleccionarModoPago(c.modos), c.modo);
    }

    // Closed by the system, with no button pressed: no mode.
    dialogos::AlMostrarse<TFrmModoPago>([](TFrmModoPago *f) { f->reject(); });
    EXPECT_EQ(SeleccionarModoPago({ 1, 4 }), ModosPagoVenta::Ninguno);
}

} // namespace
} // namespace pruebas
