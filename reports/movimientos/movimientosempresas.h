#pragma once
// Two-level movement reports, one per currency: the sales lines grouped by company (each company
// with its address block, its lines and its total; optionally one seller, zone and company
// category), and one seller's sales vouchers each followed by its lines of the chosen categories
// with the seller's commission per line (optionally one company).

#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

TSqlGrilla DivisasMovimientosPorEmpresas(const TParamMovimientos &p);
TDescripcionGrilla DescripcionMovimientosPorEmpresas(
    const TParamMovimientos &p, const QString &divisa);
// p.V is the seller, p.E the one company (IdEmpresa 0: every company).
TSqlGrilla DivisasMovimientosConComisiones(const TParamMovimientos &p);
TDescripcionGrilla DescripcionMovimientosConComisiones(
    const TParamMovimientos &p, const QString &divisa);

void ImprimirMovimientosPorEmpresas();
void ImprimirMovimientosConComisiones();
