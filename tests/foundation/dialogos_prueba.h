#pragma once
// Driving modal dialogs from a test: the routine under test blocks in its dialog's event loop,
// so the steps run from a timer once the dialog shows.

#include "foundation/appmsg.h"
#include "foundation/frmpropietariodialogos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages (once, whichever test header brings it first).
#ifndef CORVANTA_PRINTTO_QSTRING
#define CORVANTA_PRINTTO_QSTRING
static inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace dialogos {

// Runs `accion` on the modal dialog of type T as soon as it is the active modal widget. A dialog
// still open five seconds after the steps is closed with a failure, so a broken test cannot hang.
// `admitir` leaves out dialogs of that type that are not the awaited one (an outer one of nested
// dialogs of the same form). `esperaMs` is how long the dialog may take to show.
template <class T, class F, class P> void AlMostrarseSi(P admitir, F accion, int esperaMs = 5000)
{
    auto *sondeo = new QTimer;
    sondeo->setInterval(5);
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, accion, reloj, admitir, esperaMs] {
        T *dlg = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dlg && !admitir(dlg))
            dlg = nullptr;
        if (!dlg) {
            if (reloj->elapsed() > esperaMs) {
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

// A routine that may open a dialog nobody answers: any modal widget, or another visible
// top-level window, still open `segundos` after it showed fails the test naming it and is
// closed, so the routine goes on instead of hanging. `Abiertos` lists what was closed.
class Vigia
{
public:
    explicit Vigia(int segundos = 15)
    {
        m_sondeo.setInterval(100);
        QObject::connect(&m_sondeo, &QTimer::timeout, [this, segundos] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (t->isVisible() && t->isModal())
                        w = t;
            if (w != m_visto) {
                m_visto = w;
                m_reloj.start();
                return;
            }
            if (!w || m_reloj.elapsed() < segundos * 1000)
                return;
            const QString nombre = QString::fromLatin1(w->metaObject()->className())
                + QStringLiteral(" \"") + w->windowTitle() + QStringLiteral("\" (")
                + w->objectName() + QStringLiteral(")");
            Abiertos << nombre;
            ADD_FAILURE() << "Quedó abierto: " << nombre.toStdString();
            w->close();
            m_visto = nullptr;
        });
        m_sondeo.start();
    }
    QStringList Abiertos;

private:
    QTimer m_sondeo;
    QElapsedTimer m_reloj;
    QPointer<QWidget> m_visto;
};

template <class T, class F> void AlMostrarse(F accion)
{
    AlMostrarseSi<T>([](T *) { return true; }, std::move(accion));
}

// Types a text as key strokes; letters outside ASCII go as text events (keyClicks aborts on them).
inline void Escribir(QWidget *w, const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        // A character beyond the 16-bit range (an emoji) is one key press of both halves.
        QString tecla(c);
        if (c.isHighSurrogate() && i + 1 < texto.size())
            tecla += texto.at(++i);
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, tecla, Qt::NoModifier);
    }
}

// Replaces what an edit holds, as typed.
inline void Reemplazar(QLineEdit *e, const QString &texto)
{
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    Escribir(e, texto);
}

// Replaces what an edit holds and leaves it with Tab.
inline void Completar(QLineEdit *e, const QString &texto)
{
    Reemplazar(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The message service the dialogs report through; no owner window is left set for the next test.
class DialogoTest : public ::testing::Test
{
protected:
    void SetUp() override { m_appMsg = std::make_unique<TAppMsg>(); }
    void TearDown() override
    {
        FrmPropietarioDialogos = nullptr;
        m_appMsg.reset();
    }
    std::unique_ptr<TAppMsg> m_appMsg;
};

} // namespace dialogos
