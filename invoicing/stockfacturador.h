#pragma once
// Stock on the edit's draft: whether the voucher moves stock and from or into which deposit,
// whether there is stock enough for a sales line (counting what other workstations' open drafts
// already hold), and the lots and serial numbers of the lines. Every routine given an edit does
// nothing (and gives the harmless answer) while that edit holds no open draft.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "invoicing/registrocomprobantetmp.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <span>

class TEdicionComprobante;

// Whether a voucher moves stock, from what AsignarAfectaStockTmp reads of the screen.
struct TDatosAfectaStock
{
    bool EsConcepto = false;
    bool AgrupaRemitos = false; // an invoice of grouped delivery notes
    int Tipo = 0;
    bool ReservaStock = false; // the branch's orders reserve stock
    bool DesdeBase = false; // made from a stored voucher
    int TipoBase = 0; // that voucher's type
};
bool ComprobanteAfectaStock(const TDatosAfectaStock &d);

// Writes AfectoStock on the header and AfectaStock on every line, by the voucher's type, the
// mode and the base voucher the draft was made from; re-reads header and lines (not inside the
// save's TLecturaUnicaBorrador, which reads them once afterwards).
void AsignarAfectaStockTmp(TEdicionComprobante &ed);
// Id_Deposito of every line: the incoming deposit for a type that enters stock, the outgoing
// one for a type that leaves it (a type in both ends with the outgoing one). Re-reads the lines
// as AsignarAfectaStockTmp does.
void AsignarDepositosTmp(TEdicionComprobante &ed);
// Both in one statement, without re-reading (the save's TLecturaUnicaBorrador reads afterwards).
void AsignarAfectaStockYDepositosTmp(TEdicionComprobante &ed);

// What other open drafts of the entity that take stock out already hold of the article (in that
// deposit when it is not 0); the current draft and deleted drafts are not counted.
TImporte CantidadReservadaArticulo(TEdicionComprobante &ed, qint64 idArticulo, qint64 idDeposito);
// Stock check of one line: false, with the stock and reserved quantity shown, when the entity's
// stock does not cover the quantity plus what is reserved; true otherwise, with a warning when
// what is left is not above the article's first minimum stock.
bool VerificarStockArticulo(
    TEdicionComprobante &ed, qint64 idArticulo, qint64 idDeposito, const TImporte &cantidad);
// The stock check after a quantity was typed on the current line: only when the branch checks
// critical stock, the line moves stock, and the voucher is a sale (not a purchase order) of a
// type that takes stock out. On a failure `reemplazar` may offer a replacement (it returns
// whether the line took one); then, without permission 28 "Facturar sin Stock", the current line
// is deleted and the totals follow. False when the line was deleted.
bool VerificarStockRenglon(TEdicionComprobante &ed, const std::function<bool()> &reemplazar = {});

// Replaces the lots and the series of the current line by the rows of the article masters with
// those ids (comma lists; an empty list leaves that kind alone). A list that is not digits and
// commas is refused with a message, nothing changed. False when refused or the line has no id.
bool AsignarLotesSeriesRenglon(
    TEdicionComprobante &ed, const QString &idsLotes, const QString &idsSeries);
// The lot and batch typed in the lot dialog for the current line: its lot row is written (or
// added) and the line's TieneLote becomes "Ok". Empty lot or batch is refused with a message.
struct TLotePartida
{
    QString Lote;
    TDateTime FVtoLote = 0;
    QString Partida;
    TDateTime FVtoPartida = 0;
};
bool GrabarLotePartidaRenglon(TEdicionComprobante &ed, const TLotePartida &lote);
// The current line's lot row (empty fields when it has none).
TLotePartida LotePartidaRenglon(TEdicionComprobante &ed);
// Which lots and series "Asignar Lotes y Series" offers for the draft's type: state 33
// (available) for a type that takes stock out, 36 (not assigned) for one that brings it in;
// false for a type that moves no stock.
bool EstadoLotesSeriesOfrecidos(TEdicionComprobante &ed, bool &ingresaStock, quint8 &estado);
// Reopens the lot and series queries on the draft, narrowed to the current line when it has an id.
void AbrirLotesSeriesRenglon(TEdicionComprobante &ed);
// Before saving: every line of an article that uses lots has one (a lot row that names an
// existing lot, or one typed on the line); otherwise the first line without one is named in a
// message and false is returned.
bool VerificarLotesAsignados(TEdicionComprobante &ed);

// A draft line of an article that uses lots and has none, as another read of the lines brings it.
struct TRenglonSinLote
{
    qint64 idTmpCompDet = 0;
    QString codigo, descripcion;
};
// Whether the lots are checked for this edit (the feature is on and it holds a draft).
bool LotesSeVerifican(TEdicionComprobante &ed);
// The lines without a lot over the draft :tmp (unordered), as columns Id_TmpCompDet,
// CodigoArticulo, Descripcion and NroRenglon: for a read that brings them with other lines.
QString SqlRenglonesSinLote();
// VerificarLotesAsignados answered from those lines, read after the screen's edits were posted.
bool VerificarLotesAsignados(TEdicionComprobante &ed, const QList<TRenglonSinLote> &sinLote);
// After the lines are stored: each stored line id goes into its draft line (by line number) and
// into that line's lot and series rows.
void ActualizarIdsRenglonesTmp(TEdicionComprobante &ed, std::span<const TRCompDetalle> renglones);
// The same in one statement for the lines of a voucher just stored, inside the save's
// TLecturaUnicaBorrador: the ids come from the stored rows, and the screen's lines are not read
// again. With marcarBorrador the same statement records in the draft the voucher it became
// (Id_CompGuardado) and what ActualizarNumeroTmp writes but the number, which holds the draft's
// row until the unit ends; false when the draft is gone.
bool EscribirIdsRenglonesTmp(
    TEdicionComprobante &ed, const TRComprobante &comp, bool marcarBorrador);
// That statement without running it (none when there is nothing to write): the mark always
// changes the draft's row, so that a write of no rows means the draft is gone.
std::optional<detail::TEscrituraBorrador> EscrituraIdsRenglonesTmp(
    TEdicionComprobante &ed, const TRComprobante &comp, bool marcarBorrador);
