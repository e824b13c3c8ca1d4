#pragma once
// The start-up benchmark's mark ("--medir-inicio"): once the window of the given object name has
// been painted for the first time (the first painting of any of its widgets, and the flush), prints
// "pintado <ns>" with the monotonic clock that the benchmark also reads, and runs `despues`. Header
// only: the benchmark's trivial dialog program, which links nothing but Qt, marks its dialog the
// same way.

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

class TMarcaInicio : public QObject
{
public:
    explicit TMarcaInicio(QString ventana, std::function<void()> despues = {})
        : m_ventana(std::move(ventana))
        , m_despues(std::move(despues))
    { }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Any widget of the window: a dialog covered by its panels gets no painting of its own.
        if (!m_hecho && e->type() == QEvent::Paint && o->isWidgetType()
            && static_cast<QWidget *>(o)->window()->objectName() == m_ventana) {
            m_hecho = true;
            // After this paint and the flush to the screen that follows it.
            QTimer::singleShot(0, this, [this] {
                timespec ts {};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                std::printf("pintado %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
                std::fflush(stdout);
                if (m_despues)
                    m_despues();
            });
        }
        return false;
    }

private:
    QString m_ventana;
    std::function<void()> m_despues;
    bool m_hecho = false;
};
