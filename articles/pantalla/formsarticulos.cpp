/*
 * Holds the helpers the article forms are built from: form set-up, query-backed grids, plain
 * read-only tables, the article filter row, and the save question and F2 key. They keep no state
 * of their own and work on the widgets and queries passed in. The DataGrid helpers read a query
 * that stays bound to the grid, while LlenarGrillaLectura copies the rows into a QTableWidget and
 * lets its query go.
 */
#include "articles/pantalla/formsarticulos.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablalectura.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

// Forms call this once their edits are built, so that there is something to act on.
void PrepararFormArticulos(QWidget *form)
{
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(form);
    // The skin comes from the current entity row; with that dataset closed or empty the form keeps
    // its look.
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            form, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}

// Can be called again on the same grid with another set of columns: each call hides every field
// first and then shows the listed ones.
void MostrarColumnas(platform::DataGrid *grilla, platform::Query *q,
    const QList<QPair<QString, QString>> &columnas, const QString &estirar)
{
    if (grilla->dataset() != q)
        grilla->setDataset(q);
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).setVisible(false);
    for (const auto &[campo, titulo] : columnas) {
        platform::Field &f = q->fieldByName(campo);
        f.setVisible(true);
        f.setDisplayLabel(titulo);
    }
    // Visibility has just changed, so the model's columns are refreshed before columnOf is asked
    // for their numbers.
    grilla->datasetModel()->refreshColumns();
    QHeaderView *cabecera = grilla->horizontalHeader();
    // Places the columns from left to right. When column i is moved, those before it are already
    // in place and do not shift, because a section only moves leftwards here. With A B C on screen
    // and C, A wanted, C goes to 0 (C A B) and A is already at 1.
    for (int i = 0; i < columnas.size(); ++i) {
        const int c = grilla->datasetModel()->columnOf(columnas[i].first);
        if (c >= 0 && cabecera->visualIndex(c) != i)
            cabecera->moveSection(cabecera->visualIndex(c), i);
    }
    const int estirada = estirar.isEmpty() ? -1 : grilla->datasetModel()->columnOf(estirar);
    // Either the last section or the named one takes the free width; a name that matches no column
    // falls back to the last.
    cabecera->setStretchLastSection(estirada < 0);
    if (estirada >= 0)
        cabecera->setSectionResizeMode(estirada, QHeaderView::Stretch);
}

QString TextoImporteForm(const TImporte &x, int decimales)
{
    // Halves go away from zero: 2.345 with two decimals gives "2,35", and -2.345 gives "-2,35".
    return x.toString(decimales, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', u',');
}

qint64 IdFilaActual(const platform::Query *q, const QString &campo)
{
    if (!q || !q->isActive() || q->isEmpty())
        return 0;
    return q->fieldByName(campo).asInteger();
}

QString IdsSeleccionados(
    const platform::DataGrid *grilla, const platform::Query *q, const QString &campo)
{
    // A view has no selection model until it has a model, so an unbound grid gives an empty text.
    if (!grilla->selectionModel() || !q->isActive() || q->isEmpty())
        return {};
    QStringList ids;
    const int col = q->fieldByName(campo).index();
    // selectedRows() lists only rows selected across all columns. The grid's row number is used
    // directly as the query's, which holds while the grid shows the rows in query order.
    for (const QModelIndex &i : grilla->selectionModel()->selectedRows())
        ids << q->valueAt(i.row(), col).toString();
    return ids.join(u',');
}

platform::DataGrid *CrearGrillaDatos(QWidget *padre, const char *nombre)
{
    auto *g = new platform::DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setEditable(false);
    return g;
}

QTableWidget *CrearGrillaLectura(const QStringList &titulos, QWidget *padre)
{
    QTableWidget *g = CrearTablaLectura(padre, nullptr, titulos);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

namespace {

void crearControlesFiltroArticulo(
    QWidget *padre, QLineEdit *&articulo, QPushButton *&elegir, QPushButton *&limpiar)
{
    articulo = CrearControl<QLineEdit>(padre, "EdArticulo");
    articulo->setReadOnly(true);
    elegir = new QPushButton(QStringLiteral("..."), padre);
    limpiar = new QPushButton(QStringLiteral("X"), padre);
}

} // namespace

TFilaForm FilaFiltroArticulo(const char *titulo, QWidget *padre, QLineEdit *&articulo,
    QPushButton *&elegir, QPushButton *&limpiar)
{
    crearControlesFiltroArticulo(padre, articulo, elegir, limpiar);
    return TFilaForm(titulo, { articulo, elegir, limpiar });
}

QHBoxLayout *CrearFiltroArticulo(
    QWidget *padre, QLineEdit *&articulo, QPushButton *&elegir, QPushButton *&limpiar)
{
    crearControlesFiltroArticulo(padre, articulo, elegir, limpiar);
    // The layout has no parent yet; the caller must add it to the layout of padre, which already
    // owns the three controls.
    auto *fila = new QHBoxLayout;
    fila->addWidget(articulo, 1);
    fila->addWidget(elegir);
    fila->addWidget(limpiar);
    return fila;
}

void LlenarGrillaLectura(QTableWidget *grilla, const QStringList &sql, int columnas, qint64 id)
{
    auto q = ConsultaDtMod(sql);
    // The text may leave :a out, and id is then ignored.
    if (q->paramNames().contains(QStringLiteral("a"), Qt::CaseInsensitive))
        q->paramByName(QStringLiteral("a")).setAsInteger(id);
    q->open();
    // Read before the rows are removed, since emptying the table loses the current row.
    const int previa = grilla->currentRow();
    grilla->setRowCount(0);
    for (q->first(); !q->eof(); q->next()) {
        const int fila = grilla->rowCount();
        grilla->insertRow(fila);
        for (int c = 0; c < columnas; ++c)
            grilla->setItem(fila, c, new QTableWidgetItem(q->field(c).asString().trimmed()));
    }
    if (grilla->rowCount() > 0)
        grilla->selectRow(std::clamp(previa, 0, grilla->rowCount() - 1));
}

int PreguntaGuardarAlCerrar(const QString &titulo, const QString &texto)
{
    return MsjDialogoBotones(titulo, texto, QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {});
}

int GuardarAlCerrar(
    const QString &titulo, const QString &texto, const std::function<bool()> &guardar)
{
    switch (PreguntaGuardarAlCerrar(titulo, texto)) {
    case QMessageBox::Yes:
        // A failed save is reported as Cancel, so callers need to test only that value to stay
        // open.
        return guardar() ? QMessageBox::Yes : QMessageBox::Cancel;
    case QMessageBox::No:
        return QMessageBox::No;
    default:
        return QMessageBox::Cancel;
    }
}

bool TeclaF2Acepta(const QKeyEvent *ev, QPushButton *aceptar)
{
    if (ev->key() != Qt::Key_F2)
        return false;
    // F2 is taken even while the button is disabled, so it goes no further. click() runs the
    // connected slots before returning, so the form may already be closing afterwards.
    if (aceptar->isEnabled())
        aceptar->click();
    return true;
}
