#pragma once
// The active period of voucher dates: an entity may restrict new vouchers to a window of so many
// months before and after today (one row of ComprobantesPeriodoActivoDatos per entity). Outside
// the window an administrator may still confirm the date; every other user is refused.

#include "foundation/kzfechas.h"

#include <QtGlobal>

// True when a new voucher may carry that date (an empty date always may). Asks the user only
// outside the window.
bool VerificarPeriodoActivo(TDateTime fecha);
// Creates the entity's row with the defaults (2 months back, 2 ahead, not active) when it has
// none.
void CrearPeriodoActivoEntidad(qint64 idEntidad);

// The window around `ahora`, each month taken one step at a time (month ends move to month
// ends going forward, to the nearest existing day going back); dates without time.
void VentanaPeriodoActivo(
    TDateTime ahora, int mesesAtras, int mesesAdelante, TDateTime &desde, TDateTime &hasta);
