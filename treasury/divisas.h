#pragma once
// Currencies and rates: the letters of the Divisas table with the value of one unit in local
// money, the branch's local and equivalent currency, and the conversions between them. Every
// look-up reads the server at the moment of the call. A missing letter (null or blank) reads as
// 'P', the local currency; a letter no row carries has value 0 and an empty name.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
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

// ---- Currencies and quotations -------------------------------------------------------------

// P and D: the system's currencies, never deleted.
bool EsDivisaSistema(QChar divisa);
// Voucher lines (Ventas) in that currency, of any state.
bool DivisaConMovimientos(QChar divisa);

// One quotation of a currency: when it was taken and the prices typed, in local money.
struct TRCotizacionDivisa
{
    QChar Codigo;
    TDateTime Fecha = 0; // the date
    TDateTime Hora = 0; // the time of day
    TImporte ValorVenta;
    TImporte ValorCompra;
};

// Stores the quotation: its history row with the prices as typed, and the currency's value (the
// sale price cut, never rounded, to the rate decimals), date and time; both or neither, in the
// caller's unit of work or in one of its own. Refused with a message and false: no currency
// chosen or one no currency row carries, a price not above 0, a statement the server refuses
// (inside a caller's unit that refusal reaches the caller).
bool GrabarCotizacionDivisa(const TRCotizacionDivisa &cotizacion);
