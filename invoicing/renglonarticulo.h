#pragma once
// A draft line filled from an article: its defaults, the article's codes, taxes and costs, and
// its base price (see CalcularPrecioBase). The routines act on the current line of the open
// screen's MyQCompDetTMP, in edit state; the caller posts.

#include "articles/articulos.h"
#include "foundation/importe.h"

class TFrmFacturador;

// The line's defaults, then the article when its id is not 0; its notes when it has them.
void InicializarRenglonTmp(TFrmFacturador &frm, const TRArticulo &art);
// The article into the current line; nothing for article 0.
void CargarArticuloEnRenglon(TFrmFacturador &frm, const TRArticulo &art);
// The quantity of one article over all lines of the open screen's draft; 0 without screen.
TImporte GetCantidadArticuloEnTmp(qint64 idArticulo);
