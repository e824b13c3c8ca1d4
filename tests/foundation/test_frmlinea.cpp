/*
 * Tests the dialog that asks for one line of text. PedirLinea opens it without an owner;
 * PedirLineaLargo also takes a maximum length and uses the window in FrmPropietarioDialogos as
 * parent. Both receive the text by reference and change it only when the dialog is accepted. As
 * the calls wait for the dialog to close, the steps to carry out on it are given to AlMostrarse
 * beforehand.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmlinea.h"
#include "foundation/frmpropietariodialogos.h"
#include "tests/support/msjguion.h"

#include <QLineEdit>
#include <QPushButton>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

using FrmLinea = dialogos::DialogoTest;

TEST_F(FrmLinea, EscribeAcentosYDevuelveSoloConAceptar)
{
    struct Caso
    {
        const char *nombre;
        int tecla; // 0: the accept button
        TModalResult resultado;
        QString texto;
    };
    const Caso casos[] = {
        { "Enter acepta", Qt::Key_Return, QMessageBox::Ok, QStringLiteral("Peña Ñandú Güemes") },
        { "F2 acepta", Qt::Key_F2, QMessageBox::Ok, QStringLiteral("Peña Ñandú Güemes") },
        { "el botón acepta", 0, QMessageBox::Ok, QStringLiteral("Peña Ñandú Güemes") },
        { "Esc cancela", Qt::Key_Escape, QMessageBox::Cancel, QStringLiteral("viejo") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The switch is set again for each case, so the check after the call shows that the dialog
        // turned it off only while it was open.
        ActivarEnterComoTab();
        AlMostrarse<TFrmLinea>([&c](TFrmLinea *dlg) {
            EXPECT_FALSE(EnterComoTabActivo());
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nombre"));
            EXPECT_EQ(dlg->EditLinea->text(), QStringLiteral("viejo"));
            dlg->EditLinea->selectAll();
            Escribir(dlg->EditLinea, QStringLiteral("Peña Ñandú Güemes"));
            if (c.tecla == 0)
                dlg->BtnAceptar->click();
            else
                QTest::keyClick(dlg->EditLinea, Qt::Key(c.tecla));
        });
        QString texto = QStringLiteral("viejo");
        EXPECT_EQ(PedirLinea(QStringLiteral("Nombre"), texto, false), c.resultado);
        EXPECT_EQ(texto, c.texto);
        EXPECT_TRUE(EnterComoTabActivo());
    }
}

// With the last argument true the text is required: the cancel button is hidden, and all three
// ways of accepting a blank text give the same error and keep the dialog open. Escape still leaves
// with Cancel and the previous text.
TEST_F(FrmLinea, ObligatorioEnBlancoNoSeAcepta)
{
    for (const int tecla : { 0, int(Qt::Key_Return), int(Qt::Key_F2) }) {
        SCOPED_TRACE(tecla);
        MsjGuion guion;
        AlMostrarse<TFrmLinea>([tecla, &guion](TFrmLinea *dlg) {
            EXPECT_TRUE(dlg->Obl);
            EXPECT_FALSE(dlg->BtnCancelar->isVisible());
            EXPECT_TRUE(dlg->BtnAceptar->isVisible());
            // Three spaces, not an empty text: blanks alone do not count as something written.
            dlg->EditLinea->setText(QStringLiteral("   "));
            if (tecla == 0)
                dlg->BtnAceptar->click();
            else
                QTest::keyClick(dlg->EditLinea, Qt::Key(tecla));
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(guion.textos(),
                QStringList { QStringLiteral("El texto ingresado es Incorrecto.") });
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            // Esc still cancels.
            QTest::keyClick(dlg->EditLinea, Qt::Key_Escape);
        });
        QString texto = QStringLiteral("previo");
        EXPECT_EQ(PedirLineaLargo(QString(), texto, 0, true), QMessageBox::Cancel);
        EXPECT_EQ(texto, QStringLiteral("previo"));
    }

    // Something written is accepted.
    AlMostrarse<TFrmLinea>([](TFrmLinea *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Titulo"));
        dlg->EditLinea->clear();
        Escribir(dlg->EditLinea, QStringLiteral(" x "));
        QTest::keyClick(dlg->EditLinea, Qt::Key_Enter);
    });
    QString texto;
    EXPECT_EQ(PedirLineaLargo(QString(), texto, 0, true), QMessageBox::Ok);
    // The surrounding spaces come back untouched; they are ignored only when deciding whether the
    // text is blank.
    EXPECT_EQ(texto, QStringLiteral(" x "));
}

TEST_F(FrmLinea, AnchoYLargoSegunElMaximo)
{
    struct Caso
    {
        int largo;
        int anchoForm;
        int largoEdit;
    };
    // 0 keeps the form as designed and the default of 100 characters.
    const Caso casos[] = { { 10, 220, 10 }, { 27, 220, 27 }, { 28, 224, 28 }, { 40, 320, 40 },
        { 68, 544, 68 }, { 69, 560, 69 }, { 0, 560, 100 } };
    QWidget dueno;
    FrmPropietarioDialogos = &dueno;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.largo);
        AlMostrarse<TFrmLinea>([&c, &dueno](TFrmLinea *dlg) {
            EXPECT_EQ(dlg->parentWidget(), &dueno);
            EXPECT_EQ(dlg->width(), c.anchoForm);
            EXPECT_EQ(dlg->EditLinea->width(), c.anchoForm - 35);
            EXPECT_EQ(dlg->EditLinea->maxLength(), c.largoEdit);
            dlg->EditLinea->clear();
            // 120 letters are more than any of the limits, so the size of the returned text is the
            // limit itself.
            Escribir(dlg->EditLinea, QString(120, u'a'));
            QTest::keyClick(dlg->EditLinea, Qt::Key_F2);
        });
        QString texto;
        EXPECT_EQ(PedirLineaLargo(QStringLiteral("Código"), texto, quint8(c.largo), false),
            QMessageBox::Ok);
        EXPECT_EQ(texto.size(), c.largoEdit);
    }
    // The plain routine has no owner.
    AlMostrarse<TFrmLinea>([](TFrmLinea *dlg) {
        EXPECT_EQ(dlg->parentWidget(), nullptr);
        dlg->reject();
    });
    QString texto;
    // FrmPropietarioDialogos still points to dueno here, so the missing parent shows that
    // PedirLinea does not look at it.
    PedirLinea(QString(), texto, false);
}

} // namespace
