#pragma once
// The papers of a delivery run: by voucher (addresses and amounts, then the articles to load) or
// by article (units and packages, then the vouchers involved), each closing with the money the
// driver must bring back; or the run's lines to a workbook. The route sheet shares the closing
// lines and the article summary.

#include "foundation/importe.h"
#include "printing/reportegrilla.h"

#include <QString>
#include <QStringList>
#include <vector>

// Runs the run's report, or its export when `exportar`; nothing for id 0.
void ImprimirReparto(qint64 idReparto, bool exportar);

// A column of the run's papers.
TColumnaGrilla ColumnaReparto(const QString &campo, const QString &titulo, double ancho,
    platform::report::Align alineacion = platform::report::Align::Left, const QString &mascara = {},
    bool totaliza = false);
// The columns of a sheet of one line per voucher: date, then the fields of the voucher, customer,
// locality, (the total, when conTotal), address, weight, seller and note.
std::vector<TColumnaGrilla> ColumnasPorComprobante(const QStringList &campos, bool conTotal);
// "Total a Entregar con cambio en efectivo incluido "vuelto" : vuelto + total".
QString LineaTotalAEntregar(const TImporte &vuelto, const TImporte &total);
// The articles of the vouchers (a comma list of ids), of the categories (a plain comma list;
// empty: all), summed by article.
TDescripcionGrilla ResumenArticulosReparto(
    const QString &titulo, const QString &ids, const QString &rubros);
