// The zones and company-category forms driven as a user would, offscreen.

#include "companies/frmempresascategoriasabm.h"
#include "companies/frmzonasabm.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Exercises the zone and category forms against the tables: a callback queued before the blocking
// call edits, deletes or picks inside the form, and the test then checks the returned button, the
// id handed back, the messages and the stored rows. Both forms work on a current row, so the
// callbacks locate a row before they press a button that acts on it. In these tables state 20
// marks a live row and 22 a deleted one, which stays stored.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

using FrmZonasTest = EmpresasTest;

} // namespace

TEST_F(FrmZonasTest, MaintainsZonesAndChecksNewCodes)
{
    // One live zone, one deleted, and one of another entity. QString::arg replaces each occurrence
    // of the lowest marker, so the first value fills both %1.
    exec(QStringLiteral("INSERT INTO Zonas (Id_Entidad, Codigo, Descripcion, Estado) VALUES "
                        "(%1, 'S', 'Sur', 20), (%1, 'V', 'Vieja', 22), (%2, 'N', 'De la otra', 20)")
             .arg(kUno)
             .arg(kDos));
    MsjGuion guion;
    AlMostrarse<TFrmZonasABM>([](TFrmZonasABM *f) {
        EXPECT_EQ(f->MyQZonas->recordCount(), 1); // only the current entity's live zones
        EXPECT_FALSE(f->PnlCodDesc->isEnabled());
        clic(f->BtnNuevo);
        EXPECT_TRUE(f->PnlCodDesc->isEnabled());
        // The other entity already has an N, and it does not clash: a code must be unique within
        // its own entity.
        Completar(f->DBEditCodZona, QStringLiteral("N"));
        Completar(f->DBEditDescZona, QStringLiteral("norte"));
        clic(f->BtnGrabar);
        EXPECT_FALSE(f->BtnGrabar->isEnabled());
        // A code in use: "Grabar" tells and drops the new row.
        clic(f->BtnNuevo);
        Completar(f->DBEditCodZona, QStringLiteral("S"));
        // The refusal through this button ends the edit, while the one through F2 further down
        // leaves it open to be corrected.
        clic(f->BtnGrabar);
        EXPECT_FALSE(f->Editando());
        // A deleted zone's code is free again.
        clic(f->BtnNuevo);
        Completar(f->DBEditCodZona, QStringLiteral("V"));
        Completar(f->DBEditDescZona, QStringLiteral("villa"));
        clic(f->BtnGrabar);
        // F2 with a code in use keeps the row and the form.
        clic(f->BtnNuevo);
        // In use now because of the zone saved at the start of this callback.
        Completar(f->DBEditCodZona, QStringLiteral("N"));
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Editando());
        // Corrects the same row that was refused; the next F2 saves it and closes the form with
        // OK.
        Completar(f->DBEditCodZona, QStringLiteral("O"));
        Completar(f->DBEditDescZona, QStringLiteral("oeste"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint32 id = -1;
    EXPECT_EQ(MostrarZonas(true, id), QMessageBox::Ok);
    // Two refusals and nothing else: reusing V raised no message.
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Código \"S\" Existente."),
            QStringLiteral("Código \"N\" Existente.") }));
    // The descriptions were typed in lower case and are stored with a capital. The filter leaves
    // out the other entity's N and the deleted V.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(Codigo, '=', Descripcion) FROM Zonas WHERE "
                                     "Id_Entidad = %1 AND Estado = 20 ORDER BY Codigo")
                          .arg(kUno)),
        QStringList({ "N=Norte", "O=Oeste", "S=Sur", "V=Villa" }));
    // The id handed back is that of the row being edited when F2 closed the form.
    EXPECT_EQ(id, cantidad("SELECT Id_Zona FROM Zonas WHERE Codigo = 'O'"));
}

TEST_F(FrmZonasTest, DeletesSoftlyUnlessTheZoneIsInUse)
{
    // The ids are set by hand so that the links inserted next can refer to them.
    exec(QStringLiteral(
        "INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
        "(1, %1, 'A', 'Alfa', 20), (2, %1, 'B', 'Beta', 20)")
             .arg(kUno));
    // Zone 1 has a live link and zone 2 a deleted one, and just the live one blocks deletion: A is
    // refused and B can go.
    exec("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES (9, 1, 20), (9, 2, 22)");
    MsjGuion guion;
    // One Yes is enough, as B is the one zone that gets as far as the question.
    guion.responderSi();
    AlMostrarse<TFrmZonasABM>([](TFrmZonasABM *f) {
        ASSERT_TRUE(f->MyQZonas->locate(QStringLiteral("Codigo"), QStringLiteral("A")));
        clic(f->BtnElimina); // in use: refused without asking
        ASSERT_TRUE(f->MyQZonas->locate(QStringLiteral("Codigo"), QStringLiteral("B")));
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQZonas->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint32 id = 0;
    // Leaving with Escape returns Cancel but does not undo the deletion of B.
    EXPECT_EQ(MostrarZonas(true, id), QMessageBox::Cancel);
    // Must stop here on a mismatch, since the next lines index both entries.
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.pedidos()[0].texto,
        QStringLiteral("La zona A está asignada a 1 empresa(s): no se puede eliminar."));
    EXPECT_EQ(guion.pedidos()[1].texto, QStringLiteral("Seguro de eliminar zona : B"));
    // B keeps its row and changes state; A is untouched.
    EXPECT_EQ(columna("SELECT CONCAT(Codigo, Estado) FROM Zonas ORDER BY Codigo"),
        QStringList({ "A20", "B22" }));
}

TEST_F(FrmZonasTest, PickModeReturnsTheCurrentRowOrZero)
{
    AlMostrarse<TFrmZonasABM>([](TFrmZonasABM *f) {
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione la Zona"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // A value that no zone here has, to show that OK on an empty list overwrites it with zero.
    qint32 id = 55;
    EXPECT_EQ(MostrarZonas(false, id), QMessageBox::Ok);
    EXPECT_EQ(id, 0);
}

TEST_F(FrmZonasTest, CategoriesOfEveryEntityAndTheProtectedDefault)
{
    // Rows of two entities, the default category, its name again in lower case, and a deleted one.
    exec(QStringLiteral("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria, "
                        "Estado) VALUES (1, %1, 'Sin Categoría', 20), (2, %2, 'Mayoristas', 20), "
                        "(3, %1, 'sin categoría', 20), (4, %1, 'Borrada', 22)")
             .arg(kUno)
             .arg(kDos));
    MsjGuion guion;
    AlMostrarse<TFrmEmpresasCategoriasABM>([](TFrmEmpresasCategoriasABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione una Categoria"));
        // Three of the four: unlike zones, categories of other entities are listed too, and just
        // the deleted one is missing.
        EXPECT_EQ(f->MyQEmpresasCat->recordCount(), 3);
        // Opened on a category that is not listed: the first row.
        EXPECT_EQ(f->IdActual(), 1);
        EXPECT_FALSE(f->BtnEdita->isEnabled());
        EXPECT_FALSE(f->BtnElimina->isEnabled());
        // Its name differs from the protected one in case alone and it can still be edited, so a
        // match that ignores case is not what protects a category.
        ASSERT_TRUE(f->MyQEmpresasCat->locate(QStringLiteral("Id_Categoria"), 3));
        EXPECT_TRUE(f->BtnEdita->isEnabled());
        ASSERT_TRUE(f->MyQEmpresasCat->locate(QStringLiteral("Id_Categoria"), 2));
        clic(f->BtnEdita);
        Completar(f->DBEditCategoria, QStringLiteral("mayoristas del norte"));
        f->DBMemoObs->setPlainText(QStringLiteral("Nota"));
        // Sent to the edit field and not to the form, F2 still saves the row and closes with OK.
        QTest::keyClick(f->DBEditCategoria, Qt::Key_F2);
    });
    // The deleted category, so the form has no such row to open on.
    quint16 id = 4;
    EXPECT_EQ(MostrarCategoriasEmpresa(QStringLiteral("Seleccione una Categoria"), true, id),
        QMessageBox::Ok);
    EXPECT_EQ(id, 2);
    // Saving stamps the row with the current entity.
    EXPECT_EQ(testsupport::firstText(db(),
                  "SELECT CONCAT(Categoria, '|', Observacion, '|', Id_Entidad) FROM "
                  "Empresas_Categorias WHERE Id_Categoria = 2"),
        QStringLiteral("Mayoristas del norte|Nota|%1").arg(kUno));
    // Saving an edit neither asks nor warns.
    EXPECT_TRUE(guion.pedidos().empty());
}
