/*
 * Keeps the one scanner installed for the whole process and drives the "scanimage" program as one
 * such scanner. Default and device-specific scans both end in `run`, which has the program write a
 * page into a temporary folder and loads it before the folder goes. `listDevices` starts the
 * process itself and parses its output. Both clear `m_error` first, so `lastError` speaks of the
 * latest call.
 */
#include "platform/scanner.h"

#include "platform/process.h"

#include <QProcess>
#include <QTemporaryDir>
#include <utility>

namespace platform {

namespace {
// Not owned: replacing it deletes nothing, so whoever installs a scanner keeps it alive until
// another takes its place.
ImageScanner *g_scanner = nullptr;

// The SANE names of the colour modes.
QString modeName(ScanMode m)
{
    switch (m) {
    case ScanMode::Lineart:
        return QStringLiteral("Lineart");
    case ScanMode::Gray:
        return QStringLiteral("Gray");
    case ScanMode::Color:
        break;
    }
    return QStringLiteral("Color");
}
} // namespace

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
    return run({}, image);
}

bool SaneImageScanner::listDevices(QList<ScanDevice> &devices)
{
    m_error.clear();
    devices.clear();
    QProcess p;
    // One line per device: its name, a tab and its vendor and model.
    p.start(m_program, { QStringLiteral("-f"), QStringLiteral("%d\t%v %m%n") });
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)
        || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        m_error = QStringLiteral("No se pudo consultar la lista de escáneres.");
        return false;
    }
    const QStringList lines
        = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Only the first tab splits the line: "dev0", a tab and "Vendor Model" give that id and
        // name, while a line without a tab shows its id as the name.
        const QString id = line.section(u'\t', 0, 0).trimmed();
        const QString name = line.section(u'\t', 1).trimmed();
        if (!id.isEmpty())
            devices << ScanDevice { id, name.isEmpty() ? id : name };
    }
    return true;
}

bool SaneImageScanner::scanFrom(const QString &device, ScanMode mode, int dpi, QImage &image)
{
    return run({ QStringLiteral("-d"), device, QStringLiteral("--mode"), modeName(mode),
                   QStringLiteral("--resolution"), QString::number(dpi) },
        image);
}

bool SaneImageScanner::run(const QStringList &arguments, QImage &image)
{
    m_error.clear();
    image = QImage();
    // Removed with its contents when `run` returns, on every path, so the picture has to be in
    // memory by then.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        m_error = QStringLiteral("No se pudo crear la carpeta temporal del escaneo.");
        return false;
    }
    const QString archivo = dir.filePath(QStringLiteral("pagina.png"));
    QString error;
    const int rc = runProgram(m_program,
        arguments
            + QStringList { QStringLiteral("--format=png"),
                QStringLiteral("--output-file=") + archivo },
        RunOptions {}, &error);
    if (rc != 0) {
        m_error = !error.isEmpty() ? error
                                   : QStringLiteral("El escáner terminó con el código %1.").arg(rc);
        return false;
    }
    // An exit code of 0 does not prove that there is a page, so the file must also decode as PNG.
    if (!image.load(archivo, "PNG") || image.isNull()) {
        m_error = QStringLiteral("El escáner no entregó una imagen.");
        image = QImage();
        return false;
    }
    return true;
}

} // namespace platform
