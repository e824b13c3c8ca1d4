/*
 * Runs the real splash form with its timer shortened to 20 ms, against an ini file in a temporary
 * directory. The fixture sets the program path, loads the ini and fixes the interval before each
 * test, then undoes all of it, since these settings are global and would reach later tests. The
 * tests show the form, wait for it, and read the result through the global pointer, the override
 * cursor and the timer. The last test runs without the fixture, to see the interval nobody has
 * shortened.
 */
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "session/frmsplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Presentacion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FijarRutaPrograma(dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        FijarIntervaloPresentacion(20);
    }
    void TearDown() override
    {
        if (FrmPresentacion)
            FrmPresentacion->close();
        // A deferred delete normally waits for an event loop, and none runs here, so it is
        // delivered by hand before the ini is taken down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FijarIntervaloPresentacion(0);
        FinalizarIni();
        FijarRutaPrograma(QString());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Presentacion, SeCierraSolaEnElQuintoTick)
{
    QMainWindow principal; // already shown behind it: the form still closes on its own
    principal.show();

    MostrarPresentacion();
    ASSERT_TRUE(FrmPresentacion);
    TFrmPresentacion *form = FrmPresentacion;
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(571, 241));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->Timer1->interval(), 20);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Shown once: a second call while it shows makes no other form.
    MostrarPresentacion();
    EXPECT_EQ(FrmPresentacion.data(), form);

    // What the form looks like after each tick.
    std::vector<bool> visibleTrasTick;
    // Qt calls slots in the order they were connected, so this one runs after a handler the form
    // connected earlier and records the state that handler left.
    QObject::connect(form->Timer1, &QTimer::timeout, form,
        [form, &visibleTrasTick] { visibleTrasTick.push_back(form->isVisible()); });
    QPointer<TFrmPresentacion> guardia(form);
    QElapsedTimer reloj;
    reloj.start();
    EsperarPresentacion();
    // Five ticks of 20 ms take about 100 ms; the wide limit only catches a wait that does not end
    // with the form.
    EXPECT_LT(reloj.elapsed(), 3000);
    EXPECT_TRUE(FrmPresentacion.isNull());
    EXPECT_EQ(visibleTrasTick, (std::vector<bool> { true, true, true, true, false }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // It frees itself once closed.
    QEventLoop lazo; // as the program's message loop, which frees what was closed
    QTimer::singleShot(50, &lazo, &QEventLoop::quit);
    lazo.exec();
    EXPECT_TRUE(guardia.isNull());
    EXPECT_TRUE(principal.isVisible());
}

TEST_F(Presentacion, ConDebugNoSeMuestra)
{
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("DEBUG"), QStringLiteral("SI")));
    MostrarPresentacion();
    EXPECT_TRUE(FrmPresentacion.isNull());
    QElapsedTimer reloj;
    reloj.start();
    EsperarPresentacion(); // the main window does not wait
    EXPECT_LT(reloj.elapsed(), 100);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same process now shows the form, so the setting is read at each call and not kept from
    // the first.
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("DEBUG"), QStringLiteral("NO")));
    MostrarPresentacion();
    EXPECT_FALSE(FrmPresentacion.isNull());
}

TEST(PresentacionIntervalo, UnSegundoPorDefecto)
{
    FijarIntervaloPresentacion(0);
    EXPECT_EQ(IntervaloPresentacion(), 1000);
    TFrmPresentacion form;
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_EQ(form.Tm, 0);
}
