/*
 * Accepts every sales directive check and returns default-constructed values, whatever the
 * arguments are.
 */
#include "invoicing/directivasventas.h"

bool VerificarDirectivasDeVentas(quint8, qint64, qint64, bool, const TImporte &, qint64, qint64)
{
    return true;
}

TImporte LeerValorDirectiva(const QString &)
{
    return TImporte();
}

QString FormatearValorDirectiva(const TImporte &)
{
    return QString();
}
