// The cost explosion of a bill of materials: needs and costs rolled up through the levels with
// the requested quantity cut to 2 decimals, the order keys, an input under two parents, a tree
// longer than the array, and the refusals of a tree too deep or containing itself.

#include "articulos_prueba.h"

#include "articles/insumos/explosioninsumos.h"
#include "platform/db/databaseerror.h"
#include "tests/support/msjguion.h"

#include <gtest/gtest.h>

namespace {

// Writes articles and their input lines with fixed ids, so a test can spell out a whole tree in
// numbers.
class ExplosionInsumosTest : public ArticulosTest
{
protected:
    // The code is "A" plus the id, which is how the refusal messages are matched to an article
    // below.
    void art(qint64 id, const char *costo = "0")
    {
        exec(QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
            "CostoUltimaCompra, Estado) VALUES (%1, %2, 'A%1', 'Artículo %1', %3, 20)")
                 .arg(id)
                 .arg(kEntidad)
                 .arg(QLatin1String(costo)));
    }
    // One line says how much of the input goes into one unit of the parent.
    void linea(qint64 padre, qint64 insumo, const char *cantidad, int estado = 20)
    {
        exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                            "Cantidad, Estado) VALUES (%1, %2, %3, %4, %5)")
                 .arg(kEntidad)
                 .arg(padre)
                 .arg(insumo)
                 .arg(QLatin1String(cantidad))
                 .arg(estado));
    }
    // Whether the main connection still holds the temporary table.
    static bool existe(const QString &tabla)
    {
        // A temporary table is visible only to the connection that created it, so this must ask
        // through the main one. LIMIT 0 reads no rows; the query fails when the table is missing,
        // and the error is taken as the answer.
        try {
            ConsultaDtMod({ QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(tabla) })->open();
            return true;
        } catch (const platform::DatabaseError &) {
            return false;
        }
    }
    // The array has a fixed size, and a slot with level 0 is unused.
    static int usados(const TARInsumos &a)
    {
        return int(
            std::count_if(a.begin(), a.end(), [](const TRInsumo &r) { return r.Nivel != 0; }));
    }
    static TImporte imp(const char *t) { return TImporte::DesdeTexto(QString::fromLatin1(t)); }
};

// Articles 3 and 5 cost 999 and must not add it: an input with inputs of its own costs what those
// add up to.
TEST_F(ExplosionInsumosTest, NecesidadesYCostosPorTresNivelesConClavesDeOrden)
{
    // 1: B(2) + C(1); C: D(3) + E(1.005); E: F(0.5). A deleted line is left out, an annulled one
    // taken.
    for (auto [id, costo] : { std::pair { 1, "0" }, { 2, "10" }, { 3, "999" }, { 4, "4" },
             { 5, "999" }, { 6, "7.3" }, { 7, "1000" }, { 8, "1" } })
        art(id, costo);
    linea(1, 2, "2");
    linea(1, 3, "1");
    linea(1, 7, "1", 22);
    linea(1, 8, "1", 3);
    linea(3, 4, "3");
    linea(3, 5, "1.005");
    linea(5, 6, "0.5");

    TImporte total;
    TARInsumos a;
    MsjGuion guion;
    // The quantity is cut to 2.99; rounding would have made it 3.00 and changed every amount.
    ASSERT_TRUE(CalcularCostoXInsumos(1, total, a, imp("2.999")));
    EXPECT_TRUE(guion.pedidos().empty());
    // Q = 2.99. E needs 1.005 x 2.99 = 3.00495, F 0.5 x 3.00 (its parent's need cut).
    EXPECT_EQ(total, imp("109.62"));

    struct Fila
    {
        const char *orden;
        int nivel, padre, insumo;
        bool tiene;
        const char *cantidad, *unit, *costo;
    };
    // A key begins with the key of its parent, as in 2, 202 and 202021, so sorting the keys as
    // text puts an input right below its parent.
    const Fila esperadas[] = {
        { "11", 1, 1, 2, false, "5.98", "10", "59.8" },
        { "2", 1, 1, 3, true, "2.99", "0", "46.83" },
        { "2021", 2, 3, 4, false, "8.97", "4", "35.88" },
        { "202", 2, 3, 5, true, "3.00495", "0", "10.95" },
        { "202021", 3, 5, 6, false, "1.5", "7.3", "10.95" },
        { "33", 1, 1, 8, false, "2.99", "1", "2.99" },
    };
    ASSERT_EQ(usados(a), 6);
    for (const Fila &e : esperadas) {
        auto it = std::find_if(a.begin(), a.end(),
            [&](const TRInsumo &r) { return r.Orden == QLatin1String(e.orden); });
        // Must stop the test when the key is missing, because the iterator is read next.
        ASSERT_NE(it, a.end()) << e.orden;
        EXPECT_EQ(it->Nivel, e.nivel) << e.orden;
        EXPECT_EQ(it->IdArticulo, e.padre) << e.orden;
        EXPECT_EQ(it->IdArtInsumo, e.insumo) << e.orden;
        EXPECT_EQ(it->TieneInsumos, e.tiene) << e.orden;
        EXPECT_EQ(it->Cantidad, imp(e.cantidad)) << e.orden;
        EXPECT_EQ(it->CostoUnit, imp(e.unit)) << e.orden;
        EXPECT_EQ(it->CostoXCantidad, imp(e.costo)) << e.orden;
    }
    // The flattened tree stays for the caller; the level tables are gone.
    EXPECT_EQ(columnaDtMod(QStringLiteral("SELECT COUNT(*) FROM InsTMP")), QStringList { "6" });
    for (int k = 1; k <= 10; ++k)
        EXPECT_FALSE(existe(QStringLiteral("N%1").arg(k))) << k;
}

// The shared input must appear once under each parent. Merged into one row, it would lose which
// parent needs how much.
TEST_F(ExplosionInsumosTest, UnInsumoBajoDosPadresLlevaLaNecesidadDeCadaUno)
{
    // 1: P2(1) + P3(2); both are made of X4(1); X4 of L5(1) at 1 each.
    for (int id : { 1, 2, 3, 4 })
        art(id);
    art(5, "1");
    linea(1, 2, "1");
    linea(1, 3, "2");
    linea(2, 4, "1");
    linea(3, 4, "1");
    linea(4, 5, "1");

    TImporte total;
    TARInsumos a;
    ASSERT_TRUE(CalcularCostoXInsumos(1, total, a, imp("1")));
    // P2 needs one X4 and P3 two, so L5 is needed 1 + 2 = 3 times at 1 each.
    EXPECT_EQ(total, imp("3"));
    QStringList filas;
    // Reads only the first slots, which relies on the used ones standing together at the front.
    for (int i = 0; i < usados(a); ++i)
        filas << QStringLiteral("%1|%2|%3|%4")
                     .arg(a[size_t(i)].Orden, a[size_t(i)].Cantidad.toString(),
                         a[size_t(i)].CostoXCantidad.toString())
                     .arg(a[size_t(i)].Nivel);
    // The order of the rows does not matter here. In text order "|" comes after the digits, so
    // 101011 stands before 101 in the expected text.
    filas.sort();
    EXPECT_EQ(filas.join(' '),
        QStringLiteral("101011|1|1|3 101|1|1|2 1|1|1|1 202022|2|2|3 202|2|2|2 2|2|2|1"));
}

// The array takes as many rows as fit, but the total must come from the whole tree.
TEST_F(ExplosionInsumosTest, MasFilasQueElArregloDanLasPrimerasYElTotalCompleto)
{
    art(1);
    QStringList arts, lineas;
    for (int i = 0; i < 260; ++i) {
        arts << QStringLiteral("(%1, %2, 'I%1', 'Insumo', 1.5, 20)").arg(100 + i).arg(kEntidad);
        lineas << QStringLiteral("(%1, 1, %2, 2, 20)").arg(kEntidad).arg(100 + i);
    }
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, CostoUltimaCompra, "
         "Estado) VALUES "
        + arts.join(','));
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
         "VALUES "
        + lineas.join(','));

    TImporte total;
    TARInsumos a;
    ASSERT_TRUE(CalcularCostoXInsumos(1, total, a, imp("1")));
    // 260 inputs x 2 units x 1.5 = 780, more than the rows kept in the array add up to.
    EXPECT_EQ(total, imp("780"));
    EXPECT_EQ(usados(a), kMaxRInsumos);
    EXPECT_EQ(a.back().CostoXCantidad, imp("3"));
    // The table keeps the rows that did not fit in the array.
    EXPECT_EQ(columnaDtMod(QStringLiteral("SELECT COUNT(*) FROM InsTMP")), QStringList { "260" });
}

TEST_F(ExplosionInsumosTest, ArbolDemasiadoProfundoOCiclicoSeRechazaSinDejarTablas)
{
    // A chain 100 -> 101 -> ... -> 100+n; n = 9 is the deepest tree accepted.
    for (int id = 100; id <= 120; ++id)
        art(id, "2");
    // The last line is 109 -> 110, so there are ten levels below 100 and nine below 101, while 110
    // has no inputs.
    for (int id = 100; id < 110; ++id)
        linea(id, id + 1, "1");
    // 200 -> 201 -> 202 -> 201 (its own ancestor); 300 is made of itself.
    for (int id : { 200, 201, 202, 300 })
        art(id);
    linea(200, 201, "1");
    linea(201, 202, "1");
    linea(202, 201, "1");
    linea(300, 300, "1");

    TImporte total;
    TARInsumos a;
    ASSERT_TRUE(CalcularCostoXInsumos(101, total, a, imp("1"))); // nine levels below 101
    // Each level needs one unit of the next, and only article 110 at the end adds its cost of 2.
    EXPECT_EQ(total, imp("2"));
    EXPECT_EQ(usados(a), 9);

    struct Caso
    {
        qint64 articulo;
        const char *nombrado;
    };
    // From 100 the ninth level is 109, which still has inputs, so the message names A109. For the
    // trees that contain themselves it names the article that comes up again.
    for (const Caso &c : { Caso { 100, "A109" }, Caso { 200, "A201" }, Caso { 300, "A300" } }) {
        // This successful run also fills the total and the array, so the checks below show that a
        // refusal clears them.
        ASSERT_TRUE(CalcularCostoXInsumos(101, total, a, imp("1"))); // leaves an InsTMP
        // Created anew for each case, so that exactly one message is counted per refusal.
        MsjGuion guion;
        EXPECT_FALSE(CalcularCostoXInsumos(c.articulo, total, a, imp("1"))) << c.articulo;
        EXPECT_TRUE(total.EsCero()) << c.articulo;
        EXPECT_EQ(usados(a), 0) << c.articulo;
        ASSERT_EQ(guion.pedidos().size(), 1u) << c.articulo;
        EXPECT_TRUE(guion.ultimo().texto.contains(QLatin1String(c.nombrado)))
            << t(guion.ultimo().texto);
        for (int k = 1; k <= 10; ++k)
            EXPECT_FALSE(existe(QStringLiteral("N%1").arg(k))) << c.articulo << " N" << k;
        EXPECT_FALSE(existe(QStringLiteral("InsTMP"))) << c.articulo;
    }

    // No inputs: false, quietly, and count untouched for article 0.
    MsjGuion guion;
    EXPECT_FALSE(CalcularCostoXInsumos(110, total, a, imp("1")));
    int n = 7;
    EXPECT_FALSE(ContarInsumosArticulo(0, n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(ContarInsumosArticulo(100, n));
    // Counts the direct lines of article 100, not the ten levels below it.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(ExplosionInsumosTest, UnErrorDelServidorLlegaAlQueLlamaSinDejarTablas)
{
    art(1);
    art(2, "5");
    linea(1, 2, "1");
    // The function is replaced, because creating one that already exists would fail.
    exec("DROP FUNCTION IF EXISTS GetPrecioCostoArticulo");
    // The replacement raises an error as soon as a cost is asked for, so the explosion breaks off
    // halfway.
    exec(
        "CREATE FUNCTION GetPrecioCostoArticulo(IdArt BIGINT) RETURNS DECIMAL(20,9) READS SQL DATA "
        "BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin costo'; RETURN 0; END");
    // Starts at 1, so the zero found after the exception shows that the total was reset before the
    // failure.
    TImporte total = imp("1");
    TARInsumos a;
    EXPECT_THROW(CalcularCostoXInsumos(1, total, a, imp("1")), platform::DatabaseError);
    EXPECT_TRUE(total.EsCero());
    // The level tables must be dropped on the way out of an exception too, or they would stay on
    // the shared connection.
    for (int k = 1; k <= 10; ++k)
        EXPECT_FALSE(existe(QStringLiteral("N%1").arg(k))) << k;
}

} // namespace
