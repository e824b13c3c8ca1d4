#pragma once
// Two prints the voucher driver runs in place of the ordinary fill: the stock movement (type 122,
// the movement's header and the lines of the voucher it moves) and the box labels of a transport
// guide (one label per line, two copies each).

#include "vouchers/registroscomprobantes.h"

#include <QString>

// Always previewed on the printer of slot 1; archivoPDF comes back empty (soloPDF is not used).
// A movement that applies to no voucher prints nothing.
void ImprimirMovimientoStock(const TRComprobante &mov, bool soloPDF, QString &archivoPDF);

// Needs the voucher's companion lines open (AbrirCalculoComprobante). Every variable but
// NroRemito is cleared first, so no value of an earlier print shows on a label.
void ImprimirEtiquetasCaja(const TRComprobante &comp);
