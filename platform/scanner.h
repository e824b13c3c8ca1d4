#pragma once
// Picture capture from a scanner: an interface the program may install (a device backend) and
// tests replace with a fake that returns a picture file. Without one nothing is scanned.

#include <QImage>
#include <QList>
#include <QString>
#include <utility>

namespace platform {

enum class ScanMode { Lineart, Gray, Color };

// A device as the scanner software names it (id) and as the user sees it (product name).
struct ScanDevice
{
    QString id;
    QString name;
};

class ImageScanner
{
public:
    virtual ~ImageScanner() = default;
    // Scans one page with the default settings; false when cancelled or failed.
    virtual bool scan(const QString &title, QImage &image) = 0;
    // The devices by product name; false (with lastError) when they cannot be listed.
    virtual bool listDevices(QList<ScanDevice> &devices) = 0;
    // Scans one page on the device with the mode and resolution (dots per inch); false with
    // lastError when it gives no picture.
    virtual bool scanFrom(const QString &device, ScanMode mode, int dpi, QImage &image) = 0;
    // Why the last call gave nothing (Spanish); empty when it was cancelled or went well.
    virtual QString lastError() const { return {}; }
};

// The installed scanner, nullptr when none; installing returns the one replaced.
ImageScanner *imageScanner();
ImageScanner *setImageScanner(ImageScanner *scanner);

// Scans with the installed scanner; false without one or when it gives no picture.
bool scanImage(const QString &title, QImage &image);

// A scanner that "scans" a picture file: for tests and for workstations that capture to a file.
// Its one device is "Archivo".
class FileImageScanner final : public ImageScanner
{
public:
    explicit FileImageScanner(QString path)
        : m_path(std::move(path))
    { }
    bool scan(const QString &, QImage &image) override
    {
        return image.load(m_path) && !image.isNull();
    }
    bool listDevices(QList<ScanDevice> &devices) override
    {
        devices = { { QStringLiteral("archivo"), QStringLiteral("Archivo") } };
        return true;
    }
    bool scanFrom(const QString &, ScanMode, int, QImage &image) override
    {
        return scan({}, image);
    }

private:
    QString m_path;
};

// A SANE scanner through the "scanimage" program (run without a shell): the devices from its
// list, one page as PNG into a private temporary file, read back and removed.
class SaneImageScanner final : public ImageScanner
{
public:
    explicit SaneImageScanner(QString program = QStringLiteral("scanimage"))
        : m_program(std::move(program))
    { }
    bool scan(const QString &title, QImage &image) override;
    bool listDevices(QList<ScanDevice> &devices) override;
    bool scanFrom(const QString &device, ScanMode mode, int dpi, QImage &image) override;
    QString lastError() const override { return m_error; }

private:
    bool run(const QStringList &arguments, QImage &image);

    QString m_program;
    QString m_error;
};

} // namespace platform
