/*
 * Applies captions, formats and hiding to a dataset's fields, then shows the dataset in a grid.
 */
#include "foundation/presentacioncampos.h"

#include "platform/datagrid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QHeaderView>

void MostrarEnGrilla(platform::DataGrid *grilla, platform::Dataset *ds,
    std::initializer_list<TPresentacionCampo> campos)
{
    for (const TPresentacionCampo &c : campos) {
        platform::Field &f = ds->fieldByName(QLatin1String(c.Campo));
        // Visible = true changes nothing: a field that is already hidden stays hidden.
        if (!c.Visible)
            f.setVisible(false);
        if (!c.Titulo.isEmpty())
            f.setDisplayLabel(c.Titulo);
        if (!c.Formato.isEmpty())
            f.setDisplayFormat(c.Formato);
    }
    // Comes after the loop, so a name that throws leaves the grid's dataset as it was.
    grilla->setDataset(ds);
    grilla->horizontalHeader()->setStretchLastSection(true);
}
