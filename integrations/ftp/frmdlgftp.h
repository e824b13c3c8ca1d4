#pragma once
// "FTP": server, port, user and password (masked) of one FTP account.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "session/usuarios.h"

class TFrmDlgFtp : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgFtp(QWidget *owner = nullptr);
    QLineEdit *EdServer, *EdPuerto, *EdUsuario, *EdPassword;

protected:
    bool Validar() override;
};

// Shows the dialog with the record's values (caption "FTP" when titulo is empty); on OK the
// record holds what was entered. The modal result.
TModalResult PedirDatosFtp(const QString &titulo, TRFtp &ftp);
