#pragma once
// Reads back what a spreadsheet export wrote: the archive's entries (through the unzip tool) and
// the cells of the first sheet, so that tests check the file itself rather than the writer.

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace testsupport {

struct XlsxCell
{
    QString type; // t attribute: "" number, "inlineStr", "s", "b", "str"
    QString value; // <v> or the inline text
    QString formula;
    int style = 0;
};

inline QByteArray unzipEntry(const QString &archive, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), { QStringLiteral("-p"), archive, entry });
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

inline QStringList unzipList(const QString &archive, int *exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), { QStringLiteral("-Z1"), archive });
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Cells of xl/worksheets/sheet1.xml by reference ("B2").
inline QMap<QString, XlsxCell> readSheetCells(const QString &archive)
{
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader xml(unzipEntry(archive, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    XlsxCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"c") {
                ref = xml.attributes().value(QStringLiteral("r")).toString();
                cell = XlsxCell();
                cell.type = xml.attributes().value(QStringLiteral("t")).toString();
                cell.style = xml.attributes().value(QStringLiteral("s")).toInt();
            } else if (xml.name() == u"v" || xml.name() == u"t") {
                cell.value = xml.readElementText();
            } else if (xml.name() == u"f") {
                cell.formula = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"c") {
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// Excel's serial number of a date (days since 1899-12-30).
inline int excelSerial(const QDate &d)
{
    return int(QDate(1899, 12, 30).daysTo(d));
}

} // namespace testsupport
