#pragma once
// The system's number text (Argentine format) and the decimal text of a real: what the exact
// amount type reads a real through, below both it and the real-valued helpers.

#include <QChar>
#include <QString>

// Decimal separator of the system's number texts, whatever the machine's locale.
inline constexpr QChar SeparadorDecimalSistema = QChar(u',');
inline constexpr QChar SeparadorMilesSistema = QChar(u'.');

// Shortest decimal text of x (at most 15 significant digits, never in exponent form), with "."
// as separator and no trailing zeros; "0" for zero. Non-finite values give an empty text.
QString TextoDecimalCorto(double x);
