#pragma once
// The income-tax routines of the "Impuestos" menu: form 799 (advance payment) of a fortnight's
// withholdings, a withholding on a salary receipt, the refund of an earlier withholding, and the
// RG 830 regime picker. Every question goes through the message routines and small dialogs;
// cancelling any of them stores nothing.

#include "foundation/mensajes.h"
#include "vouchers/serviciosformulariosafip.h"

#include <QDate>

// The rows of form 799 from the fortnight's withholding totals under the user's scope (current
// entity, allowed points of sale, annulled and deleted out): "217" for type 100, "767" for 116.
TRenglonesForm799 RenglonesF799(QDate desde, QDate hasta);

void ImprimirF799PagoACuenta();
void RegistrarRetGananciasSueldo();
void RegistrarDevolucionRetGanancias();
