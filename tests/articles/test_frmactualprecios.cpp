// The general price updates driven as a user would: prepare with filters, untick, save, apply,
// restore and delete from the list.

#include "articles/pantalla/frmactualprecios.h"
#include "articles/pantalla/frmactualpreciosabm.h"
#include "foundation/frmlinea.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using dialogos::AlMostrarse;

// Drives the editor and the list of general price updates through their widgets, on articles
// inserted directly by SQL. The editor turns filters and a percentage into preview rows, and
// accepting it stores a header in ActualPrecios with its rows in ActualPreciosDetalle. The list
// then applies, restores or deletes that stored update, and the article columns show the effect.
// Dialogs open inside one another, so the steps for an inner one must be registered before the
// click or key that opens it.
class FrmActualPreciosTest : public FormsArticulosTest
{
protected:
    qint64 art(const QString &codigo, const QString &descripcion, int rubro, const QString &costo,
        const QString &recargo1, const QString &precio1)
    {
        // The values are pasted into the SQL text: a quote in a description would break the
        // statement, and a percent sign followed by a digit could be taken as a placeholder by a
        // later arg call. Cost, markup and price go in unquoted, so they must be numbers with a
        // decimal point.
        exec(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, "
            "CostoUltimaCompra, Recargos1, PrecioVenta1, PrecioVenta2, Estado) "
            "VALUES (%1, 1, '%2', '%3', %4, %5, %6, %7, 77, 20)")
                 .arg(kEntidad)
                 .arg(codigo, descripcion)
                 .arg(rubro)
                 .arg(costo, recargo1, precio1));
        // Takes the highest id as that of the row just inserted, which holds as long as ids grow
        // with each insert.
        return cantidad(QStringLiteral("SELECT MAX(Id_Articulo) FROM Articulos"));
    }
    QString col(qint64 id, const QString &columna)
    {
        // Cuts the zeros first and then the point, so 143.00 reads "143"; meant for columns with
        // decimals only.
        return texto(QStringLiteral(
            "SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1)) FROM Articulos "
            "WHERE Id_Articulo = %2")
                         .arg(columna)
                         .arg(id));
    }
    static void tipo(TFrmActualPrecios *f, const QString &nombre)
    {
        // An unknown name makes findText return -1, and setting that index leaves the combo with
        // no selection.
        f->CmbTipoPrecio->setCurrentIndex(f->CmbTipoPrecio->findText(nombre));
    }
    static int filaDe(QTableWidget *g, const QString &codigo)
    {
        // Searches by the code in column 1, so the tests need not know the order of the preview.
        // The result is -1 when the code is absent, which must be checked before it is used as a
        // row.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 1)->text() == codigo)
                return r;
        return -1;
    }
    // Accepts the concept dialog with its proposal, noting it.
    void aceptarConcepto(QString *propuesta)
    {
        // The text is written when the dialog opens, not when this method returns, so the string
        // pointed to must live until then. Title and proposed text are joined by a bar, which the
        // tests split again with section.
        AlMostrarse<TFrmLinea>([propuesta](TFrmLinea *l) {
            *propuesta = l->windowTitle() + u'|' + l->EditLinea->text();
            QTest::keyClick(l, Qt::Key_F2);
        });
    }
};

} // namespace

TEST_F(FrmActualPreciosTest, PrepareSaveApplyRestoreAndDelete)
{
    // Applying an update needs permission 18; the test that leaves this call out gets a refusal.
    conceder(18);
    // Three articles with different fates: A1 is updated, A2 is previewed but unticked, and A3 is
    // in rubro 5, outside the 1-3 filter.
    const qint64 a = art(QStringLiteral("A1"), QStringLiteral("Tornillo"), 1, QStringLiteral("100"),
        QStringLiteral("30"), QStringLiteral("130"));
    const qint64 b = art(QStringLiteral("A2"), QStringLiteral("Tuerca"), 1, QStringLiteral("50"),
        QStringLiteral("0"), QStringLiteral("50"));
    const qint64 c = art(QStringLiteral("A3"), QStringLiteral("Arandela"), 5, QStringLiteral("10"),
        QStringLiteral("0"), QStringLiteral("10"));
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        return QMessageBox::Yes; // every question of this run is accepted
    });
    QString propuesta;
    // A failed ASSERT inside the steps only leaves the lambda, so this mark, checked after the
    // list closes, shows that the run got past the apply click.
    int paso = 0;
    AlMostrarse<TFrmActualPreciosABM>([&](TFrmActualPreciosABM *l) {
        EXPECT_TRUE(l->LblVacia->isVisible());
        EXPECT_FALSE(l->BtnAplicar->isEnabled());
        AlMostrarse<TFrmActualPrecios>([&](TFrmActualPrecios *f) {
            EXPECT_EQ(f->EdtRubros->text(), QStringLiteral("0-2047"));
            EXPECT_TRUE(f->ChkTodas->isChecked());
            EXPECT_FALSE(f->CmbDivisa->isEnabled());
            EXPECT_FALSE(f->BtnPrevisualizar->isEnabled());
            EXPECT_EQ(f->CmbTipoPrecio->currentText(), QStringLiteral("Costo"));
            // The percentage is what enables the preview; before it is typed the button is off.
            dialogos::Completar(f->EdtPorcentaje, QStringLiteral("10"));
            EXPECT_TRUE(f->BtnPrevisualizar->isEnabled());
            dialogos::Completar(f->EdtRubros, QStringLiteral("1-3"));
            clic(f->BtnPrevisualizar);
            ASSERT_EQ(f->GrdPreview->rowCount(), 2);
            EXPECT_EQ(f->LblEstado2->text(), QStringLiteral("Artículos a actualizar : 2"));
            const int ra = filaDe(f->GrdPreview, QStringLiteral("A1"));
            ASSERT_GE(ra, 0);
            EXPECT_EQ(f->GrdPreview->item(ra, 4)->text(), QStringLiteral("100,00"));
            EXPECT_EQ(f->GrdPreview->item(ra, 5)->text(), QStringLiteral("110,00"));
            // Column 6 carries the tick. An unticked row is left out of the saved update, hence
            // the count of 1 in the list although two rows were previewed.
            f->GrdPreview->item(filaDe(f->GrdPreview, QStringLiteral("A2")), 6)
                ->setCheckState(Qt::Unchecked);
            // Registered before F2, because accepting the editor is what opens the concept dialog.
            aceptarConcepto(&propuesta);
            QTest::keyClick(f, Qt::Key_F2);
        });
        clic(l->BtnNueva);
        ASSERT_EQ(l->GrdLista->rowCount(), 1);
        EXPECT_EQ(l->GrdLista->item(0, 3)->text(), QStringLiteral("1"));
        EXPECT_EQ(l->GrdLista->item(0, 4)->text(), QStringLiteral("Costo"));
        EXPECT_TRUE(l->BtnAplicar->isEnabled());
        EXPECT_TRUE(l->BtnElimina->isEnabled());
        EXPECT_FALSE(l->BtnRestaurar->isEnabled());
        // The cost goes from 100 to 110 and the sale price follows with its 30 % markup: 110 x
        // 1.30 = 143. A2 was unticked and keeps its 50.
        clic(l->BtnAplicar);
        paso = 1;
        EXPECT_EQ(col(a, QStringLiteral("CostoUltimaCompra")), "110");
        EXPECT_EQ(col(a, QStringLiteral("PrecioVenta1")), "143");
        EXPECT_EQ(col(b, QStringLiteral("CostoUltimaCompra")), "50");
        // While applied, an update can be restored but not deleted; restoring it brings back the
        // old cost and price and enables deletion again.
        EXPECT_FALSE(l->BtnElimina->isEnabled());
        EXPECT_TRUE(l->BtnRestaurar->isEnabled());
        clic(l->BtnRestaurar);
        EXPECT_EQ(col(a, QStringLiteral("CostoUltimaCompra")), "100");
        EXPECT_EQ(col(a, QStringLiteral("PrecioVenta1")), "130");
        EXPECT_TRUE(l->BtnElimina->isEnabled());
        clic(l->BtnElimina);
        EXPECT_EQ(l->GrdLista->rowCount(), 0);
        QTest::keyClick(l->BtnAceptar, Qt::Key_Space);
    });
    EXPECT_EQ(MostrarActualizacionesPrecios(), QMessageBox::Ok);
    EXPECT_EQ(paso, 1);
    EXPECT_EQ(propuesta,
        QStringLiteral(
            "Concepto de la Actualización del precio Costo|Actualización del precio Costo de ")
            + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(col(c, QStringLiteral("CostoUltimaCompra")), "10");
    // Deleting takes the update out of the list but not out of the table: the row remains with
    // Estado 22.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ActualPrecios WHERE Estado = 22"), 1);
    const QStringList t = guion.textos();
    EXPECT_TRUE(t.contains(
        QStringLiteral("Seguro de realizar la Actualización de Precios, este proceso modificará 1 "
                       "productos. Continua?")))
        << t.join(u'\n').toStdString();
    // The question carries at most 50 characters of the description. Here that is all of it, since
    // the proposed text with its date is 44 characters long.
    EXPECT_TRUE(t.contains(
        QStringLiteral("Desea Eliminar la Actulización : ") + propuesta.section(u'|', 1).left(50)));
}

TEST_F(FrmActualPreciosTest, SaleListUpdateWithWordFilterAndBrowse)
{
    conceder(18);
    const qint64 a = art(QStringLiteral("A1"), QStringLiteral("Tornillo 50% acero"), 1,
        QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("200"));
    art(QStringLiteral("A2"), QStringLiteral("Tornillo 5 acero"), 1, QStringLiteral("100"),
        QStringLiteral("0"), QStringLiteral("200"));
    MsjGuion guion;
    guion.responderSi();
    qint64 id = 0;
    QString propuesta;
    AlMostrarse<TFrmActualPrecios>([&](TFrmActualPrecios *f) {
        tipo(f, QStringLiteral("Público"));
        dialogos::Completar(f->EdtPorcentaje, QStringLiteral("10"));
        // Only A1 contains "50%", so one of the two articles reaches the preview, with 200 x 1.10
        // = 220.
        dialogos::Completar(f->EdtPalabra1, QStringLiteral("50%"));
        clic(f->BtnPrevisualizar);
        ASSERT_EQ(f->GrdPreview->rowCount(), 1);
        EXPECT_EQ(f->GrdPreview->item(0, 5)->text(), QStringLiteral("220,00"));
        aceptarConcepto(&propuesta);
        QTest::keyClick(f, Qt::Key_F2);
    });
    ASSERT_EQ(EditarActualizacionPrecios(true, id), QMessageBox::Ok);
    // The id comes back through the reference parameter; it started at 0, so a positive value
    // means an update was stored.
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        texto(QStringLiteral(
            "SELECT CONCAT(FPalabra1, '|', FTipoPrecio, '|', PorcActual) FROM ActualPrecios")),
        QStringLiteral("50%|2|10.00"));
    // The new sale price is stored as a markup over the unchanged cost: (220 / 100 - 1) x 100 =
    // 120. Only the zeros are trimmed here, so the point stays.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT TRIM(TRAILING '0' FROM Recargos1Pos) FROM ActualPreciosDetalle WHERE "
                  "Id_Articulo = %1")
                        .arg(a)),
        QStringLiteral("120."));

    // Browse mode: the saved rows, read-only, the filters as stored.
    AlMostrarse<TFrmActualPrecios>([&](TFrmActualPrecios *f) {
        EXPECT_FALSE(f->PnlFiltros->isEnabled());
        EXPECT_EQ(f->CmbTipoPrecio->currentText(), QStringLiteral("Público"));
        EXPECT_EQ(f->EdtPalabra1->text(), QStringLiteral("50%"));
        EXPECT_EQ(f->windowTitle(), propuesta.section(u'|', 1));
        ASSERT_EQ(f->GrdPreview->rowCount(), 1);
        EXPECT_EQ(f->GrdPreview->item(0, 1)->text(), QStringLiteral("A1"));
        EXPECT_FALSE(f->GrdPreview->item(0, 6)->flags() & Qt::ItemIsUserCheckable);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // A copy is passed because the parameter is a reference, which leaves id as the save returned
    // it.
    qint64 mostrar = id;
    EditarActualizacionPrecios(false, mostrar);
}

// Declining the cost question leaves nothing that could be saved; no permission 18, no apply.
TEST_F(FrmActualPreciosTest, DeclinedCostQuestionAndMissingPermission)
{
    art(QStringLiteral("A1"), QStringLiteral("Tornillo"), 1, QStringLiteral("100"),
        QStringLiteral("30"), QStringLiteral("130"));
    MsjGuion guion;
    // The No goes to the cost question raised by the preview, which then stays empty.
    guion.responderNo();
    qint64 id = 0;
    AlMostrarse<TFrmActualPrecios>([&](TFrmActualPrecios *f) {
        dialogos::Completar(f->EdtPorcentaje, QStringLiteral("10"));
        clic(f->BtnPrevisualizar);
        EXPECT_EQ(f->GrdPreview->rowCount(), 0);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The editor still returns Ok with nothing saved, so a caller has to look at the id, which
    // stays 0.
    EXPECT_EQ(EditarActualizacionPrecios(true, id), QMessageBox::Ok);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ActualPrecios"), 0);
    EXPECT_EQ(guion.textos().size(), 1); // only the cost question: no save question

    // A saved update that ana may not apply.
    exec("INSERT INTO ActualPrecios (Id_Entidad, FechaAlta, Descripcion, FTipoPrecio, Actualizo, "
         "Estado) "
         "VALUES (20111111112001, CURDATE(), 'x', 1, FALSE, 20)");
    // Forgets the cost question, so that the count at the end covers the list alone.
    guion.limpiar();
    AlMostrarse<TFrmActualPreciosABM>([&](TFrmActualPreciosABM *l) {
        ASSERT_EQ(l->GrdLista->rowCount(), 1);
        // Calls the method directly instead of clicking its button, so the permission check met
        // here is the one inside the apply path.
        l->AplicarRestaurar(true);
        QTest::keyClick(l->BtnAceptar, Qt::Key_Space);
    });
    MostrarActualizacionesPrecios();
    EXPECT_EQ(texto("SELECT Actualizo FROM ActualPrecios"), "0");
    EXPECT_EQ(guion.pedidos().size(), 1u); // the permission refusal, no question
}

// A picture of the editor with a preview; CORVANTA_CAPTURA (a PNG path) keeps it for a look by
// eye, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(FrmActualPreciosTest, CapturaEditor)
{
    // The directory is removed with its contents at the end of the test, so without the variable
    // the picture does not outlive it.
    QTemporaryDir tmp;
    const QString ruta
        = qEnvironmentVariable("CORVANTA_CAPTURA", tmp.filePath(QStringLiteral("editor.png")));
    const char *nombres[]
        = { "Tornillo cabeza hexagonal 1/4", "Tuerca autofrenante M6", "Arandela plana 8 mm",
              "Pintura látex interior 4 L", "Cinta aisladora negra", "Lija al agua grano 220" };
    // Costs run 80, 97, 114 and so on up to 165, each priced at cost x 1.35 (80 gives 108.00), and
    // the rubros cycle through 1, 2 and 3, all within the filter below.
    for (int i = 0; i < 6; ++i)
        art(QStringLiteral("P%1").arg(i + 1), QString::fromUtf8(nombres[i]), 1 + i % 3,
            QString::number(80 + 17 * i), QStringLiteral("35"),
            QString::number((80 + 17 * i) * 1.35, 'f', 2));
    MsjGuion guion;
    guion.responderSi();
    qint64 id = 0;
    AlMostrarse<TFrmActualPrecios>([&](TFrmActualPrecios *f) {
        tipo(f, QStringLiteral("Público"));
        dialogos::Completar(f->EdtPorcentaje, QStringLiteral("12,5"));
        dialogos::Completar(f->EdtRubros, QStringLiteral("1-10"));
        clic(f->BtnPrevisualizar);
        f->GrdPreview->item(2, 6)->setCheckState(Qt::Unchecked);
        // Lets pending events, such as repaints after the untick, run before the window is
        // grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(f->grab().save(ruta));
        // Closes the editor without accepting it, as only the picture matters here.
        f->reject();
    });
    EditarActualizacionPrecios(true, id);
}
