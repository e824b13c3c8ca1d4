// The taxes around a net price and the final price of the lists, exact to the billionth.

#include "articles/precios/calculoprecios.h"

#include <gtest/gtest.h>

namespace {

TImporte I(const char *texto)
{
    return TImporte::DesdeTexto(QString::fromLatin1(texto));
}

TImpuestosArticulo imp(
    const char *gravado, const char *iva, const char *fijo = "0", const char *porc = "0")
{
    return { I(gravado), I(iva), I(fijo), I(porc) };
}

} // namespace

TEST(CalculoPrecios, FinalPriceByTaxCase)
{
    struct Caso
    {
        const char *nombre;
        TImpuestosArticulo imp;
        const char *neto, *gravado, *iva, *interno, *final;
    };
    const Caso casos[] = {
        { "IVA pleno", imp("100", "21"), "100", "100", "21", "0", "121" },
        // Half the price bears VAT: the untaxed half still belongs to the price.
        { "IVA sobre la mitad", imp("50", "21"), "100", "50", "10.5", "0", "110.5" },
        { "impuesto interno fijo", imp("100", "21", "5"), "100", "100", "21", "5", "126" },
        { "impuesto interno porcentual", imp("100", "21", "0", "10"), "100", "100", "21", "10",
            "131" },
        { "fijo y porcentaje a la vez", imp("100", "21", "5", "10"), "100", "100", "21", "0",
            "121" },
        { "valores negativos", imp("100", "21", "-5", "0"), "100", "100", "21", "0", "121" },
        { "exento", imp("0", "21"), "100", "0", "0", "0", "100" },
    };
    for (const Caso &c : casos) {
        const TPrecioCalculado r = CalcularDesdeNeto(I(c.neto), c.imp);
        EXPECT_EQ(r.Gravado, I(c.gravado)) << c.nombre;
        EXPECT_EQ(r.Iva, I(c.iva)) << c.nombre;
        EXPECT_EQ(r.ImpInterno, I(c.interno)) << c.nombre;
        EXPECT_EQ(r.Final, I(c.final)) << c.nombre;
        EXPECT_GE(r.Final, r.Neto) << c.nombre;
    }
}

TEST(CalculoPrecios, FinalPriceEnteredGivesBackTheNet)
{
    // Full VAT: 121 gives back 100.
    EXPECT_EQ(CalcularDesdeFinal(I("121"), imp("100", "21")).Neto, I("100"));
    // Half taxed: the net price, not its taxed share, comes back from 110.5.
    const TPrecioCalculado mitad = CalcularDesdeFinal(I("110.5"), imp("50", "21"));
    EXPECT_EQ(mitad.Neto, I("100"));
    EXPECT_EQ(mitad.Gravado, I("50"));
    // A fixed internal tax is taken off before dividing by (1 + VAT/100).
    EXPECT_EQ(CalcularDesdeFinal(I("126"), imp("100", "21", "5")).Neto, I("100"));
    // Both set: the fixed amount is taken off and the result divided by (1 + (p + v)/100),
    // although the forward computation adds no internal tax.
    EXPECT_EQ(CalcularDesdeFinal(I("136"), imp("100", "21", "5", "10")).Neto, I("100"));
}

TEST(CalculoPrecios, ListFinalPriceAndSqlExpressionAgree)
{
    EXPECT_EQ(PrecioFinalConIva(I("100"), I("100"), I("21")), I("121"));
    EXPECT_EQ(PrecioFinalConIva(I("100"), I("50"), I("21")), I("110.5"));
    EXPECT_EQ(ExpresionPrecioFinalSQL(QStringLiteral("A.PrecioVenta1"), QStringLiteral("A.")),
        QStringLiteral("(A.PrecioVenta1 * (1 + IFNULL(A.GravadoIVA, 100) / 100 * "
                       "IFNULL(GetPorcTasaIVA(A.Id_TasaIVA), 0) / 100))"));
}
