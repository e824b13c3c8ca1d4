#include "session/cuentaconexion.h"

#include "foundation/kzstring.h"

QString CuentaConexion(const QString &base)
{
    return ArmarUsuarioMySQL(base);
}

QString ClaveUsuarioConexion(const QString &cuenta)
{
    if (cuenta.isEmpty())
        return QString();
    return EncriptarTexto(cuenta);
}
