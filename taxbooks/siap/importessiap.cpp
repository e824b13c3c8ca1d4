/*
 * Turns a named amount of the row into text of the asked width, limited to eight integer digits.
 */
#include "taxbooks/siap/importessiap.h"

#include "taxbooks/siap/regimenessiap.h"

QString TImportesFilaSIAP::operator()(const char *columna, int ancho) const
{
    constexpr int kEnteros = 8;
    return m_formato(m_fila.Importe(columna), ancho, TModoRedondeo::MitadAlejandoseDeCero, m_signo,
        kEnteros, QString::fromLatin1(columna));
}
