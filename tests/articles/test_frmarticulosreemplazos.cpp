// The replacements editor and picker driven as a user would.

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticulosreemplazos.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using FrmReemplazosTest = FormsArticulosTest;

// Drives the replacements form in its two uses: shown directly to link and unlink articles, and
// opened through SeleccionarReemplazoArticulo to choose one. Links made on the form are checked in
// its grids and read back with GetReemplazosArticulo. The picker call returns only once its form
// has closed, so the steps to run inside it are registered with AlMostrarse beforehand.
TEST_F(FrmReemplazosTest, MaintenanceAddsAndEndsReplacements)
{
    const qint64 a = articulo(QStringLiteral("R1"), QStringLiteral("Bomba"));
    const qint64 b = articulo(QStringLiteral("R2"), QStringLiteral("Bomba nueva"));
    MsjGuion guion;
    TFrmArticulosReemplazos f(true, 0);
    f.show();
    dialogos::Completar(f.EdBusqueda, QStringLiteral("bomba"));
    QTest::keyClick(f.EdBusqueda, Qt::Key_Return);
    ASSERT_EQ(f.GrdMaestros->rowCount(), 2);
    f.GrdMaestros->selectRow(0);
    EXPECT_EQ(f.IdMaestroActual(), a);
    EXPECT_EQ(f.LblReemplazos->text(), QStringLiteral("Reemplazos de ( R1 - Bomba )"));
    EXPECT_FALSE(f.BtnEliminar->isEnabled());
    // The form asks this function for the article to add, so the test answers with R2 and no
    // second dialog opens.
    f.ElegirArticulo = [b] { return b; };
    QTest::mouseClick(f.BtnAgregar, Qt::LeftButton);
    EXPECT_EQ(GetReemplazosArticulo(a), QList<qint64>({ b }));
    EXPECT_EQ(f.GrdReemplazos->rowCount(), 1);
    EXPECT_EQ(f.GrdMaestros->item(0, 4)->text(), QStringLiteral("1"));
    guion.responderSi();
    QTest::mouseClick(f.BtnEliminar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Seguro de eliminar la realacion entre R1 y R2?" }));
    EXPECT_TRUE(GetReemplazosArticulo(a).isEmpty());
}

TEST_F(FrmReemplazosTest, ThePickerAcceptsOnlyAReplacement)
{
    const qint64 a = articulo(QStringLiteral("P1"));
    const qint64 b = articulo(QStringLiteral("P2"));
    const qint64 solo = articulo(QStringLiteral("P3"));
    AgregarReemplazoArticulo(a, b);

    dialogos::AlMostrarse<TFrmArticulosReemplazos>([](TFrmArticulosReemplazos *d) {
        EXPECT_FALSE(d->BtnAceptar->isEnabled());
        QTest::keyClick(d, Qt::Key_F2); // nothing to accept
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    TRArticulo elegido;
    // 99 is a marker: finding 0 after Cancel shows that the call clears the result instead of
    // leaving it alone.
    elegido.IdArticulo = 99;
    EXPECT_EQ(SeleccionarReemplazoArticulo(solo, elegido), QMessageBox::Cancel);
    EXPECT_EQ(elegido.IdArticulo, 0);

    dialogos::AlMostrarse<TFrmArticulosReemplazos>([](TFrmArticulosReemplazos *d) {
        EXPECT_FALSE(d->GrdMaestros->isVisible());
        // P1 has a single replacement, so F2 can accept it without the test selecting a row.
        QTest::keyClick(d, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarReemplazoArticulo(a, elegido), QMessageBox::Ok);
    EXPECT_EQ(elegido.IdArticulo, b);
}
