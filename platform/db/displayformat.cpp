/*
 * Turns numbers and dates into display text by mask, working on decimal digits as strings rather
 * than on binary fractions. formatNumber() first makes the shortest decimal text of a double and
 * passes it to formatDecimalText(), which splits, rounds, pads, groups and signs it. The
 * separators are shared by the whole process behind a mutex. formatDateTime() reads its mask as
 * runs of equal letters and does not use the separators.
 */
#include "platform/db/displayformat.h"

#include <QMutex>
#include <QRegularExpression>
#include <cmath>

namespace platform {

namespace {

QMutex g_sepMutex;
NumberSeparators g_separators;

// Adds one unit in the last place of a digit string ("199" -> "200", "99" -> "100").
QString incrementDigits(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached when the carry runs past the first digit. The result is one digit longer, so callers
    // must place the decimal point by counting from the right.
    return u'1' + digits;
}

QString groupThousands(const QString &intPart, QChar sep)
{
    QString out;
    const qsizetype n = intPart.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += intPart[i];
    }
    return out;
}

} // namespace

NumberSeparators displaySeparators()
{
    QMutexLocker lock(&g_sepMutex);
    return g_separators;
}

void setDisplaySeparators(const NumberSeparators &separators)
{
    QMutexLocker lock(&g_sepMutex);
    g_separators = separators;
}

bool isDecimalText(const QString &text)
{
    // -?[0-9]+(\.[0-9]+)? checked by hand: it runs for every decimal value a statement binds.
    // One final line break passes, as it did when a pattern ending in "$" checked it.
    QStringView s(text);
    if (s.endsWith(u'\n'))
        s.chop(1);
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < n && s[i] == u'-')
        ++i;
    // At least one digit is needed on each side of the point, so "", "-", ".5" and "5." all fail.
    if (!digits())
        return false;
    if (i < n && s[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

QString shortestDecimalText(double value)
{
    // Infinity and NaN have no decimal text, so they become "0". A caller that must reject them
    // has to test the double itself.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString formatDecimalText(const QString &decimalText, const QString &mask)
{
    // One copy serves the whole call, so both separators come from the same setting even if
    // another thread changes them meanwhile.
    const NumberSeparators seps = displaySeparators();
    QString text = decimalText.trimmed();
    // Text that is not a plain decimal comes back trimmed but otherwise unformatted.
    if (!isDecimalText(text))
        return text;
    bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    QString intPart = dot < 0 ? text : text.left(dot);
    QString fracPart = dot < 0 ? QString() : text.mid(dot + 1);

    bool grouping = false;
    int decimals = -1; // -1: as many as there are
    if (!mask.isEmpty()) {
        const qsizetype mdot = mask.indexOf(u'.');
        const QString maskInt = mdot < 0 ? mask : mask.left(mdot);
        // A comma anywhere before the point switches grouping on; its position does not matter.
        grouping = maskInt.contains(u',');
        decimals = 0;
        // Both 0 and # count as a fixed decimal place, so "0.##" pads with zeros just as "0.00"
        // does. Counting stops at the first other character.
        if (mdot >= 0)
            for (qsizetype i = mdot + 1; i < mask.size() && (mask[i] == u'0' || mask[i] == u'#');
                 ++i)
                ++decimals;
    }
    if (decimals >= 0 && fracPart.size() > decimals) {
        const bool up = fracPart[decimals] >= u'5';
        fracPart.truncate(decimals);
        if (up) {
            // Whole and fraction digits are rounded as one string so that a carry crosses the
            // point. For "9.995" with "0.00", "999" becomes "1000", which splits into "10" and
            // "00".
            QString all = incrementDigits(intPart + fracPart);
            intPart = all.left(all.size() - decimals);
            fracPart = all.right(decimals);
        }
    } else if (decimals > 0) {
        fracPart = fracPart.leftJustified(decimals, u'0');
    }
    while (intPart.size() > 1 && intPart.front() == u'0')
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    // Without a mask, trailing zeros go: "1.50" keeps one decimal, and "2.00" loses its fraction
    // and the separator with it.
    if (decimals < 0) {
        while (fracPart.endsWith(u'0'))
            fracPart.chop(1);
    }
    // Checked after rounding so that no minus stands before a zero: "-0.004" with "0.00" shows as
    // zero without a sign.
    const bool zero = QString(intPart + fracPart).count(u'0') == intPart.size() + fracPart.size();
    QString out = grouping ? groupThousands(intPart, seps.thousands) : intPart;
    if (!fracPart.isEmpty())
        out += seps.decimal + fracPart;
    if (negative && !zero)
        out.prepend(u'-');
    return out;
}

QString formatNumber(double value, const QString &mask)
{
    return formatDecimalText(shortestDecimalText(value), mask);
}

QString formatDateTime(const QDateTime &value, const QString &mask)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    // Letters match in either case, while literal text is copied from the original mask and so
    // keeps its case.
    const QString m = mask.toLower();
    qsizetype i = 0;
    while (i < m.size()) {
        const QChar c = m[i];
        qsizetype run = 1;
        while (i + run < m.size() && m[i + run] == c)
            ++run;
        // Pads but never cuts: 7 at width 2 gives "07", and 12 at width 1 stays "12".
        auto num = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        switch (c.unicode()) {
        case 'd':
            out += num(d.day(), run >= 2 ? 2 : 1);
            break;
        case 'y':
            // Three or more letters give the four-digit year, fewer the last two digits: 2024
            // becomes "24".
            out += run >= 3 ? num(d.year(), 4) : num(d.year() % 100, 2);
            break;
        case 'm':
            // The first m run after an hour means minutes, and clearing the flag makes the next
            // one a month again. The separators between them do not affect the flag.
            out += afterHour ? num(t.minute(), run >= 2 ? 2 : 1) : num(d.month(), run >= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'h':
            out += num(t.hour(), run >= 2 ? 2 : 1);
            afterHour = true;
            break;
        case 'n':
            out += num(t.minute(), run >= 2 ? 2 : 1);
            break;
        case 's':
            out += num(t.second(), run >= 2 ? 2 : 1);
            break;
        default:
            out += mask.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace platform
