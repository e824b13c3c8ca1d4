#pragma once
// Starting the voucher of the invoicing screen's draft: type, point of sale, currencies, layout,
// dates, seller, perceptions and the user's limits on sales; the supplier's number and dates on
// purchases; then the deposits. Every stop leaves the voucher unstarted.

#include "companies/empresa.h"

class TFrmFacturador;

// Starts the voucher; false when it stopped (the user was told; a purchase stop also replaced
// the draft by a new one).
bool InicComprobante(TFrmFacturador &frm);
// Entering the line grid: starts the voucher when it is not yet; true when the grid keeps the
// focus (otherwise the focus goes to the company).
bool EntrarGrillaFacturador(TFrmFacturador &frm);
// The seller into the draft with its commission: the customer's before the seller's, none on
// the rejected-cheque debit notes, and the question the branch may ask on invoices.
bool AsignarVendedor(TFrmFacturador &frm, const TREmpresa &vendedor);

QString MensajeFaltaVendedor();
QString MensajeSinComision();
