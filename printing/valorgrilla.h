#pragma once
// A cell of a grid report's rows read as TTablaGrilla's named accessors read it: for loops over
// many rows that find their columns once (TTablaGrilla::Columna) instead of by name per cell.

#include "printing/reportegrilla.h"

TImporte ImporteValorGrilla(const TValorGrilla &v);
qint64 EnteroValorGrilla(const TValorGrilla &v);
