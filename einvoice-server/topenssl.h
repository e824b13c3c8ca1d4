#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tributel {

// Signs the login ticket request as a CMS message with the taxpayer's certificate and key,
// in process with libcrypto (no outside program, no temporary files).
class TOpenSSL
{
public:
    TOpenSSL();

    // Resultado: the DER of the signed message (content attached) in base64.
    bool Execute(const QString &aCertificado, const QString &aClavePrivada,
        const QString &aServicio, QString &Resultado);
    QString ErrorDesc() const { return FErrorDesc; }

    // A file name without a folder part is taken from the given folder.
    static QString resolve(const QString &file, const QString &folder);
    // The login ticket request for a service at the given moment.
    static QByteArray GrabarTRA(const QString &servicio, const QDateTime &now);
    // The TRA time format: the agency's local time (UTC-3) with its fixed offset.
    static QString traTime(const QDateTime &moment);
    // SHA-256 of the certificate's DER, hex; empty when it cannot be read.
    static QByteArray certificateFingerprint(const QString &file);
    // A warning when the key file can be read by group or others; empty otherwise.
    static QString keyPermissionWarning(const QString &file);

private:
    QString FCertificado;
    QString FClavePrivada;
    QString FServicio;
    QString FPath;
    QString FErrorDesc;
};

} // namespace tributel
