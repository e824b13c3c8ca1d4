/*
 * Lets the user edit the default server and port, and stores them only as a valid pair.
 * ErrorServidorPuerto holds all the rules and is used twice: by Validar, to keep the form open
 * with the faulty box pointed out, and by PedirServidorPuerto, just before writing. The validators
 * on the boxes only limit which characters can be typed; they do not replace that check.
 */
#include "session/frmservidorpuerto.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "foundation/rechazocampo.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kFaltaServidor = QStringLiteral("Debe especificar el Servidor.");
const QString kFaltaPuerto = QStringLiteral("Debe especificar el Puerto.");
const QString kServidorInvalido = QStringLiteral(
    "El Servidor no es válido: use letras minúsculas, dígitos, puntos y guiones, sin puntos "
    "seguidos ni guiones al principio o al final de cada parte.");
const QString kPuertoInvalido = QStringLiteral("El Puerto debe ser un número entre 1 y 65535.");

// One label of a host name or a dotted address.
bool etiquetaValida(const QString &e)
{
    // One to 63 characters: a first one, up to 61 in the middle and a last one, where the ends
    // must be a letter or a digit. "db-1" matches; "-db", "db-" and an empty label do not.
    static const QRegularExpression patron(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?$"));
    return patron.match(e).hasMatch();
}

} // namespace

// The server is checked before the port, so when both are wrong only the server is reported.
// `campo` is written on failure only; on success it keeps the caller's value.
QString ErrorServidorPuerto(const QString &servidor, const QString &puerto, int *campo)
{
    auto falla = [campo](int c, const QString &texto) {
        if (campo)
            *campo = c;
        return texto;
    };
    if (servidor.isEmpty())
        return falla(0, kFaltaServidor);
    // split keeps empty parts, which is what catches misplaced dots: "a..b" gives "a", "" and "b",
    // and the empty label fails. A dot at the start or the end fails the same way.
    const QStringList etiquetas = servidor.split(QLatin1Char('.'));
    for (const QString &e : etiquetas) {
        if (!etiquetaValida(e))
            return falla(0, kServidorInvalido);
    }
    if (puerto.isEmpty())
        return falla(1, kFaltaPuerto);
    // Admits digits alone, so signs and spaces are refused before the conversion is tried.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (!digitos.match(puerto).hasMatch())
        return falla(1, kPuertoInvalido);
    bool ok = false;
    const qulonglong n = puerto.toULongLong(&ok);
    // `ok` is false when the number does not fit in 64 bits, which the 20 digits the box allows
    // can reach. Leading zeros are harmless: "0080" is read as 80 and passes, while "0" and
    // "65536" fail the range.
    if (!ok || n < 1 || n > 65535)
        return falla(1, kPuertoInvalido);
    return {};
}

TFrmServerPort::TFrmServerPort(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Default Server Port"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmServerPort");
    EdServidor = CrearControl<QLineEdit>(this, "EdServidor");
    EdServidor->setMaxLength(40);
    // Only what a host name is made of; typed capitals and other keys are dropped.
    EdServidor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-z0-9.-]*")), EdServidor));
    EdServidor->setToolTip(QStringLiteral("Solo letras minúsculas, dígitos, \".\" y \"-\"."));
    EdPuerto = CrearControl<QLineEdit>(this, "EdPuerto");
    EdPuerto->setMaxLength(20);
    EdPuerto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdPuerto));
    EdPuerto->setToolTip(QStringLiteral("Solo dígitos."));

    auto *filas = new QFormLayout;
    filas->addRow(QStringLiteral("Servidor  :"), EdServidor);
    filas->addRow(QStringLiteral("Puerto  :"), EdPuerto);
    raiz->addLayout(filas);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setDefault(true);
    EdServidor->setMinimumWidth(260);
}

// The index set by ErrorServidorPuerto picks the box to reject, so its 0 and 1 must stay in step
// with the two boxes here.
bool TFrmServerPort::Validar()
{
    int campo = 0;
    const QString error = ErrorServidorPuerto(EdServidor->text(), EdPuerto->text(), &campo);
    if (error.isEmpty())
        return true;
    return RechazarCampo(campo == 0 ? EdServidor : EdPuerto, error);
}

bool TFrmServerPort::TeclaDialogo(QKeyEvent *ev)
{
    // The base form has the first say; only keys it leaves unhandled reach the Enter steps below.
    if (TFrmDlgBase::TeclaDialogo(ev))
        return true;
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    if (!enter || (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Enter walks the form in order: server, port, accept button, and only there does it accept.
    // With the focus anywhere else the key is reported as not handled.
    QWidget *foco = focusWidget();
    if (foco == EdServidor) {
        EdPuerto->setFocus();
        return true;
    }
    if (foco == EdPuerto) {
        BtnAceptar->setFocus();
        return true;
    }
    if (foco == BtnAceptar) {
        Aceptar();
        return true;
    }
    return false;
}

bool PedirServidorPuerto()
{
    // Checked before the form opens, so that nobody types values that could not be stored.
    if (!KZWinReg) {
        MsjError(QStringLiteral("No se pueden guardar el Servidor y el Puerto: la configuración "
                                "del equipo no está disponible."));
        return false;
    }
    // Declared before the dialog and therefore released after it. TeclaDialogo moves the focus on
    // Enter itself, so the general Enter-as-Tab handling is turned off meanwhile.
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmServerPort> dlg(PropietarioDialogo());
    // Text set from code is not filtered by the validator; without the lower case, a server stored
    // with capitals would fail etiquetaValida.
    dlg->EdServidor->setText(KZWinReg->WRegGetDefServer().toLower());
    const QString puerto = KZWinReg->WRegGetDefPort();
    // A stored port of "0" is shown as an empty box, and Validar then asks for a port instead of
    // calling it out of range.
    dlg->EdPuerto->setText(puerto == QLatin1String("0") ? QString() : puerto);
    AplicarColoresGradiente(dlg.get());
    if (dlg.Ejecutar() != QMessageBox::Ok)
        return false;
    // Checked again here: whatever reaches the store is a valid pair, stored as a whole.
    const QString servidor = dlg->EdServidor->text();
    const QString textoPuerto = dlg->EdPuerto->text();
    if (!ErrorServidorPuerto(servidor, textoPuerto).isEmpty())
        return false;
    KZWinReg->WRegSetDefServer(servidor);
    // toInt cannot fail here, because the check above limited the text to 1 through 65535.
    KZWinReg->WRegSetDefPort(textoPuerto.toInt());
    return true;
}
