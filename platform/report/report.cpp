/*
 * Lays the bands out into pages and paints them. paginate() turns the bands, or the explicit body,
 * into a list of placements per page; prepare() puts the report's hooks around it; render() and
 * visitLabels() then walk the result. One Band object can serve many placements, so its contents
 * are right for a given placement only from the call of its beforePrint until the next one.
 * Positions stay in unzoomed report pixels until the painter scales them.
 */
#include "platform/report/report.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace platform::report {

Element *Band::find(const QString &name) const
{
    for (const auto &e : elements)
        if (e->name == name)
            return e.get();
    return nullptr;
}

void Band::paint(QPainter &painter) const
{
    // One pass per layer, so elements of the same layer keep the order in which the band holds
    // them.
    for (Layer layer : { Layer::Back, Layer::Picture, Layer::Normal, Layer::Front })
        for (const auto &e : elements)
            if (e->visible && e->layer == layer)
                e->paint(painter);
}

Report::Report() = default;
Report::~Report() = default;

Band &Report::addBand(BandKind kind, double height)
{
    m_bands.push_back(std::make_unique<Band>(kind, height));
    // The vector holds pointers, so this reference stays valid when more bands are added.
    return *m_bands.back();
}

QSizeF Report::pageSizePixels() const
{
    // A4 is 595 x 842 points, which gives about 793 x 1123 report pixels.
    QSizeF s = pageSize.sizePoints() * (96.0 / 72.0);
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

Layout Report::paginate() const
{
    const double z = zoom > 0 ? zoom / 100.0 : 1.0;
    // At 50 % zoom the page has twice the room in each direction, and painting at half scale fits
    // it back onto the paper.
    const QSizeF page = pageSizePixels() / z; // band heights are unzoomed
    auto bandsOf = [this](BandKind kind) {
        std::vector<Band *> out;
        for (const auto &b : m_bands)
            if (b->kind == kind)
                out.push_back(b.get());
        return out;
    };
    const auto headers = bandsOf(BandKind::PageHeader);
    const auto footers = bandsOf(BandKind::PageFooter);
    double headerHeight = 0, footerHeight = 0;
    for (Band *b : headers)
        headerHeight += b->height;
    for (Band *b : footers)
        footerHeight += b->height;
    const double bodyTop = margins.top() + headerHeight;
    const double bodyBottom = page.height() - margins.bottom() - footerHeight;

    std::vector<std::vector<Placement>> pages;
    std::vector<Placement> current;
    double y = bodyTop;
    bool empty = true;
    auto newPage = [&] {
        pages.push_back(std::move(current));
        current.clear();
        y = bodyTop;
        empty = true;
    };
    auto place = [&](Band *band, int iteration) {
        // With bodyBottom at 1000 and y at 950, a band of 50 still fits and one of 60 opens a new
        // page. An empty page is never broken, so a band taller than the body is placed alone and
        // runs over instead of leaving blank pages. newPageBefore acts on iteration 0,
        // forceNewPage on the later ones.
        if (!empty
            && (y + band->height > bodyBottom || (band->forceNewPage && iteration > 0)
                || (band->newPageBefore && iteration == 0)))
            newPage();
        current.push_back({ band, y, iteration });
        y += band->height;
        empty = false;
    };
    // Without a body the kinds set the order, whatever the order of adding, and printCount the
    // repeats. With one, its steps decide both, and header and footer bands are skipped because
    // they are added to each page below.
    if (body.empty()) {
        for (BandKind kind : { BandKind::Title, BandKind::Detail, BandKind::Summary })
            for (Band *band : bandsOf(kind))
                for (int i = 0; i < band->printCount; ++i)
                    place(band, i);
    } else {
        for (const BodyStep &step : body)
            if (step.band && step.band->kind != BandKind::PageHeader
                && step.band->kind != BandKind::PageFooter)
                place(step.band, step.iteration);
    }
    // Pushed even when nothing was placed, so an empty report still has one page with its headers
    // and footers.
    pages.push_back(std::move(current));

    for (auto &p : pages) {
        std::vector<Placement> full;
        double top = margins.top();
        for (Band *b : headers) {
            full.push_back({ b, top, 0 });
            top += b->height;
        }
        full.insert(full.end(), p.begin(), p.end());
        double bottom = bodyBottom;
        for (Band *b : footers) {
            full.push_back({ b, bottom, 0 });
            bottom += b->height;
        }
        p = std::move(full);
    }
    return pages;
}

Layout Report::prepare(int copy)
{
    // Runs before paginate() so that changes it makes to the bands count in the layout.
    if (beforePrint)
        beforePrint(*this, copy);
    Layout pages = paginate();
    if (afterLayout)
        afterLayout(pages);
    return pages;
}

void Report::paintPage(QPainter &painter, const Layout &pages, int page, int copy)
{
    if (page < 0 || size_t(page) >= pages.size())
        return;
    for (const Placement &pl : pages[size_t(page)]) {
        const PrintContext c { page, int(pages.size()), pl.iteration, copy };
        if (pl.band->beforePrint)
            pl.band->beforePrint(*pl.band, c);
        painter.save();
        // Only the left margin is added, since pl.top already includes the top one.
        painter.translate(margins.left(), pl.top);
        pl.band->paint(painter);
        painter.restore();
    }
}

void Report::render(QPainter &painter, QPagedPaintDevice &device, int copy)
{
    const Layout pages = prepare(copy);
    const double z = zoom > 0 ? zoom / 100.0 : 1.0;
    painter.save();
    // At 600 dpi and 50 % zoom this is 600 / 96 x 0.5 = 3.125 device pixels per report pixel.
    painter.scale(device.logicalDpiX() / 96.0 * z, device.logicalDpiY() / 96.0 * z);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The device already starts on its first page, so a break goes only between pages.
        if (i > 0)
            device.newPage();
        paintPage(painter, pages, int(i), copy);
    }
    painter.restore();
}

void Report::visitLabels(
    int copy, const std::function<void(int page, const Label &label, double bandTop)> &visit)
{
    const Layout pages = prepare(copy);
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const Placement &pl : pages[i]) {
            PrintContext c { int(i), int(pages.size()), pl.iteration, copy };
            if (pl.band->beforePrint)
                pl.band->beforePrint(*pl.band, c);
            for (const auto &e : pl.band->items())
                if (auto *label = dynamic_cast<const Label *>(e.get()); label && e->visible)
                    visit(int(i), *label, pl.top);
        }
    }
}

QPageSize pageSizeFromPixels(double width, double height)
{
    if (width <= 0 || height <= 0)
        return QPageSize(QPageSize::A4);
    // The short side becomes the width, as orientation is kept apart: 1122 x 794 turns into 595.5
    // x 841.5 points, which the fuzzy match takes as A4.
    if (width > height)
        std::swap(width, height);
    return QPageSize(QSizeF(width * 72.0 / 96.0, height * 72.0 / 96.0), QPageSize::Point, QString(),
        QPageSize::FuzzyMatch);
}

} // namespace platform::report
