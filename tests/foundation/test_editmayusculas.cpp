#include "foundation/editmayusculas.h"

#include <QTest>
#include <gtest/gtest.h>

// What is typed turns into capitals, also in the middle of the text, and the cursor stays where
// the user left it; text set by the program is left as it is.
TEST(EditMayusculas, LoTipeadoPasaAMayusculasSinMoverElCursor)
{
    QLineEdit e;
    MayusculasAlEditar(&e);
    QTest::keyClicks(&e, QStringLiteral("ab1"));
    EXPECT_EQ(e.text(), "AB1");
    e.setCursorPosition(1);
    QTest::keyClicks(&e, QStringLiteral("x"));
    EXPECT_EQ(e.text(), "AXB1");
    EXPECT_EQ(e.cursorPosition(), 2);
    e.setText(QStringLiteral("minúsc"));
    EXPECT_EQ(e.text(), "minúsc");
}
