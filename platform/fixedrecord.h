#pragma once
// Fixed-size binary records as older desktop programs wrote them to disk: little-endian numbers,
// IEEE doubles, one-byte characters and short texts (a length byte followed by the field's whole
// capacity) in Windows-1252. Every byte a field does not use stays 0.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace platform {

class RecordWriter
{
public:
    explicit RecordWriter(int size)
        : m_bytes(size, '\0')
    { }
    const QByteArray &bytes() const { return m_bytes; }

    void u8(int offset, quint8 value);
    void u16(int offset, quint16 value);
    void i32(int offset, qint32 value);
    void i64(int offset, qint64 value);
    void real(int offset, double value);
    // One Windows-1252 byte; 0 for no character.
    void character(int offset, QChar value);
    // The length byte at offset, then the text cut to capacity bytes.
    void shortText(int offset, int capacity, const QString &value);

private:
    QByteArray m_bytes;
};

class RecordReader
{
public:
    // The record must hold every offset read.
    explicit RecordReader(const QByteArray &bytes)
        : m_bytes(bytes)
    { }

    quint8 u8(int offset) const;
    quint16 u16(int offset) const;
    qint32 i32(int offset) const;
    qint64 i64(int offset) const;
    // NaN and infinities read as 0, and are remembered (sawNonFinite).
    double real(int offset) const;
    // Whether some real read so far was NaN or infinite: a record that is not a number there.
    bool sawNonFinite() const { return m_nonFinite; }
    // The shortest decimal text that reads back as the same double ("1234.56"); "0" for 0.
    QString decimal(int offset) const;
    // QChar() for byte 0.
    QChar character(int offset) const;
    // A length byte beyond the capacity would read into the next field: it is clamped.
    QString shortText(int offset, int capacity) const;

private:
    const QByteArray &m_bytes;
    mutable bool m_nonFinite = false;
};

} // namespace platform
