/*
 * Creates the treasury's read-only grids and sets up their columns from a query's fields.
 */
#include "treasury/pantalla/grillastesoreria.h"

#include "foundation/camposvisibles.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QHeaderView>

platform::DataGrid *CrearGrillaLectura(QWidget *padre, const char *nombre)
{
    auto *g = new platform::DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    // Not editable: whole rows, one at a time, without row headers.
    g->setEditable(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void MostrarColumnasGrilla(platform::Query *q, platform::DataGrid *grilla,
    std::initializer_list<std::pair<const char *, const char *>> visibles)
{
    // An existing binding is kept, so forms can call this again after each reopening of the query.
    if (grilla->dataset() != q)
        grilla->setDataset(q);
    MostrarSoloCampos(*q, visibles);
    for (int i = 0; i < q->fieldCount(); ++i) {
        platform::Field &f = q->field(i);
        // Hidden date fields are skipped; visible ones get the short format without the caller
        // asking.
        if (f.isVisible()
            && (f.kind() == platform::FieldKind::Date || f.kind() == platform::FieldKind::DateTime))
            f.setDisplayFormat(QStringLiteral("dd/MM/yy"));
    }
    // Comes last, so that the grid's model picks up the visibility, titles and formats just set on
    // the fields.
    grilla->datasetModel()->refreshColumns();
}
