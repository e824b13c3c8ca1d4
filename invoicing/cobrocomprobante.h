#pragma once
// Settling a voucher right after the save: a credit note applied to unpaid invoices, a purchase
// consuming the supplier's balance in our favour, and a sale posted to the customer's current
// account, collected in cash, collected with a composition of means or paid from the customer's
// balance in favour, by the voucher's type, the company's account and the payment terms chosen
// before saving (or the payment-mode dialog when they leave it open).

#include "vouchers/registroscomprobantes.h"

#include <QtGlobal>

class TEdicionComprobante;

// Payment modes of a sale after it is stored.
namespace ModosPagoVenta {
constexpr quint8 Ninguno = 0;
constexpr quint8 Contado = 1;
constexpr quint8 CtaCte = 2;
constexpr quint8 SaldoAFavor = 3;
constexpr quint8 Combinado = 4;
} // namespace ModosPagoVenta

// Types that take no payment: payment orders, orders, quotes, inventories, instalments,
// financing, production, interest, stock movements, advances, expenses, purchase quotes, cards,
// cash closings, tax payment forms, cash withdrawals and contributions, cheque sales, account
// debits and credits, commissions, projects and work orders.
bool EsTipoSinPago(quint8 tipo);

// Before the save's unit of work: what the unit posts for the voucher, built now (reads done
// here, out of the unit): the current-account movement when the draft's company works with an
// account (but for an express purchase paid at once in cash), or the cash rows and payment
// detail of a cash sale that goes straight to the cash book.
void PrepararCobroEnGrabacion(TEdicionComprobante &frm, const TRComprobante &comp);
// Inside the save's unit, with the stored voucher: writes what was prepared, so that the voucher
// and its movement (or its cash rows) are stored together or not at all. False, or an exception,
// when the server refused a row (the unit is undone).
bool AsentarCobroEnGrabacion(TEdicionComprobante &frm, const TRComprobante &comp);
// The flow for the stored voucher after the commit, without posting again what the save's unit
// wrote; the record may change (a direct cash sale is stored paid).
void ProcesarCobroComprobante(TEdicionComprobante &frm, TRComprobante &comp);
// The voucher's current-account movement when the draft's company works with an account; with
// the ini flag ChkInsertCtaCte, once more when it is not there.
void InsertarCtaCteComprobante(TEdicionComprobante &frm, const TRComprobante &comp);
// An express purchase from a supplier with an account: a credit note may be applied to unpaid
// purchases; any other purchase is paid at once in cash, with no current-account movement.
void ProcesarPagoCompraExpress(TEdicionComprobante &frm, TRComprobante comp);
void InsertarCtaCteComprobanteExpress(TEdicionComprobante &frm, const TRComprobante &comp);
