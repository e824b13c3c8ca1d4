#pragma once
// The report of what is still to be delivered of the order vouchers, by company: a heading per
// company, its lines (ordered, delivered and pending quantities, the pending valued), the
// company's total, page totals and a final count of every printed line.

#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

#include <QString>

// Fills the connection's PendientesTMP with the order lines of the categories (ids, "1,4")
// dated within the range that still have something to deliver.
void ArmarPendientesZelkor(TDateTime desde, TDateTime hasta, const QString &rubros);
// The report over PendientesTMP.
TDescripcionGrilla DescripcionPendientesZelkor(
    const QString &nombresRubros, TDateTime desde, TDateTime hasta);
// Asks the range and the categories, then previews the report ("Consulta sin Resultado." when
// nothing is pending).
void MostrarPendientesZelkor();
