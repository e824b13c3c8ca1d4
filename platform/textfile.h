#pragma once
// Plain text files as the system writes them: Windows-1252 bytes, every line ended by CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Windows-1252 <-> Unicode. Characters without a Windows-1252 byte become '?' (lossless is then
// false). The five bytes that Windows-1252 leaves undefined decode to U+0081, U+008D, ... as
// Windows itself does, so that decoding and encoding again gives the same bytes.
QByteArray toWindows1252(const QString &text, bool *lossless = nullptr);
QString fromWindows1252(const QByteArray &bytes);
// Decodes a file's contents: UTF-8 when it starts with a UTF-8 byte-order mark or is valid UTF-8
// with accented letters (a file saved by a modern editor), else Windows-1252.
QString decodeTextFile(const QByteArray &bytes);

// How a text file's bytes were read, so that rewriting it keeps them so.
enum class TextEncoding { Windows1252, Utf8, Utf8WithBom };
TextEncoding detectTextEncoding(const QByteArray &bytes);
// The lines in that encoding, each followed by CR LF. Windows-1252 text that has characters
// outside the code page is written as UTF-8 instead, so that nothing turns into '?'.
QByteArray encodeLines(const QStringList &lines, TextEncoding encoding);

// Every function returns false on failure and, when error is given, puts there a message for the
// user (Spanish, with the path and the system's reason).

// Creates the file empty; an existing file is emptied.
bool createTextFile(const QString &path, QString *error = nullptr);
// Creates the file empty only when no file of that name exists (exclusive create, so two
// processes never both succeed). existed tells a file that was already there from a failure.
bool createNewTextFile(const QString &path, bool *existed = nullptr, QString *error = nullptr);
// Appends the lines, each followed by CR LF; creates the file when missing. One open, one write:
// a concurrent appender never splits a line.
bool appendTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);
bool appendTextLine(const QString &path, const QString &line, QString *error = nullptr);
// Replaces the file's contents with the lines atomically: readers see the old file or the new
// one, never a truncated one.
bool writeTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);
// The same, writing the lines in the given encoding (see encodeLines).
bool writeTextFile(
    const QString &path, const QStringList &lines, TextEncoding encoding, QString *error = nullptr);
// The file's lines without their ends (CR LF, LF or a lone CR); ok false when it cannot be read.
// encoding, when given, receives how the file was decoded.
QStringList readTextLines(
    const QString &path, bool *ok = nullptr, TextEncoding *encoding = nullptr);

// Bytes of the lines as written: Windows-1252, each line followed by CR LF.
QByteArray encodeLines(const QStringList &lines);

} // namespace platform
