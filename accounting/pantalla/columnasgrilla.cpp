/*
 * Sets the fields' visibility on the query first and rebuilds the grid model's columns afterwards,
 * so the new columns reflect the chosen fields.
 */
#include "accounting/pantalla/columnasgrilla.h"

#include "foundation/camposvisibles.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHeaderView>

void MostrarColumnasGrilla(platform::DataGrid *grilla, platform::Query *consulta,
    const QList<QPair<QString, QString>> &columnas)
{
    if (grilla->dataset() != consulta)
        grilla->setDataset(consulta);
    MostrarSoloCampos(*consulta, columnas);
    grilla->datasetModel()->refreshColumns();
    grilla->horizontalHeader()->setStretchLastSection(true);
}
