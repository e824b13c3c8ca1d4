/*
 * Tests the dialog that asks for a decimal number, opened by PedirValor with a title, a flag that
 * lifts the limit and the value by reference. The steps given to AlMostrarse run while PedirValor
 * is waiting; after it returns, the tests check the result and the value, and the first test also
 * the messages shown. Typed text uses a comma for decimals and dots for thousands, but a single
 * dot without a comma is read as the decimal point.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/kzwindows.h"
#include "platform/gradientpanel.h"
#include "tests/support/msjguion.h"

#include <QLineEdit>
#include <QPushButton>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

using FrmFloatDlg = dialogos::DialogoTest;

TEST_F(FrmFloatDlg, LimiteDeValores)
{
    struct Caso
    {
        const char *nombre;
        bool sinLimite;
        QString tecleado;
        TModalResult resultado;
        double valor;
        QStringList mensajes;
    };
    const QString fuera = QStringLiteral("El valor debe estar entre 0 y 1E18.");
    // The long number is 2 followed by 18 zeros, twice the limit: refused with one message when
    // the limit applies, returned as 2e18 when it does not.
    const Caso casos[] = {
        // The minus key does nothing with the limit: -3,5 is typed as 3,5.
        { "con límite el signo menos no entra", false, "-3,5", QMessageBox::Ok, 3.5, {} },
        { "sin límite acepta negativos", true, "-3,5", QMessageBox::Ok, -3.5, {} },
        { "agrupación de miles", false, "1.234.567,89", QMessageBox::Ok, 1234567.89, {} },
        { "punto decimal solo", false, "12.5", QMessageBox::Ok, 12.5, {} },
        { "vacío es cero", false, "", QMessageBox::Ok, 0, {} },
        { "más de 1E18 no se acepta", false, "2000000000000000000", QMessageBox::Cancel, 7,
            { fuera } },
        { "sin límite pasa 1E18", true, "2000000000000000000", QMessageBox::Ok, 2e18, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        AlMostrarse<TFrmFloatDlg>([&c](TFrmFloatDlg *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Valor"));
            dlg->JvCalcEdit->setFocus();
            // The focus comes first because gaining it changes the text shown from the display
            // format to the editing one.
            dlg->JvCalcEdit->selectAll();
            // Typing an empty string would leave the 7 in place, so the selected text is deleted
            // instead.
            if (c.tecleado.isEmpty())
                QTest::keyClick(dlg->JvCalcEdit, Qt::Key_Delete);
            else
                Escribir(dlg->JvCalcEdit, c.tecleado);
            QTest::keyClick(dlg->JvCalcEdit, Qt::Key_F2);
            // A refused value keeps the dialog open.
            if (dlg->isVisible())
                QTest::keyClick(dlg->JvCalcEdit, Qt::Key_Escape);
        });
        // No accepted case yields 7, so finding it afterwards means the variable was left alone.
        double valor = 7;
        EXPECT_EQ(PedirValor(QString(), c.sinLimite, valor), c.resultado);
        EXPECT_DOUBLE_EQ(valor, c.valor);
        EXPECT_EQ(guion.textos(), c.mensajes);
    }
}

TEST_F(FrmFloatDlg, MuestraElFormatoYLosColoresDelTema)
{
    AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Precio"));
        EXPECT_EQ(dlg->JvGradient->startColor(), ColorTemaInicio());
        EXPECT_EQ(dlg->JvGradient->endColor(), ColorTemaFin());
        // Without the focus the value shows in the display format; with it, as typed.
        dlg->BtnAceptar->setFocus();
        // The display groups thousands and rounds to two decimals, while the editing text keeps
        // all four, so leaving the box and coming back loses no digits.
        EXPECT_EQ(dlg->JvCalcEdit->text(), QStringLiteral("1.234,57"));
        dlg->JvCalcEdit->setFocus();
        EXPECT_EQ(dlg->JvCalcEdit->text(), QStringLiteral("1234,5678"));
        dlg->BtnCancelar->click();
    });
    double valor = 1234.5678;
    EXPECT_EQ(PedirValor(QStringLiteral("Precio"), false, valor), QMessageBox::Cancel);
    EXPECT_DOUBLE_EQ(valor, 1234.5678);
}

} // namespace
