#pragma once
// The lower-case key of a column or parameter name, built on the stack: looking a name up in the
// datasets' and queries' tables runs for every value a save reads or binds, and a name that is
// all ASCII (every one the program writes) needs no allocation.

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace platform {

class NameKey
{
public:
    // Trimmed as a name typed in a call; a column's name as the server gives it is taken whole.
    explicit NameKey(QStringView name, bool trim = true)
    {
        if (trim)
            name = name.trimmed();
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                m_other = name.toString().toLower();
                m_key = m_other;
                return;
            }
            m_buffer.append(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
        }
        m_key = QString::fromRawData(
            reinterpret_cast<const QChar *>(m_buffer.constData()), m_buffer.size());
    }
    NameKey(const NameKey &) = delete;
    NameKey &operator=(const NameKey &) = delete;

    // Valid while this key lives; copying it (to store it) makes a string of its own.
    const QString &key() const { return m_key; }
    QString owned() const { return QString(m_key.constData(), m_key.size()); }

private:
    QVarLengthArray<char16_t, 64> m_buffer;
    QString m_other;
    QString m_key;
};

} // namespace platform
