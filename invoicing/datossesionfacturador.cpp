/*
 * Reads one column of the current branch's or entity's row through columna, whose null QVariant
 * toInt turns into 0.
 */
#include "invoicing/datossesionfacturador.h"

#include "foundation/dtmod.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

namespace {

QVariant columna(platform::Dataset *tabla, const char *nombre)
{
    if (!DtMod || !tabla->isActive() || tabla->isEmpty())
        return {};
    platform::Field *f = tabla->findField(QString::fromLatin1(nombre));
    return f ? f->value() : QVariant();
}

} // namespace

QVariant ColumnaSucursal(const char *nombre)
{
    // DtMod is tested here because the argument already dereferences it, before columna runs its
    // own test.
    return DtMod ? columna(DtMod->MyTSucursales, nombre) : QVariant();
}

int CondicionIVAEntidad()
{
    return DtMod ? columna(DtMod->MyTEntidades, "CodCondIVA").toInt() : 0;
}
