// The voucher kinds and states dialog: which groups it enables for the types it is given, and
// what it returns from selected or highlighted rows.

#include "comprobantes_prueba.h"

#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using dialogos::AlMostrarse;

namespace {

using FrmTiposEstadosTest = pruebas::ComprobantesTest;

QList<QRadioButton *> grupos(TFrmComprobantesTiposEstados *f)
{
    return { f->RdBtnDeVentas, f->RdBtnDeCompras, f->RdBtnRetenciones, f->RdBtnDePagos,
        f->RdBtnDeCobros, f->RdBtnInternos, f->RdBtnTodos };
}

// Row whose Qt::UserRole data holds the code, or -1 when the list lacks it. Tests of absence rely
// on the -1; callers that pass the result to item() need the code to be listed, since item(-1) is
// null.
int fila(QListWidget *l, int codigo)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toInt() == codigo)
            return i;
    return -1;
}

} // namespace

// Two openings: first with the sales types, then with an empty set, which restricts nothing and so
// leaves all groups enabled.
TEST_F(FrmTiposEstadosTest, GroupsAreEnabledByTheTypesGiven)
{
    SetOfByte tipos = TiposVentas;
    SetOfByte estados;
    AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *f) {
        for (QRadioButton *b : grupos(f))
            EXPECT_EQ(b->isEnabled(), b == f->RdBtnDeVentas) << b->objectName().toStdString();
        EXPECT_TRUE(f->RdBtnDeVentas->isChecked());
        for (int i = 0; i < f->DBGridTipos->count(); ++i)
            EXPECT_TRUE(TiposVentas.contiene(f->DBGridTipos->item(i)->data(Qt::UserRole).toInt()));
        // A key of a disabled group does nothing.
        const int antes = f->DBGridTipos->count();
        QTest::keyClick(f, Qt::Key_F5);
        EXPECT_EQ(f->DBGridTipos->count(), antes);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Cancel must leave the caller's set as it was, which the next check confirms.
    EXPECT_EQ(
        SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true), QMessageBox::Cancel);
    EXPECT_EQ(tipos, TiposVentas);

    tipos = SetOfByte {};
    AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *f) {
        for (QRadioButton *b : grupos(f))
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(f->RdBtnTodos->isChecked());
        // F4 lists the sales types.
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(f->RdBtnDeVentas->isChecked());
        EXPECT_GE(fila(f->DBGridTipos, 13), 0);
        EXPECT_LT(fila(f->DBGridTipos, 5), 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true);
}

// Both sets are passed in as the choice offered and come back holding the choice made, so tipos is
// filled again before each later call.
TEST_F(FrmTiposEstadosTest, WhatComesBackFromSelectedAndHighlightedRows)
{
    SetOfByte tipos = TiposVentas;
    SetOfByte estados { 20 };
    // Nothing selected: the highlighted type and state.
    int estadoResaltado = -1;
    AlMostrarse<TFrmComprobantesTiposEstados>([&](TFrmComprobantesTiposEstados *f) {
        // NoUpdate moves the current row without selecting it. That gives a highlighted row with
        // an empty selection, the case under test.
        f->DBGridTipos->setCurrentRow(fila(f->DBGridTipos, 13), QItemSelectionModel::NoUpdate);
        ASSERT_GT(f->DBGridEstados->count(), 1);
        EXPECT_EQ(f->DBGridEstados->currentItem()->text(), "Todos");
        f->DBGridEstados->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // The code is read from the row itself, so the test does not depend on which state is
        // listed first.
        estadoResaltado = f->DBGridEstados->currentItem()->data(Qt::UserRole).toInt();
        QTest::keyClick(f, Qt::Key_F2);
    });
    ASSERT_EQ(
        SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true), QMessageBox::Ok);
    EXPECT_EQ(tipos, SetOfByte { 13 });
    EXPECT_EQ(estados, SetOfByte { estadoResaltado });

    // Only "Todos" chosen: every state (the empty set); several types selected.
    AlMostrarse<TFrmComprobantesTiposEstados>([&](TFrmComprobantesTiposEstados *f) {
        f->DBGridTipos->item(fila(f->DBGridTipos, 12))->setSelected(true);
        f->DBGridTipos->item(fila(f->DBGridTipos, 13))->setSelected(true);
        f->DBGridEstados->clearSelection();
        f->DBGridEstados->currentItem()->setSelected(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The previous call left {13} here, which would no longer offer type 12.
    tipos = TiposVentas;
    SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true);
    EXPECT_EQ(tipos, (SetOfByte { 12, 13 }));
    EXPECT_TRUE(estados.vacio());

    // One type only: the list lets a single row be chosen.
    AlMostrarse<TFrmComprobantesTiposEstados>([&](TFrmComprobantesTiposEstados *f) {
        EXPECT_FALSE(f->cxChkBxAllTypes->isVisible());
        // Item views receive the mouse on their viewport. The second click holds Ctrl, which would
        // add a row in a list that allowed several.
        QTest::mouseClick(f->DBGridTipos->viewport(), Qt::LeftButton, {},
            f->DBGridTipos->visualItemRect(f->DBGridTipos->item(0)).center());
        QTest::mouseClick(f->DBGridTipos->viewport(), Qt::LeftButton, Qt::ControlModifier,
            f->DBGridTipos->visualItemRect(f->DBGridTipos->item(1)).center());
        QTest::keyClick(f, Qt::Key_F2);
    });
    tipos = TiposVentas;
    SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false);
    int cuantos = 0;
    // Counts the members by asking for each possible byte value; which of the two clicked types
    // stays is left open.
    for (int t = 0; t < 256; ++t)
        cuantos += tipos.contiene(t);
    EXPECT_EQ(cuantos, 1);
}

TEST_F(FrmTiposEstadosTest, StatesOnlyListsTheStatesGiven)
{
    SetOfByte tipos;
    SetOfByte estados { 1, 2 };
    AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *f) {
        EXPECT_EQ(f->windowTitle(), "Estados de Comprobantes Posibles");
        EXPECT_FALSE(f->GroupBoxTiposComprobantes->isVisible());
        // Checked with ASSERT because rows 0 and 1 are used right after.
        ASSERT_EQ(f->DBGridEstados->count(), 2);
        EXPECT_EQ(f->DBGridEstados->item(0)->text(), "Pago");
        f->DBGridEstados->item(1)->setSelected(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    SeleccionarTiposEstadosComprobantes(tipos, estados, false, true, false);
    EXPECT_EQ(estados, SetOfByte { 2 });
    EXPECT_TRUE(tipos.vacio());
}
