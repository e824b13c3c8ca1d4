#pragma once
// Main-menu commands that find a stored voucher by its number: annul it (administrative tasks)
// or show its lines (the article browsers of sales and purchases).

// "Anular Comprobante": a voucher type, then point of sale and number until one is found and
// annulled; for a purchase type, of a supplier asked first, and then the next one.
void AnularComprobantePorNumero();
// "Ventas Por Comprobante" / "Compras Por Comprobante": the lines of the voucher of the chosen
// type and number, asked again until the number dialog is cancelled. Purchases ask the supplier
// first.
void MostrarVentasPorComprobante();
void MostrarComprasPorComprobante();
