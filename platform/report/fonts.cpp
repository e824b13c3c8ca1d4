/*
 * Turns a requested family name into one that the font database knows. The steps run from the
 * closest match to the most general: the name itself, its twin, the system's substitute, two
 * common sans-serif families and last the general system font. Each answer is cached for the life
 * of the process, and resolveFont builds the styled font on top of it.
 */
#include "platform/report/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace platform::report {

namespace {

// Families whose metric-compatible replacement is known (Liberation was drawn for this).
QString metricTwin(const QString &family)
{
    static const QHash<QString, QString> twins = {
        { QStringLiteral("arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("helvetica"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("tahoma"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("verdana"), QStringLiteral("DejaVu Sans") },
        { QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow") },
        { QStringLiteral("times new roman"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("times"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("ms serif"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("courier new"), QStringLiteral("Liberation Mono") },
        { QStringLiteral("courier"), QStringLiteral("Liberation Mono") },
        { QStringLiteral("lucida console"), QStringLiteral("Liberation Mono") },
        { QStringLiteral("consolas"), QStringLiteral("Liberation Mono") },
    };
    // The name is lower-cased here, so new keys in the table must be lower case. An unknown family
    // gives an empty string, which the caller takes as "no twin".
    return twins.value(family.trimmed().toLower());
}

QString firstInstalled(std::initializer_list<QString> families)
{
    for (const QString &f : families)
        if (QFontDatabase::hasFamily(f))
            return f;
    return {};
}

} // namespace

QString resolveFontFamily(const QString &family)
{
    // Shared by the calls without a lock, so they must not overlap between threads. A font
    // installed later is not noticed for a name already cached.
    static QHash<QString, QString> cache;
    const QString key = family.trimmed();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    QString found;
    if (!key.isEmpty() && QFontDatabase::hasFamily(key))
        found = key;
    if (found.isEmpty()) {
        const QString twin = metricTwin(key);
        if (!twin.isEmpty() && QFontDatabase::hasFamily(twin))
            found = twin;
    }
    if (found.isEmpty() && !key.isEmpty()) {
        // fontconfig's substitute for the name
        const QString sub = QFontInfo(QFont(key)).family();
        if (!sub.isEmpty() && QFontDatabase::hasFamily(sub))
            found = sub;
    }
    // An empty name falls through to here, since the steps above find nothing for it.
    if (found.isEmpty())
        found
            = firstInstalled({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    if (found.isEmpty())
        found = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    cache.insert(key, found);
    return found;
}

QFont resolveFont(
    const QString &family, double pointSize, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont f(resolveFontFamily(family));
    // QFont does not accept a size of zero or less, so 10 points stands in.
    f.setPointSizeF(pointSize > 0 ? pointSize : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setKerning(false); // widths as the layout's author saw them
    return f;
}

} // namespace platform::report
