#pragma once
// The least mail sender: a filled account record sent through SMTP as one HTML message with its
// attachments. The password travels only over TLS: an account that authenticates requires
// STARTTLS (or TLS from the start on port 465), one that does not uses STARTTLS when the server
// offers it. The server's certificate is always verified, against the system's authorities or
// the file of [Correo] TLSCA in the ini.

#include "foundation/dtmodescalares.h"

#include <QByteArray>
#include <QString>

// The whole message (headers and MIME body) as it goes on the wire; false with the reason when
// an address or an attachment is not usable.
bool ArmarMensajeMail(const TRCuentaMail &cuenta, QByteArray &mensaje, QString *error = nullptr);

// Sends the message to Para, CuentaCC and CuentaCCO from CuentaMail; attachments whose file
// does not exist are left out. False with the reason (the server's or libcurl's) on any failure.
bool EnviarMail(const TRCuentaMail &cuenta, QString *error = nullptr);

// A file name made of the text: every character that is not a letter, a digit, a blank, "-",
// "_" or "." becomes "_", with no leading dot.
QString NombreArchivoLimpio(const QString &texto);
