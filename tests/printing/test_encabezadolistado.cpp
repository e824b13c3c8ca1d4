// The common title and footer of listings and the picture page.
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzgraphics.h"
#include "printing/encabezadolistado.h"

#include <QBuffer>
#include <QSqlQuery>

namespace impresion {
namespace {

using namespace platform::report;

// Builds reports in memory and checks the title lines, logo, footer and fonts that the heading
// functions give them, and the page made for a printed picture. The heading tests write their
// settings with ini() first, build the report next, and then compare the labels and rectangles of
// its bands. The fixture can store a logo in the entity's row and picks a band's title labels by
// their name prefix. The picture test replaces the preview handler, so pages are recorded instead
// of shown.
class Encabezado : public ImpresionTest
{
protected:
    void logo()
    {
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray jpg;
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPG");
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE Entidades SET Logo = ? WHERE Id_Entidad = 5"));
        q.addBindValue(jpg);
        ASSERT_TRUE(q.exec());
        // The row has just changed, so the entity is positioned again before a heading is built
        // from it.
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
    }
    static std::vector<Label *> titulos(Band &b)
    {
        // The pointers still belong to the band, so the result must not outlive the report.
        std::vector<Label *> r;
        for (const auto &e : b.items())
            if (e->name.startsWith(QLatin1String("QRLblTitulo")))
                r.push_back(static_cast<Label *>(e.get()));
        return r;
    }
};

TEST_F(Encabezado, TitleLinesBesideTheLogo)
{
    ini("[Corvanta]\r\n");
    // The case without a logo has to come first, because the logo stored by the second pass stays
    // in the entity's row.
    for (const bool conLogo : { false, true }) {
        SCOPED_TRACE(conLogo);
        if (conLogo) {
            ASSERT_NO_FATAL_FAILURE(logo());
        }
        Report r;
        ArmarEncabezadoListadoSimple(&r);
        ASSERT_EQ(r.bands().size(), 1u);
        Band &b = *r.bands()[0];
        EXPECT_EQ(b.kind, BandKind::PageHeader);
        EXPECT_EQ(b.height, 65);
        const auto l = titulos(b);
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[0]->text, QStringLiteral("Casa Central"));
        EXPECT_TRUE(l[0]->font.bold());
        EXPECT_EQ(l[0]->font.pointSize(), 10);
        EXPECT_EQ(l[3]->text, QStringLiteral("Herramientas"));
        EXPECT_EQ(l[3]->font.pointSize(), 8);
        // The logo moves the text 58 pixels to the right, from 4 to 62.
        for (const Label *t : l)
            EXPECT_EQ(t->rect.left(), conLogo ? 62 : 4);
        // each line starts 4 pixels above the end of the one before
        for (size_t i = 1; i < l.size(); ++i)
            EXPECT_DOUBLE_EQ(l[i]->rect.top(), l[i - 1]->rect.top() + l[i - 1]->rect.height() - 4);
        EXPECT_EQ(b.find(QStringLiteral("QRImgLogo")) != nullptr, conLogo);
        // no footer for the simple title
        EXPECT_EQ(r.bands().size(), 1u);
    }
}

TEST_F(Encabezado, ExistingBandsFooterAndReportFonts)
{
    ini("[Corvanta]\r\n[Reportes]\r\nTitFontName=Times New Roman\r\nDefFontName=Courier New\r\n");
    Report r;
    r.addBand(BandKind::PageHeader, 30);
    // The report holds its bands by pointer, so this reference survives the addBand calls that
    // follow.
    Band &segunda = r.addBand(BandKind::PageHeader, 40);
    Band &detalle = r.addBand(BandKind::Detail, 20);
    auto *dato = detalle.add<Label>();
    dato->text = QStringLiteral("dato");
    // Arial at 9 points differs from the configured font, so a label left untouched would show.
    dato->font = QFont(QStringLiteral("Arial"), 9);
    ArmarEncabezadoListado(&r);

    // the last page-header band gets the title; a missing size reads 0 (the name 2)
    EXPECT_TRUE(titulos(*r.bands()[0]).empty());
    const auto l = titulos(segunda);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0]->font.pointSize(), 2);
    EXPECT_EQ(l[1]->font.family(), QFont(QStringLiteral("Liberation Serif")).family());
    // the listing's labels take the report font
    EXPECT_EQ(dato->font.family(), QFont(QStringLiteral("Liberation Mono")).family());
    // a footer band of its own, with the program's name
    Band *pie = r.bands().back().get();
    ASSERT_EQ(pie->kind, BandKind::PageFooter);
    EXPECT_EQ(pie->height, 22);
    auto *texto = dynamic_cast<Label *>(pie->find(QStringLiteral("QRLblPie")));
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->text.endsWith(QStringLiteral(" by Brindlecast")));
    EXPECT_EQ(texto->rect.topLeft(), QPointF(25, 5));
}

TEST_F(Encabezado, PicturePage)
{
    // Each entry is the title and the number of bands, so "|2" means a header band above the
    // picture.
    std::vector<QString> vistos;
    auto previo = Report::setPreviewHandler([&](Report &r, int) {
        vistos.push_back(r.title + QStringLiteral("|%1").arg(r.bands().size()));
    });
    ImprimirImagen(QStringLiteral("Gráfico de ventas"), QImage(), 0); // nothing to show
    QImage alta(400, 2000, QImage::Format_RGB32);
    alta.fill(Qt::blue);
    ImprimirImagen(QString(), alta, 0);
    ImprimirImagen(QStringLiteral("Gráfico de ventas"), alta, 0);
    // The handler refers to a local vector, so it is replaced before an assertion can leave the
    // test.
    Report::setPreviewHandler(previo);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0], QStringLiteral("Imagen|1")); // no header band without a title
    EXPECT_EQ(vistos[1], QStringLiteral("Gráfico de ventas|2"));

    // a tall picture is fitted to the band, a small one keeps its size
    TFrmImagenesPrn form(QStringLiteral("x"));
    form.MostrarImagen(alta);
    EXPECT_TRUE(form.QRImg->stretch);
    EXPECT_EQ(form.QRImg->rect, QRectF(0, 0, 771, 1105));
    // The pixels are never filled in, since the size alone decides whether the picture is
    // stretched.
    QImage chica(300, 200, QImage::Format_RGB32);
    form.MostrarImagen(chica);
    EXPECT_FALSE(form.QRImg->stretch);
    EXPECT_EQ(form.QRImg->rect, QRectF(0, 0, 300, 200));
}

} // namespace
} // namespace impresion
