#pragma once
// The taxes around a net price, exactly (TImporte). Markups over a cost are the general rules
// importes::MasPorcentaje and importes::PorcentajeDeAumento (foundation/importesreglas.h).
//
// A price list carries a markup over the cost and a net price; the final price a customer pays
// is the net price plus the VAT of the taxed share (GravadoIVA percent of the net price) plus the
// internal tax. Articles taxed in full (GravadoIVA 100) simply get net + VAT + internal tax.

#include "foundation/importe.h"

#include <QString>
#include <array>

// The tax data of one article that the computation needs.
struct TImpuestosArticulo
{
    TImporte GravadoIVA = 100; // percent of the net price that bears VAT
    TImporte PorcIVA; // VAT rate, percent
    TImporte ImpIntFijo; // internal tax as a fixed amount
    TImporte ImpIntPorc; // internal tax as a percentage of the taxed share
};

// The internal tax applies as a fixed amount only when the percentage is 0, and as a percentage
// only when the fixed amount is 0; any other combination (both set, negatives) adds nothing.
enum class TModoImpInterno { Ninguno, Fijo, Porcentaje };
TModoImpInterno ModoImpInterno(const TImpuestosArticulo &imp);

// The computed parts of one list.
struct TPrecioCalculado
{
    TImporte Neto;
    TImporte Gravado;
    TImporte Iva;
    TImporte ImpInterno;
    TImporte Final;
};

// Forward: from the net price.
TPrecioCalculado CalcularDesdeNeto(const TImporte &neto, const TImpuestosArticulo &imp);
// Backward: from a final price. The fixed amount is taken off, then the result divided by
// (1 + g x (p + v) / 10000); with a full VAT share that is the division by (1 + (p + v) / 100).
TPrecioCalculado CalcularDesdeFinal(const TImporte &final, const TImpuestosArticulo &imp);

// The final price for lists and pickers: the net price plus the VAT of its taxed share.
TImporte PrecioFinalConIva(
    const TImporte &neto, const TImporte &gravadoIVA, const TImporte &porcIVA);
// The same as a SQL expression over a net-price expression and the article alias ("A."), for
// the browsers' "P.Final" column.
QString ExpresionPrecioFinalSQL(const QString &neto, const QString &alias);
