#pragma once
// The branch's currency and currency names, needed below the treasury (the voucher browser);
// the treasury's currency routines build on these.

#include <QChar>
#include <QString>

// The current branch's local currency letter ('P' without a branch or an empty column).
QChar GetMonedaSucursal();
// The name of the currency with that letter (DIVISAS, not deleted); empty when unknown.
QString GetNombreDivisa(QChar divisa);
