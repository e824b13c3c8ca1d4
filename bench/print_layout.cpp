// Renders a three-page voucher (the default invoice layout with 75 rows) to PDF 100 times through
// the layout renderer, and draws the same texts and boxes straight onto a QPdfWriter 100 times in
// the same run. Prints both times and their ratio.
//
//     build/bench/bench_print_layout [times]

#include "bench/arranque.h"
#include "foundation/mensajes.h"
#include "platform/report/fonts.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/kzforms.h"
#include "tests/printing/muestra_prueba.h"
#include "tests/support/msjguion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace platform::report;

// A label as laid out: zero-based page, rectangle in units of 1/96 inch, font and text.
struct Texto
{
    int pagina;
    QRectF rect;
    QFont fuente;
    QString texto;
};

// What the renderer prints, taken once so that the direct drawing shows exactly the same.
struct Contenido
{
    int paginas = 0;
    std::vector<Texto> textos;
    // Rectangle and pen width. No page is kept, because the direct drawing repeats the boxes on
    // each page.
    std::vector<std::pair<QRectF, double>> cajas;
};

// Builds the form once and copies out its non-empty labels and the shapes of its title band. The
// layout must be loaded and the sheet count set before the form is built.
Contenido contenido(const QString &frm)
{
    Contenido c;
    TFrmRptForms form;
    form.ArchivoFrm = frm;
    form.MultiFormulario = true;
    CargarFormularioFrm(frm);
    form.TitleBand->printCount = CantidadHojasFormulario();
    form.ArmarFormulario();
    form.QRFrm.visitLabels(0, [&](int p, const Label &l, double) {
        if (!l.text.isEmpty())
            c.textos.push_back({ p, l.rect, l.font, l.text });
        // Stands outside the test for text, so a page with only empty labels still counts.
        c.paginas = std::max(c.paginas, p + 1);
    });
    for (const auto &e : form.TitleBand->items())
        if (auto *s = dynamic_cast<const Shape *>(e.get()))
            c.cajas.emplace_back(s->rect, s->penWidth);
    return c;
}

// Draws the captured content without any layout work. The file, the writer and the painter are
// destroyed in reverse order, so the painter finishes before the writer, and the writer before the
// file closes.
void directo(const Contenido &c, const QString &pdf)
{
    QFile f(pdf);
    f.open(QIODevice::WriteOnly);
    QPdfWriter w(&f);
    w.setPageSize(QPageSize(QPageSize::A4));
    // With no margins the painter's origin is the corner of the sheet.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(600);
    QPainter p(&w);
    // Turns 1/96 inch into 600 dpi dots, a factor of 6.25, so 96 units become 600 dots, one inch.
    p.scale(600.0 / 96.0, 600.0 / 96.0);
    for (int pagina = 0; pagina < c.paginas; ++pagina) {
        // The writer already begins on a first page, so three pages take two calls.
        if (pagina > 0)
            w.newPage();
        // The boxes are filled with white, so they must come before the texts or they would cover
        // them.
        for (const auto &[rect, pluma] : c.cajas) {
            QPen pen(Qt::black);
            pen.setWidthF(pluma);
            p.setPen(pen);
            p.setBrush(Qt::white);
            p.drawRect(rect);
        }
        p.setPen(Qt::black);
        for (const Texto &t : c.textos) {
            if (t.pagina != pagina)
                continue;
            // Set before the metrics are read, since drawText takes a baseline: a top of 100 with
            // an ascent of 12 draws at 112.
            p.setFont(fontForPainter(t.fuente, p));
            p.drawText(QPointF(t.rect.left(), t.rect.top() + p.fontMetrics().ascent()), t.texto);
        }
    }
}

// Returns 2 when the layouts cannot be generated or the voucher does not have three pages, and 0
// otherwise, whatever the ratio.
int Medicion(const QStringList &args)
{
    const int veces = bench::Argumento(args, 1, 1, 100);
    MsjGuion msj;
    QTemporaryDir dir;
    QString error;
    if (!GenerarFormularios(
            QStringLiteral(CORVANTA_FORMULARIOS_DIR "/descripciones"), dir.path(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const QString frm = dir.filePath(QStringLiteral("factura_a_fe.frm"));
    muestra::llenarComprobante(75);
    // Captured once outside the timing, so the direct drawing does not pay for it.
    const Contenido c = contenido(frm);
    if (c.paginas != 3) {
        std::fprintf(stderr, "se esperaban 3 páginas, hay %d\n", c.paginas);
        return 2;
    }
    const QString pdf = dir.filePath(QStringLiteral("comprobante.pdf"));
    // warm-up of fonts and caches for both
    ImprimirFormulario(QStringLiteral("Factura"), frm, pdf, false, true, false, 0, 0);
    directo(c, pdf);

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i)
        ImprimirFormulario(QStringLiteral("Factura"), frm, pdf, false, true, false, 0, 0);
    const double capa = t.nsecsElapsed() / 1e6;
    // Resets the clock, so the second loop is timed alone.
    t.restart();
    for (int i = 0; i < veces; ++i)
        directo(c, pdf);
    const double qpdf = t.nsecsElapsed() / 1e6;
    if (!msj.pedidos().empty())
        std::fprintf(
            stderr, "mensajes: %s\n", qPrintable(msj.textos().join(QStringLiteral(" | "))));
    std::printf("comprobante de 3 páginas a PDF, %d veces\n", veces);
    std::printf("  renderizador de formularios: %9.1f ms (%.2f ms c/u)\n", capa, capa / veces);
    std::printf("  QPdfWriter directo:          %9.1f ms (%.2f ms c/u)\n", qpdf, qpdf / veces);
    // Above 1 the renderer is the slower one: 300 ms against 200 ms prints 1.50.
    std::printf("  proporción renderizador / directo: %.2f\n", capa / qpdf);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
