/*
 * Stores seven sales lines that differ in branch, company, date or state, and checks that the
 * totals and the list query of a company's movements both keep the same two. The five lines that
 * must stay out are priced at 100, so that one slipping in would move the totals plainly. A last
 * call covers a range without lines.
 */
#include "articles/stock/movimientosempresa.h"
#include "tests/articles/formsarticulos_prueba.h"

using MovimientosEmpresaTest = FormsArticulosTest;

TEST_F(MovimientosEmpresaTest, OnlyLiveLinesOfTheCompanyBranchAndDatesCountInTheTotals)
{
    // Each line gets a Descuento of 10, which lets the checks below tell a discounted price from a
    // full one.
    const auto linea = [this](int sucursal, qint64 empresa, const char *fecha, int tipo, int estado,
                           const char *costo, const char *precio, const char *cotizacion,
                           const char *cantidad) {
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Empresa, Fecha, TipoComprobante, "
            "Estado, PrecioCosto, Precio, CotizacionDivisa, Cantidad, Descuento, DescuentoTotal, "
            "NroPtoVta, "
            "NroComprobante) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9, %10, 10, 0, '1', '1')")
                 .arg(kEntidad)
                 .arg(sucursal)
                 .arg(empresa)
                 .arg(QLatin1String(fecha))
                 .arg(tipo)
                 .arg(estado)
                 .arg(QLatin1String(costo), QLatin1String(precio), QLatin1String(cotizacion),
                     QLatin1String(cantidad)));
    };
    linea(1, 900, "2026-03-10", 1, 20, "4", "10", "2", "3"); // foreign currency: 10 × 2 × 3
    linea(1, 900, "2026-03-11", 1, 20, "1.5", "0.1", "1", "3");
    linea(1, 900, "2026-03-12", 1, 3, "100", "100", "1", "1"); // annulled
    linea(1, 900, "2026-03-12", 1, 22, "100", "100", "1", "1"); // deleted
    linea(2, 900, "2026-03-12", 1, 20, "100", "100", "1", "1"); // another branch
    linea(1, 901, "2026-03-12", 1, 20, "100", "100", "1", "1"); // another company
    linea(1, 900, "2026-04-01", 1, 20, "100", "100", "1", "1"); // after the range

    const auto t = TotalesMovimientosEmpresa(900, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // 10 × 2 × 3 plus 0.1 × 1 × 3: the discount is not taken off here.
    EXPECT_EQ(t.Precio.toString(2), QStringLiteral("60.30"));
    // The cost is multiplied by the quote as well: 4 × 2 × 3 plus 1.5 × 1 × 3.
    EXPECT_EQ(t.Costo.toString(2), QStringLiteral("28.50"));
    auto q = ConsultaDtMod(SQLMovimientosEmpresa());
    VincularMovimientosEmpresa(*q, 900, QDate(2026, 3, 1), QDate(2026, 3, 31));
    q->open();
    // The open query stands on its first record, the line of 10 March, so the price read next is
    // 10 × 3 less 10 percent.
    ASSERT_EQ(q->recordCount(), 2);
    // The list's price total applies the discount and not the quote.
    EXPECT_EQ(TImporte::Parse(q->fieldByName(QStringLiteral("PrecioTotal")).asDecimal())
                  .value_or(TImporte())
                  .toString(2),
        QStringLiteral("27.00"));

    // With no lines to add up, both totals must still be zero amounts.
    const auto vacio = TotalesMovimientosEmpresa(900, QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_EQ(vacio.Precio.toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(vacio.Costo.toString(2), QStringLiteral("0.00"));
}
