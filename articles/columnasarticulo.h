#pragma once
// The article record spelled once: the columns of the article table it reads and writes (loading,
// insert, update and the master form's controls walk this table, the written ones in statement
// order) and the fields of the 1008-byte record of the article export file.

#include "articles/articulos.h"
#include "foundation/registrofijo.h"

#include <span>

// Every column of the record; Id_Articulo and TieneMensaje are loaded only.
std::span<const TColumnaRegistro<TRArticulo>> ColumnasArticulo();
// Every field of the export file's record at its offset.
std::span<const TCampoFijo<TRArticulo>> CamposArchivoArticulo();
