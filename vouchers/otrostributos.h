#pragma once
// The other taxes of a voucher (perceptions, withholdings, non-taxed concepts), one row each in
// ComprobantesFacturasOtrosTributos, written and read as one array; the sums that withholding
// calculations ask (taxable base and amount withheld from a company in a period, the regime last
// used); and two questions on the VAT-rate rows of a voucher.

#include "vouchers/registroscomprobantes.h"

// Inserts every entry in use (IdComp not 0; entries in use need not be contiguous) in one
// statement. False at once, writing nothing and telling nothing, when the first entry is not in
// use. A refused statement shows "Error al grabar Otros Tributos del Comprobante." and gives
// false; inside a unit of work (a numbered save) it reaches the caller instead, so that the
// unit rolls back and nothing is shown while its locks are held.
bool InsertarOtrosTributos(const TAROtrosTributos &otros);
// Clears the array, then loads the rows of the voucher (or, porCertificado, of the certificate
// that covers them) that are not deleted, at most 255. False for id 0 or when there is none.
bool CargarOtrosTributos(qint32 id, bool porCertificado, TAROtrosTributos &otros);
// The amounts of the voucher's rows that are not deleted; 0 for id 0.
TImporte GetTotalOtrosTributos(qint32 idComprobante);
// Sums in a period (both dates included) under the user's filter (not annulled, not deleted,
// current entity): of one company when porEmpresa; an empty set of types or an empty regime
// does not restrict.
TImporte GetBaseImpOtrosTributos(bool porEmpresa, qint32 idEmpresa,
    const SetOfTipoComprobante &tipos, bool provincial, quint16 idTributo,
    const QString &codigoRegimen, TDateTime desde, TDateTime hasta);
TImporte GetImporteOtrosTributos(bool porEmpresa, qint32 idEmpresa, quint8 tipoCompCertificado,
    quint8 idTributo, const QString &codigoRegimen, TDateTime desde, TDateTime hasta);
// The regime of the company's most recent row of that certificate type, leaving out '099' and
// '499'; empty when either argument is 0 or nothing is found.
QString GetUltCodigoRegimen(qint32 idEmpresa, quint8 tipoCompCertificado);

namespace platform {
class Connection;
}
namespace detail {
// One row into `tabla` (the stored table or a work copy of its columns) on connection c, with
// state 20; a refused statement is thrown.
void InsertarOtroTributoEnTabla(
    platform::Connection *c, const QString &tabla, const TROtrosTributos &ot);
} // namespace detail

// The voucher has a VAT row of that rate that is not deleted.
bool TieneTasaIVA(qint32 idComprobante, quint8 idTasaIVA);
// The voucher's VAT rows that are not deleted.
int ContarTasasIVA(qint32 idComprobante);
