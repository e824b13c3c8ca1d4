/*
 * Reads display values from the current rows of the shared DtMod tables. A missing data module, or
 * a closed or empty table, gives an untouched form or empty text instead of an error.
 */
#include "operations/skinentidad.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

#include <QWidget>

namespace {

QString TextoActual(platform::Table *t, const QString &columna)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    return t->fieldByName(columna).asString();
}

} // namespace

void AplicarSkinEntidad(QWidget *form)
{
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(form, TextoActual(DtMod->MyTEntidades, QStringLiteral("Skin")));
}

QString LeyendaEntidadSucursal()
{
    if (!DtMod)
        return {};
    // The separator stays when a table has no row: "X" without a branch gives "X Suc.: ".
    return TextoActual(DtMod->MyTEntidades, QStringLiteral("RazonSocial"))
        + QStringLiteral(" Suc.: ") + TextoActual(DtMod->MyTSucursales, QStringLiteral("Nombre"));
}
