// General price updates: the preview's arithmetic, saving, applying, restoring and deleting.

#include "articles/precios/actualizacionprecios.h"
#include "session/usuarios.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Fixture for price update tests. Each test writes articles with art(), fills the preview work
// table with preparar(), and reads it back with prev(). Tests that go further turn the preview
// into a stored header with detail rows through GuardarActualizacionPrecios, apply or restore it
// by id, and check the articles with artCol(). Articles and stored updates are read on the test's
// connection, the preview on the data module's, since the work table exists only there.
class ActualizacionPreciosTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        // The flags below are set after the base SetUp, so nothing the base does with the session
        // can come after them.
        ArticulosTest::SetUp();
        // A user limited to the current entity and branch, as the standard row filter expects.
        UsuarioActual.FiltraSisXEntActiva = true;
        UsuarioActual.FiltraSisXSucActiva = true;
    }
    // An article of the current entity and branch written with plain SQL; its id.
    qint64 art(const QString &codigo, const QString &costo, const QStringList &recargos = {},
        const QStringList &precios = {}, int rubro = 1, const QString &extra = QString())
    {
        // Costs, surcharges and prices go into the statement as bare SQL numbers, while codes are
        // wrapped in quotes without escaping, so a code passed here must not contain an
        // apostrophe.
        QStringList cols { QStringLiteral("Id_Entidad"), QStringLiteral("Id_Sucursal"),
            QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Rubro"),
            QStringLiteral("CostoUltimaCompra"), QStringLiteral("Estado") };
        QStringList vals { QString::number(kEntidad), QStringLiteral("1"), u'\'' + codigo + u'\'',
            QStringLiteral("'Art ") + codigo + u'\'', QString::number(rubro), costo,
            QStringLiteral("20") };
        // Position decides the column: the first entry is Recargos1, the second Recargos2. Lists
        // beyond the end of the argument are left out of the INSERT and take the column's default.
        for (int i = 0; i < recargos.size(); ++i)
            cols << QStringLiteral("Recargos%1").arg(i + 1), vals << recargos[i];
        for (int i = 0; i < precios.size(); ++i)
            cols << QStringLiteral("PrecioVenta%1").arg(i + 1), vals << precios[i];
        // extra has the form "columns=values" and is split at its first equals sign:
        // "Divisa,Id_Marca='D',3" adds the columns Divisa,Id_Marca and the values 'D',3. A comma
        // is put before each half only when extra is given, so the statement stays valid without
        // it.
        exec(QStringLiteral("INSERT INTO Articulos (%1%2) VALUES (%3%4)")
                 .arg(cols.join(u','),
                     extra.isEmpty() ? QString() : u',' + extra.section(u'=', 0, 0),
                     vals.join(u','), extra.isEmpty() ? QString() : u',' + extra.section(u'=', 1)));
        // Taking the highest id relies on ids growing with each insert and on no one else adding
        // articles in between.
        return cantidad(QStringLiteral("SELECT MAX(Id_Articulo) FROM Articulos"));
    }
    // A decimal column as the shortest text ("143", "-100", "0.5"); "NULL" for null.
    QString dec(const QString &tabla, const QString &col, const QString &where)
    {
        // Zeros are trimmed before the point, so 110.000000000 becomes "110." and then "110". The
        // column must have decimals: an integer 100 would lose its own zeros and read as "1".
        return texto(QStringLiteral(
            "SELECT IFNULL(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1)), 'NULL') "
            "FROM %2 WHERE %3")
                         .arg(col, tabla, where));
    }
    // Reads one preview column of an article in the same short form as dec(), but through the data
    // module's connection.
    QString prev(qint64 id, const QString &col)
    {
        const QStringList r = columnaDtMod(QStringLiteral(
            "SELECT IFNULL(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1)), 'NULL') FROM "
            "PrevPreciosTMP WHERE Id_Articulo = %2")
                                               .arg(col)
                                               .arg(id));
        // A missing row gives "<sin fila>" and a null column gives "NULL", so a failed expectation
        // tells an article that was not selected from a value that was not computed.
        return r.value(0, QStringLiteral("<sin fila>"));
    }
    QString artCol(qint64 id, const QString &col)
    {
        return dec(QStringLiteral("Articulos"), col,
            QStringLiteral("Id_Articulo = ") + QString::number(id));
    }
    // The percentage is given as text so that decimals such as 10.129 reach TImporte without
    // passing through binary floating point. All other criteria keep their defaults.
    static TFiltroActualPrecios filtro(int tipo, const char *porc)
    {
        TFiltroActualPrecios f;
        f.TipoPrecio = tipo;
        f.Porcentaje = TImporte::DesdeTexto(QString::fromLatin1(porc));
        return f;
    }
    // Filling comes first because the calculation works on the rows already in the work table. The
    // result is the number of articles selected, and the filter's own type and percentage drive
    // the arithmetic.
    int preparar(const TFiltroActualPrecios &f)
    {
        const int n = ArmarPrevisualizacionPrecios(f);
        CalcularPrevisualizacionPrecios(f.TipoPrecio, f.Porcentaje);
        return n;
    }
};

} // namespace

TEST_F(ActualizacionPreciosTest, CostUpdateCarriesSalePricesBySurcharge)
{
    const qint64 a = art(QStringLiteral("A1"), QStringLiteral("100"), { QStringLiteral("30") });
    const qint64 b = art(QStringLiteral("A2"), QStringLiteral("0"), { QStringLiteral("50") });
    // Type 1 updates the cost: 100 + 10% = 110, and list 1 follows with its 30% surcharge, 110 ×
    // 1.30 = 143. Lists without a surcharge equal the new cost.
    ASSERT_EQ(preparar(filtro(1, "10")), 2);
    EXPECT_EQ(prev(a, QStringLiteral("CostoPos")), "110");
    EXPECT_EQ(prev(a, QStringLiteral("PrecioVenta1Pos")), "143");
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(prev(a, QStringLiteral("PrecioVenta%1Pos").arg(i)), "110") << i;
    // A cost update leaves the surcharges alone, and the preview shows that as a null "Pos" column
    // instead of a copy of the old value.
    EXPECT_EQ(prev(a, QStringLiteral("Recargos1Pos")), "NULL");
    EXPECT_EQ(prev(a, QStringLiteral("CostoAnt")), "100");
    EXPECT_EQ(prev(b, QStringLiteral("PrecioVenta1Pos")), "0");

    // A negative percentage lowers.
    ASSERT_EQ(preparar(filtro(1, "-12.5")), 2);
    // The second preview starts again from the stored cost of 100, not from the 110 previewed
    // before: 100 × 0.875 = 87.5, and 87.5 × 1.30 = 113.75. The count of 2 also shows that the
    // earlier rows were replaced.
    EXPECT_EQ(prev(a, QStringLiteral("CostoPos")), "87.5");
    EXPECT_EQ(prev(a, QStringLiteral("PrecioVenta1Pos")), "113.75");
}

TEST_F(ActualizacionPreciosTest, SaleListUpdateRecomputesItsSurcharge)
{
    const qint64 a
        = art(QStringLiteral("A1"), QStringLiteral("100"), {}, { QStringLiteral("200") });
    const qint64 b = art(QStringLiteral("A2"), QStringLiteral("0"), {}, { QStringLiteral("200") });
    // Type 2 updates list 1 and derives its surcharge from the unchanged cost: 200 + 10% = 220,
    // and 220 over 100 is a surcharge of 120%.
    ASSERT_EQ(preparar(filtro(2, "10")), 2);
    EXPECT_EQ(prev(a, QStringLiteral("PrecioVenta1Pos")), "220");
    EXPECT_EQ(prev(a, QStringLiteral("Recargos1Pos")), "120");
    // With a zero cost there is nothing to divide by, and the surcharge is set to -100.
    EXPECT_EQ(prev(b, QStringLiteral("Recargos1Pos")), "-100");
    EXPECT_EQ(prev(a, QStringLiteral("CostoPos")), "100");
    // Lists outside the update stay null in the preview, which marks them as not to be written.
    EXPECT_EQ(prev(a, QStringLiteral("PrecioVenta2Pos")), "NULL");
    // "Especial B" is list 5.
    const qint64 c
        = art(QStringLiteral("A3"), QStringLiteral("3"), {}, { "0", "0", "0", "0", "7" });
    // Type 7 goes to list 5, so the list number is not simply the type minus one. 7 + 1% = 7.07,
    // and 7.07 / 3 gives a surcharge of 135.6666…%, rounded at the ninth decimal.
    preparar(filtro(7, "1"));
    EXPECT_EQ(prev(c, QStringLiteral("PrecioVenta5Pos")), "7.07");
    EXPECT_EQ(prev(c, QStringLiteral("Recargos5Pos")), "135.666666667");
}

// The set-based preview stores exactly what the per-article arithmetic gives, to nine decimals,
// over awkward values (long decimals, halves at the tenth decimal, negatives, zero surcharges).
TEST_F(ActualizacionPreciosTest, PreviewEqualsPerArticleArithmetic)
{
    // The fixed seed makes every run use the same values, so a failure can be reproduced.
    QRandomGenerator rnd(20261215);
    // With cero set, about one value in four is exactly zero, which exercises zero costs and
    // surcharges. Inside this test the name hides the fixture's valor(sql).
    const auto valor = [&](bool cero) {
        if (cero && rnd.bounded(4) == 0)
            return QStringLiteral("0");
        // The fraction is padded to nine digits: a draw of 42 becomes ".000000042", not ".42".
        return QStringLiteral("%1.%2")
            .arg(rnd.bounded(100000))
            .arg(rnd.bounded(1000000000), 9, 10, QChar(u'0'));
    };
    // Keeps each article's id with the values it was written with, so the expected result is
    // computed from the same inputs as the preview.
    std::vector<std::pair<qint64, TPreciosAnteriores>> arts;
    for (int k = 0; k < 60; ++k) {
        TPreciosAnteriores ant;
        ant.Costo = TImporte::DesdeTexto(valor(true));
        QStringList r, p;
        for (int i = 0; i < kListasPrecio; ++i) {
            ant.Recargos[i] = TImporte::DesdeTexto(valor(true));
            ant.Precios[i] = TImporte::DesdeTexto(valor(false));
            r << ant.Recargos[i].toString();
            p << ant.Precios[i].toString();
        }
        arts.emplace_back(art(QStringLiteral("R%1").arg(k), ant.Costo.toString(), r, p), ant);
    }
    for (const char *porc : { "7.33", "-3.07", "0.01", "99.99" }) {
        for (int tipo : { 1, 2, 8 }) {
            const TImporte p = TImporte::DesdeTexto(QString::fromLatin1(porc));
            ASSERT_EQ(preparar(filtro(tipo, porc)), 60);
            for (const auto &[id, ant] : arts) {
                const TPreciosPosteriores esperado = CalcularActualizacionArticulo(tipo, p, ant);
                // CONCAT_WS skips nulls, which would shift the later fields to the left. IFNULL
                // puts a "-" in their place so that each position keeps its meaning.
                const auto fila = columnaDtMod(
                    QStringLiteral("SELECT CONCAT_WS('|', CostoPos, %1) FROM PrevPreciosTMP WHERE "
                                   "Id_Articulo = %2")
                        .arg(QStringLiteral(
                            "IFNULL(PrecioVenta1Pos,'-'), IFNULL(PrecioVenta6Pos,'-'), "
                            "IFNULL(Recargos1Pos,'-'), IFNULL(Recargos6Pos,'-')"))
                        .arg(id));
                // Mirrors the query's "-" for values the calculation leaves unset. Nine decimals
                // are written out in full because the comparison is between texts.
                const auto txt = [](const std::optional<TImporte> &v) {
                    return v ? v->toString(9) : QStringLiteral("-");
                };
                const QString e = QStringList { esperado.Costo.toString(9),
                    txt(esperado.Precios[0]), txt(esperado.Precios[5]), txt(esperado.Recargos[0]),
                    txt(esperado.Recargos[5]) }
                                      .join(u'|');
                ASSERT_EQ(t(fila.value(0)), t(e)) << porc << " tipo " << tipo << " art " << id;
            }
        }
    }
}

TEST_F(ActualizacionPreciosTest, FiltersSelectTheirArticles)
{
    const qint64 a = art(QStringLiteral("10"), "1", {}, {}, 5,
        QStringLiteral("Divisa,Id_Marca,Id_UltProveedor='D',3,77"));
    const qint64 b = art(QStringLiteral("9"), "1", {}, {}, 6);
    const qint64 c = art(QStringLiteral("11"), "1", {}, {}, 2000);
    exec("UPDATE Articulos SET Descripcion = 'Tornillo 50% acero' WHERE Codigo = '10'");
    exec("UPDATE Articulos SET Descripcion = 'Tornillo 5 acero' WHERE Codigo = '9'");
    // Another entity's article is never selected.
    exec(QStringLiteral(
        "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Rubro, Estado) VALUES (%1, 2, "
        "'X', 5, 20)")
             .arg(kOtra));
    // Ordering by the detail id gives the order in which the rows were inserted, so the
    // expectations below check the sort order as well as the selection.
    const auto ids = [] {
        QStringList r = columnaDtMod(
            QStringLiteral("SELECT Id_Articulo FROM PrevPreciosTMP ORDER BY Id_ActualPrecioDet"));
        return r.join(u',');
    };
    const auto s = [](qint64 v) { return QString::number(v); };
    TFiltroActualPrecios f = filtro(1, "1");
    // Takes categories 5 and 6 and leaves out 2000. The other entity's article is also in category
    // 5, so a count of 2 shows it was kept out.
    f.Rubros = QStringLiteral("1-6");
    EXPECT_EQ(ArmarPrevisualizacionPrecios(f), 2);
    // This range admits all three articles, so the currency alone decides the result.
    f.Rubros = QStringLiteral("0-2047");
    f.DivisaTodas = false;
    f.Divisa = QStringLiteral("D");
    ArmarPrevisualizacionPrecios(f);
    EXPECT_EQ(t(ids()), t(s(a)));
    f = filtro(1, "1");
    f.IdMarca = 3;
    f.IdProveedor = 77;
    ArmarPrevisualizacionPrecios(f);
    EXPECT_EQ(t(ids()), t(s(a)));
    f = filtro(1, "1");
    f.Palabra1 = QStringLiteral("50%"); // matches itself, not "5 acero"
    f.Palabra2 = QStringLiteral("acero");
    ArmarPrevisualizacionPrecios(f);
    EXPECT_EQ(t(ids()), t(s(a)));
    // Code range in code order (9 before 10); one end empty: no range and no order.
    f = filtro(1, "1");
    // As plain text "9" sorts after "10" and this range would be empty. Code order compares them
    // as numbers, which selects 9 and 10 in that order and leaves out 11.
    f.Orden = ArtOrdXCodigo;
    f.CodigoDesde = QStringLiteral("9");
    f.CodigoHasta = QStringLiteral("10");
    ArmarPrevisualizacionPrecios(f);
    EXPECT_EQ(t(ids()), t(s(b) + u',' + s(a)));
    f.CodigoHasta.clear();
    EXPECT_EQ(ArmarPrevisualizacionPrecios(f), 3);
    f = filtro(1, "1");
    // The range runs over 'Art 11', 'Tornillo 5 acero' and 'Tornillo 50% acero'. The last one
    // falls outside because the space after the 5 sorts before the 0.
    f.Orden = ArtOrdXDescripcion;
    f.DescripcionDesde = QStringLiteral("Art");
    f.DescripcionHasta = QStringLiteral("Tornillo 5 acero");
    ArmarPrevisualizacionPrecios(f);
    EXPECT_EQ(t(ids()), t(s(c) + u',' + s(b)));
    // A category text with anything but digits, commas and hyphens selects nothing.
    EXPECT_FALSE(RubrosActualizacionValidos(QStringLiteral("1) OR (1=1")));
    EXPECT_FALSE(RubrosActualizacionValidos(QString()));
    EXPECT_TRUE(RubrosActualizacionValidos(QStringLiteral("1-10,5,7-2000")));
    f = filtro(1, "1");
    f.Rubros = QStringLiteral("1) OR (1=1");
    // A refused category text yields an empty preview. Ignoring the criterion instead would have
    // selected all three articles.
    EXPECT_EQ(ArmarPrevisualizacionPrecios(f), 0);
}

TEST_F(ActualizacionPreciosTest, SaveApplyRestoreAndDelete)
{
    const qint64 a = art(QStringLiteral("A1"), QStringLiteral("100"),
        { QStringLiteral("30"), "0", "0", "0", "0", "0" },
        { "130", "100", "100", "100", "100", "100" });
    const qint64 b = art(QStringLiteral("A2"), QStringLiteral("50"), {}, {});
    exec("UPDATE Articulos SET FechaCambioPrecio = '2020-01-01'");
    // Three decimals are used on purpose: they tell the percentage kept in the header from the one
    // used in the arithmetic.
    TFiltroActualPrecios f = filtro(1, "10.129");
    ASSERT_EQ(preparar(f), 2);
    // Marks are set by the preview row's own id, not by the article's, so that id is looked up
    // first.
    const QString idB = columnaDtMod(
        QStringLiteral("SELECT Id_ActualPrecioDet FROM PrevPreciosTMP WHERE Id_Articulo = %1")
            .arg(b))
                            .value(0);
    FijarActualizarPrevisualizacion(idB.toLongLong(), false);
    EXPECT_EQ(ContarPrevisualizacionMarcada(), 1);

    const QString largo = QString(60, u'c');
    // Only marked rows are saved. Description and user are longer than the header stores and are
    // expected cut to 50 and 20 characters.
    const qint64 id = GuardarActualizacionPrecios(f, largo, QString(30, u'u'));
    ASSERT_GT(id, 0);
    const QString w = QStringLiteral("Id_ActualPrecio = %1").arg(id);
    EXPECT_EQ(texto("SELECT Descripcion FROM ActualPrecios WHERE " + w), QString(50, u'c'));
    EXPECT_EQ(texto("SELECT Usuario FROM ActualPrecios WHERE " + w), QString(20, u'u'));
    // The header holds the percentage cut to two decimals, not rounded to 10.13. The detail keeps
    // prices computed with the full 10.129, so applying must use the detail: recomputing from the
    // header would give a cost of 110.12.
    EXPECT_EQ(dec(QStringLiteral("ActualPrecios"), QStringLiteral("PorcActual"), w), "10.12");
    EXPECT_EQ(texto("SELECT FIdProveedor IS NULL FROM ActualPrecios WHERE " + w), "1");
    EXPECT_EQ(ProductosActualizacionPrecios(id), 1);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ActualPreciosDetalle WHERE Id_Articulo = "
                  + QString::number(b)),
        0);
    // Saving touches no article.
    EXPECT_EQ(artCol(a, QStringLiteral("CostoUltimaCompra")), "100");

    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    // The second argument chooses the direction: true writes the new values, false puts the
    // previous ones back. List 1 becomes 110.129 × 1.30 = 143.1677.
    ASSERT_TRUE(AplicarActualizacionPrecios(id, true));
    EXPECT_EQ(artCol(a, QStringLiteral("CostoUltimaCompra")), "110.129");
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta1")), "143.1677");
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta2")), "110.129");
    EXPECT_EQ(artCol(a, QStringLiteral("Recargos1")), "30");
    EXPECT_EQ(
        texto("SELECT FechaCambioPrecio FROM Articulos WHERE Id_Articulo = " + QString::number(a)),
        hoy);
    EXPECT_EQ(
        texto("SELECT FechaCambioPrecio FROM Articulos WHERE Id_Articulo = " + QString::number(b)),
        "2020-01-01");
    // The unmarked article has no detail row, so applying leaves both its cost and its price date
    // as they were.
    EXPECT_EQ(artCol(b, QStringLiteral("CostoUltimaCompra")), "50");
    EXPECT_EQ(texto("SELECT Actualizo FROM ActualPrecios WHERE " + w), "1");

    // An applied update is neither deleted nor applied twice.
    {
        // The guion collects the texts of the messages shown, and two are expected: one for each
        // refused call.
        MsjGuion guion;
        EXPECT_FALSE(EliminarActualizacionPrecios(id));
        EXPECT_FALSE(AplicarActualizacionPrecios(id, true));
        EXPECT_EQ(guion.textos().size(), 2);
    }
    EXPECT_EQ(texto("SELECT Estado FROM ActualPrecios WHERE " + w), "20");

    // Restoring puts the stored "before" values back, whatever the article holds now.
    exec("UPDATE Articulos SET CostoUltimaCompra = 999, FechaCambioPrecio = '2021-01-01'");
    // Only values in the stored detail can bring back 100, since the article now holds 999. The
    // price date becomes today's, not the earlier one, because restoring is a price change too.
    ASSERT_TRUE(AplicarActualizacionPrecios(id, false));
    EXPECT_EQ(artCol(a, QStringLiteral("CostoUltimaCompra")), "100");
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta1")), "130");
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta2")), "100");
    EXPECT_EQ(
        texto("SELECT FechaCambioPrecio FROM Articulos WHERE Id_Articulo = " + QString::number(a)),
        hoy);
    // Going back to 0 is what lets the update be deleted below, after the same call was refused
    // while it was applied.
    EXPECT_EQ(texto("SELECT Actualizo FROM ActualPrecios WHERE " + w), "0");

    ASSERT_TRUE(EliminarActualizacionPrecios(id));
    // Deleting is logical: the header and its detail rows stay in their tables with Estado 22, and
    // an update in that state can no longer be applied.
    EXPECT_EQ(texto("SELECT Estado FROM ActualPrecios WHERE " + w), "22");
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ActualPreciosDetalle WHERE Estado <> 22 AND " + w), 0);
    MsjGuion guion;
    EXPECT_FALSE(AplicarActualizacionPrecios(id, true));
}

TEST_F(ActualizacionPreciosTest, SaleListApplyWritesOnlyItsListAndSurcharge)
{
    const qint64 a
        = art(QStringLiteral("A1"), QStringLiteral("100"), { "30", "40" }, { "130", "140" });
    // Type 3 is list 2: 140 + 50% = 210, and over the cost of 100 that is a surcharge of 110%.
    // Price and surcharge are written together, and restoring must return both.
    TFiltroActualPrecios f = filtro(3, "50");
    preparar(f);
    const qint64 id
        = GuardarActualizacionPrecios(f, QStringLiteral("Gremio"), QStringLiteral("ana"));
    ASSERT_TRUE(AplicarActualizacionPrecios(id, true));
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta2")), "210");
    EXPECT_EQ(artCol(a, QStringLiteral("Recargos2")), "110");
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta1")), "130");
    EXPECT_EQ(artCol(a, QStringLiteral("Recargos1")), "30");
    EXPECT_EQ(artCol(a, QStringLiteral("CostoUltimaCompra")), "100");
    ASSERT_TRUE(AplicarActualizacionPrecios(id, false));
    EXPECT_EQ(artCol(a, QStringLiteral("PrecioVenta2")), "140");
    EXPECT_EQ(artCol(a, QStringLiteral("Recargos2")), "40");
}

// A failing detail insert leaves no header behind.
TEST_F(ActualizacionPreciosTest, SaveIsOneUnit)
{
    art(QStringLiteral("A1"), QStringLiteral("100"));
    TFiltroActualPrecios f = filtro(1, "10");
    preparar(f);
    // With the detail table out of reach, the header insert can still succeed and the detail
    // insert cannot, which is the point where a half-saved update could remain.
    exec("RENAME TABLE ActualPreciosDetalle TO ActualPreciosDetalleFuera");
    MsjGuion guion;
    EXPECT_EQ(GuardarActualizacionPrecios(f, QStringLiteral("x"), QStringLiteral("ana")), 0);
    // The table gets its name back before any check, so a failed expectation does not leave the
    // schema altered.
    exec("RENAME TABLE ActualPreciosDetalleFuera TO ActualPreciosDetalle");
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM ActualPrecios"), 0);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(
        QStringLiteral("Imposible generar Actualizión de precios.")));
}

// Another workstation saves its own updates, header then detail, all the while: each header
// keeps exactly the detail rows of the workstation that wrote it.
TEST_F(ActualizacionPreciosTest, TwoWorkstationsSavingKeepTheirOwnRows)
{
    for (int i = 0; i < 5; ++i)
        art(QStringLiteral("P%1").arg(i), QStringLiteral("10"));
    TFiltroActualPrecios f = filtro(1, "5");
    ASSERT_EQ(preparar(f), 5);
    // Read before the thread starts, so the thread uses its own copy of the name and does not call
    // the fixture.
    const QString base = databaseName();
    std::atomic<bool> fin { false };
    std::atomic<int> ajenas { 0 };
    // The connection is opened inside the thread because Qt allows a database connection to be
    // used only from the thread that created it.
    std::thread otro([&] {
        QSqlDatabase c = testsupport::openServerConnection(QStringLiteral("otro_puesto"), base);
        {
            // The inner block destroys the query before its connection is closed.
            QSqlQuery q(c);
            while (!fin) {
                if (!q.exec("INSERT INTO ActualPrecios (Descripcion, Usuario, FTipoPrecio, Estado) "
                            "VALUES ('otro', "
                            "'otro', 1, 20)"))
                    break;
                // LAST_INSERT_ID() belongs to this connection, so the row goes under the header
                // just written here. The article id -1 matches no real article and marks the row
                // as the other workstation's.
                q.exec(
                    "INSERT INTO ActualPreciosDetalle (Id_ActualPrecio, Id_Articulo, TipoPrecio) "
                    "VALUES (LAST_INSERT_ID(), -1, 1)");
                ++ajenas;
            }
        }
        c.close();
    });
    // The other workstation is writing before the saves start, also on a loaded machine.
    for (int espera = 0; ajenas.load() == 0 && espera < 1000; ++espera)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The same preview is saved 40 times, which works because saving leaves its rows and marks in
    // place.
    std::vector<qint64> propias;
    for (int i = 0; i < 40; ++i)
        propias.push_back(
            GuardarActualizacionPrecios(f, QStringLiteral("mía"), QStringLiteral("ana")));
    // The thread is stopped and joined before any ASSERT: returning from the test with it still
    // running would end the whole process. The connection's name is removed only after the join,
    // when the thread no longer holds it.
    fin = true;
    otro.join();
    QSqlDatabase::removeDatabase(QStringLiteral("otro_puesto"));
    // Without any foreign writes the counts below would pass without having tested anything.
    EXPECT_GT(ajenas.load(), 0);
    for (qint64 id : propias)
        ASSERT_GT(id, 0);
    // The first two counts look for rows under the wrong header, in either direction. The last
    // shows that none was lost or duplicated: 40 saves of 5 articles make 200 rows.
    EXPECT_EQ(
        cantidad(
            "SELECT COUNT(*) FROM ActualPreciosDetalle AS D INNER JOIN ActualPrecios AS C USING "
            "(Id_ActualPrecio) WHERE C.Usuario = 'ana' AND D.Id_Articulo = -1"),
        0);
    EXPECT_EQ(
        cantidad(
            "SELECT COUNT(*) FROM ActualPreciosDetalle AS D INNER JOIN ActualPrecios AS C USING "
            "(Id_ActualPrecio) WHERE C.Usuario = 'otro' AND D.Id_Articulo <> -1"),
        0);
    EXPECT_EQ(
        cantidad(
            "SELECT COUNT(*) FROM ActualPreciosDetalle AS D INNER JOIN ActualPrecios AS C USING "
            "(Id_ActualPrecio) WHERE C.Usuario = 'ana'"),
        40 * 5);
}
