#pragma once
// Salesman and collector commissions. Each commission is a voucher of type 113 ("Comisión")
// issued, unpaid, to the salesman or collector (companies of their own) and a credit on that
// company's account whose ledger row has the collection (or credit note) as voucher and the
// commission as sub-voucher, so that undoing the collection or note finds it.
//
// The commissions of one call are one unit of work with the caller's (a READ COMMITTED one of
// their own outside a unit): the commission vouchers draw their numbers under the numerator
// rows' lock in that unit, and a failure midway leaves no commission at all. Inside the caller's
// unit the failure reaches the caller; outside one the routines answer false (the salesman ones
// after the message "Error Pagando Comisiones de vendedor").
//
// The per-account-and-order scheme (ini flag EsZunekComisionaPorCuentaYOrden) pays the commission
// on behalf of a fixed commission company, the one whose id the ini key
// EmpresaComisionPorCuentaYOrden gives (201 when it gives none), and gives the customer back what
// the commission was worth.

#include "vouchers/registroscomprobantes.h"

// The fixed commission company of the per-account-and-order scheme.
qint32 GetIdEmpresaComisionPorCuentaYOrden();

// The salesman commissions of the vouchers the collection settles (the filled entries of the
// list): sales invoices, debit and credit notes with a salesman, settled in full or, with the
// branch's LiquidarComisionesCompImpagos, also while unpaid; never twice for one voucher. The
// per-account-and-order scheme pays none on a receipt. True when there was nothing to do.
bool PagarComisionesVendedor(const TRComprobante &cobro, TAComprobantesImpagos &impagos);
// The salesman's commission taken back by a sales credit note (only with
// LiquidarComisionesCompImpagos): a commission voucher posted as a debit of the salesman's
// account, related to the note (annulling the note undoes it). True when there was nothing to do.
bool PagarComisionesVendedorDescuento(const TRComprobante &notaCredito);
// The collector's commission on a collection when the branch uses collectors: the customer's
// rate (ComisionCobrador), or the collector's own when the customer's is 0, of the collection's
// total. The collection then records the collector as its salesman with the rate and the amount.
// Nothing to do (true) for an empty collection, a collector 0, one already paid on it, or a
// collection made from the invoicing screen (desdeFacturador). False without a message on a
// failure outside a unit.
bool PagarComisionCobrador(TRComprobante &cobro, qint32 idCobrador, bool desdeFacturador);
// Undoes, inside the caller's unit, the commissions an operation (a collection, or the sale or
// credit note they were paid from) made: every live commission voucher that is a sub-voucher of
// the operation's ledger rows or relations, with its relations and ledger rows, and the
// per-account-and-order credit or debit given to the customer for them, with the balance the
// credit took off the settled voucher. A failure throws, so the caller's unit rolls back.
void AnularComisionesOperacion(qint32 idOperacion, quint8 estado);
