// The exact percentage, division and rounding rules of amounts: each case is where a rule
// differs from its neighbours (a half, a sign, a zero divisor, a count out of range).

#include "foundation/importesreglas.h"

#include <functional>
#include <gtest/gtest.h>

using importes::DividirSeguro;
using importes::MasPorcentaje;
using importes::MensajeDescuentoInvalido;
using importes::PorcentajeDeAumento;
using importes::Redondear2;
using importes::RedondearDecimales;
using importes::RedondearMitadPar;
using importes::RestarPorcentaje;
using importes::SumarPorcentaje;
using importes::TDescuentoEnCadena;
using importes::TruncarDecimales;

namespace {

// Strict reader for literals, which throws on text that is not an amount. Latin-1 is enough
// because the amounts are plain ASCII.
TImporte I(const char *texto)
{
    return TImporte::DesdeTexto(QString::fromLatin1(texto));
}

// One row of a rule table: a label, a calculation still to be run and the amount it must give.
struct Caso
{
    // Printed when the row fails, as the calculation itself cannot be shown.
    const char *regla;
    // Kept as a function so that it runs inside the loop, next to its label, and not while the
    // table is being built.
    std::function<TImporte()> calculo;
    const char *esperado;
};

} // namespace

// Covers the percentage rules and the division that tolerates a zero divisor, mostly at ties and
// at zero.
TEST(ImportesReglas, PercentagesAndSafeDivision)
{
    // PorcentajeDeAumento from a zero base returns -100 instead of dividing, the same figure as a
    // fall to nothing, so callers cannot tell the two apart by the result. DividirSeguro likewise
    // answers 0 for a zero divisor, where Entre throws. In "ida y vuelta" 233.333333333 % of 30 is
    // 69.9999999999, which rounds to 70 and restores the 100.
    const Caso casos[] = {
        { "sumar 21 %", [] { return SumarPorcentaje(I("100"), I("21")); }, "121" },
        { "sumar a un negativo", [] { return SumarPorcentaje(I("-10"), I("10")); }, "-11" },
        // The whole product rounds once: 0.000000001 x 0.5 is a half, away from zero.
        { "sumar, mitad del producto", [] { return SumarPorcentaje(I("0.000000001"), I("-50")); },
            "0.000000001" },
        { "restar 10 %", [] { return RestarPorcentaje(I("200"), I("10")); }, "180" },
        { "restar, mitad", [] { return RestarPorcentaje(I("0.000000003"), I("50")); },
            "0.000000002" },
        { "restar 100 %", [] { return RestarPorcentaje(I("200"), I("100")); }, "0" },
        { "recargo sobre costo", [] { return MasPorcentaje(I("80"), I("25")); }, "100" },
        { "recargo sobre costo cero", [] { return MasPorcentaje(I("0"), I("40")); }, "0" },
        // Only the added share rounds: -0.0000000005 goes to -0.000000001, where SumarPorcentaje
        // rounds the whole 0.0000000005 up.
        { "recargo, mitad negativa", [] { return MasPorcentaje(I("0.000000001"), I("-50")); },
            "0" },
        { "aumento de 80 a 100", [] { return PorcentajeDeAumento(I("80"), I("100")); }, "25" },
        { "aumento desde cero", [] { return PorcentajeDeAumento(I("0"), I("100")); }, "-100" },
        { "aumento periódico", [] { return PorcentajeDeAumento(I("30"), I("100")); },
            "233.333333333" },
        { "baja periódica", [] { return PorcentajeDeAumento(I("30"), I("10")); }, "-66.666666667" },
        { "ida y vuelta",
            [] { return MasPorcentaje(I("30"), PorcentajeDeAumento(I("30"), I("100"))); }, "100" },
        { "dividir por cero", [] { return DividirSeguro(I("10"), I("0")); }, "0" },
        { "dividir exacto", [] { return DividirSeguro(I("10"), I("4")); }, "2.5" },
        { "dividir periódico", [] { return DividirSeguro(I("2"), I("3")); }, "0.666666667" },
        { "dividir periódico negativo", [] { return DividirSeguro(I("-2"), I("3")); },
            "-0.666666667" },
    };
    // Compares amounts, not text, so "2.5" and "2.50" would count as equal. EXPECT lets the
    // remaining rules run after a failure.
    for (const Caso &c : casos)
        EXPECT_EQ(c.calculo(), I(c.esperado)) << c.regla;
}

// Sets the three ways of reducing decimals side by side; they differ at ties and in how they treat
// a count out of range.
TEST(ImportesReglas, RoundingAndCuttingToACount)
{
    // RedondearDecimales does not clamp its count: 0, 1 and 10 all act as 2, so 2.346 at 1 gives
    // 2.35 and not 2.3. TruncarDecimales does honour 0, takes -1 as 0 and at 12 leaves the value
    // whole. RedondearMitadPar sends only exact ties to the even neighbour: 9.5 and 10.5 both give
    // 10, -2.5 gives -2 and -3.5 gives -4.
    const Caso casos[] = {
        { "mitad a 2", [] { return RedondearDecimales(2, I("2.345")); }, "2.35" },
        { "mitad negativa a 2", [] { return RedondearDecimales(2, I("-2.345")); }, "-2.35" },
        { "1 cuenta como 2", [] { return RedondearDecimales(1, I("2.346")); }, "2.35" },
        { "0 cuenta como 2", [] { return RedondearDecimales(0, I("2.5")); }, "2.5" },
        { "10 cuenta como 2", [] { return RedondearDecimales(10, I("1.23456")); }, "1.23" },
        { "3 decimales", [] { return RedondearDecimales(3, I("0.0005")); }, "0.001" },
        { "4 decimales", [] { return RedondearDecimales(4, I("2.34565")); }, "2.3457" },
        { "9 decimales", [] { return RedondearDecimales(9, I("1.000000001")); }, "1.000000001" },
        { "a 2", [] { return Redondear2(I("1.005")); }, "1.01" },
        { "a 2, debajo de la mitad", [] { return Redondear2(I("0.004999999")); }, "0" },
        { "cortar a 2", [] { return TruncarDecimales(2, I("2.999")); }, "2.99" },
        { "cortar negativo", [] { return TruncarDecimales(2, I("-2.999")); }, "-2.99" },
        { "cortar a 0", [] { return TruncarDecimales(0, I("5.7")); }, "5" },
        { "cortar a menos de 0", [] { return TruncarDecimales(-1, I("5.7")); }, "5" },
        { "cortar a más de 9", [] { return TruncarDecimales(12, I("1.5")); }, "1.5" },
        { "mitad a par, arriba", [] { return RedondearMitadPar(I("9.5")); }, "10" },
        { "mitad a par, abajo", [] { return RedondearMitadPar(I("10.5")); }, "10" },
        { "mitad a par, impar", [] { return RedondearMitadPar(I("11.5")); }, "12" },
        { "debajo de la mitad", [] { return RedondearMitadPar(I("9.4")); }, "9" },
        { "encima de la mitad", [] { return RedondearMitadPar(I("9.6")); }, "10" },
        { "mitad negativa a par", [] { return RedondearMitadPar(I("-2.5")); }, "-2" },
        { "mitad negativa impar", [] { return RedondearMitadPar(I("-3.5")); }, "-4" },
        { "entero", [] { return RedondearMitadPar(I("7")); }, "7" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.calculo(), I(c.esperado)) << c.regla;
}

// Discounts in a chain apply one after another, each to what the previous one left: 200 less 10 %
// is 180, less 5 % is 171. Adding them up to 15 % would give 170.
TEST(ImportesReglas, DiscountChain)
{
    // Columns are the chain, the amount and the result. Blank pieces are skipped, so "10+" and
    // "10++5" are valid, and a negative piece is a surcharge. In the last row the first step gives
    // 0.666666667 and the second 0.44444444466..., rounded to ...445; rounding only once at the
    // end would give ...444.
    const std::tuple<const char *, const char *, const char *> casos[] = {
        { "10+5", "200", "171" },
        { "", "200", "200" },
        { "10+5+2,5", "1000", "833.625" },
        { "10.5", "200", "179" },
        { "-10", "200", "220" },
        { " 10 + 5 ", "200", "171" },
        { "10+", "200", "180" },
        { "10++5", "200", "171" },
        { "100", "200", "0" },
        // Each step rounds to the billionth: 1/3 off twice.
        { "33,333333333+33,333333333", "1", "0.444444445" },
    };
    for (const auto &[cadena, importe, esperado] : casos) {
        const auto d = TDescuentoEnCadena::Leer(QString::fromUtf8(cadena));
        // Stops before Aplicar is called through an empty optional.
        ASSERT_TRUE(d) << cadena;
        EXPECT_EQ(d->Aplicar(I(importe)), I(esperado)) << cadena;
    }
    // Separators and blanks alone are a valid chain with no discounts, not an error.
    EXPECT_TRUE(TDescuentoEnCadena::Leer(QStringLiteral(" + "))->EsVacio());
    // One bad piece refuses the whole chain, even after a good one as in "10+x". Grouped thousands
    // are refused here too.
    for (const char *malo : { "10+x", "abc", "1e2", "1.234,5" }) {
        QString error;
        EXPECT_FALSE(TDescuentoEnCadena::Leer(QLatin1String(malo), &error)) << malo;
        EXPECT_FALSE(error.isEmpty()) << malo;
    }
    // The message quotes the text without its outer blanks.
    EXPECT_EQ(MensajeDescuentoInvalido(QStringLiteral(" 10+x ")),
        QStringLiteral(
            "El descuento general \"10+x\" no es válido: ingrese porcentajes separados por \"+\" "
            "(por ejemplo 10+5)."));
}
