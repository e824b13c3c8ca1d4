// The bill of materials form driven as a user would.

#include "articles/pantalla/frmarticulosinsumosabm.h"
#include "foundation/frmfloatdlg.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Compares what the bill of materials form shows with what Articulos_Insumos holds, to pin down
// when edits get to the database. The fixture stores three articles; filas reads the grid,
// guardados reads the table, and cantidadTipeada answers the quantity dialog. That answer has to
// be queued before the click that opens the dialog. MsjGuion supplies the replies to the form's
// questions and records their texts, so it is created before the form.
class FrmInsumosTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it is checked here
        // before any article is created.
        if (HasFatalFailure())
            return;
        art = articulo(QStringLiteral("BM"), QStringLiteral("Mesa"));
        pata = articulo(QStringLiteral("PA"), QStringLiteral("Pata"));
        tabla = articulo(QStringLiteral("TA"), QStringLiteral("Tabla"));
    }
    static void cantidadTipeada(const QString &valor)
    {
        // The handler runs when the quantity dialog appears, after this function has returned, so
        // it holds its own copy of valor.
        AlMostrarse<TFrmFloatDlg>([valor](TFrmFloatDlg *d) {
            Completar(d->JvCalcEdit, valor);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    QStringList guardados()
    {
        // There is no filter on Estado, so a row that was stored and later marked as deleted would
        // show up here too. Each text reads code=quantity/state, for example PA=4.000000000/20.
        return columnaDtMod(QStringLiteral(
            "SELECT CONCAT(GetCodArticulo(Id_ArtInsumo), '=', Cantidad + 0, '/', Estado) "
            "FROM Articulos_Insumos WHERE Id_Articulo = %1 ORDER BY Id_Insumo")
                                .arg(art));
    }
    static QStringList filas(const TFrmArticulosInsumosABM &f)
    {
        QStringList r;
        // Column 0 holds the code and column 2 the quantity, so a row reads PA=4.
        for (int i = 0; i < f.Grilla->rowCount(); ++i)
            r << f.Grilla->item(i, 0)->text() + u'=' + f.Grilla->item(i, 2)->text();
        return r;
    }
    qint64 art = 0, pata = 0, tabla = 0;
};

} // namespace

TEST_F(FrmInsumosTest, ARowAddedAndDeletedBeforeSavingIsNeverStored)
{
    MsjGuion guion;
    {
        // The form lives in an inner block, so it is already destroyed when the table is read for
        // the last time.
        TFrmArticulosInsumosABM f(art, {});
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Composición de BM - Mesa"));
        EXPECT_FALSE(f.BtnEdita->isEnabled());
        f.show();
        // Answers of the replaced picker, one taken from the front per call. The first click on
        // BtnNuevo uses pata, the second uses pata and then 0, the third uses tabla. The list must
        // hold an entry for each call, since front() on an empty vector is undefined.
        std::vector<qint64> elecciones { pata, pata, 0, tabla };
        f.ElegirInsumo = [&elecciones] {
            const qint64 id = elecciones.front();
            elecciones.erase(elecciones.begin());
            return id;
        };
        cantidadTipeada(QStringLiteral("4"));
        QTest::mouseClick(f.BtnNuevo, Qt::LeftButton);
        EXPECT_EQ(filas(f), QStringList({ "PA=4" }));
        // The same input again: the message, and the browser again (cancelled here).
        QTest::mouseClick(f.BtnNuevo, Qt::LeftButton);
        // The repeated input is refused before a quantity is asked, which is why none was queued
        // for this click.
        EXPECT_EQ(
            guion.textos(), QStringList({ "El Articulo PA - Pata ya se encuentra asignado." }));
        cantidadTipeada(QStringLiteral("1"));
        QTest::mouseClick(f.BtnNuevo, Qt::LeftButton);
        EXPECT_EQ(filas(f), QStringList({ "PA=4", "TA=1" }));
        f.Grilla->selectRow(1);
        guion.responderSi();
        QTest::mouseClick(f.BtnElimina, Qt::LeftButton);
        EXPECT_EQ(guion.textos().last(), QStringLiteral("Seguro de eliminar el Insumo Tabla?"));
        EXPECT_EQ(filas(f), QStringList({ "PA=4" }));
        EXPECT_EQ(f.LblEstado->text(), QStringLiteral("Insumos : 1"));
        EXPECT_TRUE(guardados().isEmpty()); // nothing stored before closing
        // F2 closes the form with a pending change, so the question about saving comes up and this
        // Yes lets the remaining row be written.
        guion.responder(QMessageBox::Yes);
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_FALSE(f.isVisible());
    }
    // TA leaves no row at all, not even one in a deleted state, because it was added and removed
    // before anything was saved.
    EXPECT_EQ(guardados(), QStringList({ "PA=4.000000000/20" }));
}

TEST_F(FrmInsumosTest, ClosingAsksOnlyAfterChangesAndCancelKeepsTheForm)
{
    // No Estado is given here; the 20 read back at the end is filled in by the table.
    exec(QStringLiteral(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) "
        "VALUES (%1, %2, %3, 2)")
             .arg(kEntidad)
             .arg(art)
             .arg(pata));
    MsjGuion guion;
    // A title that is not empty replaces the composed "Composición de ..." one.
    TFrmArticulosInsumosABM f(art, QStringLiteral("Propio"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Propio"));
    f.show();
    EXPECT_EQ(filas(f), QStringList({ "PA=2" }));
    f.close();
    EXPECT_TRUE(guion.textos().isEmpty()); // no changes: no question
    f.show();
    cantidadTipeada(QStringLiteral("3"));
    QTest::mouseClick(f.BtnEdita, Qt::LeftButton);
    EXPECT_EQ(filas(f), QStringList({ "PA=3" }));
    // The same change is closed twice: Cancel keeps the window and the 3 in it, then No closes it
    // and drops the 3, so the table still has 2.
    guion.responder(QMessageBox::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    guion.responder(QMessageBox::No);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(guardados(), QStringList({ "PA=2.000000000/20" }));
    EXPECT_EQ(MostrarInsumosArticulo({}, 1, 0), 0);
}

TEST_F(FrmInsumosTest, TheTreeExplodesEveryLevelWithTheQuantitiesMultiplied)
{
    const qint64 tornillo = articulo(QStringLiteral("TO"), QStringLiteral("Tornillo"));
    const qint64 vacio = articulo(QStringLiteral("VA"), QStringLiteral("Sin insumos"));
    // Stores one active line: article de needs cant units of ins. The quantity is passed as text
    // so that it goes into the SQL exactly as written.
    const auto insumo = [this](qint64 de, qint64 ins, const char *cant) {
        exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                            "Cantidad, Estado) "
                            "VALUES (20111111112001, %1, %2, %3, 20)")
                 .arg(de)
                 .arg(ins)
                 .arg(QLatin1String(cant)));
    };
    // Mesa = 4 patas + 1 tabla; pata = 2.5 tornillos; tabla = 0.125 pata (and a loop back to mesa).
    insumo(art, pata, "4");
    insumo(art, tabla, "1");
    insumo(pata, tornillo, "2.5");
    insumo(tabla, pata, "0.125");
    insumo(tabla, art, "1");
    // State 22 must keep this line out of the tree. If it counted, TA would appear under the first
    // PA with 4 x 9 = 36.
    exec(QStringLiteral(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
        "VALUES (20111111112001, %1, %2, 9, 22)")
             .arg(pata)
             .arg(tabla)); // deleted

    MsjGuion guion;
    TFrmArticulosInsumosABM f(art, {});
    f.show();
    QTest::mouseClick(f.BtnArbol, Qt::LeftButton);
    EXPECT_TRUE(f.Arbol->isVisible());
    EXPECT_FALSE(f.Grilla->isVisible());
    EXPECT_EQ(f.BtnArbol->text(), QStringLiteral("Ocultar Arbol"));
    QStringList filas;
    // The iterator visits a parent before its children, so the texts follow the tree from top to
    // bottom as level|article|quantity|has inputs. TO under the first PA needs 4 x 2.5 = 10. BM
    // comes back under TA and is marked SI, but it is not opened again, otherwise the loop would
    // never end.
    for (QTreeWidgetItemIterator it(f.Arbol); *it; ++it)
        filas << QStringLiteral("%1|%2|%3|%4")
                     .arg((*it)->text(4), (*it)->text(0), (*it)->text(1), (*it)->text(3));
    // The tiny need of 0.125 x 2.5 = 0.3125 screws is kept exactly.
    EXPECT_EQ(filas,
        QStringList({ "1|PA - Pata|4|SI", "2|TO - Tornillo|10|NO", "1|TA - Tabla|1|SI",
            "2|PA - Pata|0,125|SI", "3|TO - Tornillo|0,3125|NO", "2|BM - Mesa|1|SI" }));
    // PA has inputs of its own and is bold; its child TO has none and is not.
    EXPECT_TRUE(f.Arbol->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(f.Arbol->topLevelItem(0)->child(0)->font(0).bold());

    // An unsaved deletion in the list shows in the tree; the list comes back on the second click.
    QTest::mouseClick(f.BtnArbol, Qt::LeftButton);
    EXPECT_TRUE(f.Grilla->isVisible());
    // Row 1 is TA, the second input of the article.
    f.Grilla->selectRow(1);
    guion.responderSi();
    QTest::mouseClick(f.BtnElimina, Qt::LeftButton);
    QTest::mouseClick(f.BtnArbol, Qt::LeftButton);
    // Only PA is left, with TO as its single child. TA is still in the table at this point, so the
    // top level has to come from the form's list and not from the stored rows.
    EXPECT_EQ(f.Arbol->topLevelItemCount(), 1);
    EXPECT_EQ(f.Arbol->topLevelItem(0)->childCount(), 1);

    // An article without inputs has an empty tree.
    TFrmArticulosInsumosABM sin(vacio, {});
    sin.show();
    QTest::mouseClick(sin.BtnArbol, Qt::LeftButton);
    EXPECT_EQ(sin.Arbol->topLevelItemCount(), 0);
}
