// The band report: pagination of loop bands with page header and footer, a band that opens its
// own page, the events before each copy and each band, figures taken from the layout whatever
// the order pages are painted in, the paged preview, the font fallback, and the PDF file written
// whole or not at all.

#include "platform/report/fonts.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace platform::report;

namespace {

Label *etiqueta(Band &b, const QString &nombre, double top)
{
    auto *l = b.add<Label>();
    l->name = nombre;
    l->rect = QRectF(10, top, 0, 14);
    l->font = resolveFont(QStringLiteral("Arial"), 9);
    return l;
}

TEST(Report, DetailRowsFlowOverPagesBetweenHeaderAndFooter)
{
    Report r;
    r.margins = QMarginsF(0, 40, 0, 40);
    // A4 at 96 dpi is 1123 px high: 1123 - 80 margins - 50 header - 30 footer = 963 px of body
    Band &cabecera = r.addBand(BandKind::PageHeader, 50);
    Band &titulo = r.addBand(BandKind::Title, 100);
    Band &detalle = r.addBand(BandKind::Detail, 20);
    Band &resumen = r.addBand(BandKind::Summary, 60);
    Band &pie = r.addBand(BandKind::PageFooter, 30);
    detalle.printCount = 100;
    etiqueta(cabecera, "hoja", 0);
    etiqueta(detalle, "fila", 0);
    etiqueta(pie, "pie", 0);
    cabecera.beforePrint = [](Band &b, const PrintContext &c) {
        static_cast<Label *>(b.find("hoja"))->text
            = QStringLiteral("Hoja %1/%2").arg(c.page + 1).arg(c.pageCount);
    };
    detalle.beforePrint = [](Band &b, const PrintContext &c) {
        static_cast<Label *>(b.find("fila"))->text = QString::number(c.iteration + 1);
    };
    std::vector<int> copias;
    r.beforePrint = [&](Report &, int copia) { copias.push_back(copia); };

    const auto paginas = r.paginate();
    // page 1: title (100) + 43 rows (860) = 960 of 963; page 2: 48 rows; page 3: 9 rows + summary
    ASSERT_EQ(paginas.size(), 3u);
    auto filas = [](const std::vector<Placement> &p) {
        return std::count_if(p.begin(), p.end(),
            [](const Placement &x) { return x.band->kind == BandKind::Detail; });
    };
    EXPECT_EQ(filas(paginas[0]), 43);
    EXPECT_EQ(filas(paginas[1]), 48);
    EXPECT_EQ(filas(paginas[2]), 9);
    EXPECT_EQ(paginas[0].front().band, &cabecera);
    EXPECT_DOUBLE_EQ(paginas[0].front().top, 40);
    EXPECT_EQ(paginas[0][1].band, &titulo);
    EXPECT_DOUBLE_EQ(paginas[0][1].top, 90);
    EXPECT_EQ(paginas[2][paginas[2].size() - 2].band, &resumen);
    for (const auto &p : paginas) {
        EXPECT_EQ(p.back().band, &pie);
        EXPECT_DOUBLE_EQ(p.back().top, r.pageSizePixels().height() - 40 - 30);
    }

    std::map<int, QStringList> textos;
    r.visitLabels(2, [&](int p, const Label &l, double) { textos[p] << l.text; });
    EXPECT_EQ(copias, std::vector<int> { 2 });
    EXPECT_TRUE(textos[1].contains("Hoja 2/3"));
    EXPECT_TRUE(textos[1].contains("44"));
    EXPECT_TRUE(textos[2].contains("100"));
    EXPECT_FALSE(textos[2].contains("91"));
}

TEST(Report, LoopBandWithForcedPagesAndEmptyReport)
{
    Report r;
    EXPECT_EQ(r.pageCount(), 1); // an empty report still has its page
    Band &b = r.addBand(BandKind::Title, 1000);
    b.forceNewPage = true;
    b.printCount = 4;
    EXPECT_EQ(r.pageCount(), 4);
    b.height = 10; // forced pages do not depend on room
    EXPECT_EQ(r.pageCount(), 4);
    r.zoom = 50; // at half size twice as much fits
    b.forceNewPage = false;
    b.height = 1000;
    EXPECT_EQ(r.pageCount(), 2);
}

TEST(Report, FontsFallBackToInstalledMetricTwins)
{
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) {
        EXPECT_EQ(resolveFontFamily(QStringLiteral("Arial")), "Liberation Sans");
        EXPECT_EQ(resolveFontFamily(QStringLiteral("courier new")), "Liberation Mono");
        EXPECT_EQ(resolveFontFamily(QStringLiteral("Times New Roman")), "Liberation Serif");
    }
    for (const char *nombre : { "", "Fuente que no existe", "Code 2 of 5 interleaved" }) {
        const QString f = resolveFontFamily(QString::fromLatin1(nombre));
        EXPECT_FALSE(f.isEmpty()) << nombre;
        EXPECT_TRUE(QFontDatabase::hasFamily(f)) << nombre << " -> " << f.toStdString();
    }
}

TEST(Report, PdfIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    Report r;
    Band &b = r.addBand(BandKind::Detail, 30);
    b.printCount = 80;
    etiqueta(b, "x", 0)->text = QStringLiteral("Renglón");
    auto *caja = b.add<Shape>();
    caja->rect = QRectF(0, 0, 700, 30);
    auto *barras = b.add<Interleaved2of5>();
    barras->digits = QStringLiteral("1234");
    barras->rect = QRectF(400, 2, 200, 26);

    const QString pdf = dir.filePath("a.pdf");
    QString error;
    ASSERT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(r.pageCount(), 3); // 37 + 37 + 6 rows
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 3);

    // a folder that does not exist: a message, and no file
    const QString mala = dir.filePath("no/existe/b.pdf");
    EXPECT_FALSE(r.exportPdf(mala, &error));
    EXPECT_EQ(error, QStringLiteral("Imposible crear el archivo PDF \"%1\".").arg(mala));
    EXPECT_FALSE(QFile::exists(mala));

    EXPECT_EQ(Interleaved2of5::modules("1234"), 4 + 2 * 18 + 5);
    EXPECT_EQ(Interleaved2of5::modules("123"), 0);
    EXPECT_EQ(Interleaved2of5::modules("12a4"), 0);
}

TEST(Report, BandWithNewPageBeforeOpensItsOwnPage)
{
    Report r;
    Band &det = r.addBand(BandKind::Detail, 20);
    det.printCount = 3;
    Band &res = r.addBand(BandKind::Summary, 20);
    res.printCount = 2;
    res.newPageBefore = true;
    auto pages = r.paginate();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 3u);
    ASSERT_EQ(pages[1].size(), 2u); // both iterations, on the same new page
    EXPECT_EQ(pages[1][0].band, &res);
    // Alone in the report it does not leave an empty page before it.
    det.printCount = 0;
    pages = r.paginate();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 2u);
    // Without iterations it opens nothing.
    det.printCount = 3;
    res.printCount = 0;
    EXPECT_EQ(r.pageCount(), 1);
}

TEST(Report, PageFiguresComeFromTheLayoutWhateverThePaintingOrder)
{
    Report r;
    r.margins = QMarginsF(0, 0, 0, 0);
    Band &det = r.addBand(BandKind::Detail, 100);
    det.printCount = 40; // about 11 per page
    Band &pie = r.addBand(BandKind::PageFooter, 20);
    Label *suma = etiqueta(pie, QStringLiteral("suma"), 0);
    std::vector<int> porPagina;
    int disposiciones = 0;
    r.afterLayout = [&](const Layout &pages) {
        ++disposiciones;
        porPagina.assign(pages.size(), 0);
        for (size_t p = 0; p < pages.size(); ++p)
            for (const Placement &pl : pages[p])
                if (pl.band == &det)
                    porPagina[p] += pl.iteration + 1;
    };
    pie.beforePrint = [&](Band &, const PrintContext &ctx) {
        suma->text = QString::number(porPagina[size_t(ctx.page)]);
    };
    const Layout pages = r.prepare(0);
    EXPECT_EQ(disposiciones, 1);
    ASSERT_GE(pages.size(), 3u);
    // The pages painted backwards, one at a time, show what the layout gave each.
    QImage imagen(10, 10, QImage::Format_RGB32);
    QPainter painter(&imagen);
    for (int p = int(pages.size()) - 1; p >= 0; --p) {
        r.paintPage(painter, pages, p, 0);
        EXPECT_EQ(suma->text, QString::number(porPagina[size_t(p)])) << p;
    }
    int total = 0;
    for (int v : porPagina)
        total += v;
    EXPECT_EQ(total, 40 * 41 / 2);
    // Every output lays the report out again.
    r.visitLabels(0, [](int, const Label &, double) {});
    EXPECT_EQ(disposiciones, 2);
}

TEST(Report, PagedPreviewPaintsOnlyThePagesOnScreen)
{
    Report r;
    r.title = QStringLiteral("Libro largo");
    Band &det = r.addBand(BandKind::Detail, 50);
    det.printCount = 20 * 2000; // some 2,000 pages
    Label *l = etiqueta(det, QStringLiteral("fila"), 0);
    int pintadas = 0;
    det.beforePrint = [&](Band &, const PrintContext &ctx) {
        ++pintadas;
        l->text = QString::number(ctx.iteration);
    };
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        visto = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Libro largo"));
        d->grab(); // paints what is on screen
        EXPECT_GT(pintadas, 0);
        EXPECT_LT(pintadas, det.printCount / 100);
        bool conPaginas = false;
        for (QLabel *e : d->findChildren<QLabel *>())
            conPaginas = conPaginas || e->text().startsWith(QStringLiteral("Página 1 de "));
        EXPECT_TRUE(conPaginas);
        QStringList botones;
        for (QPushButton *b : d->findChildren<QPushButton *>())
            botones << b->text();
        EXPECT_TRUE(botones.contains(QStringLiteral("Exportar")));
        EXPECT_TRUE(botones.contains(QStringLiteral("&PDF")));
        d->accept();
    });
    PreviewOptions o;
    o.askPdfPath = [](const QString &) { return QString(); };
    o.actions.push_back({ QStringLiteral("Exportar"), [] {} });
    r.previewPages(o);
    EXPECT_TRUE(visto);

    // The tests' seam takes the paged preview as it takes the other one.
    int copias = 0;
    const auto previo = Report::setPreviewHandler([&](Report &, int c) { copias = c; });
    o.copies = 2;
    r.previewPages(o);
    Report::setPreviewHandler(previo);
    EXPECT_EQ(copias, 2);
}

} // namespace
