#include "platform/scanner.h"

#include <utility>

namespace platform {

namespace {
ImageScanner *g_scanner = nullptr;
}

ImageScanner *imageScanner()
{
    return g_scanner;
}

ImageScanner *setImageScanner(ImageScanner *scanner)
{
    return std::exchange(g_scanner, scanner);
}

bool scanImage(const QString &title, QImage &image)
{
    image = QImage();
    return g_scanner && g_scanner->scan(title, image) && !image.isNull();
}

} // namespace platform
