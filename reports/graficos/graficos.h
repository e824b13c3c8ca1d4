#pragma once
// The eight statistical charts: sales (or purchase) movement by month for chosen categories, for
// one article, one company and one seller; by day of the week; by category; the input costs of
// one article; and the count, amount and balance of vouchers by month. Each asks its dialogs
// once (a cancel ends it), builds its rows on the server and shows the chart form.

#include "foundation/kzfechas.h"
#include "reports/graficos/frmgrafico.h"

void MostrarGraficoPorRubros();
void MostrarGraficoPorArticulo();
void MostrarGraficoEvolucionSemanal();
void MostrarGraficoTotalesPorRubros();
void MostrarGraficoInsumosArticulo();
void MostrarGraficoPorEmpresa();
void MostrarGraficoPorVendedor();
void MostrarGraficoPorComprobante();

// The monthly chart's rows: one per month from the from-date's month to the to-date's, the
// measures of the lines that `condiciones` (a "WHERE ..." and its "AND ..." lines over Ventas AS
// V) select, grouped by the month of `fechaLinea`. Creates the work table `tabla` on the
// connection; the caller drops it (BorrarTablaGrafico) once the chart is closed.
TSqlGrilla ArmarGraficoMensual(const QString &tabla, bool conCantidad,
    const TSqlGrilla &condiciones, const QString &fechaLinea, TDateTime desde, TDateTime hasta,
    const QString &etiqueta);
void BorrarTablaGrafico(const QString &tabla);

void RegistrarGraficos();
