#pragma once
// Express invoicing of stored orders and quotes from the main menu: one voucher after another is
// picked, confirmed and invoiced at once on the invoicing screen, until the user stops.

// Runs until the picker or the confirmation is cancelled. Every 10 vouchers, when the default
// invoicing point of sale prints on pre-printed forms, the user is reminded to check the next
// A and B invoice numbers. A failure with one voucher is told and the loop goes on.
void FacturacionExpressPedidos();
