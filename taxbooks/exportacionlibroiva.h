#pragma once
// "Exportar a Excel" of the VAT book: the same vouchers and amounts as the printed book, in the
// format's columns and column order, each headed by its title reduced to letters, digits, "-"
// and "_", with a footer of sums. No grouping, no annulled marks (their amounts are the zeros of
// the data set), no page totals, no summaries.

#include "taxbooks/datoslibroiva.h"
#include "taxbooks/formatoslibroiva.h"

#include <QSet>
#include <QString>

class QWidget;

// The title with every character but blank, "-", digits, ASCII letters and "_" removed, then the
// blanks removed: "Importe IVA 21%" gives "ImporteIVA21".
QString AliasColumnaLIVA(const QString &titulo);

// The SELECT of the workbook over TmpCompLIVA (alias T) for the format's filled columns in
// column order; `existentes` (lower case) are the table's columns: any other field gives an
// empty column. An alias that reduces to nothing becomes "Columna" and its number, a repeated
// one gets "_2", "_3". Empty when no column is filled.
QString SelectExportacionLIVA(
    const TFormatoLibroIVA &f, const QSet<QString> &existentes, bool ordenPorTipo);

// The whole run for one book: builds the data set, asks for the file (the title plus ".xlsx")
// and writes the workbook, then opens it with the desktop's program. False when nothing was
// written.
bool ExportarLibroIVAExcel(
    const TParametrosLibroIVA &p, TDateTime fechaListado, QWidget *form = nullptr);
