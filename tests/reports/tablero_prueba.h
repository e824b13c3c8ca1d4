#pragma once
// Drives the dashboard's windows offscreen as a user would: each step runs once, in order, on the
// window of its class as soon as it shows (the modal one, or else a visible dashboard page, which
// waits without being modal), and the classes reached are recorded. Also a click on the bar a
// chart draws for one figure.

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class GuionTablero
{
public:
    // Runs `accion` on the window of that class as soon as it shows.
    void cuandoSeMuestre(const char *clase, std::function<void(QWidget *)> accion)
    {
        m_pasos.push_back({ clase, std::move(accion) });
    }
    // Runs `abrir` (which returns when the dashboard ends) with the steps answering the windows.
    void correr(const std::function<void()> &abrir)
    {
        QTimer sonda;
        sonda.setInterval(10);
        QObject::connect(&sonda, &QTimer::timeout, [this] { sondear(); });
        sonda.start();
        abrir();
    }
    bool Terminado() const { return m_pasos.empty(); }
    QStringList vistas;

private:
    void sondear()
    {
        if (m_pasos.empty())
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible()
                    && QLatin1String(t->metaObject()->className())
                           .startsWith(QLatin1String("TFrmDashboard")))
                    w = t;
        if (!w
            || QLatin1String(w->metaObject()->className()) != QLatin1String(m_pasos.front().first))
            return;
        auto paso = std::move(m_pasos.front());
        m_pasos.erase(m_pasos.begin());
        vistas << QLatin1String(paso.first);
        paso.second(w);
    }
    std::vector<std::pair<const char *, std::function<void(QWidget *)>>> m_pasos;
};

// Clicks the middle of the bar the view draws for `set` (a figure of one value), as the mouse
// would; false when no such bar is drawn.
inline bool ClicEnBarra(QChartView *vista, QBarSet *set)
{
    QApplication::processEvents();
    const QRectF area = vista->chart()->mapRectToScene(vista->chart()->plotArea());
    for (QGraphicsItem *i : vista->scene()->items()) {
        const auto *barra = dynamic_cast<QGraphicsRectItem *>(i);
        if (!barra || !barra->isVisible() || barra->brush().color() != set->color())
            continue;
        // The legend's marker has the set's colour too, outside the plot area.
        const QRectF caja = barra->sceneBoundingRect();
        if (caja.isEmpty() || !area.contains(caja.center()))
            continue;
        QTest::mouseClick(
            vista->viewport(), Qt::LeftButton, {}, vista->mapFromScene(caja.center()));
        return true;
    }
    return false;
}
