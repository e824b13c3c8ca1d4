#pragma once
// A draft line filled from an article: its defaults, the article's codes, taxes and costs, and
// its base price (see CalcularPrecioBase). The routines act on the current line of the open
// edit's MyQCompDetTMP, in edit state; the caller posts.

#include "articles/articulos.h"
#include "foundation/importe.h"

class TEdicionComprobante;

// The line's defaults, then the article when its id is not 0; its notes when it has them.
void InicializarRenglonTmp(TEdicionComprobante &ed, const TRArticulo &art);
// The article into the current line; nothing for article 0.
void CargarArticuloEnRenglon(TEdicionComprobante &ed, const TRArticulo &art);
// The quantity of one article over all lines of the edit's draft; 0 without a draft.
TImporte GetCantidadArticuloEnTmp(const TEdicionComprobante &ed, qint64 idArticulo);
