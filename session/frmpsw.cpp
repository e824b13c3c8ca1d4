/*
 * Runs a small modal prompt with a user box and a password box and hands the typed texts back to
 * the caller. PedirUsuarioClave fills the boxes, lets setConUsr show or hide the user row, runs
 * the form and copies the texts out; PedirUsuarioEnRegistro takes the same path over a cleared
 * record. The keyboard is handled in two places: eventFilter deals with keys pressed in the user
 * box, and TeclaDialogo accepts the form on Enter.
 */
#include "session/frmpsw.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlnombrado.h"
#include "session/usuarios.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The first two limits are enforced by the boxes, which also cut texts set from code; the third is
// applied when the texts are copied out and is no tighter than either box.
constexpr int kLargoUsuario = 60;
constexpr int kLargoClave = 40;
constexpr int kLargoDevuelto = 60;

QWidget *panel(QWidget *padre, const QString &nombre, const QString &leyenda, QLineEdit *edit)
{
    auto *p = new QWidget(padre);
    p->setObjectName(nombre);
    auto *fila = new QFormLayout(p);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addRow(new QLabel(leyenda, p), edit);
    return p;
}

} // namespace

TFrmPsw::TFrmPsw(QWidget *owner)
    : TFrmDlgBase(owner, QString(), true)
{
    auto *raiz = AbrirDialogo(this, "FrmPsw");
    EdUsuario = CrearControl<QLineEdit>(this, "EdUsuario");
    EdUsuario->setMaxLength(kLargoUsuario);
    // Only what a user name may hold; capitals are taken in lower case.
    EdUsuario->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-z0-9.@]*")), EdUsuario));
    EdUsuario->setToolTip(QStringLiteral("Solo letras minúsculas, dígitos, \".\" y \"@\"."));
    EdPassW = CrearControl<QLineEdit>(this, "EdPassW");
    EdPassW->setMaxLength(kLargoClave);
    EdPassW->setEchoMode(QLineEdit::Password);

    PnlUsr = panel(this, QStringLiteral("PnlUsr"), QStringLiteral("Usuario  :"), EdUsuario);
    PnlPsw = panel(this, QStringLiteral("PnlPsw"), QStringLiteral("Contraseña  :"), EdPassW);
    raiz->addWidget(PnlUsr);
    raiz->addWidget(PnlPsw);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setDefault(true);
    setFixedWidth(340);
}

// Must run before the form is shown, because showEvent reads ConUsr to choose the box that gets
// the focus. A hidden user box keeps its text, so PedirUsuarioClave still returns the name it was
// given.
void TFrmPsw::setConUsr(bool conUsr)
{
    ConUsr = conUsr;
    PnlUsr->setVisible(conUsr);
    adjustSize();
}

bool TFrmPsw::TeclaDialogo(QKeyEvent *ev)
{
    // Return and the keypad's Enter have different key codes, so both are tested. With Ctrl or Alt
    // held the key is left to the base form.
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    if (enter && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Aceptar();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

bool TFrmPsw::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == EdUsuario && ev->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(ev);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Enter in the user box goes on to the password instead of accepting a form that is
            // only half filled.
            EdPassW->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Capitals typed in the user box are taken in lower case.
        const QString texto = tecla->text();
        // The validator would refuse a capital, so "A" is replaced by a key press carrying "a".
        // Only single ASCII letters are converted; other keys take the normal path.
        if (texto.size() == 1 && texto.at(0).unicode() < 128 && texto.at(0).isUpper()) {
            QKeyEvent menor(QEvent::KeyPress, tecla->key(), Qt::NoModifier, texto.toLower());
            // Calling event() directly bypasses the event filters, so the replacement key does not
            // come back through this method.
            EdUsuario->event(&menor);
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

void TFrmPsw::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    QLineEdit *foco = ConUsr ? EdUsuario : EdPassW;
    // Deferred until the event loop runs again, so that it comes after the focus changes made
    // while showing. The box is the timer's context: if it is destroyed first, the call is
    // dropped.
    QTimer::singleShot(0, foco, [foco] { foco->setFocus(Qt::OtherFocusReason); });
}

TModalResult PedirUsuarioClave(
    const QString &caption, bool conUsuario, QString &usuario, QString &passW)
{
    TDialogoTemporal<TFrmPsw> frm(PropietarioDialogo());
    frm->EdUsuario->clear();
    frm->EdPassW->clear();
    // Set directly: the caller's texts are not subject to what may be typed.
    if (!usuario.isEmpty())
        frm->EdUsuario->setText(usuario.toLower());
    if (!passW.isEmpty())
        frm->EdPassW->setText(passW);
    frm->setConUsr(conUsuario);
    frm->setWindowTitle(caption);
    const TModalResult r = frm.Ejecutar();
    // When the form no longer exists after running, the caller's strings stay as they were.
    if (frm.get()) {
        usuario = frm->EdUsuario->text().left(kLargoDevuelto);
        passW = frm->EdPassW->text().left(kLargoDevuelto);
    }
    return r;
}

bool PedirUsuarioEnRegistro(const QString &caption, bool conUsuario, TRUsuario &usuario)
{
    LimpiarRegistroUsuario(usuario);
    return PedirUsuarioClave(caption, conUsuario, usuario.Usuario, usuario.PassW)
        == QMessageBox::Ok;
}
