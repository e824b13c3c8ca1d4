#pragma once
// The small questions the voucher store answers with one query each: does a voucher with this
// number exist, which id has it, how many vouchers has a company, which is its latest, what are
// the VAT and other-tax totals of some vouchers, which number comes next, how many copies print.
//
// Number look-ups and next numbers see the current entity's vouchers that are not deleted;
// counts and latest vouchers of a company also leave out the annulled ones. Numbers typed by the
// user travel as bound values, never inside the SQL text; id lists must be digits and commas.
// Without the voucher store every routine gives its empty value.

#include "vouchers/registroscomprobantes.h"

// ---- Look-ups by number ---------------------------------------------------------------------

// A voucher of the current entity and branch with that point of sale, type and exact number.
// With mostrar set, an existing one is also told ("Ya exite el comprobante ...").
bool ExisteComprobanteXNro(qint32 idPtoVta, quint8 tipo, const QString &nro, bool mostrar);
// A voucher of the type whose point-of-sale number (padded with "0" to 4) and number (leading
// zeros left out) equal the given ones: "1" and "123" find 0001-00000123.
bool ExisteComprobanteXNroLegal(
    quint8 tipo, const QString &nroPtoVta, const QString &nro, bool mostrar);
// The same, among the vouchers received from that issuer.
bool ExisteComprobanteDeEmisor(
    quint8 tipo, qint32 idEmisor, const QString &nroPtoVta, const QString &nro, bool mostrar);
// The id of the voucher with that type, point of sale and exact number; 0 when none.
qint32 GetIdComprobanteXNro(quint8 tipo, qint32 idPtoVta, const QString &nro);
qint32 GetIdComprobanteDeEmisorXNro(
    quint8 tipo, qint32 idEmisor, const QString &nroPtoVta, const QString &nro);
// Loads the voucher of that type, point-of-sale number and numeric number at a point of sale the
// user may use; for a purchase type only the given company's. A number that is not digits only
// finds nothing. False when none.
bool BuscarComprobantePorNumero(quint8 tipo, qint32 idEmpresa, const QString &nroPtoVta,
    const QString &nro, TRComprobante &comp);

// ---- Counts and latest vouchers of a company ------------------------------------------------

// 0 for company 0.
qint64 ContarComprobantesTipoEmpresa(quint8 tipo, qint32 idEmpresa);
// Empty dates and empty sets do not limit.
qint64 ContarComprobantesEmpresa(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta);
// The same leaving out a list of ids; 0 when the list is empty or not a list of ids.
qint64 ContarComprobantesEmpresaExcluyendo(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, const QString &ids);
// The company's voucher among the types with the highest id, the latest date or the highest
// number; 0 for an empty set.
qint32 GetUltIdComprobanteEmpresa(const SetOfTipoComprobante &tipos, qint32 idEmpresa);
qint32 GetUltIdComprobanteEmpresaXFecha(const SetOfTipoComprobante &tipos, qint32 idEmpresa);
qint32 GetUltIdComprobanteEmpresaXNro(const SetOfTipoComprobante &tipos, qint32 idEmpresa);
// The company's latest delivery note of the type still "No Facturado"; 0 for other types.
qint32 GetUltIdComprobanteTipoEstado(quint8 tipo, qint32 idEmpresa);

// ---- Totals ---------------------------------------------------------------------------------

// Sums of the VAT rows that are neither annulled nor deleted, of one rate when idTasaIVA is not
// 0. Both 0 for id 0, an empty list or no rows.
void GetTotalesIVAComprobante(qint32 id, quint8 idTasaIVA, TImporte &baseImp, TImporte &importeIVA);
void GetTotalesIVAComprobantes(
    const QString &ids, quint8 idTasaIVA, TImporte &baseImp, TImporte &importeIVA);
void GetTotalesOtrosTributosComprobantes(const QString &ids, TImporte &baseImp, TImporte &importe);
// The voucher's non-taxed concepts; 0 for id 0.
TImporte GetTotalConceptosNoGravados(qint32 id);

// ---- Next numbers and copies ----------------------------------------------------------------

// The highest all-digit number of the type at the point of sale, or the end of a range a voucher
// covers when that is higher, plus 1; "1" when none.
QString GetProxNroSegunComprobantes(qint32 idPtoVta, quint8 tipo);
QString GetProxNroSegunComprobantesNroPtoVta(const QString &nroPtoVta, quint8 tipo);
// The next number of a gross-income retention (105) of a province at the point of sale.
QString GetProxNroRetIBProvincia(qint32 idPtoVta, quint8 codigoProvincia);
qint32 GetCopiasComprobante(qint32 idPtoVta, quint8 tipo);
void SetCopiasComprobante(qint32 idPtoVta, quint8 tipo, qint32 copias);
