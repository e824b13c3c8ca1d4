#pragma once
// Pictures as the system stores them: JPEG bytes in database blobs and files, stretched copies,
// icons and text drawn into plain pictures.

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>

namespace platform {

// JPEG bytes of the picture; quality -1 is the encoder's default. Empty for a null picture.
QByteArray encodeJpeg(const QImage &image, int quality = -1);
// A null picture when the bytes are not a picture.
QImage decodePicture(const QByteArray &bytes);
// Writes the JPEG file in one step (no half-written file); false with a Spanish message.
bool saveJpeg(const QImage &image, const QString &path, int quality, QString *error = nullptr);
// The picture stretched to exactly width x height (smooth), ignoring its proportions.
QImage stretched(const QImage &image, int width, int height);
// The icon drawn at the top left of a transparent picture of its own (largest) size.
QImage iconImage(const QIcon &icon, QSize size = {});
// A grey-scale 8-bit picture of the given size, white, with the text drawn in black at its top
// left.
QImage textImage(const QString &text, const QFont &font, QSize size);

} // namespace platform
