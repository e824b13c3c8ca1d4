#pragma once
// Driving modal dialogs from a test: the routine under test blocks in its dialog's event loop,
// so the steps run from a timer once the dialog shows.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
static inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dialogos {

// Runs `accion` on the modal dialog of type T as soon as it is the active modal widget. A dialog
// still open five seconds after the steps is closed with a failure, so a broken test cannot hang.
template <class T, class F> void AlMostrarse(F accion)
{
    auto *sondeo = new QTimer;
    sondeo->setInterval(5);
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, accion, reloj] {
        T *dlg = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dlg) {
            if (reloj->elapsed() > 5000) {
                sondeo->stop();
                sondeo->deleteLater();
                ADD_FAILURE() << "El diálogo no se mostró";
            }
            return;
        }
        // As the user sees it: the dialog active, with its focus where it put it.
        if (!dlg->isActiveWindow() && reloj->elapsed() < 2000) {
            dlg->activateWindow();
            return;
        }
        sondeo->stop();
        sondeo->deleteLater();
        QPointer<T> guardia(dlg);
        accion(dlg);
        QTimer::singleShot(5000, [guardia] {
            if (guardia && guardia->isVisible()) {
                ADD_FAILURE() << "El diálogo quedó abierto";
                guardia->reject();
            }
        });
    });
    sondeo->start();
}

// Types a text as key strokes; letters outside ASCII go as text events (keyClicks aborts on them).
inline void Escribir(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace dialogos
