#pragma once
// Currencies and rates: the letters of the Divisas table with the value of one unit in local
// money, the branch's local and equivalent currency, and the conversions between them. Every
// look-up reads the server at the moment of the call. A missing letter (null or blank) reads as
// 'P', the local currency; a letter no row carries has value 0 and an empty name.

#include "foundation/importe.h"
#include "vouchers/divisassucursal.h"

#include <QChar>
#include <QString>

QString GetNombreAbrDivisa(QChar divisa);
// "PES", "DOL", "060" for P (or none), D and E; empty for any other letter.
QString GetCodigoAFIPDivisa(QChar divisa);

// The amount from currency `de` into `a` at their current values; unchanged (no look-up) for the
// same letter, 0 when `a` is worth 0.
TImporte ConvertirImporteDivisa(QChar de, QChar a, const TImporte &importe);
// The amount given at `cotizacion` expressed in the currency at its current value; unchanged for
// rate 0, 0 when the currency is worth 0.
TImporte ConvertirImporteADivisa(QChar divisa, const TImporte &importe, const TImporte &cotizacion);

// The branch's abbreviated local currency name and its equivalent currency (null when it names
// none); GetMonedaSucursal, GetNombreDivisa, GetValorDivisa and ConvertirImporteXCotizaciones
// come from vouchers/divisassucursal.h.
QString GetNombreAbrMonedaSucursal();
QChar GetMonedaEqSucursal();
