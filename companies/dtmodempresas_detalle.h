#pragma once
// What the company data module's source files share.

#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"

#include <QChar>
#include <QString>

namespace platform {
class Dataset;
}

namespace empresasdetalle {

// Column values of the current row (a missing column throws, naming it). Exact decimal text;
// empty for NULL.
QString decimal(const platform::Dataset &ds, const char *campo);
// The first character, or the zero character.
QChar caracter(const platform::Dataset &ds, const char *campo);

// The user-scoped standard filter.
QString filtroUsuario(TFiltroSistema flags, const QString &alias);
// 'A','B' for SQL IN lists.
QString listaClases(const SetOfClasesEmpresas &clases);

} // namespace empresasdetalle
