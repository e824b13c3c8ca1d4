#pragma once
// The voucher store: the data module through which the program reads and writes vouchers, on the
// main data module's connection. This file holds the module itself, the loading of a voucher
// header and its VAT rows, and the reads that turn ids, type codes and state codes into the
// names and numbers shown on screens and in messages. Insertion and state changes are in
// altacomprobantes.h; look-ups by number, counts, totals and next numbers in
// busquedascomprobantes.h.
//
// Every operation gives its empty value (false, 0, empty text) when the module does not exist or
// the main connection is closed. Server errors reach the caller (platform::DatabaseError).

#include "foundation/dtmodfiltro.h"
#include "vouchers/registroscomprobantes.h"

#include <QObject>

namespace platform {
class Query;
}

class TDtModComprobantes : public QObject
{
    Q_OBJECT
public:
    explicit TDtModComprobantes(QObject *parent = nullptr);

    // Browsing of vouchers for the forms that list them.
    platform::Query *MyQComp;
};

// The one instance; nullptr before CrearDtModComprobantes and after LiberarDtModComprobantes.
extern TDtModComprobantes *DtModComprobantes;
TDtModComprobantes *CrearDtModComprobantes();
void LiberarDtModComprobantes();

// The module exists and the main connection is open.
bool DtModComprobantesListo();

// ---- Loading --------------------------------------------------------------------------------

void LimpiarRegistroComprobante(TRComprobante &comp);

// Loads one voucher. False with the record untouched without the module or for id 0; otherwise
// the record is cleared first and the result is false when no row has that id. A non-zero filter
// (the flags of the standard row filter, 0x08 for the user's denied points of sale) also requires
// the row to pass it: forms that let a user open a voucher by id pass 0x29 (entity, not deleted,
// allowed points of sale).
bool CargarComprobante(qint32 id, TRComprobante &comp, TFiltroSistema filtro = 0);
// The VAT rows of a voucher that are not deleted, at most 10, as the server returns them. Nothing
// happens for id 0 or without the module.
void CargarCompIVA(qint32 id, TARCompIVA &iva);

// ---- Names and numbers ----------------------------------------------------------------------

// The point-of-sale number padded with "0" to 4, "-", the number padded to 8 (a longer number is
// kept whole): "0001-00000123".
QString NroLegalComprobante(const QString &nroPtoVta, const QString &nroComprobante);

QString GetNombreAbrevComprobanteXId(qint32 id);
QString GetNombreEstado(quint8 estado);
// The names joined with ", "; empty for an empty set.
QString GetNombresEstados(const SetOfEstadoComprobante &estados);
// Type name, a blank, legal number; an unknown id gives " 0000-00000000".
QString GetNombreYNroComprobante(qint32 id);
// Abbreviation, a blank, legal number; empty for id 0 or an unknown id.
QString GetNombreAbrevYNroComprobante(qint32 id);
// Empty for id 0.
QString GetNroLegalComprobante(qint32 id);
// The abbreviations and legal numbers of a list of ids ("1,2,3"), by date, joined with "; ".
// Empty for an empty list; a list that is not digits and commas is refused with a message.
QString GetNombresYNrosComprobantes(const QString &ids);

// ---- Single columns of a stored voucher -----------------------------------------------------

quint8 GetTipoComprobante(qint32 id);
quint8 GetEstadoComprobante(qint32 id);
QString GetUsuarioComprobante(qint32 id);
// 0 when no row has that id (or the date is empty).
TDateTime GetFechaComprobante(qint32 id);
TDateTime GetVenceComprobante(qint32 id);
// The states active for those types in EstadosComprobantes; empty for an empty set of types.
void GetEstadosTiposComprobantes(
    const SetOfTipoComprobante &tipos, SetOfEstadoComprobante &estados);

// ---- Id lists -------------------------------------------------------------------------------

// A list of voucher ids as it travels to SQL IN lists: digits and commas, no empty member.
bool EsListaIdsValida(const QString &ids);

// The user-scoped row filter (denied points of sale, the user's limits) of the given flags, with
// the current entity (0x01) and branch (0x02) conditions always applied when asked for.
QString FiltroUsuarioComprobantes(TFiltroSistema flags);
