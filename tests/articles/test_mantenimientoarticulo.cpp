/*
 * Checks the maintenance operations on an article: manual stock, deletion, additional description,
 * notes, supplier codes, replacements and the bill of materials. Most tests call the free
 * functions and then confirm the effect through a getter or direct SQL. Where the tests read rows
 * back after a deletion, the row is still there and its Estado has gone from 20 to 22. The bill of
 * materials differs in that TTrabajoInsumos holds the edits in a working table until Guardar.
 */
#include "articulos_prueba.h"

#include "articles/insumos/insumostrabajo.h"
#include "articles/mantenimientoarticulo.h"
#include "articles/stock/lotes.h"
#include "articles/stock/stock.h"
#include "tests/support/msjguion.h"

TEST_F(ArticulosTest, AManualStockChangeRecordsBothMovementsOrNeither)
{
    const qint64 art = articulo(QStringLiteral("MS1"));
    // The text is the new total, not a difference: 5 followed by 8 must leave 8, not 13.
    ASSERT_TRUE(CambiarStockManual(art, QStringLiteral("5")));
    EXPECT_EQ(GetStockGral(art), QStringLiteral("5"));
    ASSERT_TRUE(CambiarStockManual(art, QStringLiteral("8")));
    EXPECT_EQ(GetStockGral(art), QStringLiteral("8"));
    // From 0 only one movement; from 5 two (-5 and +8).
    EXPECT_EQ(columnaDtMod(QStringLiteral("SELECT StkComp + 0 FROM Stock WHERE Id_Articulo = %1 "
                                          "ORDER BY Id_Stock")
                               .arg(art)),
        QStringList({ "5.000000000", "-5.000000000", "8.000000000" }));

    // The second movement fails: the first one is undone with it.
    exec("CREATE TRIGGER FallaStock BEFORE INSERT ON Stock FOR EACH ROW "
         "IF NEW.StkComp = 777 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF");
    // Going from 8 to 777 needs a -8 and then a 777. The trigger rejects only the 777, so without
    // a rollback the -8 would remain and the stock would read 0.
    EXPECT_FALSE(CambiarStockManual(art, QStringLiteral("777")));
    EXPECT_EQ(GetStockGral(art), QStringLiteral("8"));
    // Still the three movements from before, which shows that the -8 was not kept.
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = %1").arg(art)), 3);
    // The quantity arrives as text, so anything that is not a number has to be refused before it
    // becomes part of a movement.
    EXPECT_FALSE(CambiarStockManual(art, QStringLiteral("1); DROP TABLE Stock; --")));
}

TEST_F(ArticulosTest, DeletingAnArticleIsRefusedWhileAnythingUsesIt)
{
    // Each case pairs an article code with a function that creates one kind of use: a stock
    // movement, a sale, a lot or a serial. BO1 creates none and is the one article that may be
    // deleted.
    struct Caso
    {
        const char *codigo;
        std::function<void(qint64)> uso;
    } casos[] = {
        { "BO1", [](qint64) {} },
        { "BO2", [](qint64 a) { InsertarStock(1, 0, a, kEntidad, 0, 0, QStringLiteral("1")); } },
        { "BO3",
            [this](qint64 a) {
                exec(QStringLiteral("INSERT INTO Ventas (Id_Articulo, Estado) VALUES (%1, 20)")
                         .arg(a));
            } },
        { "BO4",
            [](qint64 a) {
                TRLote l;
                l.Id_Articulo = a;
                l.Lote = QStringLiteral("X");
                l.Estado = 36;
                InsertarLote(l);
            } },
        { "BO5",
            [](qint64 a) {
                TRLoteSerie s;
                s.Id_Articulo = a;
                s.NroSerie = QStringLiteral("1");
                s.Estado = 36;
                InsertarLoteSerie(s);
            } },
    };
    for (const Caso &c : casos) {
        const qint64 art = articulo(QString::fromLatin1(c.codigo));
        c.uso(art);
        // Created anew for each case, so the texts compared below come from this article alone.
        MsjGuion guion;
        const bool libre = QByteArray(c.codigo) == "BO1";
        EXPECT_EQ(EliminarArticuloControlado(art), libre) << c.codigo;
        // A permitted deletion leaves the article's row in place with state 22; a refused one must
        // leave it at 20.
        EXPECT_EQ(
            cantidad(
                QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(art)),
            libre ? 22 : 20)
            << c.codigo;
        EXPECT_EQ(guion.textos(),
            libre ? QStringList()
                  : QStringList({ "El Artículo posee Movimientos, imposible de eliminar." }))
            << c.codigo;
    }
}

TEST_F(ArticulosTest, TheAdditionalDescriptionFollowsTheIdNotTheCode)
{
    const qint64 uno = articulo(QStringLiteral("DA1"));
    // The same code in another entity.
    ASSERT_TRUE(PosicionarEntidad(kOtra));
    const qint64 otro = articulo(QStringLiteral("DA1"));
    // Back to the first entity before saving, so both articles exist with the same code and only
    // the id tells them apart.
    ASSERT_TRUE(PosicionarEntidad(kEntidad));
    GrabarDescripcionAdicional(
        uno, { QStringLiteral("Línea uno"), QString(), QStringLiteral("tres") });
    // The empty middle line must keep its place, otherwise "tres" would move up. An article
    // without a description still gives three empty lines.
    EXPECT_EQ(GetDescripcionAdicional(uno), QStringList({ "Línea uno", "", "tres" }));
    EXPECT_EQ(GetDescripcionAdicional(otro), QStringList({ "", "", "" }));
}

TEST_F(ArticulosTest, NotesAreCountedAndDeletedByState)
{
    const qint64 art = articulo(QStringLiteral("NO1"));
    // The trailing blank is part of the expected text.
    EXPECT_EQ(TextoCantNotas(CantidadNotasArticulo(art)), QStringLiteral("No Posee Notas "));
    const qint64 n1 = AgregarNotaArticulo(art, QStringLiteral("primera"));
    AgregarNotaArticulo(art, QStringLiteral("segunda"));
    ModificarNotaArticulo(n1, QStringLiteral("editada"));
    EXPECT_EQ(TextoCantNotas(CantidadNotasArticulo(art)), QStringLiteral("Posee 2 Notas"));
    EliminarNotaArticulo(n1);
    EXPECT_EQ(CantidadNotasArticulo(art), 1);
    // The deleted note is no longer counted, but its row remains with the edited text.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT Mensaje FROM Articulos_Mensajes WHERE Id_Articulo_Mensaje = %1")
                        .arg(n1)),
        QStringLiteral("editada"));
}

TEST_F(ArticulosTest, SupplierCodesAreFoundByPrefixOrExactlyAndRelationsEndPerArticle)
{
    const qint64 art = articulo(QStringLiteral("PR1"));
    const qint64 art2 = articulo(QStringLiteral("PR2"));
    RelacionarProveedorArticulo(500, art);
    RelacionarProveedorArticulo(500, art); // twice: listed once
    RelacionarProveedorArticulo(600, art);
    EXPECT_EQ(GetProveedoresArticulo(art), QList<qint64>({ 500, 600 }));
    // Entered in lower case and found below as "AB", so codes are compared and returned in upper
    // case.
    ASSERT_TRUE(AgregarCodigoProveedor(500, art, QStringLiteral("ab")));
    ASSERT_TRUE(AgregarCodigoProveedor(500, art, QStringLiteral("ab1")));
    ASSERT_TRUE(AgregarCodigoProveedor(600, art, QStringLiteral("ABX")));
    ASSERT_TRUE(AgregarCodigoProveedor(500, art2, QStringLiteral("ZZ'9")));
    ASSERT_TRUE(AgregarCodigoProveedor(500, art, QStringLiteral("A%")));
    EXPECT_FALSE(AgregarCodigoProveedor(500, art, QStringLiteral("  ")));

    // Trims each code so that padding in the returned value does not affect the comparisons.
    const auto codigos = [](const QList<TRCodigoProveedorHallado> &l) {
        QStringList r;
        for (const auto &h : l)
            r << h.CodigoProv.trimmed();
        return r;
    };
    // The flag chooses between prefix (true) and exact search (false); the last argument limits
    // the search to one supplier, with 0 meaning no limit.
    EXPECT_EQ(codigos(BuscarCodigosProveedor(QStringLiteral("AB"), true, 0)),
        QStringList({ "AB", "AB1", "ABX" }));
    EXPECT_EQ(
        codigos(BuscarCodigosProveedor(QStringLiteral("AB"), false, 0)), QStringList({ "AB" }));
    EXPECT_EQ(
        codigos(BuscarCodigosProveedor(QStringLiteral("AB"), true, 600)), QStringList({ "ABX" }));
    EXPECT_EQ(
        codigos(BuscarCodigosProveedor(QStringLiteral("ZZ'"), true, 0)), QStringList({ "ZZ'9" }));
    // The percent sign must be matched literally. As a LIKE wildcard, "A%" would also bring AB,
    // AB1 and ABX.
    EXPECT_EQ(
        codigos(BuscarCodigosProveedor(QStringLiteral("A%"), true, 0)), QStringList({ "A%" }));
    const auto hallado = BuscarCodigosProveedor(QStringLiteral("ZZ'9"), false, 0);
    ASSERT_EQ(hallado.size(), 1);
    EXPECT_EQ(hallado[0].IdArticulo, art2);
    EXPECT_EQ(hallado[0].CodigoPropio, QStringLiteral("PR2"));

    // Ends the relation of supplier 500 with this article only. Both relations added above for 500
    // disappear from the list, while the code ZZ'9, which belongs to the other article, is still
    // found under 500.
    EliminarProveedorArticulo(500, art);
    EXPECT_EQ(GetProveedoresArticulo(art), QList<qint64>({ 600 }));
    EXPECT_EQ(codigos(BuscarCodigosProveedor(QStringLiteral("ZZ'9"), false, 500)),
        QStringList({ "ZZ'9" }));
}

TEST_F(ArticulosTest, ReplacementsAreAddedAndEndedByState)
{
    const qint64 a = articulo(QStringLiteral("RE1"));
    const qint64 b = articulo(QStringLiteral("RE2"));
    const qint64 c = articulo(QStringLiteral("RE3"));
    // The returned id identifies the relation, not the replacing article, and is what
    // EliminarReemplazoArticulo expects.
    const qint64 r1 = AgregarReemplazoArticulo(a, b);
    AgregarReemplazoArticulo(a, c);
    EXPECT_EQ(GetReemplazosArticulo(a), QList<qint64>({ b, c }));
    EliminarReemplazoArticulo(r1);
    EXPECT_EQ(GetReemplazosArticulo(a), QList<qint64>({ c }));
    EXPECT_TRUE(GetReemplazosArticulo(b).isEmpty());
}

TEST_F(ArticulosTest, TheBillOfMaterialsIsStoredOnlyWhenSaved)
{
    const qint64 art = articulo(QStringLiteral("BM1"));
    const qint64 i1 = articulo(QStringLiteral("IN1"));
    const qint64 i2 = articulo(QStringLiteral("IN2"));
    const qint64 i3 = articulo(QStringLiteral("IN3"));
    // Estado is not given here, yet the row is later expected with 20, so the test relies on the
    // column's default.
    exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                        "Cantidad) VALUES (%1, %2, %3, 2)")
             .arg(kEntidad)
             .arg(art)
             .arg(i1));
    // Queries the stored table again on every call, which lets the test set the saved state
    // against the working one. Ordering by Id_Insumo keeps the rows in the order they were
    // inserted.
    const auto guardado = [&] {
        return columnaDtMod(
            QStringLiteral("SELECT CONCAT(GetCodArticulo(Id_ArtInsumo), '=', "
                           "Cantidad + 0, '/', Estado) FROM Articulos_Insumos WHERE "
                           "Id_Articulo = %1 ORDER BY Id_Insumo")
                .arg(art));
    };
    MsjGuion guion;
    TTrabajoInsumos w(art);
    w.Cargar();
    EXPECT_FALSE(w.modificado());
    EXPECT_EQ(w.Cantidad(), 1);
    // IN1 came in through Cargar, so a component already stored counts as a duplicate just like
    // one added in this session.
    EXPECT_FALSE(w.Agregar(i1, QStringLiteral("1")));
    EXPECT_EQ(guion.textos(),
        QStringList({ "El Articulo IN1 - Artículo IN1 ya se encuentra asignado." }));
    ASSERT_TRUE(w.Agregar(i2, QStringLiteral("1.5")));
    ASSERT_TRUE(w.Agregar(i3, QStringLiteral("3")));
    // Since IN3 was never stored, it must leave no trace: after saving, not even a row with state
    // 22 is expected for it.
    w.Eliminar(i3); // added and deleted before saving
    w.CambiarCantidad(i1, QStringLiteral("4"));
    EXPECT_TRUE(w.modificado());
    EXPECT_EQ(guardado(), QStringList({ "IN1=2.000000000/20" })); // nothing stored yet

    {
        // A nested bill of another article keeps its own rows.
        TTrabajoInsumos anidado(i2);
        anidado.Cargar();
        EXPECT_NE(anidado.tabla(), w.tabla());
        EXPECT_EQ(anidado.Cantidad(), 0);
    }
    // IN1 and IN2; the nested object for IN2 has not changed this count.
    EXPECT_EQ(w.Cantidad(), 2);
    ASSERT_TRUE(w.Guardar());
    // The changed quantity updates the existing IN1 row instead of adding a second one, and saving
    // clears the modified flag.
    EXPECT_EQ(guardado(), QStringList({ "IN1=4.000000000/20", "IN2=1.500000000/20" }));
    EXPECT_FALSE(w.modificado());
    // IN1 is stored by now, so deleting it takes effect at the next Guardar as state 22, with its
    // quantity of 4 preserved.
    w.Eliminar(i1);
    ASSERT_TRUE(w.Guardar());
    EXPECT_EQ(guardado(), QStringList({ "IN1=4.000000000/22", "IN2=1.500000000/20" }));
}
