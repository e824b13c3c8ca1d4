/*
 * Runs the category dialog and then the article browser, handing the chosen categories on as the
 * browser's filter. Both entry points are one && chain, so a cancelled first step never opens the
 * browser and the result is false.
 */
#include "articles/pantalla/articulosporrubros.h"

#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmrubrosarticulos.h"

namespace {

// 127: the browser asks which price to show.
constexpr quint8 kPreguntarTipoPrecio = 127;

bool elegirRubros(QString &rubros)
{
    QString texto;
    return SeleccionarRubros(rubros, texto) == QMessageBox::Ok;
}

} // namespace

bool SeleccionarArticulosPorRubros(QString &ids)
{
    QString rubros;
    return elegirRubros(rubros)
        && SeleccionarArticulos(
               ArtOrdXDescripcion, kPreguntarTipoPrecio, rubros, {}, true, true, true, ids)
        == QMessageBox::Ok;
}

bool ElegirArticuloPorRubros(TArticulosOrdenadosX orden, TRArticulo &articulo)
{
    QString rubros;
    // OK alone is not enough: a record with id 0 also counts as nothing chosen.
    return elegirRubros(rubros)
        && MostrarArticulos(orden, kPreguntarTipoPrecio, rubros, {}, true, true, false, articulo)
        == QMessageBox::Ok
        && articulo.IdArticulo != 0;
}
