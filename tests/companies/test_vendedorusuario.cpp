// The seller of a user's properties, picked through the search button with the company browser
// the program registers: only sellers are offered, the pick is stored on OK, a cancelled pick
// changes nothing and the clear button takes the seller away.

#include "companies/frmempresasmuestra.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/frmpropiedadesusuario.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Seeds two sellers, one customer and one user for the test, and keeps the ids of the first seller
// and of the user. The stored seller is read straight from the Usuarios table, so the checks see
// what was saved and not what the form displays.
class VendedorUsuarioTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // inserts below would run on an unfinished fixture.
        if (HasFatalFailure())
            return;
        // The administration's entry checks: the supervisor passes them.
        supervisor(true);
        // The last argument separates the sellers (V) from the customer (C). Only this id is kept,
        // because it is the one the test picks.
        uno = alta(QStringLiteral("V01"), QStringLiteral("Vende Uno"), QLatin1Char('V'));
        alta(QStringLiteral("V02"), QStringLiteral("Vende Dos"), QLatin1Char('V'));
        alta(QStringLiteral("C01"), QStringLiteral("Cliente Uno"), QLatin1Char('C'));
        TRUsuario u;
        u.Usuario = QStringLiteral("ana");
        u.Nombre = QStringLiteral("Ana");
        u.PassW = QStringLiteral("a1");
        u.IdPerfil = 50;
        u.Estado = 20;
        ASSERT_TRUE(InsertarUsuario(u));
        // Read after the insert, since the record has no stored id before it.
        ana = u.IdUsuario;
    }
    QVariant vendedor()
    {
        return valor(
            QStringLiteral("SELECT Id_EmpVendedor FROM Usuarios WHERE Id_Usuario = %1").arg(ana));
    }
    static QStringList nombres(TFrmEmpresasMuestra *f) { return NombresMuestraEmpresas(f); }

    qint32 uno = 0;
    qint32 ana = 0;
};

} // namespace

TEST_F(VendedorUsuarioTest, SellerIsPickedFromTheSellersAndCleared)
{
    MsjGuion guion;
    AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
        EXPECT_TRUE(f->PnlVendedor->isVisible());
        EXPECT_TRUE(f->EdVendedor->text().isEmpty());
        // Registered inside the outer steps and before the click that opens the browser, so the
        // inner dialog is driven while the outer one waits for it.
        AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Seleccione un Vendedor"));
            // Sellers only: the customer "Cliente Uno" is not offered.
            Completar(m->EdtBuscaNombre, QStringLiteral("n"));
            QTest::keyClick(m->EdtBuscaNombre, Qt::Key_Return);
            // All three names contain an "n", Cliente Uno included, so its absence comes from the
            // seller filter and not from the search text.
            EXPECT_EQ(nombres(m), QStringList({ "Vende Dos", "Vende Uno" }));
            Completar(m->EdtBuscaNombre, QStringLiteral("uno"));
            QTest::keyClick(m->EdtBuscaNombre, Qt::Key_Return);
            // The search ignores case: "uno" finds Vende Uno. Cliente Uno would match as well and
            // is still left out.
            EXPECT_EQ(nombres(m), QStringList({ "Vende Uno" }));
            QTest::keyClick(m->cxGridEmpresas, Qt::Key_Return);
        });
        QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
        EXPECT_EQ(f->EdVendedor->text(), QStringLiteral("V01 - Vende Uno"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        // The click goes 6 pixels from the left edge at half height, onto the check mark; the
        // default position is the widget's centre, which can miss the clickable part of a wide
        // check box.
        QTest::mouseClick(f->ChkFiltraSisXVendedor, Qt::LeftButton, {},
            QPoint(6, f->ChkFiltraSisXVendedor->height() / 2));
        QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
    });
    // The call returns after the steps above have closed the form, so the database is read only
    // once the OK has been handled.
    EXPECT_EQ(MostrarPropiedadesUsuario(ana), QMessageBox::Ok);
    EXPECT_EQ(vendedor().toLongLong(), uno);
    EXPECT_EQ(valor(QStringLiteral("SELECT FiltraSisXVendedor FROM Usuarios WHERE Id_Usuario = %1")
                        .arg(ana))
                  .toInt(),
        1);

    // The second pass opens the form again and so starts from the seller the first one stored.
    AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
        EXPECT_EQ(f->EdVendedor->text(), QStringLiteral("V01 - Vende Uno"));
        // A pick cancelled, or accepted on an empty list, leaves the seller as it was.
        AlMostrarse<TFrmEmpresasMuestra>(
            [](TFrmEmpresasMuestra *m) { QTest::keyClick(m, Qt::Key_Escape); });
        QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
        // No company matches "nadie", so F2 accepts with no row to hand back.
        AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *m) {
            Completar(m->EdtBuscaNombre, QStringLiteral("nadie"));
            QTest::keyClick(m->EdtBuscaNombre, Qt::Key_Return);
            EXPECT_TRUE(nombres(m).isEmpty());
            QTest::keyClick(m, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
        EXPECT_EQ(f->EdVendedor->text(), QStringLiteral("V01 - Vende Uno"));
        // OK is still disabled: neither attempt counted as an edit.
        EXPECT_FALSE(f->BtnAceptar->isEnabled());

        EXPECT_EQ(f->BtnLimpiarVendedor->toolTip(), QStringLiteral("Cancelar"));
        QTest::mouseClick(f->BtnLimpiarVendedor, Qt::LeftButton);
        EXPECT_TRUE(f->EdVendedor->text().isEmpty());
        // F2 is sent before Escape; the null read after the form closes shows that the cleared
        // seller was stored.
        QTest::keyClick(f, Qt::Key_F2);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPropiedadesUsuario(ana);
    // Clearing leaves a database null, not an id of 0.
    EXPECT_TRUE(vendedor().isNull());
    EXPECT_TRUE(guion.textos().isEmpty()) << t(guion.textos().join(u'|'));
}
