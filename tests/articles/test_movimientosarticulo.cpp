// An article's movements: quantities in and out by the voucher type's stock effect, the running
// balance (whole units rounded half to even) and the averages.

#include "articles/mantenimientoarticulo.h"
#include "articles/stock/movimientosarticulo.h"
#include "articles/stock/stock.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/hook.h"
#include "tests/articles/articulos_prueba.h"

namespace {

class MovimientosArticuloTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        UsuarioActual.FiltraSisXEntActiva = true;
        UsuarioActual.FiltraSisXSucActiva = true;
        // 3 brings goods in (a purchase), 1 takes them out (a sale); 50 moves nothing.
        m_ingreso = std::make_unique<platform::ScopedHook<SetOfByte()>>(
            ServiciosComprobantes().TiposIngresoStock, [] { return SetOfByte { 3 }; });
        m_egreso = std::make_unique<platform::ScopedHook<SetOfByte()>>(
            ServiciosComprobantes().TiposEgresoStock, [] { return SetOfByte { 1 }; });
    }
    void TearDown() override
    {
        m_ingreso.reset();
        m_egreso.reset();
        ArticulosTest::TearDown();
    }
    qint64 conUnidad(int unidad)
    {
        return articulo(QStringLiteral("U%1").arg(unidad), {},
            [unidad](TRArticulo &a) { a.IdUnidad = unidad; });
    }
    void linea(qint64 art, const char *fecha, int tipo, const char *cantidad, const char *precio,
        qint64 empresa = 0, bool afecta = true, int estado = 20, const char *cotizacion = "1")
    {
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Articulo, Fecha, TipoComprobante, "
            "Cantidad, Precio, Id_Empresa, Id_Proveedor, AfectoStock, Estado, CotizacionDivisa, "
            "Divisa) "
            "VALUES (20111111112001, 1, %1, '%2', %3, %4, %5, %6, %6, %7, %8, %9, 'P')")
                 .arg(art)
                 .arg(QLatin1String(fecha))
                 .arg(tipo)
                 .arg(QLatin1String(cantidad), QLatin1String(precio))
                 .arg(empresa)
                 .arg(afecta ? 1 : 0)
                 .arg(estado)
                 .arg(QLatin1String(cotizacion)));
        // Its stock movement, as storing the voucher makes it.
        const bool mueve = afecta && estado == 20 && (tipo == 3 || tipo == 1);
        if (mueve) {
            const QString c = QString::fromLatin1(cantidad).remove(u'-');
            ASSERT_TRUE(
                InsertarStock(0, 0, art, kEntidad, 0, 0, tipo == 3 ? c : QStringLiteral("-") + c));
        }
    }
    TTotalesMovimientos construir(qint64 art, qint64 empresa = 0, bool compra = false,
        QDate desde = QDate(2026, 1, 1), QDate hasta = QDate(2026, 12, 31))
    {
        TFiltroMovimientosArticulo f;
        f.IdArticulo = art;
        f.Desde = desde;
        f.Hasta = hasta;
        f.IdEmpresa = empresa;
        f.EsCompra = compra;
        return ConstruirMovimientosArticulo(f);
    }
    QStringList saldos()
    {
        return columnaDtMod(
            "SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM IFNULL(Saldo, 'x'))) FROM "
            + TablaMovimientosArticulo + " ORDER BY Orden");
    }
    std::unique_ptr<platform::ScopedHook<SetOfByte()>> m_ingreso, m_egreso;
};

TImporte I(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

} // namespace

TEST_F(MovimientosArticuloTest, RunningBalanceRoundsWholeUnitsHalfToEven)
{
    for (int unidad : { 7, 1 }) {
        const qint64 art = conUnidad(unidad);
        linea(art, "2026-03-01", 3, "10", "4");
        linea(art, "2026-03-02", 1, "-3", "9"); // signs do not matter: quantities are made positive
        linea(art, "2026-03-03", 3, "2.5", "6");
        const TTotalesMovimientos t = construir(art);
        EXPECT_EQ(saldos(),
            unidad == 7 ? QStringList({ "10", "7", "10" }) : QStringList({ "10", "7", "9.5" }))
            << unidad;
        EXPECT_EQ(t.CantIngresos, I("12.5"));
        EXPECT_EQ(t.CantEgresos, 3);
        EXPECT_EQ(t.Diferencia(), I("9.5"));
        EXPECT_EQ(t.Costo, I("55")); // 10 x 4 + 2.5 x 6
        EXPECT_EQ(t.CostoPromedio(), I("4.4"));
        EXPECT_EQ(t.Precio, 27);
        EXPECT_EQ(t.PrecioPromedio(), 9);
    }
}

TEST_F(MovimientosArticuloTest, LinesOutsideThePeriodTheSetsOrTheEntityLeaveTheBalance)
{
    const qint64 art = conUnidad(1);
    linea(art, "2025-12-31", 3, "100", "1"); // before the period
    linea(art, "2026-02-01", 3, "4", "2");
    linea(art, "2026-02-02", 50, "7", "1"); // a type in neither set
    linea(art, "2026-02-03", 1, "1", "3", 0, false); // does not move stock
    linea(art, "2026-02-04", 1, "1", "3", 0, true, 22); // a deleted voucher
    linea(art, "2026-02-05", 1, "2", "5", 0, true, 20, "2"); // in another currency
    const TTotalesMovimientos t = construir(art);
    // The 100 before the period is where the balance starts.
    EXPECT_EQ(t.SaldoInicial, 100);
    EXPECT_EQ(saldos(), QStringList({ "104", "104", "102" }));
    EXPECT_EQ(columnaDtMod("SELECT IFNULL(Ingreso, '-') FROM " + TablaMovimientosArticulo
                  + " ORDER BY Orden")
                  .at(1),
        QStringLiteral("-"));
    EXPECT_EQ(t.Precio, 20); // quotation x price x quantity
}

// The balance starts from the stock before the period: a manual change counts before it, and the
// lines after the period are taken off today's stock too.
TEST_F(MovimientosArticuloTest, TheBalanceStartsFromTheStockBeforeThePeriod)
{
    for (int unidad : { 1, 7 }) {
        SCOPED_TRACE(unidad);
        const qint64 art = conUnidad(unidad);
        ASSERT_TRUE(
            CambiarStockManual(art, unidad == 7 ? QStringLiteral("50.5") : QStringLiteral("50")));
        linea(art, "2026-02-01", 3, "4", "2");
        linea(art, "2026-02-10", 1, "1", "3");
        linea(art, "2026-03-10", 1, "2", "3"); // after the period
        const TTotalesMovimientos t
            = construir(art, 0, false, QDate(2026, 2, 1), QDate(2026, 2, 28));
        // 50.5 is rounded to an even whole number for whole units.
        EXPECT_EQ(t.SaldoInicial, 50);
        EXPECT_EQ(saldos(), QStringList({ "54", "53" }));
        EXPECT_EQ(t.Saldo, 53);
    }
}

TEST_F(MovimientosArticuloTest, EmptyPeriodGivesZeroTotalsAndAverages)
{
    const TTotalesMovimientos t = construir(conUnidad(7));
    EXPECT_TRUE(saldos().isEmpty());
    EXPECT_EQ(t.CantIngresos, 0);
    EXPECT_EQ(t.CostoPromedio(), 0);
    EXPECT_EQ(t.PrecioPromedio(), 0);
}

TEST_F(MovimientosArticuloTest, WithACompanyOnlyItsLinesCount)
{
    const qint64 art = conUnidad(7);
    linea(art, "2026-04-01", 1, "2", "10", 70);
    linea(art, "2026-04-02", 1, "5", "10", 71);
    linea(art, "2026-04-03", 1, "1.5", "10", 70, false); // counts with a company, moves no stock
    const TTotalesMovimientos t = construir(art, 70);
    EXPECT_EQ(saldos(), QStringList({ "-2", "-2" }));
    EXPECT_EQ(t.CantEgresos, I("3.5"));
}
