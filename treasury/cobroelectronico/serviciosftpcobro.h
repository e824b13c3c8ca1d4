#pragma once
// The FTP client the direct-debit batches are uploaded with. The treasury sits below the
// integrations that hold the client: they fill this table at start-up.

#include "platform/hook.h"
#include "session/usuarios.h"

#include <QString>

struct TServiciosFtpCobro
{
    // Connects and logs in to the account, and changes to its folder (PathInic); false with the
    // reason in error. A server written "ftps://name" is reached over TLS, its certificate
    // verified. Fallback: no client.
    platform::Hook<bool(const TRFtp &ftp, QString &error)> ConectarFtp { [](const TRFtp &,
                                                                             QString &error) {
        error = QStringLiteral("No hay un cliente FTP disponible.");
        return false;
    } };
    // Uploads the file into the account's folder under its own name, replacing a remote file of
    // that name; true only when the remote size then equals the local one.
    platform::Hook<bool(const TRFtp &ftp, const QString &archivo, QString &error)> SubirArchivoFtp {
        [](const TRFtp &, const QString &, QString &error) {
            error = QStringLiteral("No hay un cliente FTP disponible.");
            return false;
        }
    };
};

TServiciosFtpCobro &ServiciosFtpCobro();
