#pragma once
// The rounding and cutting rules on reals, for callers that still hold amounts as double. Each
// reads the real's decimal text (15 significant digits), never its binary value, so that
// 0.29 * 100 cuts to 29 and 2.345 rounds to 2.35 as the user reads them, and rounds it exactly as
// a TImporte (foundation/importe.h), which new code uses directly.

#include "foundation/importe.h"

#include <QString>

// Decimal separator of the system's number texts (Argentine format), whatever the machine's locale.
inline constexpr QChar SeparadorDecimalSistema = QChar(u',');
inline constexpr QChar SeparadorMilesSistema = QChar(u'.');

// Shortest decimal text of x (at most 15 significant digits, never in exponent form), with "."
// as separator and no trailing zeros; "0" for zero. Non-finite values give an empty text.
QString TextoDecimalCorto(double x);

// x rounded through its fixed-point text with that many decimals, a half away from zero.
double RedondearConStr(int decimales, double x);
// 0 stays 0; 3 to 9 decimals round to that count, any other count to 2.
double RedondearDecimales(int decimales, double x);
// Shortest text of x in the system's format, its decimals cut (not rounded) to the count; with 0
// the separator stays at the end ("5,"); a whole number keeps no separator ("5").
QString TruncarDecimalesTxt(int decimales, double x);
double TruncarDecimales(int decimales, double x);
// The same on an exact amount: its decimals past the count dropped.
TImporte TruncarDecimales(int decimales, const TImporte &x);
// Next whole number away from zero when x has a fraction (2.1 -> 3, -2.1 -> -3).
qint64 RedondearHaciaArriba(double x);
// Whole part towards zero, limited to the 32-bit range.
qint32 TruncarEntero(double x);

// Rounds a plain decimal text ("-12.345", "." separator, no exponent) to the given decimals, a half
// away from zero; the result has exactly that many decimals. EImporte for any other text.
QString RedondearTextoDecimal(const QString &texto, int decimales);
