// The bill of materials form driven as a user would.

#include "articles/frmarticulosinsumosabm.h"
#include "foundation/frmfloatdlg.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QTableWidget>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

class FrmInsumosTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        art = articulo(QStringLiteral("BM"), QStringLiteral("Mesa"));
        pata = articulo(QStringLiteral("PA"), QStringLiteral("Pata"));
        tabla = articulo(QStringLiteral("TA"), QStringLiteral("Tabla"));
    }
    static void cantidadTipeada(const QString &valor)
    {
        AlMostrarse<TFrmFloatDlg>([valor](TFrmFloatDlg *d) {
            Completar(d->JvCalcEdit, valor);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    QStringList guardados()
    {
        return columnaDtMod(QStringLiteral("SELECT CONCAT(GetCodArticulo(Id_ArtInsumo), '=', Cantidad + 0, '/', Estado) "
                                           "FROM Articulos_Insumos WHERE Id_Articulo = %1 ORDER BY Id_Insumo")
                                .arg(art));
    }
    static QStringList filas(const TFrmArticulosInsumosABM &f)
    {
        QStringList r;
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
        TFrmArticulosInsumosABM f(art, {});
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Composición de BM - Mesa"));
        EXPECT_FALSE(f.BtnEdita->isEnabled());
        f.show();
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
        EXPECT_EQ(guion.textos(), QStringList({ "El Articulo PA - Pata ya se encuentra asignado." }));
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
        guion.responder(QMessageBox::Yes);
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(guardados(), QStringList({ "PA=4.000000000/20" }));
}

TEST_F(FrmInsumosTest, ClosingAsksOnlyAfterChangesAndCancelKeepsTheForm)
{
    exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) "
                        "VALUES (%1, %2, %3, 2)")
             .arg(kEntidad)
             .arg(art)
             .arg(pata));
    MsjGuion guion;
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
    guion.responder(QMessageBox::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    guion.responder(QMessageBox::No);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(guardados(), QStringList({ "PA=2.000000000/20" }));
    EXPECT_EQ(MostrarInsumosArticulo({}, 1, 0), 0);
}
