#pragma once
// What the article forms share: the branch options they read, their set-up (upper-case edits
// and the entity's skin), grids that show a chosen set of columns, and the whitelisted price
// columns a price type may name.

#include "foundation/disposicionform.h"
#include "foundation/importe.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Upper-cases every edit under TodosLosCamposEnMayuscula and applies the entity's skin.
void PrepararFormArticulos(QWidget *form);
// Binds the grid to the query (once) and shows only these columns, with these titles, in this
// order; the column `estirar` (or else the last) takes the free width.
void MostrarColumnas(platform::DataGrid *grilla, platform::Query *q,
    const QList<QPair<QString, QString>> &columnas, const QString &estirar = {});
// An amount with that many decimals (the amount mask's two by default) and the decimal comma.
QString TextoImporteForm(const TImporte &x, int decimales = 2);
// The id of the current row of an open query (0 when empty or closed).
qint64 IdFilaActual(const platform::Query *q, const QString &campo);
// The ids of the grid's selected rows, in the order the grid lists its selection, joined by
// commas.
QString IdsSeleccionados(
    const platform::DataGrid *grilla, const platform::Query *q, const QString &campo);

// A read-only data grid named for tests.
platform::DataGrid *CrearGrillaDatos(QWidget *padre, const char *nombre);
// A read-only row-selecting table with these column titles, the last one stretched.
QTableWidget *CrearGrillaLectura(const QStringList &titulos, QWidget *padre);
// The article filter of a pick list, side by side: the chosen article (read-only, taking the spare
// width), "..." to choose one and "X" to clear it.
QHBoxLayout *CrearFiltroArticulo(
    QWidget *padre, QLineEdit *&articulo, QPushButton *&elegir, QPushButton *&limpiar);
// The same three controls as a row of a DisponerFilas layout, under the caption `titulo`.
TFilaForm FilaFiltroArticulo(const char *titulo, QWidget *padre, QLineEdit *&articulo,
    QPushButton *&elegir, QPushButton *&limpiar);
// Fills the table with the first `columnas` columns of every row of the query (bound :a to id
// when the text names it), keeping the selected row where it can.
void LlenarGrillaLectura(QTableWidget *grilla, const QStringList &sql, int columnas, qint64 id = 0);
// F2 presses the form's accept button when it is enabled; false for any other key.
bool TeclaF2Acepta(const QKeyEvent *ev, QPushButton *aceptar);
// Closing a form with unsaved work: Yes, No or Cancel to "texto".
int PreguntaGuardarAlCerrar(const QString &titulo, const QString &texto);
// The same question answered: Yes saves through `guardar` and gives Yes only when it saved (Cancel
// when it did not, so the form stays open with the work), No gives No and Cancel (or a box closed
// without answer) Cancel. The form closes unless Cancel comes back.
int GuardarAlCerrar(
    const QString &titulo, const QString &texto, const std::function<bool()> &guardar);
