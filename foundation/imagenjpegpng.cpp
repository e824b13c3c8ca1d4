/*
 * Checks the leading bytes first, so that only data starting as JPEG or PNG is decoded.
 */
#include "foundation/imagenjpegpng.h"

#include "platform/picture.h"

bool EsImagenJpegOPng(const QByteArray &bytes)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const bool jpeg = bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3));
    return (jpeg || bytes.startsWith(png)) && !platform::decodePicture(bytes).isNull();
}
