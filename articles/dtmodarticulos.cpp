/*
 * Holds the one shared article module behind a count of creations, so that the code which creates
 * it and releases it in pairs can overlap. The table name lives in that module, which makes a
 * change seen by later calls to TablaArticulos.
 */
#include "articles/dtmodarticulos.h"

#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"

#include <QRegularExpression>

TDtModArticulos *DtModArticulos = nullptr;

namespace {

int g_creaciones = 0;

} // namespace

void TDtModArticulos::FijarNombreTablaArticulos(const QString &tabla)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!valido.match(tabla).hasMatch())
        throw EKzError(
            QStringLiteral("El nombre de tabla de artículos \"%1\" no es válido.").arg(tabla));
    m_tablaArticulos = tabla;
}

TDtModArticulos *CrearDtModArticulos()
{
    if (g_creaciones++ == 0)
        DtModArticulos = new TDtModArticulos;
    return DtModArticulos;
}

void LiberarDtModArticulos()
{
    // A release without a creation stops here and cannot drive the count below zero.
    if (g_creaciones == 0)
        return;
    if (--g_creaciones == 0) {
        delete DtModArticulos;
        DtModArticulos = nullptr;
    }
}

bool DtModArticulosListo()
{
    return DtModArticulos && DtModConectado();
}

QString TablaArticulos()
{
    return DtModArticulos ? DtModArticulos->NombreTablaArticulos() : QStringLiteral("Articulos");
}
