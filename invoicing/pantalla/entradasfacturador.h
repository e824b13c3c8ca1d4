#pragma once
// The ways the rest of the system opens the invoicing screen or has it store a voucher without
// showing it. At most one screen exists: every routine refuses while FrmFacturador is set.

#include "foundation/mensajes.h"
#include "invoicing/facturador.h"
#include "vouchers/registroscomprobantes.h"

class TFrmFacturador;

#include <QString>
#include <functional>
#include <QtGlobal>

// Opens the screen in a mode. Stock movements are modal and return the screen's modal result;
// every other mode waits, the rest of the program usable, until the screen is hidden, and
// returns NoButton. idComp receives the last voucher the screen stored (0: none).
TModalResult AbrirFacturador(TFacturador modo, qint32 &idComp);
// Opens the screen on a stored voucher (express invoicing of a quote or order).
TModalResult AbrirFacturadorConComprobante(
    const TRComprobante &comp, bool copiarRenglones, bool modal, qint32 &idComp);
// Stores a voucher from a header and up to 128 line records without showing the screen.
bool FacturarComprobanteDirecto(TFacturador modo, const TRComprobante &comp,
    const TARCompDetalle &detalles, qint32 &idComp, const QString &nota, bool muestraDlgs);
// Edits a stored quote or order (sales or purchase) on a modal screen.
TModalResult EditarPresupuestoPedido(qint32 idComp, bool puedeSuperarCantidad);
// The cash book's express purchases: supplier, type and one line each, stored without showing
// the screen, until the user stops. A number the supplier already used restarts the pass.
void CompraExpress();
// The express sales order, modal; the stored voucher's id (0: none).
qint32 PedidoVentaExpress();

// Opens the screen in a mode with Enter-as-Tab on and lets `preparar` set it up, fill and show it;
// when it answers true, waits (the rest of the program usable) until the screen is hidden. idComp
// receives the last voucher the screen stored (0: none). Refused while a screen is open.
void AbrirFacturadorPreparado(
    TFacturador modo, const std::function<bool(TFrmFacturador &)> &preparar, qint32 &idComp);
// A line record into a new line of the open screen's draft (article, description, quantities,
// price and discount), posted.
void CargarRenglonDetalle(TFrmFacturador &frm, const TRCompDetalle &det);

// The mode a quote or order of that type is edited in; -1 for other types.
int ModoEdicionPresupuestoPedido(int tipo);
