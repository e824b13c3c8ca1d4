/*
 * Reads an article's price, either from the article column that its price type names or from a
 * special price list. The type route goes from the price types query to a column name, which
 * ColumnaPrecioArticulo must accept before it becomes part of the SELECT. Both routes return
 * decimal text, with "0" standing for no price.
 */
#include "articles/precios/preciosarticulos.h"

#include "articles/consultasarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"

using namespace articulos_detalle;

QString ColumnaPrecioArticulo(const QString &eqEnTablaArticulos)
{
    static const QStringList columnas { QStringLiteral("CostoUltimaCompra"),
        QStringLiteral("CostoPromedio"), QStringLiteral("PrecioVenta1"),
        QStringLiteral("PrecioVenta2"), QStringLiteral("PrecioVenta3"),
        QStringLiteral("PrecioVenta4"), QStringLiteral("PrecioVenta5"),
        QStringLiteral("PrecioVenta6") };
    // Returns the spelling of this list, not the caller's text: " precioventa2 " gives
    // "PrecioVenta2".
    for (const QString &c : columnas)
        if (c.compare(eqEnTablaArticulos.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

TDecimalTxt GetPrecioArticuloTipo(qint64 idArticulo, quint8 tipo)
{
    const TDecimalTxt cero = QStringLiteral("0");
    if (!DtModArticulosListo())
        return cero;
    platform::Query *tipos = DtMod->MyQTipPrecios;
    // The query belongs to DtMod and is opened on first use. It is left open, and locate moves its
    // current row.
    if (!tipos->isActive())
        tipos->open();
    if (!tipos->locate(QStringLiteral("Tipo"), int(tipo)))
        return cero;
    const QString nombre = tipos->fieldByName(QStringLiteral("EqEnTablaArticulos")).asString();
    const QString columna = ColumnaPrecioArticulo(nombre);
    if (columna.isEmpty()) {
        MsjError(QStringLiteral("El tipo de precio %1 indica una columna de precios que no existe "
                                "(\"%2\"). Se toma precio 0.")
                     .arg(tipo)
                     .arg(nombre));
        return cero;
    }
    return CortarDecimal(
        EscalarTexto({ QStringLiteral("SELECT ") + columna + QStringLiteral(" AS Result"),
                         QStringLiteral("FROM ") + TablaArticulos(),
                         QStringLiteral("WHERE (Id_Articulo = :id)"), QStringLiteral("LIMIT 1") },
            [idArticulo](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
            }));
}

bool GetPrecioEspecialArticulo(qint64 idListaEspecial, qint64 idArticulo, TDecimalTxt &precio)
{
    if (idListaEspecial == 0 || idArticulo == 0)
        return false;
    // Set before the query, so a price from an earlier call does not survive if the query throws.
    precio = QStringLiteral("0");
    precio = CortarDecimal(EscalarTexto(
        { QStringLiteral("SELECT Precio"), QStringLiteral("FROM ListasPreciosEspecialesArticulos"),
            QStringLiteral("WHERE (Id_ListaPrecioEsp = :lista)AND"
                           "(Id_Articulo = :articulo)AND NOT(Estado = 22)"),
            QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("lista")).setAsInteger(idListaEspecial);
            q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        }));
    // A stored price of 0 gives false too, although `precio` has already been overwritten by then.
    return SignoDecimal(precio) > 0;
}
