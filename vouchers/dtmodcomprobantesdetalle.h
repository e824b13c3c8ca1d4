#pragma once
// The lines of stored vouchers (table Ventas, one row per line tied by Id_Comprobante): loading
// one line, inserting the lines of a voucher in one statement with their new ids read back by
// line number, rewriting one line, changing the state of lines or deleting them, giving back
// the stock of a voucher's lines, closing pending order lines, and a few sums.
//
// Write routines run on the main connection. Inside a unit of work (a numbered save, an
// annulment) a server error reaches the caller so that the whole unit rolls back; outside one
// it becomes a false result.

#include "vouchers/registroscomprobantes.h"

#include <QVector>
#include <span>

namespace platform {
class Connection;
class Query;
}

// Clears one record (every number, date and flag zero, every text empty).
void LimpiarRenglon(TRCompDetalle &renglon);
void LimpiarArrayRenglones(TARCompDetalle &renglones);
// Clears the record and copies the voucher's fields into it; Hora is the server's time, no
// stock and deposit 0.
void InicializarRenglon(const TRComprobante &comp, TRCompDetalle &renglon);
// The same with the server's time already read by the caller.
void InicializarRenglon(const TRComprobante &comp, TRCompDetalle &renglon, TDateTime horaServidor);

// Clears the record and loads the line; false without the module or when there is no such row.
// An empty currency letter is the NUL character.
bool CargarRenglon(qint32 idVenta, TRCompDetalle &renglon);
// Writes every filled entry as a new line and gives each entry of the first voucher (the first
// filled entry with a voucher id) the id of the row with its line number. Up to 128 entries go
// in one statement; longer lists in one statement per 128, inside one unit of work. True when
// every filled entry was stored (nothing filled: true, nothing written); false when the server
// refused them (nothing stored), with "Error al grabar el detalle del Comprobante." outside a
// unit of work.
bool InsertarRenglon(TARCompDetalle &renglones);
bool InsertarRenglon(QVector<TRCompDetalle> &renglones);
bool InsertarRenglon(std::span<TRCompDetalle> renglones);
// The same for the lines of a voucher just created, when no caller needs their ids back: one
// statement per 128 lines and nothing read.
bool InsertarRenglonesComprobanteNuevo(std::span<TRCompDetalle> renglones);
// The same inside a unit of work: the statement goes ahead of the unit's next one, in its round
// trip (platform::UnitOfWork::sendWithNext), and its failure fails that statement and the unit.
// Outside a unit, or with more lines than one statement takes, as the routine above.
bool InsertarRenglonesComprobanteNuevoConLaSiguiente(std::span<TRCompDetalle> renglones);
// Rewrites the line IdVenta from the record; "Parametro debe tener cargo el campo Id" and
// false without an id; false when the server refuses.
bool ActualizarRenglon(const TRCompDetalle &renglon);
// Deletes the voucher's lines (borrar) or sets their state; false for id 0 or on an error.
bool SetEstadoRenglonesComprobante(qint32 idComprobante, bool borrar, quint8 estado);
bool SetEstadoRenglon(qint32 idVenta, bool borrar, quint8 estado);

// Gives back the stock of a voucher's lines: every line with stock and an article records a
// movement of minus its quantity for stock-in types, plus for stock-out types (a type in both
// counts as out), in the line's deposit and dispatch. Nothing when the voucher keeps no stock
// or is already annulled. 0 for id 0 or a voucher without lines, 1 when done, -1 when a
// movement failed: then no movement of the voucher stays ("Error al devolver Stock." outside a
// unit of work; inside one the error reaches the caller).
int DevolverStockComprobante(qint32 idComprobante);
// Closes the pending (5) and not-invoiced (8) lines of an order or delivery note with the
// state, giving their stock back in deposit 0; the voucher takes the state. A voucher without
// stock is finished (42) whatever the state; an annulled or deleted one is left alone (true).
// False for id 0, or when it had no pending line (it still takes the state), or when a line
// could not be closed: then nothing changed ("Error al devolver Stock del Pedido.").
bool CambiarEstadoPendientes(qint32 idComprobante, quint8 estado);

// The sum of the quantities of the voucher's lines, every state; 0 when none.
TImporte GetCantidadTotalComprobante(qint32 idComprobante);

// What was sold of an article between two dates (both included): the quantities of the sales
// lines (credit notes add like the rest) that are not deleted, of one company, seller and point
// of sale when those are not 0, any entity. 0 for article 0 or an empty date.
TImporte GetCantidadVendidaArticulo(qint32 idArticulo, qint32 idEmpresa, qint32 idVendedor,
    qint32 idPtoVta, TDateTime desde, TDateTime hasta);
// The same as price times quantity, over every voucher type, without the point of sale.
TImporte GetImporteVendidoArticulo(
    qint32 idArticulo, qint32 idEmpresa, qint32 idVendedor, TDateTime desde, TDateTime hasta);
// The vehicle units tied to the line; 0 for line 0.
int GetVehiculosRenglon(qint32 idVenta);
// The lot of the line (its first lot row); false, with everything cleared, for line 0 or none.
bool GetLotesRenglon(qint32 idVenta, qint64 &idLote, QString &lote, TDateTime &fVtoLote,
    QString &partida, TDateTime &fVtoPartida);

namespace detail {
// The insertion on connection c; server errors are thrown (nothing stored).
// idsDevueltos: the entries get their rows' ids (see InsertarRenglon).
void InsertarRenglonesEn(
    platform::Connection *c, std::span<TRCompDetalle> renglones, bool idsDevueltos = true);
// One line into `tabla` (Ventas or a work copy of its columns) on connection c; the key is left
// to the table. A refused statement is thrown.
void InsertarRenglonEnTabla(platform::Connection *c, const QString &tabla, const TRCompDetalle &r);
// Rewrites, from the record, the row of `tabla` whose `columnaClave` is `clave`; thrown as above.
void ActualizarRenglonEnTabla(platform::Connection *c, const QString &tabla,
    const QString &columnaClave, qint64 clave, const TRCompDetalle &r);
// The current row of a query over the columns of Ventas into the record (cleared first).
void LeerRenglon(const platform::Query &q, TRCompDetalle &r);
// The signed quantity a stock return records for a line of that type: minus for stock-in
// types, plus for stock-out types (a type in both: plus), 0 for the rest.
TImporte CantidadDevolucionStock(quint8 tipo, const TImporte &cantidad);
} // namespace detail
