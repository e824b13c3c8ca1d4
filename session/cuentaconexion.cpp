/*
 * Derives the account and password used to connect to a company database and looks after the keys
 * behind them, which live in the main section of the ini. The installation's key feeds the
 * password, and it also scrambles stored texts unless the ini names a separate key for them.
 * AplicarClaveTextos must install the scrambling key before anything is rewritten; it then goes
 * through the ini, the workstation's settings and the profile file. GenerarClaveInstalacion only
 * writes a key, so texts already stored move to it when AplicarClaveTextos runs afterwards.
 */
#include "session/cuentaconexion.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzstring_clave.h"
#include "foundation/kzwinreg.h"
#include "platform/settingsstore.h"
#include "platform/textfile.h"
#include "session/conexiones.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

const QString ClaveIniCuentaConexion = QStringLiteral("ClaveCuentaConexion");
const QString ClaveIniEncriptacion = QStringLiteral("ClaveEncriptacion");

namespace {

// Remote passwords that the ini keeps scrambled: section and keys.
struct TClavesIni
{
    const char *seccion;
    QStringList claves;
};

const TClavesIni kClavesIni[] = {
    { "Oficina", { QStringLiteral("Clave") } },
    { "Padron ARBA",
        { QStringLiteral("Clave1"), QStringLiteral("Clave2"), QStringLiteral("Clave3") } },
    { "Padron AGIP",
        { QStringLiteral("Clave1"), QStringLiteral("Clave2"), QStringLiteral("Clave3") } },
};

// RecifrarTexto receives only the old key, so the new one must already be current when this runs.
// Without an ini file there is nothing to convert and the count is 0.
int recifrarIni(const QString &claveAnterior)
{
    if (IniFileName.isEmpty())
        return 0;
    int escritos = 0;
    for (const TClavesIni &c : kClavesIni) {
        const QString seccion = QLatin1String(c.seccion);
        for (const QString &clave : c.claves) {
            QString valor = LeerIniTexto(seccion, clave);
            // The text is changed in place and written back only if RecifrarTexto accepts it; a
            // failed write is not counted.
            if (RecifrarTexto(valor, claveAnterior) && EscribirIniString(seccion, clave, valor))
                ++escritos;
        }
    }
    return escritos;
}

// The workstation's default server and port in its settings.
int recifrarServidorDefecto(const QString &claveAnterior)
{
    if (!KZWinReg)
        return 0;
    platform::SettingsStore &store = KZWinReg->store();
    const QString raiz = platform::SettingsStore::normalizePath(KZWinReg->LocalRegKeyStr);
    int escritos = 0;
    for (const QString &nombre : { QStringLiteral("DefServer"), QStringLiteral("DefPort") }) {
        // A missing value is skipped, so that the conversion never creates a setting the
        // workstation did not have.
        if (!store.valueExists(raiz, nombre))
            continue;
        const QVariant v = store.value(raiz, nombre);
        // A value held as bytes is decoded as Windows-1252; any other type is read as a string.
        // What is written back has the String kind.
        QString guardado = v.typeId() == QMetaType::QByteArray
            ? platform::fromWindows1252(v.toByteArray())
            : v.toString();
        if (RecifrarTexto(guardado, claveAnterior)
            && store.setValue(raiz, nombre, guardado, platform::SettingsStore::Kind::String))
            ++escritos;
    }
    return escritos;
}

} // namespace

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
    // The account name is the message and the installation's key the HMAC key, both in UTF-8.
    // SHA-256 gives 32 bytes, which Base64 turns into 44 characters. Changing any of these choices
    // would lock out the accounts already created.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(
        cuenta.toUtf8(), clave.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64());
}

QString ClaveInstalacion()
{
    return LeerIniString(IniSeccion, ClaveIniCuentaConexion);
}

QString ClaveTextosInstalacion()
{
    const QString propia = LeerIniString(IniSeccion, ClaveIniEncriptacion);
    if (!propia.isEmpty())
        return propia;
    const QString instalacion = ClaveInstalacion();
    return instalacion.isEmpty() ? ClaveEncriptacionDefecto() : instalacion;
}

int AplicarClaveTextos()
{
    SetClaveEncriptacion(ClaveTextosInstalacion());
    const QString fabrica = ClaveEncriptacionDefecto();
    // When the built-in key is the current one, old and new key are the same and there is nothing
    // to move.
    if (ClaveEncriptacion() == fabrica)
        return 0;
    // What this workstation stored before the installation had its key is read with the
    // built-in key once more and written with the current one.
    int escritos = recifrarIni(fabrica);
    escritos += recifrarServidorDefecto(fabrica);
    if (QFileInfo::exists(ArchivoConexiones())) {
        TArchivoConexiones archivo;
        // -1 stands for a file that did not open. A negative result is logged and leaves the count
        // of the other stores untouched.
        const int perfiles = archivo.Abrir() ? archivo.Recifrar(fabrica) : -1;
        if (perfiles < 0)
            RegistrarLog(QStringLiteral("No se pudieron encriptar con la clave de la instalación "
                                        "los perfiles de %1: %2")
                             .arg(ArchivoConexiones(), archivo.Error()));
        else
            escritos += perfiles;
    }
    if (escritos > 0)
        RegistrarLog(QStringLiteral("Se encriptaron con la clave de la instalación %1 textos "
                                    "guardados con la clave de fábrica.")
                         .arg(escritos));
    return escritos;
}

bool UsaClaveDeFabrica()
{
    // The second test matters when ClaveEncriptacion repeats the built-in key: the texts then
    // follow from the program, but an installation key still protects the connection password.
    return ClaveTextosInstalacion() == ClaveEncriptacionDefecto() && !HayClaveInstalacion();
}

bool HayClaveInstalacion()
{
    return !ClaveInstalacion().isEmpty();
}

bool GenerarClaveInstalacion(QString *error)
{
    // 32 bytes from the system's generator become 64 hexadecimal digits, plain ASCII that reads
    // back the same under any ini encoding.
    QByteArray azar(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(azar.begin(), azar.end());
    const QString clave = QString::fromLatin1(azar.toHex());
    // Owner-only before the key goes in, so that it is never readable by others.
    if (!IniFileName.isEmpty() && QFile::exists(IniFileName))
        QFile::setPermissions(IniFileName, QFile::ReadOwner | QFile::WriteOwner);
    // The permissions are set again after writing because an ini that did not exist before was
    // skipped by the earlier step.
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
