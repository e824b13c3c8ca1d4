/*
 * Lets the user pick an article for the current line, narrowing the browser by the mode of the
 * edit, and hands the choice over in ed.Art. The draft header must be open, since the price type
 * is read from it.
 */
#include "invoicing/busquedaarticulo.h"

#include "articles/articulos.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"

namespace {

constexpr quint8 TipoArticuloConcepto = 2;
constexpr quint8 TipoArticuloGastoBancario = 3;

} // namespace

bool BuscarArticulo(TEdicionComprobante &ed, int orden)
{
    // Stays empty outside the concept and bank-expense modes; concept is tested first and wins
    // when both hold.
    SetOfByte tipos;
    if (ed.EsConcepto)
        tipos = SetOfByte { TipoArticuloConcepto };
    else if (ed.TipoFacturador == TFacturador::TFGastoBancario)
        tipos = SetOfByte { TipoArticuloGastoBancario };
    const bool compra = ed.EsCompra || ed.TipoFacturador == TFacturador::TFNOrdenCompraArticulos
        || ed.TipoFacturador == TFacturador::TFNOrdenCompraConcepto;
    const quint8 tipoPrecio
        = quint8(ed.MyQCompTMP()->fieldByName(QStringLiteral("PrecioSeleccionado")).asInteger());
    TRArticulo elegido;
    if (ServiciosFacturador().MostrarArticulos(
            orden, tipoPrecio, GetListaRubrosPermitidos(), tipos, !compra, compra, elegido)
        != QMessageBox::Ok)
        return false;
    // Of the chosen record just the id is used. ed.Art is assigned after a successful load, so
    // cancelling or a failed load leaves the previous article in place.
    TRArticulo art;
    if (elegido.IdArticulo == 0 || !CargarArticulo(ArtOrdXId, elegido.IdArticulo, art))
        return false;
    ed.Art = art;
    return true;
}
