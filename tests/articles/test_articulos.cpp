/*
 * Exercises the article routines against a real database table: building a new record, inserting,
 * loading by different keys, updating, refreshing the last-purchase data, copying and marking as
 * deleted. Most tests write through one route and check through another, so a row inserted by the
 * routines is read with plain SQL, and rows written with plain SQL are searched for by the
 * routines. Every table test runs on the ArticulosTest fixture, whose helpers create articles, run
 * statements and return a single value as text or number. The decimal helpers are tested apart, on
 * strings and doubles alone. The last test fills a whole record and compares it after an insert
 * and after an update.
 */
#include "articulos_prueba.h"

#include "articles/busquedasarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"

#include <limits>

// The order of the steps matters: the defaults are checked before the test overwrites any field,
// then the stored columns are read with SQL, and only then the record itself, which the insert has
// refilled from the row.
TEST_F(ArticulosTest, InsertWritesEachKindOfValueAndReloadsTheNewRow)
{
    // Created before the insert so that any message the routine raises is captured; the test later
    // expects none.
    MsjGuion guion;
    TRArticulo a;
    InicializarArticuloNuevo(a);
    EXPECT_EQ(a.IdEntidad, kEntidad);
    EXPECT_EQ(a.IdSucursal, 1);
    EXPECT_EQ(a.IdUnidad, 7);
    EXPECT_EQ(a.IdTasaIva, 5);
    EXPECT_EQ(a.Divisa, QLatin1Char('P'));
    EXPECT_EQ(a.Estado, 20);
    EXPECT_TRUE(a.ManejaStock && a.EsPVenta && a.EsPCompra && a.EstaEnLista);
    a.Codigo = QStringLiteral("  A-1  ");
    a.Descripcion = QStringLiteral("Tornillo");
    a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("12.345678901"));
    a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("0.1"));
    a.CostoUltimaCompra = TImporte::DesdeTexto(QStringLiteral("-0.000000001"));
    // The amount has eleven integer digits and nine decimals, twenty digits in all. A double keeps
    // about sixteen, so a conversion through double anywhere on the way would change the text read
    // back.
    a.Recargos[9] = TImporte::DesdeTexto(QStringLiteral("99999999999.999999999"));
    a.FechaAlta = CodificarFecha(2026, 3, 1);
    a.RubroComision = QLatin1Char('B');
    ASSERT_TRUE(InsertarArticulo(a));
    ASSERT_NE(a.IdArticulo, 0);

    // Shared tail of the queries below, so each check names just its column and always reads the
    // row this insert produced.
    const QString fila = QStringLiteral("FROM Articulos WHERE Id_Articulo = %1").arg(a.IdArticulo);
    EXPECT_EQ(texto("SELECT Codigo " + fila), QStringLiteral("A-1"));
    EXPECT_EQ(texto("SELECT PrecioVenta1 " + fila), QStringLiteral("12.345678901"));
    // The column pads to nine decimals, giving 0.100000000, while the reloaded record prints the
    // same amount as 0.1.
    EXPECT_EQ(texto("SELECT PrecioVenta2 " + fila), QStringLiteral("0.100000000"));
    EXPECT_EQ(texto("SELECT CostoUltimaCompra " + fila), QStringLiteral("-0.000000001"));
    // The array counts from zero and the columns from one, so Recargos[9] lands in Recargos10.
    EXPECT_EQ(texto("SELECT Recargos10 " + fila), QStringLiteral("99999999999.999999999"));
    // IFNULL turns a NULL into a visible word, which separates it from an empty text. A brand that
    // was never set is stored as NULL, but a Rubro of zero is stored as a plain 0.
    EXPECT_EQ(texto("SELECT IFNULL(Id_Marca, 'nulo') " + fila), QStringLiteral("nulo"));
    EXPECT_EQ(texto("SELECT Rubro " + fila), QStringLiteral("0"));
    EXPECT_EQ(texto("SELECT IFNULL(FechaUltimaCompra, 'nulo') " + fila), QStringLiteral("nulo"));
    EXPECT_EQ(texto("SELECT FechaAlta " + fila), QStringLiteral("2026-03-01"));
    EXPECT_EQ(texto("SELECT IFNULL(RubroDescuento, 'nulo') " + fila), QStringLiteral("nulo"));
    EXPECT_EQ(texto("SELECT TipoArticulo " + fila), QStringLiteral("1"));

    // The record now holds the stored row.
    EXPECT_EQ(a.Codigo, QStringLiteral("A-1"));
    EXPECT_EQ(a.PrecioVenta1.toString(), QStringLiteral("12.345678901"));
    EXPECT_EQ(a.PrecioVenta2.toString(), QStringLiteral("0.1"));
    EXPECT_EQ(a.RubroComision, QLatin1Char('B'));
    EXPECT_TRUE(a.RubroDescuento.isNull());
    EXPECT_TRUE(EsFechaVacia(a.FechaUltimaCompra));
    EXPECT_EQ(a.FechaAlta, CodificarFecha(2026, 3, 1));
    EXPECT_TRUE(guion.pedidos().empty());
    // No lock is left behind: another connection writes the table at once.
    exec("INSERT INTO Articulos (Codigo) VALUES ('OTRA')");
}

TEST_F(ArticulosTest, LoadsByEachKeyWithTheRowFilter)
{
    // One article carries three different keys, so the searches by code, extended code and
    // description must all arrive at the same id.
    const qint64 vivo = articulo(QStringLiteral("V1"), QStringLiteral("Vivo"),
        [](TRArticulo &a) { a.CodigoExtenso = QStringLiteral("EXT-V1"); });
    const qint64 borrado = articulo(
        QStringLiteral("B1"), QStringLiteral("Borrado"), [](TRArticulo &a) { a.Estado = 22; });
    // Written with SQL to get rows with NULL description and currency: OT1 belongs to another
    // entity, and the second row has an empty code in the entity the fixture works with.
    exec("INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion, Divisa, Estado) VALUES "
         "(30712345671002, 'OT1', NULL, NULL, 20), (20111111112001, '', NULL, NULL, 20)");
    const qint64 otra = cantidad("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'OT1'");

    TRArticulo a;
    EXPECT_TRUE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("  V1 "), a));
    EXPECT_EQ(a.IdArticulo, vivo);
    EXPECT_TRUE(CargarArticulo(ArtOrdXCodigoExt, QStringLiteral("EXT-V1"), a));
    EXPECT_EQ(a.IdArticulo, vivo);
    EXPECT_TRUE(CargarArticulo(ArtOrdXDescripcion, QStringLiteral("Vivo"), a));
    EXPECT_EQ(a.IdArticulo, vivo);
    // An empty key finds nothing, not the row with an empty code.
    EXPECT_FALSE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("   "), a));
    // A failed search resets the id to 0, so the id left by the previous successful load cannot be
    // mistaken for a result.
    EXPECT_EQ(a.IdArticulo, 0);
    // A deleted row: by id only.
    EXPECT_FALSE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("B1"), a));
    EXPECT_TRUE(CargarArticulo(ArtOrdXId, borrado, a));
    EXPECT_EQ(a.Estado, 22);
    // Another entity's row: by id, and by code for a user not restricted to the entity.
    EXPECT_TRUE(CargarArticulo(ArtOrdXId, otra, a));
    EXPECT_TRUE(a.Descripcion.isEmpty());
    EXPECT_TRUE(a.Divisa.isNull());
    EXPECT_TRUE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("OT1"), a));
    // From here the same key OT1 that was just found must fail, while V1 of the active entity
    // still loads; the flag is the only difference between the two searches.
    UsuarioActual.FiltraSisXEntActiva = true;
    EXPECT_FALSE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("OT1"), a));
    EXPECT_TRUE(CargarArticulo(ArtOrdXCodigo, QStringLiteral("V1"), a));
    EXPECT_FALSE(CargarArticulo(ArtOrdXId, 999999, a));
    EXPECT_EQ(a.IdArticulo, 0);

    // Without the data module nothing is read and the record stays as it was.
    a.Codigo = QStringLiteral("queda");
    // This differs from a search that finds nothing: there the id is reset to 0, here the record
    // is not touched at all, as the marker text in Codigo shows.
    LiberarDtModArticulos();
    EXPECT_FALSE(CargarArticulo(ArtOrdXId, vivo, a));
    EXPECT_EQ(a.Codigo, QStringLiteral("queda"));
    // Puts back the module released above, so the test does not end without it.
    CrearDtModArticulos();
}

TEST_F(ArticulosTest, KeysWithQuotesAndBackslashesMatchOnlyThemselves)
{
    // The article routines store a quote as "´" and a backslash as "/"; the loader repairs its
    // key the same way, so the typed code finds its row and nothing else.
    const qint64 comilla = articulo(QStringLiteral("O'K"));
    // The C++ literal is X followed by one backslash, stored as X/. The plain X on the next line
    // is there to show that the two codes stay apart.
    const qint64 barra = articulo(QStringLiteral("X\\"));
    const qint64 simple = articulo(QStringLiteral("X"));
    const qint64 barraComilla = articulo(QStringLiteral("Y\\'"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = %1").arg(comilla)),
        QStringLiteral("O\u00b4K"));
    struct Caso
    {
        // An id of 0 means the key must find nothing. The last two cases are such keys: one holds
        // quotes and a condition, which must be compared as ordinary text, and the other is a lone
        // backslash.
        QString clave;
        qint64 id;
    } casos[] = { { QStringLiteral("O'K"), comilla }, { QStringLiteral("X\\"), barra },
        { QStringLiteral("X"), simple }, { QStringLiteral("Y\\'"), barraComilla },
        { QStringLiteral("X' OR '1'='1"), 0 }, { QStringLiteral("\\"), 0 } };
    for (const Caso &c : casos) {
        TRArticulo a;
        EXPECT_EQ(CargarArticulo(ArtOrdXCodigo, c.clave, a), c.id != 0) << t(c.clave);
        EXPECT_EQ(a.IdArticulo, c.id) << t(c.clave);
        // The loaded code is the repaired form, so it is compared with the normalised key and not
        // with the typed one: O'K comes back as O´K.
        if (c.id) {
            EXPECT_EQ(a.Codigo, NormalizarTextoSQL(c.clave));
        }
        // The id look-up finds the typed code in either form.
        qint64 id = -1;
        EXPECT_EQ(GetIdArticuloXCodigo(c.clave, id), c.id != 0) << t(c.clave);
        // The variable starts at -1, so finding 0 after a miss proves that the look-up wrote the
        // result itself.
        EXPECT_EQ(id, c.id) << t(c.clave);
    }
    // A code stored by other means with a real quote and backslash.
    exec("INSERT INTO Articulos (Id_Entidad, Codigo, Estado) VALUES (20111111112001, 'Q''1\\\\', "
         "20)");
    // After C++ and SQL escaping the stored code is Q'1 and one backslash, exactly the key typed
    // here. The repaired form would not match this row, so the look-up has to try the unrepaired
    // form too.
    qint64 id = 0;
    EXPECT_TRUE(GetIdArticuloXCodigo(QStringLiteral("Q'1\\"), id));
    EXPECT_EQ(id, cantidad("SELECT MAX(Id_Articulo) FROM Articulos"));
    // Four articles from the helper plus the one written with SQL; the searches above neither
    // added nor removed rows.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos"), 5);
}

TEST_F(ArticulosTest, UpdateRewritesTheRowAndRefusesARecordWithoutId)
{
    const qint64 id = articulo(QStringLiteral("U1"));
    TRArticulo a;
    ASSERT_TRUE(CargarArticulo(ArtOrdXId, id, a));
    a.Descripcion = QStringLiteral("Cambiada");
    a.PrecioVenta6 = TImporte::DesdeTexto(QStringLiteral("7.25"));
    a.IdEntidad = kOtra; // the copy tool relies on the entity being rewritten
    ActualizarArticulo(a);
    // Loaded into a fresh record so the checks see what the table holds, not what was assigned
    // before the update.
    TRArticulo leido;
    ASSERT_TRUE(CargarArticulo(ArtOrdXId, id, leido));
    EXPECT_EQ(leido.Descripcion, QStringLiteral("Cambiada"));
    EXPECT_EQ(leido.PrecioVenta6.toString(), QStringLiteral("7.25"));
    EXPECT_EQ(leido.IdEntidad, kOtra);

    MsjGuion guion;
    // With id 0 there is no row to rewrite. The routine reports it with one message and neither
    // inserts nor changes anything, so the new description appears nowhere.
    a.IdArticulo = 0;
    a.Descripcion = QStringLiteral("No");
    ActualizarArticulo(a);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Parametro debe tener cargo el campo Id"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE Descripcion = 'No'"), 0);
}

TEST_F(ArticulosTest, LastOperationMovesForwardAndLastPurchaseFillsTheSupplier)
{
    // The supplier must exist first, because the purchase update receives only its id and takes
    // code and name from this row. The name has 58 characters, and 40 of them end up in the
    // article.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre, Estado) VALUES "
         "(77, 20111111112001, 'P', 'PROV1', 'Proveedor con un nombre de mas de cuarenta letras "
         "en total', 20)");
    const qint64 id = articulo(QStringLiteral("F1"));
    const qint64 sinFecha = articulo(QStringLiteral("F2"));
    const QString fila = QStringLiteral(" FROM Articulos WHERE Id_Articulo = %1").arg(id);
    exec(QStringLiteral(
        "UPDATE Articulos SET FechaUltimaOperacion = '2026-05-10' WHERE Id_Articulo = %1")
             .arg(id));
    // An earlier date than the stored 2026-05-10 is ignored; the later 2026-06-01 below replaces
    // it.
    ActualizarFechaUltimaOperacionArticulo(id, QDate(2026, 5, 1));
    EXPECT_EQ(texto("SELECT FechaUltimaOperacion" + fila), QStringLiteral("2026-05-10"));
    ActualizarFechaUltimaOperacionArticulo(id, QDate(2026, 6, 1));
    EXPECT_EQ(texto("SELECT FechaUltimaOperacion" + fila), QStringLiteral("2026-06-01"));
    // A stored NULL date is kept (the statement compares with a stored date only).
    ActualizarFechaUltimaOperacionArticulo(sinFecha, QDate(2026, 6, 1));
    EXPECT_EQ(texto(QStringLiteral("SELECT IFNULL(FechaUltimaOperacion, 'nulo') FROM Articulos "
                                   "WHERE Id_Articulo = %1")
                        .arg(sinFecha)),
        QStringLiteral("nulo"));

    ActualizarUltimaCompraArticulo(id, 77, QDate(2026, 4, 2));
    EXPECT_EQ(texto("SELECT FechaUltimaCompra" + fila), QStringLiteral("2026-04-02"));
    EXPECT_EQ(texto("SELECT Id_UltProveedor" + fila), QStringLiteral("77"));
    EXPECT_EQ(texto("SELECT CodUltProveedor" + fila), QStringLiteral("PROV1"));
    EXPECT_EQ(texto("SELECT NomUltProveedor" + fila).size(), 40);
    // A supplier id of 0 leaves the stored supplier 77 in place.
    ActualizarUltimaCompraArticulo(id, 0, QDate(2026, 1, 1));
    EXPECT_EQ(texto("SELECT Id_UltProveedor" + fila), QStringLiteral("77"));
}

TEST_F(ArticulosTest, CopyNeedsALoadedSourceAndDeletingCodelessRowsStaysInTheEntity)
{
    TRArticulo origen, destino;
    destino.Descripcion = QStringLiteral("destino");
    // An id alone does not make a source count as loaded: with code and description still empty
    // the copy leaves the destination as it was.
    origen.IdArticulo = 5;
    CopiarRegistroArticulo(origen, destino);
    EXPECT_EQ(destino.Descripcion, QStringLiteral("destino"));
    origen.Codigo = QStringLiteral("C");
    origen.Descripcion = QStringLiteral("origen");
    CopiarRegistroArticulo(origen, destino);
    EXPECT_EQ(destino.Descripcion, QStringLiteral("origen"));

    // Of the four rows, the NULL and the empty code of the first entity must change to state 22.
    // The row with code K and the codeless row of the other entity keep state 20. Deleting here
    // marks the row and does not remove it.
    exec("INSERT INTO Articulos (Id_Entidad, Codigo, Estado) VALUES (20111111112001, NULL, 20), "
         "(20111111112001, '', 20), (20111111112001, 'K', 20), (30712345671002, NULL, 20)");
    EliminarArticulosSinCodigo();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE Estado = 22"), 2);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE Estado = 20 AND Id_Entidad = "
                       "30712345671002"),
        1);
}

TEST(DecimalesArticulos, CutNormaliseAndConvert)
{
    struct Caso
    {
        QString entrada;
        // Digits past the ninth decimal are dropped, and a negative that becomes zero loses its
        // sign, so -0.0000000001 gives 0. Text that is not a plain decimal, such as 1,5 or 1e5,
        // gives 0 as a whole and not the part before the odd character.
        QString cortado;
    } casos[] = { { "12.3456789012", "12.345678901" }, { "0.1", "0.1" }, { " 007.500 ", "7.5" },
        { "-0.0000000001", "0" }, { "-2.5", "-2.5" }, { "", "0" }, { "1,5", "0" }, { "1e5", "0" },
        { ".5", "0.5" }, { "-", "0" }, { "+5", "5" } };
    for (const Caso &c : casos)
        EXPECT_EQ(CortarDecimal(c.entrada), c.cortado) << t(c.entrada);
    EXPECT_EQ(DecimalDeReal(1.0 / 3.0), QStringLiteral("0.333333333"));
    EXPECT_EQ(DecimalDeReal(-2.5), QStringLiteral("-2.5"));
    // The smallest amount with nine decimals still counts as negative, while a zero written with
    // decimals has sign 0.
    EXPECT_EQ(SignoDecimal(QStringLiteral("-0.000000001")), -1);
    EXPECT_EQ(SignoDecimal(QStringLiteral("0.000")), 0);
    TDtModArticulos m;
    // A rejected table name must leave the previous one in force, which the next check confirms.
    EXPECT_THROW(m.FijarNombreTablaArticulos(QStringLiteral("Articulos; DROP TABLE x")), EKzError);
    EXPECT_EQ(m.NombreTablaArticulos(), QStringLiteral("Articulos"));
}

// Every column at its edge (texts at the column's width with an accent, the largest numbers,
// negative amounts, nine decimals, zero, empty dates and letters) is stored and read back as it
// was, by the insert and by the update.
TEST_F(ArticulosTest, AFullRecordRoundTripsThroughItsColumns)
{
    // Builds the same record on each call with equal arguments. The insert reloads the record it
    // is given, so comparing that record with itself would prove nothing; a second build serves as
    // the expected value.
    const auto lleno = [](QChar letra, qint64 entidad) {
        TRArticulo a;
        // Gives exactly n characters, the last one accented: for 10 and the letter A, nine A and
        // one ñ. In UTF-8 that is more than n bytes, so a width counted in bytes would cut it.
        const auto texto = [letra](int n) { return QString(n - 1, letra) + QStringLiteral("ñ"); };
        a.IdEntidad = entidad;
        a.IdSucursal = 255;
        a.Codigo = texto(10);
        a.CodigoExtenso = texto(20);
        a.Descripcion = texto(80);
        a.TipoArticulo = 255;
        a.IdArtBase = std::numeric_limits<qint64>::max();
        a.IdMarca = a.Color = std::numeric_limits<qint32>::max();
        a.Modelo = a.UbicacionFisica = texto(40);
        a.CodListaPrecios = texto(10);
        TImporte *importes[] = { &a.CostoUltimaCompra, &a.PrecioVenta1, &a.PrecioVenta2,
            &a.PrecioVenta3, &a.PrecioVenta4, &a.CostoPromedio, &a.PrecioVenta5, &a.PrecioVenta6,
            &a.Precios9, &a.StockMinimo1, &a.StockMinimo2, &a.StockMinimo3, &a.StockMinimo4,
            &a.StockInventario, &a.StockMaximo, &a.GravadoIVA, &a.ImpIntFijo, &a.ImpIntPorc,
            &a.RetUnitFija, &a.Peso, &a.Porcentaje, &a.Volumen, &a.PorcentajeAlicuotaIVA,
            &a.CantidadXPaquete };
        const char *valores[] = { "-99999999999.999999999", "99999999999.999999999", "0.000000001",
            "-0.000000001", "0", "12.5" };
        // The index runs on through the three loops, so the six values keep rotating. The 24
        // single amounts are four full rounds, and Costos starts again with the first value.
        int i = 0;
        for (TImporte *v : importes)
            *v = TImporte::DesdeTexto(QLatin1String(valores[i++ % 6]));
        for (TImporte &v : a.Costos)
            v = TImporte::DesdeTexto(QLatin1String(valores[i++ % 6]));
        for (TImporte &v : a.Recargos)
            v = TImporte::DesdeTexto(QLatin1String(valores[i++ % 6]));
        a.FechaAlta = CodificarFecha(9999, 12, 31);
        a.FechaUltimoCambio = CodificarFecha(1000, 1, 1);
        // Zero is the empty date, so this field and FechaCambioPrecio must come back empty between
        // fields that hold real dates.
        a.FechaUltimaCompra = 0;
        a.FechaUltimaOperacion = CodificarFecha(2024, 2, 29);
        a.FechaCambioPrecio = 0;
        a.FechaStockInvent = CodificarFecha(2026, 12, 15);
        a.ManejaStock = a.EsTitulo = a.Descriptivo = a.EsOferta = a.UsaSeries = true;
        a.Rubro = 65535;
        a.RubroComision = QChar(u'Ñ');
        a.RubroDescuento = QChar();
        a.IdUnidad = 255;
        a.Unidades = texto(10);
        a.Divisa = QLatin1Char('D');
        a.Origen = a.Despacho = texto(25);
        a.DescripcionAdicional1 = a.DescripcionAdicional2 = a.DescripcionAdicional3 = texto(40);
        a.IdTasaIva = 255;
        a.CodActividadAfip = 4294967295;
        a.Id_UltProveedor = std::numeric_limits<qint64>::max();
        a.CodUltProveedor = texto(10);
        a.NomUltProveedor = texto(40);
        a.TipoPadre = 255;
        a.CodigoTablaGeneradora = texto(20);
        a.CuentaContable = texto(10);
        a.TipoCuentaContable = QLatin1Char('R');
        a.DescripcionCorta = texto(20);
        a.CodigoCOT = texto(20);
        a.Estado = 255;
        return a;
    };
    TRArticulo a = lleno(u'A', kEntidad);
    ASSERT_TRUE(InsertarArticulo(a));
    TRArticulo esperado = lleno(u'A', kEntidad);
    // The id is assigned by the insert, so it is the one field the expected record has to take
    // from the stored one.
    esperado.IdArticulo = a.IdArticulo;
    EXPECT_TRUE(a == esperado);

    TRArticulo cambio = lleno(u'B', kOtra);
    cambio.IdArticulo = a.IdArticulo;
    // The amounts do not depend on the letter, so both records would carry the same ones. Swapping
    // the largest negative with the largest positive makes sure the update really writes these two
    // columns.
    std::swap(cambio.CostoUltimaCompra, cambio.PrecioVenta1);
    // Replaces the stored D with no letter, so the update must also be able to empty a column that
    // had a value.
    cambio.Divisa = QChar();
    ActualizarArticulo(cambio);
    TRArticulo leido;
    ASSERT_TRUE(CargarArticulo(ArtOrdXId, a.IdArticulo, leido));
    EXPECT_TRUE(leido == cambio);
}
