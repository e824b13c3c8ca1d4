#pragma once
// What the voucher analyses share: the conditions and title suffixes of the search options,
// integer lists rebuilt from what a dialog returned, dates in titles, and extra lines in a grid
// report's summary.

#include "foundation/kzfechas.h"
#include "printing/columnasgrilla.h"
#include "printing/reportegrilla.h"
#include "reports/filtroscomprobantes.h"
#include "reports/marcoreporte.h"

#include <QString>
#include <functional>

// The whole numbers of a comma list, written back as one ("12,13"); anything else is dropped so
// that a list never carries text into the SQL.
QString ListaEnteros(const QString &texto);

// The search options' lines, each bound: company, seller, company class, province and, when
// `ptosVta`, the chosen points of sale. The alias is "F.".
void AgregarCondicionesFiltro(TSqlGrilla &sql, const TFiltroRptComprobantes &f, bool ptosVta);
// " de la Empresa(" code ")" name, " del Vendedor(" code ")" name, " de Prov: (" n ")", and
// always " de ClaseEmp: (" letter ")".
QString SufijosFiltro(const TFiltroRptComprobantes &f);

// A line of the summary, after the report's own count and totals: a title and a text worked out
// when the summary prints (the layout's totals are known by then).
void AgregarLineaResumen(TReporteGrilla &r, const QString &titulo, std::function<QString()> valor);

// Rewrites the text of a label of the laid-out report each time its band prints, after the
// band's own event.
void ReemplazarTextoEtiqueta(
    TReporteGrilla &r, const QString &etiqueta, std::function<QString()> texto);
