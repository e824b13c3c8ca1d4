#pragma once
// The save of a finished composition: the operation's voucher and everything it makes, as one
// unit of work. Every question (the receipt's type and number) comes before the unit; a refusal
// at any step leaves nothing stored and no number used, and the user is told why.
//
// Inside the unit, every row first and the numbers last: one final call takes the numerator rows
// of the voucher and of its new cheques, checks and advances the numbers and writes them into
// the rows that carry them (a typed number is taken and checked again at the start). The rows:
// the voucher, its ledger row, the settled vouchers moved by the amount applied under their row
// lock (never below zero), the relations, the commissions, the payment detail of every means with
// its cash rows, the balance stored on the voucher and, for an operation started from the menu
// with automatic entries on, its journal entry.

#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

class TConformacionCobro;

// The type of the operation's voucher, after the receipt questions of a collection; 0 when the
// user cancelled the legal number. The typed number, if any, goes to numero and the chosen point
// of sale to the model.
quint8 TipoComprobanteCobro(TConformacionCobro &m, QString &numero);

// The receipt type a collection gets from the branch's flags and the answers (table-driven in
// tests): the receipt-X flag (or the answer to "Generar Recibo X" with the ini patch), the legal
// receipts flag, the answer to "Imprime Recibo X?." and the letter class the entity gives the
// customer.
quint8 TipoReciboSegunClase(bool reciboX, bool legales, bool respuestaX, quint8 clase);

// Stores the operation; true when stored. On false nothing was stored and the user was told.
// The stored voucher's id goes to idGuardado. Once stored, the voucher and the certificates of a
// payment print and are offered by mail (ImprimirCobroPago).
bool GrabarCobroPago(TConformacionCobro &m, qint32 *idGuardado = nullptr);

// The relations of a voucher over the list (the balances the entries carry), and the list's
// vouchers moved by the amounts applied under their row lock; each one unit of work with the
// caller's, or its own (told, false, when refused).
bool GrabarRelacionPagoAfectados(const TRComprobante &comp, const TAComprobantesImpagos &lista);
bool ActualizarSaldosAfectados(TAComprobantesImpagos &lista, TDateTime fecha);
