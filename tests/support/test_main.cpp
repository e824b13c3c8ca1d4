#include "tests/support/arranqueprueba.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Listing the tests must not need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Data modules, hooks and the e-invoicing library stand as in the program; a test that needs
    // another provider (or the fallback) swaps it for its own scope with platform::ScopedHook.
    testsupport::ArrancarProcesoPrueba();
    return RUN_ALL_TESTS();
}
