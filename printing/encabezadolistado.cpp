/*
 * Adds the common heading and footer to listing reports and prints single images on a page. The
 * heading takes its logo and title lines from the current rows of the main data module and its
 * font from the ini, and it joins a page header the report already has. The footer does the same
 * with an existing page footer. Image printing builds its own small report, sets the picture in it
 * and opens its preview.
 */
#include "printing/encabezadolistado.h"

#include "foundation/dtmod.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzini.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "platform/db/table.h"
#include "platform/report/fonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPrinterInfo>

using namespace platform::report;

namespace {

const QString SeccionReportes = QStringLiteral("Reportes");

// A missing, closed or empty dataset and an unknown column all give an empty text, so a heading
// can be built before any branch is loaded.
QString columnaActual(platform::Dataset *t, const QString &columna)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::Field *f = t->findField(columna);
    return f ? f->asString() : QString();
}

QFont fuente(const QString &nombre, int puntos, bool negrita = false)
{
    // A size of 0 (a report section without the key) cannot be drawn: the smallest size is.
    return resolveFont(nombre, qMax(1, puntos), negrita, false, false, false);
}

// The height of a label sized to its text, in report pixels.
double altoEtiqueta(const QFont &f)
{
    QFont px = f;
    // Points become pixels at 96 per inch: 9 points are 12 pixels. The floor of 1 is there because
    // Qt refuses a pixel size of 0.
    px.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return QFontMetricsF(px).height();
}

QString nombreImpresora(int indice)
{
    const QStringList nombres = QPrinterInfo::availablePrinterNames();
    // The index comes from stored settings or a caller and may be past the printers installed now;
    // it then gives an empty name.
    return indice >= 0 && indice < nombres.size() ? nombres.at(indice) : QString();
}

Band *ultimaBanda(Report &r, BandKind tipo)
{
    // The search goes on to the end, so with several bands of the kind the last one added is
    // returned, or null when there is none.
    Band *b = nullptr;
    for (const auto &banda : r.bands())
        if (banda->kind == tipo)
            b = banda.get();
    return b;
}

void armarTitulo(Report &r, bool fuentesListado)
{
    if (KZWinReg)
        r.printerName = nombreImpresora(KZWinReg->WRegGetPrinterIndex(1));
    // The heading goes into the report's own page header when it has one, at that band's existing
    // height.
    Band *banda = ultimaBanda(r, BandKind::PageHeader);
    if (!banda)
        banda = &r.addBand(BandKind::PageHeader, 65);

    double x = 4;
    QImage logo;
    // The tests go from the module to its rows, because a listing may be asked for before the data
    // is open. Without a logo the image stays null and the titles keep to the left edge.
    if (DtMod && DtMod->MyTEntidades && DtMod->MyTEntidades->isActive()
        && !DtMod->MyTEntidades->isEmpty())
        if (platform::Field *f = DtMod->MyTEntidades->findField(QStringLiteral("Logo")))
            BlobAImagen(*f, logo);
    if (!logo.isNull()) {
        auto *p = banda->add<Picture>();
        p->name = QStringLiteral("QRImgLogo");
        p->image = logo;
        p->rect = QRectF(0, 0, 60, 60);
        p->stretch = false;
        p->center = true;
        p->layer = Layer::Picture;
        // The titles start 2 pixels to the right of the logo box, at 62 instead of 4.
        x = p->rect.left() + p->rect.width() + 2;
    }

    QString nombreFuente = QStringLiteral("Tahoma");
    int tamanio = 8;
    if (ExisteSeccionIni(SeccionReportes)) {
        nombreFuente = LeerIniTexto(SeccionReportes, QStringLiteral("TitFontName"));
        tamanio = LeerIniInteger(SeccionReportes, QStringLiteral("TitFontSize"));
        // This runs before the title labels are added, so they keep the title font while the
        // labels already in the report take the listing font. Just the family changes; size and
        // weight stay as designed.
        if (fuentesListado) {
            const QString def = LeerIniTexto(SeccionReportes, QStringLiteral("DefFontName"));
            for (const auto &b : r.bands())
                for (const auto &e : b->items())
                    if (auto *l = dynamic_cast<Label *>(e.get()))
                        l->font.setFamily(resolveFont(def, 8, false, false, false, false).family());
        }
    }

    platform::Dataset *suc = DtMod ? DtMod->MyTSucursales : nullptr;
    const char *const columnas[] = { "Nombre", "Titulo1", "Titulo2", "Titulo3" };
    double top = 0;
    // A label is made for every column, even an empty one, so the lines below keep their places.
    // The first, the branch's name, is bold and 2 points larger.
    for (int i = 0; i < 4; ++i) {
        auto *l = banda->add<Label>();
        l->name = QStringLiteral("QRLblTitulo%1").arg(i);
        l->text = columnaActual(suc, QString::fromLatin1(columnas[i]));
        l->font = i == 0 ? fuente(nombreFuente, tamanio + 2, true) : fuente(nombreFuente, tamanio);
        const double alto = altoEtiqueta(l->font);
        l->rect = QRectF(x, top, 0, alto);
        top += alto - 4; // the lines overlap by 4 pixels
    }
}

void armarPie(Report &r)
{
    // Unlike the heading, this takes the first footer band found.
    Band *banda = nullptr;
    for (const auto &b : r.bands())
        if (b->kind == BandKind::PageFooter) {
            banda = b.get();
            break;
        }
    // The frame lines are drawn just for a footer made here; a report with its own keeps its look
    // and gains the text and icon.
    if (!banda) {
        banda = &r.addBand(BandKind::PageFooter, 22);
        // framed at its top and bottom
        const double ancho = r.pageSizePixels().width() - r.margins.left() - r.margins.right();
        for (const double y : { 0.0, 21.0 }) {
            auto *linea = banda->add<Shape>();
            linea->name = QStringLiteral("QRShpPie");
            linea->rect = QRectF(0, y, ancho, 0);
            linea->fill = QColor();
        }
    }
    auto *l = banda->add<Label>();
    l->name = QStringLiteral("QRLblPie");
    l->text
        = QStringLiteral("Corvanta ") + GetVersionPrograma() + QStringLiteral(" by Brindlecast");
    l->font = fuente(QStringLiteral("Tahoma"), 7);
    l->rect = QRectF(25, 5, 0, altoEtiqueta(l->font));
    QImage icono;
    IconoAImagen(QApplication::windowIcon(), icono);
    auto *p = banda->add<Picture>();
    p->name = QStringLiteral("QRImgPie");
    p->image = icono;
    p->rect = QRectF(4, 2, 18, 18);
    p->stretch = true;
    p->layer = Layer::Picture;
}

} // namespace

void ArmarEncabezadoListado(Report *reporte)
{
    if (!reporte)
        return;
    // The title comes before the footer because it changes the font of every label found at that
    // moment; the footer's label, added later, keeps its own.
    armarTitulo(*reporte, true);
    armarPie(*reporte);
}

void ArmarEncabezadoListadoSimple(Report *reporte)
{
    if (reporte)
        armarTitulo(*reporte, false);
}

// Builds the page without a picture; MostrarImagen must supply one before printing. The band and
// item pointers refer to objects inside QRImgPrn and are valid as long as it is.
TFrmImagenesPrn::TFrmImagenesPrn(const QString &titulo)
{
    QRImgPrn.pageSize = QPageSize(QPageSize::A4);
    QRImgPrn.orientation = QPageLayout::Portrait;
    // 3 / 25.4 * 96 is about 11.3 pixels. An A4 page is about 793.7 pixels wide, so 771 remain
    // between the margins, the width used for the caption, the rule and tall images.
    const double margen = 3 / 25.4 * 96; // 3 mm
    QRImgPrn.margins = QMarginsF(margen, margen, margen, margen);
    QRImgPrn.title = titulo.isEmpty() ? QStringLiteral("Imagen") : titulo;
    // Without a title no header band is made, and the picture starts at the top of the page.
    if (!titulo.isEmpty()) {
        PgHdBnd = &QRImgPrn.addBand(BandKind::PageHeader, 24);
        QRLblTitulo = PgHdBnd->add<Label>();
        QRLblTitulo->name = QStringLiteral("QRLblTitulo");
        QRLblTitulo->text = titulo;
        QRLblTitulo->font = fuente(QStringLiteral("Tahoma"), 10);
        QRLblTitulo->autoSize = false;
        QRLblTitulo->align = Align::Center;
        QRLblTitulo->rect = QRectF(0, 0, 771, 20);
        auto *regla = PgHdBnd->add<Shape>();
        regla->rect = QRectF(0, 21, 771, 2);
        regla->fill = Qt::black;
        regla->penWidth = 0;
    }
    TitleBand = &QRImgPrn.addBand(BandKind::Title, 1105);
    QRImg = TitleBand->add<Picture>();
    QRImg->name = QStringLiteral("QRImg");
    QRImg->center = true;
    QRImg->layer = Layer::Picture;
}

void TFrmImagenesPrn::MostrarImagen(const QImage &imagen)
{
    QRImg->image = imagen;
    // Height decides: an image 2000 pixels high is stretched into the 771 by 1105 box, while one
    // 600 high keeps its own size in pixels.
    if (imagen.height() > TitleBand->height) {
        QRImg->stretch = true;
        QRImg->rect = QRectF(0, 0, 771, TitleBand->height);
    } else {
        QRImg->stretch = false;
        QRImg->rect = QRectF(0, 0, imagen.width(), imagen.height());
    }
}

void ImprimirImagen(const QString &titulo, const QImage &imagen, quint8 impresora)
{
    // A null image is dropped without a message, before any report is built.
    if (imagen.isNull())
        return;
    TFrmImagenesPrn form(titulo);
    // The picture and the printer must both be set before the preview, which works on the report
    // as it stands at that moment.
    form.MostrarImagen(imagen);
    form.QRImgPrn.printerName = nombreImpresora(impresora);
    form.QRImgPrn.preview(1);
}
