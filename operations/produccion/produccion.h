#pragma once
// Production orders: the stored order (Produccion and its articles, exploded inputs, indirect
// costs and tasks) and the editor's workspace, one temporary copy of each table on the main
// connection (ProduccionTMP, ProduccionArticulosTMP, ...). The workspace is changed freely and
// reaches the stored tables only through the saves below, each one unit of work.

#include "foundation/importe.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform {
class Connection;
}

namespace produccion {

// Purpose of an order.
constexpr quint8 kParaStock = 1;
constexpr quint8 kAPedido = 2;

} // namespace produccion

// ---- Workspace ------------------------------------------------------------------------------

// Drops and makes again the five workspace tables: empty for a new order (0), else copies of
// the stored order's rows. A new order gets its header row (entity, branch, the server's time,
// for stock, the user, pending). Server errors are thrown (platform::DatabaseError).
void AbrirEspacioProduccion(qint64 idProduccion);
// Drops the workspace tables.
void CerrarEspacioProduccion();

// Why the article cannot be added to the workspace's order ("El Artículo (code) ..."); empty
// when it can: listed already (esError), no stock control, no inputs.
QString MotivoArticuloNoProducible(qint64 idArticulo, bool &esError);
// Appends the article (quantity cut to 2 decimals, pending, after the last listed one) and its
// exploded inputs. False, after a message, on a server error.
bool AgregarArticuloProduccion(qint64 idArticulo, const TImporte &cantidad, int idUnidad);
// Explodes the article's bill for the quantity into the inputs workspace (nothing when the
// explosion fails). False, after a message, on a server error.
bool CargarInsumosProduccion(qint64 idArticulo, const TImporte &cantidad);
// The article's new quantity, with its inputs exploded again for it.
bool CambiarCantidadProduccion(qint64 idArticulo, const TImporte &cantidad);
// The article and its inputs marked deleted in the workspace.
bool EliminarArticuloProduccion(qint64 idArticulo);
// The article's inputs exploded again for its quantity.
bool RefrescarInsumosProduccion(qint64 idArticulo);
// Exchanges the article's place with its neighbour above (arriba) or below; false when there is
// none.
bool MoverArticuloProduccion(qint64 idArticulo, bool arriba);
// Sets one header column of the workspace (Id_DepositoStock, Id_EmpResponsable, TipoFinalidad,
// Id_CompPedido).
bool FijarCabeceraProduccion(const QString &columna, qint64 valor);

// Live orders (any state but annulled and deleted) made for the customer order.
int ContarProduccionesPedido(qint64 idPedido);
// "El Pedido <number>, ya se encuentra asignado a otra Producion".
QString MensajePedidoAsignado(qint64 idPedido);
// The workspace takes the customer order's producible articles (those keeping stock and having
// inputs, each once with the sum of its lines) in place of every listed one, with their inputs,
// and the order as its customer order. False, with the Part's message, when there is none.
bool CargarPedidoProduccion(qint64 idPedido);

// ---- Saves ----------------------------------------------------------------------------------

// Stores the workspace as a new order in one unit: its type-43 voucher numbered at the end, one
// line per listed article, the order row and its articles, inputs, indirect costs and tasks, with
// the description "<number> para Stock" or "<number> por pedido <order> de <company>". A customer
// order already taken by another live order is refused inside the unit, its row locked. False
// after a message when nothing was stored; idProduccion and idComprobante are then 0.
bool GuardarProduccionNueva(qint64 &idProduccion, qint32 &idComprobante, QString &descripcion);
// The description of a stored order.
bool GrabarDescripcionProduccion(qint64 idProduccion, const QString &descripcion);
// Stores the header and the articles' places and data of a stored order in one unit. The states
// are left as confirmations and finishing set them.
bool GuardarProduccionExistente(qint64 idProduccion);
// Marks the order and all its rows deleted in one unit; its voucher and stock stay.
bool EliminarProduccion(qint64 idProduccion);

// ---- Confirmation ---------------------------------------------------------------------------

// An article's direct input (level 1) as the stored order holds it.
struct TInsumoDirecto
{
    qint64 idInsumo = 0;
    TImporte cantidad;
};
QList<TInsumoDirecto> InsumosDirectosProduccion(qint64 idProduccion, qint64 idArticulo);
// The note of the inputs whose stock (the deposit's, or the entity's with deposit 0) is below
// what the article needs; empty when none is short.
QString FaltantesProduccion(qint64 idProduccion, qint64 idArticulo, qint64 idDeposito);

enum class TResultadoConfirmacion { Confirmado, NoPendiente, Fallo };
// The confirmation's work on connection c, in one call of the server's (see below). Inside the
// caller's unit it is part of it, and commits the unit on the server when puedeConfirmar, asked
// just before the call, says so (only in the outermost unit: platform/db/commitonserver.h);
// nothing may run in the unit after it. Outside any unit it is a READ COMMITTED transaction of
// its own, run again by the server after a lost deadlock. Server errors and refusals are thrown.
TResultadoConfirmacion ConfirmarArticuloProduccionEn(platform::Connection *c, qint64 idProduccion,
    qint64 idArticulo, const std::function<bool()> &puedeConfirmar = {});
// The confirmation itself, one unit of work on the main connection (the caller's, or the call's
// own transaction): with the stored article row locked it checks the article is still pending,
// records plus the article's quantity and then minus each direct input against the order's
// voucher in the deposit (0: none), and sets the article, its voucher line and its stored row
// produced (11). A lost deadlock (against a confirmation that consumes this article) runs it
// again; any other failure rolls all of it back and is shown; NoPendiente, without a message,
// when the article is no longer pending (another workstation confirmed it first, or the order was
// finished or deleted).
TResultadoConfirmacion ConfirmarArticuloProduccion(qint64 idProduccion, qint64 idArticulo);
// The editor's confirmation of an article of the workspace's stored order: the question, the
// unit above, the workspace's row produced, then the shortage note. True when confirmed.
bool ConfirmarProduccionArticulo(qint64 idArticulo);
// Finishes the order (42) in one unit when none of its stored articles is pending; false after
// "La producción aun contiene Productos en Estado Pendiente." otherwise.
bool FinalizarProduccion(qint64 idProduccion);
