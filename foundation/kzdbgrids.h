#pragma once
// Registered data grids: a form registers each plain grid with the query it shows, and a small
// companion kept in a process-wide table of 32 slots gives it the system's look and behaviour
// (sorting by title click, alternating row colours). Beside it, the spreadsheet export of any
// grid or open query, with optional column totals.

#include "platform/datagrid.h"
#include "platform/db/dataset.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QPainter;
class QProgressBar;
class QStyleOptionViewItem;

inline constexpr int KzDBGridsMaximo = 32;
inline constexpr int KzDBGridsMaxOrden = 32;
inline constexpr int KzDBGridsLargoCampo = 80;

// Odd rows of a registered grid.
inline const QColor KzDBGridsColorFilaImpar = QColor(231, 241, 231);

class TKzDBGrids : public QObject
{
    Q_OBJECT
public:
    struct TOrden
    {
        QString Campo; // up to 80 characters
        bool Ascendente = false;
    };

    explicit TKzDBGrids(QObject *parent = nullptr);

    QPointer<platform::DataGrid> DBGrid;
    QPointer<platform::Dataset> Query;
    QPointer<QProgressBar> ProgressBarExp; // for exports; not set here
    std::array<TOrden, KzDBGridsMaxOrden> FOrder;

    // Sorts the query by the clicked column: ascending first, each further click reverses.
    void OnTitleClick(int column);
    // Paints a cell: row colour (odd record numbers pale green, even ones the window colour),
    // the selection colours, then the cell as the grid draws it.
    void OnDrawColumnCellDefault(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);

    // The column whose title is bold (the current sort column), -1 when none.
    int UltimaColumna() const { return m_ultimaColumna; }

private:
    int m_ultimaColumna = -1;
};

// Registers the grid in the first empty slot; false (with the error box) when all 32 are in use.
bool RegistrarDBGrid(platform::DataGrid *grid, bool editable, platform::Dataset *query);
void DesregistrarDBGrid(platform::DataGrid *grid);
// The slot 1..32 of the grid, 0 when it is not registered.
int BuscarDBGrid(const platform::DataGrid *grid);
void LiberarDBGrids();
// The companion of a slot 1..32 (nullptr when empty).
TKzDBGrids *KzDBGrid(int slot);

// Colour of the selected cell (the program's theme colour); invalid: the palette's highlight.
QColor FijarColorSeleccionGrillas(const QColor &color); // returns the one before
QColor ColorSeleccionGrillas();

// Asks for a file name and saves the grid (its visible columns, every row) as a spreadsheet.
// True when a file was written; false without a grid, when the dialog is cancelled, or after the
// error box when the file cannot be written.
bool ExportarGrillaExcel(platform::DataGrid *grid, bool totales, const QString &propuesto = {});
// The same for an open query, with one column per field.
bool ExportarQueryExcel(platform::Dataset *query, bool totales, const QString &propuesto = {});
// The save dialog of both: the workbook's path ("*.xls" and a name without extension become
// ".xlsx"); empty when cancelled.
QString PedirArchivoExcel(const QString &propuesto = {});
// The part of both after the dialog: writes straight to `archivo`.
bool GuardarGrillaExcel(platform::DataGrid *grid, bool totales, const QString &archivo);
bool GuardarQueryExcel(platform::Dataset *query, bool totales, const QString &archivo);

// Column totals: every column but the first gets a sum by the type of its field (integers ",0",
// reals and decimals "#,##0.00"); the footer shows when at least one column got one.
void AgregarTotalesVista(platform::DataGrid *grid);
void AgregarTotalColumna(platform::DataGrid *grid, int column, const QString &formato);
