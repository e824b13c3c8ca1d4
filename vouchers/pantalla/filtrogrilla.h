#pragma once
// The filter row of the voucher screens' grids: an edit with the hint "Haga click aquí para
// determinar filtro" that hides the rows whose fields do not contain the typed text.

#include "foundation/qtwidgetsfwd.h"

#include <QStringList>

namespace platform {
class DataGrid;
}

// The edit, already connected: each change filters the grid again.
QLineEdit *CrearFiltroGrilla(
    QWidget *padre, platform::DataGrid *grilla, const QStringList &campos = {});
// Hides the rows of the grid's dataset whose fields (empty: the visible ones) do not contain the
// text, case aside; an empty text shows every row.
void FiltrarGrilla(
    platform::DataGrid *grilla, const QString &texto, const QStringList &campos = {});
