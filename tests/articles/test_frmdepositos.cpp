// Deposits, the categories and the article-in-deposit dialog, driven as a user would.

#include "articles/pantalla/frmarticulosmarcasabm.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "articles/pantalla/frmdepositosabm.h"
#include "articles/pantalla/frmdepositosarticulos.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposmovsstockabm.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "session/servicioscondiciones.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;
using FrmDepositosTest = FormsArticulosTest;

} // namespace

// Exercises the deposit, category, movement type and brand forms, both as maintenance screens and
// as pickers, and the dialog for one article in one deposit. Each modal form is handled the same
// way: AlMostrarse registers what to do inside it, the Mostrar or Seleccionar call opens it, and
// the result, the output variables and the tables are checked afterwards. Rows are inserted with
// SQL where a test needs known ids or data of another entity. MsjGuion answers the questions and
// keeps the messages for comparison.
TEST_F(FrmDepositosTest, CreateEditAndDeleteDeposits)
{
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione Depósito"));
        EXPECT_FALSE(f->BtnEdita->isEnabled()); // nothing to edit yet
        clic(f->BtnNuevo);
        EXPECT_EQ(f->CboProvincia->currentData().toInt(), 1); // a new deposit starts in province 1
        EXPECT_EQ(f->CboPais->currentData().toInt(), 200); // and in Argentina
        EXPECT_TRUE(f->DBEdtCodigo->hasFocus());
        dialogos::Escribir(f->DBEdtCodigo, QStringLiteral("cen"));
        EXPECT_EQ(f->DBEdtCodigo->text(), QStringLiteral("CEN"));
        Completar(f->DBEdtNombre, QStringLiteral("Central"));
        Completar(f->DBEdtCalle, QStringLiteral("san martín"));
        Completar(f->DBEdtNumero, QStringLiteral("123"));
        clic(f->BtnGrabar);
        EXPECT_EQ(f->MyQDepositos->recordCount(), 1);
        clic(f->BtnNuevo);
        Completar(f->DBEdtCodigo, QStringLiteral("NOR"));
        Completar(f->DBEdtNombre, QStringLiteral("Norte"));
        Completar(f->DBEdtCalle, QStringLiteral("Belgrano"));
        f->CboPais->setCurrentIndex(f->CboPais->findData(203));
        clic(f->BtnGrabar);
        // Edit the first one.
        f->MyQDepositos->locate(QStringLiteral("Codigo"), QStringLiteral("CEN"));
        clic(f->BtnEdita);
        EXPECT_TRUE(f->DBEdtCalle->hasFocus());
        Completar(f->DBEdtTelefono, QStringLiteral("4444-5555"));
        clic(f->BtnGrabar);
        // Delete the second one.
        f->MyQDepositos->locate(QStringLiteral("Codigo"), QStringLiteral("NOR"));
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQDepositos->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    int id = 0;
    EXPECT_EQ(MostrarDepositos(QString(), true, id), QMessageBox::Cancel);
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Seguro de eliminar Depostio : Belgrano") });
    // Only the first letter of the street is raised, so san martín becomes San martín. NOR keeps
    // what was not typed as number 0 and an empty telephone, takes the country name from the
    // chosen code 203, and remains in the table with state 22 after its deletion.
    EXPECT_EQ(
        columna(
            "SELECT CONCAT(TRIM(Codigo), '|', Calle, '|', Numero, '|', IFNULL(Telefono, ''), '|', "
            "Id_Pais, '|', Pais, '|', CodigoProvincia, '|', Id_Entidad, '|', Estado) FROM "
            "Depositos ORDER BY Codigo"),
        QStringList({ "CEN|San martín|123|4444-5555|200|ARGENTINA|1|20111111112001|20",
            "NOR|Belgrano|0||203|BRASIL|1|20111111112001|22" }));
}

TEST_F(FrmDepositosTest, PickersAndTheSettingsHook)
{
    MsjGuion guion;
    int id = 77;
    // Nothing to pick: the message, Cancel and the variable untouched.
    EXPECT_EQ(
        MostrarDepositos(QStringLiteral("Seleccione deposito"), false, id), QMessageBox::Cancel);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("No se encuentran depósitos disponibles.") });
    // DX and OT each miss a single condition, the state or the entity, so the count of 3 below
    // fails if either filter is lost.
    exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
         "(4, 20111111112001, 'D4', 'Cuatro', 20), (7, 20111111112001, 'D7', 'Siete', 20), "
         "(9, 20111111112001, 'D9', 'Nueve', 20), (10, 20111111112001, 'DX', 'Borrado', 22), "
         "(11, 30712345671002, 'OT', 'Otra entidad', 20)");

    // The settings forms reach the real picker through their hook; it opens on the given one.
    AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) {
        EXPECT_EQ(
            f->windowTitle(), QStringLiteral("Seleccione el depósito predeterminado de Ingreso"));
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(f->MyQDepositos->recordCount(), 3); // deleted and other entities' deposits absent
        EXPECT_EQ(f->IdActual(), 7);
        f->MyQDepositos->locate(QStringLiteral("Id_Deposito"), 9);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The variable works both ways: 7 chooses the row the form opens on, and the accepted row 9
    // comes back in it.
    id = 7;
    EXPECT_EQ(ServiciosCondiciones().MostrarDepositos(
                  QStringLiteral("Seleccione el depósito predeterminado de Ingreso"), false, id),
        QMessageBox::Ok);
    EXPECT_EQ(id, 9);
    QString codigo, nombre;
    ServiciosCondiciones().GetCodigoNombreDeposito(9, codigo, nombre);
    EXPECT_EQ(nombre, QStringLiteral("Nueve"));

    // Cancel after moving: Cancel, with the variable at the row moved to.
    AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) {
        f->MyQDepositos->locate(QStringLiteral("Id_Deposito"), 4);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarDepositos(QString(), false, id), QMessageBox::Cancel);
    EXPECT_EQ(id, 4);

    // Several: one selected row gives its id, three give the text.
    QString ids;
    AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) {
        EXPECT_TRUE(f->cxChkBxSelAll->isVisible());
        f->cxChkBxSelAll->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarDepositos(QString(), id, ids), QMessageBox::Ok);
    // With several rows selected no single id applies, so the number becomes 0 and the three ids
    // come back in the text, separated by commas.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ids.split(u',').size(), 3);
    AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) { QTest::keyClick(f, Qt::Key_Escape); });
    // 5 is no deposit's id, so the 0 below can only come from the call. Cancel clears both results
    // here, unlike MostrarDepositos, which leaves the id of the current row.
    id = 5;
    EXPECT_EQ(SeleccionarDepositos(QString(), id, ids), QMessageBox::Cancel);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(FrmDepositosTest, ArticleInDepositRowExistsOnceOpened)
{
    exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
         "(4, 20111111112001, 'D4', 'Cuatro', 20)");
    const qint64 art = articulo(QStringLiteral("A1"));
    MsjGuion guion;
    // Deposit 0 returns NoButton without opening the dialog; no callback is registered yet to
    // close one.
    EXPECT_EQ(MostrarPropiedadesEnDeposito(0, art), QMessageBox::NoButton);
    AlMostrarse<TFrmDepositosArticulos>([](TFrmDepositosArticulos *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Propiedades de \"A1\" en D4 - Cuatro"));
        EXPECT_EQ(f->LblStockActual->text(), QStringLiteral("0.00"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarPropiedadesEnDeposito(4, art), QMessageBox::Cancel);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Depositos_Articulos"), 1); // created though cancelled
    // The second opening edits the row that the cancelled one created, so the query after it must
    // still find a single row.
    AlMostrarse<TFrmDepositosArticulos>([](TFrmDepositosArticulos *f) {
        Completar(f->EdtStockMinimo, QStringLiteral("2,5"));
        Completar(f->EdtUbicacion, QStringLiteral("Estante 3"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarPropiedadesEnDeposito(4, art), QMessageBox::Ok);
    // The trailing zeros are trimmed so the comparison does not depend on how many decimals the
    // column keeps. The minimum typed with a comma, 2,5, is stored as 2.5.
    EXPECT_EQ(columna("SELECT CONCAT(TRIM(TRAILING '0' FROM StockMinimo), '|', Ubicacion) FROM "
                      "Depositos_Articulos"),
        QStringList { "2.5|Estante 3" });
}

TEST_F(FrmDepositosTest, CategoriesOutsideThePermittedSetAreRefused)
{
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinturas' WHERE CodRubro = 5");
    // This is the set that ElegirConjunto(0) picks further down. Its range 20-30 lies outside the
    // permitted 1-10 on purpose.
    exec("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros, "
         "Activo, Estado) "
         "VALUES (20111111112001, 3, 'Obra', '20-30', TRUE, 20)");
    // The permitted list has to be in place before the form opens, because the edit starts from
    // it.
    conceder(25, QStringLiteral("1-10"));
    MsjGuion guion;
    AlMostrarse<TFrmRubrosArticulos>([](TFrmRubrosArticulos *f) {
        EXPECT_EQ(f->EdtRubros->text(), QStringLiteral("1-10")); // starts at the permitted list
        Completar(f->EdtRubros, QStringLiteral("0-2047"));
        // 0-2047 reaches beyond 1-10, so F2 must neither close the form nor keep the typed text:
        // the edit goes back to the permitted list.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->EdtRubros->text(), QStringLiteral("1-10"));
        // A set chosen while the edit shows 5 is appended.
        Completar(f->EdtRubros, QStringLiteral("5"));
        // Choosing a set is not checked against the permitted list, only accepting is: 20-30
        // enters the edit here and the script still holds just the one message from the refused
        // F2.
        f->ElegirConjunto(0);
        EXPECT_EQ(f->EdtRubros->text(), QStringLiteral("5,20-30"));
        Completar(f->EdtRubros, QStringLiteral("2-4,7"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    QString lista, texto;
    EXPECT_EQ(SeleccionarRubros(lista, texto), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(),
        QStringList {
            QStringLiteral("El Usuario \"ana\", no posee permisos para relizar esta consulta.") });
    // The two results differ in form: the text keeps what was typed, 2-4,7, while the list has the
    // range expanded to 2,3,4,7.
    EXPECT_EQ(texto, QStringLiteral("2-4,7"));
    EXPECT_EQ(lista, QStringLiteral("2,3,4,7"));

    // Each case gives the chosen text, whether the permission applies, the permitted list and the
    // expected result. For example, 3 and 9 both fall within 1-10 and are accepted, 0-2047 does
    // not fit and is refused, and the unfinished range 3- counts as not permitted rather than as
    // empty.
    const std::tuple<const char *, bool, const char *, TResultadoRubros> casos[] = {
        { "", true, "1-10", TResultadoRubros::Vacios },
        { "0-2047", false, "", TResultadoRubros::Aceptados },
        { "0-2047", true, "1-10", TResultadoRubros::NoPermitidos },
        { "3,9", true, "1-10", TResultadoRubros::Aceptados },
        { "3,9", true, "", TResultadoRubros::Aceptados },
        { "3-", true, "1-10", TResultadoRubros::NoPermitidos },
    };
    for (const auto &[elegidos, permiso, permitidos, esperado] : casos)
        EXPECT_EQ(
            ValidarRubrosElegidos(QLatin1String(elegidos), permiso, QLatin1String(permitidos)),
            esperado)
            << elegidos << " / " << permitidos;
    // Only numbers joined by single commas pass. A range such as 1-3, valid when typed in the
    // form, is refused here, so it must be expanded to 1,2,3 before this check.
    EXPECT_TRUE(EsListaDeCodigos(QStringLiteral("1,22,333")));
    for (const char *malo : { "", "1,", ",1", "1 ,2", "1-3", "1);DROP" })
        EXPECT_FALSE(EsListaDeCodigos(QLatin1String(malo))) << malo;
}

TEST_F(FrmDepositosTest, CategoryPickerAndMaintenance)
{
    // This article is what puts category 5 in the maintenance list, with a count of 1.
    articulo(QStringLiteral("A1"), {}, [](TRArticulo &a) { a.Rubro = 5; });
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinturas' WHERE CodRubro = 5");
    // Of the 2048 categories this one becomes inactive, which leaves the 2047 the picker shows.
    // Its name also starts with Pin, so a search for pint must tell it from Pinturas.
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinceles', Activo = FALSE WHERE CodRubro = 6");
    MsjGuion guion;
    AlMostrarse<TFrmArticulosRubrosMuestra>([](TFrmArticulosRubrosMuestra *f) {
        EXPECT_EQ(f->MyQRubros->recordCount(), 2047); // the active ones
        dialogos::Escribir(f->EdtBusca, QStringLiteral("pint"));
        EXPECT_EQ(f->MyQRubros->recordCount(), 1);
        // The search has left one row, so selecting all of them returns the single code 5.
        f->cxGrdRubros->selectAll();
        QTest::keyClick(f, Qt::Key_F2);
    });
    QString codigos;
    EXPECT_EQ(SeleccionarRubroArticulo(true, false, codigos), QMessageBox::Ok);
    EXPECT_EQ(codigos, QStringLiteral("5"));

    // Maintenance lists the categories with articles; the full view all 2048.
    AlMostrarse<TFrmArticulosRubrosMuestra>([](TFrmArticulosRubrosMuestra *f) {
        EXPECT_EQ(f->MyQRubros->recordCount(), 1);
        EXPECT_EQ(f->MyQRubros->fieldByName(QStringLiteral("CantArtEnRubro")).asString().trimmed(),
            QStringLiteral("1"));
        clic(f->BtnMostrar);
        EXPECT_EQ(f->MyQRubros->recordCount(), 2048);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarRubrosArticulos();
}

TEST_F(FrmDepositosTest, MovementTypesCreateOnlyTheMissingKind)
{
    UsuarioActual.FiltraSisXEntActiva = true;
    // The entity 20111111112001 gets an exit but no entry. The entry of the other entity must
    // neither be listed nor count as the one that is missing.
    exec("INSERT INTO Stock_TipoMovimientos (Id_Entidad, IncStock, Motivo, Estado) VALUES "
         "(20111111112001, FALSE, 'Robo', 20), (30712345671002, TRUE, 'Otra entidad', 20)");
    MsjGuion guion;
    AlMostrarse<TFrmTiposMovsStockABM>([](TFrmTiposMovsStockABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione tipo Movimiento Alta de Stock"));
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        // This row was not inserted by the test: the missing entry is created by the time the form
        // is shown. Robo is an exit, so the list of entries leaves it out.
        EXPECT_EQ(f->MyQTiposMovs->recordCount(), 1);
        EXPECT_EQ(f->MyQTiposMovs->fieldByName(QStringLiteral("Motivo")).asString(),
            QStringLiteral("Movimiento entre depositos"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint16 tipo = 0;
    EXPECT_EQ(MostrarTiposMovsStock(false, true, tipo), QMessageBox::Ok);
    // The variable started at 0, so any other value is the id of the entry just created and
    // accepted.
    EXPECT_NE(tipo, 0);
    // The exits the entity had are not written again, and only the entry was added.
    EXPECT_EQ(columna("SELECT CONCAT(IncStock, ':', Motivo) FROM Stock_TipoMovimientos "
                      "WHERE Id_Entidad = 20111111112001 ORDER BY Id_StkTMov"),
        QStringList({ "0:Robo", "1:Movimiento entre depositos" }));

    // Maintenance: a new reason gets its first letter in upper case; deletion asks first.
    guion.responderSi();
    AlMostrarse<TFrmTiposMovsStockABM>([](TFrmTiposMovsStockABM *f) {
        // Maintenance shows both kinds together: the exit Robo and the entry created by the
        // earlier call.
        EXPECT_EQ(f->MyQTiposMovs->recordCount(), 2);
        clic(f->BtnNuevo);
        // The second option of the combo is an exit, stored with IncStock 0, as the 0:Vencido row
        // at the end shows.
        f->CboTipo->setCurrentIndex(1);
        Completar(f->DBEdtMotivo, QStringLiteral("vencido"));
        clic(f->BtnGrabar);
        EXPECT_EQ(f->MyQTiposMovs->recordCount(), 3);
        f->MyQTiposMovs->locate(QStringLiteral("Motivo"), QStringLiteral("Robo"));
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQTiposMovs->recordCount(), 2);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarTiposMovsStock(true, true, tipo), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Seguro de eliminar el tipo de movimiento de Stock?") });
    // The states tell the rows apart: the deleted Robo stays with 22, and the form's list, which
    // went from 3 to 2, no longer shows it.
    EXPECT_EQ(
        columna("SELECT CONCAT(IncStock, ':', Motivo, ':', Estado) FROM Stock_TipoMovimientos "
                "WHERE Id_Entidad = 20111111112001 ORDER BY Id_StkTMov"),
        QStringList({ "0:Robo:22", "1:Movimiento entre depositos:20", "0:Vencido:20" }));
}

TEST_F(FrmDepositosTest, BrandsAreKeptAndPicked)
{
    UsuarioActual.FiltraSisXEntActiva = true;
    // The brand of the other entity must stay out of the form, so the list starts with one row
    // although the table holds two.
    exec("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES "
         "(3, 20111111112001, 'Acme', 20), (4, 30712345671002, 'Otra', 20)");
    MsjGuion guion;
    AlMostrarse<TFrmArticulosMarcasABM>([](TFrmArticulosMarcasABM *f) {
        EXPECT_EQ(f->MyQMarcas->recordCount(), 1);
        clic(f->BtnNuevo);
        Completar(f->DBEdtMarca, QStringLiteral("zeta"));
        QTest::keyClick(f, Qt::Key_F2); // saves the pending brand and closes
    });
    // The form is given Acme, so getting the id of Zeta back shows that the brand just saved
    // became the current one.
    qint16 marca = 3;
    EXPECT_EQ(MostrarMarcas(true, marca), QMessageBox::Ok);
    EXPECT_EQ(columna("SELECT CONCAT(Marca, ':', Id_Entidad, ':', Estado) FROM Articulos_Marcas "
                      "ORDER BY Id_Marca"),
        QStringList(
            { "Acme:20111111112001:20", "Otra:30712345671002:20", "Zeta:20111111112001:20" }));
    // The new id is assigned by the database, so the test looks it up by name instead of assuming
    // a number.
    const qint16 zeta
        = qint16(cantidad("SELECT Id_Marca FROM Articulos_Marcas WHERE Marca = 'Zeta'"));
    EXPECT_EQ(marca, zeta);

    AlMostrarse<TFrmArticulosMarcasABM>([](TFrmArticulosMarcasABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione Marca"));
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(f->IdActual(), 3); // opens on the given brand
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The variable still holds the id of Zeta from the first call; it goes back to 3 so that the
    // form opens on Acme.
    marca = 3;
    EXPECT_EQ(MostrarMarcas(false, marca), QMessageBox::Ok);
    EXPECT_EQ(marca, 3);
}

TEST_F(FrmDepositosTest, MenuActionsOfArticlesHaveTheirRoutines)
{
    // Actions are looked up by name as plain text, so the compiler cannot notice a renamed or
    // unregistered one. The name is added to the failure message to show which lookup came back
    // empty.
    for (const char *accion :
        { "ActArticuloMuestraXCod", "ActArticulosMuestra", "ActArticuloRubrosDatos",
            "ActTiposMovStock", "dxBarBtnABMDepositos", "ActArticuloMuestraMovDeArt",
            "ActArticulosListasDePreciosEspeciales", "ActArticuloMuestraMovDeEmp" })
        EXPECT_TRUE(bool(ComandoMenu(QLatin1String(accion)))) << accion;
}
