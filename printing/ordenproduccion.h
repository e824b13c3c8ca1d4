#pragma once
// The print of a production order through the layout of its voucher type at its point of sale:
// the header, the voucher's own lines, and in RValorGenA1..3 the articles to produce ("* " code -
// description, unit, quantity), each followed by its inputs indented by one hyphen per level.

#include <QtGlobal>

// Previewed on the printer of slot 1, one copy. A voucher without a production row or without
// articles prints nothing and says nothing; past 128 rows the first 128 print and the user is
// told.
void ImprimirOrdenProduccion(qint64 idComprobante);
