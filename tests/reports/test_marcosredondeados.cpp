// Rounded frames: every top-level form gets its rounded region when shown, resized or
// (de)activated, none while maximised; widgets that are not forms keep none. The program's
// start-up installs the filter.

#include "foundation/marcosredondeados.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the masks that top-level forms carry as they are shown, resized, maximised and activated,
// and the region that RegionRedondeada builds for a given size. The helper below is the shared
// test of a mask: the four corner pixels must be out, and the centre and the middles of the top
// and left edges in, so an empty mask fails. The first test takes one dialog through its states,
// letting pending events run after each size change, then tries a main window and a menu. The
// second probes single pixels without a window.
bool redondeada(const QWidget &w)
{
    const QRegion m = w.mask();
    const QPoint centro(w.width() / 2, w.height() / 2);
    return !m.isEmpty() && !m.contains(QPoint(0, 0)) && !m.contains(QPoint(w.width() - 1, 0))
        && !m.contains(QPoint(0, w.height() - 1))
        && !m.contains(QPoint(w.width() - 1, w.height() - 1)) && m.contains(centro)
        && m.contains(QPoint(w.width() / 2, 0)) && m.contains(QPoint(0, w.height() / 2));
}

TEST(MarcosRedondeados, FormsAreRoundedUnlessMaximisedAndOtherWidgetsAreLeftAlone)
{
    QDialog d;
    auto *boton = new QPushButton(QStringLiteral("Aceptar"), &d);
    boton->move(10, 10);
    d.resize(300, 200);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(redondeada(d));
    EXPECT_TRUE(boton->mask().isEmpty());

    d.resize(420, 260);
    QApplication::processEvents();
    EXPECT_TRUE(redondeada(d));
    // At 300 pixels wide the old region would still pass redondeada, since the new corners lie
    // outside it; x = 410 is covered only by a region made for the new width.
    EXPECT_TRUE(d.mask().contains(QPoint(410, 130)));

    d.showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(d.mask().isEmpty());
    d.showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(redondeada(d));

    // A region taken away by someone else comes back on the next activation change.
    d.clearMask();
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(&d, &activar);
    EXPECT_TRUE(redondeada(d));

    QMainWindow principal;
    principal.resize(500, 400);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    EXPECT_TRUE(redondeada(principal));

    QMenu menu;
    menu.addAction(QStringLiteral("Uno"));
    menu.popup(QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_TRUE(menu.mask().isEmpty());
    menu.close();
}

TEST(MarcosRedondeados, TheRegionHasNineByNineCorners)
{
    const QRegion r = RegionRedondeada(QSize(100, 50));
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(0, 1)));
    EXPECT_FALSE(r.contains(QPoint(1, 0)));
    EXPECT_TRUE(r.contains(QPoint(2, 2)));
    EXPECT_TRUE(r.contains(QPoint(50, 0)));
    EXPECT_TRUE(r.contains(QPoint(0, 25)));
    EXPECT_TRUE(r.contains(QPoint(99, 25)));
    // A width of 100 covers x from 0 to 99.
    EXPECT_FALSE(r.contains(QPoint(100, 25)));
    EXPECT_FALSE(r.contains(QPoint(99, 49)));
    EXPECT_FALSE(r.contains(QPoint(98, 49)));
    // This mirrors (2, 1) in the opposite corner, as (98, 49) above mirrors (1, 0).
    EXPECT_TRUE(r.contains(QPoint(97, 48)));
}

} // namespace
