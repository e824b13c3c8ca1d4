/*
 * Base for dialogs with an accept and a cancel button over a gradient background. The accept
 * button, F2 and, where enabled, Enter all go through Aceptar, which closes the dialog only if
 * Validar agrees; Escape and the cancel button reject. Keys are caught by an event filter that
 * showEvent puts on the child widgets.
 */
#include "foundation/frmdlgbase.h"

#include "foundation/controlnombrado.h"
#include "foundation/frmpropietariodialogos.h"
#include "foundation/teclasform.h"
#include "platform/gradientpanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

TFrmDlgBase::TFrmDlgBase(
    QWidget *owner, const QString &caption, bool ventanaHerramienta, const QString &leyendaAceptar)
    : QDialog(owner)
{
    if (ventanaHerramienta)
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    JvGradient = CrearControl<platform::GradientPanel>(this, "JvGradient");
    JvGradient->lower();

    BtnAceptar = new QPushButton(leyendaAceptar, this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Enter accepts only where a form asks for it; elsewhere it belongs to the fields.
    BtnAceptar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    // The row of buttons is not attached to any layout here; the form has to add it to its own.
    m_botones = new QHBoxLayout;
    m_botones->addStretch(1);
    m_botones->addWidget(BtnAceptar);
    m_botones->addWidget(BtnCancelar);

    connect(BtnAceptar, &QPushButton::clicked, this, &TFrmDlgBase::Aceptar);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmDlgBase::Aceptar()
{
    if (Validar())
        accept();
}

// Whatever was not accepted counts as Cancel, including closing the window from its title bar.
TModalResult TFrmDlgBase::ResultadoModal() const
{
    return result() == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}

bool TFrmDlgBase::TeclaDialogo(QKeyEvent *ev)
{
    // Combinations with Ctrl or Alt are left to the focused widget.
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return AtenderTecla(ev,
        { { Qt::Key_F2, [this] { Aceptar(); } }, { Qt::Key_Escape, [this] { reject(); } },
            { { Qt::Key_Return, Qt::Key_Enter }, [this] {
                 // False hands Enter back, so the field with the focus still receives it.
                 if (!m_enterAcepta)
                     return false;
                 Aceptar();
                 return true;
             } } });
}

void TFrmDlgBase::TraerAlFrente()
{
    raise();
    activateWindow();
}

// Runs at every showing. Installing the same filter again does not duplicate it, but a child
// created after the dialog is shown goes without it until the next showing.
void TFrmDlgBase::showEvent(QShowEvent *ev)
{
    // Every field hands the dialog's keys over, whatever widget has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    QRect zona;
    if (m_posicion == TPosicion::Principal) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
                zona = w->frameGeometry();
                break;
            }
        }
    }
    if (zona.isEmpty()) {
        QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
        if (pantalla)
            zona = pantalla->availableGeometry();
    }
    // Never larger than the screen: the buttons at the bottom must stay reachable.
    if (QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The subtracted part is the frame: with 1366x728 available and a frame adding 16x39, the
        // client area may take 1350x689. Resizing must come before centring, which uses the final
        // size.
        const QSize libre
            = pantalla->availableGeometry().size() - (frameGeometry().size() - geometry().size());
        if (width() > libre.width() || height() > libre.height())
            resize(width() > libre.width() ? libre.width() : width(),
                height() > libre.height() ? libre.height() : height());
    }
    if (!zona.isEmpty() && !(windowState() & Qt::WindowMaximized)) {
        // move() places the frame's corner, not the client area's, so the frame is what gets
        // centred.
        QRect marco = frameGeometry();
        marco.moveCenter(zona.center());
        move(marco.topLeft());
    }
    QDialog::showEvent(ev);
}

void TFrmDlgBase::resizeEvent(QResizeEvent *ev)
{
    // The background belongs to no layout, so it has to follow the dialog's size by hand.
    JvGradient->setGeometry(rect());
    QDialog::resizeEvent(ev);
}

void TFrmDlgBase::keyPressEvent(QKeyEvent *ev)
{
    if (TeclaDialogo(ev))
        return;
    QDialog::keyPressEvent(ev);
}

bool TFrmDlgBase::eventFilter(QObject *obj, QEvent *ev)
{
    // The window test leaves out children that are windows of their own, such as a combo box's
    // open list, where Escape should close only the list.
    if (ev->type() == QEvent::KeyPress && obj->isWidgetType()
        && static_cast<QWidget *>(obj)->window() == this) {
        if (TeclaDialogo(static_cast<QKeyEvent *>(ev)))
            return true;
    }
    return QDialog::eventFilter(obj, ev);
}

QWidget *PropietarioDialogo()
{
    return FrmPropietarioDialogos.data();
}

QString ConFinesDeLinea(const QString &editado, const QString &original)
{
    if (!original.contains(QLatin1String("\r\n")))
        return editado;
    QString t = editado;
    // Existing CR LF pairs are first reduced to LF; otherwise the second replacement would turn
    // them into CR CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}
