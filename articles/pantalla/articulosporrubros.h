#pragma once
// Articles chosen in two steps: the categories first ("Rubros"), then the browser limited to them,
// asking the price type to show. Cancelling either step chooses nothing.

#include "articles/articulos.h"

#include <QString>

// Multiple choice of every kind of article, active ones only; true on OK, with `ids` holding the
// selected ids ("12,15,40", empty when none was selected).
bool SeleccionarArticulosPorRubros(QString &ids);
// One article, active or not; true when one was chosen, `articulo` then holding it.
bool ElegirArticuloPorRubros(TArticulosOrdenadosX orden, TRArticulo &articulo);
