// The voucher-line store: insertion with the ids read back, a refused insertion, load and
// rewrite of a line, states, and the stock return.

#include "renglones_prueba.h"

#include "platform/db/unitofwork.h"

#include <QSet>
#include <QVector>

using pruebas::imp;
using pruebas::RenglonesTest;

namespace {

QStringList ids(const TARCompDetalle &rs, int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QString::number(rs[size_t(i)].IdVenta);
    return r;
}

} // namespace

TEST_F(RenglonesTest, LinesGetTheirIdsBackByLineNumber)
{
    TRComprobante a;
    a.IdComprobante = 501;
    a.TipoComprobante = 13;
    a.IdEntidad = pruebas::kEntidad;
    TRComprobante b = a;
    b.IdComprobante = 502;
    TARCompDetalle rs;
    // Entries out of number order, a gap in the array, one of another voucher, and a repeated
    // number.
    rs[0] = renglon(a, 2, 301, "1");
    rs[1] = renglon(a, 1, 302, "2");
    rs[3] = renglon(b, 3, 301, "3");
    rs[4] = renglon(a, 2, 302, "4");
    ASSERT_TRUE(InsertarRenglon(rs));

    const QStringList v501 = columna(
        QStringLiteral("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = 501 ORDER BY Id_Venta"));
    ASSERT_EQ(v501.size(), 3);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = 502")).toInt(), 1);
    // The two entries numbered 2 both take the first row of that number; the other voucher's
    // entry is not read back.
    EXPECT_EQ(ids(rs, 5), (QStringList { v501[0], v501[1], "0", "0", v501[0] }));
}

// A voucher stored again (an edit) keeps its old lines, deleted, under the same numbers: the new
// lines take the ids of the rows just inserted, never the old ones.
TEST_F(RenglonesTest, LinesStoredAgainTakeTheNewRowsIds)
{
    TRComprobante a;
    a.IdComprobante = 503;
    a.TipoComprobante = 6;
    a.IdEntidad = pruebas::kEntidad;
    TARCompDetalle viejos;
    viejos[0] = renglon(a, 1, 301, "1");
    viejos[1] = renglon(a, 2, 302, "2");
    ASSERT_TRUE(InsertarRenglon(viejos));
    ASSERT_TRUE(SetEstadoRenglonesComprobante(503, false, 22));
    TARCompDetalle nuevos;
    nuevos[0] = renglon(a, 1, 301, "5");
    nuevos[1] = renglon(a, 2, 302, "7");
    ASSERT_TRUE(InsertarRenglon(nuevos));
    EXPECT_EQ(ids(nuevos, 2),
        columna(QStringLiteral("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = 503 AND "
                               "IFNULL(Estado, 0) <> 22 ORDER BY NroDeRenglon")));
    EXPECT_EQ(ids(viejos, 2),
        columna(QStringLiteral("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = 503 AND Estado "
                               "= 22 ORDER BY NroDeRenglon")));
}

TEST_F(RenglonesTest, ARefusedInsertionStoresNoLineAndSaysSo)
{
    TRComprobante a;
    a.IdComprobante = 601;
    a.TipoComprobante = 13;
    a.IdEntidad = pruebas::kEntidad;
    TARCompDetalle rs;
    rs[0] = renglon(a, 1, 301, "1");
    rs[1] = renglon(a, 2, 302, "1");
    rs[1].IdSucursal = 300; // no branch column holds it

    MsjGuion guion;
    EXPECT_FALSE(InsertarRenglon(rs));
    EXPECT_EQ(guion.textos(), QStringList { "Error al grabar el detalle del Comprobante." });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 0);
    EXPECT_EQ(rs[0].IdVenta, 0);

    // Inside a unit of work the error reaches the caller, nothing shown.
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    EXPECT_THROW(InsertarRenglon(rs), platform::DatabaseError);
    EXPECT_EQ(guion.textos().size(), 1);
}

TEST_F(RenglonesTest, ALongListIsStoredWholeOrNotAtAll)
{
    TRComprobante a;
    a.IdComprobante = 651;
    a.TipoComprobante = 13;
    a.IdEntidad = pruebas::kEntidad;
    QVector<TRCompDetalle> rs;
    for (int nro = 1; nro <= 300; ++nro)
        rs.append(renglon(a, quint16(nro), 301, "1"));

    // A line the server refuses in the third statement: the first two are undone with it.
    rs[260].IdSucursal = 300;
    MsjGuion guion;
    EXPECT_FALSE(InsertarRenglon(rs));
    EXPECT_EQ(guion.textos(), QStringList { "Error al grabar el detalle del Comprobante." });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 0);

    rs[260].IdSucursal = 1;
    ASSERT_TRUE(InsertarRenglon(rs));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = 651 "
                                   "AND NroDeRenglon BETWEEN 1 AND 300"))
                  .toInt(),
        300);
    // Every entry got the id of the row of its number.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Id_Venta FROM Ventas WHERE NroDeRenglon = 300")).toLongLong(),
        rs.last().IdVenta);
    QSet<qint32> distintos;
    for (const TRCompDetalle &r : rs)
        distintos.insert(r.IdVenta);
    EXPECT_EQ(distintos.size(), 300);
    EXPECT_FALSE(distintos.contains(0));
}

TEST_F(RenglonesTest, ALineLoadsAsItWasWrittenAndRewrites)
{
    TRComprobante c = pruebas::comprobanteCompleto();
    c.IdComprobante = 700;
    TARCompDetalle rs;
    TRCompDetalle &r = rs[0];
    r = renglon(c, 1, 301, "2.123456789", "1234.5");
    r.Hora = QTimeAFecha(QTime(9, 30, 5));
    r.FechaVence = QDateAFecha(QDate(2026, 5, 1));
    r.Descuento = imp("12.5");
    r.ImpInternoFijoImporte = imp("7.25");
    r.IdDeposito = 4;
    r.Rubro = 0;
    r.CodigoEmisor.clear();
    // Text that reads like a parameter or a comment is stored as it is.
    r.DescripcionArticulo = QStringLiteral("Tornillo :medida 3/8 -- # /* x");
    ASSERT_TRUE(InsertarRenglon(rs));
    ASSERT_NE(r.IdVenta, 0);

    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT(CodigoEmisor, '|', Rubro) FROM Ventas")).toString(),
        QStringLiteral("|0"));
    TRCompDetalle l;
    ASSERT_TRUE(CargarRenglon(r.IdVenta, l));
    EXPECT_EQ(l.IdVenta, r.IdVenta);
    EXPECT_EQ(l.IdComprobante, 700);
    EXPECT_EQ(l.NombreEmpresa, QStringLiteral("Ñandú Hermanos SRL"));
    EXPECT_EQ(l.Cantidad, imp("2.123456789"));
    EXPECT_EQ(l.Precio, imp("1234.5"));
    EXPECT_EQ(l.Divisa, 'D');
    EXPECT_EQ(l.CotizacionDivisa, imp("1050.5"));
    EXPECT_EQ(l.FechaVence, r.FechaVence);
    EXPECT_EQ(l.Descuento, imp("12.5"));
    EXPECT_EQ(l.IdDeposito, 4);
    EXPECT_EQ(l.DescripcionArticulo, QStringLiteral("Tornillo :medida 3/8 -- # /* x"));
    EXPECT_TRUE(l.AfectoStock);
    EXPECT_EQ(l.Hora, 0); // the time is not part of an insertion

    l.Cantidad = imp("5");
    l.Hora = QTimeAFecha(QTime(9, 30, 5));
    l.Divisa = 0;
    ASSERT_TRUE(ActualizarRenglon(l));
    TRCompDetalle m;
    ASSERT_TRUE(CargarRenglon(r.IdVenta, m));
    EXPECT_EQ(m.Cantidad, imp("5"));
    EXPECT_EQ(m.Hora, l.Hora);
    EXPECT_EQ(m.Divisa, char(0)); // NULL, not the column's 'P'
    EXPECT_EQ(valor(QStringLiteral("SELECT ImpuestosFijos + 0 FROM Ventas")).toString(),
        QStringLiteral("7.25"));

    MsjGuion guion;
    l.IdVenta = 0;
    EXPECT_FALSE(ActualizarRenglon(l));
    EXPECT_EQ(guion.textos(), QStringList { "Parametro debe tener cargo el campo Id" });
    EXPECT_FALSE(CargarRenglon(999999, m));
}

TEST_F(RenglonesTest, StatesAndDeletionOfLines)
{
    const qint32 id = guardarConRenglones(13, { { 301, "1" }, { 302, "2" } });
    EXPECT_EQ(GetCantidadTotalComprobante(id), imp("3"));
    ASSERT_TRUE(SetEstadoRenglonesComprobante(id, false, Estados::Anulado));
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT Estado FROM Ventas")), QStringList { "3" });
    const qint32 primera = valor(QStringLiteral("SELECT MIN(Id_Venta) FROM Ventas")).toInt();
    ASSERT_TRUE(SetEstadoRenglon(primera, true, 0));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 1);
    EXPECT_FALSE(SetEstadoRenglonesComprobante(0, true, 0));
}

TEST_F(RenglonesTest, StockReturnSignFollowsTheTypeSets)
{
    struct Caso
    {
        quint8 tipo;
        const char *devuelto; // of a line of 4 units
    } casos[] = {
        { 13, "4" }, // invoice: stock out, given back
        { 19, "-4" }, // credit note: stock in, taken back
        { 84, "-4" }, // stock entry
        { 122, "4" }, // in both sets: counts as out
        { 39, "0" }, // instalment: neither
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.tipo));
        exec("DELETE FROM Stock");
        exec("DELETE FROM StockInx");
        const qint32 id = guardarConRenglones(c.tipo, { { 301, "-4" } });
        EXPECT_EQ(DevolverStockComprobante(id), 1);
        EXPECT_EQ(sumaMovimientos(301), imp(c.devuelto));
        EXPECT_EQ(saldoStock(301), imp(c.devuelto));
    }
}

// Several lines, two of one article in different deposits and two in the same: each key's
// journal chains on, with one active row per key, in the lines' deposits.
TEST_F(RenglonesTest, StockReturnOfSeveralLinesChainsPerKey)
{
    const qint32 id
        = guardarConRenglones(13, { { 302, "1" }, { 301, "2" }, { 301, "0.5" }, { 301, "4" } });
    exec(QStringLiteral("UPDATE Ventas SET Id_Deposito = IF(NroDeRenglon = 4, 2, 1) WHERE "
                        "Id_Comprobante = %1")
             .arg(id));
    ASSERT_EQ(DevolverStockComprobante(id), 1);
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Articulo, '/', Id_Deposito, ':', StkAnt + 0E0, '+', StkComp + "
                  "0E0, '=', Stock + 0E0, IF(Activo, '*', '')) FROM Stock "
                  "ORDER BY Id_Articulo, Id_Deposito, Id_Stock")),
        QStringList({ "301/1:0+2=2", "301/1:2+0.5=2.5*", "301/2:0+4=4*", "302/1:0+1=1*" }));
    EXPECT_EQ(saldoStock(301), imp("6.5"));
}

TEST_F(RenglonesTest, StockReturnOnlyForLivingVouchersThatKeepStock)
{
    const qint32 anulado = guardarConRenglones(13, { { 301, "4" } }, Estados::Anulado);
    const qint32 sinStock = guardarConRenglones(13, { { 301, "4" } }, Estados::Activo, false);
    EXPECT_EQ(DevolverStockComprobante(anulado), 1);
    EXPECT_EQ(DevolverStockComprobante(sinStock), 1);
    EXPECT_EQ(DevolverStockComprobante(0), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), 0);

    // A line of an article that does not exist: the movement is refused and reported, and the
    // line before it keeps no movement either.
    const qint32 roto = guardarConRenglones(13, { { 301, "1" }, { 999, "1" } });
    MsjGuion guion;
    EXPECT_EQ(DevolverStockComprobante(roto), -1);
    EXPECT_EQ(guion.textos(), QStringList { "Error al devolver Stock." });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), 0);

    // Closing an order with such a line changes nothing either.
    const qint32 pedido = guardarConRenglones(6, { { 301, "1" }, { 999, "1" } });
    exec(QStringLiteral("UPDATE Ventas SET Estado = 5 WHERE Id_Comprobante = %1").arg(pedido));
    guion.limpiar();
    EXPECT_FALSE(CambiarEstadoPendientes(pedido, Estados::Finalizado));
    EXPECT_EQ(guion.textos(), QStringList { "Error al devolver Stock del Pedido." });
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), 0);
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT Estado FROM Ventas WHERE Id_Comprobante = %1")
                          .arg(pedido)),
        QStringList { "5" });
    EXPECT_EQ(GetEstadoComprobante(pedido), Estados::Activo);
}

TEST_F(RenglonesTest, ClosingPendingLines)
{
    // An order (6) with one pending and one invoiced line.
    const qint32 pedido = guardarConRenglones(6, { { 301, "3" }, { 302, "2" } });
    exec(QStringLiteral("UPDATE Ventas SET Estado = IF(NroDeRenglon = 1, 5, 7) WHERE "
                        "Id_Comprobante = %1")
             .arg(pedido));
    ASSERT_TRUE(CambiarEstadoPendientes(pedido, Estados::Finalizado));
    EXPECT_EQ(columna(QStringLiteral("SELECT Estado FROM Ventas ORDER BY NroDeRenglon")),
        (QStringList { "42", "7" }));
    EXPECT_EQ(sumaMovimientos(301), imp("3"));
    EXPECT_EQ(sumaMovimientos(302), imp("0"));
    EXPECT_EQ(GetEstadoComprobante(pedido), Estados::Finalizado);

    // Nothing pending: false, the voucher still takes the state.
    EXPECT_FALSE(CambiarEstadoPendientes(pedido, Estados::Facturado));
    EXPECT_EQ(GetEstadoComprobante(pedido), Estados::Facturado);

    // A voucher without stock is finished whatever was asked.
    const qint32 sinStock = guardarConRenglones(6, { { 301, "3" } }, Estados::Activo, false);
    EXPECT_TRUE(CambiarEstadoPendientes(sinStock, Estados::Facturado));
    EXPECT_EQ(GetEstadoComprobante(sinStock), Estados::Finalizado);
}

TEST_F(RenglonesTest, SoldQuantitiesAndAmountsOfAnArticle)
{
    guardarConRenglones(13, { { 301, "2" }, { 302, "9" } });
    guardarConRenglones(19, { { 301, "1.5" } }); // a credit note adds like the rest
    guardarConRenglones(6, { { 301, "100" } }); // an order is no sale
    guardarConRenglones(13, { { 301, "50" } }, Estados::Eliminado);
    const qint32 otraFecha = guardarConRenglones(13, { { 301, "7" } });
    exec(QStringLiteral("UPDATE Ventas SET Fecha = '2026-04-01' WHERE Id_Comprobante = %1")
             .arg(otraFecha));
    exec("UPDATE Ventas SET Estado = 22 WHERE Cantidad = 50");
    const TDateTime desde = QDateAFecha(QDate(2026, 3, 1));
    const TDateTime hasta = QDateAFecha(QDate(2026, 3, 31));

    EXPECT_EQ(GetCantidadVendidaArticulo(301, 0, 0, 0, desde, hasta), imp("3.5"));
    EXPECT_EQ(GetCantidadVendidaArticulo(301, 77, 0, 1, desde, hasta), imp("3.5"));
    EXPECT_EQ(GetCantidadVendidaArticulo(301, 78, 0, 0, desde, hasta), imp("0"));
    EXPECT_EQ(GetCantidadVendidaArticulo(301, 0, 0, 0, desde, 0), imp("0"));
    // Price 10 per unit, every type (the order too), deleted lines aside.
    EXPECT_EQ(GetImporteVendidoArticulo(301, 0, 0, desde, hasta), imp("1035"));
}
