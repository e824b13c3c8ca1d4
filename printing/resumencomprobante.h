#pragma once
// The summary print of a stored voucher: its layout file with "_Resumen" added to the name, the
// voucher's variables, then every line in local currency with VAT included.

#include "vouchers/registroscomprobantes.h"

#include <QtGlobal>

// The layout must have been resolved for the voucher (AbrirFormularioComprobante). Ends, whatever
// happens, with the resolution reset and the print data module freed.
void ImprimirResumenComprobante(const TRComprobante &comp, quint8 orden);
