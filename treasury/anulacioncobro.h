#pragma once
// Undoing a stored collection, payment, bank deposit or sale of cheques: the voucher and every row
// its save made take the final state (3 annulled, 21 inactive, 22 deleted), inside the voucher
// annulment's unit of work: its sub-vouchers (transfers, card vouchers, certificates) and
// commissions with their ledger rows, the cheques it received (annulled), the own cheques it
// issued (annulled, with their bank rows) and the portfolio cheques it delivered (back in the
// portfolio), the settled vouchers open again for what they received, its relations, payment
// detail, other-tax rows, ledger and cash rows. Rows are never removed.

#include <QtGlobal>

// False, with nothing done, for id 0 or a state other than 3, 21 or 22; inside a unit a refused
// statement throws (the unit rolls back), outside one the undo runs in a unit of its own and a
// refusal gives false with nothing changed.
bool AnularCobroPago(qint32 id, quint8 estado);
