#pragma once
// The computed companion tables of a voucher stored from the invoicing screen: a copy of what
// the screen computed and showed (header, lines, lots, serial numbers, other taxes and export
// data), copied on the server from the draft's rows. The print layout, electronic authorisation
// and vouchers made from this one read them.
//
// Both routines run inside the save's unit of work on the main connection (they join it; alone
// they open their own) and throw platform::DatabaseError, which undoes the whole save.

#include "invoicing/registrocomprobantetmp.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QtGlobal>

// The six tables for a voucher just stored from the draft: comp.IdComprobante is the stored
// voucher, comp.IdEntidad its entity, comp.NroComprobante its number when already known (an
// empty one is written by the numbering at the end of the save). Runs after the header and the
// lines were stored and the line ids written back into the draft. ComprobantesCalc.Estado is the
// voucher's own state (its Facturas row). Throws when the draft has no header row.
void GrabarTablasCalc(const TRComprobante &comp, qint64 idCompTmp);
// The same after a write into the draft that always changes its header row (the line ids and the
// draft's mark, EscrituraIdsRenglonesTmp), in one round trip: false, and nothing to keep, when
// that write found no draft. The draft's row it holds makes the copy of the header certain.
bool GrabarTablasCalcTras(
    const TRComprobante &comp, qint64 idCompTmp, const detail::TEscrituraBorrador &antes);

// A stored voucher saved again after editing: the header's editable columns and the voucher's
// state, the companion lines the draft lines came from, and new companion lines for the lines
// added in the edit. Lots, serials, other taxes and export data stay as stored.
void ActualizarTablasCalc(const TRComprobante &comp, qint64 idCompTmp);

// What the two routines write and read, as a LOCK TABLES list: a save that runs under the table
// locks of the numbering adds it to its own (Facturas, which they also read, is already there).
const QString &TablasBloqueoTablasCalc();
