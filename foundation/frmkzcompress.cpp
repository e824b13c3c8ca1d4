/*
 * Shows a message window with a turning arc while the caller works on the same thread. Mostrar
 * sets the text, centres the window, starts the timer and forces a first paint; from then on each
 * timer event turns the arc one step. The arc moves only while events are processed, so it stands
 * still during a long call that does not return to the event loop.
 */
#include "foundation/frmkzcompress.h"

#include "foundation/controlnombrado.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

// A 32 x 32 turning arc: the "work under way" picture.
class TFrmKzCompress::Animacion : public QWidget
{
public:
    explicit Animacion(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(32, 32);
    }
    void avanzar()
    {
        // Twelve steps of 30 degrees make a turn, 1.2 seconds at one step every 100 ms; the
        // remainder brings 330 + 30 back to 0.
        m_angulo = (m_angulo + 30) % 360;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3A, 0x6E, 0xA5), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
        // turns the arc clockwise. The 270-degree span leaves a quarter open, without which no
        // turning would be seen.
        p.drawArc(QRectF(4, 4, 24, 24), -m_angulo * 16, 270 * 16);
    }

private:
    int m_angulo = 0;
};

TFrmKzCompress::TFrmKzCompress(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmKzCompress"));
    setFixedSize(596, 69);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    auto *fuera = new QHBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    fuera->addWidget(panel);

    m_animacion = new Animacion(panel);
    lblmensaje = CrearControl<QLabel>(panel, "lblmensaje");
    QFont f(QStringLiteral("Tahoma"), 13);
    f.setBold(true);
    lblmensaje->setFont(f);
    auto *dentro = new QHBoxLayout(panel);
    dentro->setContentsMargins(12, 8, 12, 8);
    dentro->addWidget(m_animacion);
    dentro->addSpacing(12);
    dentro->addWidget(lblmensaje, 1);
}

void TFrmKzCompress::Mostrar(const QString &mensaje)
{
    lblmensaje->setText(mensaje);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    if (!m_timer)
        m_timer = startTimer(100);
    // The work that follows runs on this thread: paint now, or the window stays blank.
    repaint();
    // Leaves user input queued, so that no click or key starts another action from inside this
    // call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmKzCompress::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        m_animacion->avanzar();
    else
        QWidget::timerEvent(event);
}
