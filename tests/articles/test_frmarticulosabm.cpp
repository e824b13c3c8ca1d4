// The article master form driven as a user would: navigation, edits under the permission gates,
// deletion, the manual stock change and the supplier tab.

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/panelimagenesarticulo.h"
#include "articles/stock/stock.h"
#include "foundation/dtmod.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Adds two readers to FormsArticulosTest: one looks at what the form told the user, the other at
// what the table holds. A refusal test needs both, since a message alone does not prove that the
// row was left as it was.
class FrmArticulosABMTest : public FormsArticulosTest
{
protected:
    // Compares just the end of the last recorded text, so whatever comes before the refusal
    // sentence may vary. The isEmpty check has to come first because last() must not be called on
    // an empty list. Clear the script before checking a later step, or an earlier refusal still
    // counts.
    bool negado(const MsjGuion &g) const
    {
        return !g.textos().isEmpty()
            && g.textos().last().endsWith(
                QStringLiteral("no posee permisos para realizar esta operación."));
    }
    // Reads the row by query and not from the form, so an edit that sits only in the widgets
    // cannot pass for a saved one.
    QString descripcion(qint64 id)
    {
        return texto(
            QStringLiteral("SELECT Descripcion FROM Articulos WHERE Id_Articulo = %1").arg(id));
    }
};

} // namespace

TEST_F(FrmArticulosABMTest, NavigatesInCodeOrderSkippingDeletedAndOtherEntities)
{
    // Created out of code order on purpose: ids that grow with insertion would give B2, A1, A10
    // and fail the expected route.
    const qint64 b2 = articulo(QStringLiteral("B2"));
    const qint64 a1 = articulo(QStringLiteral("A1"));
    const qint64 c3 = articulo(QStringLiteral("C3"));
    const qint64 a10
        = articulo(QStringLiteral("A10"), {}, [](TRArticulo &a) { a.Estado = 21; }); // inactive
    // 22 is the state a confirmed deletion leaves, as the deletion test checks. With padded codes
    // C3 would fall between B2 and A10, so it would show up in the route if it were not skipped.
    exec(QStringLiteral("UPDATE Articulos SET Estado = 22 WHERE Id_Articulo = %1").arg(c3));
    // B3 belongs to the other entity and would also sort between B2 and A10. The entity must be
    // set back to kEntidad before the form is built, or the form would browse the wrong articles.
    ASSERT_TRUE(PosicionarEntidad(kOtra));
    articulo(QStringLiteral("B3"));
    ASSERT_TRUE(PosicionarEntidad(kEntidad));

    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    ASSERT_TRUE(f.CargarIndice(GetPrimerIdArticulo()));
    EXPECT_EQ(f.IdArt, a1);
    EXPECT_FALSE(f.BtnGrabar->isEnabled()); // loading never asks to save
    // The route starts with the article already loaded, so three key presses give four entries.
    // The third press finds nothing after A10 and stays there, which is why a10 is expected twice.
    std::vector<qint64> recorrido { f.IdArt };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&f, Qt::Key_PageDown);
        recorrido.push_back(f.IdArt);
    }
    // Code order pads codes: A10 comes after B2.
    EXPECT_EQ(recorrido, (std::vector<qint64> { a1, b2, a10, a10 }));
    QTest::mouseClick(f.BtnPrimero, Qt::LeftButton);
    EXPECT_EQ(f.IdArt, a1);
    QTest::mouseClick(f.BtnUltimo, Qt::LeftButton);
    EXPECT_EQ(f.IdArt, a10);
    QTest::keyClick(&f, Qt::Key_PageUp);
    EXPECT_EQ(f.IdArt, b2);

    // A typed code: found, or the message and the code put back.
    Completar(f.EdCodigo, QStringLiteral("A1"));
    f.CodigoIngresado();
    EXPECT_EQ(f.IdArt, a1);
    Completar(f.EdCodigo, QStringLiteral("ZZ"));
    f.CodigoIngresado();
    // The whole list is compared, so the earlier lookup of A1 must have said nothing. After the
    // failed lookup the code box goes back to A1, which keeps it in step with IdArt.
    EXPECT_EQ(guion.textos(), QStringList({ "El Artículo \"ZZ\" no existe." }));
    EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("A1"));
    EXPECT_EQ(f.IdArt, a1);
}

// Makes the same edit twice on one open form, first without permission 16 and then with it. The
// first attempt saves with F2 and the second with the button, so both ways in are covered.
TEST_F(FrmArticulosABMTest, EditsAreSavedOnlyWithThePermission)
{
    const qint64 id = articulo(QStringLiteral("E1"), QStringLiteral("Original"));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    QTest::keyClicks(f.EdDescripcion, QStringLiteral(" cambiada"));
    // This click matters again after the refusal. The discard clears the box, so the second click
    // sets it and 1 is stored; had the refused tick survived, the second click would have cleared
    // it and stored 0.
    QTest::mouseClick(f.ChkEsOferta, Qt::LeftButton);
    EXPECT_TRUE(f.BtnGrabar->isEnabled());
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_TRUE(negado(guion));
    EXPECT_EQ(descripcion(id), QStringLiteral("Original"));
    EXPECT_EQ(f.EdDescripcion->text(), QStringLiteral("Original")); // refused: discarded
    EXPECT_FALSE(f.BtnGrabar->isEnabled());

    // Granted while the form is open, so the form has to consult the permission when saving and
    // not rely on an answer kept from when it was built.
    conceder(16);
    guion.limpiar();
    // A server whose date is not this workstation's: the change date is the server's.
    const QString zona = QDateTime::currentDateTimeUtc().time().hour() >= 11
        ? QStringLiteral("+13:00")
        : QStringLiteral("-11:00");
    // The chosen offset puts the server on another date than UTC at any hour: from 11:00 UTC on,
    // +13:00 reaches the next day, and at 10:59 UTC, -11:00 gives 23:59 of the day before. Without
    // GLOBAL the setting lasts for this connection's session.
    DtMod->MyConnection->execute(QStringLiteral("SET time_zone = '%1'").arg(zona));
    // Typing adds to what the box holds. It gives \"Original cambiada\" because the refusal put
    // \"Original\" back; otherwise the suffix would appear twice.
    QTest::keyClicks(f.EdDescripcion, QStringLiteral(" cambiada"));
    QTest::mouseClick(f.ChkEsOferta, Qt::LeftButton);
    QTest::mouseClick(f.ChkTieneMensaje, Qt::LeftButton);
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(descripcion(id), QStringLiteral("Original cambiada"));
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT EsOferta FROM Articulos WHERE Id_Articulo = %1").arg(id)),
        1);
    EXPECT_EQ(
        cantidad(
            QStringLiteral("SELECT TieneMensaje FROM Articulos WHERE Id_Articulo = %1").arg(id)),
        1);
    // UTC_TIMESTAMP() does not depend on the session's time zone, so the expected date is worked
    // out from zona alone. The comparison itself is selected, and 1 means the dates match.
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT FechaUltimoCambio = DATE(CONVERT_TZ(UTC_TIMESTAMP(), '+00:00', '%1')) "
                  "FROM Articulos WHERE Id_Articulo = %2")
                           .arg(zona)
                           .arg(id)),
        1);
    EXPECT_FALSE(f.BtnGrabar->isEnabled());
}

TEST_F(FrmArticulosABMTest, DeletionIsGatedAndRefusedForArticlesWithMovements)
{
    const qint64 a = articulo(QStringLiteral("D1"));
    const qint64 b = articulo(QStringLiteral("D2"));
    // One movement is enough to make D2 undeletable, while D1 has none. The two articles therefore
    // take different paths through the same button.
    ASSERT_TRUE(InsertarStock(1, 0, b, kEntidad, 0, 0, QStringLiteral("1")));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(b);
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    EXPECT_TRUE(negado(guion));

    // Deleting has its own permission, 10, apart from the 16 that saving needs.
    conceder(10);
    guion.limpiar();
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    // A single text is expected, so the movements are checked before the user is asked to confirm
    // anything.
    EXPECT_EQ(
        guion.textos(), QStringList({ "El Artículo posee Movimientos, imposible de eliminar." }));
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(b)), 20);

    f.CargarIndice(a);
    guion.limpiar();
    // Each click on the button uses one scripted answer. The \"no\" must leave D1 at state 20
    // before the \"yes\" is queued, and since the script is not cleared in between, the question
    // is later expected twice.
    guion.responderNo();
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), 20);
    guion.responderSi();
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "¿Borra Código : D1?", "¿Borra Código : D1?" }));
    // The row is still there to be read: deletion marks it with 22 and does not remove it.
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), 22);
    EXPECT_EQ(f.IdArt, b); // moved to the first one left
    // The count leaves out the deleted D1, so just D2 remains.
    EXPECT_EQ(f.LblEstado->text(), QStringLiteral("Articulos Disponibles : 1"));
}

TEST_F(FrmArticulosABMTest, TheStockChangeRecordsTheDifferenceThroughTwoMovements)
{
    const qint64 id = articulo(QStringLiteral("S1"));
    ASSERT_TRUE(InsertarStock(1, 0, id, kEntidad, 0, 0, QStringLiteral("5")));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    EXPECT_EQ(f.EdStock->text(), QStringLiteral("5"));
    // Without permission 1 the key must stop at the refusal. No dialog steps are queued for this
    // press, so a dialog opening here would have nobody to close it.
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(negado(guion));
    EXPECT_EQ(GetStockGral(id), QStringLiteral("5"));

    conceder(1);
    // The steps for the dialog are queued before the key that opens it, because the checks that
    // follow the key press count on the dialog being answered and closed by then.
    AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *d) {
        Completar(d->JvCalcEdit, QStringLiteral("8"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(GetStockGral(id), QStringLiteral("8"));
    EXPECT_EQ(f.EdStock->text(), QStringLiteral("8"));
    // The old stock is taken out and the new figure put in: 5 - 5 + 8 = 8. Ordering by Id_Stock
    // shows the movements as they were entered, and the values are compared as text, so all nine
    // decimals must be written.
    EXPECT_EQ(columnaDtMod(QStringLiteral(
                  "SELECT StkComp + 0 FROM Stock WHERE Id_Articulo = %1 ORDER BY Id_Stock")
                               .arg(id)),
        QStringList({ "5.000000000", "-5.000000000", "8.000000000" }));
}

// The figure had no focus when the dialog opened: what the user typed went nowhere and a zero
// movement was stored.
TEST_F(FrmArticulosABMTest, TheStockChangeTakesTheFigureTypedAtOnceAndNeverStoresEmptyMovements)
{
    const qint64 id = articulo(QStringLiteral("S2"));
    MsjGuion guion;
    conceder(1);
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    // Runs the query afresh on each call, so successive checks see the list of movements grow.
    auto movimientos = [&] {
        return columnaDtMod(
            QStringLiteral("SELECT StkComp + 0 FROM Stock WHERE Id_Articulo = %1 ORDER BY Id_Stock")
                .arg(id));
    };
    // Typed as soon as the dialog shows, wherever its focus is.
    auto cambiar = [&](const QString &tipeado) {
        // The focus is looked up inside the callback, once the dialog is showing, and the dialog
        // itself is the fallback when no widget has it. The text is captured by value, so the
        // callback does not depend on the caller's argument still existing.
        AlMostrarse<TFrmFloatDlg>([tipeado](TFrmFloatDlg *d) {
            QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : d;
            if (!tipeado.isEmpty())
                QTest::keyClicks(foco, tipeado);
            QTest::keyClick(foco, Qt::Key_F2);
        });
        QTest::keyClick(&f, Qt::Key_F4);
    };
    cambiar(QStringLiteral("19"));
    EXPECT_EQ(GetStockGral(id), QStringLiteral("19"));
    EXPECT_EQ(f.EdStock->text(), QStringLiteral("19"));
    // Starting from no stock there is nothing to take out, so one movement is written and not a
    // zero one followed by 19.
    EXPECT_EQ(movimientos(), QStringList({ "19.000000000" }));
    // Accepting the same figure changes nothing; down to zero takes the stock out only.
    cambiar(QString());
    EXPECT_EQ(movimientos(), QStringList({ "19.000000000" }));
    // The keys go in without clearing the box first. The result must be 0, so the typed figure has
    // to replace the 19 already shown and not join it as 190.
    cambiar(QStringLiteral("0"));
    EXPECT_EQ(GetStockGral(id), QStringLiteral("0"));
    // The way down writes -19 alone; a second movement of 0 would be an empty one.
    EXPECT_EQ(movimientos(), QStringList({ "19.000000000", "-19.000000000" }));
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

// The running balance used to start from 0: a sale of one out of a stock of 20 showed -1.
TEST_F(FrmArticulosABMTest, MovementsStartFromTheStockBeforeThePeriod)
{
    // The two hooks sort document types into stock coming in (3) and going out (1). The sale
    // inserted below is of type 1, so it counts as outgoing. Both stay in force until the test
    // ends, which covers the opening of the list.
    platform::ScopedHook<SetOfByte()> ingreso(
        ServiciosComprobantes().TiposIngresoStock, [] { return SetOfByte { 3 }; });
    platform::ScopedHook<SetOfByte()> egreso(
        ServiciosComprobantes().TiposEgresoStock, [] { return SetOfByte { 1 }; });
    const qint64 id = articulo(QStringLiteral("M1"));
    ASSERT_TRUE(CambiarStockManual(id, QStringLiteral("20")));
    // Today's sale of one, with its stock movement.
    exec(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Articulo, Fecha, "
                        "TipoComprobante, Cantidad, "
                        "Precio, AfectoStock, Estado, CotizacionDivisa) VALUES "
                        "(%1, 1, %2, CURDATE(), 1, 1, 9, 1, 20, 1)")
             .arg(kEntidad)
             .arg(id));
    // The sale row does not move the stock by itself in this test, so its movement is entered by
    // hand: 20 - 1 = 19. Quantity and movement must agree or the balance checked at the end loses
    // its meaning.
    ASSERT_TRUE(InsertarStock(0, 0, id, kEntidad, 0, 0, QStringLiteral("-1")));
    ASSERT_EQ(GetStockGral(id), QStringLiteral("19"));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    QString saldo;
    // The callbacks are nested in the order the windows appear: the period is accepted, the list
    // opens and is closed, and the period dialog comes back and is cancelled. Each step is queued
    // before its window is needed.
    AlMostrarse<TFrmFechasDesdeHasta>([&saldo](TFrmFechasDesdeHasta *d) {
        AlMostrarse<TFrmArticulosMuestraMovDeArticulo>(
            [&saldo](TFrmArticulosMuestraMovDeArticulo *m) {
                // The manual change to 20 is not listed as a row; it has to arrive through the
                // opening balance. The one row then shows 20 - 1 = 19.00.
                EXPECT_EQ(m->MyQMovs->recordCount(), 1);
                m->MyQMovs->last();
                saldo = m->MyQMovs->fieldByName(QStringLiteral("Saldo")).asString();
                QTest::keyClick(m, Qt::Key_Escape);
                AlMostrarse<TFrmFechasDesdeHasta>(
                    [](TFrmFechasDesdeHasta *d2) { QTest::keyClick(d2, Qt::Key_Escape); });
            });
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnMovimientos, Qt::LeftButton);
    EXPECT_EQ(saldo, QStringLiteral("19.00"));
}

TEST_F(FrmArticulosABMTest, TheSupplierTabAddsAndDeletesCodes)
{
    const qint64 id = articulo(QStringLiteral("P1"));
    // The same pair is related twice, yet the list must show one supplier: repeating the call adds
    // no second entry.
    RelacionarProveedorArticulo(500, id);
    RelacionarProveedorArticulo(500, id);
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    ASSERT_EQ(f.LstProveedores->count(), 1);
    EXPECT_FALSE(f.BtnEliminaCodigo->isEnabled());
    // Typed in lower case and expected back as ABC-1, so the code is put in capitals on its way to
    // the list.
    AlMostrarse<TFrmLinea>([](TFrmLinea *d) {
        Completar(d->EditLinea, QStringLiteral("abc-1"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnNuevoProveedorCodigo, Qt::LeftButton);
    ASSERT_EQ(f.LstCodigos->count(), 1);
    EXPECT_EQ(f.LstCodigos->item(0)->text(), QStringLiteral("ABC-1"));
    // Queued before the click because the question is asked while the click is being handled.
    guion.responderSi();
    QTest::mouseClick(f.BtnEliminaCodigo, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Seguro de borrar Código de Proveedor \"ABC-1\"" }));
    EXPECT_EQ(f.LstCodigos->count(), 0);
}

TEST_F(FrmArticulosABMTest, TabsAndGatesOfTheForm)
{
    const qint64 id = articulo(QStringLiteral("T1"));
    TFrmArticulosABM f;
    QStringList tabs;
    for (int i = 0; i < f.PageControl->count(); ++i)
        tabs << f.PageControl->tabText(i);
    // The order matters beyond the captions: the pictures tab is index 3, and the test of the
    // deposit switches addresses it by that number.
    EXPECT_EQ(tabs,
        QStringList({ "Datos &Generales", "Precios", "Impuestos", "Imagenes", "Proveedores",
            "Lotes y Series" }));
    // The form is not shown in this test, so isVisible() would be false for every widget.
    // isVisibleTo(&f) tells whether the widget would appear if the form did.
    EXPECT_FALSE(f.EdId->isVisibleTo(&f)); // not the supervisor
    EXPECT_FALSE(f.PnlCostos->isVisibleTo(&f)); // no permission 17
    EXPECT_FALSE(f.BtnBorrar->isEnabled()); // no article yet
    f.CargarIndice(id);
    // Enabled without permission 10: the button follows whether an article is loaded, and the
    // permission is checked on the click.
    EXPECT_TRUE(f.BtnBorrar->isEnabled());
    EXPECT_EQ(f.PnlImagenes->GrpImagen->title(), QStringLiteral("Sin Imagenes"));

    // One form at a time.
    MsjGuion guion;
    // The form built above does not count as open; the one shown by MostrarDatosArticulo does. The
    // second call is made from inside the first, gets the message and returns false, and then
    // BtnSalir lets the outer call finish.
    AlMostrarse<TFrmArticulosABM>([&guion](TFrmArticulosABM *d) {
        EXPECT_FALSE(MostrarDatosArticulo(0));
        EXPECT_EQ(guion.textos(),
            QStringList({ "El formulario Datos de Artículos, ya se encuentra abierto" }));
        QTest::mouseClick(d->BtnSalir, Qt::LeftButton);
    });
    EXPECT_FALSE(MostrarDatosArticulo(id));
}

TEST_F(FrmArticulosABMTest, TheDatesLineShowsADashForEachDateNeverSet)
{
    const qint64 id = articulo(QStringLiteral("F1"));
    // Set and missing dates alternate, so a dash or a date under the wrong label would show.
    // 2025-01-02 must read 02/01/25, which also pins the day before the month.
    exec(QStringLiteral(
        "UPDATE Articulos SET FechaAlta = '2025-01-02', FechaUltimaOperacion = NULL, "
        "FechaUltimoCambio = '2026-03-10', FechaCambioPrecio = NULL "
        "WHERE Id_Articulo = %1")
             .arg(id));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    EXPECT_EQ(f.LblFechas->text(),
        QStringLiteral("Fecha Alta: 02/01/25   Ult.Oper: -   Ult.Cambio: 10/03/26   C.Precio: -"));
}

TEST_F(FrmArticulosABMTest, LookUpListsShowAndStoreTheArticlesValues)
{
    exec("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
         "(90, 20111111112001, 'Prueba 7', 7.00, TRUE)");
    // Brand 7 belongs to another entity and is there to be left out of the list; 5 and 6 are the
    // stored brand and the one chosen later.
    exec("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES (5, "
         "20111111112001, 'Acme', 20), "
         "(6, 20111111112001, 'Otra', 20), (7, 30712345671002, 'De otra entidad', 20)");
    const qint64 id = articulo(QStringLiteral("L1"), QString(), [](TRArticulo &a) {
        a.IdMarca = 5;
        a.IdUnidad = 99; // a unit the list does not hold
    });
    conceder(16);
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    EXPECT_EQ(f.CboMarca->currentText(), QStringLiteral("Acme"));
    EXPECT_LT(f.CboMarca->findData(QVariant(qint64(7))), 0); // the entity's brands only
    // The combo has to carry 99 although its list lacks it, because saving writes back what the
    // combo holds.
    EXPECT_EQ(f.CboUnidad->currentData().toLongLong(), 99);
    // Qt sends activated() when the user picks an item, not on setCurrentIndex(), so it is emitted
    // by hand. A failed ASSERT leaves this lambda alone, and the test goes on with the choice
    // unchanged.
    const auto elegir = [](QComboBox *c, qint64 valor) {
        const int i = c->findData(QVariant(valor));
        ASSERT_GE(i, 0) << valor;
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    elegir(f.CboMarca, 6);
    elegir(f.CboTasaIVA, 90);
    EXPECT_TRUE(f.BtnGrabar->isEnabled());
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_TRUE(guion.textos().isEmpty());
    // The rate brings its percentage; the unit outside the list is kept as it was.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT(Id_Marca, '|', Id_Unidad, '|', Id_TasaIVA, '|', "
                               "PorcentajeAlicuotaIVA) FROM Articulos WHERE Id_Articulo = %1")
                    .arg(id)),
        QStringList { QStringLiteral("6|99|90|7.000000000") });
}
