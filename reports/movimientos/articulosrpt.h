#pragma once
// Reports over the article master: the articles with inputs (each with its input lines), the
// articles whose price changed in a period (one price or all six, with or without VAT), and the
// articles without movement in a period.

#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

TDescripcionGrilla DescripcionArticulosConInsumos(const TParamMovimientos &p);
// `sinStock`: also the articles without stock (otherwise only those with stock above 0).
TDescripcionGrilla DescripcionArticulosSinMovimientos(const TParamMovimientos &p, bool sinStock);

void ImprimirArticulosConInsumos();
void ImprimirArticulosSinMovimientos();
