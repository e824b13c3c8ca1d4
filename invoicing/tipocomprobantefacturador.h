#pragma once
// The voucher type, point of sale and fiscal validity of the draft of the invoicing screen.

#include <QtGlobal>

class TEdicionComprobante;

// Sets the draft's type, point of sale and electronic/fiscal flags. Without `desdeBoton` (the
// start of a voucher) a branch that asks the point of sale asks it here, on sales; the "..."
// button already chose it. An entity without VAT condition ends the program.
void AsignarTipoComprobante(TEdicionComprobante &ed, bool desdeBoton);
// The "..." point-of-sale button: false when nothing changed (cancelled, the same one, or its
// layout could not be loaded).
bool CambiarPuntoDeVenta(TEdicionComprobante &ed, quint16 idPtoVta);
