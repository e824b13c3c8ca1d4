#pragma once
// The print of an own cheque through the layout of voucher type 96 at the cheque's point of
// sale: previewed on the printer of slot 1, titled "Cheque " + its internal number.

#include <QtGlobal>

// Nothing for id 0 or a cheque that does not load; a missing layout is told by the driver.
void ImprimirCheque(qint64 idCheque);
