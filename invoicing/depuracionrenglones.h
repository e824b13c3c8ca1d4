#pragma once
// Last tidying of the edit's draft lines before it is stored.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class TEdicionComprobante;
struct TRenglonSinLote;

// Inside the caller's unit: deletes the lot, series and vehicle rows of the draft line det of
// draft tmp, the rows that go with the line whoever deletes it.
void BorrarDependientesRenglonTmp(qint64 tmp, qint64 det);

// Unless the screen is of concepts: deletes every line without an article whose description is
// blank and whose amount is 0 (with any lot, series or vehicle row of it); on an import customs
// dispatch with a single dispatch for the voucher, gives that dispatch (number, origin country,
// customs office) to every line without one. Re-reads the lines. Nothing without a draft.
void DepurarRenglonesTmp(TEdicionComprobante &ed);
// The same, and when the lots are checked (LotesSeVerifican) the same read brings the lines that
// lack one (those it deletes left out) into sinLote, for VerificarLotesAsignados; left empty
// (nullopt) when they were not read.
void DepurarRenglonesTmp(TEdicionComprobante &ed, std::optional<QList<TRenglonSinLote>> &sinLote);

// What a read of the draft made just before the tidying already told of its lines: whether any
// lacks an article, and, when lotes, whether any lacks its lot. With nothing of either (and
// nothing of the screen pending), the tidying reads nothing.
struct TRevisionDepuracion
{
    bool lotes = false;
    bool sinArticulo = true;
    bool sinLote = true;
};
// Columns for that read, over the draft's header as T with the parameter :tmp; empty when the
// tidying reads nothing anyway. lotes: what LotesSeVerifican says.
QString ColumnasRevisionDepuracion(TEdicionComprobante &ed, bool lotes);
void DepurarRenglonesTmp(TEdicionComprobante &ed, std::optional<QList<TRenglonSinLote>> &sinLote,
    const std::optional<TRevisionDepuracion> &revision);
