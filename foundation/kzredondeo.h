#pragma once
// The rounding and cutting rules on reals, for the few callers that still hold numbers as double
// (spin boxes, real-valued fields, text boxes). Each reads the real's decimal text (15
// significant digits), never its binary value, so that 0.29 * 100 cuts to 29 and 2.345 rounds to
// 2.35 as the user reads them, and rounds it exactly as a TImporte. Amounts use the exact rules
// of foundation/importesreglas.h instead.

#include "foundation/textodecimal.h"

#include <QString>

// x rounded through its fixed-point text with that many decimals, a half away from zero.
double RedondearConStr(int decimales, double x);
// Shortest text of x in the system's format, its decimals cut (not rounded) to the count; with 0
// the separator stays at the end ("5,"); a whole number keeps no separator ("5").
QString TruncarDecimalesTxt(int decimales, double x);
double TruncarDecimales(int decimales, double x);
