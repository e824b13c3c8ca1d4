// The lots and series entry form driven as a user would.

#include "articles/frmarticuloslotesseriesabm.h"
#include "articles/lotes.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using dialogos::Completar;
using FrmLotesSeriesTest = FormsArticulosTest;

QStringList celdas(const QTableWidget *g, int c)
{
    QStringList r;
    for (int f = 0; f < g->rowCount(); ++f)
        r << g->item(f, c)->text();
    return r;
}

} // namespace

TEST_F(FrmLotesSeriesTest, ARangeWithOneExistingNumberAddsTheOthersAndSaves)
{
    const qint64 art = articulo(QStringLiteral("LSF"), {}, [](TRArticulo &a) {
        a.UsaLotes = true;
        a.UsaSeries = true;
    });
    MsjGuion guion;
    TFrmArticulosLotesSeriesABM f(art, 0, 3);
    f.show();
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    // Series need a lot first.
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Debe asignar un Lote, antes de generar las Series" }));

    QTest::keyClicks(f.EdLote, QStringLiteral("l1"));
    QTest::mouseClick(f.BtnAgregarLote, Qt::LeftButton);
    EXPECT_EQ(celdas(f.GrdLotes, 1), QStringList({ "L1" }));
    EXPECT_TRUE(f.BtnGuardar->isEnabled());

    // A-6 first, then the range A-5 .. A-7.
    Completar(f.EdPrefijo, QStringLiteral("A-"));
    f.RbIndividual->setChecked(true);
    Completar(f.EdNumero, QStringLiteral("6"));
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    f.RbRango->setChecked(true);
    f.EdNroInicial->setValue(5);
    EXPECT_EQ(f.EdNroFinal->value(), 7);
    guion.limpiar();
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Ya existe la serie \"A-6\"" }));
    EXPECT_EQ(celdas(f.GrdSeries, 1), QStringList({ "A-5", "A-6", "A-7" }));

    // Two new lots before saving keep apart.
    Completar(f.EdLote, QStringLiteral("L2"));
    QTest::mouseClick(f.BtnAgregarLote, Qt::LeftButton);
    EXPECT_EQ(celdas(f.GrdLotes, 1), QStringList({ "L1", "L2" }));
    EXPECT_NE(f.GrdLotes->item(0, 0)->text(), f.GrdLotes->item(1, 0)->text());
    EXPECT_TRUE(celdas(f.GrdSeries, 1).isEmpty()); // L2 is current

    QTest::mouseClick(f.BtnGuardar, Qt::LeftButton);
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    EXPECT_EQ(columnaDtMod(QStringLiteral("SELECT CONCAT(Lote, '/', NroSerie, '/', Estado) FROM Articulos_LotesSeries "
                                          "WHERE Id_Articulo = %1 ORDER BY NroSerie")
                              .arg(art)),
        QStringList({ "L1/A-5/36", "L1/A-6/36", "L1/A-7/36" }));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_Lotes WHERE Id_Articulo = %1 AND Estado = 36").arg(art)), 2);

    // Saved, leaving ends with 2 and asks nothing.
    guion.limpiar();
    f.close();
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(f.Resultado, QMessageBox::Cancel);
}

TEST_F(FrmLotesSeriesTest, ClosingWithPendingWorkAsksAndArticlesWithoutTrackingShowNothing)
{
    const qint64 libre = articulo(QStringLiteral("NL"));
    EXPECT_EQ(AltaLotesSeries(libre, 0, 1), 0);

    const qint64 art = articulo(QStringLiteral("SS"), {}, [](TRArticulo &a) { a.UsaSeries = true; });
    MsjGuion guion;
    TFrmArticulosLotesSeriesABM f(art, 0, 2);
    f.show();
    EXPECT_FALSE(f.GrpLote->isVisibleTo(&f));
    Completar(f.EdPrefijo, QStringLiteral("S"));
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    EXPECT_EQ(celdas(f.GrdSeries, 1), QStringList({ "S1", "S2" }));
    guion.responder(QMessageBox::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    guion.responder(QMessageBox::Yes);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Resultado, QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList({ "Desea guardar los cambios hechos?", "Desea guardar los cambios hechos?" }));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_LotesSeries WHERE Id_Articulo = %1 AND COALESCE(Id_Lote, 0) = 0 "
                                      "AND Lote IS NULL AND Estado = 36").arg(art)),
        2);
}
