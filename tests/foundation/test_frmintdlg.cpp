/*
 * Tests the whole number dialog, which PedirEntero opens for 32-bit values and PedirEnteroLargo
 * for 64-bit ones, and tests its spin edit alone as well. AlMostrarse receives the user's steps
 * before each call, and the value is checked after it. FrmPropietarioDialogos is shared state: it
 * decides the parent of the next dialog and becomes null by itself when that window is destroyed.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmpropietariodialogos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <limits>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

using FrmIntDlg = dialogos::DialogoTest;

// Replaces the spin edit's text as the user would: select all, type.
void TeclearValor(TFrmIntDlg *dlg, const QString &texto)
{
    // The line edit is an inner child of the spin edit, so it is found by type. Selecting
    // everything first makes the typed text replace the old number instead of joining it.
    QLineEdit *edit = dlg->JvSpnEditCant->findChild<QLineEdit *>();
    edit->selectAll();
    Escribir(edit, texto);
}

TEST_F(FrmIntDlg, EnterYF2AceptanEscCancela)
{
    struct Caso
    {
        const char *nombre;
        QString tecleado; // empty: the value as shown
        int tecla; // 0: the accept button
        TModalResult resultado;
        qint32 valor;
    };
    // A key of -1 stands for the cancel button. Both cancelled cases type a number first, so
    // getting 5 back shows that the typed text was dropped.
    const Caso casos[] = {
        { "Esc deja el valor", "77", Qt::Key_Escape, QMessageBox::Cancel, 5 },
        { "Enter devuelve el valor mostrado", "", Qt::Key_Return, QMessageBox::Ok, 5 },
        { "Enter devuelve lo tecleado", "42", Qt::Key_Return, QMessageBox::Ok, 42 },
        { "F2 acepta", "-17", Qt::Key_F2, QMessageBox::Ok, -17 },
        { "el botón acepta", "1234", 0, QMessageBox::Ok, 1234 },
        { "el botón Cancelar", "9", -1, QMessageBox::Cancel, 5 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarse<TFrmIntDlg>([&c](TFrmIntDlg *dlg) {
            EXPECT_EQ(dlg->JvSpnEditCant->value(), 5);
            // Enter has to accept here, so it must not act as Tab while the dialog is open.
            EXPECT_FALSE(EnterComoTabActivo());
            if (!c.tecleado.isEmpty())
                TeclearValor(dlg, c.tecleado);
            if (c.tecla == 0)
                dlg->BtnAceptar->click();
            else if (c.tecla == -1)
                dlg->BtnCancelar->click();
            else
                QTest::keyClick(dlg->JvSpnEditCant->findChild<QLineEdit *>(), Qt::Key(c.tecla));
        });
        qint32 valor = 5;
        EXPECT_EQ(PedirEntero(QStringLiteral("Cantidad"), valor), c.resultado);
        EXPECT_EQ(valor, c.valor);
    }
}

TEST_F(FrmIntDlg, EnteroLargoTomaLosSesentaYCuatroBits)
{
    AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *dlg) {
        // This number is above 2147483647, so passing through 32 bits anywhere would change it.
        EXPECT_EQ(dlg->JvSpnEditCant->value(), 30000000001LL);
        TeclearValor(dlg, QStringLiteral("9223372036854775807"));
        QTest::keyClick(dlg->JvSpnEditCant->findChild<QLineEdit *>(), Qt::Key_Enter);
    });
    qint64 valor = 30000000001LL;
    EXPECT_EQ(PedirEnteroLargo(QStringLiteral("Id"), valor), QMessageBox::Ok);
    EXPECT_EQ(valor, std::numeric_limits<qint64>::max());

    // The spin arrows stop at the end of the range instead of wrapping round.
    TSpinEdit64 spin;
    spin.setValue(std::numeric_limits<qint64>::max() - 1);
    // One below the maximum plus five would overflow a qint64; the value must stop at the maximum.
    spin.stepBy(5);
    EXPECT_EQ(spin.value(), std::numeric_limits<qint64>::max());
    // Narrowing the range pulls the current value in to the nearest end, here 2147483647.
    spin.setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(spin.value(), std::numeric_limits<qint32>::max());
    QString fuera = QStringLiteral("99999999999");
    int pos = 0;
    // A number beyond the range is only Intermediate, as the user may still shorten it; a letter
    // can never become valid and is refused at once.
    EXPECT_EQ(spin.validate(fuera, pos), QValidator::Intermediate);
    QString letras = QStringLiteral("12a");
    EXPECT_EQ(spin.validate(letras, pos), QValidator::Invalid);
}

TEST_F(FrmIntDlg, TituloDuenoYTeclaEnterRestaurada)
{
    QWidget dueno;
    FrmPropietarioDialogos = &dueno;
    // Turned on before the call so that the check after it can tell a restored switch from one
    // that was merely left off.
    ActivarEnterComoTab();
    AlMostrarse<TFrmIntDlg>([&dueno](TFrmIntDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Titulo"));
        EXPECT_EQ(dlg->parentWidget(), &dueno);
        EXPECT_EQ(dlg->windowType(), Qt::Tool);
        EXPECT_FALSE(EnterComoTabActivo());
        EXPECT_TRUE(dlg->TimerFront->isActive());
        EXPECT_EQ(dlg->TimerFront->interval(), 4000);
        EXPECT_EQ(dlg->BtnAceptar->text(), QStringLiteral("&Aceptar [F2]"));
        EXPECT_EQ(dlg->BtnCancelar->text(), QStringLiteral("&Cancelar"));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    qint32 valor = 1;
    // An empty title makes the dialog use its own, "Titulo".
    EXPECT_EQ(PedirEntero(QString(), valor), QMessageBox::Cancel);
    EXPECT_TRUE(EnterComoTabActivo());

    // Once the owner form is gone the dialogs are created without owner.
    {
        // The widget is destroyed at the closing brace while the pointer still refers to it, and
        // the pointer must then read as null.
        QWidget temporal;
        FrmPropietarioDialogos = &temporal;
    }
    EXPECT_EQ(FrmPropietarioDialogos.data(), nullptr);
    AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *dlg) {
        EXPECT_EQ(dlg->parentWidget(), nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Cantidad"));
        dlg->reject();
    });
    EXPECT_EQ(PedirEntero(QStringLiteral("Cantidad"), valor), QMessageBox::Cancel);

    // An owner closed while its dialog is open takes the dialog with it: Cancel, value untouched.
    auto *efimero = new QWidget;
    FrmPropietarioDialogos = efimero;
    AlMostrarse<TFrmIntDlg>([efimero](TFrmIntDlg *dlg) {
        EXPECT_EQ(dlg->parentWidget(), efimero);
        delete efimero;
    });
    valor = 3;
    EXPECT_EQ(PedirEntero(QStringLiteral("Cantidad"), valor), QMessageBox::Cancel);
    EXPECT_EQ(valor, 3);
}

} // namespace
