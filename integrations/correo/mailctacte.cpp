/*
 * Turns a current-account report into a PDF and sends it as an attachment to the company's own
 * address. Control runs straight down one function with early exits: address, sending account,
 * temporary folder, export, message editing, send. The loaded account record doubles as the
 * outgoing mail, because its subject, recipient, text and attachments are overwritten just before
 * EnviarMail. The export comes before the editor, so a report that cannot be written stops the job
 * before the user types anything.
 */
#include "integrations/correo/mailctacte.h"

#include "foundation/dtmodescalares.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "integrations/correo/cuentascorreo.h"
#include "integrations/correo/enviomail.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr quint8 kCuentaCtaCte = 2;

} // namespace

void EnviarCtaCtePorMail(
    platform::report::Report &reporte, const TREmpresa &e, TDateTime hasta, TDateTime desde)
{
    const QString para = e.EMail.trimmed();
    if (para.isEmpty()) {
        MsjError(QStringLiteral("No ha establecido EMail para ") + e.Nombre);
        return;
    }
    // Only accounts of this kind are asked for; an id of 0 ends the job with no message.
    const qint64 idCuenta = ElegirCuentaMail(SetOfByte { kCuentaCtaCte });
    if (idCuenta == 0)
        return;
    TRCuentaMail cuenta;
    if (!CargarCuentaMail(idCuenta, cuenta)) {
        MsjError(QStringLiteral("No se puede leer la cuenta E-Mail de envio."));
        return;
    }
    // The PDF lives in a folder only this user reads, and goes with it in every case.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/corvanta-mail-XXXXXX"));
    if (!carpeta.isValid()) {
        MsjError(QStringLiteral("No se puede crear la carpeta temporal del informe."));
        return;
    }
    // The date uses dashes because a slash would split the path: 31 January 2024 ends the name
    // with "al 31-01-2024.pdf".
    const QString pdf = carpeta.filePath(
        LimpiarNombreArchivo(QStringLiteral("Cuenta de ") + e.Nombre + QStringLiteral(" al ")
            + FechaAQDate(hasta).toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".pdf")));
    QString error;
    if (!reporte.exportPdf(pdf, &error)) {
        LiberarRegistroMail(cuenta);
        MsjError(error);
        return;
    }
    QStringList cuerpo = cuenta.Mensaje;
    // The + operators bind tighter than <<, so the whole period is appended as one line after the
    // account's own message.
    cuerpo << QStringLiteral("Período : ")
            + FechaAQDate(desde).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
            + FechaAQDate(hasta).toString(QStringLiteral("dd/MM/yyyy"));
    QString nota = cuerpo.join(u'\n');
    if (PedirNota(QStringLiteral("Mensaje"), false, nota) != QMessageBox::Ok) {
        LiberarRegistroMail(cuenta);
        return;
    }
    cuenta.Asunto = QStringLiteral("Informe de Cuenta Corriente");
    cuenta.UrlLogo.clear();
    cuenta.Para = para.left(100);
    cuenta.Mensaje = PartirLineas(nota);
    cuenta.Adjuntos = QStringList { pdf };
    TFallaMail falla = TFallaMail::Ninguna;
    const bool enviado = EnviarMail(cuenta, &error, &falla);
    // Released only after the send, which still needs the record; para and falla are separate
    // variables, so the messages below can use them.
    LiberarRegistroMail(cuenta);
    if (enviado)
        MsjInformacion((QStringLiteral("Se ha enviado el informe por E-Mail a ") + para).left(118));
    else
        MsjError(TextoFallaMail(
            (QStringLiteral("Imposible enviar E-Mail a ") + para).left(106), falla, error));
}
