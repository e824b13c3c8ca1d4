// The lots and series entry form driven as a user would.

#include "articles/pantalla/frmarticuloslotesseriesabm.h"
#include "articles/stock/lotes.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using dialogos::Completar;
using FrmLotesSeriesTest = FormsArticulosTest;

// Covers the two modes of one form: entry, where lots and series are built up on screen and then
// saved, and picking, where MostrarLotesSeries adds the chosen ids to two comma-separated lists.
// celdas reads one grid column as text and needs an item in every cell of it. Messages are
// recorded and answered by MsjGuion. Where a function shows the form itself, the handler that
// plays the user is queued first, because the call returns only once the form has closed.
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
    // The last argument is the number of units, which sets the length of the range of series
    // further down.
    TFrmArticulosLotesSeriesABM f(art, 0, 3);
    f.show();
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    // Series need a lot first.
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Debe asignar un Lote, antes de generar las Series" }));

    QTest::keyClicks(f.EdLote, QStringLiteral("l1"));
    QTest::mouseClick(f.BtnAgregarLote, Qt::LeftButton);
    // The lot was typed as l1 and is kept in upper case.
    EXPECT_EQ(celdas(f.GrdLotes, 1), QStringList({ "L1" }));
    EXPECT_TRUE(f.BtnGuardar->isEnabled());

    // A-6 first, then the range A-5 .. A-7.
    Completar(f.EdPrefijo, QStringLiteral("A-"));
    f.RbIndividual->setChecked(true);
    Completar(f.EdNumero, QStringLiteral("6"));
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    f.RbRango->setChecked(true);
    f.EdNroInicial->setValue(5);
    // The end of the range follows from the start and the units: 5 + 3 - 1 = 7.
    EXPECT_EQ(f.EdNroFinal->value(), 7);
    guion.limpiar();
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    // The existing number is reported and skipped without stopping the range, so A-5 and A-7 are
    // still added. The list comes out in order of number, although A-6 was entered first.
    EXPECT_EQ(guion.textos(), QStringList({ "Ya existe la serie \"A-6\"" }));
    EXPECT_EQ(celdas(f.GrdSeries, 1), QStringList({ "A-5", "A-6", "A-7" }));

    // Two new lots before saving keep apart.
    Completar(f.EdLote, QStringLiteral("L2"));
    QTest::mouseClick(f.BtnAgregarLote, Qt::LeftButton);
    EXPECT_EQ(celdas(f.GrdLotes, 1), QStringList({ "L1", "L2" }));
    // Neither lot has been stored yet, so column 0 must already hold a different value for each;
    // otherwise the series of L1 could not be told from those of L2.
    EXPECT_NE(f.GrdLotes->item(0, 0)->text(), f.GrdLotes->item(1, 0)->text());
    EXPECT_TRUE(celdas(f.GrdSeries, 1).isEmpty()); // L2 is current

    QTest::mouseClick(f.BtnGuardar, Qt::LeftButton);
    EXPECT_FALSE(f.BtnGuardar->isEnabled());
    // The series keep L1, the lot that was current when they were generated, although L2 is
    // current at the time of saving.
    EXPECT_EQ(columnaDtMod(QStringLiteral(
                  "SELECT CONCAT(Lote, '/', NroSerie, '/', Estado) FROM Articulos_LotesSeries "
                  "WHERE Id_Articulo = %1 ORDER BY NroSerie")
                               .arg(art)),
        QStringList({ "L1/A-5/36", "L1/A-6/36", "L1/A-7/36" }));
    // L2 is stored as well, even though it has no series.
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT COUNT(*) FROM Articulos_Lotes WHERE Id_Articulo = %1 AND Estado = 36")
                           .arg(art)),
        2);

    // Saved, leaving ends with 2 and asks nothing.
    guion.limpiar();
    f.close();
    EXPECT_TRUE(guion.textos().isEmpty());
    // Resultado describes how the form was closed and not whether anything was stored: the rows
    // were already written by BtnGuardar, yet the result is Cancel. Callers that reload on Ok
    // depend on this difference.
    EXPECT_EQ(f.Resultado, QMessageBox::Cancel);
}

TEST_F(FrmLotesSeriesTest, ClosingWithPendingWorkAsksAndArticlesWithoutTrackingShowNothing)
{
    const qint64 libre = articulo(QStringLiteral("NL"));
    // An article created without lots or series gives 0 at once. No handler is queued, as no form
    // is expected.
    EXPECT_EQ(AltaLotesSeries(libre, 0, 1), 0);

    const qint64 art
        = articulo(QStringLiteral("SS"), {}, [](TRArticulo &a) { a.UsaSeries = true; });
    MsjGuion guion;
    TFrmArticulosLotesSeriesABM f(art, 0, 2);
    f.show();
    // With series only, the lot group is hidden and the series can be generated without a lot.
    EXPECT_FALSE(f.GrpLote->isVisibleTo(&f));
    Completar(f.EdPrefijo, QStringLiteral("S"));
    QTest::mouseClick(f.BtnGenerarSeries, Qt::LeftButton);
    // Range entry applies without touching the radio buttons: prefix S and two units give 1 and 2.
    EXPECT_EQ(celdas(f.GrdSeries, 1), QStringList({ "S1", "S2" }));
    guion.responder(QMessageBox::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    // Yes saves and closes in one step, which is the case where Resultado is Ok.
    guion.responder(QMessageBox::Yes);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Resultado, QMessageBox::Ok);
    // The question is recorded once for each of the two attempts to close.
    EXPECT_EQ(guion.textos(),
        QStringList({ "Desea guardar los cambios hechos?", "Desea guardar los cambios hechos?" }));
    // A series without a lot has no lot name, and its Id_Lote may be NULL or 0; COALESCE accepts
    // both.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_LotesSeries WHERE "
                                      "Id_Articulo = %1 AND COALESCE(Id_Lote, 0) = 0 "
                                      "AND Lote IS NULL AND Estado = 36")
                           .arg(art)),
        2);
}

namespace {

// Fixture for the pick mode. The rows are inserted with fixed ids, so the tests can name the exact
// ids, such as 501 and 703, that the returned lists must hold.
class FrmLotesSeriesPickTest : public FormsArticulosTest
{
protected:
    // Lots L1 (available) and L2 (received, not yet available), with serials under each; the same
    // number S-1 lives under both lots.
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        art = articulo(QStringLiteral("PK"), {}, [](TRArticulo &a) {
            a.UsaLotes = true;
            a.UsaSeries = true;
        });
        // LB is in state 22, which is in none of the state lists the tests ask for, so it must not
        // appear in the grids.
        exec(QStringLiteral(
            "INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Id_EmpProv, Lote, Unidades, "
            "Estado) VALUES "
            "(501, %1, 0, 'L1', 5, 33), (502, %1, 0, 'L2', 5, 36), (503, %1, 0, 'LB', 5, 22)")
                 .arg(art));
        exec(QStringLiteral(
            "INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Lote, Id_Articulo, "
            "Id_EmpProv, NroSerie, Estado) "
            "VALUES (701, 501, 'L1', %1, 0, 'S-1', 33), (702, 501, 'L1', %1, 0, 'S-2', 33), "
            "(703, 501, 'L1', %1, 0, 'S-3', 33), (704, 502, 'L2', %1, 0, 'S-1', 36)")
                 .arg(art));
    }
    qint64 art = 0;
};

} // namespace

TEST_F(FrmLotesSeriesPickTest, PickingGivesTheSelectedIdsAndKeepsToTheUnits)
{
    MsjGuion guion;
    // The handler runs while MostrarLotesSeries is waiting below, so guion can be captured by
    // reference.
    dialogos::AlMostrarse<TFrmArticulosLotesSeriesABM>([&guion](TFrmArticulosLotesSeriesABM *f) {
        EXPECT_FALSE(f->GrpLote->isVisible());
        EXPECT_FALSE(f->BtnGuardar->isVisible());
        EXPECT_FALSE(f->BtnABM->isVisible());
        EXPECT_EQ(celdas(f->GrdLotes, 1), QStringList({ "L1" })); // only the state asked for
        EXPECT_EQ(celdas(f->GrdLotes, 5), QStringList({ "SI" }));
        // S-1 appears once: its twin under L2 is in state 36 and is left out together with that
        // lot. The series are listed before any lot has been selected.
        EXPECT_EQ(celdas(f->GrdSeries, 1), QStringList({ "S-1", "S-2", "S-3" }));
        // Nothing chosen yet.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(guion.textos(), QStringList({ "Debe seleccionar al menos un Lote" }));
        f->GrdLotes->selectRow(0);
        QTest::keyClick(f, Qt::Key_F2);
        // The lot is checked before the series, so the second message comes only once a lot is
        // selected.
        EXPECT_EQ(guion.textos().last(), QStringLiteral("Debe seleccionar al menos un Nro.Serie"));
        // Two units: all three serials are too many and the choice is cleared.
        QTest::mouseClick(f->ChkSeleccionarTodos, Qt::LeftButton, {},
            QPoint(6, f->ChkSeleccionarTodos->height() / 2));
        EXPECT_EQ(guion.textos().last(),
            QStringLiteral("Ha superado la cantidad de 2 unidades a seleccionar."));
        EXPECT_TRUE(f->GrdSeries->selectionModel()->selectedRows().isEmpty());
        // The second selectRow adds to the first instead of replacing it, giving two series for
        // two units, the most allowed.
        f->GrdSeries->selectRow(0);
        f->GrdSeries->selectRow(2);
        QTest::keyClick(f, Qt::Key_F2);
    });
    QString lotes = QStringLiteral("9"), series;
    // Accepting gives 1. The lot id is appended to the 9 already in the list, while the empty
    // series list starts without a leading comma.
    EXPECT_EQ(MostrarLotesSeries(art, 0, { 33 }, 2, false, lotes, series), 1);
    EXPECT_EQ(lotes, QStringLiteral("9,501"));
    EXPECT_EQ(series, QStringLiteral("701,703"));

    // Escape cancels and leaves the lists as they were.
    dialogos::AlMostrarse<TFrmArticulosLotesSeriesABM>([](TFrmArticulosLotesSeriesABM *f) {
        f->GrdLotes->selectRow(0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // A lot was selected before Escape, but cancelling gives 2 and that selection is not added.
    EXPECT_EQ(MostrarLotesSeries(art, 0, {}, 2, false, lotes, series), 2);
    EXPECT_EQ(lotes, QStringLiteral("9,501"));
}

TEST_F(FrmLotesSeriesPickTest, NothingToPickAndTheEntryModeFromThePicker)
{
    MsjGuion guion;
    QString lotes, series;
    // Neither lots nor series: nothing shown, nothing said.
    const qint64 libre = articulo(QStringLiteral("NL"));
    EXPECT_EQ(MostrarLotesSeries(libre, 0, {}, 1, true, lotes, series), 0);
    EXPECT_TRUE(guion.textos().isEmpty());
    // No row in the states asked for and no entry allowed.
    EXPECT_EQ(MostrarLotesSeries(art, 0, { 42 }, 1, false, lotes, series), 0);
    EXPECT_EQ(guion.textos(), QStringList({ "El artículo no posee lotes ni series." }));

    // With entry allowed: the picker reloads only when the entry form ends with 1 (saved at
    // closing), not after "&Guardar" and "Salir" (2).
    dialogos::AlMostrarse<TFrmArticulosLotesSeriesABM>([](TFrmArticulosLotesSeriesABM *f) {
        EXPECT_EQ(celdas(f->GrdLotes, 1), QStringList({ "L2" }));
        ASSERT_TRUE(f->BtnABM->isVisible());
        // Queues the user of the entry form that the next click on BtnABM opens, so it is called
        // before each of those clicks. The arguments are captured by value because the inner
        // handler runs after alta has returned.
        const auto alta = [](const QString &lote, bool guardarAntes) {
            dialogos::AlMostrarse<TFrmArticulosLotesSeriesABM>(
                [lote, guardarAntes](TFrmArticulosLotesSeriesABM *d) {
                    // The picker and the entry form are the same class; ModoAlta shows that this
                    // one was opened for entry.
                    EXPECT_TRUE(d->ModoAlta);
                    Completar(d->EdLote, lote);
                    QTest::mouseClick(d->BtnAgregarLote, Qt::LeftButton);
                    if (guardarAntes)
                        QTest::mouseClick(d->BtnGuardar, Qt::LeftButton);
                    QTest::mouseClick(d->BtnSalir, Qt::LeftButton);
                });
        };
        alta(QStringLiteral("L9"), true);
        QTest::mouseClick(f->BtnABM, Qt::LeftButton);
        // L9 is already stored, but the entry form ended with 2, so the picker still shows its old
        // list.
        EXPECT_EQ(celdas(f->GrdLotes, 1), QStringList({ "L2" }));
        alta(QStringLiteral("L10"), false);
        QTest::mouseClick(f->BtnABM, Qt::LeftButton); // "yes" to the closing question
        // The reload caused by L10 also brings in L9, stored in the round before.
        EXPECT_EQ(celdas(f->GrdLotes, 1), QStringList({ "L2", "L9", "L10" }));
        QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    });
    // The closing question comes up while MostrarLotesSeries is still running, so its answer has
    // to be set beforehand.
    guion.responderSi();
    EXPECT_EQ(MostrarLotesSeries(art, 0, { 36 }, 1, true, lotes, series), 2);
    EXPECT_TRUE(lotes.isEmpty());
}
