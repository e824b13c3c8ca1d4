// The exact amount type: strict text in and out, rounding modes, checked arithmetic.

#include "foundation/importe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of TImporte and not move into the anonymous one below. With it a failed comparison shows the
// decimal text of both amounts.
void PrintTo(const TImporte &v, std::ostream *os)
{
    *os << v.toString().toStdString();
}

namespace {

using M = TModoRedondeo;

// Builds an amount from a literal through the strict reader. Text that reader refuses throws
// EImporte, so a mistyped literal fails the test instead of passing as zero.
TImporte I(const char *texto)
{
    return TImporte::DesdeTexto(QString::fromUtf8(texto));
}

// An amount counts billionths in a signed 128-bit range, so one more billionth than this no longer
// fits. The overflow cases below lean on that edge.
constexpr const char *kMaximo = "170141183460469231731687303715.884105727"; // 2^127 - 1 billionths

// Runs both outcomes of the strict reader from one table: accepted text is compared in its normal
// form, refused text must also explain itself.
TEST(Importe, ParseReadsServerTextAndRefusesAnythingElse)
{
    struct Caso
    {
        const char *texto;
        const char *esperado; // nullptr: refused
    };
    // The expected text is the shortest form: leading zeros, trailing decimal zeros and the sign
    // of a zero go away. So "007.10" comes back as "7.1" and "-0" as "0". The two longest numbers
    // sit on either side of the limit: ...727 is read, ...728 is refused.
    const Caso casos[] = {
        { "0", "0" },
        { "-0", "0" },
        { "0.000000000", "0" },
        { "-1234.50", "-1234.5" },
        { "0.000000001", "0.000000001" },
        { "99999999999.999999999", "99999999999.999999999" },
        { "007.10", "7.1" },
        { "1.5000000000000", "1.5" }, // zeros past the scale lose nothing
        { kMaximo, kMaximo },
        { "-170141183460469231731687303715.884105727",
            "-170141183460469231731687303715.884105727" },
        { "", nullptr },
        { "abc", nullptr },
        { "1e5", nullptr },
        { "1,5", nullptr },
        { " 1", nullptr },
        { "1 ", nullptr },
        { "+1", nullptr },
        { "--1", nullptr },
        { "-", nullptr },
        { "1.", nullptr },
        { ".5", nullptr },
        { "1.2.3", nullptr },
        { "١٢", nullptr }, // digits of another script
        { "1.0000000001", nullptr }, // a tenth decimal would be lost
        { "170141183460469231731687303715.884105728", nullptr },
        { "1000000000000000000000000000000", nullptr },
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // check on a later one.
        QString error;
        const std::optional<TImporte> v = TImporte::Parse(QString::fromUtf8(c.texto), &error);
        if (c.esperado) {
            // Has to be an ASSERT: the next line dereferences the optional, which is undefined
            // when it is empty.
            ASSERT_TRUE(v.has_value()) << c.texto << " " << error.toStdString();
            EXPECT_EQ(v->toString(), QString::fromUtf8(c.esperado)) << c.texto;
        } else {
            EXPECT_FALSE(v.has_value()) << c.texto;
            EXPECT_FALSE(error.isEmpty()) << c.texto;
        }
    }
    // The same reader by its other door: Parse reports a refusal through an empty optional,
    // DesdeTexto throws.
    EXPECT_THROW(TImporte::DesdeTexto(QStringLiteral("abc.00")), EImporte);
}

// The lenient reader trims outer blanks, takes a comma or a dot as the decimal separator and lets
// the digits on one side of it be missing. It still refuses to lose a decimal.
TEST(Importe, ParseUsuarioTakesWhatAUserTypes)
{
    struct Caso
    {
        const char *texto;
        const char *esperado;
    };
    // One separator at most is allowed, so "1.234,5" is refused rather than read as 1234.5 or
    // 1.2345. A lone "," or "-" has no digit at all and is refused too, while "-,5" has one and
    // gives -0.5.
    const Caso casos[] = {
        { "1234,5", "1234.5" },
        { " 12.25 ", "12.25" },
        { "5,", "5" },
        { ",5", "0.5" },
        { "-3,25", "-3.25" },
        { "-,5", "-0.5" },
        { "0,000000001", "0.000000001" },
        { "1.234,5", nullptr }, // thousands grouping is not a number here
        { "1,2,3", nullptr },
        { ",", nullptr },
        { "-", nullptr },
        { "", nullptr },
        { "1 000", nullptr },
        { "1e5", nullptr },
        { "--5", nullptr },
        { "0,0000000001", nullptr },
    };
    for (const Caso &c : casos) {
        QString error;
        const std::optional<TImporte> v
            = TImporte::ParseUsuario(QString::fromUtf8(c.texto), &error);
        if (c.esperado) {
            ASSERT_TRUE(v.has_value()) << c.texto << " " << error.toStdString();
            EXPECT_EQ(v->toString(), QString::fromUtf8(c.esperado)) << c.texto;
        } else {
            EXPECT_FALSE(v.has_value()) << c.texto;
            EXPECT_FALSE(error.isEmpty()) << c.texto;
        }
    }
}

// RedondearTextoExacto takes text and gives text, without going through an amount, so neither nine
// decimals nor the 128-bit range limits it.
TEST(Importe, TextRoundingPrimitiveIsExactAndStrict)
{
    struct Caso
    {
        const char *texto;
        int decimales;
        M modo;
        const char *esperado;
    };
    // The result carries exactly the requested decimals, padded if need be: "5" at 2 gives "5.00".
    // HaciaArriba moves away from zero, so -2.341 becomes -2.35, but only if a non-zero digit is
    // dropped: "2.340000" stays 2.34. A carry may lengthen the number, as 9.999 to 10.00, and a
    // result of zero loses its sign.
    const Caso casos[] = {
        { "2.345", 2, M::MitadAlejandoseDeCero, "2.35" },
        { "-2.345", 2, M::MitadAlejandoseDeCero, "-2.35" },
        { "2.3449999", 2, M::MitadAlejandoseDeCero, "2.34" },
        { "2.349", 2, M::Truncar, "2.34" },
        { "-2.349", 2, M::Truncar, "-2.34" },
        { "2.341", 2, M::HaciaArriba, "2.35" },
        { "-2.341", 2, M::HaciaArriba, "-2.35" },
        { "2.340000", 2, M::HaciaArriba, "2.34" },
        { "9.999", 2, M::MitadAlejandoseDeCero, "10.00" },
        { "-0.004", 2, M::MitadAlejandoseDeCero, "0.00" },
        { "-0.001", 0, M::HaciaArriba, "-1" },
        { "5", 2, M::Truncar, "5.00" },
        { "12.5", 0, M::MitadAlejandoseDeCero, "13" },
        { "0012.5", 3, M::Truncar, "12.500" },
        // Past the scale and range of an amount: still exact.
        { "0.12345678901234", 12, M::MitadAlejandoseDeCero, "0.123456789012" },
        { "123456789012345678901234567890123.5", 0, M::MitadAlejandoseDeCero,
            "123456789012345678901234567890124" },
    };
    for (const Caso &c : casos) {
        const std::optional<QString> r
            = RedondearTextoExacto(QString::fromUtf8(c.texto), c.decimales, c.modo);
        ASSERT_TRUE(r.has_value()) << c.texto;
        EXPECT_EQ(*r, QString::fromUtf8(c.esperado)) << c.texto << " " << c.decimales;
    }
    // The strict syntax holds here as well: no comma, exponent, bare separator or blank after the
    // sign. Each refusal has to fill in the message.
    for (const char *malo : { "abc", "1e5", "", "1,5", "1.", ".5", "- 1", "1.2.3" }) {
        QString error;
        EXPECT_FALSE(
            RedondearTextoExacto(QString::fromUtf8(malo), 2, M::MitadAlejandoseDeCero, &error))
            << malo;
        EXPECT_FALSE(error.isEmpty()) << malo;
    }
}

// Checks the three modes on the amount itself, then the ways of turning it into text or into an
// integer.
TEST(Importe, RoundingModesOnAmountsAndTheirText)
{
    struct Caso
    {
        const char *valor;
        int decimales;
        const char *mitad, *truncar, *arriba;
    };
    // Unlike the text primitive, a rounded amount keeps no padding, so 7 at 2 decimals still
    // prints "7". Asking for 9 or more decimals changes nothing, as the type holds no more than
    // nine.
    const Caso casos[] = {
        { "2.345", 2, "2.35", "2.34", "2.35" }, { "-2.345", 2, "-2.35", "-2.34", "-2.35" },
        { "2.344", 2, "2.34", "2.34", "2.35" }, { "0.000000001", 8, "0", "0", "0.00000001" },
        { "-0.000000001", 0, "0", "0", "-1" }, { "2.5", 0, "3", "2", "3" },
        { "-2.5", 0, "-3", "-2", "-3" }, { "7", 2, "7", "7", "7" },
        { "1.123456789", 9, "1.123456789", "1.123456789", "1.123456789" },
        { "1.123456789", 12, "1.123456789", "1.123456789", "1.123456789" },
        { "1.6", -1, "2", "1", "2" }, // below 0 is 0
    };
    for (const Caso &c : casos) {
        const TImporte v = I(c.valor);
        EXPECT_EQ(v.Redondear(c.decimales, M::MitadAlejandoseDeCero).toString(), c.mitad)
            << c.valor;
        EXPECT_EQ(v.Redondear(c.decimales, M::Truncar).toString(), c.truncar) << c.valor;
        EXPECT_EQ(v.Redondear(c.decimales, M::HaciaArriba).toString(), c.arriba) << c.valor;
    }
    // Text with a fixed count of decimals, with at least a count, and in the system's format.
    EXPECT_EQ(I("-2.345").toString(2, M::MitadAlejandoseDeCero), "-2.35");
    // The sign is decided after rounding: -0.001 becomes zero and prints without a minus.
    EXPECT_EQ(I("-0.001").toString(2, M::MitadAlejandoseDeCero), "0.00");
    EXPECT_EQ(I("12").toString(2, M::Truncar), "12.00");
    EXPECT_EQ(I("12.5").toString(2), "12.50");
    // Without a mode the count is a minimum, not a limit. The third decimal stays because nothing
    // allows it to be rounded away.
    EXPECT_EQ(I("12.345").toString(2), "12.345");
    EXPECT_EQ(I("12").toString(0), "12");
    // The system format uses a decimal comma and no thousands separator.
    EXPECT_EQ(I("-1234.5").toStringSistema(2), "-1234,50");

    EXPECT_EQ(I("2.5").AEntero(M::MitadAlejandoseDeCero), 3);
    EXPECT_EQ(I("-2.1").AEntero(M::HaciaArriba), -3);
    EXPECT_EQ(I("-2.9").AEntero(M::Truncar), -2);
    // This is 2^63, one above the largest qint64. The amount can hold it, the integer result
    // cannot, so the conversion throws.
    EXPECT_THROW(I("9223372036854775808").AEntero(M::Truncar), EImporte);
    // Rounding can overflow too: the next whole number above the maximum is ...716, past its
    // ...715.884105727.
    EXPECT_THROW(I(kMaximo).Redondear(0, M::HaciaArriba), EImporte);
}

// Sums, differences and products by an integer stay on whole billionths, so they need no rounding
// mode; the only way to fail is leaving the range.
TEST(Importe, SumsAreExactAndOverflowThrows)
{
    TImporte total;
    double binario = 0;
    // The same ten additions run in both types. In binary 0.1 is not exact, and the double ends
    // just below 1.
    for (int i = 0; i < 10; ++i) {
        total += I("0.1");
        binario += 0.1;
    }
    EXPECT_EQ(total, TImporte(1));
    EXPECT_NE(binario, 1.0); // what the amount type is there for
    // The single billionth carries through all twenty digits, more than a double can hold.
    EXPECT_EQ((I("99999999999.999999999") + I("0.000000001")).toString(), "100000000000");
    EXPECT_EQ((I("10") - I("10.000000001")).toString(), "-0.000000001");
    EXPECT_EQ((-I("3.5")).toString(), "-3.5");
    EXPECT_EQ((I("1.25") * 3).toString(), "3.75");
    EXPECT_EQ((qint64(-4) * I("1.25")).toString(), "-5");

    const TImporte maximo = I(kMaximo);
    EXPECT_THROW(maximo + I("0.000000001"), EImporte);
    // The result would be -2^127 billionths. A signed 128-bit integer could still hold that count,
    // yet the subtraction has to refuse it.
    EXPECT_THROW(-maximo - I("0.000000001"), EImporte);
    EXPECT_THROW(maximo * 2, EImporte);
    // The lowest 128-bit count has no positive counterpart, since 2^127 is one past the maximum.
    // The expression has to throw, not wrap round to a negative value.
    EXPECT_THROW(-TImporte::DesdeCrudo(-maximo.Crudo() - 1), EImporte);
    TImporte t = maximo;
    EXPECT_THROW(t += 1, EImporte);
    EXPECT_EQ(t, maximo); // a failed sum leaves the total as it was
}

// Por, Entre and Porcentaje can produce more than nine decimals, so each takes a mode and applies
// it once, to the exact result.
TEST(Importe, ProductsQuotientsAndPercentagesRoundOnceByTheNamedMode)
{
    struct Caso
    {
        const char *a, *b;
        const char *mitad, *truncar, *arriba;
    };
    // amount x quantity or rate
    const Caso productos[] = {
        { "1234.56", "3.5", "4320.96", "4320.96", "4320.96" },
        { "0.333333333", "0.5", "0.166666667", "0.166666666", "0.166666667" },
        { "-0.333333333", "0.5", "-0.166666667", "-0.166666666", "-0.166666667" },
        { "0.000000001", "0.5", "0.000000001", "0", "0.000000001" },
        { "-2", "-1.5", "3", "3", "3" },
        // The intermediate product needs more than 128 bits.
        { "99999999999.999999999", "12345678901.123456789", "1234567890112345678887.654321099",
            "1234567890112345678887.654321098", "1234567890112345678887.654321099" },
    };
    // In the second case the exact product is 0.1666666665, a tie: half and up give ...667,
    // truncation ...666. In the last one the raw counts are about 10^20 and 1.2 x 10^19, whose
    // product of about 1.2 x 10^39 exceeds 2^128, although the scaled result fits easily.
    for (const Caso &c : productos) {
        EXPECT_EQ(I(c.a).Por(I(c.b), M::MitadAlejandoseDeCero).toString(), c.mitad) << c.a;
        EXPECT_EQ(I(c.a).Por(I(c.b), M::Truncar).toString(), c.truncar) << c.a;
        EXPECT_EQ(I(c.a).Por(I(c.b), M::HaciaArriba).toString(), c.arriba) << c.a;
    }
    // Exact quotients agree in all three columns. For 10 / 3 the remainder is below a half, so
    // only HaciaArriba moves the last digit; for 2 / 3 it is above, so truncation is the odd one
    // out.
    const Caso cocientes[] = {
        { "10", "3", "3.333333333", "3.333333333", "3.333333334" },
        { "-10", "3", "-3.333333333", "-3.333333333", "-3.333333334" },
        { "2", "3", "0.666666667", "0.666666666", "0.666666667" },
        { "1", "0.000000002", "500000000", "500000000", "500000000" },
        { "100000000000", "0.000000007", "14285714285714285714.285714286",
            "14285714285714285714.285714285", "14285714285714285714.285714286" },
    };
    for (const Caso &c : cocientes) {
        EXPECT_EQ(I(c.a).Entre(I(c.b), M::MitadAlejandoseDeCero).toString(), c.mitad) << c.a;
        EXPECT_EQ(I(c.a).Entre(I(c.b), M::Truncar).toString(), c.truncar) << c.a;
        EXPECT_EQ(I(c.a).Entre(I(c.b), M::HaciaArriba).toString(), c.arriba) << c.a;
    }
    // A default amount is zero, and dividing by it throws here.
    EXPECT_THROW(I("1").Entre(TImporte(), M::Truncar), EImporte);
    EXPECT_THROW(I(kMaximo).Por(I("2"), M::Truncar), EImporte);
    // Dividing by a half doubles the value, so a quotient can leave the range as well.
    EXPECT_THROW(I(kMaximo).Entre(I("0.5"), M::Truncar), EImporte);

    EXPECT_EQ(I("100.005").Porcentaje(I("21"), M::MitadAlejandoseDeCero).toString(), "21.00105");
    EXPECT_EQ(
        I("0.000000013").Porcentaje(I("10.5"), M::MitadAlejandoseDeCero).toString(), "0.000000001");
    // 13 billionths at 10.5 % are 1.365 billionths: nearest gives 1 and up gives 2. In the next
    // case 9 billionths give 0.945, which truncates to 0.
    EXPECT_EQ(I("0.000000013").Porcentaje(I("10.5"), M::HaciaArriba).toString(), "0.000000002");
    EXPECT_EQ(I("0.000000009").Porcentaje(I("10.5"), M::Truncar).toString(), "0");
    EXPECT_EQ(I("-200").Porcentaje(I("10.5"), M::Truncar).toString(), "-21");
}

TEST(Importe, ConversionsComparisonAndInspection)
{
    // A real enters through its 15-digit text: what the user saw, not its binary value.
    EXPECT_EQ(TImporte::DesdeDoubleAproximado(0.1 + 0.2, M::MitadAlejandoseDeCero), I("0.3"));
    // In binary 0.29 * 100 falls just below 29, and truncating that value would give 28. Its
    // 15-digit text is "29", so the amount is 29.
    EXPECT_EQ(TImporte::DesdeDoubleAproximado(0.29 * 100, M::Truncar), TImporte(29));
    // The text has ten decimals and ends in a 5, an exact tie for the ninth. It rounds away from
    // zero; truncation in the next check drops it.
    EXPECT_EQ(TImporte::DesdeDoubleAproximado(-1.0000000005, M::MitadAlejandoseDeCero),
        I("-1.000000001"));
    EXPECT_EQ(TImporte::DesdeDoubleAproximado(-1.0000000005, M::Truncar), I("-1"));
    EXPECT_THROW(TImporte::DesdeDoubleAproximado(std::nan(""), M::Truncar), EImporte);
    EXPECT_THROW(
        TImporte::DesdeDoubleAproximado(std::numeric_limits<double>::infinity(), M::Truncar),
        EImporte);
    // 1e30 is finite but above the maximum of about 1.7 x 10^29.
    EXPECT_THROW(TImporte::DesdeDoubleAproximado(1e30, M::Truncar), EImporte);
    EXPECT_DOUBLE_EQ(I("-1234.56").ADoubleAproximado(), -1234.56);

    EXPECT_EQ(TImporte(std::numeric_limits<qint64>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(TImporte::DesdeCrudo(1).toString(), "0.000000001");
    EXPECT_LT(I("-0.000000001"), TImporte());
    EXPECT_GT(I("10.5"), 10);
    EXPECT_TRUE(0 < I("0.1"));
    EXPECT_EQ(I("2.50"), I("2.5"));

    // Counts the decimals that matter, not those written: 12.50 has one.
    EXPECT_EQ(I("-12.50").Decimales(), 1);
    EXPECT_EQ(I("12").Decimales(), 0);
    EXPECT_EQ(I("0.000000001").Decimales(), 9);
    EXPECT_EQ(I("-123.4").DigitosEnteros(), 3);
    // A value below 1 still counts one integer digit, the zero before the point.
    EXPECT_EQ(I("0.4").DigitosEnteros(), 1);
    // The arguments are integer digits and decimals, not the precision and scale of a DECIMAL: 100
    // would not fit a DECIMAL(3,2). 1000 fails by its integer digits, 1.005 by its decimals.
    EXPECT_TRUE(I("100").CabeEn(3, 2));
    EXPECT_FALSE(I("1000").CabeEn(3, 2));
    EXPECT_FALSE(I("1.005").CabeEn(3, 2));
    EXPECT_EQ(I("-7.25").Abs(), I("7.25"));
    EXPECT_EQ(I("-7.25").Signo(), -1);
    EXPECT_TRUE(TImporte().EsCero());
}

} // namespace
