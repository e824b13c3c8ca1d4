#pragma once
// "Caja Cierre": the cash of the current branch for one closing (a type-101
// voucher) or for the open period (an empty record): the summary of opening,
// movements and amount handed in by kind, then the movements of the period in
// seventeen sections, each with its total.

#include "vouchers/registroscomprobantes.h"

namespace platform::report {
class Report;
}

// Builds the report into r (its title, bands and rows).
void ArmarReporteCierreCaja(const TRComprobante &cierre, platform::report::Report &r);
// Builds it and previews it with the common listing header and footer.
void ImprimirCajaCierre(const TRComprobante &cierre);
