/*
 * Converts text between Unicode, Windows-1252 and UTF-8 and moves it to and from files as lists of
 * lines. Reading takes the whole file, judges the encoding from its bytes and then splits the
 * decoded text. Writing encodes all the lines first and hands over the bytes in one go, either
 * appended in place or swapped in through a temporary file. Failed writes return false, with an
 * optional message for the user.
 */
#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

namespace platform {

namespace {

// Unicode of the bytes 0x80..0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Clears ok on a miss but does not set it, so one flag can gather the result of a whole string.
// U+20AC is found at index 0 and becomes 0x80; U+0080 is not in the table and becomes '?'.
char encodeChar(char32_t u, bool &ok)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return char(0x80 + i);
    }
    ok = false;
    return '?';
}

QString describe(const QString &path, const QFileDevice &f)
{
    return QStringLiteral("No se pudo escribir el archivo \"%1\": %2").arg(path, f.errorString());
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QByteArray toWindows1252(const QString &text, bool *lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool ok = true;
    // UCS-4 joins surrogate pairs, so a character outside the basic plane gives one '?' instead of
    // two.
    const auto ucs4 = text.toUcs4();
    for (char32_t u : ucs4)
        out.append(encodeChar(u, ok));
    if (lossless)
        *lossless = ok;
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x93 reads index 19 of the table, U+201C; a byte such as 0xE9 is its own code
        // point.
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

TextEncoding detectTextEncoding(const QByteArray &bytes)
{
    // Tested before the general UTF-8 check, which would report plain Utf8 and make a rewrite drop
    // the mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithBom;
    // A file saved by a modern editor is UTF-8 without a mark. Windows-1252 text with accents is
    // practically never valid UTF-8, so a clean UTF-8 decode is taken as such.
    bool ascii = true;
    // Pure ASCII, the empty file included, is the same in both encodings and is reported as
    // Windows-1252. With accents, C3 A9 decodes cleanly and means UTF-8, while E9 followed by a
    // space is an error and means Windows-1252.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes); // decoding happens on the conversion
        if (!utf8.hasError() && !text.isNull())
            return TextEncoding::Utf8;
    }
    return TextEncoding::Windows1252;
}

QString decodeTextFile(const QByteArray &bytes)
{
    switch (detectTextEncoding(bytes)) {
    case TextEncoding::Utf8WithBom:
        return QString::fromUtf8(bytes.mid(3));
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    return fromWindows1252(bytes);
}

// No lossless flag is asked for here, so characters outside Windows-1252 are written as '?'. The
// append functions and the writeTextFile() without an encoding share this behaviour.
QByteArray encodeLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

QByteArray encodeLines(const QStringList &lines, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252) {
        bool lossless = true;
        // A trial run whose bytes are dropped. It must stop at the first failure because
        // toWindows1252() overwrites the flag on each call, and a later good line would hide the
        // bad one. A single U+2192 therefore switches the whole file to UTF-8 without a mark.
        for (const QString &line : lines) {
            toWindows1252(line, &lossless);
            if (!lossless)
                break;
        }
        if (lossless)
            return encodeLines(lines);
        encoding = TextEncoding::Utf8;
    }
    QByteArray out
        = encoding == TextEncoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool createTextFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, describe(path, f));
        return false;
    }
    return true;
}

bool createNewTextFile(const QString &path, bool *existed, QString *error)
{
    if (existed)
        *existed = false;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // The exclusive open has already decided the outcome; this check only picks the message and
    // the existed flag.
    if (QFile::exists(path)) {
        if (existed)
            *existed = true;
        setError(error, QStringLiteral("El archivo \"%1\" ya existe.").arg(path));
    } else {
        setError(error, describe(path, f));
    }
    return false;
}

bool appendTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setError(error, describe(path, f));
        return false;
    }
    const QByteArray bytes = encodeLines(lines);
    // The flush is part of the test so that an error in passing buffered bytes to the system is
    // reported here, not lost when the file closes.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        setError(error, describe(path, f));
        return false;
    }
    return true;
}

bool appendTextLine(const QString &path, const QString &line, QString *error)
{
    return appendTextLines(path, QStringList { line }, error);
}

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // The bytes go to a temporary file that replaces the target only in commit(), so the earlier
    // returns leave the old contents untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, describe(path, f));
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        setError(error, describe(path, f));
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        setError(error, describe(path, f));
        return false;
    }
    return true;
}

} // namespace

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    return writeBytes(path, encodeLines(lines), error);
}

bool writeTextFile(
    const QString &path, const QStringList &lines, TextEncoding encoding, QString *error)
{
    return writeBytes(path, encodeLines(lines, encoding), error);
}

QStringList readTextLines(const QString &path, bool *ok, TextEncoding *encoding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    const QByteArray bytes = f.readAll();
    // Handing this value back to writeTextFile() keeps the file's encoding when it is rewritten.
    if (encoding)
        *encoding = detectTextEncoding(bytes);
    const QString text = decodeTextFile(bytes);
    if (ok)
        *ok = true;
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF is taken as one end by skipping the LF: "a\r\nb\n\nc" gives "a", "b", "" and "c".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size()
                && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
        }
    }
    // A last line without an end still counts, while "a\r\n" gives one line and no empty second
    // one. An empty file gives an empty list with ok true.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace platform
