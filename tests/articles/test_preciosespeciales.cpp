// Special price lists: numbering and the working table written back in one step.

#include "articles/precios/preciosespeciales.h"
#include "tests/articles/articulos_prueba.h"

namespace {

// Gives each test three articles, one live list (number 1 of company 50) and a new working table.
// A list is edited by filling the working table from the stored rows, changing it there and
// writing it back with GuardarArticulosLista; trabajo() and guardados() show the two sides in the
// same form so that they can be compared.
class PreciosEspecialesTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // A fatal failure in the base SetUp only ends that function, so without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        UsuarioActual.FiltraSisXEntActiva = true;
        CrearTablaTrabajoPreciosEsp();
        a1 = articulo(QStringLiteral("A1"), {}, [](TRArticulo &a) {
            a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("110"));
            a.Recargos[0] = TImporte::DesdeTexto(QStringLiteral("10"));
        });
        // The zero price is for the checks that percentages skip such rows; the 33.33 of the next
        // article shows whether decimals survive a change and its undoing.
        a2 = articulo(QStringLiteral("A2"), {},
            [](TRArticulo &a) { a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("0")); });
        a3 = articulo(QStringLiteral("A3"), {},
            [](TRArticulo &a) { a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("33.33")); });
        exec("INSERT INTO ListasPreciosEspeciales (Id_ListaPrecioEsp, Id_Entidad, Id_Empresa, "
             "NroLista, Estado) "
             "VALUES (1, 20111111112001, 50, 1, 20)");
    }
    // Each row reads "position:price:state". The position is the article id less a1 - 1, so a1, a2
    // and a3 show as 1, 2 and 3 as long as their ids are consecutive. Zeros are trimmed before the
    // point, which turns 110.000000000 into 110. and then 110. Sorting by state puts a live row
    // (20) before a deleted one (22) of the same article.
    QStringList precios(const QString &tabla)
    {
        return columnaDtMod(
            QStringLiteral("SELECT CONCAT(Id_Articulo - %1, ':', TRIM(TRAILING '.' FROM "
                           "TRIM(TRAILING '0' FROM Precio)), ':', Estado) FROM %2 "
                           "WHERE Id_ListaPrecioEsp = 1 ORDER BY Id_Articulo, Estado")
                .arg(a1 - 1)
                .arg(tabla));
    }
    QStringList trabajo() { return precios(TablaTrabajoPreciosEsp); }
    QStringList guardados() { return precios(QStringLiteral("ListasPreciosEspecialesArticulos")); }
    // Joins the ids with commas and no spaces, the form AgregarArticulosALista accepts.
    QString ids(std::initializer_list<qint64> l)
    {
        QStringList r;
        for (qint64 i : l)
            r << QString::number(i);
        return r.join(u',');
    }
    qint64 a1 = 0, a2 = 0, a3 = 0;
};

} // namespace

TEST_F(PreciosEspecialesTest, ListNumbersCountTheLiveListsOfTheEntity)
{
    // Only list 1 from SetUp is there.
    EXPECT_EQ(GetProxNroLista(), 2);
    // Company 51's live number 2 counts along with company 50's number 1, so the numbering is
    // shared by the companies of an entity.
    exec("INSERT INTO ListasPreciosEspeciales (Id_Entidad, Id_Empresa, NroLista, Estado) VALUES "
         "(20111111112001, 51, 2, 20), (20111111112001, 51, 3, 22), (30712345671002, 52, 1, 20)");
    // Deleted lists and other entities do not count: a deleted number comes free again.
    EXPECT_EQ(GetProxNroLista(), 3);
    // Not limited to one byte.
    exec("INSERT INTO ListasPreciosEspeciales (Id_Entidad, Id_Empresa, NroLista, Estado) "
         "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300) "
         "SELECT 20111111112001, 60, n + 2, 20 FROM s");
    // The 300 rows take numbers 3 to 302.
    EXPECT_EQ(GetProxNroLista(), 303);
}

TEST_F(PreciosEspecialesTest, ArticlesAreAddedOnceAtTheirPublicPrice)
{
    RellenarTablaTrabajoPreciosEsp(1);
    EXPECT_TRUE(AgregarArticulosALista(1, 50, ids({ a1, a2 })));
    // An article priced at zero is added like the others.
    EXPECT_EQ(trabajo(), QStringList({ "1:110:20", "2:0:20" }));
    EXPECT_EQ(columnaDtMod("SELECT Recargo + 0 FROM " + TablaTrabajoPreciosEsp
                  + " WHERE Id_Articulo = " + QString::number(a1)),
        QStringList { "10.000000000" });
    // Already in the list: nothing.
    EXPECT_TRUE(AgregarArticulosALista(1, 50, ids({ a1, a3 })));
    // a1 was already there, so only a3 is new; a repeated article does not make the call fail.
    EXPECT_EQ(trabajo(), QStringList({ "1:110:20", "2:0:20", "3:33.33:20" }));
    // Only digits and commas reach the SQL.
    for (const QString &malo :
        { QStringLiteral("1) OR (1=1"), QStringLiteral("1,,2"), QStringLiteral("1;2") })
        EXPECT_FALSE(AgregarArticulosALista(1, 50, malo)) << t(malo);
    // No ids at all is not an error: the call succeeds and the three rows stay as they were.
    EXPECT_TRUE(AgregarArticulosALista(1, 50, QString()));
    EXPECT_EQ(trabajo().size(), 3);
}

TEST_F(PreciosEspecialesTest, SurchargeAndDiscountUndoEachOtherAndSkipZeroPrices)
{
    RellenarTablaTrabajoPreciosEsp(1);
    AgregarArticulosALista(1, 50, ids({ a1, a2, a3 }));
    // A row without a price, inserted directly. Its article 999 sorts after the other three, so
    // mid(0, 3) leaves it out of the price checks.
    ConsultaDtMod(
        { "INSERT INTO " + TablaTrabajoPreciosEsp
            + " (Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, Precio, Estado) "
              "VALUES (0, 1, 50, 999, NULL, 20)" })
        ->execSql();
    // The percentage is cut, not rounded, to two decimals.
    EXPECT_EQ(PorcentajeRecargoDescuento(7.259), TImporte::DesdeTexto(QStringLiteral("7.25")));
    // A negative percentage keeps its sign; the sign is what tells a discount from a surcharge.
    EXPECT_EQ(PorcentajeRecargoDescuento(-10.0), -10);

    // A discount divides by 1 + p/100 instead of taking p percent off: 110 / 1.10 is 100, where
    // 110 × 0.90 would give 99. That is why the same surcharge brings the price back.
    AplicarRecargoDescuento(1, PorcentajeRecargoDescuento(-10));
    EXPECT_EQ(trabajo().mid(0, 3), QStringList({ "1:100:20", "2:0:20", "3:30.3:20" }));
    AplicarRecargoDescuento(1, PorcentajeRecargoDescuento(10));
    EXPECT_EQ(trabajo().mid(0, 3), QStringList({ "1:110:20", "2:0:20", "3:33.33:20" }));
    // 110 × 1.0725 is 117.975 and 33.33 × 1.0725 is 35.746425. The working table has to hold these
    // decimals, since rounding to cents here would spoil the way back.
    AplicarRecargoDescuento(1, PorcentajeRecargoDescuento(7.25));
    AplicarRecargoDescuento(1, PorcentajeRecargoDescuento(-7.25));
    EXPECT_EQ(trabajo().mid(0, 3), QStringList({ "1:110:20", "2:0:20", "3:33.33:20" }));
    // Zero and NULL prices keep their price and their markup.
    EXPECT_EQ(columnaDtMod("SELECT COUNT(*) FROM " + TablaTrabajoPreciosEsp
                  + " WHERE Recargo = -7.25 AND IFNULL(Precio, 0) > 0"),
        QStringList { "2" });
    EXPECT_EQ(columnaDtMod("SELECT COUNT(*) FROM " + TablaTrabajoPreciosEsp
                  + " WHERE IFNULL(Precio, 0) = 0 AND IFNULL(Recargo, 0) = 0"),
        QStringList { "2" });
}

TEST_F(PreciosEspecialesTest, SaveUpdatesStoredRowsAndInsertsNewOnes)
{
    // These rows must be stored before the working table is filled, as it takes its rows and their
    // ids from them.
    exec(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos "
                        "(Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, Precio, Estado) VALUES "
                        "(1, 50, %1, 110, 20), (1, 50, %2, 5, 20)")
             .arg(a1)
             .arg(a2));
    RellenarTablaTrabajoPreciosEsp(1);
    EXPECT_TRUE(TablaTrabajoTieneLista(1));
    EXPECT_FALSE(TablaTrabajoTieneLista(2));
    // The first row deleted, then the same article added again; a new article; a new price.
    const qint64 filaA1 = columnaDtMod("SELECT IdDetTmp FROM " + TablaTrabajoPreciosEsp
        + " WHERE Id_Articulo = " + QString::number(a1))
                              .value(0)
                              .toLongLong();
    // Both row ids are read before the edits: once a1 is deleted and added again, its article id
    // no longer points to a single row.
    const qint64 filaA2 = columnaDtMod("SELECT IdDetTmp FROM " + TablaTrabajoPreciosEsp
        + " WHERE Id_Articulo = " + QString::number(a2))
                              .value(0)
                              .toLongLong();
    EliminarArticuloTablaTrabajo(filaA1);
    FijarPrecioTablaTrabajo(filaA2, TImporte::DesdeTexto(QStringLiteral("7.5")));
    // The deleted row of a1 does not count as already in the list, so a1 gets a second, new row.
    AgregarArticulosALista(1, 50, ids({ a1, a3 }));
    EXPECT_TRUE(GuardarArticulosLista(1));
    // The stored row of a1 is kept with state 22 beside the new one, a2 is updated in place from 5
    // to 7.5, and a3 is inserted at its public price.
    EXPECT_EQ(guardados(), QStringList({ "1:110:20", "1:110:22", "2:7.5:20", "3:33.33:20" }));
    // The working table now carries the stored ids: saving again adds nothing.
    EXPECT_EQ(columnaDtMod("SELECT COUNT(*) FROM " + TablaTrabajoPreciosEsp
                  + " WHERE Id_ListaPrecioEspArt = 0"),
        QStringList { "0" });
    EXPECT_TRUE(GuardarArticulosLista(1));
    EXPECT_EQ(guardados().size(), 4);
    // Deleting the list leaves its articles as they are.
    EliminarListaPreciosEsp(1);
    // Deleting the list only sets its state to 22; the row stays.
    EXPECT_EQ(
        cantidad("SELECT Estado FROM ListasPreciosEspeciales WHERE Id_ListaPrecioEsp = 1"), 22);
    EXPECT_EQ(guardados().size(), 4);
}
