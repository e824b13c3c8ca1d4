#include "session/cuentaconexion.h"

#include "foundation/kzini.h"
#include "foundation/kzstring.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

const QString ClaveIniCuentaConexion = QStringLiteral("ClaveCuentaConexion");

QString CuentaConexion(const QString &base)
{
    return ArmarUsuarioMySQL(base);
}

QString ClaveUsuarioConexion(const QString &cuenta)
{
    if (cuenta.isEmpty())
        return QString();
    const QString clave = ClaveInstalacion();
    // Databases made before the installation key existed keep the scrambling of stored texts.
    if (clave.isEmpty())
        return EncriptarTexto(cuenta);
    return QString::fromLatin1(QMessageAuthenticationCode::hash(
        cuenta.toUtf8(), clave.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64());
}

QString ClaveInstalacion()
{
    return LeerIniString(IniSeccion, ClaveIniCuentaConexion);
}

bool HayClaveInstalacion()
{
    return !ClaveInstalacion().isEmpty();
}

bool GenerarClaveInstalacion(QString *error)
{
    QByteArray azar(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(azar.begin(), azar.end());
    const QString clave = QString::fromLatin1(azar.toHex());
    // Owner-only before the key goes in, so that it is never readable by others.
    if (!IniFileName.isEmpty() && QFile::exists(IniFileName))
        QFile::setPermissions(IniFileName, QFile::ReadOwner | QFile::WriteOwner);
    if (!EscribirIniString(IniSeccion, ClaveIniCuentaConexion, clave)
        || !QFile::setPermissions(IniFileName, QFile::ReadOwner | QFile::WriteOwner)) {
        if (error)
            *error = QStringLiteral("No se pudo guardar la clave de la instalación en el archivo "
                                    "%1.")
                         .arg(IniFileName);
        return false;
    }
    return true;
}
