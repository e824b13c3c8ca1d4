/*
 * Gives typed access to one column of a dataset without holding a value itself. Reads go to the
 * dataset for the current record and are then shaped by the field's kind, and writes go back
 * through the dataset's assignFieldValue(). convert() defines the stored form for each kind, for
 * example decimals as text and booleans as 1 or 0, and the as...() readers rely on those forms.
 * displayText() is separate from asString(): it applies the masks and texts set for display, while
 * asString() uses fixed formats.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/displayformat.h"

#include <cmath>

namespace platform {

Field::Field(Dataset *dataset, int index, const QString &name)
    : m_dataset(dataset)
    , m_index(index)
    , m_name(name)
{ }

// Replaces only what describes the column. Label, mask, alignment, visibility and the read-only
// flag stay as they were set.
void Field::setMetadata(
    FieldKind kind, int size, int scale, bool required, bool autoIncrement, const QString &origin)
{
    m_kind = kind;
    m_size = size;
    m_scale = scale;
    m_required = required;
    m_autoIncrement = autoIncrement;
    m_origin = origin;
}

bool Field::isNumeric() const
{
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Float:
    case FieldKind::Decimal:
        return true;
    default:
        return false;
    }
}

QVariant Field::value() const
{
    return m_dataset->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataset->oldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // The formats here are fixed and ignore the display settings, so the text does not change when
    // a form sets another mask.
    switch (m_kind) {
    case FieldKind::Float:
        return shortestDecimalText(v.toDouble());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldKind::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return v.toString();
    }
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Fractions are cut toward zero, not rounded: 2.7 gives 2 and -2.7 gives -2.
    if (m_kind == FieldKind::Float || m_kind == FieldKind::Decimal)
        return qint64(std::trunc(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Text that is no whole number, or lies outside 64 bits, reads as 0, the same as null.
    return ok ? n : 0;
}

double Field::asFloat() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

QString Field::asDecimal() const
{
    const QVariant v = value();
    if (v.isNull())
        return QStringLiteral("0");
    switch (m_kind) {
    // The stored text is returned as it is, so trailing zeros and digits beyond a double's
    // precision survive.
    case FieldKind::Decimal:
        return v.toString();
    case FieldKind::Float:
        return shortestDecimalText(v.toDouble());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        const QString s = v.toString().trimmed();
        // Whole numbers pass this test as they are. Other content, such as a word in a text
        // column, reads as "0".
        return isDecimalText(s) ? s : QStringLiteral("0");
    }
    }
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // Decimals are held as text, and QVariant's own toBool() would take "0.00" for true. Reading
    // the text as a number first makes it false; text that is no number is true only when it
    // spells "true".
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? d != 0.0 : s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // A time alone needs some date to form a QDateTime, so 08:30 becomes 1899-12-30 08:30.
    // Comparing it with a real date and time is therefore meaningless.
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant &value)
{
    m_dataset->assignFieldValue(*this, value);
}

// Only turns the value into the field's form; it neither touches the record nor checks size, scale
// or the required flag. When the result is false, the output may already be overwritten, so
// callers must not use it.
bool Field::convert(const QVariant &in, QVariant *out) const
{
    // Null converts for every kind, which is how setNull() gets through.
    if (in.isNull() || !in.isValid()) {
        *out = QVariant();
        return true;
    }
    bool ok = true;
    switch (m_kind) {
    case FieldKind::String:
        *out = in.toString();
        return true;
    case FieldKind::Integer:
    case FieldKind::LargeInt: {
        // A double loses its fraction, so 12.7 is accepted as 12, whereas the text "12.7" is
        // refused below because it must be a whole number.
        if (in.typeId() == QMetaType::Double) {
            *out = qint64(std::trunc(in.toDouble()));
            return std::isfinite(in.toDouble());
        }
        if (in.typeId() == QMetaType::QString) {
            const QString s = in.toString().trimmed();
            *out = s.toLongLong(&ok);
            return ok;
        }
        *out = in.toLongLong(&ok);
        return ok;
    }
    case FieldKind::Float: {
        const double d = in.typeId() == QMetaType::QString ? in.toString().trimmed().toDouble(&ok)
                                                           : in.toDouble(&ok);
        *out = d;
        // Text such as "inf" or "nan" can parse as a double, so being finite is checked as well.
        return ok && std::isfinite(d);
    }
    case FieldKind::Decimal: {
        if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float) {
            const double d = in.toDouble();
            *out = shortestDecimalText(d);
            // The text of an infinite or NaN value is "0", so the double itself decides whether
            // the conversion succeeded.
            return std::isfinite(d);
        }
        if (in.typeId() == QMetaType::Bool) {
            *out = in.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            return true;
        }
        QString s = in.toString().trimmed();
        // Two common spellings are brought to the strict form: "+5" becomes "5" and ".5" becomes
        // "0.5". Others, such as "-.5" or "1,5", fail the check that follows.
        if (s.startsWith(u'+'))
            s.remove(0, 1);
        if (s.startsWith(u'.'))
            s.prepend(u'0');
        if (!isDecimalText(s))
            return false;
        *out = s;
        return true;
    }
    case FieldKind::Boolean:
        // Only true, false, 1 and 0 are accepted as text, so "yes" or "2" is refused rather than
        // guessed. The stored value is the integer 1 or 0, not a bool.
        if (in.typeId() == QMetaType::QString) {
            const QString s = in.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == u'1')
                *out = 1;
            else if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == u'0')
                *out = 0;
            else
                return false;
            return true;
        }
        *out = in.toBool() ? 1 : 0;
        return true;
    case FieldKind::Date:
        // The time of day is dropped. Text must be in ISO form, such as 2024-03-05, not the
        // day-first form that asString() writes.
        if (in.typeId() == QMetaType::QDateTime)
            *out = in.toDateTime().date();
        else if (in.typeId() == QMetaType::QString)
            *out = QDate::fromString(in.toString().trimmed(), Qt::ISODate);
        else
            *out = in.toDate();
        // Text that does not parse yields an invalid date, and this test turns that into a failed
        // conversion.
        return out->toDate().isValid();
    case FieldKind::DateTime:
        // A date alone becomes the start of that day in local time.
        if (in.typeId() == QMetaType::QDate)
            *out = in.toDate().startOfDay();
        else if (in.typeId() == QMetaType::QString)
            *out = QDateTime::fromString(in.toString().trimmed(), Qt::ISODate);
        else
            *out = in.toDateTime();
        return out->toDateTime().isValid();
    case FieldKind::Time:
        *out = in.typeId() == QMetaType::QDateTime ? in.toDateTime().time() : in.toTime();
        return out->toTime().isValid();
    case FieldKind::Blob:
        *out = in.typeId() == QMetaType::QString ? in.toString().toUtf8() : in.toByteArray();
        return true;
    case FieldKind::Unknown:
        *out = in;
        return true;
    }
    // Each kind returns inside the switch, so this is reached only by a value outside the
    // enumeration.
    return false;
}

Qt::Alignment Field::alignment() const
{
    // Empty flags mean that nothing was chosen, so setting an empty alignment restores the default
    // by kind.
    if (m_alignment)
        return m_alignment;
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void Field::setDisplayValues(const QString &trueText, const QString &falseText)
{
    m_trueText = trueText;
    m_falseText = falseText;
    // A flag of its own lets empty texts count as a choice: with "Yes" and "", false shows as a
    // blank cell.
    m_hasDisplayValues = true;
}

QString Field::displayText(const QVariant &v) const
{
    if (v.isNull())
        return {};
    switch (m_kind) {
    case FieldKind::Float:
        return formatNumber(v.toDouble(), m_displayFormat);
    case FieldKind::Decimal:
        return formatDecimalText(v.toString(), m_displayFormat);
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        // Without a mask the integer's own text is enough. With ",0" the value 1234567 is grouped
        // in thousands.
        return m_displayFormat.isEmpty() ? v.toString()
                                         : formatDecimalText(v.toString(), m_displayFormat);
    case FieldKind::Boolean:
        if (m_hasDisplayValues)
            return v.toBool() ? m_trueText : m_falseText;
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        // These masks are in formatDateTime()'s notation, where mm after a day is the month and nn
        // the minutes, not in Qt's, which asString() uses.
        return formatDateTime(v.toDate().startOfDay(),
            m_displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : m_displayFormat);
    case FieldKind::DateTime:
        return formatDateTime(v.toDateTime(),
            m_displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : m_displayFormat);
    case FieldKind::Time:
        // The date is only a carrier: formatDateTime() returns nothing for an invalid QDateTime,
        // and a time has no date of its own. It would show only if the mask asked for day, month
        // or year.
        return formatDateTime(QDateTime(QDate(2000, 1, 1), v.toTime()),
            m_displayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : m_displayFormat);
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

} // namespace platform
