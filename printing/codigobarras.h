#pragma once
// The Interleaved 2 of 5 text of voucher bar codes, as the bar-code font of the layouts expects
// it: a start character (code 201), one character per pair of digits (value + 33 up to 93,
// value + 101 from 94 to 99) and a stop character (code 202).

#include <QString>

// Empty when the digits are empty, hold anything other than '0'..'9', or their count does not
// fit (odd with the check digit, even without it).
void CodificarI2de5(const QString &digitos, bool conDigitoVerificador, QString &texto);
QString CodificarI2de5(const QString &digitos, bool conDigitoVerificador);
// The digits of such a text; empty when it is not one.
QString DecodificarI2de5(const QString &texto);
