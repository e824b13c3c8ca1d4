/*
 * Turns images into JPEG bytes or files and back, and renders icons and text as images. saveJpeg()
 * has encodeJpeg() finish in memory before it opens the file, so a failed encoding leaves an
 * existing file as it was. Failure shows as an empty array, a null image or false.
 */
#include "platform/picture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace platform {

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: flatten onto white rather than letting transparent parts turn black.
    QImage flat = image;
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    if (!flat.save(&buffer, "JPG", quality))
        return {};
    return bytes;
}

// The format is recognised from the content, so it need not be JPEG; unreadable bytes give a null
// image.
QImage decodePicture(const QByteArray &bytes)
{
    QImage img;
    if (!bytes.isEmpty())
        img.loadFromData(bytes);
    return img;
}

bool saveJpeg(const QImage &image, const QString &path, int quality, QString *error)
{
    // 150 becomes 100, and -1, which Qt would take as its default quality, becomes 0.
    const QByteArray bytes = encodeJpeg(image, qBound(0, quality, 100));
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se pudo codificar la imagen como JPEG.");
        return false;
    }
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a failed
    // write does not leave a half-written picture at path.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("No se pudo guardar la imagen en %1: %2")
                         .arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

QImage stretched(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage iconImage(const QIcon &icon, QSize size)
{
    if (icon.isNull())
        return QImage();
    // Without a valid size the last one the icon lists is used, or 32 by 32 if it lists none.
    if (!size.isValid()) {
        const QList<QSize> sizes = icon.availableSizes();
        size = sizes.isEmpty() ? QSize(32, 32) : sizes.last();
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the icon may not cover them all.
    img.fill(Qt::transparent);
    QPainter p(&img);
    icon.paint(&p, QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop);
    return img;
}

QImage textImage(const QString &text, const QFont &font, QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    // Painting straight into Grayscale8 is not supported everywhere: paint in RGB, then convert.
    QImage rgb(size, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        // The block ends the painter before the image is converted.
        QPainter p(&rgb);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(
            QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return rgb.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace platform
