#pragma once
// The company record spelled once: the columns of Empresas it reads and writes (loading, insert,
// update and the master form's controls walk this table) and the fields of the 1464-byte record
// of the company export file.

#include "companies/empresa.h"
#include "foundation/registrofijo.h"

#include <span>

// Every column the record holds, in the order of the insert. Entity, branch, creation and
// last-operation dates are written by the insert only; Id_Empresa is never written.
std::span<const TColumnaRegistro<TREmpresa>> ColumnasEmpresa();
// Every field of the export file's record at its offset.
std::span<const TCampoFijo<TREmpresa>> CamposArchivoEmpresa();
