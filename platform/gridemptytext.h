#pragma once
// A text shown over a grid's rows while none is visible (no rows, or every row hidden by a
// filter), as the list controls of the original screens do with "Sin datos".

class QLabel;
class QString;

namespace platform {

class DataGrid;

// Puts the text over the grid (once; a second call changes it) and keeps it right as rows come
// and go. Returns its label, named by the caller.
QLabel *setGridEmptyText(DataGrid *grid, const QString &text);
// After hiding or showing rows, which the model does not signal.
void refreshGridEmptyText(DataGrid *grid);

} // namespace platform
