#pragma once
// Listings of article voucher lines (one report line per voucher line): the movements of one
// company and of one article (one report per currency), every purchase and the purchases from
// one supplier, the movements of one seller or seller category, and every line with its VAT
// breakdown by the VAT condition of the line's company (one report per currency).

#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

#include <QString>

// The currencies of the lines of each per-currency listing, and its report for one currency.
TSqlGrilla DivisasMovimientosDeEmpresa(const TParamMovimientos &p);
TDescripcionGrilla DescripcionMovimientosDeEmpresa(
    const TParamMovimientos &p, const QString &divisa);
TSqlGrilla DivisasMovimientosDeArticulo(const TParamMovimientos &p);
TDescripcionGrilla DescripcionMovimientosDeArticulo(
    const TParamMovimientos &p, const QString &divisa);
TSqlGrilla DivisasMovimientosTodosDetallado(const TParamMovimientos &p);
TDescripcionGrilla DescripcionMovimientosTodosDetallado(
    const TParamMovimientos &p, const QString &divisa);
// Every purchase line; with a supplier (p.E), those whose article's supplier it is.
TDescripcionGrilla DescripcionMovimientosComprados(const TParamMovimientos &p, bool aProveedor);
// One seller's lines (p.V) or those of the sellers of a category (p.IdCatVen).
TDescripcionGrilla DescripcionMovimientosPorVendedor(const TParamMovimientos &p);

void ImprimirMovimientosDeEmpresa();
void ImprimirMovimientosDeArticulo();
void ImprimirMovimientosComprados();
void ImprimirMovimientosCompradosAProveedor();
void ImprimirMovimientosPorVendedor();
void ImprimirMovimientosTodosDetallado();
