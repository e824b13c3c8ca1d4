/*
 * Packs and unpacks the fields of one fixed-size record, each at a byte offset the caller gives.
 * The writer overwrites bytes in place in a buffer that starts zeroed, so an offset plus the
 * field's width must stay within the size given at construction. The reader mirrors it field by
 * field, and a NaN or infinite real leaves a mark that later reads do not clear.
 */
#include "platform/fixedrecord.h"

#include "platform/textfile.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace platform {

void RecordWriter::u8(int offset, quint8 value)
{
    m_bytes[offset] = char(value);
}

void RecordWriter::u16(int offset, quint16 value)
{
    qToLittleEndian(value, m_bytes.data() + offset);
}

void RecordWriter::i32(int offset, qint32 value)
{
    qToLittleEndian(value, m_bytes.data() + offset);
}

void RecordWriter::i64(int offset, qint64 value)
{
    qToLittleEndian(value, m_bytes.data() + offset);
}

void RecordWriter::real(int offset, double value)
{
    // The double travels as its 64-bit pattern. memcpy gets it without breaking the aliasing
    // rules, and the integer can then be stored little-endian on any host.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, m_bytes.data() + offset);
}

void RecordWriter::character(int offset, QChar value)
{
    u8(offset, value.isNull() ? 0 : quint8(toWindows1252(QString(value)).at(0)));
}

void RecordWriter::shortText(int offset, int capacity, const QString &value)
{
    // The cut comes after the conversion, so capacity counts bytes, and it must not exceed 255 for
    // the length byte to hold it. With capacity 3, "Hola" is stored as 3, 'H', 'o', 'l'.
    const QByteArray t = toWindows1252(value).left(capacity);
    u8(offset, quint8(t.size()));
    std::memcpy(m_bytes.data() + offset + 1, t.constData(), size_t(t.size()));
}

quint8 RecordReader::u8(int offset) const
{
    return quint8(m_bytes.at(offset));
}

quint16 RecordReader::u16(int offset) const
{
    return qFromLittleEndian<quint16>(m_bytes.constData() + offset);
}

qint32 RecordReader::i32(int offset) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

qint64 RecordReader::i64(int offset) const
{
    return qFromLittleEndian<qint64>(m_bytes.constData() + offset);
}

double RecordReader::real(int offset) const
{
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + offset);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v))
        return v;
    m_nonFinite = true;
    return 0.0;
}

QString RecordReader::decimal(int offset) const
{
    const double v = real(offset);
    // Negative zero also equals 0.0, so it gives "0" and not "-0".
    return v == 0.0 ? QStringLiteral("0") : QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QChar RecordReader::character(int offset) const
{
    const quint8 c = u8(offset);
    return c == 0 ? QChar() : fromWindows1252(QByteArray(1, char(c))).at(0);
}

QString RecordReader::shortText(int offset, int capacity) const
{
    const int length = qMin(int(u8(offset)), capacity);
    return fromWindows1252(m_bytes.mid(offset + 1, length));
}

} // namespace platform
