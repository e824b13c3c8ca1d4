/*
 * Holds the single set of hooks through which invoicing asks its dialogs, currencies and fiscal
 * printer, with the fallbacks the header does not define inline. It also reads an article's
 * supplier codes.
 */
#include "invoicing/interfacesfacturador.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QStringList>
#include <functional>

QStringList CodigosProveedorArticulo(qint64 idArticulo)
{
    QStringList codigos;
    // No article: an empty list without a query.
    if (idArticulo == 0)
        return codigos;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT CodigoProv FROM Articulos_Proveedores"),
            QStringLiteral(
                "WHERE (Estado = 20) AND (Id_Articulo = :art) AND NOT(CodigoProv IS NULL)"),
            QStringLiteral("ORDER BY CodigoProv") },
        QStringLiteral("art"), idArticulo);
    // Repeated codes are kept, and a code made of blanks comes out as an empty text.
    for (q->first(); !q->eof(); q->next())
        codigos << q->fieldByName(QStringLiteral("CodigoProv")).asString().trimmed();
    return codigos;
}

TServiciosFacturador::TServiciosFacturador()
    : InicializarImpFiscalModelo([](qint64, int &) {
        MsjError(QStringLiteral("No se pudo inicializar el controlador fiscal."));
        return false;
    })
    , GetValorDivisa([](QChar) { return TImporte(); })
    , GetMonedaEqSucursal([] { return QChar(); })
    , GetNombreAbrDivisa([](QChar) { return QString(); })
{ }

TServiciosFacturador &ServiciosFacturador()
{
    // Built on first use and shared by all callers, so a provider that registers early finds it
    // ready.
    static TServiciosFacturador interfaces;
    return interfaces;
}
