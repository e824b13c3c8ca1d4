/*
 * Lays out a plain listing as report bands and previews it. ArmarListadoColumnas adds page header,
 * title, detail, optional summary and page footer to a report, fixing the positions at once but
 * leaving the cell texts and the page number to beforePrint callbacks. MostrarListado then adds
 * the common heading and opens the preview, so it has to run on a report that is already built.
 */
#include "vouchers/listadocolumnas.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"

#include <QDate>
#include <memory>

using namespace platform::report;

namespace {

constexpr double kRenglon = 16;

QFont fuente(double puntos, bool negrita = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

Label *etiqueta(Band &b, const QString &nombre, const QString &texto, double x, double y,
    double ancho, const QFont &f, Align alineacion = Align::Left)
{
    auto *l = b.add<Label>();
    l->name = nombre;
    l->text = texto;
    l->font = f;
    l->rect = QRectF(x, y, ancho, kRenglon);
    l->autoSize = false;
    l->align = alineacion;
    return l;
}

QString nombreTitulo(const QString &celda)
{
    // "QRDBTxtFecha" becomes "QRLblFecha"; a name without "DBTxt" comes back unchanged, so title
    // and cell would share it.
    QString n = celda;
    return n.replace(QStringLiteral("DBTxt"), QStringLiteral("Lbl"));
}

} // namespace

void ArmarListadoColumnas(const TListadoColumnas &listado, Report &r)
{
    r.title = listado.titulo;
    r.margins = QMarginsF(38, 38, 38, 38);

    // The common title takes the left of the page header.
    Band &cab = r.addBand(BandKind::PageHeader, 66);
    etiqueta(cab, QStringLiteral("QRLblFecha"),
        QStringLiteral("Fecha : ")
            + FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy")),
        AnchoListado - 200, 0, 200, fuente(8), Align::Right);

    // Title, its lines and the column titles.
    const double columnas = 28 + 18 * double(listado.lineas.size());
    // With two extra lines columnas is 28 + 36 = 64: the lines sit at 24 and 42, the column titles
    // at 64, the rule at 82, and the band ends at 86.
    Band &titulo = r.addBand(BandKind::Title, columnas + 22);
    etiqueta(titulo, QStringLiteral("QRLblTitulo"), listado.titulo, 0, 2, AnchoListado,
        fuente(12, true));
    double y = 24;
    for (const auto &[nombre, texto] : listado.lineas) {
        etiqueta(titulo, nombre, texto, 0, y, AnchoListado, fuente(9));
        y += 18;
    }
    for (const TColumnaListado &c : listado.columnas)
        etiqueta(titulo, nombreTitulo(c.nombre), c.titulo, c.x, columnas, c.ancho, fuente(9, true),
            c.alineacion);
    auto *regla = titulo.add<Shape>();
    regla->rect = QRectF(0, columnas + 18, AnchoListado, 1);
    regla->fill = Qt::black;

    Band &detalle = r.addBand(BandKind::Detail, kRenglon + 2);
    detalle.printCount = int(listado.filas.size());
    // The callback runs after this function has returned, so it holds its own shared copy of the
    // rows and not a reference to listado.
    auto filas = std::make_shared<std::vector<QStringList>>(listado.filas);
    std::vector<Label *> celdas;
    for (const TColumnaListado &c : listado.columnas)
        celdas.push_back(etiqueta(detalle, c.nombre, {}, c.x, 1, c.ancho, fuente(8), c.alineacion));
    detalle.beforePrint = [filas, celdas](Band &, const PrintContext &ctx) {
        const QStringList &fila = filas->at(size_t(ctx.iteration));
        // One set of labels serves all the rows: each pass overwrites their texts, and value()
        // leaves a cell empty when the row has fewer texts than there are columns.
        for (size_t i = 0; i < celdas.size(); ++i)
            celdas[i]->text = fila.value(int(i));
    };

    if (!listado.resumen.isEmpty()) {
        Band &resumen = r.addBand(BandKind::Summary, 26);
        auto *linea = resumen.add<Shape>();
        linea->rect = QRectF(0, 2, AnchoListado, 1);
        linea->fill = Qt::black;
        etiqueta(resumen, QStringLiteral("QRLblResumen"), listado.resumen, 0, 6, AnchoListado,
            fuente(9, true));
    }

    Band &pie = r.addBand(BandKind::PageFooter, 22);
    Label *pagina = etiqueta(pie, QStringLiteral("QRLblPagina"), {}, AnchoListado - 120, 5, 120,
        fuente(8), Align::Right);
    pie.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        // A ctx.page of 0 prints as "Página 1".
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };
}

void MostrarListado(Report &r)
{
    ServiciosExternosEmpresas().ArmarEncabezadoListado(r);
    r.preview(1);
}
