#pragma once
// Starting the voucher of an edit's draft: type, point of sale, currencies, layout,
// dates, seller, perceptions and the user's limits on sales; the supplier's number and dates on
// purchases; then the deposits. Every stop leaves the voucher unstarted.

#include "companies/empresa.h"

class TEdicionComprobante;

// Starts the voucher; false when it stopped (the user was told; a purchase stop also replaced
// the draft by a new one).
bool InicComprobante(TEdicionComprobante &frm);
// The seller into the draft with its commission: the customer's before the seller's, none on
// the rejected-cheque debit notes, and the question the branch may ask on invoices.
bool AsignarVendedor(TEdicionComprobante &frm, const TREmpresa &vendedor);

QString MensajeFaltaVendedor();
QString MensajeSinComision();
