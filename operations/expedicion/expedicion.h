#pragma once
// Expedition of sold vouchers: every invoice and delivery note stored while the module is in use
// gets one ExpedicionComprobantes row that walks through the active states of ExpedicionEstados
// (in Secuencia order), each step a history row of ExpedicionComprobantesEstadosExp.

#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QtGlobal>

// Registers a stored invoice or delivery note (others, id 0, or a database without the tables:
// nothing): its expedition row in state 5 and the history row of the first state, in one unit of
// work with the id its own insert returned. A server error throws platform::DatabaseError with
// nothing written.
void InsertarComprobanteExpedicion(const TRComprobante &comp);
// The same for a voucher known by its id (the electronic list's authorisation).
void InsertarComprobanteExpedicionId(qint32 idComprobante);

// Follows the voucher's annulment (3) or deletion (22) inside the caller's unit of work: its
// expedition rows take the state (or go, with eliminar). A server error throws, so that the
// whole annulment is undone. True also when the voucher was never registered or the tables do
// not exist; false for an id of 0 or less.
bool AnularEliminarExpedicion(qint32 idComprobante, bool eliminar, quint8 estado);

quint8 PrimerEstadoExpedicion();
// The state's name; empty for 0, without asking the server.
QString NombreEstadoExpedicion(quint8 idEstado);
// The history row of the state after idEstado; false when there is none (the last state) or the
// server refused it.
bool InsertarProxEstadoExpedicion(qint64 idExpComp, quint8 idEstado);
// The history row of the final state; false as above.
bool InsertarUltimoEstadoExpedicion(qint64 idExpComp);
// Writes the row's current state (the state of its latest pending history row, 0 without one)
// from its history, inside the caller's unit of work: every change of the history calls it, and
// the board lists by it. Throws platform::DatabaseError.
void FijarEstadoActualExpedicion(qint64 idExpComp);
// The highest expedition row id.
qint64 GetUltIdExpedicion();
