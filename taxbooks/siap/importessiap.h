#pragma once
// The amount fields of the SIAP files: each the amount of a DECIMAL(10,2) column of the row (eight
// whole digits at most), rounded half away from zero and written by one of the field builders of
// taxbooks/archivofiscal.h. An amount beyond its field or those eight digits throws
// archivofiscal::EDesbordeCampo naming the column.

#include "taxbooks/archivofiscal.h"

#include <QString>

class TFilaDatos;

class TImportesFilaSIAP
{
public:
    // A field builder of archivofiscal.h: ImporteCentavos, ImportePunto.
    using TFormato = QString (*)(const TImporte &x, int ancho, TModoRedondeo modo,
        archivofiscal::TSigno signo, int enteros, const QString &campo);

    TImportesFilaSIAP(const TFilaDatos &fila, TFormato formato, archivofiscal::TSigno signo)
        : m_fila(fila)
        , m_formato(formato)
        , m_signo(signo)
    { }
    // The column's amount in a field of `ancho` characters.
    QString operator()(const char *columna, int ancho) const;

private:
    const TFilaDatos &m_fila;
    TFormato m_formato;
    archivofiscal::TSigno m_signo;
};
