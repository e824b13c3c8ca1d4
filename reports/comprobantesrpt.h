#pragma once
// "Listado Comprobantes": the headers of stored vouchers, one per line with their amounts, page
// and final totals, landscape. From the main menu it asks the types and states, the dates and
// the search options and runs until the first dialog is cancelled; other screens list a given
// set of vouchers at once.
//
// An annulled voucher is counted; its amounts print asterisks when no state was chosen (a list
// by ids), and add to the totals only when state 3 was chosen.

#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"
#include "reports/filtroscomprobantes.h"

#include <QString>

struct TParametrosComprobantesRpt
{
    TDateTime Desde = 0, Hasta = 0;
    SetOfByte Tipos, Estados; // empty: no condition
    TFiltroRptComprobantes Filtro;
};

// The listing of the dialog's parameters: its SQL (one line per parameter that is set), titles,
// columns and totals.
TDescripcionGrilla DescripcionComprobantesRpt(const TParametrosComprobantesRpt &p);
// The listing of the vouchers in the temporary id table (see ImprimirComprobantesPorIds).
TDescripcionGrilla DescripcionComprobantesPorIdsRpt();

// The main menu's listing ("ActCompImpCompro").
void ImprimirComprobantes();
// The listing of the vouchers of a comma list of ids; an empty text does nothing, anything but
// digits and commas is refused with a message. A long list goes through a temporary table.
void ImprimirComprobantesPorIds(const QString &ids);
