#pragma once
// A band report over QPainter: the one engine behind every printout. A report is a page and a
// list of bands; each band is a strip of elements that prints once, or `printCount` times as a
// loop band. Bands are stacked down the page in this order: the page header on every page, the
// title, the detail band once per iteration, the summary, and the page footer at the foot of
// every page; a band that does not fit moves to the next page, and a band with `forceNewPage`
// starts a page at each iteration after the first.
//
// Events: `beforePrint` of the report runs before each copy; a band's `beforePrint` runs each
// time the band is about to print, so it can rewrite its labels for that page or iteration.
// Output goes to PDF (QPdfWriter), to a printer chosen by name, or to the modal preview.
//
// Figures that depend on the page (page totals, a transport row, the last page of a loop) are
// worked out from the placement that the layout gives, never from the order in which pages are
// painted: `afterLayout` receives every page's bands once they are placed, and a band's event
// gets the page in its context. So a page painted alone (the paged preview paints only the pages
// on screen), a second print and the PDF show the same figures. A band's event must therefore
// depend only on its page and iteration.
//
// A band with `newPageBefore` starts a new page before its first iteration (a summary on pages
// of its own); `forceNewPage` starts one before every iteration after the first.
//
// The body is placed in kind order (title, detail, summary), each band's iterations together,
// unless the caller gives `body`: then exactly those band-and-iteration pairs are placed in that
// order, so that a master row, the loop band of its own rows and its group total interleave.
// Page headers and footers are not part of it.
//
// `previewPages` is the preview for long reports: it lays the report out once and paints only
// the pages on screen, with print and PDF buttons and actions the caller adds (an export).

#include "platform/report/elements.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace platform::report {

enum class BandKind { PageHeader, Title, Detail, Summary, PageFooter };

struct PrintContext
{
    int page = 0; // from 0
    int pageCount = 0;
    int iteration = 0; // from 0, of a loop band
    int copy = 0; // 1, 2, ... when printing; 0 in the preview and in PDF
};

class Report;

class Band
{
public:
    Band(BandKind kind, double height)
        : kind(kind)
        , height(height)
    { }
    BandKind kind;
    double height; // report pixels
    int printCount = 1;
    bool forceNewPage = false;
    bool newPageBefore = false;
    std::function<void(Band &band, const PrintContext &context)> beforePrint;

    template <class T> T *add(std::unique_ptr<T> element)
    {
        T *raw = element.get();
        elements.push_back(std::move(element));
        return raw;
    }
    template <class T> T *add() { return add(std::make_unique<T>()); }
    Element *find(const QString &name) const;
    const std::vector<std::unique_ptr<Element>> &items() const { return elements; }

private:
    friend class Report;
    std::vector<std::unique_ptr<Element>> elements;
    void paint(QPainter &painter) const;
};

// Where a band lands on a page.
struct Placement
{
    Band *band = nullptr;
    double top = 0; // report pixels from the top of the page
    int iteration = 0;
};

using Layout = std::vector<std::vector<Placement>>;

// One step of an ordered body: a band printed at that iteration.
struct BodyStep
{
    Band *band = nullptr;
    int iteration = 0;
};

// A button of the paged preview that the caller supplies.
struct PreviewAction
{
    QString text;
    std::function<void()> run;
};

// The paged preview's dialogs come from the caller (the program's message routines).
struct PreviewOptions
{
    int copies = 1;
    // The PDF file to write; empty when the user cancelled. Without it there is no PDF button.
    std::function<QString(const QString &proposedName)> askPdfPath;
    // Shows a failure of printing or of writing the PDF.
    std::function<void(const QString &message)> showError;
    std::vector<PreviewAction> actions;
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title; // document name in the spooler and the PDF
    QPageSize pageSize { QPageSize::A4 };
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // report pixels
    int zoom = 100; // percent, applied to every element
    QString printerName; // the preview's printer; empty: the system's default
    std::function<void(Report &report, int copy)> beforePrint;
    // Runs each time the report is laid out for output, after `beforePrint`.
    std::function<void(const Layout &pages)> afterLayout;

    // The ordered body (see above); empty: every body band in kind order.
    std::vector<BodyStep> body;

    Band &addBand(BandKind kind, double height);
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }

    // Page size in report pixels, orientation applied.
    QSizeF pageSizePixels() const;
    // The bands of each page, as they will print.
    Layout paginate() const;
    int pageCount() const { return int(paginate().size()); }

    // Runs the events and paints every page of one copy on the device (a new page between
    // pages). The painter must be active on the device.
    void render(QPainter &painter, QPagedPaintDevice &device, int copy);
    // Visits every label of every page of one copy as it would print, after the events ran.
    void visitLabels(
        int copy, const std::function<void(int page, const Label &label, double bandTop)> &visit);

    // Writes the PDF in one go (no half-written file is left); false with a Spanish message.
    bool exportPdf(const QString &path, QString *error = nullptr);
    // Prints `copies` copies, each a print job of its own with its copy number; an empty name
    // is the system's default printer. False with a Spanish message. The print handler, when
    // set, takes the job instead.
    bool print(const QString &printerName, int copies, QString *error = nullptr);
    // The modal preview, maximised and fitted to its window; the print button prints `copies`.
    void preview(int copies, QWidget *parent = nullptr);
    // The modal paged preview (see above), maximised and fitted to the window's width. The
    // preview handler, when set, takes it as it takes `preview`.
    void previewPages(const PreviewOptions &options, QWidget *parent = nullptr);

    // Runs `beforePrint` for the copy, lays the report out and hands the pages to `afterLayout`.
    Layout prepare(int copy);
    // Paints one page of a layout that `prepare` returned, on a painter in report pixels (its
    // origin at the page's top left), running the events of its bands.
    void paintPage(QPainter &painter, const Layout &pages, int page, int copy);

    // Tests and headless runs replace the preview window; returns the handler it replaces (an
    // empty function restores the window).
    using PreviewHandler = std::function<void(Report &report, int copies)>;
    static PreviewHandler setPreviewHandler(PreviewHandler handler);
    // The same for direct prints (tests send them to PDF files).
    using PrintHandler = std::function<bool(
        Report &report, const QString &printerName, int copies, QString *error)>;
    static PrintHandler setPrintHandler(PrintHandler handler);

private:
    std::vector<std::unique_ptr<Band>> m_bands;
};

// QPageSize of a paper of the given size in report pixels (96 per inch); a standard size when
// one matches within a pixel.
QPageSize pageSizeFromPixels(double width, double height);

} // namespace platform::report
