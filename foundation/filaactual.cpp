/*
 * Reads columns of a dataset's current row, giving empty values when there is none, and writes a
 * text or NULL into one. The readers go through HayFilaActual first; FijarTextoONulo does not, so
 * its caller must make sure of the row.
 */
#include "foundation/filaactual.h"

#include "foundation/parametrossql.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

bool HayFilaActual(const platform::Dataset *ds)
{
    // The null test comes first, so a null dataset counts as having no row.
    return ds && ds->isActive() && !ds->isEmpty();
}

QString TextoFilaActual(const platform::Dataset *ds, QAnyStringView columna)
{
    return HayFilaActual(ds) ? TextoCampo(*ds, columna) : QString();
}

qint64 EnteroFilaActual(const platform::Dataset *ds, QAnyStringView columna)
{
    return HayFilaActual(ds) ? EnteroCampo(*ds, columna) : 0;
}

TImporte ImporteFilaActual(const platform::Dataset *ds, QAnyStringView columna)
{
    return HayFilaActual(ds) ? ImporteCampo(*ds, columna) : TImporte();
}

platform::Field *CampoFilaActual(const platform::Dataset *ds, QAnyStringView columna)
{
    return HayFilaActual(ds) ? ds->findField(columna.toString()) : nullptr;
}

TImporte ImporteFilaActualSiHay(const platform::Dataset *ds, QAnyStringView columna)
{
    const platform::Field *f = CampoFilaActual(ds, columna);
    return f && !f->isNull() ? ImporteCampo(*f) : TImporte();
}

void FijarTextoONulo(const platform::Dataset *ds, QAnyStringView columna, const QString &texto)
{
    platform::Field &f = Campo(*ds, columna);
    // Trimming only decides: "  " is stored as NULL, but " A " keeps its blanks.
    if (texto.trimmed().isEmpty())
        f.setNull();
    else
        f.setAsString(texto);
}
