#pragma once
// Rewriting one field of a stored voucher in every table that copies it: its seller or collector
// (with the commission voucher that paid the old one, type 113, moved to the new one together
// with its current-account rows) and its number (an electronic voucher's authorised number in
// place of "Sin Autorizar"). Each change is one unit of work: a server error leaves every table
// as it was.

#include "foundation/importe.h"

#include <QString>
#include <QtGlobal>

struct TRComprobante;
struct TREmpresa;

namespace platform {
class Connection;
}

// The company of a voucher header: its id, code, name, CUIT and VAT condition, cut to the
// columns' lengths.
void FijarEmpresaComprobante(const TREmpresa &empresa, TRComprobante &comp);
// The seller (a company of class V) of the voucher, in Facturas, ComprobantesCalc and its lines;
// with cambiarComision also the commission, at porcComision cut to 2 decimals. A voucher that
// does not exist ends it silently; a server error reaches the caller.
void CambiarVendedorComprobante(qint32 idComprobante, const TREmpresa &vendedor,
    bool cambiarComision, const TImporte &porcComision);
// The same for the collector (class O): Facturas only, neither the lines nor the companion.
void CambiarCobradorComprobante(qint32 idComprobante, const TREmpresa &cobrador,
    bool cambiarComision, const TImporte &porcComision);
// The number in Facturas, ComprobantesCalc, the lines, the current-account rows (whose
// concept is rebuilt with the new legal number), the cash rows of the voucher and the concept of
// the journal entry that books it. False for id 0,
// an empty number or a server error (nothing changed then).
bool CambiarNroComprobante(qint32 idComprobante, const QString &nro);

namespace detail {
// The statements of CambiarNroComprobante on connection c, inside the caller's unit of work
// (or each on its own); server errors are thrown.
void FijarNroComprobanteEn(platform::Connection *c, qint32 idComprobante, const QString &nro);
} // namespace detail
