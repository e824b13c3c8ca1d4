// The supplier-code search dialog driven as a user would.

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticuloscodigoproveedor.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using FrmCodigoProveedorTest = FormsArticulosTest;

// Searches supplier codes twice: first on a dialog built by the test, whose grid, labels and
// chosen article are checked after each search, then through BuscarArticuloXCodProveedor, which
// shows the dialog itself and hands the choice back in its last argument. Codes under suppliers
// 500 and 600 are stored beforehand so that exact, prefix and single-supplier searches give
// different row counts.
TEST_F(FrmCodigoProveedorTest, SimilarCodesByPrefixOrExactlyAndTheArticleGoesBack)
{
    const qint64 a = articulo(QStringLiteral("CP1"), QStringLiteral("Tuerca"));
    const qint64 b = articulo(QStringLiteral("CP2"), QStringLiteral("Arandela"));
    AgregarCodigoProveedor(500, a, QStringLiteral("AB"));
    AgregarCodigoProveedor(500, b, QStringLiteral("AB1"));
    AgregarCodigoProveedor(600, b, QStringLiteral("ABX"));

    TFrmArticulosCodigoProveedor f(0);
    f.show();
    QTest::keyClicks(f.EdCodigoProv, QStringLiteral("AB"));
    QTest::mouseClick(f.BtnBuscarSimilares, Qt::LeftButton);
    EXPECT_EQ(f.Grilla->rowCount(), 1); // exact
    EXPECT_EQ(f.LblArticulo->text(), QStringLiteral("CP1 - Tuerca"));
    f.ChkSimilares->setChecked(true);
    QTest::mouseClick(f.BtnBuscarSimilares, Qt::LeftButton);
    // As a prefix AB matches AB, AB1 and ABX. The 0 given to the constructor leaves codes of both
    // suppliers in.
    EXPECT_EQ(f.Grilla->rowCount(), 3);
    f.Grilla->selectRow(2);
    EXPECT_EQ(f.A.IdArticulo, b);
    EXPECT_TRUE(f.BtnAceptar->isEnabled());

    dialogos::Completar(f.EdCodigoProv, QStringLiteral("ZZ"));
    QTest::mouseClick(f.BtnBuscarSimilares, Qt::LeftButton);
    EXPECT_EQ(f.LblEstado->text(), QStringLiteral("No se encuentra Códígo de proveedor \"ZZ\""));
    EXPECT_FALSE(f.BtnAceptar->isEnabled());
    // A failed search also drops the article chosen before, so no old choice can be accepted.
    EXPECT_EQ(f.A.IdArticulo, 0);

    // Of one supplier only, accepted with F2.
    dialogos::AlMostrarse<TFrmArticulosCodigoProveedor>([](TFrmArticulosCodigoProveedor *d) {
        d->ChkSimilares->setChecked(true);
        dialogos::Completar(d->EdCodigoProv, QStringLiteral("ab"));
        QTest::mouseClick(d->BtnBuscarSimilares, Qt::LeftButton);
        // Lower-case ab still finds ABX, the only code stored for supplier 600.
        EXPECT_EQ(d->Grilla->rowCount(), 1);
        QTest::keyClick(d, Qt::Key_F2);
    });
    TRArticulo elegido;
    EXPECT_EQ(BuscarArticuloXCodProveedor({}, 600, elegido), QMessageBox::Ok);
    EXPECT_EQ(elegido.IdArticulo, b);
}
