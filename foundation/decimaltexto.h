#pragma once
// Exact decimal numbers as text ("-12.5", "0"), as the DECIMAL columns and the edit boxes hold
// them before they become a TImporte: normalising, cutting, and the legacy real conversions.

#include <QString>

// Exact decimal text with "." as separator ("-12.5", "0"), as the DECIMAL(20,9) columns hold it.
using TDecimalTxt = QString;

// A decimal text normalised ("+1,50" is refused; " 1.50 " -> "1.5", "-0" -> "0", "" -> "0");
// false for anything that is not a plain decimal number.
bool NormalizarDecimal(const QString &texto, TDecimalTxt &resultado);
// Cut (not rounded) to that many decimals, normalised; a leading "+" is taken. Anything that is
// not a plain decimal number (also "" or a lone sign) gives "0".
TDecimalTxt CortarDecimal(const QString &texto, int decimales = 9);
// A real as its shortest decimal text (15 significant digits), cut to that many decimals; "0"
// for NaN, infinities and reals beyond the exact amount's range.
TDecimalTxt DecimalDeReal(double valor, int decimales = 9);
// The value of an exact decimal text as a real, for display and legacy callers; 0 when invalid.
double RealDeDecimal(const TDecimalTxt &texto);
// -1, 0 or 1 as the decimal text is below, at or above zero; invalid texts give 0.
int SignoDecimal(const TDecimalTxt &texto);
