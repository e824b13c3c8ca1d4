#pragma once
// A draft line filled from an article: its defaults, the article's codes, taxes and costs, and
// its base price (see CalcularPrecioBase). The routines act on the current line of the open
// edit's MyQCompDetTMP, in edit state; the caller posts.

#include "articles/articulos.h"
#include "foundation/importe.h"
#include "vouchers/registroscomprobantes.h"

class TEdicionComprobante;

// Appends a draft line for the article (0: none, or one not in the master: the line keeps the
// id), numbered after the last, initialised and filled from it; it stays current in edit.
void AgregarRenglonArticulo(TEdicionComprobante &ed, qint32 idArticulo);
// A line record into a new draft line (article, description, quantities, price over the
// header's surcharge, discount and note), posted.
void CargarRenglonDetalle(TEdicionComprobante &ed, const TRCompDetalle &det);
// The line's defaults, then the article when its id is not 0; its notes when it has them.
void InicializarRenglonTmp(TEdicionComprobante &ed, const TRArticulo &art);
// The article into the current line; nothing for article 0.
void CargarArticuloEnRenglon(TEdicionComprobante &ed, const TRArticulo &art);
// The quantity of one article over all lines of the edit's draft; 0 without a draft.
TImporte GetCantidadArticuloEnTmp(const TEdicionComprobante &ed, qint64 idArticulo);
