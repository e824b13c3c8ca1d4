#pragma once
// Stored vouchers into the invoicing screen's draft, and what saving a voucher made from them
// does to them. The copies read the stored voucher's print companion rows (ComprobantesCalc,
// CompDetallesCalc, CompDetalleCalcLotes) on the server; a copy runs as one unit of work, so a
// failed one leaves the draft as it was.
//
// A voucher made from base vouchers (quotes, orders, work orders, delivery notes) delivers, when
// saved, the quantities of its lines to the base lines they came from: the updates are relative
// (Entregado + q, Pendiente - q), so that two workstations delivering from one order both count,
// and every base voucher of the draft gets its own state and its own applied-voucher row.

#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QtGlobal>

class TEdicionComprobante;

// A list of stored line ids as the line picker gives it ("12,15"): digits and commas only.
bool EsListaIds(const QString &ids);

// The base voucher's header data and its pending lines (those of `idsRenglones`, Id_Venta of
// the base, or every pending one when empty; text lines too) into the draft, as the base of the
// new voucher. On sales at most as many lines as the voucher layout still holds. True without a
// draft; false (with a message, the draft untouched) when the id list is not digits and commas
// or a statement fails.
bool CopiarComprobanteATmp(
    TEdicionComprobante &frm, const TRComprobante &base, const QString &idsRenglones);
// The stored voucher `idComp` as the base, every pending line; false when it is not there.
bool CopiarComprobanteATmp(TEdicionComprobante &ed, qint32 idComp);
// A stored voucher's header data and every line into the draft as a new voucher.
bool CopiarComprobanteSimilar(TEdicionComprobante &frm, qint32 idComp);
// The same keeping the lines' identities, to edit a stored quote or order.
bool CopiarComprobanteParaEditar(TEdicionComprobante &frm, qint32 idComp);
// On a draft of an order, purchase quote, work order or delivery note: nothing delivered yet,
// everything pending.
void InicializarPendientesTmp(TEdicionComprobante &frm);
// Inside the save's unit of work: the delivered and pending quantities, the states of the base
// lines and of each base voucher, and the applied-voucher rows. Reads everything from the
// server and changes nothing on the screen, so that it can run again when the save is retried.
// Server errors throw; false for a voucher without id.
bool ActualizarEntregadosComprobanteBase(TEdicionComprobante &frm, const TRComprobante &comp);
