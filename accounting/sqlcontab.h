#pragma once
// How accounting binds the texts the user types: as they are, and in LIKE as a pattern whose own
// wildcards are data (escaped with LIKE's default escape character, the backslash).

#include <QString>

namespace platform {
class Param;
}

// A text of the books bound as typed: trimmed, cut to the column, NULL when empty; an apostrophe
// stays an apostrophe.
void TextoContabParam(platform::Param &p, const QString &texto, int largo);

// The text taken literally.
QString TextoLikeLiteral(const QString &texto);
// Rows that contain the text, or begin with it.
inline QString PatronLikeContiene(const QString &texto)
{
    return QLatin1Char('%') + TextoLikeLiteral(texto) + QLatin1Char('%');
}
inline QString PatronLikeComienza(const QString &texto)
{
    return TextoLikeLiteral(texto) + QLatin1Char('%');
}
