#include "operations/skinentidad.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

#include <QWidget>

void AplicarSkinEntidad(QWidget *form)
{
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            form, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}
