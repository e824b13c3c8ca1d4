#include "invoicing/busquedaarticulo.h"

#include "articles/articulos.h"
#include "invoicing/frmfacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"

namespace {

constexpr quint8 TipoArticuloConcepto = 2;
constexpr quint8 TipoArticuloGastoBancario = 3;

} // namespace

bool BuscarArticulo(TFrmFacturador &frm, int orden)
{
    SetOfByte tipos;
    if (frm.EsConcepto)
        tipos = SetOfByte { TipoArticuloConcepto };
    else if (frm.TipoFacturador == TFacturador::TFGastoBancario)
        tipos = SetOfByte { TipoArticuloGastoBancario };
    const bool compra = frm.EsCompra || frm.TipoFacturador == TFacturador::TFNOrdenCompraArticulos
        || frm.TipoFacturador == TFacturador::TFNOrdenCompraConcepto;
    const quint8 tipoPrecio
        = quint8(frm.MyQCompTMP()->fieldByName(QStringLiteral("PrecioSeleccionado")).asInteger());
    TRArticulo elegido;
    if (InterfacesFacturador().MostrarArticulos(
            orden, tipoPrecio, GetListaRubrosPermitidos(), tipos, !compra, compra, elegido)
        != QMessageBox::Ok)
        return false;
    TRArticulo art;
    if (elegido.IdArticulo == 0 || !CargarArticulo(ArtOrdXId, elegido.IdArticulo, art))
        return false;
    frm.Art = art;
    return true;
}
