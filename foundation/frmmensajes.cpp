/*
 * Builds a fixed-size message form that ends through done(): with Ok from the button or the drawn
 * key, with Cancel from N or the count-down. TMensaje, Espera and RndKey must be set before the
 * form is shown, since showEvent starts the timer from TMensaje and the key handler reads RndKey.
 * The constructor creates the icons, the button and the confirmation label hidden, so whoever
 * opens the form shows those it needs.
 */
#include "foundation/frmmensajes.h"

#include "foundation/controlnombrado.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

TFrmMensajes *FrmMensajes = nullptr;

namespace {

// Creates an icon label that stays hidden until someone shows it. Five of the icons share one
// rectangle, so showing two of them together would draw one over the other.
QLabel *Imagen(
    QWidget *padre, const char *nombre, QStyle::StandardPixmap icono, QSize tam, const QRect &lugar)
{
    auto *img = new QLabel(padre);
    img->setObjectName(QString::fromLatin1(nombre));
    img->setPixmap(padre->style()->standardIcon(icono).pixmap(tam));
    img->setGeometry(lugar);
    img->setAlignment(Qt::AlignCenter);
    img->hide();
    return img;
}

} // namespace

TFrmMensajes::TFrmMensajes(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmMensajes"));
    setFixedSize(594, 74);

    pnlGral = CrearControl<QWidget>(this, "pnlGral");
    pnlGral->setGeometry(0, 0, 594, 74);
    pnlGral->setAutoFillBackground(true);

    lblmensaje = CrearControl<QLabel>(this, "lblmensaje");
    lblmensaje->setGeometry(60, 4, 526, 40);
    lblmensaje->setWordWrap(true);
    lblmensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QRect icono(12, 8, 32, 32);
    ImageError = Imagen(this, "ImageError", QStyle::SP_MessageBoxCritical, QSize(32, 32), icono);
    ImageInfo = Imagen(this, "ImageInfo", QStyle::SP_MessageBoxInformation, QSize(32, 32), icono);
    ImageConfirm
        = Imagen(this, "ImageConfirm", QStyle::SP_MessageBoxQuestion, QSize(32, 32), icono);
    ImageCritical
        = Imagen(this, "ImageCritical", QStyle::SP_MessageBoxWarning, QSize(32, 32), icono);
    ImgWorking = Imagen(this, "ImgWorking", QStyle::SP_BrowserReload, QSize(32, 32), icono);
    ImgMail
        = Imagen(this, "ImgMail", QStyle::SP_DialogSaveButton, QSize(50, 45), QRect(4, 4, 50, 45));

    LblConfirRnd = CrearControl<QLabel>(this, "LblConfirRnd");
    QFont negrita = LblConfirRnd->font();
    negrita.setBold(true);
    LblConfirRnd->setFont(negrita);
    LblConfirRnd->move(60, 50);
    LblConfirRnd->hide();

    BtnMsjEspera = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnMsjEspera->setObjectName(QStringLiteral("BtnMsjEspera"));
    BtnMsjEspera->setGeometry(474, 44, 112, 26);
    BtnMsjEspera->setAutoDefault(true);
    BtnMsjEspera->setDefault(true);
    BtnMsjEspera->hide();
    connect(BtnMsjEspera, &QPushButton::clicked, this, &TFrmMensajes::BtnMsjEsperaClick);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TFrmMensajes::TimerTimer);

    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// The function keys are consecutive in both codings, so the distance from F1 carries over: 114
// gives Qt::Key_F1 + 2, which is F3.
int TFrmMensajes::TeclaQt(quint16 codigoVirtual)
{
    if (codigoVirtual < 112 || codigoVirtual > 123)
        return 0;
    return Qt::Key_F1 + (codigoVirtual - 112);
}

void TFrmMensajes::reject()
{
    // Esc and the window manager's close never answer this form.
}

void TFrmMensajes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A process box has no count-down and stays until its opener takes it away; the other kinds,
    // the random-key one included, cancel by themselves when the time runs out.
    if (TMensaje != TMsj::MsjProcess) {
        Timer->setInterval(IntervaloCuentaRegresiva());
        Timer->start();
    }
}

void TFrmMensajes::keyPressEvent(QKeyEvent *event)
{
    if (TMensaje == TMsj::MsjConfirmacionRandomKey) {
        // Only the drawn key confirms and only N cancels; Enter and Esc must not answer.
        event->accept();
        // With no key drawn TeclaQt gives 0, a value an event for an unknown key can also carry;
        // the second test keeps that event from confirming.
        if (event->key() == TeclaQt(RndKey) && RndKey != 0)
            done(QMessageBox::Ok);
        else if (event->key() == Qt::Key_N)
            done(QMessageBox::Cancel);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmMensajes::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps the form open when the window system asks it to close.
    event->ignore();
}

void TFrmMensajes::TimerTimer()
{
    // With Espera at 3, two ticks show 2 and 1 and the third closes the form.
    --Espera; // a byte: 0 wraps to 255, as the count-down always did
    if (Espera != 0) {
        BtnMsjEspera->setText(QStringLiteral("&Aceptar (%1)").arg(Espera));
    } else {
        Timer->stop();
        done(QMessageBox::Cancel);
    }
}

void TFrmMensajes::BtnMsjEsperaClick()
{
    // Stopped first, so that no later tick can answer Cancel after this Ok.
    Timer->stop();
    done(QMessageBox::Ok);
}
