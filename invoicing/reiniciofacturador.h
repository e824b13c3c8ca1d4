#pragma once
// Putting the invoicing screen back to an unstarted voucher.

class TEdicionComprobante;

// Deletes the draft and leaves the voucher unstarted with idle buttons; with `nuevoBorrador` the
// screen is set up again on a new, empty draft with no company, the company panel enabled.
void ReiniciarFacturador(TEdicionComprobante &frm, bool nuevoBorrador);
