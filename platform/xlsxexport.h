#pragma once
// Writes one table of values as a real .xlsx workbook (libxlsxwriter): numbers as numbers, dates
// as dates, texts as UTF-8, an optional totals row. The file appears whole or not at all: the
// workbook is written beside the target under a temporary name and renamed over it at the end.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform {

enum class XlsxKind {
    Auto, // from the value's type: numbers, dates, booleans, the rest as text
    Text,
    Number, // also exact decimal text ("1234.50")
    Date,
    DateTime,
    Boolean,
};

struct XlsxColumn
{
    QString title;
    XlsxKind kind = XlsxKind::Auto;
    // Excel number format of the cells ("0.00", "#,##0", "dd/mm/yyyy"); empty: the default of
    // the kind.
    QString numberFormat;
    // A SUM of the column in the totals row, shown with this format ("#,##0.00").
    bool total = false;
    QString totalFormat;
};

struct XlsxSheet
{
    QString name; // cleaned to what Excel accepts; empty: "Hoja1"
    QList<XlsxColumn> columns;
    int rowCount = 0;
    // Value of a data cell, row and column from 0; a null value leaves the cell empty.
    std::function<QVariant(int row, int column)> value;
    // The figure of a totalled column's cell in the totals row (exact decimal text or a number),
    // when the caller's totals are not the plain sum of the column (rows left out of them).
    // Unset, or a null value: the SUM of the column.
    std::function<QVariant(int column)> totalValue;
};

// Writes the sheet to `path`. False with a Spanish reason in errorText when the file cannot be
// written; an existing file of that name is then left as it was.
bool writeXlsx(const QString &path, const XlsxSheet &sheet, QString *errorText = nullptr);

// Converts a display mask of the forms ("#,##0.00", ",0", "0.00", "dd/mm/yyyy hh:nn") into the
// equivalent Excel number format.
QString excelFormatFromMask(const QString &mask);

} // namespace platform
