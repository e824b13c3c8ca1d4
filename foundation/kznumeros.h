#pragma once
// Arithmetic shared by the commercial screens: percentages and discounts, safe division, display
// masks and the amount in words. Rounding and truncation live in kzredondeo.h.

#include "foundation/kzredondeo.h"

#include <QString>

// ---- Percentages, signs and division ------------------------------------------------------

double PorcentajeDe(double valor, double porcentaje);
double SumarPorcentaje(double valor, double porcentaje);
double RestarPorcentaje(double valor, double porcentaje);
// Share of the part in the total, in percent; 100 when the total is 0.
double CalcularPorcentaje(double total, double parte);
double PorcentajeAFactor(double porcentaje);
// Base amount of a total that includes the percentage; 0 when either is 0.
double ImporteSinPorcentaje(double porcentaje, double total);
double AplicarPorcentajeOpcional(double valor, double porcentaje);
double AplicarPorcentajesAnidados(double a, double b, double c);
void SumarPorcentajesAnidados(double &acumulador, double b, double c);
// "10+5+2,5" applied in turn to the amount. Throws EConvertError for a token that is no number.
double AplicarDescuentosEnCadena(const QString &cadena, double importe);
double DividirSeguro(double dividendo, double divisor);
double InvertirSigno(double x);
double ValorNegativo(double x);
double ValorAbsoluto(double x);
int Signo(double x);
double IIfReal(bool condicion, double a, double b);
qint32 CantidadEntre(qint32 desde, qint32 hasta);

// ---- Texts and masks ----------------------------------------------------------------------

// Display mask for a count of decimals ("#,##0.00" and the like).
QString MascaraDecimales(int decimales);
// A number formatted with a display mask in the system's format ("." thousands, "," decimals):
// "0" forces a digit, "#" shows it only when significant, "," groups thousands, text before and
// after the digits is kept; "pos;neg;zero" sections as usual. Halves round away from zero.
QString FormatearNumero(const QString &mascara, double valor);
// An exact amount with a display mask, as grids, edit boxes and layouts show it ("#,##0.00" gives
// "1.234,50"); halves round away from zero on the decimal digits, never through a real.
QString FormatearNumero(const QString &mascara, const TImporte &valor);
// FormatearNumero with every "," turned into ".".
QString FormatearRealPunto(const QString &mascara, double valor);
QString ComaAPunto(const QString &texto);
QString PuntoAComa(const QString &texto);
// The real as text with exactly that many decimals (rounded), system format, no grouping.
QString RealATexto(double valor, int decimales);
// Reads a number written in the system's format ("-1234,5", no grouping; blanks around it are
// ignored). Throws EConvertError when the text is not a number.
double TextoAReal(const QString &texto);
// Same without throwing: ok tells whether it was a number.
double TextoARealDef(const QString &texto, double defecto, bool *ok = nullptr);

// The amount in Spanish words in at most two lines of 65 characters.
void NumeroALetras(double importe, QString &linea1, QString &linea2);
