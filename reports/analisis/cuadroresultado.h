#pragma once
// The period result table: per month between two dates, the totals of the vouchers sold, bought,
// collected, paid, delivered and quoted, with the differences sold minus bought and collected
// minus paid.

#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

// The listing of the months from the from-date's month to the to-date's month.
TDescripcionGrilla DescripcionCuadroResultado(TDateTime desde, TDateTime hasta);

void MostrarCuadroResultado();
