/*
 * Checks the number helpers with tables of inputs and expected results: rounding, cutting
 * decimals, display masks, parsing typed numbers and writing amounts in words. The functions keep
 * no state between calls, so cases can be added in any order. Many values are picked because their
 * binary form lies slightly off the decimal a user would type, and the result must follow the
 * decimal.
 */
#include "foundation/importe.h"
#include "foundation/kznumeros.h"
#include "foundation/kzredondeo.h"

#include <gtest/gtest.h>
#include <limits>

TEST(KzNumerosRedondeo, RoundingAndTruncation)
{
    struct Caso
    {
        int decimales;
        double valor, esperado;
    };
    // Halves go away from zero, so -2.5 gives -3. The double nearest to 1.005 is slightly below
    // it, yet 1.01 is expected, so rounding has to start from the decimal digits and not from the
    // binary value.
    const Caso conStr[] = { { 0, 2.5, 3 }, { 0, -2.5, -3 }, { 2, 1.005, 1.01 }, { 1, 0.05, 0.1 },
        { 0, 0.4, 0 }, { 3, 2.0004999, 2.0 } };
    for (const Caso &c : conStr)
        EXPECT_DOUBLE_EQ(RedondearConStr(c.decimales, c.valor), c.esperado)
            << c.decimales << " " << c.valor;

    struct CasoTxt
    {
        int decimales;
        double valor;
        const char *esperado;
    };
    // Decimals are cut and never padded: 5 stays "5", and cutting 5.7 to none leaves "5," with its
    // comma. The product 0.29 * 100 is 28.999999999999996 as a double but must give "29", so
    // floating-point noise is removed before the cut. A result of zero loses its minus sign.
    const CasoTxt cortes[] = {
        { 2, 2.999, "2,99" },
        { 2, 5, "5" },
        { 0, 5.7, "5," },
        { 2, -2.999, "-2,99" },
        { 2, 0.29, "0,29" },
        { 2, 0.29 * 100, "29" },
        { 2, 1234.5678, "1234,56" },
        { 2, -0.004, "0,00" },
        { 3, 1e-7, "0,000" },
        { 2, 123456789012.345, "123456789012,34" },
    };
    for (const CasoTxt &c : cortes)
        EXPECT_EQ(TruncarDecimalesTxt(c.decimales, c.valor), QString::fromUtf8(c.esperado))
            << c.decimales << " " << c.valor;
    EXPECT_DOUBLE_EQ(TruncarDecimales(2, 2.999), 2.99);
    EXPECT_DOUBLE_EQ(TruncarDecimales(0, 5.7), 5);
    // The sum is 0.30000000000000004 as a double and must come back as 0.3.
    EXPECT_DOUBLE_EQ(TruncarDecimales(2, 0.1 + 0.2), 0.3);
}

TEST(KzNumerosRedondeo, LimitsBeyondTheAmountScale)
{
    // Counts past nine decimals and magnitudes past an amount's range keep the text rule.
    EXPECT_DOUBLE_EQ(RedondearConStr(12, 0.12345678901234), 0.123456789012);
    // The next digit is a 9, so rounding would end in 679; the expected 678 shows a plain cut. The
    // small value is also written without an exponent.
    EXPECT_EQ(TruncarDecimalesTxt(12, 1.23456789012345e-5), "0,000012345678");
    EXPECT_DOUBLE_EQ(RedondearConStr(2, 1.5e35), 1.5e35);
    EXPECT_EQ(TruncarDecimalesTxt(2, -1.5e35), "-150000000000000000000000000000000000");
    // Rounding before a cut never happens: 0.0049999999999999 stays below a half.
    EXPECT_DOUBLE_EQ(RedondearConStr(2, 0.0049999999999999), 0.0);
    EXPECT_EQ(TextoDecimalCorto(-1.5e-7), "-0.00000015");
    EXPECT_EQ(TextoDecimalCorto(0.1 + 0.2), "0.3");
    // Infinity has no decimal form and gives an empty text.
    EXPECT_TRUE(TextoDecimalCorto(std::numeric_limits<double>::infinity()).isEmpty());
}

TEST(KzNumerosMascaras, MasksAndFormats)
{
    // The position in the table is the number of decimals. The first mask has no final 0, so with
    // no decimals a zero is shown as an empty text.
    const char *mascaras[] = { "#,##", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000",
        "#,##0.00000", "#,##0.000000", "#,##0.0000000", "#,##0.00000000", "#,##0.000000000" };
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(MascaraDecimales(d), QLatin1String(mascaras[d])) << d;
    // Above nine decimals the mask falls back to two.
    EXPECT_EQ(MascaraDecimales(12), QStringLiteral("#,##0.00"));
    EXPECT_EQ(MascaraDecimales(255), QStringLiteral("#,##0.00"));

    struct Caso
    {
        const char *mascara;
        double valor;
        const char *esperado;
    };
    // In a mask the comma groups thousands and the point marks decimals, but the output swaps
    // them: 1234.5 gives "1.234,50". A 0 forces a digit and a # does not. Rounding may carry into
    // a new group, as 999999.9996 does with three decimals. Sections split by semicolons serve
    // positive, negative and zero values, and the negative one supplies its own sign, here the
    // brackets.
    const Caso casos[] = {
        { "#,##", 0, "" },
        { "#,##", 1234567, "1.234.567" },
        { "#,##", 12.5, "13" },
        { "#,##0.00", 0, "0,00" },
        { "#,##0.00", 1234.5, "1.234,50" },
        { "#,##0.00", -1234.5, "-1.234,50" },
        { "#,##0.00", 2.345, "2,35" },
        { "#,##0.00", -0.001, "0,00" },
        { "#,##0.000", 999999.9996, "1.000.000,000" },
        { "0.00", 1234.5, "1234,50" },
        { "0.##", 1.5, "1,5" },
        { "0.##", 2, "2" },
        { "00000", 42, "00042" },
        { "$ #,##0.00", 5, "$ 5,00" },
        { "0.00;(0.00);cero", -3.5, "(3,50)" },
        { "0.00;(0.00);cero", 0, "cero" },
        { "#.## KB", 1.5, "1,5 KB" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatearNumero(QLatin1String(c.mascara), c.valor), QString::fromUtf8(c.esperado))
            << c.mascara << " " << c.valor;

    bool ok = false;
    EXPECT_DOUBLE_EQ(TextoARealDef(QStringLiteral(" -1234,5 "), 9, &ok), -1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TextoARealDef(QStringLiteral(",5"), 9, &ok), 0.5);
    // Thousands points, an empty text and exponents are rejected, and the caller gets its default
    // of 9. The flag is set to true before each call so that false can only come from the call.
    for (const char *malo : { "x", "1.234,5", "", "1e2" }) {
        ok = true;
        EXPECT_DOUBLE_EQ(TextoARealDef(QLatin1String(malo), 9, &ok), 9) << malo;
        EXPECT_FALSE(ok) << malo;
    }
}

TEST(KzNumerosLetras, AmountInWords)
{
    struct Caso
    {
        double importe;
        const char *linea1;
    };
    // Whole amounts omit the cents, and cents below ten are padded with a blank, hence the two
    // blanks in "CON  5/100". One thousand is "MIL" without "UN", a million and a billion take
    // "UN", and 1000000000000 is one "BILLON" on the Spanish scale. The sign is dropped.
    const Caso casos[] = {
        { 1, "UNO.- " },
        { 15, "QUINCE.- " },
        { 16, "DIECISEIS.- " },
        { 20, "VEINTE.- " },
        { 21, "VEINTIUNO.- " },
        { 35, "TREINTA Y CINCO.- " },
        { 100, "CIEN.- " },
        { 101, "CIENTO UNO.- " },
        { 110, "CIENTO DIEZ.- " },
        { 200, "DOSCIENTOS.- " },
        { 999, "NOVECIENTOS NOVENTA Y NUEVE.- " },
        { 1000, "MIL.- " },
        { 1234.5, "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100.- " },
        { 1234.05, "MIL DOSCIENTOS TREINTA Y CUATRO CON  5/100.- " },
        { 21000, "VEINTIUNO MIL.- " },
        { 100000, "CIEN MIL.- " },
        { 200000, "DOSCIENTOS MIL.- " },
        { 1000000, "UN MILLON.- " },
        { 1001000, "UN MILLON MIL.- " },
        { 2000000, "DOS MILLONES.- " },
        { 1000000000, "MIL MILLONES.- " },
        { 5000000000.0, "CINCO MIL MILLONES.- " },
        { 1000000000000.0, "UN BILLON.- " },
        { 12.999, "TRECE.- " }, // rounded to cents first
        { -35, "TREINTA Y CINCO.- " },
    };
    for (const Caso &c : casos) {
        // The second line starts with old text, so finding it empty proves that the call cleared
        // it.
        QString l1, l2 = QStringLiteral("previo");
        NumeroALetras(c.importe, l1, l2);
        EXPECT_EQ(l1, QLatin1String(c.linea1)) << c.importe;
        EXPECT_TRUE(l2.isEmpty()) << c.importe;
    }

    QString l1, l2 = QStringLiteral("previo");
    NumeroALetras(0, l1, l2);
    EXPECT_EQ(l1, QStringLiteral("CERO"));
    EXPECT_EQ(l2, QStringLiteral("previo")); // left as the caller passed it
    // Half a unit gives the same bare "CERO" as zero does, but here the second line is cleared.
    // NaN behaves the same way.
    NumeroALetras(0.5, l1, l2);
    EXPECT_EQ(l1, QStringLiteral("CERO"));
    EXPECT_TRUE(l2.isEmpty());
    l2 = QStringLiteral("previo");
    NumeroALetras(std::numeric_limits<double>::quiet_NaN(), l1, l2);
    EXPECT_EQ(l1, QStringLiteral("CERO"));
    EXPECT_TRUE(l2.isEmpty());

    // A long amount is split between words: the first line ends in a hyphen, 65 characters in all,
    // and the second starts with the next whole word, "MIL".
    NumeroALetras(777777777.77, l1, l2);
    EXPECT_EQ(
        l1, QStringLiteral("SETECIENTOS SETENTA Y SIETE MILLONES SETECIENTOS SETENTA Y SIETE-"));
    EXPECT_EQ(l1.size(), 65);
    EXPECT_EQ(l2, QStringLiteral("MIL SETECIENTOS SETENTA Y SIETE CON 77/100.- "));
}
