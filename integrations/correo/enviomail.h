#pragma once
// The mail sender: a filled account record sent through SMTP over libcurl as one HTML message
// with its attachments. Nothing travels in the clear: STARTTLS is demanded (TLS from the start on
// port 465), and only an account that allows it (PermiteSinCifrado) sends to a server without
// it, then never with its credentials. The server's certificate and name are always verified,
// against the system's authorities or the file of [Correo] CertificadosCA. Connect and whole-send
// time-outs come from [Correo] TiempoConexion and TiempoEnvio (seconds, 15 and 120).

#include "foundation/dtmodescalares.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The addresses of a comma-separated list; false with the offending entry when one is not a
// plain address (or the list is empty).
bool PartirDireccionesMail(const QString &lista, QStringList &direcciones, QString *mala = nullptr);

// The HTML of the message as lines: the head, the logo when there is one, the organisation as
// heading, the body and the footer lines each ending in "<br>". Every text of the record is
// escaped; only the routine's own tags are markup.
QStringList LineasHtmlMail(const TRCuentaMail &cuenta);

// The whole message (headers and MIME body) as it goes on the wire; false with the reason when
// an address is not usable. Attachments whose file does not exist are left out.
bool ArmarMensajeMail(const TRCuentaMail &cuenta, QByteArray &mensaje, QString *error = nullptr);

// Why a sending failed: the addresses were refused before connecting, or the server or the
// connection failed.
enum class TFallaMail { Ninguna, Direcciones, Envio };

// Sends the message to Para, CuentaCC and CuentaCCO (the last only in the envelope) from
// CuentaMail, under the mail wait message. False on any failure, with the reason (never the
// password) in error; nothing is shown: the caller tells the user.
bool EnviarMail(const TRCuentaMail &cuenta, QString *error = nullptr, TFallaMail *falla = nullptr);

// Opens and closes a connection to the account's server (with its login when ConAutenticacion
// is set), under the same rules; on failure shows "Imposible conectar al servidor SMTP : " with
// the host and port.
bool ProbarConexionMail(const TRCuentaMail &cuenta);

// Clears the record, overwriting the password first. Safe on an empty record.
void LiberarRegistroMail(TRCuentaMail &cuenta);

// The caller's failure text; a refused address list is named on a line of its own.
QString TextoFallaMail(const QString &texto, TFallaMail falla, const QString &error);
