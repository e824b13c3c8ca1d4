#pragma once
// "Lista de Precios": a price-list format printed as a banded report in preview.

#include "articles/precios/listaprecios.h"
#include "platform/report/report.h"

// Lays out a built list on the report (page header with its titles, one line per set,
// category, brand and article, page footer with the format's messages).
void ArmarReporteListaPrecios(const TListaPrecios &lista, platform::report::Report &r);

// Nothing for id 0. Without grouping an empty list shows "Consulta sin Resultado." and no
// preview; otherwise the preview is shown. The format's last printing becomes today.
void ImprimirListaPrecios(qint32 idFormato, TArticulosOrdenadosX orden);
