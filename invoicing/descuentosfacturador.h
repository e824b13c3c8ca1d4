#pragma once
// Amount rules of the draft of a voucher being edited: the discount of one line, the general
// surcharge, and the most the user may invoice in one voucher. Every routine does nothing (and
// gives the harmless answer) while the edit has no open draft.

#include "foundation/importe.h"

#include <QString>

class TEdicionComprobante;

// Asks for the current line's discount percentage (F4, the menu, the express button). Refused
// in stock movements, without permission 7, for an article on offer and by a sales directive
// of kind 6; the number dialog opens only on the grid's last column (a window says where its
// grid stands; without one nothing is asked). True when the discount changed (the line and the
// totals were recalculated).
bool AplicarDescuentoItem(TEdicionComprobante &ed);
// Asks for the general surcharge percentage (Ctrl+F1); only a higher value is applied (every
// line and the totals recalculated). True when it changed.
bool AplicarRecargoGeneral(TEdicionComprobante &ed);
// False, after telling the user, when the voucher total passes the user's invoicing limit
// (never on purchases, without a limit, or for types other than invoices, orders and quotes).
bool VerificarLimiteFacturacion(const TEdicionComprobante &ed);
// The limit check after a line changed: on a failure the current line (the one that passed the
// limit) is deleted and the totals follow; false then.
bool VerificarLimiteRenglon(TEdicionComprobante &ed);
// The text of the limit message, the limit written with the amount mask.
QString MensajeLimiteFacturacion(const TImporte &limite);
