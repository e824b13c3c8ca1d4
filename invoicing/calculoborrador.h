#pragma once
// The line and total arithmetic applied to the draft of a voucher being edited: lines are read
// from and written to MyQCompDetTMP, totals to MyQCompTMP, other taxes to their table. Every
// routine does nothing (and returns 0) while the edit holds no open draft.

#include "foundation/importe.h"
#include "invoicing/calculorenglon.h"

#include <QString>

class TEdicionComprobante;

// Whether the screen's unit prices include VAT (the customer's condition and branch options).
bool PreciosConIVA(const TEdicionComprobante &ed);
// The line's text columns are all empty.
bool RenglonVacio(const TEdicionComprobante &ed);

// What the arithmetic reads of the header, the screen and the entity.
TContextoCalculo ContextoCalculo(const TEdicionComprobante &ed);

// Recomputes the current line from the unit price and posts it.
void CalcularItem(
    TEdicionComprobante &ed, bool precioConIVA, bool mostrarConIVA, const TImporte &precio);
// Every line from its undiscounted unit price; empty lines deleted when asked.
void RecalcularItems(TEdicionComprobante &ed, bool borrarVacios);
// Only CantTotal of every line (stock movements).
void RecalcularCantidades(TEdicionComprobante &ed, bool borrarVacios);
// The line total typed on the grid gives the unit price; the line and totals follow.
void AplicarImporteEditado(TEdicionComprobante &ed);

// Every total of the header to 0.
void InicializarTotalesComprobante(TEdicionComprobante &ed);
// Every total of the header from the lines; returns TotalFinal. A general discount that is no
// chain of percentages is refused with a message before anything changes (0 then).
TImporte CalcularTotalesComprobante(TEdicionComprobante &ed);
// Base and amount of every other-tax row on the final net; the sum as stored.
TImporte CalcularOtrosTributos(
    TEdicionComprobante &ed, const TImporte &base, const TImporte &impInternoTotalFinal);

// Writes the header's general discount after checking it is a chain of percentages; false
// with a message otherwise, the header unchanged.
bool FijarDescuentoGeneral(TEdicionComprobante &ed, const QString &cadena);
