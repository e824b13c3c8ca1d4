/*
 * Runs the article lookups against rows that the tests write into the database themselves and
 * compares the answers. Many lookups answer through a reference argument, so a variable often
 * still holds an earlier result when the next call is expected to fail, which shows that the
 * failure resets it. Rows with Estado 22 are deleted and are planted beside live ones to prove
 * that a lookup skips them. SQL fragments passed as search text must find nothing.
 */
#include "articulos_prueba.h"

#include "articles/busquedasarticulos.h"

// Codes are ordered as if padded on the left, so 9 comes before 10 and 10 before 100. Plain text
// order would give 10, 100, 9 and make 10 the first article.
TEST_F(ArticulosTest, NavigationFollowsRightAlignedCodes)
{
    const qint64 nueve = articulo(QStringLiteral("9"));
    const qint64 diez = articulo(QStringLiteral("10"));
    const qint64 cien = articulo(QStringLiteral("100"));
    // Code 50 lies between 10 and 100, so a step that ignored the state would stop here on the way
    // up or down.
    articulo(QStringLiteral("50"), QString(), [](TRArticulo &a) { a.Estado = 22; });
    qint64 id = -1;
    EXPECT_TRUE(PrimerArticulo(id));
    EXPECT_EQ(id, nueve);
    EXPECT_TRUE(UltimoArticulo(id));
    EXPECT_EQ(id, cien);
    EXPECT_TRUE(SiguienteArticulo(QStringLiteral("9"), id));
    EXPECT_EQ(id, diez);
    EXPECT_TRUE(SiguienteArticulo(QStringLiteral("10"), id)); // the deleted 50 is skipped
    EXPECT_EQ(id, cien);
    EXPECT_TRUE(AnteriorArticulo(QStringLiteral("100"), id));
    EXPECT_EQ(id, diez);
    // Stepping past either end answers false and sets the id to 0 instead of leaving the last
    // article found in it.
    EXPECT_FALSE(SiguienteArticulo(QStringLiteral("100"), id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(AnteriorArticulo(QStringLiteral("9"), id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(GetIdArticuloXCodigo(QStringLiteral("10"), id));
    EXPECT_EQ(id, diez);
    EXPECT_FALSE(GetIdArticuloXCodigo(QStringLiteral("50"), id));
}

TEST_F(ArticulosTest, SingleValuesOfAnArticle)
{
    // The two flags get opposite values, so a getter that read the wrong column would be noticed.
    const qint64 id = articulo(QStringLiteral("S1"), QStringLiteral("Tuerca"), [](TRArticulo &a) {
        a.UsaLotes = true;
        a.ManejaStock = false;
        a.CantidadXPaquete = TImporte::DesdeTexto(QStringLiteral("12.5"));
        a.IdArtBase = 4;
    });
    QString s;
    GetCodigoArticulo(id, s);
    EXPECT_EQ(s, QStringLiteral("S1"));
    GetCodYDescripcionArticulo(id, s);
    EXPECT_EQ(s, QStringLiteral("S1 - Tuerca"));
    // The variable still holds "S1 - Tuerca" here, so the empty result proves that an unknown id
    // clears it.
    GetCodigoArticulo(0, s);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(GetUsaLotesArticulo(id));
    EXPECT_FALSE(GetManejaStockArticulo(id));
    EXPECT_FALSE(GetEsOfertaArticulo(id));
    EXPECT_FALSE(GetUsaLotesArticulo(0));
    // The lambda does not set the unit; 7 is the value an article of this fixture has without it.
    EXPECT_EQ(GetUnidadArticulo(id), 7);
    EXPECT_EQ(GetIdArtBaseArticulo(id), 4);
    EXPECT_EQ(GetCantXPaqueteArticulo(id), QStringLiteral("12.5"));
    // The deleted message goes in first and must not count; the live one added next turns the
    // answer to true.
    exec(QStringLiteral("INSERT INTO Articulos_Mensajes (Id_Articulo, Estado) VALUES (%1, 22)")
             .arg(id));
    EXPECT_FALSE(GetCantNotasArticulo(id));
    exec(QStringLiteral("INSERT INTO Articulos_Mensajes (Id_Articulo, Estado) VALUES (%1, 20)")
             .arg(id));
    EXPECT_TRUE(GetCantNotasArticulo(id));
    exec(QStringLiteral("INSERT INTO Articulos_Relaciones (Id_ArtMaestro, Estado) VALUES (%1, 20)")
             .arg(id));
    EXPECT_TRUE(GetCantRelacionesArticulo(id));
    GetAbrevUnidadMedida(1, s);
    EXPECT_EQ(s, QStringLiteral("Kg."));
    GetNombreUnidadMedida(2, s);
    EXPECT_EQ(s, QStringLiteral("METROS"));
}

TEST_F(ArticulosTest, SupplierCodesAreUpperCaseAndTheNewestLinkWins)
{
    // The '' pair is one quote, and the four backslashes become two in C++ and one in the server's
    // literal, so the last code is stored as Q'X\.
    exec("INSERT INTO Articulos_Proveedores (Id_Proveedor, Id_Articulo, CodigoProv, Estado) VALUES "
         "(9, 100, 'AB-1', 20), (9, 200, 'AB-1', 20), (9, 300, 'AB-1', 22), (8, 400, 'AB-1', 20), "
         "(9, 500, 'Q''X\\\\', 20)");
    // Supplier 9 has live links to 100 and 200 and a deleted one to 300. The later live link wins,
    // so the answer is 200; the link to 400 belongs to supplier 8.
    EXPECT_EQ(GetIdArticuloXCodProveedor(QStringLiteral("ab-1"), 9), 200);
    EXPECT_EQ(GetIdArticuloXCodProveedor(QStringLiteral("AB-1"), 8), 400);
    EXPECT_EQ(GetIdArticuloXCodProveedor(QStringLiteral("q'x\\"), 9), 500);
    // The quotes stay part of the code searched for, which no row has. An empty code or supplier 0
    // gives 0 as well.
    EXPECT_EQ(GetIdArticuloXCodProveedor(QStringLiteral("AB-1' OR '1'='1"), 9), 0);
    EXPECT_EQ(GetIdArticuloXCodProveedor(QString(), 9), 0);
    EXPECT_EQ(GetIdArticuloXCodProveedor(QStringLiteral("AB-1"), 0), 0);
}

TEST_F(ArticulosTest, CountsOfArticlesAndMovements)
{
    const qint64 a1 = articulo(QStringLiteral("R1"), QString(), [](TRArticulo &a) { a.Rubro = 1; });
    articulo(QStringLiteral("R2"), QString(), [](TRArticulo &a) { a.Rubro = 3; });
    articulo(QStringLiteral("R4"), QString(), [](TRArticulo &a) { a.Rubro = 4; });
    articulo(QStringLiteral("R5"), QString(), [](TRArticulo &a) {
        a.Rubro = 2;
        a.Estado = 22;
    });
    EXPECT_EQ(GetCantArticulos(), 3);
    // The range covers categories 1, 2 and 3. R1 and R2 fall in it, R4 does not, and R5 has
    // category 2 but is deleted, which leaves 2.
    EXPECT_EQ(GetCantArticulosRubros(QStringLiteral("1-3")), 2);
    EXPECT_EQ(GetCantArticulosRubros(QString()), 0);
    // A text that is not a category list counts nothing; taken as a condition it would have
    // matched every article.
    EXPECT_EQ(GetCantArticulosRubros(QStringLiteral("1) OR (1=1")), 0);

    // The rows are type 1 live, type 1 with state 3, type 2 live and type 1 deleted, so each
    // filter below picks a different group.
    exec(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Articulo, TipoComprobante, Estado, "
                        "Id_Despacho) VALUES (%2, %1, 1, 20, 6), (%2, %1, 1, 3, NULL), "
                        "(%2, %1, 2, 20, NULL), (%2, %1, 1, 22, 6)")
             .arg(a1)
             .arg(kEntidad));
    // An empty set of states means no state filter, yet the deleted line is still left out: states
    // 20 and 3 give 2.
    EXPECT_EQ(GetCantMovimientosArticulo(a1, SetOfByte { 1 }, SetOfByte {}), 2);
    EXPECT_EQ(GetCantMovimientosArticulo(a1, SetOfByte { 1, 2 }, SetOfByte { 20 }), 2);
    // An empty set of types, unlike an empty set of states, matches nothing.
    EXPECT_EQ(GetCantMovimientosArticulo(a1, SetOfByte {}, SetOfByte { 20 }), 0);
    EXPECT_TRUE(DespachoConMovimientos(6));
    EXPECT_FALSE(DespachoConMovimientos(7));
}

TEST_F(ArticulosTest, TheAllArticlesSetIsCreatedOnce)
{
    // The second call has to notice the set that the first one stored, or the count below would be
    // 2.
    CrearConjuntoTodosLosArticulos(kEntidad);
    CrearConjuntoTodosLosArticulos(kEntidad);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_Conjuntos WHERE Id_Entidad = "
                                      "%1 AND CodConjunto = 0")
                           .arg(kEntidad)),
        1);
    const qint64 id = GetIdConjuntoTodos(kEntidad);
    EXPECT_NE(id, 0);
    EXPECT_EQ(GetCodConjunto(id), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT(Nombre, '|', ConjuntoRubros) FROM "
                                   "Articulos_Conjuntos WHERE Id_Conjunto = %1")
                        .arg(id)),
        QStringLiteral("Todos los Artículos|0-2047"));
    EXPECT_EQ(GetIdConjuntoTodos(kOtra), 0);
}

TEST_F(ArticulosTest, DispatchesAndVehicles)
{
    exec("INSERT INTO Despachos (Id_Despacho, Despacho, Divisa, Cotizacion, Id_Empresa) VALUES "
         "(5, '26001IC04000123X', NULL, 1234.5678, 3)");
    TRDespacho d;
    EXPECT_TRUE(CargarDespacho(5, d));
    EXPECT_EQ(d.Despacho, QStringLiteral("26001IC04000123X"));
    EXPECT_TRUE(d.Divisa.isNull());
    EXPECT_EQ(d.Cotizacion.toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(d.Id_Empresa, 3);
    // The record still holds dispatch 5, so an id of 0 afterwards shows that a failed load empties
    // it.
    EXPECT_FALSE(CargarDespacho(6, d));
    EXPECT_EQ(d.Id_Despacho, 0);
    QString nro;
    GetNroDespacho(5, nro);
    EXPECT_EQ(nro, QStringLiteral("26001IC04000123X"));

    exec("INSERT INTO Vehiculos (Id_Vehiculo, Patente, NroChasis, NroMotor, DespachoMotor, Modelo, "
         "Color, Estado) VALUES (4, 'AB123CD', 'CH''1\\\\', 'MO-1', 'DM', 'Mod', 'Rojo', 20), "
         "(9, 'X', 'CH-2', 'MO-2', NULL, NULL, NULL, 22)");
    QString motor, despacho, chasis, patente, modelo, color;
    EXPECT_TRUE(GetDatosVehiculo(4, motor, despacho, chasis, patente, modelo, color));
    EXPECT_EQ(QStringList({ motor, despacho, chasis, patente, modelo, color }),
        QStringList({ "MO-1", "DM", "CH'1\\", "AB123CD", "Mod", "Rojo" }));
    // The variables are still filled from vehicle 4; a failed search must clear them.
    EXPECT_FALSE(GetDatosVehiculo(5, motor, despacho, chasis, patente, modelo, color));
    EXPECT_TRUE(motor.isEmpty());
    EXPECT_TRUE(ExisteNroChasis(QStringLiteral("CH'1\\")));
    // The stored number ends in a backslash, so the text without it is a different chassis number.
    EXPECT_FALSE(ExisteNroChasis(QStringLiteral("CH'1")));
    EXPECT_FALSE(ExisteNroChasis(QStringLiteral("CH-2"))); // deleted
    EXPECT_TRUE(ExisteNroMotor(QStringLiteral("MO-1")));
    EXPECT_FALSE(ExisteNroMotor(QString()));
    // This count takes vehicle 9 although it is deleted, unlike the chassis search above.
    EXPECT_EQ(GetCantVehiculosIN(QStringLiteral("4, 9")), 2);
    EXPECT_EQ(GetCantVehiculosIN(QStringLiteral("4) OR (1=1")), 0);
    EXPECT_EQ(GetCantVehiculosIN(QString()), 0);
}
