// The totals of a draft by VAT rate and the amount of one other-tax row.

#include "invoicing/calculototales.h"
#include "tests/invoicing/importe_impresion.h"

#include <gtest/gtest.h>

namespace {

using importes::TDescuentoEnCadena;

TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// The defaults suit most tests here; the screen-amount cases pass a cdp of 1 so that cutting to
// the display decimals becomes visible. EsCompra is left for the purchase tests to set.
TContextoCalculo contexto(int cond = CondIVA::ConsumidorFinal, int cdp = 2)
{
    TContextoCalculo c;
    c.CodCondIVA = cond;
    c.CodCondIVAEntidad = CondIVA::ResponsableInscripto;
    c.CDP = cdp;
    // Indexed by rate id, whereas the Slots of the result start at id 1: rate 5 (21 %) is read
    // from Slots[4] and rate 9 from Slots[8].
    const char *porc[] = { "0", "0", "0", "0", "10.5", "21", "27", "0", "5", "2.5" };
    for (int i = 0; i < 10; ++i)
        c.PorcentajesIVA[size_t(i)] = imp(porc[i]);
    return c;
}

// A computed line of one unit: taxed net, VAT, rate.
TRenglonCalculo linea(const char *gravado, const char *iva, int tasa = 5, const char *ct = "1")
{
    TRenglonCalculo r;
    // CantTotal is the multiplier for the per-unit amounts; Cantidad only feeds the article count.
    // They are equal here, and the quantities test sets them apart.
    r.CantTotal = imp(ct);
    r.Cantidad = imp(ct);
    r.IdTasaIva = tasa;
    r.ImporteNetoGravadoBase = imp(gravado);
    // Equal to the taxed net, so these lines have no untaxed part.
    r.ImporteNetoTotalBase = imp(gravado);
    r.ImporteIVABase = imp(iva);
    return r;
}

// Takes the lines by value: CalcularTotales also writes into the lines, and the caller's stay as
// they were.
TTotalesComprobante totales(std::vector<TRenglonCalculo> lineas, const TContextoCalculo &c,
    const char *descuento = "", TCalculoOtrosTributos otros = {})
{
    const auto d = TDescuentoEnCadena::Leer(QString::fromLatin1(descuento));
    // An ASSERT cannot be used in a function that returns a value, so a chain that does not parse
    // is reported here and the totals go on without a discount.
    EXPECT_TRUE(d.has_value());
    return CalcularTotales(lineas, c, d.value_or(TDescuentoEnCadena()), otros);
}

TEST(CalculoTotales, SinRenglonesTodoEnCeroYLosOtrosTributosSobreCero)
{
    // Starts at a value other than the expected one, so the check for zero also proves that the
    // callback ran with no lines present.
    TImporte baseRecibida = 1;
    const TTotalesComprobante t
        = totales({}, contexto(), "", [&](const TImporte &b, const TImporte &) {
              baseRecibida = b;
              return TImporte();
          });
    EXPECT_EQ(baseRecibida, TImporte());
    EXPECT_EQ(t.TotalFinal, TImporte());
    EXPECT_EQ(t.NetoTotal, TImporte());
    for (const TSlotIVA &s : t.Slots)
        EXPECT_EQ(s.PorcIVA, TImporte());
}

TEST(CalculoTotales, VentaRedondeaCadaRenglonCompraTrunca)
{
    // Two sales lines of 10.004: 10.00 after the first, 20.00 after the second, never 20.01.
    TTotalesComprobante v = totales({ linea("10.004", "0"), linea("10.004", "0") }, contexto());
    EXPECT_EQ(v.NetoTotal, imp("20"));
    EXPECT_EQ(v.NetoTotalFinal, imp("20"));
    EXPECT_EQ(v.NetoGravado, imp("20.008")); // the taxed running net is not rounded
    // The base of the slot is rounded line by line, like the net total.
    EXPECT_EQ(v.Slots[4].BaseImpIVA, imp("20"));
    // Slot 9 (2.5 %) of a sale accumulates unrounded.
    TTotalesComprobante v9
        = totales({ linea("10.004", "0", 9), linea("10.004", "0", 9) }, contexto());
    EXPECT_EQ(v9.Slots[8].BaseImpIVA, imp("20.008"));
    EXPECT_EQ(v9.Slots[8].PorcIVA, imp("2.5"));

    // A purchase cuts: 10.019 is 10.01, and the cut is carried to the next line.
    TContextoCalculo compra = contexto(CondIVA::ResponsableInscripto);
    // Switches from rounding to cutting at two decimals.
    compra.EsCompra = true;
    TTotalesComprobante c1 = totales({ linea("10.019", "2.10399") }, compra);
    EXPECT_EQ(c1.NetoGravado, imp("10.01"));
    EXPECT_EQ(c1.Slots[4].BaseImpIVA, imp("10.01"));
    // 2.10399 is cut to 2.10.
    EXPECT_EQ(c1.Slots[4].ImporteIVA, imp("2.1"));
    TTotalesComprobante c2 = totales({ linea("10.019", "0"), linea("10.019", "0") }, compra);
    // 10.019 is cut to 10.01, then 10.01 + 10.019 = 20.029 is cut to 20.02. Cutting the plain sum,
    // 20.038, just once would give 20.03.
    EXPECT_EQ(c2.NetoGravado, imp("20.02"));
    TTotalesComprobante c9 = totales({ linea("10.019", "0", 9) }, compra);
    // Unlike in a sale, rate 9 gets no exception in a purchase and is cut too.
    EXPECT_EQ(c9.Slots[8].BaseImpIVA, imp("10.01"));
}

TEST(CalculoTotales, DescuentoGeneralEnCadenaYSlotsPorTasa)
{
    TTotalesComprobante t = totales(
        { linea("600", "126"), linea("200", "42"), linea("200", "21", 4) }, contexto(), "10+5");
    EXPECT_EQ(t.NetoTotal, imp("1000"));
    // The steps apply one after the other: 1000 x 0.9 x 0.95 = 855, not the 850 that a single 15 %
    // would give.
    EXPECT_EQ(t.NetoTotalFinal, imp("855"));
    EXPECT_EQ(t.ImporteDescuentoSinIVA, imp("145"));
    EXPECT_EQ(t.ImporteIVA, imp("189"));
    EXPECT_EQ(t.ImporteIVAFinal, imp("161.6")); // 189 x 0.9 x 0.95 = 161.595
    EXPECT_EQ(t.Slots[4].PorcIVA, imp("21"));
    // Both 21 % lines share the slot: (600 + 200) x 0.855 = 684, and their VAT is (126 + 42) x
    // 0.855 = 143.64.
    EXPECT_EQ(t.Slots[4].BaseImpIVA, imp("684"));
    EXPECT_EQ(t.Slots[4].ImporteIVA, imp("143.64"));
    EXPECT_EQ(t.Slots[3].PorcIVA, imp("10.5"));
    EXPECT_EQ(t.Slots[3].BaseImpIVA, imp("171"));
    // Every slot except 3 and 4, the two in use; a rate that no line uses keeps even its
    // percentage at zero. The message prints n + 1, which is the rate id.
    for (int n : { 0, 1, 2, 5, 6, 7, 8 }) {
        EXPECT_EQ(t.Slots[size_t(n)].PorcIVA, TImporte()) << n + 1;
        EXPECT_EQ(t.Slots[size_t(n)].BaseImpIVA, TImporte()) << n + 1;
    }
    // Discounted net plus the already rounded VAT, 855 + 161.6.
    EXPECT_EQ(t.TotalFinal, imp("1016.6"));
}

TEST(CalculoTotales, DescuentoConImpuestosCuentaLosInternosAntesDelDescuento)
{
    TRenglonCalculo r = linea("100", "21");
    r.ImporteImpInternoPorcBase = 10;
    r.ImporteImpInternoFijoBase = 5;
    TTotalesComprobante t = totales({ r }, contexto(), "10");
    EXPECT_EQ(t.ImporteImpInternoPorc, imp("10"));
    EXPECT_EQ(t.ImporteImpInternoPorcFinal, imp("9"));
    EXPECT_EQ(t.ImporteImpInternoTotal, imp("15"));
    // Only the percentage part is discounted: 10 becomes 9 and the fixed 5 stays whole.
    EXPECT_EQ(t.ImporteImpInternoTotalFinal, imp("14"));
    // (100 + 15 + 21) - (90 + 14 + 18.9)
    EXPECT_EQ(t.ImporteDescuentoConIVA, imp("13.1"));
    EXPECT_EQ(t.ImporteDescuentoFRM, imp("13.1")); // a consumer sees the discount with taxes
    EXPECT_EQ(t.TotalIVAIncluidoFinal, imp("113.9")); // net, VAT and the fixed tax
}

TEST(CalculoTotales, CuatroCasosDeMontosEnPantalla)
{
    struct Caso
    {
        const char *nombre;
        int cond;
        int condEntidad;
        bool compra;
        // Expected amounts for a net of 100.05 and VAT of 21.01. The screen and final columns are
        // separate: a consumer sees 0 of VAT on screen while 21.01 remains in the final VAT.
        const char *totalPantalla, *subTotalPantalla, *ivaPantalla, *totalFinal, *ivaFinal,
            *subTotal1;
    };
    // With one decimal, cutting and rounding part ways: 121.06 is cut to 121 where rounding would
    // give 121.1, and 100.05 to 100 instead of 100.1. In the purchase row the cut net plus the VAT
    // gives 100 + 21.01 = 121.01.
    const Caso casos[] = {
        { "consumidor final", 1, 2, false, "121.06", "121.06", "0", "121.06", "21.01", "121.06" },
        { "no categorizado, como consumidor", 9, 2, false, "121.06", "121.06", "0", "121.06",
            "21.01", "121.06" },
        { "sólo CUIT, como consumidor", 127, 2, false, "121.06", "121.06", "0", "121.06", "21.01",
            "121.06" },
        { "responsable inscripto", 2, 2, false, "121.06", "100.05", "21.01", "121.06", "21.01",
            "100.05" },
        { "inscripto de una entidad monotributista", 2, 7, false, "121.06", "121.06", "0", "121.06",
            "21.01", "121.06" },
        { "no inscripto: total cortado a CDP", 3, 2, false, "121", "100", "21", "121", "21.01",
            "100" },
        { "exterior: sin IVA", 6, 2, false, "121", "0", "0", "121.06", "0", "100" },
        { "compra a monotributista: neto cortado", 7, 2, true, "121", "121.01", "0", "121.01", "0",
            "100" },
    };
    for (const Caso &k : casos) {
        TContextoCalculo c = contexto(k.cond, 1);
        c.CodCondIVAEntidad = k.condEntidad;
        c.EsCompra = k.compra;
        // The line carries its VAT in every row, even those expecting a final VAT of 0, so
        // dropping it is the work of CalcularTotales.
        TRenglonCalculo r = linea("100.05", "21.01");
        const TTotalesComprobante t = totales({ r }, c);
        EXPECT_EQ(t.TotalPantalla, imp(k.totalPantalla)) << k.nombre;
        EXPECT_EQ(t.SubTotalPantalla, imp(k.subTotalPantalla)) << k.nombre;
        EXPECT_EQ(t.IVAPantalla, imp(k.ivaPantalla)) << k.nombre;
        EXPECT_EQ(t.TotalFinal, imp(k.totalFinal)) << k.nombre;
        EXPECT_EQ(t.ImporteIVAFinal, imp(k.ivaFinal)) << k.nombre;
        EXPECT_EQ(t.SubTotal1FRM, imp(k.subTotal1)) << k.nombre;
    }
}

TEST(CalculoTotales, CantidadesComisionMargenYPercepciones)
{
    TRenglonCalculo r = linea("10", "2.1", 5, "12");
    // Deliberately different from the CantTotal of 12 (4 x 3 pieces), so a mix-up of the two shows
    // in the results.
    r.Cantidad = 4;
    r.Piezas = 3;
    r.Peso = imp("0.5");
    r.Volumen = imp("0.25");
    r.ImporteComisionVendedor = imp("0.5");
    r.ImportePantallaunitario = imp("12.345");
    r.CostoPantallaunitario = 10;
    TImporte baseOtros;
    const TTotalesComprobante t
        = totales({ r }, contexto(), "", [&](const TImporte &b, const TImporte &) {
              baseOtros = b;
              return imp("3.6");
          });
    EXPECT_EQ(t.CantArticulos, TImporte(4));
    EXPECT_EQ(t.Piezas, TImporte(3));
    // Weight, volume and commission are per unit and multiply by CantTotal: 0.5 x 12 = 6.
    EXPECT_EQ(t.Peso, TImporte(6));
    EXPECT_EQ(t.Volumen, TImporte(3));
    EXPECT_EQ(t.ImporteComisionVendedor, TImporte(6));
    // Worked back from the amounts: 6 of commission over a net of 120 is 5 %.
    EXPECT_EQ(t.PorcComisionVendedorCalculada, TImporte(5));
    // The callback receives the net of the whole line, 10 x 12, before VAT.
    EXPECT_EQ(baseOtros, TImporte(120));
    EXPECT_EQ(t.ImportePercepcionesTotal, imp("3.6"));
    EXPECT_EQ(t.TotalFinal, imp("148.8")); // 120 + 25.2 + 3.6
    EXPECT_EQ(r.ImportePantalla, TImporte()); // the caller's copy is untouched
    std::vector<TRenglonCalculo> lineas { r };
    // Called directly instead of through totales(), because the amounts written into the lines are
    // what is checked next.
    CalcularTotales(lineas, contexto(), TDescuentoEnCadena(), {});
    EXPECT_EQ(lineas[0].ImportePantalla, imp("148.14")); // 12.345 x 12 cut to 2 decimals
    EXPECT_EQ(lineas[0].GananciaPantallaunitario, imp("2.345"));
    // Line total less cost: 148.14 - 10 x 12.
    EXPECT_EQ(lineas[0].GananciaPantallaTotal, imp("28.14"));

    // Purchases never compute perceptions.
    TContextoCalculo compra = contexto();
    compra.EsCompra = true;
    bool llamado = false;
    totales({ r }, compra, "", [&](const TImporte &, const TImporte &) {
        llamado = true;
        return TImporte();
    });
    EXPECT_FALSE(llamado);
}

TEST(CalculoTotales, OtroTributoMinimoEImpuestoInterno)
{
    const auto r = CalcularOtroTributo(imp("10000"), imp("3"), TImporte(), false, TImporte());
    // The result is optional; stop here if it is empty, since the next lines dereference it.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BaseImp, imp("10000"));
    EXPECT_EQ(r->Importe, imp("300"));
    EXPECT_FALSE(CalcularOtroTributo(imp("499.99"), imp("3"), imp("500"), false, TImporte()));
    // The minimum is inclusive: a base of exactly 500 is charged, while 499.99 above yields no row
    // at all.
    EXPECT_TRUE(CalcularOtroTributo(imp("500"), imp("3"), imp("500"), false, TImporte()));
    const auto ii = CalcularOtroTributo(imp("1000"), imp("3"), TImporte(), true, imp("80"));
    ASSERT_TRUE(ii);
    // For internal tax the amount is given and the percentage follows from it, 80 / 1000 = 8 %;
    // the 3 passed in is not used.
    EXPECT_EQ(ii->Porc, imp("8"));
    EXPECT_EQ(ii->Importe, imp("80"));
    const auto ceroBase = CalcularOtroTributo(TImporte(), imp("3"), TImporte(), true, imp("80"));
    ASSERT_TRUE(ceroBase);
    // With a base of zero there is nothing to divide by, so the percentage is 0, yet the row still
    // exists.
    EXPECT_EQ(ceroBase->Porc, TImporte());
}

TEST(CalculoTotales, DescuentoEnCadenaInvalidoSeRechaza)
{
    QString error;
    // One bad step rejects the whole chain; the valid 10 is not applied on its own.
    EXPECT_FALSE(TDescuentoEnCadena::Leer(QStringLiteral("10+x"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Spaces, a decimal comma and a trailing plus are accepted.
    EXPECT_TRUE(TDescuentoEnCadena::Leer(QStringLiteral(" 10 + 2,5 +")));
    // 1000 x 0.9 = 900, then 900 x 0.975 = 877.5.
    EXPECT_EQ(
        TDescuentoEnCadena::Leer(QStringLiteral("10+2,5"))->Aplicar(TImporte(1000)), imp("877.5"));
}

} // namespace
