/*
 * Writes small workbooks to temporary folders with the exporter, then reads them back with the zip
 * and sheet helpers to check cell types, values, styles and totals. One sample sheet feeds both
 * the content checks and the failure checks, where a row source that throws halfway must leave the
 * previous file untouched. Cell references in the expectations follow from the sample's row and
 * column order, so a change there shifts them. The last part covers a sheet without rows and the
 * translation of display masks into spreadsheet formats.
 */
#include "platform/xlsxexport.h"
#include "tests/support/xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::XlsxColumn;
using platform::XlsxKind;
using platform::XlsxSheet;
using testsupport::readSheetCells;
using testsupport::unzipEntry;
using testsupport::unzipList;

namespace {

// A file that can't be opened reads as empty, so a comparison with expected content fails instead
// of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves this helper only, not the
// calling test. The data is flushed when the QFile closes on return.
void writeText(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// QDir::Hidden is needed because names starting with a dot are hidden on Unix; without it a
// leftover would go unnoticed there.
QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral(".planilla-*") }, QDir::Files | QDir::Hidden);
}

XlsxSheet sampleSheet()
{
    XlsxSheet s;
    s.name = QStringLiteral("Ventas: a/b");
    s.columns = {
        { QStringLiteral("Código"), XlsxKind::Text, {}, false, {} },
        { QStringLiteral("Razón Social"), XlsxKind::Text, {}, false, {} },
        { QStringLiteral("Importe"), XlsxKind::Number, QStringLiteral("#,##0.00"), true,
            QStringLiteral("#,##0.00") },
        { QStringLiteral("Cantidad"), XlsxKind::Number, QStringLiteral("0"), true,
            QStringLiteral("#,##0") },
        { QStringLiteral("Alta"), XlsxKind::Date, {}, false, {} },
        { QStringLiteral("Activo"), XlsxKind::Auto, {}, false, {} },
        { QStringLiteral("Id"), XlsxKind::Auto, {}, false, {} },
    };
    // Static, so the callback below can read the rows without capturing them and stays valid after
    // this function returns. Each row must have one value per column, in column order.
    static const QList<QVariantList> rows = {
        { "00012", QString::fromUtf8("Ñandú Pérez SRL — Córdoba"), "1234.50", 3, QDate(2024, 3, 5),
            true, qint64(20123456789) },
        { "00013", "O'Brien & <Hijos>", "0.10", 2, QDate(), false, qint64(12345678901234567) },
        { "00014", QVariant(), "-0.05", QVariant(), QDate(1899, 1, 1), QVariant(), qint64(7) },
    };
    s.rowCount = int(rows.size());
    // Indexes start at 0 and the header takes the first sheet row, so r=1, c=2 ("0.10") ends up in
    // C3.
    s.value = [](int r, int c) { return rows[r][c]; };
    return s;
}

} // namespace

TEST(XlsxExport, WritesAWorkbookWithTypedCellsAndTotals)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ventas.xlsx"));
    QString error;
    ASSERT_TRUE(platform::writeXlsx(path, sampleSheet(), &error)) << error.toStdString();

    // Starts at a failing value, so a helper that never sets it can't pass the check.
    int rc = -1;
    const QStringList entries = unzipList(path, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(entries.contains(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(entries.contains(QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(entries.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Characters Excel refuses in a sheet name are dropped.
    EXPECT_TRUE(unzipEntry(path, "xl/workbook.xml").contains("name=\"Ventas ab\""));

    const auto cells = readSheetCells(path);
    struct Case
    {
        const char *ref;
        const char *type;
        QString value;
    };
    // An empty type is what numbers and dates are expected to have. Amounts given as text in a
    // number column lose trailing zeros: "1234.50" reads back as 1234.5. In column G, 11 digits
    // stay a number while 17 become text.
    const QList<Case> cases = {
        { "A1", "inlineStr", QString::fromUtf8("Código") },
        { "A2", "inlineStr", "00012" }, // codes stay text: leading zeros survive
        { "B2", "inlineStr", QString::fromUtf8("Ñandú Pérez SRL — Córdoba") },
        { "B3", "inlineStr", "O'Brien & <Hijos>" },
        { "C2", "", "1234.5" },
        { "C3", "", "0.1" },
        { "C4", "", "-0.05" },
        { "D2", "", "3" },
        { "E2", "", QString::number(testsupport::excelSerial(QDate(2024, 3, 5))) },
        { "E4", "inlineStr", "01/01/1899" }, // before the spreadsheet calendar: as text
        { "F2", "b", "1" },
        { "F3", "b", "0" },
        { "G2", "", "20123456789" },
        { "G3", "inlineStr", "12345678901234567" }, // more digits than a number holds
        { "G4", "", "7" },
    };
    for (const Case &c : cases) {
        // Presence is checked first, so an absent cell is reported by its reference and not as a
        // wrong value.
        ASSERT_TRUE(cells.contains(c.ref)) << c.ref;
        EXPECT_EQ(cells[c.ref].type, QString::fromLatin1(c.type)) << c.ref;
        EXPECT_EQ(cells[c.ref].value, c.value) << c.ref;
    }
    // Null values leave the cell out; the date cell carries a date format.
    EXPECT_FALSE(cells.contains("B4"));
    // Unlike B4, which comes from an empty QVariant, this one holds a null QDate; both count as no
    // value.
    EXPECT_FALSE(cells.contains("E3"));
    // Style 0 is the workbook's default cell format, which would show the date as a plain serial
    // number.
    EXPECT_NE(cells["E2"].style, 0);
    EXPECT_TRUE(unzipEntry(path, "xl/styles.xml").contains("formatCode=\"dd/mm/yyyy\""));

    // Totals row: a SUM with its computed value, only on the columns that ask for it.
    ASSERT_TRUE(cells.contains("C5"));
    // Three data rows fill 2 to 4, so the total lands in row 5: 1234.50 + 0.10 - 0.05 = 1234.55.
    EXPECT_EQ(cells["C5"].formula, "SUM(C2:C4)");
    EXPECT_DOUBLE_EQ(cells["C5"].value.toDouble(), 1234.55);
    EXPECT_EQ(cells["D5"].formula, "SUM(D2:D4)");
    // The empty quantity in the third row adds nothing: 3 + 2 = 5.
    EXPECT_EQ(cells["D5"].value, "5");
    EXPECT_FALSE(cells.contains("A5"));
    EXPECT_FALSE(cells.contains("E5"));
}

TEST(XlsxExport, AFailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("viejo.xlsx"));
    writeText(existing, "contenido anterior");

    struct Case
    {
        QString path;
        QString expected; // part of the message
    };
    // Three unusable destinations: no name, a path that is an existing folder, and a file whose
    // parent folder is missing. They must return false with a message, not throw.
    const QList<Case> cases = {
        { QString(), QString::fromUtf8("No se indicó el nombre") },
        { dir.path(), QStringLiteral("es una carpeta") },
        { dir.filePath(QStringLiteral("no/existe/x.xlsx")),
            QStringLiteral("la carpeta no existe") },
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(platform::writeXlsx(c.path, sampleSheet(), &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
    }

    // A failure while the rows are being written: the old file stays whole, no part is left.
    XlsxSheet failing = sampleSheet();
    // Rows 0 and 1 succeed and the third throws, so the failure comes after some values have
    // already been supplied.
    failing.value = [](int r, int) -> QVariant {
        if (r == 2)
            throw std::runtime_error("fallo de lectura");
        return QStringLiteral("x");
    };
    // The callback's exception must reach the caller rather than turn into a false result.
    EXPECT_THROW(platform::writeXlsx(existing, failing), std::runtime_error);
    EXPECT_EQ(readAll(existing), "contenido anterior");
    EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(' ').toStdString();

    // A good write replaces the file as a whole.
    ASSERT_TRUE(platform::writeXlsx(existing, sampleSheet()));
    // "PK" opens every ordinary zip file, so the old plain text is gone.
    EXPECT_TRUE(readAll(existing).startsWith("PK"));
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    EXPECT_EQ(readSheetCells(existing)["A2"].value, "00012");
}

TEST(XlsxExport, EmptySheetsAndMasks)
{
    QTemporaryDir dir;
    // Name, row count and callback are left at their defaults. The sheet must still get a fallback
    // name, its header in row 1 and a total of 0 directly below, in row 2.
    XlsxSheet s;
    s.columns
        = { { QStringLiteral("Total"), XlsxKind::Number, {}, true, QStringLiteral("#,##0") } };
    const QString path = dir.filePath(QStringLiteral("vacia.xlsx"));
    ASSERT_TRUE(platform::writeXlsx(path, s));
    EXPECT_TRUE(unzipEntry(path, "xl/workbook.xml").contains("name=\"Hoja1\""));
    const auto cells = readSheetCells(path);
    EXPECT_EQ(cells["A1"].value, "Total");
    EXPECT_EQ(cells["A2"].value, "0");

    // Pairs of mask and expected format. Incomplete grouping masks end up as "#,##0", minutes
    // change from "nn" to "mm", and an empty mask stays empty.
    const QList<std::pair<QString, QString>> masks = {
        { "#,##0.00", "#,##0.00" },
        { ",0", "#,##0" },
        { "#,##", "#,##0" },
        { "#,##0.", "#,##0" },
        { "0.00", "0.00" },
        { "dd/mm/yyyy", "dd/mm/yyyy" },
        { "dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm" },
        { "", "" },
    };
    for (const auto &[mask, excel] : masks)
        EXPECT_EQ(platform::excelFormatFromMask(mask), excel) << mask.toStdString();
}
