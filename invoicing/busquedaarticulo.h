#pragma once
// The article browser of the invoicing screen.

class TEdicionComprobante;

// Opens the article browser in that order for the current line: concept articles only in
// concept modes, bank expenses only in the bank-expense mode, the purchase view on purchases and
// purchase orders, the draft's price type and the user's categories. True with Art loaded again
// by id.
bool BuscarArticulo(TEdicionComprobante &ed, int orden);
