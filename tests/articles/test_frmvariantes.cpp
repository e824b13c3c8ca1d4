// The variant group form and the form that generates articles from variants, driven as a user
// would: dialogs answered, boxes ticked, buttons pressed.

#include "articles/pantalla/frmarticulosabmconvariantes.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmarticulosvariantesabm.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmlinea.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/articles/formsarticulos_prueba.h"
#include "tests/articles/variantes_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>

using namespace dialogos;

namespace {

// Answers the two questions of a new group.
void nuevoGrupo(TFrmArticulosVariantesABM &f, const QString &nombre, qint64 niveles)
{
    // The handlers are registered before the click that needs them, from the outside in: the name
    // dialog's handler registers the one for the levels dialog before it presses F2, because that
    // key leads on to the second question. The click at the end starts the chain.
    AlMostrarse<TFrmLinea>([nombre, niveles](TFrmLinea *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Nuevo Grupo de Variantes"));
        // An empty nombre leaves the name box with the text it opened with.
        if (!nombre.isEmpty())
            Reemplazar(d->EditLinea, nombre);
        AlMostrarse<TFrmIntDlg>([niveles](TFrmIntDlg *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Niveles del Grupo"));
            // The dialog proposes 2 levels; this is checked before the value is overwritten, since
            // a test asking for 2 would otherwise hide a different default.
            EXPECT_EQ(d->JvSpnEditCant->value(), 2);
            d->JvSpnEditCant->setValue(niveles);
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnNuevoGrupo, Qt::LeftButton);
}

// Adds the item to the level whose tab is current. A failed ASSERT leaves only this helper, so
// callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void agregarItem(TFrmArticulosVariantesABM &f, const QString &codigo, const QString &descripcion)
{
    QTest::mouseClick(f.BtnAgregarItem, Qt::LeftButton);
    ASSERT_TRUE(f.PnlEdicion->isVisible());
    Reemplazar(f.EdCodigo, codigo);
    Reemplazar(f.EdDescripcion, descripcion);
    QTest::mouseClick(f.BtnAceptarItem, Qt::LeftButton);
    // The panel closes only when the item is accepted, so a refused code or description shows up
    // here.
    EXPECT_FALSE(f.PnlEdicion->isVisible());
}

// Each row becomes its cell texts joined by '|', from column desde on; starting at 1 skips the
// first column of the items grid. A cell without an item counts as empty text, so the number of
// separators stays that of the columns.
QStringList filasGrilla(const QTableWidget *g, int desde = 0)
{
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i) {
        QStringList celdas;
        for (int c = desde; c < g->columnCount(); ++c)
            celdas << (g->item(i, c) ? g->item(i, c)->text() : QString());
        r << celdas.join(u'|');
    }
    return r;
}

// A click on the box itself (the middle of a wide check box is outside its clickable part).
void tildar(QCheckBox *c)
{
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

// Hidden tabs still count in count(), so the number of levels on offer has to be read through
// isTabVisible.
QStringList pestanasVisibles(const QTabBar *t)
{
    QStringList r;
    for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i))
            r << t->tabText(i);
    return r;
}

} // namespace

// One form goes through the whole life of two groups, and each step starts from the rows and the
// selection left by the step before, so steps can't be reordered freely.
TEST_F(FormsArticulosTest, VariantGroupFormKeepsATwoLevelGroup)
{
    // Holds the scripted answers and the texts of the messages shown. Being declared before the
    // form, it is destroyed after it.
    MsjGuion guion;
    TFrmArticulosVariantesABM f;
    f.show();
    EXPECT_EQ(f.CboGrupos->count(), 0);
    // Without a group there is nothing an item could belong to.
    EXPECT_FALSE(f.BtnAgregarItem->isEnabled());

    nuevoGrupo(f, QStringLiteral("Remeras"), 2);
    ASSERT_EQ(f.CboGrupos->count(), 1);
    EXPECT_EQ(f.CboGrupos->currentText(), QStringLiteral("Remeras"));
    EXPECT_EQ(pestanasVisibles(f.TabNiveles), QStringList({ "Nivel 1", "Nivel 2" }));
    // The new group has no items yet, so there is nothing to edit; the button comes alive after
    // the first addition below.
    EXPECT_FALSE(f.BtnEditar->isEnabled());
    EXPECT_FALSE(f.PnlEdicion->isVisible());

    ASSERT_NO_FATAL_FAILURE(agregarItem(f, QStringLiteral("roj"), QStringLiteral("Rojo")));
    EXPECT_EQ(filasGrilla(f.GrdItems, 1), QStringList({ "ROJ|Rojo" })); // typed in upper case
    EXPECT_TRUE(f.BtnEditar->isEnabled());
    f.TabNiveles->setCurrentIndex(1);
    // Levels count from 1 while tab indexes count from 0: index 1 is level 2. Its grid starts
    // empty, as ROJ was stored under level 1.
    EXPECT_EQ(f.NivelActual(), 2);
    EXPECT_EQ(f.GrdItems->rowCount(), 0);
    ASSERT_NO_FATAL_FAILURE(agregarItem(f, QStringLiteral("S"), QStringLiteral("Chico")));
    ASSERT_NO_FATAL_FAILURE(agregarItem(f, QStringLiteral("M"), QStringLiteral("Medio")));

    // Editing the second; accepting with nothing changed does nothing.
    f.GrdItems->selectRow(1);
    QTest::mouseClick(f.BtnEditar, Qt::LeftButton);
    ASSERT_TRUE(f.PnlEdicion->isVisible());
    EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("M"));
    QTest::mouseClick(f.BtnAceptarItem, Qt::LeftButton);
    // The panel staying open tells a refused acceptance from a stored one, which would have closed
    // it.
    EXPECT_TRUE(f.PnlEdicion->isVisible());
    Reemplazar(f.EdDescripcion, QStringLiteral("Mediano"));
    QTest::mouseClick(f.BtnAceptarItem, Qt::LeftButton);
    // Only the description changed, and the items keep the order in which they were added: S stays
    // ahead of M.
    EXPECT_EQ(filasGrilla(f.GrdItems, 1), QStringList({ "S|Chico", "M|Mediano" }));

    // Cancelling an addition stores nothing.
    QTest::mouseClick(f.BtnAgregarItem, Qt::LeftButton);
    Reemplazar(f.EdCodigo, QStringLiteral("XL"));
    QTest::mouseClick(f.BtnCancelarItem, Qt::LeftButton);
    EXPECT_EQ(f.GrdItems->rowCount(), 2);

    // Deleting an item asks first.
    f.GrdItems->selectRow(0);
    // The answer must be scripted before the click, because the question is asked while the click
    // is being handled.
    guion.responderSi();
    QTest::mouseClick(f.BtnEliminaItem, Qt::LeftButton);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro de eliminar el Variente \"S\" ?"));
    EXPECT_EQ(filasGrilla(f.GrdItems, 1), QStringList({ "M|Mediano" }));

    // Five levels show the three tabs; no name or no levels create nothing.
    nuevoGrupo(f, QStringLiteral("Cinco"), 5);
    EXPECT_EQ(f.CboGrupos->currentText(), QStringLiteral("Cinco"));
    EXPECT_EQ(pestanasVisibles(f.TabNiveles), QStringList({ "Nivel 1", "Nivel 2", "Nivel 3" }));
    nuevoGrupo(f, QStringLiteral("Nada"), 0);
    // The name was valid, so the 0 levels alone stop the creation: Remeras and Cinco remain.
    EXPECT_EQ(f.CboGrupos->count(), 2);

    // Deleting the group.
    guion.responderSi();
    QTest::mouseClick(f.BtnEliminaGrupo, Qt::LeftButton);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("Seguro de eliminar el grupo de Variantes \"Cinco\" ?"));
    // With Cinco gone the form falls back to Remeras and rebuilds everything that hangs on the
    // group: three tabs become two, the level is 1 again although the test last opened level 2 of
    // Remeras, and the grid shows that level's items.
    ASSERT_EQ(f.CboGrupos->count(), 1);
    EXPECT_EQ(f.CboGrupos->currentText(), QStringLiteral("Remeras"));
    EXPECT_EQ(pestanasVisibles(f.TabNiveles), QStringList({ "Nivel 1", "Nivel 2" }));
    EXPECT_EQ(f.NivelActual(), 1);
    EXPECT_EQ(filasGrilla(f.GrdItems, 1), QStringList({ "ROJ|Rojo" }));
}

TEST_F(FormsArticulosTest, ArticlesFromVariantsGeneratesFromTwoBaseArticles)
{
    const qint64 tela = articulo(QStringLiteral("TELA"), QStringLiteral("Tela"));
    // Type 5 is what makes an article a base article here; the menu test below shows that the
    // picker leaves out an article without it.
    const qint64 remera
        = articulo(QStringLiteral("REM01"), QStringLiteral("Remera"), [](TRArticulo &a) {
              a.TipoArticulo = 5;
              a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("10"));
          });
    const qint64 buzo = articulo(QStringLiteral("BUZ"), QStringLiteral("Buzo"), [](TRArticulo &a) {
        a.TipoArticulo = 5;
        a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("20"));
    });
    // Only Buzo gets a supply line, so the count near the end can tell that generated articles
    // inherit the supplies of their own base.
    exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                        "Cantidad, Orden, Estado) "
                        "VALUES (%1, %2, %3, 2, 1, 20)")
             .arg(kEntidad)
             .arg(buzo)
             .arg(tela));
    // Each entry is level, code and description; the group has two variants at each of its two
    // levels.
    GrupoConVariantes(QStringLiteral("Colores y talles"), 2,
        { { 1, "ROJ", "Rojo" }, { 1, "AZU", "Azul" }, { 2, "S", "Chico" }, { 2, "M", "Mediano" } });

    MsjGuion guion;
    // The bases arrive as text, a list of article ids separated by commas.
    TFrmArticulosABMConVariantes f(QStringLiteral("%1,%2").arg(remera).arg(buzo));
    f.show();
    EXPECT_EQ(filasGrilla(f.GrdBases), QStringList({ "REM01|Remera", "BUZ|Buzo" }));
    // GrpNivel counts from 0, so [1] is level 2 and [2] the unused level 3; Casillas below takes
    // the level itself, from 1.
    EXPECT_TRUE(f.GrpNivel[1]->isVisible());
    EXPECT_FALSE(f.GrpNivel[2]->isVisible());
    const auto n1 = f.Casillas(1), n2 = f.Casillas(2);
    ASSERT_EQ(n1.size(), 2);
    ASSERT_EQ(n2.size(), 2);
    EXPECT_EQ(n1.at(0)->text(), QStringLiteral("ROJ - Rojo"));

    // Nothing ticked: an empty preview.
    QTest::mouseClick(f.BtnPrevisualizar, Qt::LeftButton);
    EXPECT_EQ(f.GrpGenerar->title(), QStringLiteral("Articulos a Generar : 0"));
    EXPECT_FALSE(f.BtnCrear->isEnabled());

    // One variant of level 1 (the second unticks the first), many of level 2.
    tildar(n1.at(0));
    tildar(n1.at(1));
    EXPECT_FALSE(n1.at(0)->isChecked());
    EXPECT_TRUE(n1.at(1)->isChecked());
    tildar(n2.at(0));
    tildar(n2.at(1));
    EXPECT_TRUE(n2.at(0)->isChecked() && n2.at(1)->isChecked());
    QTest::mouseClick(f.BtnPrevisualizar, Qt::LeftButton);
    // 2 bases × 1 variant of level 1 × 2 variants of level 2 = 4 articles.
    EXPECT_EQ(f.GrpGenerar->title(), QStringLiteral("Articulos a Generar : 4"));
    // Codes are joined with dots and descriptions with spaces, base first and then level by level.
    // The trailing '|' comes from the third column, which holds a check box and no text.
    EXPECT_EQ(filasGrilla(f.GrdGenerar),
        QStringList({ "REM01.AZU.S|Remera Azul Chico|", "REM01.AZU.M|Remera Azul Mediano|",
            "BUZ.AZU.S|Buzo Azul Chico|", "BUZ.AZU.M|Buzo Azul Mediano|" }));
    // Unticking row 1 leaves out REM01.AZU.M, so 3 of the 4 are created.
    f.GrdGenerar->item(1, 2)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(f.BtnCrear, Qt::LeftButton);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Articulos Creados : 3"));
    // The filter on Id_ArtBase keeps out the bases themselves and the fabric. The comparison
    // inside the SELECT gives 1 for a child of Remera and 0 for one of Buzo, and each child
    // carries the price of its base, 10 or 20.
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', CodigoExtenso, Descripcion, Id_ArtBase = "
            + QString::number(remera)
            + ", PrecioVenta1) FROM Articulos WHERE Id_ArtBase IS NOT NULL ORDER BY Id_Articulo"),
        QStringList({ "REM01.AZU.S|Remera Azul Chico|1|10.000000000",
            "BUZ.AZU.S|Buzo Azul Chico|0|20.000000000",
            "BUZ.AZU.M|Buzo Azul Mediano|0|20.000000000" }));
    // Two articles were generated from Buzo, each with its own copy of the single supply line: 2
    // rows.
    EXPECT_EQ(
        cantidad(QStringLiteral(
            "SELECT COUNT(*) FROM Articulos_Insumos I JOIN Articulos A "
            "ON A.Id_Articulo = I.Id_Articulo WHERE A.Id_ArtBase = %1 AND I.Id_ArtInsumo = %2")
                     .arg(buzo)
                     .arg(tela)),
        2);

    // Choosing the group again empties the preview.
    f.ElegirGrupo(0);
    EXPECT_EQ(f.GrpGenerar->title(), QStringLiteral("Articulos a Generar : 0"));
    EXPECT_EQ(f.Casillas(1).size(), 2);
}

// An empty list returns without a word, while text that is not a list of ids is answered with a
// message. The second text would close an IN list and add a condition that holds for each row, if
// it reached a statement.
TEST_F(FormsArticulosTest, ArticlesFromVariantsRefusesAListThatIsNotIds)
{
    MsjGuion guion;
    MostrarArticulosConVariantes(QString()); // nothing at all
    EXPECT_TRUE(guion.textos().isEmpty());
    MostrarArticulosConVariantes(QStringLiteral("1) OR (1=1"));
    EXPECT_EQ(guion.textos(), QStringList({ "La lista de Artículos a Base no es válida." }));
}

TEST_F(FormsArticulosTest, TheMenuItemPicksBaseArticlesFirst)
{
    articulo(QStringLiteral("REM01"), QStringLiteral("Remera"),
        [](TRArticulo &a) { a.TipoArticulo = 5; });
    articulo(
        QStringLiteral("BUZ"), QStringLiteral("Buzo"), [](TRArticulo &a) { a.TipoArticulo = 5; });
    articulo(QStringLiteral("COMUN"), QStringLiteral("Común")); // not a base article
    MsjGuion guion;
    QStringList bases;
    // The picker opens first and the variants form follows from its F2, so the second handler is
    // registered inside the first, just before that key.
    AlMostrarse<TFrmArticulosMuestra>([&bases](TFrmArticulosMuestra *m) {
        Completar(m->EdtDescripcion, QString());
        QTest::keyClick(m->EdtDescripcion, Qt::Key_Return);
        // An empty description searches without narrowing: of the three articles only the two of
        // type 5 are listed.
        EXPECT_EQ(m->MyQArticulosMuestra->recordCount(), 2);
        m->cxChkBxSelAll->setChecked(true);
        AlMostrarse<TFrmArticulosABMConVariantes>([&bases](TFrmArticulosABMConVariantes *f) {
            // The rows are copied out while the form is still open; bases lives outside both
            // handlers and is checked once the command returns.
            bases = filasGrilla(f->GrdBases);
            QTest::mouseClick(f->BtnSalir, Qt::LeftButton);
        });
        QTest::keyClick(m, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("dxBarLrgBtnArtVariantes"))();
    // Sorting keeps the order in which the picker hands over its selection out of the expectation.
    bases.sort();
    EXPECT_EQ(bases, QStringList({ "BUZ|Buzo", "REM01|Remera" }));
}
