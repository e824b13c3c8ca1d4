/*
 * Removes the current draft line and its dependent rows in one transaction, then brings the lot
 * datasets, the totals and the listeners up to date, in that order.
 */
#include "invoicing/renglonborrador.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/depuracionrenglones.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

void EliminarRenglonActual(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = &ed;
    if (!f->MyQCompDetTMP() || !f->MyQCompDetTMP()->isActive())
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    // Cancelled before the emptiness test, so a pending edit cannot interfere with the removal or
    // with the id read below.
    if (d.isEditing())
        d.cancel();
    if (d.isEmpty())
        return;
    // Read before the removal, as the dependent rows are found by this id.
    const qint64 idRenglon = d.fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
    {
        // The line and what hangs from it go together: no lot or vehicle row of a line that
        // no longer exists reaches the save.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        BorrarDependientesRenglonTmp(f->IdCompTmp(), idRenglon);
        d.remove();
        // A failed commit throws here, so neither the totals are recalculated nor the signals
        // sent.
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText());
    }
    if (f->Borrador()) {
        f->Borrador()->MyQCompDetLotesTMP->refresh();
        f->Borrador()->MyQCompDetLotesSeriesTMP->refresh();
    }
    // Recalculated before the signals, so listeners read the new totals.
    CalcularTotalesComprobante(ed);
    emit ed.TotalesCambiados();
    emit ed.RenglonesCambiados();
}
