#pragma once
// The small prompt for a user name and a password: new users and new passwords of the user
// administration, and the credentials other parts of the program ask for.

#include "foundation/frmdlgbase.h"

class QLineEdit;
class QWidget;
struct TRUsuario;

class TFrmPsw : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmPsw(QWidget *owner = nullptr);

    // The user name is asked too.
    bool ConUsr = true;
    QWidget *PnlUsr;
    QLineEdit *EdUsuario;
    QWidget *PnlPsw;
    QLineEdit *EdPassW;

    void setConUsr(bool conUsr);

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
};

// Asks for the name (when `conUsuario`) and the password; the caller's texts fill the boxes when
// not empty. Whichever button closed the form, the boxes' texts are written back (60 characters
// at most each).
TModalResult PedirUsuarioClave(
    const QString &caption, bool conUsuario, QString &usuario, QString &passW);

// The same prompt over a fresh user record (cleared first): whether it was accepted, with the
// name and password it gave in `usuario`.
bool PedirUsuarioEnRegistro(const QString &caption, bool conUsuario, TRUsuario &usuario);
