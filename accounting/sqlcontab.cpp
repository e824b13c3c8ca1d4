/*
 * Turns typed text into query values: literal LIKE text and trimmed, length-limited parameters.
 */
#include "accounting/sqlcontab.h"

#include "platform/db/query.h"

QString TextoLikeLiteral(const QString &texto)
{
    QString t = texto;
    // Backslash goes first; later it would double the escapes added for % and _.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return t;
}

void TextoContabParam(platform::Param &p, const QString &texto, int largo)
{
    const QString t = texto.trimmed().left(largo);
    if (t.isEmpty())
        p.setNull();
    else
        p.setAsString(t);
}
