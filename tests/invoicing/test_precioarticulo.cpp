// The base price of a line from its article: list, surcharge, special list, percentage
// article, currencies and the branch's price decimals.

#include "invoicing/precioarticulo.h"
#include "tests/invoicing/importe_impresion.h"

#include <gtest/gtest.h>

namespace {

// Amounts are built from text, so a case such as 1.23456 never passes through a binary
// floating-point value.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// Both currency values start at 1, which makes conversion neutral until a case changes them.
TEntradaPrecioBase entrada(const char *precio, const char *recargo = "0")
{
    TEntradaPrecioBase e;
    e.PrecioOriginal = imp(precio);
    e.PorcRecargo = imp(recargo);
    e.ValorDivisaArticulo = imp("1");
    e.ValorDivisaComprobante = imp("1");
    return e;
}

TEST(PrecioArticuloTest, CadenaDePrecios)
{
    struct Caso
    {
        const char *nombre;
        TEntradaPrecioBase e;
        const char *precioBase;
        bool yaAplicoRecargo;
    };
    // push_back stores a copy of the entry, so the blocks below can go on changing the same e
    // without touching the cases already queued.
    std::vector<Caso> casos;
    casos.push_back({ "recargo del cliente", entrada("100", "10"), "110", true });
    {
        TEntradaPrecioBase e = entrada("100", "10");
        e.PrecioEspecial = imp("95");
        casos.push_back({ "lista especial reemplaza al recargo", e, "95", true });
        // The special price of 95 is still set here, but a purchase passes over it: 100 plus 10%
        // gives 110.
        e.EsCompra = true;
        casos.push_back({ "compra: sin lista especial", e, "110", true });
    }
    // The one case that returns the flag as false: with nothing to raise, the surcharge stays
    // pending.
    casos.push_back(
        { "precio 0: el recargo queda para el cálculo", entrada("0", "10"), "0", false });
    {
        TEntradaPrecioBase e = entrada("2.5");
        e.MismaDivisa = false;
        e.ValorDivisaArticulo = imp("1000");
        casos.push_back({ "dólares a pesos", e, "2500", true });
        // 1.23456 x 3 = 3.70368, which three decimals turn into 3.704.
        e.PrecioOriginal = imp("1.23456");
        e.ValorDivisaArticulo = imp("3");
        e.DecimalesPrecios = 3;
        casos.push_back({ "redondeo a los decimales de la sucursal", e, "3.704", true });
        // A zero divisor gives price 0 instead of a failed division.
        e.ValorDivisaComprobante = TImporte();
        casos.push_back({ "divisa del comprobante sin valor", e, "0", true });
    }
    {
        TEntradaPrecioBase e = entrada("2");
        e.EsCompra = true;
        e.UsaCotizacionEquivalente = true;
        // The line's rate wins over the article's currency value: 2 x 950 = 1900, not 2000.
        e.CotizacionRenglon = imp("950");
        e.MismaDivisa = false;
        e.ValorDivisaArticulo = imp("1000");
        casos.push_back({ "compra en divisa equivalente", e, "1900", true });
        e.CotizacionRenglon = TImporte();
        casos.push_back({ "cotización del renglón 0: sin conversión", e, "2", true });
    }
    {
        TEntradaPrecioBase e = entrada("80");
        // 10% of the voucher's net of 500 is 50; the article's own price of 80 plays no part.
        e.PorcentajeArticulo = imp("10");
        e.NetoComprobante = imp("500");
        casos.push_back({ "artículo porcentual", e, "50", true });
    }
    {
        TEntradaPrecioBase e = entrada("80", "10");
        e.NoFacturar = true;
        casos.push_back({ "descriptivo", e, "0", true });
    }
    {
        // Rounding half to even would give -0.12 here.
        TEntradaPrecioBase e = entrada("-0.125");
        casos.push_back({ "mitad alejándose de cero", e, "-0.13", true });
    }
    for (const Caso &c : casos) {
        const TPrecioBase r = CalcularPrecioBase(c.e);
        EXPECT_EQ(r.PrecioBase, imp(c.precioBase)) << c.nombre;
        EXPECT_EQ(r.YaAplicoRecargo, c.yaAplicoRecargo) << c.nombre;
    }
}

} // namespace
