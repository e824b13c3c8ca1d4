#pragma once
// The read-only grids of the treasury's forms: whole rows selected, one at a time, and only the
// columns a form names shown, with its titles (dates as "dd/mm/yy").

#include "platform/datagridfwd.h"

#include <initializer_list>
#include <utility>

class QWidget;

platform::DataGrid *CrearGrillaLectura(QWidget *padre, const char *nombre);
// Binds the grid to the open query and shows the fields listed (field, title), in that order.
void MostrarColumnasGrilla(platform::Query *q, platform::DataGrid *grilla,
    std::initializer_list<std::pair<const char *, const char *>> visibles);
