#pragma once
// Booking one stored voucher: the entry its builder makes, stored with its link in one unit when
// it balances, or shown in the editor to be corrected when it does not; and the same inside the
// voucher's own save, in the save's unit.

#include "vouchers/numeracion/numeracion.h"
#include "vouchers/registroscomprobantes.h"

namespace platform {
class Connection;
}

// Tells why when the voucher cannot be booked (already booked, annulled, a type without an
// entry, a missing account); true when an entry was stored and linked.
bool GenerarAsientoComprobante(const TRComprobante &comp);

// Inside the caller's unit, the voucher stored with its number and its rows: its entry, lines and
// link join the unit. An annulled voucher or a type without an entry is not booked; a missing
// account and an unbalanced entry leave the voucher unbooked, and what comes back tells the
// builder's message or opens the editor in proposed mode (its save books the voucher in its own
// unit) once the caller's unit has committed. A refusal of the store throws
// platform::DatabaseError with the reason, undoing the caller's unit.
TTrasConfirmar AsentarComprobanteEnUnidad(const TRComprobante &comp);

// Inside the caller's unit: the receipt joins the live entry that books the cash sale (nothing
// when the sale is not booked); throws platform::DatabaseError when the receipt is booked already.
void RelacionarReciboConAsientoVenta(qint32 idRecibo, qint32 idVenta);

// Before a stored voucher takes the number nro, on connection c: the live entries that book it
// and whose concept names it with its current number name it with the new one.
void SeguirNroComprobanteEnAsientos(
    platform::Connection *c, qint32 idComprobante, const QString &nro);
