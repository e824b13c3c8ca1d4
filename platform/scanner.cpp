#include "platform/scanner.h"

#include "platform/process.h"

#include <QTemporaryDir>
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

bool SaneImageScanner::scan(const QString &, QImage &image)
{
    m_error.clear();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        m_error = QStringLiteral("No se pudo crear la carpeta temporal del escaneo.");
        return false;
    }
    const QString archivo = dir.filePath(QStringLiteral("pagina.png"));
    QString error;
    const int rc = runProgram(m_program,
        { QStringLiteral("--format=png"), QStringLiteral("--output-file=") + archivo },
        RunOptions {}, &error);
    if (rc != 0) {
        m_error = !error.isEmpty() ? error
                                   : QStringLiteral("El escáner terminó con el código %1.").arg(rc);
        return false;
    }
    if (!image.load(archivo, "PNG") || image.isNull()) {
        m_error = QStringLiteral("El escáner no entregó una imagen.");
        image = QImage();
        return false;
    }
    return true;
}

} // namespace platform
