#include "einvoice-server/soapmessage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tributel;

TEST(SoapDecimals, EachServiceFormat)
{
    struct Case
    {
        double v;
        const char *shortest, *general15, *fixed2;
    };
    const Case cases[] = {
        { 1234.5, "1234.5", "1234.5", "1234.50" },
        { 100, "100", "100", "100.00" },
        { 0.1 + 0.2, "0.30000000000000004", "0.3", "0.30" },
        { 1.005, "1.005", "1.005", "1.01" },
        { 2.675, "2.675", "2.675", "2.68" },
        { -2.675, "-2.675", "-2.675", "-2.68" },
        { 17.4567, "17.4567", "17.4567", "17.46" },
        { 999.995, "999.995", "999.995", "1000.00" },
        { 0.004, "0.004", "0.004", "0.00" },
        { -0.001, "-0.001", "-0.001", "0.00" },
        { 1e-7, "0.0000001", "0.0000001", "0.00" },
        { 12345678901234567.0, "12345678901234568", "12345678901234600", "12345678901234568.00" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(soap::decimalShortest(c.v), QLatin1String(c.shortest)) << c.shortest;
        EXPECT_EQ(soap::decimalGeneral15(c.v), QLatin1String(c.general15)) << c.shortest;
        EXPECT_EQ(soap::decimalFixed2(c.v), QLatin1String(c.fixed2)) << c.shortest;
    }
    EXPECT_EQ(soap::low16(65541), 5);
    EXPECT_EQ(soap::low16(-1), -1);
    EXPECT_EQ(soap::low16(40000), -25536);
    EXPECT_EQ(soap::truncar(-7.9), -7);
    EXPECT_THROW(soap::truncar(std::nan("")), TributelError);
}

