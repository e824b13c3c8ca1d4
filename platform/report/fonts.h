#pragma once
// Font names of documents made on other systems ("Arial", "Courier New") mapped to the fonts
// installed here. The family is looked up in the font database (fontconfig); a family that is
// not installed goes to its metric-compatible twin when one is known, so texts keep their width,
// else to fontconfig's own substitute, and never to nothing.

#include <QFont>
#include <QString>

namespace platform::report {

// The installed family that stands for the requested one.
QString resolveFontFamily(const QString &family);

// A font of the resolved family at that size in points with the given style.
QFont resolveFont(const QString &family, double pointSize, bool bold = false, bool italic = false,
    bool underline = false, bool strikeOut = false);

} // namespace platform::report
