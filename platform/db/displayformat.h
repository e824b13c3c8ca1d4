#pragma once
// Display masks in the style the forms use: numbers ("0.00", "#,##0.00", ",0") and dates
// ("dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss"). Separators are the system's settings, never the
// machine's locale.

#include <QChar>
#include <QDateTime>
#include <QString>

namespace platform {

struct NumberSeparators
{
    QChar decimal = u',';
    QChar thousands = u'.';
};

// Process-wide separators for display; set once at start-up from the system's settings.
NumberSeparators displaySeparators();
void setDisplaySeparators(const NumberSeparators &separators);

// Formats a number given as exact decimal text ("-1234.565") with a numeric mask; rounding is
// half away from zero on the decimal digits, so that no binary fraction shows through.
// An empty mask gives the shortest text with the display decimal separator.
QString formatDecimalText(const QString &decimalText, const QString &mask);
QString formatNumber(double value, const QString &mask);

// Converts a double into the shortest decimal text that reads back as the same double.
QString shortestDecimalText(double value);
// True for "[-]digits[.digits]" (what the server returns for DECIMAL columns).
bool isDecimalText(const QString &text);

// Date masks: d, dd, m, mm (month, or minutes after h), yy, yyyy, h, hh, n, nn, s, ss.
QString formatDateTime(const QDateTime &value, const QString &mask);

} // namespace platform
