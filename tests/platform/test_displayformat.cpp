/*
 * Runs isDecimalText over a table of accepted and refused texts, then over digits outside ASCII. A
 * digit is required on both sides of a decimal point, and the only extra character accepted is one
 * closing line feed, so "12\r\n" fails on its carriage return.
 */
#include "platform/db/displayformat.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalText, OnlyPlainDecimalsAsTheServerSendsThem)
{
    struct Case
    {
        const char *text;
        bool decimal;
    };
    const Case cases[] = {
        { "0", true },
        { "12", true },
        { "-12", true },
        { "12.5", true },
        { "-0.250", true },
        { "007.10", true },
        // A single final line feed is taken, as the anchored pattern always did.
        { "12\n", true },
        { "-3.5\n", true },
        { "", false },
        { "-", false },
        { "\n", false },
        { "-\n", false },
        { ".5", false },
        { "5.", false },
        { "-.5", false },
        { "1.2.3", false },
        { "+1", false },
        { "--1", false },
        { " 1", false },
        { "1 ", false },
        { "1e5", false },
        { "1,5", false },
        { "12\n\n", false },
        { "12\r\n", false },
        { "\n12", false },
        { "0x1F", false },
        { "abc", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::isDecimalText(QString::fromLatin1(c.text)), c.decimal)
            << '"' << c.text << '"';
    // Digits of other scripts are not decimal text.
    EXPECT_FALSE(platform::isDecimalText(QStringLiteral("\uFF11\uFF12")));
    // QChar::isDigit() accepts this character and the fullwidth ones above, so a check built on it
    // would fail here; only 0 to 9 may count.
    EXPECT_FALSE(platform::isDecimalText(QStringLiteral("\u0663")));
}

} // namespace
