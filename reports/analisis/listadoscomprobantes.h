#pragma once
// Listings that analyse vouchers and their lines: invoiced amounts with their cost and margin per
// voucher, unpaid vouchers by due date, vouchers that hold a chosen article, paid sales vouchers
// with the seller's commission, and the same for one seller or seller category. Each asks its
// dialogs once; a cancel ends it.

void ImprimirFacturadoConCosto();
void ImprimirVencimientos();
void ImprimirComprobantesConArticulo();
void ImprimirComprobantesPagos();
void ImprimirComprobantesPagosPorVendedor();
