// Output of a report: PDF file, printer and preview.
#include "platform/report/report.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace platform::report {

namespace detail {

// One slot for the whole program, created on first use. It is returned by reference so that the
// setter can replace it and the paged preview can read the same one.
Report::PreviewHandler &previewHandler()
{
    static Report::PreviewHandler handler;
    return handler;
}

Report::PrintHandler &printHandler()
{
    static Report::PrintHandler handler;
    return handler;
}

} // namespace detail

namespace {

using detail::previewHandler;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Sets the page up before the painter begins, so that the first page already has the right size.
// The printer's margins are zero because paginate() and paintPage() apply the report's own.
void setupPrinter(QPrinter &printer, const Report &report)
{
    printer.setFullPage(true); // positions are measured from the paper's edge
    printer.setPageSize(report.pageSize);
    printer.setPageOrientation(report.orientation);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(report.title);
}

} // namespace

Report::PreviewHandler Report::setPreviewHandler(PreviewHandler handler)
{
    // The previous handler is returned so that a caller can put it back; an empty one restores the
    // built-in preview.
    return std::exchange(previewHandler(), std::move(handler));
}

Report::PrintHandler Report::setPrintHandler(PrintHandler handler)
{
    return std::exchange(detail::printHandler(), std::move(handler));
}

bool Report::exportPdf(const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failure
    // before that leaves an existing PDF as it was.
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Imposible crear el archivo PDF \"%1\".").arg(path));
        return false;
    }
    {
        // The inner block ends the painter and the writer before commit(), when the whole document
        // must have reached the file.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Corvanta"));
        writer.setPageSize(pageSize);
        writer.setPageOrientation(orientation);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // With 600 dpi, render() scales each report pixel to 600 / 96 = 6.25 device pixels.
        writer.setResolution(600);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            setError(error, QStringLiteral("Imposible escribir el archivo PDF \"%1\".").arg(path));
            return false;
        }
        // Copy 0 stands for output that is not a numbered copy; print() counts from 1.
        render(painter, writer, 0);
        painter.end();
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("Imposible guardar el archivo PDF \"%1\".").arg(path));
        return false;
    }
    return true;
}

bool Report::print(const QString &printerName, int copies, QString *error)
{
    // A handler takes over the whole job, before any printer is looked up.
    if (detail::printHandler())
        return detail::printHandler()(*this, printerName, copies, error);
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        setError(error,
            printerName.isEmpty()
                ? QStringLiteral("No hay ninguna impresora instalada.")
                : QStringLiteral("La impresora \"%1\" no está instalada.").arg(printerName));
        return false;
    }
    // Each copy is a print job of its own, rendered anew so that the handlers can tell the copies
    // apart: 3 copies give jobs 1, 2 and 3. If one fails to start, the earlier ones have already
    // been sent. With copies at 0 or less nothing is printed and the result is true.
    for (int copy = 1; copy <= copies; ++copy) {
        QPrinter printer(info, QPrinter::HighResolution);
        setupPrinter(printer, *this);
        // The loop does the repeating, so each job asks for one copy only.
        printer.setCopyCount(1);
        QPainter painter;
        if (!painter.begin(&printer)) {
            setError(
                error, QStringLiteral("Imposible imprimir en \"%1\".").arg(info.printerName()));
            return false;
        }
        render(painter, printer, copy);
        painter.end();
    }
    return true;
}

void Report::preview(int copies, QWidget *parent)
{
    if (previewHandler()) {
        previewHandler()(*this, copies);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    setupPrinter(printer, *this);
    printer.setCopyCount(qMax(1, copies));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // The dialog may ask for the pages more than once, and each time render() lays the report out
    // again and runs its handlers.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *p) {
        QPainter painter(p);
        render(painter, *p, 0);
    });
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
