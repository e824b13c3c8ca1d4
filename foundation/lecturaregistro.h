#pragma once
// A record read through its column table from the first row of a statement of the main
// connection: the load routines of the data files, one call each.

#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/query.h"

#include <functional>
#include <span>

// The first row `sql` gives, its parameters bound by `enlazar`, read into r; false when there is
// none (r is left as it was).
template <class R>
bool LeerRegistroDtMod(std::span<const TColumnaRegistro<R>> columnas, const QStringList &sql,
    const std::function<void(platform::Query &)> &enlazar, R &r)
{
    auto q = ConsultaDtMod(sql);
    enlazar(*q);
    q->open();
    if (q->isEmpty())
        return false;
    LeerRegistro(columnas, *q, r);
    return true;
}

// The same with one integer value bound, the id of the row.
template <class R>
bool LeerRegistroDtMod(std::span<const TColumnaRegistro<R>> columnas, const QStringList &sql,
    const QString &parametro, qint64 id, R &r)
{
    auto q = LeerDtMod(sql, parametro, id);
    if (q->isEmpty())
        return false;
    LeerRegistro(columnas, *q, r);
    return true;
}
