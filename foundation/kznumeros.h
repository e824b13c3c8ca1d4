#pragma once
// Display masks, the system's number text and the amount in words. The exact percentage,
// division and rounding rules of amounts live in importesreglas.h; the real-valued rounding of
// the few double callers in kzredondeo.h.

#include "foundation/importe.h"
#include "foundation/kzredondeo.h"

#include <QString>

// Display mask for a count of decimals ("#,##0.00" and the like).
QString MascaraDecimales(int decimales);
// A number formatted with a display mask in the system's format ("." thousands, "," decimals):
// "0" forces a digit, "#" shows it only when significant, "," groups thousands, text before and
// after the digits is kept; "pos;neg;zero" sections as usual. Halves round away from zero.
QString FormatearNumero(const QString &mascara, double valor);
// An exact amount with a display mask, as grids, edit boxes and layouts show it ("#,##0.00" gives
// "1.234,50"); halves round away from zero on the decimal digits, never through a real.
QString FormatearNumero(const QString &mascara, const TImporte &valor);
// Reads a number written in the system's format ("-1234,5", no grouping; blanks around it are
// ignored); `defecto` when the text is not a number, and ok tells which.
double TextoARealDef(const QString &texto, double defecto, bool *ok = nullptr);

// The amount in Spanish words in at most two lines of 65 characters.
void NumeroALetras(double importe, QString &linea1, QString &linea2);
