#pragma once
// Picture capture from a scanner: an interface the program may install (a device backend) and
// tests replace with a fake that returns a picture file. Without one nothing is scanned.

#include <QImage>
#include <QString>
#include <utility>

namespace platform {

class ImageScanner
{
public:
    virtual ~ImageScanner() = default;
    // Scans one page; false when cancelled or failed (the scanner tells the user why).
    virtual bool scan(const QString &title, QImage &image) = 0;
    // Why the last scan gave no picture (Spanish); empty when it was cancelled or went well.
    virtual QString lastError() const { return {}; }
};

// The installed scanner, nullptr when none; installing returns the one replaced.
ImageScanner *imageScanner();
ImageScanner *setImageScanner(ImageScanner *scanner);

// Scans with the installed scanner; false without one or when it gives no picture.
bool scanImage(const QString &title, QImage &image);

// A scanner that "scans" a picture file: for tests and for workstations that capture to a file.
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

private:
    QString m_path;
};

// A SANE scanner through the "scanimage" program (run without a shell): one page as PNG into a
// private temporary file, read back and removed.
class SaneImageScanner final : public ImageScanner
{
public:
    explicit SaneImageScanner(QString program = QStringLiteral("scanimage"))
        : m_program(std::move(program))
    { }
    bool scan(const QString &title, QImage &image) override;
    QString lastError() const override { return m_error; }

private:
    QString m_program;
    QString m_error;
};

} // namespace platform
