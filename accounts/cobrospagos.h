#pragma once
// The roads of a collection, payment, bank deposit or sale of cheques: from the menu (company,
// amount, unpaid vouchers, composition), with the composition form from another screen, and
// without it in one stroke (all in local cash, or all from the company's credit).

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/origenimputacion.h"
#include "vouchers/registroscomprobantes.h"

// The composition form; 1 saved, 2 cancelled, 3 back, 0 when it could not open. The list takes
// the vouchers as stored.
int MostrarCobrosPagosConformacion(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha);
// The whole amount in local cash, or from the company's credit; true when stored (a failure is
// told by the save).
bool GrabarCobroPagoEnEfectivo(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha);
bool GrabarCobroPagoConSaldoCtaCte(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha);

// The menu's operation of that kind, from the choice of the company to the save.
void CobroPagoDesdeMenu(TOperCobranza op);
