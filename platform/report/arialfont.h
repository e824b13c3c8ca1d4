#pragma once
// The font of the system's printed listings: Arial at a size in points, bold when asked.

#include <QFont>
#include <QString>

namespace platform::report {

inline QFont arialFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace platform::report
