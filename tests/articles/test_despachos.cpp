/*
 * Checks import dispatches: the list with the stock of each one, the refusal to delete those in
 * use, the layout of the agent's CUIT and the picker form. Dispatches are inserted directly, while
 * their stock is booked through InsertarStock, so the list sees quantities as the program records
 * them. The picker is tested through its result code together with the id it hands back.
 */
#include "articulos_prueba.h"

#include "articles/pantalla/frmdespachosmuestra.h"
#include "articles/stock/despachos.h"
#include "articles/stock/stock.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// Adds dispatches and reads the picker's list without opening the form.
class DespachosTest : public ArticulosTest
{
protected:
    qint64 despacho(const QString &nro, qint64 entidad = kEntidad)
    {
        exec(QStringLiteral("INSERT INTO Despachos (Id_Entidad, Id_Sucursal, Despacho, Estado) "
                            "VALUES (%1, 1, '%2', 20)")
                 .arg(entidad)
                 .arg(nro));
        // The row just inserted has the highest id, so nothing else may add dispatches between the
        // two statements.
        return cantidad(QStringLiteral("SELECT MAX(Id_Despacho) FROM Despachos"));
    }
    // Gives each row as "number=active". The article and the search text go both into building the
    // SQL and into binding its values, so the two calls must get the same ones, and the binding
    // must come before opening.
    QStringList lista(qint64 art, bool activos, const QString &busqueda = {})
    {
        auto q = ConsultaDtMod(SQLDespachos(art, activos, busqueda));
        VincularDespachos(*q, art, busqueda);
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->fieldByName(QStringLiteral("Despacho")).asString().trimmed() + u'='
                    + q->fieldByName(QStringLiteral("Activo")).asString();
        return r;
    }
};

} // namespace

TEST_F(DespachosTest, ThePickerListsStockPerDispatchAndArticle)
{
    const qint64 art = articulo(QStringLiteral("DE1"));
    const qint64 otro = articulo(QStringLiteral("DE2"));
    const qint64 d1 = despacho(QStringLiteral("D-10"));
    const qint64 d2 = despacho(QStringLiteral("D-2"));
    const qint64 d3 = despacho(QStringLiteral("D-5"));
    despacho(QStringLiteral("D-99"), kOtra); // another entity
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, d1, 0, QStringLiteral("3")));
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, d2, 0, QStringLiteral("1")));
    ASSERT_TRUE(InsertarStock(1, 0, otro, kEntidad, d3, 0, QStringLiteral("2")));

    // D-2 and D-5 come before D-10, where plain text order would put D-10 first. D-99 is missing
    // because it belongs to another entity.
    EXPECT_EQ(lista(0, false), QStringList({ "D-2=Sí", "D-5=Sí", "D-10=Sí" }));
    EXPECT_EQ(lista(art, false), QStringList({ "D-2=Sí", "D-10=Sí" }));
    // Brings D-2 to 1 - 1 = 0. It stays in the full list marked "No" and drops out when only
    // active ones are asked for.
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, d2, 0, QStringLiteral("-1")));
    EXPECT_EQ(lista(0, false), QStringList({ "D-2=No", "D-5=Sí", "D-10=Sí" }));
    EXPECT_EQ(lista(0, true), QStringList({ "D-5=Sí", "D-10=Sí" }));
    // The search ignores case and matches part of the number: "d-1" finds D-10.
    EXPECT_EQ(lista(0, false, QStringLiteral("d-1")), QStringList({ "D-10=Sí" }));
    EXPECT_TRUE(lista(0, false, QStringLiteral("D' OR '1'='1")).isEmpty());
}

TEST_F(DespachosTest, ADispatchUsedByLiveVoucherLinesIsNotDeleted)
{
    const qint64 usado = despacho(QStringLiteral("USADO"));
    const qint64 anulado = despacho(QStringLiteral("ANULADO"));
    const qint64 libre = despacho(QStringLiteral("LIBRE"));
    // The first dispatch gets a live line, the second one line with state 3 and one deleted,
    // neither of which blocks the deletion.
    exec(QStringLiteral(
        "INSERT INTO Ventas (Id_Despacho, Estado) VALUES (%1, 20), (%2, 3), (%2, 22)")
             .arg(usado)
             .arg(anulado));
    MsjGuion guion;
    EXPECT_FALSE(EliminarDespacho(usado));
    EXPECT_EQ(guion.textos(),
        QStringList({ "Imposible eliminar Despacho : \"USADO\", ya que existen movimientos con el "
                      "mismo." }));
    EXPECT_TRUE(EliminarDespacho(anulado));
    EXPECT_TRUE(EliminarDespacho(libre));
    // The count has no state filter, so the two deleted dispatches are really gone from the table
    // and only USADO remains.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Despachos")), 1);
}

// Spaces and dashes are dropped, and exactly 11 digits are then split as 2-8-1. Ten digits or a
// letter among them leave the text as it was entered.
TEST(DespachosCUIT, TheAgentsCUITIsStoredWithDashes)
{
    const std::pair<QString, QString> casos[] = {
        { "20123456786", "20-12345678-6" },
        { "20-12345678-6", "20-12345678-6" },
        { " 2012345678 6", "20-12345678-6" },
        { "2012345678", "2012345678" },
        { "20A23456786", "20A23456786" },
    };
    for (const auto &[entrada, salida] : casos)
        EXPECT_EQ(FormatearCUITDespachante(entrada), salida) << entrada.toStdString();
}

// The results are 1 for a chosen dispatch, 12 for the internal market, 2 for cancelling and 0 when
// there is nothing to list.
TEST_F(DespachosTest, ThePickerAnswersEachOfItsResults)
{
    using dialogos::AlMostrarse;
    const qint64 art = articulo(QStringLiteral("DP1"));
    const qint64 d1 = despacho(QStringLiteral("D-1"));
    const qint64 d2 = despacho(QStringLiteral("D-2"));
    // D-3 has no stock, so the picker must not offer it.
    despacho(QStringLiteral("D-3"));
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, d1, 0, QStringLiteral("2")));
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, d2, 0, QStringLiteral("2")));

    struct Caso
    {
        const char *nombre;
        std::function<void(TFrmDespachosMuestra *)> usuario;
        int resultado;
        qint64 despacho;
    } casos[] = {
        { "F2 sobre el segundo",
            [](TFrmDespachosMuestra *f) {
                EXPECT_EQ(f->Grilla->rowCount(), 2); // only the article's dispatches with stock
                // Rows count from 0, so this is the second dispatch, D-2.
                f->Grilla->selectRow(1);
                QTest::keyClick(f, Qt::Key_F2);
            },
            1, d2 },
        { "F7", [](TFrmDespachosMuestra *f) { QTest::keyClick(f, Qt::Key_F7); }, 12, 0 },
        { "Mercado interno",
            [](TFrmDespachosMuestra *f) {
                QTest::mouseClick(f->BtnMercadoInterno, Qt::LeftButton);
            },
            12, 0 },
        { "Esc", [](TFrmDespachosMuestra *f) { QTest::keyClick(f, Qt::Key_Escape); }, 2, 0 },
        { "Cancelar",
            [](TFrmDespachosMuestra *f) { QTest::mouseClick(f->BtnCancelar, Qt::LeftButton); }, 2,
            0 },
    };
    for (const Caso &c : casos) {
        // Starts as the first dispatch, so both choosing the second one and going back to 0 can be
        // seen as changes.
        qint64 id = d1;
        // Has to be registered before the call below, which returns only after the form has
        // closed.
        AlMostrarse<TFrmDespachosMuestra>(c.usuario);
        EXPECT_EQ(SeleccionarDespacho({}, true, art, id), c.resultado) << c.nombre;
        EXPECT_EQ(id, c.despacho) << c.nombre;
    }

    // Nothing to list: the message, 0, and the variable kept.
    const qint64 sinStock = articulo(QStringLiteral("DP2"));
    MsjGuion guion;
    // Unlike cancelling, which sets the id to 0, an empty list leaves the caller's value alone.
    qint64 id = 77;
    EXPECT_EQ(SeleccionarDespacho({}, true, sinStock, id), 0);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(guion.textos(), QStringList({ "No se encuentran Despachos Activos." }));
}
