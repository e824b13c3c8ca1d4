// The paged preview: the report is laid out once and only the pages inside the visible part of
// the scroll area are painted, so a book of thousands of pages opens at once.
#include "platform/report/report.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace platform::report {

namespace detail {
Report::PreviewHandler &previewHandler(); // output.cpp
}

namespace {

constexpr int kSeparacion = 12; // pixels between pages on screen

// Draws the sheets one below the other at a common scale. It keeps only references to the report
// and the layout, so both must outlive it.
class PaginasWidget final : public QWidget
{
public:
    PaginasWidget(Report &report, const Layout &pages, QWidget *parent)
        : QWidget(parent)
        , m_report(report)
        , m_pages(pages)
        , m_pagina(report.pageSizePixels())
    {
        // Qt no longer clears the background, so paintEvent() has to fill the whole exposed area
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Fits the pages to the width of the viewport.
    void ajustarAncho(int ancho)
    {
        // A viewport 1000 pixels wide and an A4 page of about 793 give (1000 - 24) / 793 = 1.23.
        // The lower limit keeps the scale positive when the viewport is narrower than the two
        // gaps.
        m_escala = qMax(0.05, (ancho - 2.0 * kSeparacion) / m_pagina.width());
        const int alto = int(m_pages.size()) * (altoPagina() + kSeparacion) + kSeparacion;
        setFixedSize(ancho, alto);
    }
    // Rounded up to whole pixels so that the step from page to page is an integer and sheets do
    // not overlap.
    int altoPagina() const { return qCeil(m_pagina.height() * m_escala); }
    // With pages 1382 pixels high the step is 1394, so y = 1393 is page 0 and y = 1394 is page 1.
    // There is no upper limit here: in the gap below the last sheet the result is one past the
    // end, and the loop in paintEvent() then paints nothing.
    int paginaEn(int y) const { return qMax(0, y / (altoPagina() + kSeparacion)); }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), palette().color(QPalette::Dark));
        const int paso = altoPagina() + kSeparacion;
        const int primera = paginaEn(e->rect().top());
        const int ultima = qMin(int(m_pages.size()) - 1, e->rect().bottom() / paso);
        const double z = m_report.zoom > 0 ? m_report.zoom / 100.0 : 1.0;
        for (int i = primera; i <= ultima; ++i) {
            const QRectF hoja(kSeparacion, kSeparacion + i * paso, m_pagina.width() * m_escala,
                m_pagina.height() * m_escala);
            p.fillRect(hoja, Qt::white);
            p.save();
            // Keeps a band that runs over the paper's edge from painting on the gap or the next
            // sheet.
            p.setClipRect(hoja);
            p.translate(hoja.topLeft());
            // Band positions are unzoomed, so the report's zoom is applied on top of the screen
            // scale.
            p.scale(m_escala * z, m_escala * z);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // Runs the bands' beforePrint on each repaint, in whatever order the user scrolls, so
            // those handlers must depend on the context they get and not on being called once per
            // page.
            m_report.paintPage(p, m_pages, i, 0);
            p.restore();
        }
    }

private:
    Report &m_report;
    const Layout &m_pages;
    QSizeF m_pagina;
    double m_escala = 1;
};

class ScrollPaginas final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    PaginasWidget *paginas = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QScrollArea::resizeEvent(e);
        // Resize events can arrive before the pages widget is assigned, hence the null test.
        if (paginas)
            paginas->ajustarAncho(viewport()->width());
    }
};

} // namespace

void Report::previewPages(const PreviewOptions &options, QWidget *parent)
{
    if (const PreviewHandler &h = detail::previewHandler()) {
        h(*this, options.copies);
        return;
    }
    // Declared before the dialog, so it is destroyed after the widget that refers to it.
    const Layout pages = prepare(0);

    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *raiz = new QVBoxLayout(&dialog);
    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), &dialog);
    barra->addWidget(imprimir);
    // The lambdas capture locals by reference, which holds because exec() does not return until
    // the dialog closes. The built-in printing and the PDF export lay the report out again and
    // leave `pages` alone.
    QObject::connect(imprimir, &QPushButton::clicked, &dialog, [&] {
        QString error;
        if (!print(printerName, qMax(1, options.copies), &error) && options.showError)
            options.showError(error);
    });
    if (options.askPdfPath) {
        auto *pdf = new QPushButton(QStringLiteral("&PDF"), &dialog);
        barra->addWidget(pdf);
        QObject::connect(pdf, &QPushButton::clicked, &dialog, [&] {
            // An empty path means that no file was chosen: nothing is exported and no error is
            // shown.
            const QString ruta = options.askPdfPath(title + QStringLiteral(".pdf"));
            QString error;
            if (!ruta.isEmpty() && !exportPdf(ruta, &error) && options.showError)
                options.showError(error);
        });
    }
    for (const PreviewAction &a : options.actions) {
        auto *b = new QPushButton(a.text, &dialog);
        barra->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &dialog, [run = a.run] {
            if (run)
                run();
        });
    }
    barra->addStretch();
    auto *pagina = new QLabel(&dialog);
    barra->addWidget(pagina);
    auto *cerrar = new QPushButton(QStringLiteral("&Cerrar"), &dialog);
    barra->addWidget(cerrar);
    QObject::connect(cerrar, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto *scroll = new ScrollPaginas(&dialog);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->paginas = new PaginasWidget(*this, pages, scroll);
    scroll->setWidget(scroll->paginas);
    raiz->addWidget(scroll, 1);
    // The page counted as current is the one at the top edge of the viewport.
    auto mostrarPagina = [&] {
        const int i = scroll->paginas->paginaEn(scroll->verticalScrollBar()->value());
        pagina->setText(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size()));
    };
    QObject::connect(
        scroll->verticalScrollBar(), &QScrollBar::valueChanged, &dialog, mostrarPagina);
    // valueChanged fires only on a change, so the first text has to be set by hand.
    mostrarPagina();

    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
