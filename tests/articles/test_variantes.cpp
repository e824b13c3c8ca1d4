// Variant groups and the articles generated from them: the selection and the preview built by
// level, and the creation with its code check and bill-of-materials copy on a company database.

#include "articles/articulosvariantes.h"
#include "articles/variantes.h"
#include "platform/db/databaseerror.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/articles/variantes_prueba.h"
#include "tests/support/msjguion.h"

namespace {

TItemVariante item(const char *codigo, const char *descripcion)
{
    TItemVariante i;
    // The literals are read as UTF-8 so that accented text such as "Algodón" compares equal after
    // passing through the preview.
    i.Codigo = QString::fromUtf8(codigo);
    i.Descripcion = QString::fromUtf8(descripcion);
    return i;
}

TRArticulo base(qint64 id, const char *codigo, const char *descripcion)
{
    TRArticulo a;
    a.IdArticulo = id;
    a.Codigo = QString::fromUtf8(codigo);
    a.Descripcion = QString::fromUtf8(descripcion);
    return a;
}

// Flattens each preview row to "IdBase|Codigo|Descripcion" so that whole lists compare in one
// check, order included. The tick flag is left out, so a test using this says nothing about it.
// Codigo and Descripcion go in through a single arg call, so a percent sign inside the code can't
// be taken for a placeholder.
QStringList filasVista(const QVector<TArticuloVariante> &v)
{
    QStringList r;
    for (const auto &f : v)
        r << QStringLiteral("%1|%2|%3").arg(f.IdBase).arg(f.Codigo, f.Descripcion);
    return r;
}

} // namespace

TEST(ArticulosVariantes, CodesAndDescriptionsAreBuiltByLevel)
{
    const TItemVariante roj = item("ROJ", "Rojo"), azu = item("AZU", "Azul"),
                        s = item("S", "Chico"), m = item("M", "Mediano"),
                        al = item("AL", "Algodón");
    const QVector<TRArticulo> remera { base(1, "REM01", "Remera") };
    struct Caso
    {
        const char *nombre;
        // Indexed by level minus one: element 0 holds the items ticked at level 1. An empty list
        // means that nothing is ticked at that level.
        QVector<TItemVariante> tildados[MaxNivelesVariantes];
        QVector<TRArticulo> bases;
        QStringList esperado;
    };
    // The deepest level with ticks yields one row per item, and the level above it adds its code
    // and description to each of them. With ROJ at level 1 and S and M at level 2, REM01 gives
    // REM01.ROJ.S and REM01.ROJ.M. The rows are grouped by base, and no ticks give no rows rather
    // than the bare base.
    const std::vector<Caso> casos {
        { "two levels", { { roj }, { s, m }, {} }, remera,
            { "1|REM01.ROJ.S|Remera Rojo Chico", "1|REM01.ROJ.M|Remera Rojo Mediano" } },
        { "no level-2 variant", { { roj }, {}, {} }, remera, { "1|REM01.ROJ|Remera Rojo" } },
        { "nothing ticked", { {}, {}, {} }, remera, {} },
        { "deepest level has many", { { roj, azu }, {}, {} }, remera,
            { "1|REM01.ROJ|Remera Rojo", "1|REM01.AZU|Remera Azul" } },
        { "three levels", { { roj }, { s }, { al } }, remera,
            { "1|REM01.ROJ.S.AL|Remera Rojo Chico Algodón" } },
        { "two bases", { { roj }, { m }, {} },
            { base(1, "REM01", "Remera"), base(2, "BUZ", "Buzo") },
            { "1|REM01.ROJ.M|Remera Rojo Mediano", "2|BUZ.ROJ.M|Buzo Rojo Mediano" } },
        // Cut to 20: both rows end as the same code.
        { "cut to 20",
            { { item("ABCDEFGHIJKL", "x") }, { item("T1", "Talle uno"), item("T2", "Talle dos") },
                {} },
            { base(3, "BASE12345", "Base") },
            { "3|BASE12345.ABCDEFGHIJ|Base x Talle uno",
                "3|BASE12345.ABCDEFGHIJ|Base x Talle dos" } },
    };
    // In the cut case, BASE12345 takes 9 characters and the dot 1, which leaves 10 of the 20 for
    // ABCDEFGHIJ, so T1 and T2 are lost from the codes. The descriptions stay whole and still tell
    // the two rows apart.
    for (const Caso &c : casos) {
        const auto seleccion = ArmarSeleccionVariantes(c.tildados);
        EXPECT_EQ(filasVista(PrevisualizarArticulosVariantes(c.bases, seleccion)), c.esperado)
            << c.nombre;
    }
    // Entries with an empty code do not make their level the generating one.
    const QVector<TEntradaVariante> sinCodigo { { 1, QStringLiteral("ROJ"),
                                                    QStringLiteral("Rojo") },
        { 2, QString(), QStringLiteral("Nada") } };
    // The level-2 entry has no code, so level 1 generates, and "Nada" must not reach the
    // description either.
    EXPECT_EQ(NivelGenerador(sinCodigo), 1);
    EXPECT_EQ(filasVista(PrevisualizarArticulosVariantes(remera, sinCodigo)),
        QStringList({ "1|REM01.ROJ|Remera Rojo" }));
}

TEST(ArticulosVariantes, BaseIdListsAreOnlyDigitsAndCommas)
{
    // A trailing comma is accepted, as in "7,", but a list needs at least one digit: a lone comma
    // is refused like the empty text.
    for (const char *bien : { "1", "12,15,40", "7," })
        EXPECT_TRUE(ListaIdsValida(QString::fromLatin1(bien))) << bien;
    for (const char *mal : { "", ",", "1 OR 1=1", "1);DROP TABLE Articulos", "-1", "1.5" })
        EXPECT_FALSE(ListaIdsValida(QString::fromLatin1(mal))) << mal;
}

class VariantesTest : public ArticulosTest
{
protected:
    // A two-level group with ROJ at level 1 and S and M at level 2; its id.
    qint64 grupoRemeras()
    {
        // The code is given as "roj" in lower case on purpose: the tests read it back as ROJ,
        // which shows that it is stored or loaded in upper case.
        return GrupoConVariantes(QStringLiteral("Remeras"), 2,
            { { 1, "roj", "Rojo" }, { 2, "S", "Chico" }, { 2, "M", "Mediano" } });
    }
};

TEST_F(VariantesTest, GroupsAndItemsAreKeptPerEntityAndDeletedByState)
{
    // Declared before the two refused groups: the later check expects a single message in total,
    // so a blank name or zero levels must return 0 without showing one.
    MsjGuion guion;
    EXPECT_EQ(AgregarGrupoVariantes(QStringLiteral("  "), 2), 0);
    EXPECT_EQ(AgregarGrupoVariantes(QStringLiteral("Nada"), 0), 0);
    const qint64 g = grupoRemeras();
    const qint64 otro = AgregarGrupoVariantes(QStringLiteral("Pantalones"), 5);
    ASSERT_EQ(GruposVariantes().size(), 2);
    // Position 1 is Pantalones, the group created second. Sorting by name would put it first.
    EXPECT_EQ(GruposVariantes().at(1).Niveles, 5);
    ASSERT_TRUE(PosicionarEntidad(kOtra));
    EXPECT_TRUE(GruposVariantes().isEmpty());
    // The group calls work on the current entity, so it must be set back before the items are
    // read.
    ASSERT_TRUE(PosicionarEntidad(kEntidad));

    auto nivel1 = ItemsVariantes(g, 1);
    ASSERT_EQ(nivel1.size(), 1);
    EXPECT_EQ(nivel1.at(0).Codigo, QStringLiteral("ROJ")); // upper case
    EXPECT_EQ(ItemsVariantes(g, 2).size(), 2);
    nivel1[0].Descripcion = QStringLiteral("Rojo vivo");
    ASSERT_TRUE(GuardarItemVariante(nivel1[0]));
    EXPECT_EQ(ItemsVariantes(g, 1).at(0).Descripcion, QStringLiteral("Rojo vivo"));

    // Has a group but no code, which is enough for the save to be refused with a message.
    TItemVariante vacio;
    vacio.IdGrupo = g;
    EXPECT_FALSE(GuardarItemVariante(vacio));
    EXPECT_EQ(guion.textos(), QStringList({ "Ingrese el Código de la Variante." }));

    EliminarItemVariante(ItemsVariantes(g, 2).at(0).Id);
    EXPECT_EQ(ItemsVariantes(g, 2).size(), 1);
    EliminarGrupoVariantes(otro);
    ASSERT_EQ(GruposVariantes().size(), 1);
    // Both groups still have their row although the list now shows one: deleting only hides the
    // group from the lists.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_VariantesCab"), 2); // nothing removed
}

TEST_F(VariantesTest, CreatingCopiesTheBaseAndItsBillOfMaterialsAndSkipsTakenCodes)
{
    const qint64 insumo1 = articulo(QStringLiteral("INS1"), QStringLiteral("Tela"));
    const qint64 insumo2 = articulo(QStringLiteral("INS2"), QStringLiteral("Hilo"));
    // The prices all differ, so a copy that swapped two columns would show. PrecioVenta6 fills all
    // nine decimals that the query prints, so rounding would show too.
    const qint64 remera
        = articulo(QStringLiteral("REM01"), QStringLiteral("Remera"), [](TRArticulo &a) {
              a.TipoArticulo = 5;
              a.Rubro = 12;
              a.CostoUltimaCompra = TImporte::DesdeTexto(QStringLiteral("100.125"));
              a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("150.5"));
              a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("2"));
              a.PrecioVenta3 = TImporte::DesdeTexto(QStringLiteral("3"));
              a.PrecioVenta4 = TImporte::DesdeTexto(QStringLiteral("4.5"));
              a.PrecioVenta5 = TImporte::DesdeTexto(QStringLiteral("5"));
              a.PrecioVenta6 = TImporte::DesdeTexto(QStringLiteral("999.999999999"));
              // Set to 30 so that the check below can tell that it is not copied: the new articles
              // must have 0 in Recargos1.
              a.Recargos[0] = TImporte::DesdeTexto(QStringLiteral("30"));
          });
    // The third row repeats insumo2 with quantity 9 but has Estado 22, so it must not reach the
    // new articles. Only the two rows with Estado 20 count as live.
    exec(QStringLiteral(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, "
        "Estado) "
        "VALUES (%1, %2, %3, 1.5, 1, 20), (%1, %2, %4, 0.25, 2, 20), (%1, %2, %4, 9, 3, 22)")
             .arg(kEntidad)
             .arg(remera)
             .arg(insumo1)
             .arg(insumo2));
    const qint64 g = grupoRemeras();
    QVector<TItemVariante> tildados[MaxNivelesVariantes]
        = { ItemsVariantes(g, 1), ItemsVariantes(g, 2), {} };
    auto filas = PrevisualizarArticulosVariantes(
        CargarArticulosBase(QString::number(remera)), ArmarSeleccionVariantes(tildados));
    ASSERT_EQ(filasVista(filas),
        QStringList({ QStringLiteral("%1|REM01.ROJ.S|Remera Rojo Chico").arg(remera),
            QStringLiteral("%1|REM01.ROJ.M|Remera Rojo Mediano").arg(remera) }));
    // A third row with the first one's code, and an unticked one.
    filas.push_back({ remera, QStringLiteral("REM01.ROJ.S"), QStringLiteral("Repetida"), true });
    // The last field is the tick. This row must create nothing and show no message.
    filas.push_back({ remera, QStringLiteral("REM01.NO"), QStringLiteral("No"), false });
    {
        MsjGuion guion;
        // Four rows give two articles. The repeated REM01.ROJ.S is free when the call starts and
        // is taken by the first row, so the code check has to see articles created earlier in the
        // same call.
        EXPECT_EQ(CrearArticulosVariantes(filas), 2);
        EXPECT_EQ(guion.textos(),
            QStringList({ "El Articulo REM01.ROJ.S ya existe.", "Articulos Creados : 2" }));
    }
    // CONCAT_WS skips NULL values instead of leaving an empty field, so a column left NULL would
    // shorten the text and fail the comparison. Ordering by Id_Articulo gives the order of
    // creation.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT_WS('|', CodigoExtenso, Descripcion, Id_ArtBase, Rubro, "
                  "CostoUltimaCompra, PrecioVenta1, PrecioVenta2, PrecioVenta3, PrecioVenta4, "
                  "PrecioVenta5, PrecioVenta6, Recargos1, Id_Entidad) "
                  "FROM Articulos WHERE Id_ArtBase IS NOT NULL ORDER BY Id_Articulo")),
        QStringList(
            { QStringLiteral("REM01.ROJ.S|Remera Rojo Chico|%1|12|100.125000000|150.500000000|"
                             "2.000000000|3.000000000|4.500000000|5.000000000|"
                             "999.999999999|0.000000000|%2")
                    .arg(remera)
                    .arg(kEntidad),
                QStringLiteral("REM01.ROJ.M|Remera Rojo Mediano|%1|12|100.125000000|150.500000000|"
                               "2.000000000|3.000000000|4.500000000|5.000000000|"
                               "999.999999999|0.000000000|%2")
                    .arg(remera)
                    .arg(kEntidad) }));
    // Each new article carries the base's live inputs.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT_WS('|', A.CodigoExtenso, I.Id_ArtInsumo, I.Cantidad, I.Orden) "
                  "FROM Articulos_Insumos I JOIN Articulos A ON A.Id_Articulo = I.Id_Articulo "
                  "WHERE A.Id_ArtBase = %1 ORDER BY A.Id_Articulo, I.Orden")
                          .arg(remera)),
        QStringList({ QStringLiteral("REM01.ROJ.S|%1|1.500000000|1").arg(insumo1),
            QStringLiteral("REM01.ROJ.S|%1|0.250000000|2").arg(insumo2),
            QStringLiteral("REM01.ROJ.M|%1|1.500000000|1").arg(insumo1),
            QStringLiteral("REM01.ROJ.M|%1|0.250000000|2").arg(insumo2) }));
    {
        // Pressing again finds every code taken.
        MsjGuion guion;
        EXPECT_EQ(CrearArticulosVariantes(filas), 0);
        EXPECT_EQ(guion.textos().last(), QStringLiteral("Articulos Creados : 0"));
        // Three ticked rows give one "ya existe" message each, the repeated code included, and the
        // total makes four. The recorder is new in this block, so the two earlier messages are not
        // counted.
        EXPECT_EQ(guion.textos().size(), 4);
    }
    // Two live rows of the base plus two for each of the two new articles make 6. A second run
    // that copied inputs again would raise this.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_Insumos WHERE Estado = 20"), 6);
}

TEST_F(VariantesTest, AFailedBillOfMaterialsCopyLeavesNoArticle)
{
    const qint64 insumo = articulo(QStringLiteral("INS1"), QStringLiteral("Tela"));
    const qint64 remera = articulo(QStringLiteral("REM01"), QStringLiteral("Remera"));
    exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                        "Cantidad, Orden, Estado) "
                        "VALUES (%1, %2, %3, 1, 1, 20)")
             .arg(kEntidad)
             .arg(remera)
             .arg(insumo));
    // Makes every later insert into Articulos_Insumos fail, so it has to come after the base's own
    // input is in place. The article insert itself is not affected, which puts the failure at the
    // copy step.
    exec("CREATE TRIGGER TrgFallaInsumos BEFORE INSERT ON Articulos_Insumos FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'");
    const QVector<TArticuloVariante> filas { { remera, QStringLiteral("REM01.ROJ"),
        QStringLiteral("Remera Rojo"), true } };
    MsjGuion guion;
    EXPECT_THROW(CrearArticulosVariantes(filas), platform::DatabaseError);
    // The article and its inputs stand or fall together: after the error neither the article nor a
    // partial copy may remain. The one input row left is the base's own.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE CodigoExtenso = 'REM01.ROJ'"), 0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_Insumos"), 1);
    // Nothing left locked or open: the next creation works.
    exec("DROP TRIGGER TrgFallaInsumos");
    // The same rows are used again, so a leftover REM01.ROJ would be reported as taken and give 0
    // here.
    EXPECT_EQ(CrearArticulosVariantes(filas), 1);
    // The base's input plus its copy.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_Insumos"), 2);
}
