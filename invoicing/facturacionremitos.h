#pragma once
// Invoicing of delivery notes in batches: the user picks a company's pending notes, the invoicing
// screen opens with an invoice made from them, and when that invoice is stored the notes become
// invoiced in the same unit of work (a note invoiced meanwhile from another workstation stops the
// save: no note is invoiced twice).

#include <QList>
#include <QString>
#include <QtGlobal>

enum class TFacturacionRemitos {
    PorRemito, // one line per note, priced at its net taxed amount
    Agrupados, // the notes' lines merged by article, price and discount
    PorRenglon, // every line of every note, under a heading line per note
};

// The entry routines of the main window: pick the batch, then the notes, and invoice them. idComp
// receives the stored invoice's id (0: none).
void FacturarRemitos(qint32 &idComp);
void FacturarRemitosAgrupados(qint32 &idComp);
void FacturarRemitosAgrupadosPorRenglon(qint32 &idComp);

// The invoice of the chosen notes (ids separated by commas) in that variant, once picked. Notes
// that are not pending delivery notes of one company are refused with a message and nothing
// opens; false then.
bool FacturarLoteRemitos(TFacturacionRemitos variante, const QString &ids, qint32 &idComp);

// A comma-separated list of voucher ids; empty when the text holds anything but digits, commas
// and blanks, or no id.
QList<qint32> ParsearIdsComprobantes(const QString &ids);

// The main menu's "Facturación de Remitos" and "Facturación agrupada de Remitos" (the per-line
// variant when the ini flag EsOstrevi is "SI").
void RegistrarComandosFacturacionRemitos();

// The calculation row of a stored line; 0 for line 0 or none.
qint64 GetIdCompDetalleCalc(qint64 idCompDetalle);
