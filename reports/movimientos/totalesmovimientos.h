#pragma once
// Totals of article voucher lines: by month, by category, a yearly comparison by month (with the
// server's rollup row), and per article with average cost and price and the margin (one report
// per currency).

#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

TDescripcionGrilla DescripcionTotalesMensuales(const TParamMovimientos &p);
TDescripcionGrilla DescripcionTotalesPorRubro(const TParamMovimientos &p);
// Every year with lines of articles (no dates), then the "Totales" row.
TDescripcionGrilla DescripcionTotalesAnuales(const TParamMovimientos &p);
TSqlGrilla DivisasMovimientosTodos(const TParamMovimientos &p);
// With `porPaquete` the quantity is the article's packs' units (quantity x units per pack).
TDescripcionGrilla DescripcionMovimientosTodos(
    const TParamMovimientos &p, const QString &divisa, bool porPaquete);

void ImprimirMovimientosTotalesMensuales();
void ImprimirTotalesPorRubro();
void ImprimirMovimientosTotalesAnuales();
void ImprimirMovimientosTodos();
