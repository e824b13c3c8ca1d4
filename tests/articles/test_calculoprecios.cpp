// Sale prices from cost and markup and the taxes around a net price, exact to the billionth.

#include "articles/calculoprecios.h"
#include "articles/movimientosarticulo.h"
#include "tests/support/msjguion.h"

#include <gtest/gtest.h>

namespace {

TImporte I(const char *texto)
{
    return TImporte::DesdeTexto(QString::fromLatin1(texto));
}

TImpuestosArticulo imp(const char *gravado, const char *iva, const char *fijo = "0", const char *porc = "0")
{
    return { I(gravado), I(iva), I(fijo), I(porc) };
}

} // namespace

TEST(CalculoPrecios, NetFromMarkupAndMarkupFromNet)
{
    EXPECT_EQ(NetoDeRecargo(I("80"), I("25")), I("100"));
    EXPECT_EQ(NetoDeRecargo(I("0"), I("40")), I("0")); // a zero cost gives zero prices
    EXPECT_EQ(RecargoDeNeto(I("80"), I("100")), I("25"));
    EXPECT_EQ(RecargoDeNeto(I("0"), I("100")), I("-100")); // a zero cost: the quotient is 0
    // Markups keep the quotient's decimals: 100 over 30 is 233.333333333 %.
    EXPECT_EQ(RecargoDeNeto(I("30"), I("100")), I("233.333333333"));
    EXPECT_EQ(NetoDeRecargo(I("30"), RecargoDeNeto(I("30"), I("100"))), I("100"));
}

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
        { "impuesto interno porcentual", imp("100", "21", "0", "10"), "100", "100", "21", "10", "131" },
        { "fijo y porcentaje a la vez", imp("100", "21", "5", "10"), "100", "100", "21", "0", "121" },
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

TEST(CalculoPrecios, PercentageRoutines)
{
    MsjGuion guion;
    EXPECT_EQ(PorcentajeDeConAviso(true, 200, 15), 30);
    EXPECT_EQ(IncrementarPorcentaje(true, 200, 15), 230);
    // An overflow gives 0 and the error box when asked for.
    const TImporte enorme = TImporte::DesdeCrudo(TImporte::TCrudo(1) << 120);
    EXPECT_EQ(PorcentajeDeConAviso(true, enorme, enorme), 0);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("El calculo es 0.") });
    EXPECT_EQ(PorcentajeDeConAviso(false, enorme, enorme), 0);
    EXPECT_EQ(guion.textos().size(), 1);
}

TEST(CalculoPrecios, HalvesRoundToEven)
{
    const std::pair<const char *, const char *> casos[] = { { "9.5", "10" }, { "10.5", "10" },
        { "11.5", "12" }, { "9.4", "9" }, { "9.6", "10" }, { "-2.5", "-2" }, { "-3.5", "-4" }, { "7", "7" } };
    for (const auto &[x, r] : casos)
        EXPECT_EQ(RedondearMitadPar(I(x)), I(r)) << x;
}
