#pragma once
// Writing a voucher header into Facturas: insertion under the table lock with its index copy in
// ComprobantesINX, the rewrite of every column, the change of its state and its deletion. Each
// insertion, state change and deletion leaves a row in the user log (table "COMPROBANTES").

#include "vouchers/registroscomprobantes.h"

#include <vector>

namespace platform {
class Connection;
}

// Inserts the voucher and sets its IdComprobante to the new id; true when it was stored. The row
// and its index copy are written, and the id read, under one lock of Facturas, as one unit: either
// both rows are stored with the id that their own insert gave, or nothing is (the record's id
// then stays 0). Invoices and purchase invoices move the company's date of last operation. A
// refused insert reaches the caller as platform::DatabaseError, with nothing stored.
bool InsertarComprobante(TRComprobante &comp);
// The highest voucher id, read twice (stored function and ordered read); 0 with a message when
// the two differ or no voucher exists.
qint32 GetUltIdComprobante();
// Rewrites every column of the voucher's row from the record; false with a message when the
// record has no id. The index copy and the user log are not touched.
bool ActualizarComprobante(const TRComprobante &comp);
// Sets the state of one voucher and logs it.
void SetEstadoComprobante(qint32 id, quint8 estado);
// Deletes the row (borrar) or sets its state, after the question "Borrar Comprobante?" when
// preguntar is set. Id 0 or less: true, nothing done. A server error gives false.
bool BorrarComprobante(qint32 id, bool borrar, bool preguntar, quint8 estado);

namespace detail {
// The locked part of InsertarComprobante on a connection of its own: the new id, or 0 when the
// server gave no usable id (everything rolled back). Server errors are thrown, nothing stored.
qint32 InsertarCabeceraComprobante(platform::Connection *conexion, const TRComprobante &comp);
// The same without a table lock, as part of the unit of work open on the connection (or one of
// its own): the id is the one this connection's insert got, whoever inserts meanwhile.
qint32 InsertarCabeceraEnUnidad(platform::Connection *conexion, const TRComprobante &comp);
// The same for many vouchers in one statement (and their index copies in another), each record
// taking the id its row got; false, with nothing kept, when the server gave no usable ids.
bool InsertarCabecerasEnUnidad(platform::Connection *conexion, std::vector<TRComprobante> &comps);
// Rewrites every column of the voucher's row and the amounts, dates and state of its index copy
// on the connection; server errors are thrown.
void ActualizarCabeceraEn(platform::Connection *conexion, const TRComprobante &comp);
// What follows a stored header outside its lock: the company's date of last operation and the
// user log. A failure is told, never turned into a false (the voucher is stored).
void CompletarAltaComprobante(const TRComprobante &comp);
// The same after a lost connection, when the save's final call may have done it already: the log
// row only when the voucher has none.
void CompletarAltaComprobanteRecuperado(const TRComprobante &comp);
} // namespace detail
