#pragma once
// Reading and writing the draft of the edit being printed from the fiscal steps, and small
// helpers the steps and closings share.

#include "foundation/importe.h"

#include <QString>

class TEdicionComprobante;

namespace platform {
class Query;
} // namespace platform

namespace fiscaldetalle {

// The edit a fiscal step was handed (its check or its print) is the one the steps below read
// and write for the block; the one before comes back after it.
class TBorradorImpreso
{
public:
    explicit TBorradorImpreso(TEdicionComprobante &ed);
    ~TBorradorImpreso();
    TBorradorImpreso(const TBorradorImpreso &) = delete;
    TBorradorImpreso &operator=(const TBorradorImpreso &) = delete;

private:
    TEdicionComprobante *m_anterior;
};
// The edit of the fiscal step in course; null outside one.
TEdicionComprobante *EdicionImpresa();

// That edit's draft header, lines and other taxes; null outside a fiscal step.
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
