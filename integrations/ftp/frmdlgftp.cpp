/*
 * Edits the connection data of a TRFtp record in a modal dialog. PedirDatosFtp copies the record
 * into the fields, runs the dialog and copies the fields back only on OK, so cancelling leaves the
 * record untouched. PathInic is not shown and keeps its value either way. Validar holds the rules
 * for accepting the server and the port.
 */
#include "integrations/ftp/frmdlgftp.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmDlgFtp::TFrmDlgFtp(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("FTP"), true)
{
    setObjectName(QStringLiteral("FrmDlgFtp"));
    EdServer = CrearEdit(this, "EdServer", 80);
    EdPuerto = CrearEdit(this, "EdPuerto", 5);
    // Limits typing to five digits but still lets through 0 or 70000, so Validar checks the range.
    EdPuerto->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), EdPuerto));
    EdUsuario = CrearEdit(this, "EdUsuario", 40);
    EdPassword = CrearEdit(this, "EdPassword", 40);
    EdPassword->setEchoMode(QLineEdit::Password);
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Server :", EdServer }, { "Puerto :", EdPuerto }, { "Usuario :", EdUsuario },
            { "Password :", EdPassword } });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
}

bool TFrmDlgFtp::Validar()
{
    if (EdServer->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe especificar una Servidor."));
        EdServer->setFocus();
        return false;
    }
    // Empty text converts to 0; the accepted range is 1 to 65535, which is what fits the record's
    // quint16.
    const int puerto = EdPuerto->text().toInt();
    if (EdPuerto->text().trimmed().isEmpty() || puerto <= 0 || puerto > 65535) {
        MsjError(QStringLiteral("Debe especificar un Puerto."));
        EdPuerto->setFocus();
        return false;
    }
    return true;
}

TModalResult PedirDatosFtp(const QString &titulo, TRFtp &ftp)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDlgFtp> f(PropietarioDialogo());
    AplicarColoresGradiente(f.get());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    f->EdServer->setText(ftp.Server);
    // Port 0 means not set and is shown as an empty field, so the user has to enter one.
    f->EdPuerto->setText(ftp.Port > 0 ? QString::number(ftp.Port) : QString());
    f->EdUsuario->setText(ftp.User);
    f->EdPassword->setText(ftp.Psw);
    if (f.Ejecutar() != QMessageBox::Ok || !f.get())
        return QMessageBox::Cancel;
    ftp.Server = f->EdServer->text().trimmed().left(80);
    ftp.Port = quint16(f->EdPuerto->text().toInt());
    ftp.User = f->EdUsuario->text().trimmed().left(40);
    // Unlike the server and the user, the password is not trimmed, since spaces may belong to it.
    ftp.Psw = f->EdPassword->text().left(40);
    return QMessageBox::Ok;
}
