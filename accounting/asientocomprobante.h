#pragma once
// Booking one stored voucher: the entry its builder makes, stored with its link in one unit when
// it balances, or shown in the editor to be corrected when it does not.

#include "vouchers/registroscomprobantes.h"

// Tells why when the voucher cannot be booked (already booked, annulled, a type without an
// entry, a missing account); true when an entry was stored and linked.
bool GenerarAsientoComprobante(const TRComprobante &comp);
