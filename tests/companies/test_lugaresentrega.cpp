// Delivery places: the fiscal-address place, the branch's address, the form's checks.

#include "companies/frmempresaslugaresentregaabm.h"
#include "companies/lugaresentrega.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using LugaresTest = EmpresasTest;
using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Checks delivery places at two levels: first the functions that make sure a company has a place
// or that copy the branch's address, then the form that uses them. The place record is passed in
// to be filled, and the returned button tells where it came from: Ok for a place chosen in the
// form, Yes for the branch's address. As the form is modal, the callback that plays the user is
// queued before MostrarLugaresEntrega is called.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(LugaresTest, TheFiscalAddressIsCreatedOnceAndOnlyWhenThereIsNoPlace)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Uno"));
    exec(QStringLiteral(
        "UPDATE Empresas SET Direccion = 'Mitre 10', Localidad = 'Rosario', "
        "CodigoProvincia = 21, Provincia = 'Santa Fe', CodPostal = '2000' WHERE Id_Empresa = %1")
             .arg(id));
    // The first call creates the place and the second finds it. Both return 1, the number of live
    // places, so the query below is what shows that no second row was added.
    EXPECT_EQ(AsegurarLugaresEntrega(id), 1);
    EXPECT_EQ(AsegurarLugaresEntrega(id), 1);
    EXPECT_EQ(columna("SELECT CONCAT(Codigo, ':', Descripcion, ':', Direccion, ':', Localidad, "
                      "':', CodPostal, "
                      "':', Estado) FROM Empresas_LugaresEntrega"),
        QStringList("DF:Domicilio Fiscal:Mitre 10:Rosario:2000:20"));
    // A company row that yields nothing leaves the list empty, without retrying for ever.
    EXPECT_EQ(AsegurarLugaresEntrega(987654), 0);
    // A deleted place does not count as one.
    exec("UPDATE Empresas_LugaresEntrega SET Estado = 22");
    // Returns 1 while the table holds two rows: the deleted place stays stored and a new one is
    // created beside it.
    EXPECT_EQ(AsegurarLugaresEntrega(id), 1);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_LugaresEntrega"), 2);
}

TEST_F(LugaresTest, AClearedCompanyGetsTheBranchAddressAtOnce)
{
    TRLugarEntrega l;
    l.Direccion = QStringLiteral("vieja");
    // No form hook is queued: with an empty company there are no places to choose from, so the
    // call answers by itself, even though the branch option is passed as false.
    EXPECT_EQ(MostrarLugaresEntrega(false, TREmpresa(), l), QMessageBox::Yes);
    EXPECT_EQ(l.Direccion, QStringLiteral("Sarmiento 1"));
    EXPECT_EQ(l.Localidad, QStringLiteral("Rosario"));
}

TEST_F(LugaresTest, TheBranchAddressIsTakenTrimmedWithTheNameOfItsProvince)
{
    // Spaces are put on both sides, at the end and at the start, so trimming is tested at either
    // end. The province is given by its code alone.
    exec("UPDATE Sucursales SET Direccion = '  Mitre 10  ', Localidad = 'Funes ', "
         "CodigoProvincia = 21, CodPostal = ' 2132' WHERE Id_Sucursal = 1");
    // Has to follow the UPDATE, so that the changed row is the one read, and precede
    // LugarEntregaSucursal, which takes no branch and works on the current one.
    ASSERT_TRUE(PosicionarSucursal(1));
    TRLugarEntrega l;
    l.Expreso = QStringLiteral("viejo");
    LugarEntregaSucursal(l);
    EXPECT_EQ(l.Direccion, QStringLiteral("Mitre 10"));
    EXPECT_EQ(l.Localidad, QStringLiteral("Funes"));
    EXPECT_EQ(l.CodigoProvincia, 21);
    // Found from code 21, as the UPDATE wrote no name.
    EXPECT_EQ(l.Provincia, QStringLiteral("Santa Fe"));
    EXPECT_EQ(l.CodPostal, QStringLiteral("2132"));
    EXPECT_TRUE(l.Expreso.isEmpty()); // the rest of the record cleared
}

TEST_F(LugaresTest, TheFormAddsChecksDeletesAndReturnsThePlace)
{
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, alta(QStringLiteral("C1"), QStringLiteral("Uno")), e));
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmEmpresasLugaresEntregaABM>([](TFrmEmpresasLugaresEntregaABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione Lugar de entrega"));
        // The company was created a moment ago without places, so opening the form is what added
        // this row.
        EXPECT_EQ(f->MyQLugares->recordCount(), 1); // the fiscal address
        EXPECT_FALSE(f->BtnRetiraSucursal->isVisible());
        EXPECT_FALSE(f->PnlDatos->isEnabled());
        clic(f->BtnNuevo);
        Reemplazar(f->DBEditDescripcion, QStringLiteral("depósito"));
        // Moving the focus away is what triggers the capital letter checked next.
        f->DBEditDireccion->setFocus();
        EXPECT_EQ(f->DBEditDescripcion->text(), QStringLiteral("Depósito"));
        clic(f->BtnGrabar); // no address
        EXPECT_TRUE(f->Editando);
        QTest::keyClick(f, Qt::Key_F2); // nor can the form close with it
        EXPECT_TRUE(f->isVisible());
        // Supplies what both refusals asked for; the same row can now be saved.
        Reemplazar(f->DBEditDireccion, QStringLiteral("ruta 9 km 3"));
        clic(f->BtnGrabar);
        EXPECT_FALSE(f->Editando);
        EXPECT_EQ(f->MyQLugares->recordCount(), 2);
        // The fiscal address is deleted; it is no longer listed.
        ASSERT_TRUE(f->MyQLugares->locate(QStringLiteral("Codigo"), QStringLiteral("DF")));
        // Uses the Yes queued above. The place just added is then the one left, so the F2 that
        // follows returns it.
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQLugares->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_F2);
    });
    TRLugarEntrega l;
    ASSERT_EQ(MostrarLugaresEntrega(false, e, l), QMessageBox::Ok);
    EXPECT_EQ(l.Descripcion, QStringLiteral("Depósito"));
    EXPECT_EQ(l.Direccion, QStringLiteral("Ruta 9 km 3"));
    // The callback typed neither the country nor the province: a new place comes with these
    // values.
    EXPECT_EQ(l.IdPais, 200);
    EXPECT_EQ(l.CodigoProvincia, 1);
    // The button and F2 each raised their own message for the missing address, with different
    // spelling, so the order shows which came first.
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Debe asignar una Direccion"),
            QStringLiteral("Debe asignar una Dirección"),
            QStringLiteral("Seguro de eliminar lugar de entrega : Domicilio Fiscal") }));

    // F4 takes the branch's address when the caller offers it.
    AlMostrarse<TFrmEmpresasLugaresEntregaABM>([](TFrmEmpresasLugaresEntregaABM *f) {
        EXPECT_TRUE(f->BtnRetiraSucursal->isVisible());
        QTest::keyClick(f, Qt::Key_F4);
    });
    EXPECT_EQ(MostrarLugaresEntrega(true, e, l), QMessageBox::Yes);
    EXPECT_EQ(l.Direccion, QStringLiteral("Sarmiento 1"));
    // The record still held the chosen place from the first call. The branch's address is not a
    // stored place, so its id goes back to 0.
    EXPECT_EQ(l.IdEmpLugEntrega, 0);
}
