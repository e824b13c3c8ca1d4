#pragma once
// The print of collections, payments, bank deposits and cheque sales: header and company, one
// row per voucher settled (RValorGenA1..10) and one per means of payment (RValorGenB1..10),
// through the layout that the voucher print driver resolved.

#include "vouchers/registroscomprobantes.h"

// Needs the layout resolved (FormularioCargado); the print data module's OnlyPDF (set by the
// driver from soloPDF) writes only the PDF and leaves its path in the module's OPDFName.
void ImprimirComprobanteOperacion(const TRComprobante &comp, bool soloPDF);

// The applied-voucher rows and the payment rows alone (the first 128 of each).
void LlenarVariablesAplicados(const TRComprobante &comp);
void LlenarVariablesFormaPago(const TRComprobante &comp);
