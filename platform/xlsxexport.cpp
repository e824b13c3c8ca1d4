/*
 * Turns a table, whose values are fetched cell by cell through a callback, into a workbook with
 * one sheet. writeXlsx() checks the path and the size, reserves a temporary name in the target
 * folder, has a Writer fill that file and renames it over the target only on success. The Writer
 * streams rows to disk, so it works from the top down: titles, data, totals, close. It remembers
 * the first library error and reports it after closing. Separately, excelFormatFromMask()
 * translates display masks into Excel number formats.
 */
#include "platform/xlsxexport.h"

#include "platform/db/displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

constexpr int kMaxRows = 1048576; // Excel's sheet limit, the title row included
constexpr int kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767;
constexpr int kExactDigits = 15; // digits that a spreadsheet number holds exactly

// Makes a name Excel accepts: no forbidden or control characters, no apostrophe at either end, at
// most 31 characters. Trailing apostrophes go after the cut, since the cut can leave one at the
// end. "'A/B'" becomes "AB", and a name with nothing left becomes "Hoja1".
QString sheetName(const QString &name)
{
    QString out;
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            out += c;
    out = out.trimmed();
    while (out.startsWith(u'\''))
        out.remove(0, 1);
    out = out.left(31);
    while (out.endsWith(u'\''))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("Hoja1") : out;
}

// Significant digits of an exact decimal text.
int significantDigits(QString text)
{
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text.remove(0, 1);
    // Trailing zeros are dropped only behind a decimal point: "1.500" counts 2 digits, "0.0012"
    // also 2, but "1500" counts 4. Zero itself counts 0.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    text.remove(u'.');
    while (text.startsWith(u'0'))
        text.remove(0, 1);
    return int(text.size());
}

// Used only to resolve Auto columns. Strings are left out, so decimal text becomes a number only
// in a column declared as Number.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The library takes fractional seconds, which carry the milliseconds: 7 s and 250 ms become 7.25.
lxw_datetime toLxw(const QDateTime &dt)
{
    lxw_datetime out {};
    out.year = dt.date().year();
    out.month = dt.date().month();
    out.day = dt.date().day();
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    out.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return out;
}

// The texts have no capital or final period because writeXlsx() puts them inside a longer
// sentence.
QString errorReason(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral(
            "no se pudo crear el archivo (sin permiso de escritura o disco lleno)");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("falló la compresión del archivo (disco lleno o sin permiso)");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("no hay memoria suficiente");
    default:
        return QStringLiteral("error %1 de la biblioteca de planillas").arg(int(e));
    }
}

// Writes the workbook to an already chosen file name; the caller takes care of the rename.
class Writer
{
public:
    Writer(const QString &file, const XlsxSheet &sheet)
        : m_sheet(sheet)
    {
        lxw_workbook_options options {};
        // In this mode a row is flushed once a later one is begun, so cells must be written in
        // ascending row order and an earlier row cannot be revisited.
        options.constant_memory = LXW_TRUE; // rows stream to disk: exports of any size
        m_file = QFile::encodeName(file);
        m_book = workbook_new_opt(m_file.constData(), &options);
        if (m_book)
            m_ws = workbook_add_worksheet(m_book, sheetName(sheet.name).toUtf8().constData());
    }
    ~Writer()
    {
        // run() clears m_book after its own close, so the workbook is not closed twice.
        if (m_book)
            workbook_close(m_book); // an unfinished workbook still has to be freed
    }

    // Good for one call per Writer, since closing frees the workbook. The reason is set only when
    // it returns false.
    bool run(QString *reason)
    {
        if (!m_book || !m_ws) {
            *reason = errorReason(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return false;
        }
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_align(m_title, LXW_ALIGN_CENTER);

        const int cols = int(m_sheet.columns.size());
        setWidths();
        for (int c = 0; c < cols; ++c)
            check(worksheet_write_string(
                m_ws, 0, lxw_col_t(c), utf8(m_sheet.columns[c].title), m_title));
        if (cols > 0)
            worksheet_freeze_panes(m_ws, 1, 0);

        QList<double> sums(cols, 0.0);
        // A library error ends the loop after the current row; totals and close still run, because
        // the close is what frees the workbook. Data row r lands on sheet row r + 1, below the
        // titles.
        for (int r = 0; r < m_sheet.rowCount && m_error == LXW_NO_ERROR; ++r)
            for (int c = 0; c < cols; ++c) {
                const QVariant v = m_sheet.value ? m_sheet.value(r, c) : QVariant();
                // Stays 0 unless writeNumber() really writes a number, so blanks and numbers kept
                // as text add nothing, just as SUM ignores them.
                double number = 0;
                writeCell(lxw_row_t(r + 1), lxw_col_t(c), m_sheet.columns[c], v, &number);
                sums[c] += number;
            }
        writeTotals(sums);

        const lxw_error closed = workbook_close(m_book);
        // The close frees the workbook even when it fails, so the pointer is dropped before the
        // result is looked at. An earlier write error takes precedence over the closing one.
        m_book = nullptr;
        if (m_error == LXW_NO_ERROR)
            m_error = closed;
        if (m_error != LXW_NO_ERROR) {
            *reason = errorReason(m_error);
            return false;
        }
        return true;
    }

private:
    // The pointer is valid only until the next call, which refills the shared buffer, so use it
    // for one library call at a time. Text is cut to the cell limit before conversion because that
    // limit counts characters, not bytes: 40000 letters are cut to 32767 instead of making the
    // write fail.
    const char *utf8(const QString &text)
    {
        m_buffer = text.left(kMaxTextLength).toUtf8();
        return m_buffer.constData();
    }

    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = e;
    }

    // Creates one format per distinct string and reuses it for later cells. The workbook owns the
    // formats, so the cached pointers die with it. A null result means the default style.
    lxw_format *format(const QString &numberFormat)
    {
        if (numberFormat.isEmpty())
            return nullptr;
        auto it = m_formats.constFind(numberFormat);
        if (it != m_formats.constEnd())
            return it.value();
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, numberFormat.toUtf8().constData());
        m_formats.insert(numberFormat, f);
        return f;
    }

    void writeText(lxw_row_t r, lxw_col_t c, const QString &text)
    {
        if (!text.isEmpty())
            check(worksheet_write_string(m_ws, r, c, utf8(text), nullptr));
    }

    void writeNumber(
        lxw_row_t r, lxw_col_t c, const XlsxColumn &col, const QVariant &v, double *number)
    {
        // Exact decimal text and 64-bit integers beyond what a spreadsheet number holds stay
        // text, so that no digit is lost.
        QString text;
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            text = v.toString().trimmed();
            // Text that is not a decimal goes out as it came, untrimmed, and stays out of the sum.
            if (!isDecimalText(text)) {
                writeText(r, c, v.toString());
                return;
            }
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong) {
            text = v.toString();
        }
        // The 64-bit integer 1234567890123456 has 16 digits and is written as text;
        // 123456789012345 has 15 and becomes a number.
        if (!text.isEmpty() && significantDigits(text) > kExactDigits) {
            writeText(r, c, text);
            return;
        }
        bool ok = false;
        // Types other than text and 64-bit integers leave text empty and convert directly. A
        // failed conversion, an infinity or a NaN leaves the cell blank.
        const double d = text.isEmpty() ? v.toDouble(&ok) : text.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return;
        *number = d;
        check(worksheet_write_number(m_ws, r, c, d, format(col.numberFormat)));
    }

    void writeDate(lxw_row_t r, lxw_col_t c, const XlsxColumn &col, QDateTime dt, bool withTime)
    {
        if (!dt.isValid())
            return;
        // The column's own format wins over this mask. Minutes are "mm" here because Excel reads
        // the mask, but "nn" in the fallback below, which formatDateTime() reads.
        const QString mask
            = withTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
        const QString fmt = col.numberFormat.isEmpty() ? mask : col.numberFormat;
        // A date in 1850 is therefore written as text in the fixed mask, and the column's number
        // format is not applied.
        if (dt.date().year() < 1900 || dt.date().year() > 9999) {
            // Outside the spreadsheet's calendar: shown as the text of the date.
            writeText(r, c,
                formatDateTime(dt,
                    withTime ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                             : QStringLiteral("dd/mm/yyyy")));
            return;
        }
        lxw_datetime x = toLxw(dt);
        check(worksheet_write_datetime(m_ws, r, c, &x, format(fmt)));
    }

    void writeCell(
        lxw_row_t r, lxw_col_t c, const XlsxColumn &col, const QVariant &v, double *number)
    {
        // Tested before the column kind, so a null in a Boolean column leaves an empty cell and
        // not a false one.
        if (v.isNull() || !v.isValid())
            return;
        XlsxKind kind = col.kind;
        const int type = v.typeId();
        // Auto is resolved for each value, not once per column, so one column can mix numbers,
        // dates and text.
        if (kind == XlsxKind::Auto) {
            if (type == QMetaType::Bool)
                kind = XlsxKind::Boolean;
            else if (isNumberType(type))
                kind = XlsxKind::Number;
            else if (type == QMetaType::QDate)
                kind = XlsxKind::Date;
            else if (type == QMetaType::QDateTime)
                kind = XlsxKind::DateTime;
            else
                kind = XlsxKind::Text;
        }
        switch (kind) {
        case XlsxKind::Number:
            writeNumber(r, c, col, v, number);
            break;
        case XlsxKind::Date:
            // A date column drops the time of day by moving the value to midnight. A value that
            // does not convert to a date is invalid, and writeDate() leaves its cell empty.
            writeDate(r, c, col,
                type == QMetaType::QDateTime ? QDateTime(v.toDateTime().date(), QTime(0, 0))
                                             : QDateTime(v.toDate(), QTime(0, 0)),
                false);
            break;
        case XlsxKind::DateTime:
            writeDate(r, c, col, v.toDateTime(), true);
            break;
        case XlsxKind::Boolean:
            check(worksheet_write_boolean(m_ws, r, c, v.toBool() ? 1 : 0, nullptr));
            break;
        case XlsxKind::Text:
        case XlsxKind::Auto:
            if (type == QMetaType::QByteArray && !v.toByteArray().isValidUtf8())
                return; // binary contents have no place in a cell
            writeText(r, c, v.toString());
            break;
        }
    }

    void writeTotals(const QList<double> &sums)
    {
        // With 3 data rows on indexes 1 to 3 the totals go on index 4, which Excel shows as row 5.
        const lxw_row_t row = lxw_row_t(m_sheet.rowCount + 1);
        for (int c = 0; c < m_sheet.columns.size(); ++c) {
            const XlsxColumn &col = m_sheet.columns[c];
            if (!col.total)
                continue;
            lxw_format *f = format(col.totalFormat.isEmpty() ? col.numberFormat : col.totalFormat);
            // A total supplied by the sheet wins over the formula. It is converted through text,
            // so numbers and decimal strings both work; one that is not numeric leaves the cell
            // blank and does not fall back to SUM.
            if (const QVariant v = m_sheet.totalValue ? m_sheet.totalValue(c) : QVariant();
                !v.isNull() && v.isValid()) {
                bool ok = false;
                const double d = v.toString().trimmed().toDouble(&ok);
                if (ok && std::isfinite(d))
                    check(worksheet_write_number(m_ws, row, lxw_col_t(c), d, f));
                continue;
            }
            // Without data the range would run from row 2 back to row 1 and take in the total's
            // own cell, a circular reference, so a plain 0 is written.
            if (m_sheet.rowCount == 0) {
                check(worksheet_write_number(m_ws, row, lxw_col_t(c), 0, f));
                continue;
            }
            char first[16], last[16];
            // Row 0 is the title, so the range starts at index 1. Three data rows in the second
            // column give "=SUM(B2:B4)". The longest cell name, "XFD1048576", fits in the 16
            // bytes.
            lxw_rowcol_to_cell(first, 1, lxw_col_t(c));
            lxw_rowcol_to_cell(last, lxw_row_t(m_sheet.rowCount), lxw_col_t(c));
            const QByteArray formula = QByteArray("=SUM(") + first + ':' + last + ')';
            // The computed result goes in too, for readers that do not recalculate.
            check(worksheet_write_formula_num(
                m_ws, row, lxw_col_t(c), formula.constData(), f, sums[c]));
        }
    }

    void setWidths()
    {
        // Only the first 200 rows are measured, and run() fetches them again when writing, so the
        // value callback must be able to return the same cell twice.
        const int sample = std::min(m_sheet.rowCount, 200);
        for (int c = 0; c < m_sheet.columns.size(); ++c) {
            qsizetype width = m_sheet.columns[c].title.size();
            for (int r = 0; r < sample && m_sheet.value; ++r) {
                const QVariant v = m_sheet.value(r, c);
                const int t = v.typeId();
                // Dates count as the length of their default masks, 10 characters or 19 with the
                // time, whatever the column's format.
                width = std::max(width,
                    t == QMetaType::QDate           ? qsizetype(10)
                        : t == QMetaType::QDateTime ? qsizetype(19)
                                                    : v.toString().size());
            }
            // The width is held between 8 and 60, plus 2 for margin: a longest text of 3 gives 10,
            // one of 12 gives 14 and one of 100 gives 62.
            check(worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c),
                double(std::clamp<qsizetype>(width, 8, 60)) + 2, nullptr));
        }
    }

    // Held by reference, so the sheet must outlive the Writer.
    const XlsxSheet &m_sheet;
    QByteArray m_file;
    QByteArray m_buffer;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_ws = nullptr;
    lxw_format *m_title = nullptr;
    QHash<QString, lxw_format *> m_formats;
    lxw_error m_error = LXW_NO_ERROR;
};

} // namespace

bool writeXlsx(const QString &path, const XlsxSheet &sheet, QString *errorText)
{
    auto fail = [&](const QString &reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("No se indicó el nombre del archivo de la planilla."));
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    if (target.isDir())
        return fail(
            QStringLiteral("No se puede guardar la planilla \"%1\": es una carpeta.").arg(shown));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("No se puede guardar la planilla \"%1\": la carpeta no existe.")
                        .arg(shown));
    // The 2 stands for the title and totals rows, and is counted even when no column asks for a
    // total. That leaves 1048574 rows of data.
    if (sheet.columns.size() > kMaxColumns || sheet.rowCount + 2 > kMaxRows)
        return fail(QStringLiteral("No se puede guardar la planilla \"%1\": la consulta supera "
                                   "las %2 filas o %3 columnas que admite una planilla.")
                        .arg(shown)
                        .arg(kMaxRows - 2)
                        .arg(kMaxColumns));

    // A name of our own beside the target, so that the final rename stays on one file system.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".planilla-XXXXXX.tmp")));
    if (!temp.open())
        return fail(
            QStringLiteral("No se puede guardar la planilla \"%1\": no se puede escribir en la "
                           "carpeta.")
                .arg(shown));
    const QString tempName = temp.fileName();
    // Closed so that the library can open the file by name. The object still removes it on each
    // failing return below.
    temp.close();

    QString reason;
    bool ok = false;
    {
        Writer writer(tempName, sheet);
        ok = writer.run(&reason);
    }
    if (!ok)
        return fail(
            QStringLiteral("No se pudo guardar la planilla \"%1\": %2.").arg(shown, reason));
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(tempName).constData(),
            QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return fail(QStringLiteral("No se pudo guardar la planilla \"%1\": no se puede reemplazar "
                                   "el archivo (¿está abierto o protegido?).")
                        .arg(shown));
    temp.setAutoRemove(false); // the name now belongs to the target
    return true;
}

QString excelFormatFromMask(const QString &mask)
{
    const QString m = mask.trimmed();
    if (m.isEmpty())
        return {};
    // The letters d, y or h mark a date mask, in either case: "dd/mm/yyyy hh:nn" becomes
    // "dd/mm/yyyy hh:mm".
    const bool isDate = m.contains(u'd', Qt::CaseInsensitive)
        || m.contains(u'y', Qt::CaseInsensitive) || m.contains(u'h', Qt::CaseInsensitive);
    if (isDate) {
        // Minutes are "nn" in the forms' masks and "mm" after hours in Excel.
        QString out = m;
        out.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
        return out;
    }
    if (m == QStringLiteral(",0"))
        return QStringLiteral("#,##0");
    // In Excel "#" shows nothing for a zero, so the last place becomes "0" to keep zeros visible.
    if (m == QStringLiteral("#,##"))
        return QStringLiteral("#,##0");
    // Excel would print the bare decimal point, so "0." becomes "0".
    if (m.endsWith(u'.'))
        return m.chopped(1);
    return m;
}

} // namespace platform
