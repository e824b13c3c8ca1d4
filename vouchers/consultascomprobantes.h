#pragma once
// Small questions about stored vouchers and single-field changes, without loading the whole
// record: reads of one value of Facturas, of its calculation companion ComprobantesCalc and of
// payment conditions; one-column updates; lists of voucher ids ("1,2,3", for SQL IN lists)
// with their count and sums; voucher records gathered into a list.
//
// Reads answer their empty value (false, 0, empty) when the voucher or row does not exist or
// without the voucher store; ComprobantesCalc reads and ContarComprobantes let a server error
// reach the caller, the sums of id lists and ReiniciarPendientes answer 0 or false instead.

#include "vouchers/registroscomprobantes.h"

// ---- ComprobantesCalc ------------------------------------------------------------------------

bool EsComprobanteDeConcepto(qint32 id);
// Electronic (domestic or export).
bool EsComprobanteElectronico(qint32 id);
bool EsComprobanteElectronicoAutorizado(qint32 id);
bool EsComprobanteFiscal(qint32 id);
QString GetCAIEComprobante(qint32 id);
TDateTime GetCAIEVtoComprobante(qint32 id);
qint32 GetIdLugarEntregaComprobante(qint32 id);
TImporte GetImporteDescuentoFRM(qint32 id);
// The transport company (its name) or, without one, the carrier text of the voucher.
void GetTransporteComprobante(qint32 id, qint32 &idTransporte, QString &transporte);

// ---- Facturas and neighbours ----------------------------------------------------------------

bool GetAfectoStockComprobante(qint32 id);
// The voucher has current-account rows of that company (any state); false for company 0.
bool TieneCtaCteComprobante(qint32 idComprobante, qint32 idEmpresa);
// The first voucher the voucher applies to; 0 when none.
qint32 GetIdComprobanteAfectado(qint32 id);
QString GetDescripcionCondicionPago(quint16 id);
int GetDiasVtoCondicionPago(quint16 id);
// Loads the issuer's latest voucher of the type at that point-of-sale number (taken as a number)
// that has an electronic authorisation code; false when none or the number is empty.
bool CargarUltComprobanteConCAIE(
    qint32 idEmisor, const QString &nroPtoVta, quint16 tipo, TRComprobante &comp);
// The total of the vouchers of those types (and states, when given) of one company when
// porEmpresa, between the dates when given, under the user's filter (not annulled, not deleted,
// current branch and entity).
TImporte GetTotalComprobantesFiltro(bool porEmpresa, qint32 idEmpresa,
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados, TDateTime desde,
    TDateTime hasta);

// ---- Single-field updates -------------------------------------------------------------------

void SetFechaComprobante(qint32 id, TDateTime fecha);
void SetFechaLibroIVAComprobante(qint32 id, TDateTime fecha);
void SetEstadoComprobanteSinLog(qint32 id, quint8 estado);
// Cut to 2 decimals, then logged as "Cambió Saldo Comprobante".
void SetSaldoComprobante(qint32 id, const TImporte &saldo);
// Cut to 2 decimals; nothing when the id or the balance is 0.
void SetSaldoCtaCteComprobante(qint32 id, const TImporte &saldo);
// The cash received, in ComprobantesCalc, cut to 2 decimals; nothing when the id or amount is 0.
void SetEfectivoRecibido(qint32 id, const TImporte &importe);
// Every line of the voucher back to nothing delivered; false for id 0 or on a server error.
bool ReiniciarPendientes(qint32 id);

// ---- Id lists -------------------------------------------------------------------------------

// The ids of the entity's vouchers that are not deleted, of those types and states (when the sets
// are not empty), of the company (when not 0), between the dates (when given). False and an
// empty list when none.
bool GetIdsComprobantes(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, QString &ids);
TImporte GetSumaTotalComprobantes(const QString &ids);
// Cut (not rounded) to 2 decimals.
TImporte GetSumaSaldoComprobantes(const QString &ids);
int ContarComprobantes(const QString &ids);

// ---- Records --------------------------------------------------------------------------------

// The id, point-of-sale number, type and company hold something other than "0".
bool EsRegistroComprobanteCargado(const TRComprobante &comp);
// Into the first slot that is not loaded; a full list stays as it is.
void AgregarComprobanteALista(TARComprobantes &lista, const TRComprobante &comp);
