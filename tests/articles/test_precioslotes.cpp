/*
 * Checks the price lookups by type and by special list, and the storing, searching, loading and
 * change of state of lots, serial numbers and the lot rows of a voucher. The lot and serial tests
 * follow one record through its life: it is inserted, which fills in its id, then found by text,
 * loaded, updated by id and given another state. Where a message to the user matters, a MsjGuion
 * records what was asked for, so that a test can tell a silent refusal from a reported one.
 */
#include "articulos_prueba.h"

#include "articles/precios/preciosarticulos.h"
#include "articles/stock/lotes.h"
#include "tests/support/msjguion.h"

TEST_F(ArticulosTest, EveryPriceTypeReadsItsColumn)
{
    // Every column gets a different price, so reading the wrong one cannot pass unnoticed.
    const qint64 id = articulo(QStringLiteral("P1"), QString(), [](TRArticulo &a) {
        a.CostoUltimaCompra = TImporte::DesdeTexto(QStringLiteral("1.1"));
        a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("2.2"));
        a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("3.3"));
        a.PrecioVenta3 = TImporte::DesdeTexto(QStringLiteral("4.4"));
        a.PrecioVenta4 = TImporte::DesdeTexto(QStringLiteral("5.5"));
        a.CostoPromedio = TImporte::DesdeTexto(QStringLiteral("6.6"));
        a.PrecioVenta5 = TImporte::DesdeTexto(QStringLiteral("7.123456789"));
        a.PrecioVenta6 = TImporte::DesdeTexto(QStringLiteral("8.8"));
    });
    MsjGuion guion;
    // Types 0, 9 and 127 and the inactive 6 give "0" without a message. Type 7 names its column in
    // another letter case and must still find it, with all nine decimals.
    const struct
    {
        quint8 tipo;
        const char *precio;
    } casos[] = { { 1, "1.1" }, { 2, "2.2" }, { 3, "3.3" }, { 4, "4.4" }, { 5, "5.5" },
        { 6, "0" } /* inactive */, { 7, "7.123456789" } /* "Precioventa5" */, { 8, "8.8" },
        { 127, "0" }, { 0, "0" }, { 9, "0" } };
    for (const auto &c : casos)
        EXPECT_EQ(GetPrecioArticuloTipo(id, c.tipo), QString::fromLatin1(c.precio)) << int(c.tipo);
    EXPECT_EQ(GetPrecioArticuloTipo(999999, 2), QStringLiteral("0"));
    EXPECT_TRUE(guion.pedidos().empty());

    // A type whose column is not a price column of the article: a message and 0, no SQL of it.
    exec("UPDATE TipoDePrecios SET EqEnTablaArticulos = 'Codigo FROM Stock;--' WHERE Tipo = 8");
    // The price types are held in an open query, so the changed row has to be fetched again before
    // the lookup can see it.
    RefrescarQuery(DtMod->MyQTipPrecios);
    EXPECT_EQ(GetPrecioArticuloTipo(id, 8), QStringLiteral("0"));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
}

TEST_F(ArticulosTest, SpecialListPricesCountOnlyAboveZero)
{
    // One usable price, 99.5, beside a deleted row, a zero and a negative one.
    exec("INSERT INTO ListasPreciosEspecialesArticulos (Id_ListaPrecioEsp, Id_Articulo, Precio, "
         "Estado) VALUES (1, 10, 99.5, 20), (1, 11, 50, 22), (1, 12, 0, 20), (2, 10, -1, 20)");
    TDecimalTxt precio = QStringLiteral("7");
    EXPECT_FALSE(GetPrecioEspecialArticulo(0, 10, precio));
    // With list 0 the caller's price is left alone, while a list without a usable price, as below,
    // overwrites it with "0".
    EXPECT_EQ(precio, QStringLiteral("7"));
    EXPECT_TRUE(GetPrecioEspecialArticulo(1, 10, precio));
    EXPECT_EQ(precio, QStringLiteral("99.5"));
    EXPECT_FALSE(GetPrecioEspecialArticulo(1, 11, precio)); // deleted
    EXPECT_EQ(precio, QStringLiteral("0"));
    EXPECT_FALSE(GetPrecioEspecialArticulo(1, 12, precio));
    EXPECT_FALSE(GetPrecioEspecialArticulo(2, 10, precio));
}

TEST_F(ArticulosTest, LotsWithAndWithoutSupplier)
{
    TRLote l;
    l.Id_Articulo = 5;
    l.Id_EmpProv = 70;
    l.Lote = QStringLiteral("L-1'\\");
    l.FechaHoraAlta = CodificarFecha(2026, 2, 3) + CodificarHora(23, 50, 0);
    l.FechaVto = CodificarFecha(2027, 1, 31);
    l.Unidades = 12;
    l.Usuario = QStringLiteral("ana");
    l.Estado = 20;
    // Inserting writes the new id and the values as stored back into the record, which is what the
    // checks below read.
    InsertarLote(l);
    ASSERT_NE(l.Id_Lote, 0);
    EXPECT_EQ(l.Lote, QStringLiteral("L-1\u00b4/")); // stored repaired, as every text
    EXPECT_EQ(l.FechaHoraAlta, CodificarFecha(2026, 2, 3)); // the date only
    EXPECT_EQ(l.FechaVto, CodificarFecha(2027, 1, 31));
    EXPECT_EQ(l.Unidades, 12);

    // The copy still carries the first lot's id; inserting it must replace that with a new one.
    TRLote otro = l;
    otro.Id_EmpProv = 0;
    otro.Lote = QStringLiteral("L-2");
    InsertarLote(otro);
    EXPECT_EQ(otro.Id_Lote, l.Id_Lote + 1);
    EXPECT_EQ(otro.Id_EmpProv, 0);

    // Supplier 0 means any supplier, 70 is the lot's own and 71 does not match. The text searched
    // for is repaired as on storing, so both the raw and the stored spelling find the lot.
    EXPECT_TRUE(ExisteLote(5, 0, QStringLiteral("L-1'\\")));
    EXPECT_TRUE(ExisteLote(5, 70, QStringLiteral("L-1'\\")));
    EXPECT_FALSE(ExisteLote(5, 71, QStringLiteral("L-1'\\")));
    EXPECT_TRUE(ExisteLote(5, 0, QStringLiteral("L-1\u00b4/")));
    // Repaired, this is only the beginning of the stored text: the match is on the whole.
    EXPECT_FALSE(ExisteLote(5, 0, QStringLiteral("L-1'")));
    EXPECT_FALSE(ExisteLote(5, 0, QStringLiteral("L-1' OR '1'='1")));
    EXPECT_FALSE(ExisteLote(6, 0, QStringLiteral("L-2")));

    TRLote leido;
    // The first argument picks the search: 1 goes by the lot's text, ignoring spaces around it,
    // and 0 goes by its id.
    CargarLote(1, QStringLiteral(" L-2 "), leido);
    EXPECT_EQ(leido.Id_Lote, otro.Id_Lote);
    CargarLote(1, QStringLiteral("L-9"), leido);
    // A failed search clears the id left from the load before, so 0 tells that nothing was found.
    EXPECT_EQ(leido.Id_Lote, 0);

    l.Unidades = 7;
    l.Lote = QStringLiteral("L-1b");
    ActualizarLote(l);
    CargarLote(0, l.Id_Lote, leido);
    EXPECT_EQ(leido.Unidades, 7);
    EXPECT_EQ(leido.Lote, QStringLiteral("L-1b"));

    EXPECT_TRUE(SetEstadoLote(l.Id_Lote, 42));
    EXPECT_FALSE(SetEstadoLote(0, 42));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_Lotes WHERE Estado = 42"), 1);
    EXPECT_TRUE(SetEstadoLote(otro.Id_Lote, 22));
    // A lot in state 22 no longer exists for the search, though its row is still there.
    EXPECT_FALSE(ExisteLote(5, 0, QStringLiteral("L-2")));

    MsjGuion guion;
    TRLote sinId;
    // An update without an id is refused with a message, unlike SetEstadoLote above, where the
    // test only expects false.
    ActualizarLote(sinId);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Parametro debe tener cargo el campo Id"));
}

TEST_F(ArticulosTest, SerialNumbersInsideAndOutsideALot)
{
    TRLoteSerie s;
    s.Id_Lote = 3;
    s.Lote = QStringLiteral("LT");
    s.Id_Articulo = 5;
    s.Id_EmpProv = 70;
    s.NroSerie = QStringLiteral("SN-001");
    s.Estado = 20;
    InsertarLoteSerie(s);
    ASSERT_NE(s.Id_LoteSerie, 0);
    EXPECT_EQ(s.Lote, QStringLiteral("LT"));
    EXPECT_EQ(s.Id_EmpProv, 70);

    // A serial number that belongs to no lot and has no supplier.
    TRLoteSerie suelta;
    suelta.Id_Articulo = 5;
    suelta.NroSerie = QStringLiteral("SN'\\2");
    suelta.Estado = 20;
    InsertarLoteSerie(suelta);
    ASSERT_NE(suelta.Id_LoteSerie, 0);

    EXPECT_TRUE(ExisteLoteSerie(5, QStringLiteral("LT"), QStringLiteral("SN-001")));
    // Without a lot only loose serial numbers are found, so SN-001, which is in LT, is not.
    EXPECT_FALSE(ExisteLoteSerie(5, QString(), QStringLiteral("SN-001")));
    EXPECT_TRUE(ExisteLoteSerie(5, QString(), QStringLiteral("SN'\\2")));
    EXPECT_FALSE(ExisteLoteSerie(5, QString(), QStringLiteral("SN'")));

    TRLoteSerie leida;
    CargarLoteSerie(1, QStringLiteral("SN'\\2"), leida);
    EXPECT_EQ(leida.Id_LoteSerie, suelta.Id_LoteSerie);
    // The update keeps the lot text.
    s.Lote = QStringLiteral("OTRO");
    s.NroSerie = QStringLiteral("SN-001b");
    ActualizarLoteSerie(s);
    // Loaded again by id, since s itself still holds the rejected lot text.
    CargarLoteSerie(0, s.Id_LoteSerie, leida);
    EXPECT_EQ(leida.NroSerie, QStringLiteral("SN-001b"));
    EXPECT_EQ(leida.Lote, QStringLiteral("LT"));
    EXPECT_TRUE(SetEstadoLoteSerie(s.Id_LoteSerie, 42));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos_LotesSeries WHERE Estado = 42"), 1);
}

TEST_F(ArticulosTest, LotRowsOfAVoucherAreRestatedOrDeleted)
{
    exec("INSERT INTO CompDetalleCalcLotes (Id_Comp, Id_Lote, Estado) VALUES (8, 1, 20), (8, 2, "
         "20), "
         "(9, 3, 20)");
    EXPECT_FALSE(SetEstadoLotesComprobante(0, true, 0));
    // With false the two rows of voucher 8 are restated to 3; with true, further down, they are
    // deleted and only voucher 9's row remains.
    EXPECT_TRUE(SetEstadoLotesComprobante(8, false, 3));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM CompDetalleCalcLotes WHERE Estado = 3"), 2);
    EXPECT_TRUE(SetEstadoLotesComprobante(8, true, 0));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM CompDetalleCalcLotes"), 1);
    // Without its table the statement has to fail, which shows that a database error comes back as
    // false and with no message.
    exec("DROP TABLE CompDetalleCalcLotes");
    MsjGuion guion;
    EXPECT_FALSE(SetEstadoLotesComprobante(9, true, 0));
    EXPECT_TRUE(guion.pedidos().empty());
}
