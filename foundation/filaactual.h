#pragma once
// The row a list or browser shows, for forms that may show none (nothing found yet, a closed
// query): without a row the readers give "", 0 and 0 instead of reading a row that is not there.

#include "foundation/importe.h"

#include <QAnyStringView>
#include <QString>

namespace platform {
class Dataset;
class Field;
} // namespace platform

// Whether the dataset is open and has a current row.
bool HayFilaActual(const platform::Dataset *ds);

// The current row's column as TextoCampo, EnteroCampo and ImporteCampo read it (a missing column
// throws platform::DatabaseError); "", 0 and 0 without a row.
QString TextoFilaActual(const platform::Dataset *ds, QAnyStringView columna);
qint64 EnteroFilaActual(const platform::Dataset *ds, QAnyStringView columna);
TImporte ImporteFilaActual(const platform::Dataset *ds, QAnyStringView columna);

// The current row's column, nullptr without a row or when the dataset has no such column (forms
// whose queries change shape).
platform::Field *CampoFilaActual(const platform::Dataset *ds, QAnyStringView columna);
// The same read as an amount; a NULL or missing column reads as 0.
TImporte ImporteFilaActualSiHay(const platform::Dataset *ds, QAnyStringView columna);

// The current row's column takes the text as it is, or NULL when the text is blank (the editing
// panels of the lists keep no empty texts).
void FijarTextoONulo(const platform::Dataset *ds, QAnyStringView columna, const QString &texto);
