#pragma once
// The save of a stored quote or order edited on the invoicing screen: the draft is written back
// over the voucher IdCompEdit, which keeps its id, number, date of storage and everything that
// happened to it since (delivered quantities, stock, current account, authorisation are not
// touched). Header, lines, VAT and other-tax rows and the companion tables are written as one
// unit of work, or nothing is; the earlier lines and tax rows stay with state 22.

class TEdicionComprobante;

// True when the edit was stored (and reprinted when its type prints, loading the layout when none
// is loaded). False, with the user told why, when nothing was written: the draft or the voucher
// gone, the voucher annulled or delivered from elsewhere meanwhile, the note dialog cancelled,
// a statement refused. The edit and its draft then stay as they were, for another try.
bool GrabarEdicionComprobante(TEdicionComprobante &ed);
