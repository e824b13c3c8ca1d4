/*
 * Shows a borderless picture centred on the primary screen and closes it by itself after a fixed
 * number of timer ticks. MostrarPresentacion creates the form and returns at once;
 * EsperarPresentacion blocks its caller in a local event loop until the form is gone. Both rely on
 * the global FrmPresentacion, which closeEvent empties. The form also holds one override cursor
 * while it is shown, and m_cursorPuesto keeps each push matched by one restore.
 */
#include "session/frmsplash.h"

#include "foundation/aperturadialogo.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzini.h"
#include "foundation/kzresource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

// A QPointer becomes null by itself when the form is destroyed, so it does not dangle after a
// close.
QPointer<TFrmPresentacion> FrmPresentacion;

namespace {

constexpr int kIntervaloDefecto = 1000;
int g_intervalo = kIntervaloDefecto;
// The form closes on this tick.
constexpr quint8 kTicks = 5;

QPixmap imagenFondo()
{
    // The first extension that loads wins; a missing or unreadable file just moves on to the next.
    for (const char *ext : { ".png", ".jpg", ".bmp" }) {
        QPixmap p(CarpetaRecursos() + QStringLiteral("Presentacion") + QLatin1String(ext));
        if (!p.isNull())
            return p;
    }
    return {};
}

} // namespace

int FijarIntervaloPresentacion(int ms)
{
    // Returns the old value so that a caller can put it back later. The constructor reads the
    // interval, so a change applies to forms created afterwards.
    return std::exchange(g_intervalo, ms > 0 ? ms : kIntervaloDefecto);
}

int IntervaloPresentacion()
{
    return g_intervalo;
}

TFrmPresentacion::TFrmPresentacion(QWidget *parent)
    : QWidget(
        parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    auto *raiz = AbrirDialogo(this, "FrmPresentacion");
    // Closing deletes the form, so it has to be created with new and must not be deleted by its
    // creator.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(571, 241);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ImgFondo = CrearControl<QLabel>(this, "ImgFondo");
    ImgFondo->setScaledContents(true);
    ImgFondo->setAlignment(Qt::AlignCenter);
    const QPixmap fondo = imagenFondo();
    if (fondo.isNull()) {
        // No picture among the resources: the program's name on the white form.
        QFont letra = ImgFondo->font();
        letra.setPointSize(28);
        letra.setBold(true);
        ImgFondo->setFont(letra);
        ImgFondo->setText(QApplication::applicationDisplayName());
    } else
        ImgFondo->setPixmap(fondo);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(ImgFondo);

    Timer1 = CrearControl<QTimer>(this, "Timer1");
    Timer1->setInterval(IntervaloPresentacion());
    connect(Timer1, &QTimer::timeout, this, &TFrmPresentacion::Timer1Timer);

    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(pantalla->geometry().center());
        move(r.topLeft());
    }
}

TFrmPresentacion::~TFrmPresentacion()
{
    // Covers a form destroyed without a close event; after closeEvent the flag is already false
    // and the cursor is not restored twice.
    if (m_cursorPuesto)
        QApplication::restoreOverrideCursor();
}

void TFrmPresentacion::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    // Another show event restarts the timer but neither repeats the sound nor pushes a second
    // cursor.
    if (!m_cursorPuesto) {
        ReproducirSonido(QStringLiteral("Intro1"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorPuesto = true;
    }
    Timer1->start();
}

void TFrmPresentacion::Timer1Timer()
{
    QApplication::processEvents();
    // Tm counts from 0, so `previo` is 0, 1, 2, 3 and then 4, which equals kTicks - 1: the fifth
    // tick closes the form, after about 5 seconds at 1,000 ms each.
    const quint8 previo = Tm++;
    if (previo == kTicks - 1) {
        Timer1->stop();
        close();
    }
}

void TFrmPresentacion::closeEvent(QCloseEvent *ev)
{
    Timer1->stop();
    // The deletion that follows a close is deferred, so the pointer is emptied here and waiting
    // code sees the form as gone at once.
    if (FrmPresentacion == this)
        FrmPresentacion = nullptr;
    if (m_cursorPuesto) {
        QApplication::restoreOverrideCursor();
        m_cursorPuesto = false;
    }
    QWidget::closeEvent(ev);
}

void MostrarPresentacion()
{
    if (EsDebug() || (FrmPresentacion && FrmPresentacion->isVisible()))
        return;
    FrmPresentacion = new TFrmPresentacion;
    FrmPresentacion->show();
}

void EsperarPresentacion()
{
    if (!FrmPresentacion || !FrmPresentacion->isVisible())
        return;
    // Override cursors are stacked: this one is separate from the form's own and is removed by the
    // restore after the loop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A loop of its own rather than a busy wait: the form's ticks and drawing go on meanwhile.
    QEventLoop lazo;
    QTimer sondeo;
    // The form sends no signal when it closes, so its state is polled every 20 ms. The pointer is
    // tested first because the form may already have been deleted.
    sondeo.setInterval(20);
    QObject::connect(&sondeo, &QTimer::timeout, &lazo, [&lazo] {
        if (!FrmPresentacion || !FrmPresentacion->isVisible())
            lazo.quit();
    });
    sondeo.start();
    lazo.exec();
    QApplication::restoreOverrideCursor();
}
