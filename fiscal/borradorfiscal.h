#pragma once
// Reading and writing the invoicing screen's draft from the fiscal steps.

#include "foundation/importe.h"

#include <QString>

namespace platform {
class Query;
} // namespace platform

namespace fiscaldetalle {

// The draft's header, lines and other taxes; null without an invoicing screen.
platform::Query *Cabecera();
platform::Query *Renglones();
platform::Query *OtrosTributos();

QString Texto(platform::Query *q, const char *campo);
qint64 Entero(platform::Query *q, const char *campo);
TImporte Importe(platform::Query *q, const char *campo);
inline QString TextoCab(const char *campo) { return Texto(Cabecera(), campo); }
inline qint64 EnteroCab(const char *campo) { return Entero(Cabecera(), campo); }
inline TImporte ImporteCab(const char *campo) { return Importe(Cabecera(), campo); }
// Writes a header column in edit mode; posts it unless `dejarEnEdicion`.
void FijarTextoCab(const char *campo, const QString &valor, bool dejarEnEdicion = false);

// A number the printer gave, without leading zeros; empty when it is not a number.
QString NumeroSinCeros(const QString &texto);
// The digits of an amount with `decimales` decimals, left-padded with zeros to `ancho`.
QString DigitosRellenos(const TImporte &valor, int decimales, int ancho);

} // namespace fiscaldetalle
