#pragma once
// The print of collections, payments, bank deposits and cheque sales: header and company, one
// row per voucher settled (RValorGenA1..10) and one per means of payment (RValorGenB1..10),
// through the layout that the voucher print driver resolved.

#include "vouchers/registroscomprobantes.h"

// Needs the layout resolved (FormularioCargado) and the print data module created; with soloPDF
// only the PDF is written and its path left in the module's OPDFName.
void ImprimirComprobanteOperacion(const TRComprobante &comp, bool soloPDF);

// The applied-voucher rows and the payment rows alone (the first 128 of each).
void LlenarVariablesAplicados(const TRComprobante &comp);
void LlenarVariablesFormaPago(const TRComprobante &comp);
