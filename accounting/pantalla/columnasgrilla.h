#pragma once
// The accounting grids show a few columns of their query, with their own titles.

#include "platform/datagridfwd.h"

#include <QList>
#include <QPair>
#include <QString>

// Binds the grid to the open query (once) and shows only the given columns (field, title), in
// the query's order, the last one stretched.
void MostrarColumnasGrilla(platform::DataGrid *grilla, platform::Query *consulta,
    const QList<QPair<QString, QString>> &columnas);
