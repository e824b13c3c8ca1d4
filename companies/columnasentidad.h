#pragma once
// The entity and branch records spelled once: the columns of Entidades and Sucursales they read
// and write (loading, insert, update and the maintenance forms' controls walk these tables).

#include "companies/entidades.h"
#include "foundation/registrocolumnas.h"

#include <span>

// Every column the entity record holds; the insert and the update write the same ones, in this
// order. The CUIT is written as its digits and the logo as its bytes by the statements
// themselves; the id, the creation date, the skin and the state are never written.
std::span<const TColumnaRegistro<TREntidad>> ColumnasEntidad();
// Every column the branch record holds; the update writes the address, phones and titles. The
// code is written by the update itself as an empty text, never NULL: the lists compare it with
// ''.
std::span<const TColumnaRegistro<TRSucursal>> ColumnasSucursal();
