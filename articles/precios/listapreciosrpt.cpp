/*
 * Turns a built price list into a banded report and previews it. ImprimirListaPrecios has the list
 * built, stops with a message when that fails or an ungrouped list is empty, and hands it to
 * ArmarReporteListaPrecios. That function creates one set of cells for the detail band, and a
 * beforePrint handler refills them line by line, so headers and articles are the same cells shown,
 * hidden or restyled.
 */
#include "articles/precios/listapreciosrpt.h"

#include "articles/precios/serviciosexternoslistas.h"
#include "articles/reportesarticulos.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"

#include <memory>

using namespace platform::report;
using namespace reportesarticulos;

namespace {

// The description gets the width left over by these. With four prices and the brand it is Ancho -
// 562: 344 for prices, 110 brand, 100 code and 8 of gaps.
constexpr double kAnchoPrecio = 86;
constexpr double kAnchoMarca = 110;
constexpr double kAnchoCodigo = 100;

// Cells of the detail band that the print handler refills. `marca` stays null without a brand
// column, and so does the price of an inactive column, so both need a null check.
struct Celdas
{
    Shape *marco = nullptr;
    Label *grupo = nullptr; // set, category or brand header
    Label *codigo = nullptr;
    Label *descripcion = nullptr;
    Label *marca = nullptr;
    std::array<Label *, 4> precios {};
};

} // namespace

void ArmarReporteListaPrecios(const TListaPrecios &lista, Report &r)
{
    const TRFormatoLista &f = lista.Formato;
    r.title = lista.Titulo1;
    r.margins = QMarginsF(Margen, Margen, Margen, Margen);

    // The price columns from the right, in their order; the brand column before them.
    std::array<double, 4> xPrecio {};
    int activas = 0;
    for (const TRColumnaLista &c : f.Columnas)
        activas += c.Activa ? 1 : 0;
    double x = Ancho - kAnchoPrecio * activas;
    // Active columns are packed against the right edge, but xPrecio keeps the format's index. With
    // columns 1 and 3 active, xPrecio[0] is Ancho - 172 and xPrecio[2] is Ancho - 86; xPrecio[1]
    // stays 0 and is not read.
    for (size_t i = 0; i < 4; ++i)
        if (f.Columnas[i].Activa) {
            xPrecio[i] = x;
            x += kAnchoPrecio;
        }
    // With two prices and the brand, the description ends at Ancho - 286 and the brand runs from
    // Ancho - 282 to Ancho - 172, where the prices begin.
    const double finDescripcion
        = Ancho - kAnchoPrecio * activas - (lista.ConMarcas ? kAnchoMarca : 0) - 4;
    const double xMarca = finDescripcion + 4;

    Band &cab = r.addBand(BandKind::PageHeader, 124);
    fixedLabel(cab, QStringLiteral("QRLblFecha"), TextoFecha(), QRectF(Ancho - 200, 0, 200, 16),
        Fuente(8), Align::Right);
    fixedLabel(cab, QStringLiteral("QRLblTitulo1"), lista.Titulo1, QRectF(0, 64, Ancho, 20),
        Fuente(12, true));
    fixedLabel(
        cab, QStringLiteral("QRLblTitulo2"), lista.Titulo2, QRectF(0, 84, Ancho, 16), Fuente(9));
    const QFont fuenteColumnas = Fuente(9, true);
    fixedLabel(cab, QStringLiteral("QRLblCodigo"), QStringLiteral("Código"),
        QRectF(0, 104, kAnchoCodigo, 16), fuenteColumnas);
    fixedLabel(cab, QStringLiteral("QRLblDescripcion"), QStringLiteral("Descripción"),
        QRectF(kAnchoCodigo + 4, 104, finDescripcion - kAnchoCodigo - 4, 16), fuenteColumnas);
    if (lista.ConMarcas)
        fixedLabel(cab, QStringLiteral("QRLblMarca"), QStringLiteral("Marca"),
            QRectF(xMarca, 104, kAnchoMarca, 16), fuenteColumnas);
    for (size_t i = 0; i < 4; ++i)
        if (f.Columnas[i].Activa)
            fixedLabel(cab, QStringLiteral("QRLblTituloCol%1").arg(i + 1), f.Columnas[i].Titulo,
                QRectF(xPrecio[i], 104, kAnchoPrecio - 2, 16), fuenteColumnas, Align::Right);
    Regla(cab, 121);

    // One loop band: each iteration prints the header or the article of that line.
    const double alto = std::max(18.0, f.FuenteTamanio * 2.0);
    Band &detalle = r.addBand(BandKind::Detail, alto);
    // The handler indexes the lines with ctx.iteration, so this count must match the vector it
    // holds.
    detalle.printCount = int(lista.Renglones.size());
    Celdas c;
    c.marco = detalle.add<Shape>();
    c.marco->rect = QRectF(0, 0.5, Ancho, alto - 1);
    c.marco->layer = Layer::Back;
    const QFont fuenteLinea = Fuente(f.FuenteTamanio);
    const double altoTexto = alto - 2;
    c.grupo = fixedLabel(detalle, QStringLiteral("QRLblGrupo"), {},
        QRectF(4, 1, Ancho - 8, altoTexto), Fuente(10, true));
    c.codigo = fixedLabel(detalle, QStringLiteral("QRDBTxtCodigo"), {},
        QRectF(2, 1, kAnchoCodigo, altoTexto), fuenteLinea);
    c.descripcion = fixedLabel(detalle, QStringLiteral("QRDBTxtDescripcion"), {},
        QRectF(kAnchoCodigo + 4, 1, finDescripcion - kAnchoCodigo - 4, altoTexto), fuenteLinea);
    if (lista.ConMarcas)
        c.marca = fixedLabel(detalle, QStringLiteral("QRDBTxtMarca"), {},
            QRectF(xMarca, 1, kAnchoMarca, altoTexto), fuenteLinea);
    for (size_t i = 0; i < 4; ++i)
        if (f.Columnas[i].Activa)
            c.precios[i] = fixedLabel(detalle, QStringLiteral("QRDBTxtPrecio%1").arg(i + 1), {},
                QRectF(xPrecio[i], 1, kAnchoPrecio - 4, altoTexto), fuenteLinea, Align::Right);

    // The handler outlives this call, so it keeps its own copy of the lines instead of a reference
    // to `lista`; copies of the handler share that one vector.
    auto renglones = std::make_shared<std::vector<TRenglonLista>>(lista.Renglones);
    const bool encuadra = f.EncuadraDetalle;
    detalle.beforePrint = [renglones, c, encuadra](Band &, const PrintContext &ctx) {
        const TRenglonLista &rl = renglones->at(size_t(ctx.iteration));
        const bool articulo = rl.Tipo == TTipoRenglonLista::Articulo;
        // Cells keep what the previous line left in them, so each branch below sets the whole look
        // it needs. A property set for one kind of line only would carry over to the other.
        c.grupo->visible = !articulo;
        for (Label *l : { c.codigo, c.descripcion, c.marca })
            if (l)
                l->visible = articulo;
        for (Label *l : c.precios)
            if (l)
                l->visible = articulo;
        if (!articulo) {
            c.marco->visible = true;
            c.marco->penWidth = 1;
            c.marco->pen = Qt::black;
            c.marco->fill = rl.Tipo == TTipoRenglonLista::Conjunto ? QColor(235, 235, 235)
                                                                   : QColor(Qt::white);
            // Brands print the name alone, centred; sets and categories print "code - name" at the
            // left. The size is restored to 10 because a set line may have left it at 11.
            c.grupo->align = rl.Tipo == TTipoRenglonLista::Marca ? Align::Center : Align::Left;
            c.grupo->font.setPointSizeF(rl.Tipo == TTipoRenglonLista::Conjunto ? 11 : 10);
            c.grupo->text = rl.Tipo == TTipoRenglonLista::Marca
                ? rl.Texto
                : rl.Codigo + QStringLiteral(" - ") + rl.Texto;
            return;
        }
        c.marco->visible = encuadra;
        c.marco->pen = Qt::black;
        c.marco->penWidth = 0.5;
        // Shading follows the record number, not the printed line, so headers in between do not
        // shift it: record 1 is white, record 2 grey. It is hidden along with the frame when
        // EncuadraDetalle is off.
        c.marco->fill = rl.Numero % 2 == 0 ? QColor(227, 227, 230) : QColor(Qt::white);
        c.codigo->text = rl.Codigo;
        c.descripcion->text = rl.Texto;
        if (c.marca)
            c.marca->text = rl.Marca;
        for (size_t i = 0; i < 4; ++i)
            if (c.precios[i])
                c.precios[i]->text = rl.Precios[i];
        // The flag is assigned even when false; otherwise an emphasised article would leave the
        // following ones bold.
        for (Label *l : { c.codigo, c.descripcion, c.marca, c.precios[0], c.precios[1],
                 c.precios[2], c.precios[3] })
            if (l)
                l->font.setBold(rl.Negrita);
    };

    Band &pie = r.addBand(BandKind::PageFooter, 44);
    Label *pagina = fixedLabel(pie, QStringLiteral("QRLblPagina"), {},
        QRectF(Ancho - 120, 2, 120, 14), Fuente(8), Align::Right);
    pie.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };
    Regla(pie, 16);
    fixedLabel(pie, QStringLiteral("QRLblMensajeInf1"), f.MensajeInf1, QRectF(0, 18, Ancho, 13),
        Fuente(8));
    fixedLabel(pie, QStringLiteral("QRLblMensajeInf2"), f.MensajeInf2, QRectF(0, 30, Ancho, 13),
        Fuente(8));
}

void ImprimirListaPrecios(qint32 idFormato, TArticulosOrdenadosX orden)
{
    if (idFormato == 0)
        return;
    try {
        TListaPrecios lista;
        QString error;
        if (!ArmarListaPrecios(idFormato, orden, lista, error)) {
            MsjError(error);
            return;
        }
        const TRFormatoLista &f = lista.Formato;
        if (!f.AgrupaXConjYRubros && !f.AgrupaXMarca && lista.Renglones.empty()) {
            MsjConsultaSinResultado(0);
            return;
        }
        Report r;
        ArmarReporteListaPrecios(lista, r);
        ServiciosExternosListas().ArmarEncabezadoListadoSimple(r);
        r.preview(1);
        // Reached only when the preview returns without throwing; the early returns above leave
        // the format unmarked.
        MarcarFormatoImpreso(idFormato);
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
    }
}
