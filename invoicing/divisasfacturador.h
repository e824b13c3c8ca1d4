#pragma once
// The currencies of the voucher of the invoicing screen: the voucher's currency, the branch's
// equivalent one and its rate.

#include "foundation/importe.h"

#include <QChar>
#include <QString>

class TEdicionComprobante;

// Fixes the voucher's and the equivalent currency with their values, asking the voucher's
// currency where the type or the branch wants it, and writes them to the draft. A customs
// dispatch that already carries a currency keeps it.
void AsignarDivisas(TEdicionComprobante &frm);
// The equivalent rate the user typed: the screen's and the draft's voucher rate.
void CambiarCotizacionEq(TEdicionComprobante &frm, const TImporte &cotizacion);

// "U$S #,##0.00": the display format of an amount in that currency.
QString FormatoImporteDivisa(QChar divisa);
