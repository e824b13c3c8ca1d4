#pragma once
// The small look-ups of the transport operations (COT) and the provincial product nomenclator
// that assigns the code every travelling article must carry. Only 6-digit codes are final.

#include <QString>
#include <QUrl>
#include <QtGlobal>

// The highest operation id of COTS; 0 without rows.
qint64 GetMaxIdCOT();
// The current entity's highest internal number, annulled and deleted operations left out; 0 when
// it has none, so its first code gets number 1.
qint64 GetMaxNroIntCOT();
// The plate of the current entity's latest operation; empty when it has none.
QString GetUltimaPatenteCOT();
// The live operation that carries the voucher (annulled and deleted rows left out); 0 for voucher
// 0, for none, or when the look-up fails.
qint64 GetIdCOTComprobante(qint64 idComprobante);

// A code that may be assigned to an article: a final item of 6 characters.
bool EsCodigoFinalCOT(const QString &codigo);
// The agency's search page of the nomenclator, on the host of [COT] HostNomenclador.
QUrl UrlBuscadorNomencladorCOT();
