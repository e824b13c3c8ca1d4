// The article pickers driven as a user would, offscreen: the browser, the code dialog, the
// price-type picker and quick creation.

#include "articles/codificacion.h"
#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmlinea.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Runs the article browser, the category and price-type dialogs, the code dialog and quick
// creation, in large part through the functions that show them, with queued handlers acting as the
// user. The fixture stores six articles that differ in state, type, sale flag and extended code,
// so that each condition picks out a recognisable group. buscar types a text and presses Return;
// codigos then reads the result from the query behind the grid. A handler must be queued before
// the call that shows its dialog, since that call returns only after the dialog closes.
class FrmArticulosMuestraTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        a1 = articulo(QStringLiteral("A1"), QStringLiteral("Tornillo largo"));
        // Twelve characters do not fit the ten of Codigo, so this article can be found by a short
        // code, B2, and by a long one.
        b2 = articulo(QStringLiteral("B2"), QStringLiteral("Tuerca"),
            [](TRArticulo &a) { a.CodigoExtenso = QStringLiteral("12345678901X"); });
        // State 21 is inactive: listed only when the caller does not limit the search to active
        // articles.
        c3 = articulo(QStringLiteral("C3"), QStringLiteral("Tornillo viejo"),
            [](TRArticulo &a) { a.Estado = 21; });
        // Not for sale, so it drops out when the caller asks for sale articles alone.
        d4 = articulo(QStringLiteral("D4"), QStringLiteral("Arandela"),
            [](TRArticulo &a) { a.EsPVenta = false; });
        // State 22 is deleted. No search may return it, so its id is not kept, but the row still
        // counts in the table total checked at the end.
        articulo(
            QStringLiteral("E5"), QStringLiteral("Borrado"), [](TRArticulo &a) { a.Estado = 22; });
        // The percent sign would act as a wildcard in an SQL LIKE unless it is escaped. Type 2
        // makes this the one article found by the type condition.
        articulo(QStringLiteral("F%"), QStringLiteral("Cien % algodón"),
            [](TRArticulo &a) { a.TipoArticulo = 2; });
    }
    static void buscar(QLineEdit *e, const QString &texto)
    {
        Completar(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Reads the rows by index instead of stepping through them, so the current record that Return
    // would choose is not moved. Padding around the code is trimmed.
    static QStringList codigos(TFrmArticulosMuestra *f)
    {
        QStringList r;
        platform::Query *q = f->MyQArticulosMuestra;
        for (int i = 0; i < q->recordCount(); ++i)
            r << q->valueAt(i, q->fieldByName(QStringLiteral("Codigo")).index())
                     .toString()
                     .trimmed();
        return r;
    }
    qint64 a1 = 0, b2 = 0, c3 = 0, d4 = 0;
};

} // namespace

TEST_F(FrmArticulosMuestraTest, BrowserSearchesByCodeLongCodeAndDescription)
{
    MsjGuion guion;
    AlMostrarse<TFrmArticulosMuestra>([this, &guion](TFrmArticulosMuestra *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Muestra de Artículos Generales"));
        EXPECT_FALSE(f->MyQArticulosMuestra->isActive()); // nothing listed before the first search
        // The case of the letter does not matter, and only the code is searched: Arandela also
        // starts with an a, but D4 is not listed.
        buscar(f->EdtCodigo, QStringLiteral("a"));
        EXPECT_EQ(codigos(f), QStringList { "A1" });
        // Eleven characters and more search the extended code.
        buscar(f->EdtCodigo, QStringLiteral("12345678901"));
        EXPECT_EQ(codigos(f), QStringList { "B2" });
        // Ten characters are still searched as a normal code, and no article has one starting with
        // these digits. The eleventh character switches to the extended code, where B2 matches by
        // its beginning.
        buscar(f->EdtCodigo, QStringLiteral("1234567890"));
        EXPECT_TRUE(codigos(f).isEmpty());
        // Empty: everything the conditions allow; "Activos" keeps inactive rows, never deleted
        // ones.
        buscar(f->EdtCodigo, QString());
        // The order is by description: Arandela, Cien, Tornillo largo, Tornillo viejo, Tuerca. C3
        // is listed because the call below passes false for active articles only.
        EXPECT_EQ(codigos(f), QStringList({ "D4", "F%", "A1", "C3", "B2" }));
        // The typed text is taken literally.
        buscar(f->EdtDescripcion, QStringLiteral("%"));
        // As a wildcard the % would have listed all five rows.
        EXPECT_EQ(codigos(f), QStringList { "F%" });
        // A character the article tables cannot hold matches nothing, without an error.
        for (QLineEdit *e : { f->EdtDescripcion, f->EdtCodigo }) {
            buscar(e, QStringLiteral("tuer\U0001F600"));
            EXPECT_TRUE(codigos(f).isEmpty());
        }
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        buscar(f->EdtDescripcion, QStringLiteral("%"));
        // The loop left its text in the code field; searching by description empties it, so the
        // two texts are not combined.
        EXPECT_TRUE(f->EdtCodigo->text().isEmpty());
        // Both screws match the text, but only the inactive one is left.
        f->RdBtnDesactivos->setChecked(true);
        buscar(f->EdtDescripcion, QStringLiteral("tornillo"));
        EXPECT_EQ(codigos(f), QStringList { "C3" });
        f->RdBtnActivos->setChecked(true);
        buscar(f->EdtDescripcion, QStringLiteral("tuer"));
        // The focus moves to the grid after a search, so Return there accepts the current row
        // instead of searching again.
        EXPECT_TRUE(f->cxGrdArticulos->hasFocus());
        QTest::keyClick(f->cxGrdArticulos, Qt::Key_Return);
    });
    TRArticulo elegido;
    EXPECT_EQ(MostrarArticulos(ArtOrdXDescripcion, 2, QString(), {}, true, true, false, elegido),
        QMessageBox::Ok);
    EXPECT_EQ(elegido.IdArticulo, b2);
    EXPECT_EQ(elegido.CodigoExtenso, QStringLiteral("12345678901X")); // loaded again in full
}

TEST_F(FrmArticulosMuestraTest, BrowserConditionsOfTheCaller)
{
    // One call of MostrarArticulos per entry. The middle members are passed on as they stand,
    // esperados is the list the browser must show, and nombre tells which entry failed.
    struct Caso
    {
        const char *nombre;
        QString rubros;
        SetOfByte tipos;
        bool venta, compra, soloActivos;
        QStringList esperados;
    };
    // Every entry asks for active articles, so C3 is in none of them. D4 is missing when only sale
    // is asked for. With neither sale nor purchase the condition is dropped instead of matching
    // nothing. The fixture's articles are in category 0, so 0,5 finds them and 5 alone finds none.
    const Caso casos[] = {
        { "venta y compra", {}, {}, true, true, true, { "A1", "B2", "D4", "F%" } },
        { "solo venta", {}, {}, true, false, true, { "A1", "B2", "F%" } },
        { "ninguno: sin condición", {}, {}, false, false, true, { "A1", "B2", "D4", "F%" } },
        { "servicios", {}, SetOfByte { 2 }, true, true, true, { "F%" } },
        { "rubro 0 y 5", QStringLiteral("0,5"), {}, true, true, true, { "A1", "B2", "D4", "F%" } },
        { "rubro 5", QStringLiteral("5"), {}, true, true, true, {} },
    };
    MsjGuion guion;
    for (const Caso &c : casos) {
        // The handler runs inside the MostrarArticulos call of the same iteration, so a reference
        // to c is still valid.
        AlMostrarse<TFrmArticulosMuestra>([&c](TFrmArticulosMuestra *f) {
            buscar(f->EdtCodigo, QString());
            EXPECT_EQ(codigos(f), c.esperados) << c.nombre;
            QTest::keyClick(f, Qt::Key_Escape);
        });
        TRArticulo a;
        EXPECT_EQ(MostrarArticulos(
                      ArtOrdXCodigo, 2, c.rubros, c.tipos, c.venta, c.compra, c.soloActivos, a),
            QMessageBox::Cancel)
            << c.nombre;
    }
    // A category list that is not only numbers never reaches the SQL.
    TRArticulo a;
    // NoButton sets the refusal apart from a user's Cancel, and no handler is queued because the
    // browser must not open.
    EXPECT_EQ(
        MostrarArticulos(ArtOrdXCodigo, 2, QStringLiteral("1) OR (1=1"), {}, true, true, true, a),
        QMessageBox::NoButton);
    // The single message belongs to the refused list; the six cases before it raised none.
    EXPECT_EQ(guion.pedidos().size(), 1u);
}

TEST_F(FrmArticulosMuestraTest, MultipleChoiceGivesTheSelectedIds)
{
    MsjGuion guion;
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        EXPECT_TRUE(f->cxChkBxSelAll->isVisible());
        buscar(f->EdtCodigo, QStringLiteral("A"));
        QTest::keyClick(f, Qt::Key_F2); // nothing selected
    });
    // The list starts with some text, so finding it empty afterwards shows that the call cleared
    // it.
    QString ids = QStringLiteral("x");
    // Accepting with nothing selected is still Ok, so a caller has to look at ids and not only at
    // the result.
    EXPECT_EQ(SeleccionarArticulos(ArtOrdXCodigo, 2, QString(), {}, true, true, true, ids),
        QMessageBox::Ok);
    EXPECT_TRUE(ids.isEmpty());

    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        buscar(f->EdtCodigo, QString());
        f->cxChkBxSelAll->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarArticulos(ArtOrdXCodigo, 2, QString(), {}, true, true, true, ids),
        QMessageBox::Ok);
    QStringList esperados;
    // The fourth id is that of F%, which the fixture does not keep; it is covered by the count of
    // four below.
    for (qint64 id : { a1, b2, d4 })
        esperados << QString::number(id);
    QStringList obtenidos = ids.split(u',');
    EXPECT_EQ(obtenidos.size(), 4);
    for (const QString &e : esperados)
        EXPECT_TRUE(obtenidos.contains(e)) << t(ids);
}

TEST_F(FrmArticulosMuestraTest, CategoriesFirstThenTheBrowserLimitedToThem)
{
    // Category 7 gets one ordinary article, one inactive and one not for sale, so the two
    // functions give different lists.
    exec("UPDATE Articulos SET Rubro = 7 WHERE Codigo IN ('A1', 'C3', 'D4')");
    MsjGuion guion;
    // Queues the answer to the category dialog: an empty text cancels with Escape, any other text
    // is entered and accepted with F2.
    const auto rubros = [](const QString &texto) {
        AlMostrarse<TFrmRubrosArticulos>([texto](TFrmRubrosArticulos *f) {
            if (texto.isEmpty()) {
                QTest::keyClick(f, Qt::Key_Escape);
                return;
            }
            Completar(f->EdtRubros, texto);
            QTest::keyClick(f, Qt::Key_F2);
        });
    };
    // Queues Return on the price-type list, which takes the row that is current when the list
    // opens.
    const auto primerPrecio = [] {
        AlMostrarse<TFrmTiposDePrecios>(
            [](TFrmTiposDePrecios *f) { QTest::keyClick(f->cxGrdTiposPrecios, Qt::Key_Return); });
    };

    // Cancelling the categories shows no browser and chooses nothing.
    QString ids;
    TRArticulo a;
    rubros(QString());
    // Only the category dialog has a handler here, as neither the price types nor the browser
    // should follow a cancel.
    EXPECT_FALSE(SeleccionarArticulosPorRubros(ids));
    rubros(QString());
    EXPECT_FALSE(ElegirArticuloPorRubros(ArtOrdXCodigo, a));
    EXPECT_EQ(a.IdArticulo, 0);

    // Several: active articles of the chosen categories, by description.
    rubros(QStringLiteral("7"));
    // The answers are queued in the order in which the dialogs appear: categories, price type,
    // browser.
    primerPrecio();
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        EXPECT_EQ(f->ArtOrdX, ArtOrdXDescripcion);
        buscar(f->EdtCodigo, QString());
        // C3 is left out as inactive, while D4 is kept although it is not for sale. Arandela comes
        // before Tornillo largo.
        EXPECT_EQ(codigos(f), QStringList({ "D4", "A1" }));
        f->cxChkBxSelAll->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_TRUE(SeleccionarArticulosPorRubros(ids));
    QStringList elegidos = ids.split(u',');
    // Both lists are sorted as text because the order of the returned ids does not matter here.
    elegidos.sort();
    QStringList esperados { QString::number(a1), QString::number(d4) };
    esperados.sort();
    EXPECT_EQ(elegidos, esperados);

    // One: inactive articles too, in the caller's order; the chosen one is loaded.
    rubros(QStringLiteral("7"));
    primerPrecio();
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        EXPECT_EQ(f->ArtOrdX, ArtOrdXCodigo);
        buscar(f->EdtDescripcion, QStringLiteral("tornillo"));
        EXPECT_EQ(codigos(f), QStringList({ "A1", "C3" }));
        // Viejo is the second word of the description, so the search matches inside the text and
        // not just at its start.
        buscar(f->EdtDescripcion, QStringLiteral("viejo"));
        QTest::keyClick(f->cxGrdArticulos, Qt::Key_Return);
    });
    EXPECT_TRUE(ElegirArticuloPorRubros(ArtOrdXCodigo, a));
    EXPECT_EQ(a.IdArticulo, c3);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(FrmArticulosMuestraTest, PriceTypeAskedFirstAndCostOnlyWithPermission)
{
    MsjGuion guion;
    auto nombres = [](TFrmTiposDePrecios *f) {
        QStringList r;
        for (int i = 0; i < f->MyQTiposPrecios->recordCount(); ++i)
            r << f->MyQTiposPrecios
                     ->valueAt(i, f->MyQTiposPrecios->fieldByName(QStringLiteral("Nombre")).index())
                     .toString();
        return r;
    };
    AlMostrarse<TFrmTiposDePrecios>([&](TFrmTiposDePrecios *f) {
        // Costo is missing as long as permission 17 has not been granted.
        EXPECT_EQ(nombres(f),
            QStringList(
                { "Público", "Gremio", "Empresa", "Especial A", "Especial B", "Especial C" }));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Cancelled: the browser is never shown.
    TRArticulo a;
    // With 127 as price type the function asks for one first, unlike the 2 used in the other
    // tests. Escape there ends with NoButton, not with the Cancel that the browser itself gives.
    EXPECT_EQ(MostrarArticulos(ArtOrdXCodigo, 127, QString(), {}, true, true, true, a),
        QMessageBox::NoButton);

    conceder(17);
    AlMostrarse<TFrmTiposDePrecios>([&](TFrmTiposDePrecios *f) {
        EXPECT_EQ(nombres(f).first(), QStringLiteral("Costo"));
        // The permission adds Costo, but these two entries stay out of the list even then.
        EXPECT_FALSE(nombres(f).contains(QStringLiteral("Costo Promedio")));
        EXPECT_FALSE(nombres(f).contains(QStringLiteral("Preguntar")));
        // Moves the current row to type 3, so the Return that follows chooses that one and not the
        // first.
        f->MyQTiposPrecios->locate(QStringLiteral("Tipo"), 3);
        QTest::keyClick(f->cxGrdTiposPrecios, Qt::Key_Return);
    });
    quint8 tipo = 0;
    EXPECT_EQ(SeleccionarTipoDePrecio(tipo), QMessageBox::Ok);
    EXPECT_EQ(tipo, 3);
}

TEST_F(FrmArticulosMuestraTest, DetailShowsPricesWithTheBranchDecimalsAndBlankDatesNeverSet)
{
    // The decimals are changed before the branch is selected, so that selecting it finds the new
    // value.
    exec("UPDATE Sucursales SET DecimalesPrecios = 3");
    ASSERT_TRUE(PosicionarSucursal(1));
    // 12.3455 and -0.0005 lie exactly halfway at the third decimal and must become 12,346 and
    // -0,001, while 7.1234 becomes 7,123. The NULL date has to come out blank and the other two as
    // day/month/year.
    exec(QStringLiteral(
        "UPDATE Articulos SET CostoUltimaCompra = 7.1234, PrecioVenta1 = 12.3455, Recargos1 = 10, "
        "PrecioVenta2 = -0.0005, Recargos2 = 0, PrecioVenta3 = 1, Recargos3 = 2.5, "
        "FechaUltimoCambio = '2026-03-10', FechaCambioPrecio = NULL, "
        "FechaUltimaCompra = '2025-12-31' WHERE Id_Articulo = %1")
             .arg(a1));
    MsjGuion guion;
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        buscar(f->EdtCodigo, QStringLiteral("A1"));
        // Halves rounded away from zero, to the branch's three price decimals.
        EXPECT_EQ(f->LblPrecios->text(),
            QStringLiteral("Público: 12,346 (10,000 %)   Gremio: -0,001 (0,000 %)   "
                           "Empresa: 1,000 (2,500 %)\n"
                           "Ult.Cambio: 10/03/26   Ult.Precio:    Ult.Compra: 31/12/25"));
        EXPECT_EQ(f->PnlCosto->findChild<QLabel *>(QStringLiteral("LblCosto"))->text(),
            QStringLiteral("7,123"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    TRArticulo a;
    MostrarArticulos(ArtOrdXCodigo, 2, QString(), {}, true, true, false, a);
}

TEST_F(FrmArticulosMuestraTest, CodeDialogReportsAndClearsBeforeClosing)
{
    MsjGuion guion;
    AlMostrarse<TFrmArticulosCodigo>([](TFrmArticulosCodigo *f) {
        buscar(f->EdtCodigo, QStringLiteral("ZZ"));
        EXPECT_EQ(f->StatusBar->text(), QStringLiteral("El Artículo \"ZZ\" no existe"));
        buscar(f->EdtCodigo, QStringLiteral("C3"));
        // The article is found, but being inactive it gets a message of its own and cannot be
        // accepted.
        EXPECT_EQ(
            f->StatusBar->text(), QStringLiteral("El Artículo \"C3\" se encuentra desactivo."));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_F2); // refused while disabled
        EXPECT_TRUE(f->isVisible());
        // The full extended code is accepted here in place of the short code B2.
        buscar(f->EdtCodigo, QStringLiteral("12345678901X"));
        EXPECT_EQ(f->EdtDescripcion->text(), QStringLiteral("Tuerca"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        // The first cancel clears, the dialog stays.
        clic(f->BtnCancelar);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->EdtCodigo->text().isEmpty());
        // Clearing also withdraws the acceptance, so another code has to be checked before F2
        // works again.
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        buscar(f->EdtCodigo, QStringLiteral("A1"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TRArticulo a;
    EXPECT_EQ(IngresarCodigoArticulo(QString(), a), QMessageBox::Ok);
    EXPECT_EQ(a.IdArticulo, a1);

    AlMostrarse<TFrmArticulosCodigo>([](TFrmArticulosCodigo *f) {
        // The text given by the caller becomes the title of the window.
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimientos"));
        buscar(f->EdtCodigo, QStringLiteral("B2"));
        // With an article loaded, the first Escape only clears it and the second closes the
        // dialog. The caller then gets Cancel and an article with id 0.
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    TRArticulo b;
    EXPECT_EQ(IngresarCodigoArticulo(QStringLiteral("Movimientos"), b), QMessageBox::Cancel);
    EXPECT_EQ(b.IdArticulo, 0);
}

// The code is checked when the user leaves its field with Return, Enter or Tab; other keys edit.
TEST_F(FrmArticulosMuestraTest, CodeDialogChecksTheCodeOnLeavingItsField)
{
    // Each key is paired with whether it must trigger the check. Right is the counterexample: it
    // also shows that putting the text in the field does not run the check by itself.
    const std::pair<Qt::Key, bool> casos[] = { { Qt::Key_Return, true }, { Qt::Key_Enter, true },
        { Qt::Key_Tab, true }, { Qt::Key_Right, false } };
    for (const auto &[tecla, verifica] : casos) {
        // A new dialog for each key keeps an article loaded by the previous one from hiding a
        // missed check.
        TFrmArticulosCodigo f;
        dialogos::Reemplazar(f.EdtCodigo, QStringLiteral("B2"));
        QTest::keyClick(f.EdtCodigo, tecla);
        EXPECT_EQ(f.EdtDescripcion->text(), verifica ? QStringLiteral("Tuerca") : QString())
            << tecla;
        EXPECT_EQ(f.BtnAceptar->isEnabled(), verifica) << tecla;
    }
}

// F7 and F8 go to the code and description fields, Page Down and Page Up move ten rows, F3 and F4
// ask for a code or a description and search it.
TEST_F(FrmArticulosMuestraTest, BrowserKeys)
{
    MsjGuion guion;
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *f) {
        buscar(f->EdtCodigo, QString());
        platform::Query *q = f->MyQArticulosMuestra;
        ASSERT_EQ(q->recordCount(), 5);
        QTest::keyClick(f, Qt::Key_F8);
        EXPECT_TRUE(f->EdtDescripcion->hasFocus());
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_TRUE(f->EdtCodigo->hasFocus());
        // A page is ten rows but only five are listed, so the moves stop at the ends: from row 1
        // to 5 and back to 1.
        q->first();
        QTest::keyClick(f, Qt::Key_PageDown);
        EXPECT_EQ(q->recNo(), 5);
        QTest::keyClick(f, Qt::Key_PageUp);
        EXPECT_EQ(q->recNo(), 1);

        // Queues the answer to the one-line dialog, so it has to be called before the key that
        // opens it.
        const auto responder = [](const QString &texto) {
            AlMostrarse<TFrmLinea>([texto](TFrmLinea *d) {
                dialogos::Reemplazar(d->EditLinea, texto);
                QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            });
        };
        responder(QStringLiteral("b"));
        QTest::keyClick(f, Qt::Key_F3);
        // The answer ends up in the code field and the search runs by itself, without Return.
        EXPECT_EQ(f->EdtCodigo->text(), QStringLiteral("b"));
        EXPECT_EQ(codigos(f), QStringList { "B2" });
        responder(QStringLiteral("arand"));
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_EQ(f->EdtDescripcion->text(), QStringLiteral("arand"));
        EXPECT_EQ(codigos(f), QStringList { "D4" });
        f->reject();
    });
    TRArticulo elegido;
    MostrarArticulos(ArtOrdXDescripcion, 2, QString(), {}, true, true, false, elegido);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(FrmArticulosMuestraTest, QuickCreationWithTheProposedCode)
{
    // The counter starts at 8, so using one proposal must leave it at 9.
    exec(QStringLiteral("INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Id_ConjuntoArt, Prefijo, "
                        "ProxNroCodigo, Estado) VALUES (%1, 1, 0, 'AR', 8, 20)")
             .arg(kEntidad));
    QString propuesto;
    // The proposal is read here and again by BtnSugerir in the dialog, yet the counter moves only
    // once. Asking for a code therefore takes no number; storing the article does.
    ASSERT_TRUE(ProximoCodigo(ObjetoArticulos, 0, propuesto));
    MsjGuion guion;
    AlMostrarse<TFrmArticulosAltaRapida>([](TFrmArticulosAltaRapida *f) {
        // A code that exists leaves acceptance disabled.
        buscar(f->EdtCodigo, QStringLiteral("A1"));
        EXPECT_EQ(f->StatusBar->text(), QStringLiteral("El Artículo \"A1\" ya existe"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        // The description stays locked until the code has been checked and found free.
        EXPECT_FALSE(f->EdtDescripcion->isEnabled());
        clic(f->BtnSugerir);
        QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        EXPECT_TRUE(f->EdtDescripcion->hasFocus());
        // F2 without a description gives the message checked below and leaves the dialog open.
        QTest::keyClick(f, Qt::Key_F2); // no description yet
        EXPECT_TRUE(f->isVisible());
        dialogos::Escribir(f->EdtDescripcion, QStringLiteral("Perno"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TRArticulo nuevo;
    EXPECT_EQ(IngresarNuevoArticulo(QString(), nuevo), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe asignar una Descripción") });
    EXPECT_NE(nuevo.IdArticulo, 0);
    EXPECT_EQ(nuevo.Codigo.trimmed(), propuesto);
    EXPECT_EQ(nuevo.Descripcion, QStringLiteral("Perno"));
    // State and unit are not entered in this test; they come from the defaults of a new article.
    EXPECT_EQ(nuevo.Estado, 20);
    EXPECT_EQ(nuevo.IdUnidad, 7);
    // The proposal was used: the counter moved on by one.
    EXPECT_EQ(cantidad("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 1"), 9);

    // A typed code does not move it; a long code keeps its whole text as the extended code.
    AlMostrarse<TFrmArticulosAltaRapida>([](TFrmArticulosAltaRapida *f) {
        buscar(f->EdtCodigo, QStringLiteral("LARGO1234567"));
        dialogos::Escribir(f->EdtDescripcion, QStringLiteral("Largo"));
        clic(f->BtnAceptar);
    });
    TRArticulo largo;
    EXPECT_EQ(IngresarNuevoArticulo(QStringLiteral("Nuevo"), largo), QMessageBox::Ok);
    // Codigo keeps the first ten of the twelve characters typed.
    EXPECT_EQ(largo.Codigo.trimmed(), QStringLiteral("LARGO12345"));
    EXPECT_EQ(largo.CodigoExtenso, QStringLiteral("LARGO1234567"));
    // The counter is still at 9, since this code was typed and not proposed.
    EXPECT_EQ(cantidad("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 1"), 9);
}

TEST_F(FrmArticulosMuestraTest, TypedCodeIsCheckedAgainInsideTheInsertLock)
{
    // Two workstations checked "NUEVO" while it was free; only the first insert gets it.
    for (int i = 0; i < 2; ++i) {
        TRArticulo a;
        // Fills in the defaults first; the code and description are set afterwards so that they
        // are not overwritten.
        InicializarArticuloNuevo(a);
        a.Codigo = a.CodigoExtenso = QStringLiteral("NUEVO");
        a.Descripcion = QStringLiteral("Puesto %1").arg(i);
        // Starts as true so that the first pass shows the function setting it to false, not merely
        // leaving it alone.
        bool duplicado = true;
        // The first pass inserts and reports no duplicate. The second finds NUEVO stored, inserts
        // nothing and sets duplicado, which tells a taken code from other failures.
        EXPECT_EQ(InsertarArticuloCodigoUnico(a, duplicado), i == 0);
        EXPECT_EQ(duplicado, i == 1);
    }
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE Codigo = 'NUEVO'"), 1);
    // The extended code counts too, and so does the lock being released afterwards.
    TRArticulo b;
    InicializarArticuloNuevo(b);
    // The short code 1234567890 is free; only the extended code clashes, with that of B2.
    b.Codigo = QStringLiteral("12345678901X").left(10);
    b.CodigoExtenso = QStringLiteral("12345678901X");
    bool duplicado = false;
    EXPECT_FALSE(InsertarArticuloCodigoUnico(b, duplicado));
    EXPECT_TRUE(duplicado);
    // The six articles of the fixture plus one NUEVO make seven; neither refused insert left a
    // row.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos"), 7);
}
