#pragma once
// The SICORE file of the income-tax and VAT withholdings the firm made in payments: one line of
// 211 characters per certificate, built field by field from the certificate, its payment order,
// the withheld company and the certificate's first tax line, all read with the listing's one
// query (regimenessiap.h, AbrirRetencionesPagos). Each line ends with one CR LF.

#include <QString>

class TFilaDatos;
namespace platform {
class Dataset;
}

// The concept's digits read as one whole number, leading zeros dropped; "0" without any.
QString NumeroConceptoSicore(const QString &concepto);
// The line of a row; throws archivofiscal::EDesbordeCampo for an amount beyond its field.
QString LineaSicore(const TFilaDatos &f);
// Writes the file of every row of the list (replacing the chosen file, whole); false with the
// message shown when nothing was written.
bool ExportarSicore(const platform::Dataset &q, const QString &ruta);
