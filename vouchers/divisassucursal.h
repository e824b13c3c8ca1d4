#pragma once
// The branch's currency, currency names and values, needed below the treasury (the voucher
// browser, the current-account ledger); the treasury's currency routines build on these.

#include "foundation/importe.h"

#include <QChar>
#include <QString>

// The current branch's local currency letter ('P' without a branch or an empty column).
QChar GetMonedaSucursal();
// The name of the currency with that letter (DIVISAS, not deleted); empty when unknown.
QString GetNombreDivisa(QChar divisa);

// The value of one unit of the currency in local money (a null or blank letter reads as 'P');
// 0 for a letter no row carries.
TImporte GetValorDivisa(QChar divisa);
// The amount times numerador over divisor, rounded half away from zero; 0 for a zero divisor.
TImporte ImporteXCociente(
    const TImporte &importe, const TImporte &numerador, const TImporte &divisor);
// The amount from one rate to another; unchanged for equal rates, 0 for a zero target rate.
TImporte ConvertirImporteXCotizaciones(
    const TImporte &importe, const TImporte &cotizacion, const TImporte &cotizacionResultado);
