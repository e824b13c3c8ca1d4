/*
 * Checks how text files are encoded, decoded, created and extended. Text is written as
 * Windows-1252 with CRLF line ends, while reading also accepts UTF-8 and other line ends. File
 * tests work in a temporary directory that is removed afterwards, and compare raw bytes where the
 * encoding or line ends matter.
 */
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Opens without Qt's text mode, so CR and LF arrive untranslated. The marker keeps a file that
// cannot be opened from passing for an empty one.
QByteArray contenido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

} // namespace

TEST(Windows1252, EncodesTheSystemsTextsAndRoundTripsEveryByte)
{
    struct Case
    {
        QString texto;
        QByteArray bytes;
        bool sinPerdida;
    };
    // Some byte literals are split because a hex escape takes in every hex digit after it: "\xD1"
    // followed directly by "and" would read the a as part of the number.
    const Case cases[] = {
        { QStringLiteral("Inició Aplicación."), QByteArray("Inici\xF3 Aplicaci\xF3n."), true },
        { QStringLiteral("Ñandú €5 – “x”"),
            QByteArray("\xD1"
                       "and\xFA \x80"
                       "5 \x96 \x93x\x94"),
            true },
        { QStringLiteral("Œœšž…‰"), QByteArray("\x8C\x9C\x9A\x9E\x85\x89"), true },
        { QStringLiteral("日本"), QByteArray("??"), false },
        { QStringLiteral("😀"), QByteArray("?"), false }, // one character, not two surrogates
        { QString(), QByteArray(), true },
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected value, so the check passes only if the call
        // really sets it.
        bool ok = !c.sinPerdida;
        EXPECT_EQ(toWindows1252(c.texto, &ok), c.bytes) << c.texto.toStdString();
        EXPECT_EQ(ok, c.sinPerdida) << c.texto.toStdString();
        if (c.sinPerdida) {
            EXPECT_EQ(fromWindows1252(c.bytes), c.texto);
        }
    }
    // Windows-1252 leaves a few bytes, such as 0x81, without a character. They must survive the
    // round trip too, and without being reported as a loss.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    bool ok = false;
    EXPECT_EQ(toWindows1252(fromWindows1252(todos), &ok), todos);
    EXPECT_TRUE(ok);
    EXPECT_EQ(decodeTextFile(QByteArray("\xEF\xBB\xBFInici\xC3\xB3")), QStringLiteral("Inició"));
    EXPECT_EQ(decodeTextFile(QByteArray("Pe\xC3\xB1"
                                        "a")),
        QStringLiteral("Peña")); // UTF-8 without a mark
    // The final C3 opens a UTF-8 sequence that never completes, so the whole text is read as
    // Windows-1252, where that byte is Ã.
    EXPECT_EQ(decodeTextFile(QByteArray("Pe\xF1"
                                        "a \xC3")),
        QStringLiteral("Peña Ã"));
    EXPECT_EQ(
        decodeTextFile(QByteArray("\xC3\xB1\xF1")), QStringLiteral("Ã±ñ")); // not UTF-8 as a whole
}

TEST(TextFile, WritesWindows1252WithCrLfAndReadsAnyLineEnd)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("a.txt"));
    QString error;
    ASSERT_TRUE(appendTextLine(f, QStringLiteral("año"), &error))
        << error.toStdString(); // creates it
    ASSERT_TRUE(appendTextLines(f, { QStringLiteral("dos"), QString() }));
    EXPECT_EQ(contenido(f), QByteArray("a\xF1o\r\ndos\r\n\r\n"));
    // The CRLF after the last line ends it and does not start another: the file has three
    // terminators and gives three lines, the last one empty.
    EXPECT_EQ(readTextLines(f),
        (QStringList { QStringLiteral("año"), QStringLiteral("dos"), QString() }));

    QFile mezcla(dir.filePath(QStringLiteral("m.txt")));
    ASSERT_TRUE(mezcla.open(QIODevice::WriteOnly));
    // Mixes LF, CRLF and a lone CR. CRLF must count as one break, and the unterminated d is still
    // a line.
    mezcla.write("a\nb\r\nc\rd");
    mezcla.close();
    EXPECT_EQ(readTextLines(mezcla.fileName()),
        (QStringList {
            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }));

    // An empty list could also come from an empty file, so ok is what tells a missing file apart.
    bool ok = true;
    EXPECT_TRUE(readTextLines(dir.filePath(QStringLiteral("falta.txt")), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(TextFile, CreateEmptiesCreateNewNeverOverwrites)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("b.txt"));
    bool existia = true;
    ASSERT_TRUE(createNewTextFile(f, &existia));
    EXPECT_FALSE(existia);
    ASSERT_TRUE(appendTextLine(f, QStringLiteral("x")));

    QString error;
    // The refusal must leave the line already in the file untouched and report through existia
    // that the file was there.
    EXPECT_FALSE(createNewTextFile(f, &existia, &error));
    EXPECT_TRUE(existia);
    EXPECT_EQ(contenido(f), QByteArray("x\r\n"));

    // The file still holds x at this point, so the empty content afterwards shows that
    // createTextFile() truncates.
    ASSERT_TRUE(createTextFile(f));
    EXPECT_EQ(contenido(f), QByteArray());

    ASSERT_TRUE(writeTextFile(f, { QStringLiteral("uno"), QStringLiteral("dos") }));
    EXPECT_EQ(contenido(f), QByteArray("uno\r\ndos\r\n"));
}

TEST(TextFile, FailuresReportThePath)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so every write below fails, and none of these calls may
    // create them.
    const QString f = dir.filePath(QStringLiteral("no/existe/c.txt"));
    QString error;
    bool existia = true;
    EXPECT_FALSE(createTextFile(f, &error));
    EXPECT_TRUE(error.contains(f));
    EXPECT_FALSE(appendTextLine(f, QStringLiteral("x"), &error));
    EXPECT_FALSE(createNewTextFile(f, &existia, &error));
    // False here separates a path that cannot be created from a file that already exists, as both
    // make the call return false.
    EXPECT_FALSE(existia);
    EXPECT_FALSE(writeTextFile(f, { QStringLiteral("x") }, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo escribir el archivo")));
}
