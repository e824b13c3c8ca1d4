#pragma once
// What the article listings and the ranking share around the grid report.

#include "printing/reportegrilla.h"

#include <QString>

// The main-window action of that name is enabled and visible under the user's grants.
bool AccionDisponible(const QString &nombreAccion);
// Reads, builds and previews a listing whose summary shows its totals without the row count;
// "Consulta sin Resultado." when it has no rows. True when it had rows.
bool MostrarSinConteoFinal(TDescripcionGrilla d);
// The summary label that shows the row count prints nothing.
void QuitarConteoFinal(TReporteGrilla &r);
