#pragma once
// The query of a master list of articles maintained in place (brands, deposits, category sets).

#include <QString>

class QObject;

namespace platform {
class Query;
}

// Every column of the rows of `tabla` that the user's sale points let through, written back to
// `tabla`, in `orden` when given; set and not yet open.
platform::Query *CrearListaEditableEntidad(
    QObject *padre, const char *nombre, const QString &tabla, const QString &orden = {});
