/*
 * Converts Guid to and from QString, leaving all syntax checking to the constexpr parser in the
 * header.
 */
#include "platform/com/guid.h"

namespace platform::com {

std::optional<Guid> Guid::fromString(const QString &text)
{
    // The byte array needs a name: parse reads through a view that does not own the characters.
    const QByteArray latin = text.trimmed().toLatin1();
    return parse(std::string_view(latin.constData(), std::size_t(latin.size())));
}

QString Guid::toString() const
{
    auto hex = [](quint64 v, int width) {
        return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
    };
    QString s = QStringLiteral("{") + hex(data1, 8) + QLatin1Char('-') + hex(data2, 4)
        + QLatin1Char('-') + hex(data3, 4) + QLatin1Char('-') + hex(data4[0], 2) + hex(data4[1], 2)
        + QLatin1Char('-');
    // Bytes 2 to 7 run together as the last twelve digits.
    for (int i = 2; i < 8; ++i)
        s += hex(data4[i], 2);
    return s + QLatin1Char('}');
}

} // namespace platform::com
