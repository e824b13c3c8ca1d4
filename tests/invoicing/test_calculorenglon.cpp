// The arithmetic of one draft line, as a table of cases.

#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/calculorenglon.h"
#include "tests/invoicing/importe_impresion.h"

#include <gtest/gtest.h>

namespace {

// Amounts are written as text, so a value such as 82.64 reaches TImporte without a double literal
// in between.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// Baseline for the table: a final consumer buying from a registered entity, with two decimals and
// no surcharge pending. Cases change a copy of it, so a new default here shifts the expected
// numbers of every row that does not override it.
TContextoCalculo contexto()
{
    TContextoCalculo c;
    c.CodCondIVA = CondIVA::ConsumidorFinal;
    c.CodCondIVAEntidad = CondIVA::ResponsableInscripto;
    c.Tipo = 1;
    // With the flag set, a PorcRecargo in the context leaves the price alone; the surcharge case
    // has to clear it to see 100 become 110.
    c.YaAplicoRecargo = true;
    c.CDP = 2;
    // The position is the IdTasaIva of the line: 4 gives 10.5 %, 5 gives 21 % and 9 gives 2.5 %.
    // Reordering the entries changes the rate behind each case.
    const char *porc[] = { "0", "0", "0", "0", "10.5", "21", "27", "0", "5", "2.5" };
    for (int i = 0; i < 10; ++i)
        c.PorcentajesIVA[size_t(i)] = imp(porc[i]);
    return c;
}

// The defaults give one piece, fully taxed at 21 %. A gravado of "50" taxes half the net: 1105 /
// (1 + 0.21 x 0.5) = 1000, of which 500 is taxed and yields 105 of VAT.
TRenglonCalculo renglon(const char *cantidad, int tasa = 5, const char *gravado = "100")
{
    TRenglonCalculo r;
    r.Cantidad = imp(cantidad);
    r.Piezas = 1;
    r.IdTasaIva = tasa;
    r.PorcGravadoIVA = imp(gravado);
    return r;
}

// One row holds the inputs of CalcularRenglon and the results expected from it. Amounts stay as
// text until the loop converts them, and the initialisers are positional, so a new field must be
// added at the same place in every row.
struct Caso
{
    const char *nombre;
    TRenglonCalculo r;
    TContextoCalculo c;
    // Whether precio already contains VAT: 1210 splits into 1000 + 210 when true, and is itself
    // the net, with 254.1 of VAT on top, when false.
    bool conIVA;
    // Affects the shown prices only: with the same 1210 including VAT, the bases stay 1000 and 210
    // while the grid shows 1210 or 1000.
    bool mostrarConIVA;
    const char *precio;
    // Expected per-unit bases and shown prices.
    const char *neto, *gravado, *noGravado, *iva, *internos, *descontables;
    // Unit price before the line discount, unit price after it, and the line total. With 10 % off
    // 100 they are 100, 90 and 90, while the bases above stay undiscounted.
    const char *unitarioSD, *unitario, *pantalla;
};

TEST(CalculoRenglon, TablaDeCasos)
{
    const TContextoCalculo base = contexto();
    // Works on a copy of base, so a change made for one row cannot leak into the next.
    const auto con = [&](auto cambio) {
        TContextoCalculo c = base;
        cambio(c);
        return c;
    };
    const auto r = [](const char *cantidad, auto cambio, int tasa = 5, const char *grav = "100") {
        TRenglonCalculo x = renglon(cantidad, tasa, grav);
        cambio(x);
        return x;
    };

    // Where the price includes taxes, they are taken out backwards. For 100 at 21 % the net is 100
    // / 1.21 = 82.64 and the VAT is the remainder, 17.36; multiplying 82.64 by 0.21 would give
    // 17.35 and the parts would no longer add up to 100. A fixed internal tax comes off first: 131
    // - 10 = 121, then 121 / 1.21 = 100.
    const Caso casos[] = {
        { "con IVA incluido 21%", renglon("1"), base, true, true, "1210", //
            "1000", "1000", "0", "210", "0", "210", "1210", "1210", "1210" },
        { "con IVA, la grilla sin IVA", renglon("1"), base, true, false, "1210", //
            "1000", "1000", "0", "210", "0", "210", "1000", "1000", "1000" },
        { "sin IVA en el precio", renglon("1"), base, false, false, "1210", //
            "1210", "1210", "0", "254.1", "0", "254.1", "1210", "1210", "1210" },
        { "el IVA absorbe el redondeo del neto", renglon("1"), base, true, true, "100", //
            "82.64", "82.64", "0", "17.36", "0", "17.36", "100", "100", "100" },
        { "gravado en parte (50%)", renglon("1", 5, "50"), base, true, true, "1105", //
            "1000", "500", "500", "105", "0", "105", "1105", "1105", "1105" },
        { "tasa no gravada", renglon("1", 1), base, true, true, "1210", //
            "1210", "0", "1210", "0", "0", "0", "1210", "1210", "1210" },
        { "letra E", renglon("1"), con([](auto &c) { c.TipoLetraE = true; }), true, true, "1210",
            "1210", "0", "1210", "0", "0", "0", "1210", "1210", "1210" },
        { "cliente del exterior (6)", renglon("1"),
            con([](auto &c) { c.CodCondIVA = CondIVA::ResponsableInscriptoExportacion; }), true,
            true, "1210", "1210", "1210", "0", "0", "0", "0", "1210", "1210", "1210" },
        { "exento por ley (8)", renglon("1"), con([](auto &c) { c.CodCondIVA = 8; }), true, true,
            "1210", "1210", "1210", "0", "0", "0", "0", "1210", "1210", "1210" },
        { "compra a un monotributista", renglon("1"), con([](auto &c) {
             c.CodCondIVA = CondIVA::Monotributo;
             // This flag decides the case: as a purchase the whole 1210 is untaxed net, while the
             // next row, a sale to the same condition, splits it into 1000 + 210.
             c.EsCompra = true;
         }),
            true, true, "1210", "1210", "0", "1210", "0", "0", "0", "1210", "1210", "1210" },
        { "venta a un monotributista sí lleva IVA", renglon("1"),
            con([](auto &c) { c.CodCondIVA = CondIVA::Monotributo; }), true, true, "1210", //
            "1000", "1000", "0", "210", "0", "210", "1210", "1210", "1210" },
        { "impuesto interno fijo por unidad",
            r("2", [](auto &x) { x.ImporteImpInternoFijoBase = 10; }), base, true, true, "131",
            "100", "100", "0", "21", "10", "21", "131", "131", "262" },
        // gross = N (1 + 0.21 + 0.10): the percentage tax divides the net, never adds to it.
        { "impuesto interno por porcentaje", r("1", [](auto &x) { x.PorcImpuestoInterno = 10; }),
            base, true, true, "1310", "1000", "1000", "0", "210", "100", "310", "1310", "1310",
            "1310" },
        { "interno por porcentaje sin IVA en el precio",
            r("1", [](auto &x) { x.PorcImpuestoInterno = 10; }), base, false, true, "1000", "1000",
            "1000", "0", "210", "100", "310", "1310", "1310", "1310" },
        { "piezas: 3 por 2", r("3", [](auto &x) { x.Piezas = 2; }),
            con([](auto &c) { c.MultPiezas = true; }), false, false, "10", //
            "10", "10", "0", "2.1", "0", "2.1", "10", "10", "60" },
        { "cantidad 0", renglon("0"), base, true, true, "1210", //
            "0", "0", "0", "0", "0", "0", "0", "0", "0" },
        { "descuento de renglón 10%", r("1", [](auto &x) { x.PorcDescuento = 10; }), base, false,
            false, "100", "100", "100", "0", "21", "0", "21", "100", "90", "90" },
        { "recargo general que aún no entró", renglon("1"), con([](auto &c) {
             c.PorcRecargo = 10;
             // The 10 % enters the price before the bases are computed: 100 becomes 110 and the
             // VAT 23.1. The next row leaves the flag set and stays at 100.
             c.YaAplicoRecargo = false;
         }),
            false, false, "100", "110", "110", "0", "23.1", "0", "23.1", "110", "110", "110" },
        { "recargo general ya aplicado", renglon("1"), con([](auto &c) { c.PorcRecargo = 10; }),
            false, false, "100", //
            "100", "100", "0", "21", "0", "21", "100", "100", "100" },
        { "tasa 2,5%", renglon("4", 9), base, true, true, "102.5", //
            "100", "100", "0", "2.5", "0", "2.5", "102.5", "102.5", "410" },
    };
    for (const Caso &k : casos) {
        // CalcularRenglon writes its results into the line it receives, so each row works on a
        // copy of the constant case.
        TRenglonCalculo x = k.r;
        // A failed ASSERT leaves the test at once and the remaining rows do not run; the EXPECTs
        // below let the loop go on, and the row name tells which one failed.
        ASSERT_TRUE(CalcularRenglon(x, k.c, k.conIVA, k.mostrarConIVA, imp(k.precio))) << k.nombre;
        EXPECT_EQ(x.ImporteNetoTotalBase, imp(k.neto)) << k.nombre;
        EXPECT_EQ(x.ImporteNetoGravadoBase, imp(k.gravado)) << k.nombre;
        EXPECT_EQ(x.ImporteNetoNoGravadoBase, imp(k.noGravado)) << k.nombre;
        EXPECT_EQ(x.ImporteIVABase, imp(k.iva)) << k.nombre;
        EXPECT_EQ(x.ImporteImpInternoTotalBase, imp(k.internos)) << k.nombre;
        // VAT plus the percentage internal tax, 210 + 100 = 310. The fixed tax stays out: with 10
        // fixed and 21 of VAT this is 21.
        EXPECT_EQ(x.ImporteImpuestosDescontablesBase, imp(k.descontables)) << k.nombre;
        EXPECT_EQ(x.ImportePantallaunitarioSD, imp(k.unitarioSD)) << k.nombre;
        EXPECT_EQ(x.ImportePantallaunitario, imp(k.unitario)) << k.nombre;
        // Unit price times quantity, and times pieces when MultPiezas is set: 10 x 3 x 2 = 60.
        EXPECT_EQ(x.ImportePantalla, imp(k.pantalla)) << k.nombre;
        EXPECT_EQ(x.ImporteIVARNIBase, TImporte()) << k.nombre;
        // The 1 is the context's Tipo; renglon() does not set one.
        EXPECT_EQ(x.Tipo, 1) << k.nombre;
    }
}

TEST(CalculoRenglon, DescuentoNoTocaElInternoFijoYColumnasDeImpresion)
{
    TContextoCalculo c = contexto();
    TRenglonCalculo x = renglon("2");
    x.PorcDescuento = 10;
    x.ImporteImpInternoFijoBase = 5;
    ASSERT_TRUE(CalcularRenglon(x, c, false, true, 100));
    // Net after the discount, 100 less 10 %, with neither VAT nor the fixed tax.
    EXPECT_EQ(x.TotalSinImpuestoIncluidoFinal, TImporte(90));
    // (100 + 21) less 10 %, then the fixed 5 undiscounted.
    EXPECT_EQ(x.TotalImpuestoIncluidoFinal, imp("113.9"));
    EXPECT_EQ(x.ImportePantallaunitario, imp("113.9"));
    // Undiscounted: 100 + 21 + 5.
    EXPECT_EQ(x.ImportePantallaunitarioSD, TImporte(126));
    EXPECT_EQ(x.TotalImpuestoIncluido, TImporte(126));
    // Consumer: print columns with taxes.
    EXPECT_EQ(x.TotalCDescFRM, imp("113.9"));
    EXPECT_EQ(x.TotalxCantCDescFRM, imp("227.8"));
    EXPECT_EQ(x.TotalxCantSDescFRM, TImporte(252));
    // This is 10 % of 126, with the fixed 5 inside the base, so it is not the 12.1 between 126 and
    // 113.9.
    EXPECT_EQ(x.TotalImpDescFRM, imp("12.6"));
    EXPECT_EQ(x.TotalxCantImpDescFRM, imp("25.2"));
    EXPECT_EQ(x.TotalxCantNetoGravadoCDescFRM, TImporte(180));

    // A registered responsible of an entity that is not a small taxpayer: without taxes, and the
    // undiscounted total is quantity times the undiscounted price.
    c.CodCondIVA = CondIVA::ResponsableInscripto;
    // A fresh line, because x already carries the results of the first calculation.
    TRenglonCalculo y = renglon("2");
    y.PorcDescuento = 10;
    ASSERT_TRUE(CalcularRenglon(y, c, false, false, 100));
    EXPECT_EQ(y.TotalCDescFRM, TImporte(90));
    EXPECT_EQ(y.TotalSDescFRM, TImporte(100));
    EXPECT_EQ(y.TotalxCantCDescFRM, TImporte(180));
    EXPECT_EQ(y.TotalxCantSDescFRM, TImporte(200));
    EXPECT_EQ(y.TotalxCantImpDescFRM, TImporte(20));
    // The same customer of a small-taxpayer entity sees taxes included.
    c.CodCondIVAEntidad = CondIVA::Monotributo;
    TRenglonCalculo z = renglon("2");
    ASSERT_TRUE(CalcularRenglon(z, c, false, false, 100));
    // Tax is included although mostrarConIVA is false: the print columns follow the conditions of
    // customer and entity, not that flag.
    EXPECT_EQ(z.TotalCDescFRM, TImporte(121));
}

TEST(CalculoRenglon, ImportesDePantallaCostoGananciaComisionYPendiente)
{
    TContextoCalculo c = contexto();
    c.PorcComisionVendedor = 5;
    c.Tipo = 6; // an order keeps its pending quantity
    TRenglonCalculo x = renglon("3");
    x.ImportePantallaunitario = 50;
    x.CostoPantallaunitario = 30;
    x.CostoNoGravado = 2;
    x.CostoPantallaTotal = 60; // the cost total before this calculation
    ASSERT_TRUE(CalcularRenglon(x, c, false, false, 50));
    // Margin from the shown total (3 x 50) and the old cost total, taken before recomputing it.
    EXPECT_EQ(x.GananciaPantallaTotal, TImporte(90));
    // Recomputed as (30 + 2) x 3: the untaxed cost is added to the unit cost before multiplying.
    EXPECT_EQ(x.CostoPantallaTotal, TImporte(96));
    // Commission is per unit, 5 % of 50; the totals multiply it by the quantity later.
    EXPECT_EQ(x.ImporteComisionVendedor, imp("2.5"));
    ASSERT_TRUE(x.FijaPendiente);
    EXPECT_EQ(x.Pendiente, TImporte(3));

    // A typed line total with no unit price gives the unit price.
    TRenglonCalculo y = renglon("3");
    y.ImportePantalla = 300;
    c.Tipo = 1;
    ASSERT_TRUE(CalcularRenglon(y, c, false, false, 100));
    EXPECT_FALSE(y.FijaPendiente);
    // The typed 300 less a cost total that this line never received.
    EXPECT_EQ(y.GananciaPantallaTotal, TImporte(300));

    // Stock movements compute nothing.
    c.EsMovIntStk = true;
    TRenglonCalculo z = renglon("3");
    // False means that nothing was calculated, so a caller must not read the results; CantTotal
    // below is still zero despite the quantity of 3.
    EXPECT_FALSE(CalcularRenglon(z, c, false, false, 100));
    EXPECT_EQ(z.CantTotal, TImporte());
}

// Only the pending-quantity types carry a pending column; a code past a byte is none of them.
TEST(CalculoRenglon, TiposConPendiente)
{
    // Narrowing the code to a byte before comparing would turn Remito + 256 back into Remito, and
    // the last row would fail.
    const std::pair<int, bool> casos[]
        = { { TipoCmp::NotaPedido, true }, { TipoCmp::OrdenCompra, true },
              { TipoCmp::Presupuesto, true }, { TipoCmp::Remito, true }, { TipoCmp::Invoice, true },
              { TipoCmp::PresupuestoCompra, true }, { TipoCmp::OrdenTrabajo, true },
              { TipoCmp::FacturaA, false }, { TipoCmp::NotaCreditoB, false }, { 0, false },
              { -1, false }, { TipoCmp::Remito + 256, false } };
    for (const auto &[tipo, esperado] : casos)
        EXPECT_EQ(TipoConPendiente(tipo), esperado) << tipo;
}

} // namespace
