#include "accounting/pantalla/columnasgrilla.h"

#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHeaderView>

void MostrarColumnasGrilla(platform::DataGrid *grilla, platform::Query *consulta,
    const QList<QPair<QString, QString>> &columnas)
{
    if (grilla->dataset() != consulta)
        grilla->setDataset(consulta);
    for (int i = 0; i < consulta->fieldCount(); ++i)
        consulta->field(i).setVisible(false);
    for (const auto &[campo, titulo] : columnas) {
        consulta->fieldByName(campo).setVisible(true);
        consulta->fieldByName(campo).setDisplayLabel(titulo);
    }
    grilla->datasetModel()->refreshColumns();
    grilla->horizontalHeader()->setStretchLastSection(true);
}
