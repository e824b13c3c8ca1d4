#pragma once
// Reading and writing the invoicing screen's draft from the fiscal steps, and small helpers
// the steps and closings share.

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
inline QString TextoCab(const char *campo)
{
    return Texto(Cabecera(), campo);
}
inline qint64 EnteroCab(const char *campo)
{
    return Entero(Cabecera(), campo);
}
inline TImporte ImporteCab(const char *campo)
{
    return Importe(Cabecera(), campo);
}
// Writes a header column in edit mode; posts it unless `dejarEnEdicion`.
void FijarTextoCab(const char *campo, const QString &valor, bool dejarEnEdicion = false);

// Hasar models whose control steps go by name (the 715 and P441 take some raw commands).
inline bool ModeloHasarConNombres(int modelo)
{
    return modelo == 8 || modelo == 13 || modelo == 19 || modelo == 35;
}
// A two-byte code or extension field of the Epson host control.
inline QString DosBytes(int alto, int bajo)
{
    return QString(QChar(alto)) + QChar(bajo);
}

// A number the printer gave, without leading zeros; empty when it is not a number.
QString NumeroSinCeros(const QString &texto);
// The digits of an amount with `decimales` decimals, left-padded with zeros to `ancho`.
QString DigitosRellenos(const TImporte &valor, int decimales, int ancho);

} // namespace fiscaldetalle
