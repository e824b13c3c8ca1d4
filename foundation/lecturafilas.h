#pragma once
// Every row of a dataset read into a record each through the record's column table, for readings
// of many rows (a batch's vouchers): each column is looked up once, not once for every row.

#include "foundation/registrocolumnas.h"
#include "platform/db/dataset.h"

#include <QList>
#include <span>
#include <utility>
#include <vector>

// The rows from the first to the last, in their order; the cursor is left past the last. The
// members without a column keep the value of an empty record.
template <class R>
QList<R> LeerFilasRegistro(std::span<const TColumnaRegistro<R>> columnas, platform::Dataset &ds)
{
    std::vector<std::pair<const TColumnaRegistro<R> *, const platform::Field *>> presentes;
    for (const TColumnaRegistro<R> &c : columnas)
        if (const platform::Field *f = registrocolumnas::CampoDe(ds, c.columna))
            presentes.emplace_back(&c, f);
    QList<R> filas;
    filas.reserve(ds.recordCount());
    for (ds.first(); !ds.eof(); ds.next()) {
        R &r = filas.emplace_back();
        for (const auto &[c, f] : presentes)
            registrocolumnas::Leer(c->forma, c->largo, *f, c->campo(r));
    }
    return filas;
}
