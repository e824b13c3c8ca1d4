#pragma once
// Which voucher type the invoicing screen issues, and at which point of sale, from the mode and
// the letter class the VAT conditions of issuer and receiver require.

#include "invoicing/facturador.h"

#include <QString>
#include <QtGlobal>

// The type code of the mode: the fixed codes, or the table by letter class (0 none, 1 A, 2 B,
// 3 C, 4 E, 5 M; the sales class for sales, the purchase class for purchases). The customs
// dispatch is always 81; any other purchase from a foreign supplier (VAT condition 10) is 53.
// A class outside 0-5 gives 0.
quint8 TipoComprobanteSegunModo(
    TFacturador modo, quint8 claseVenta, quint8 claseCompra, int codCondIVAEmpresa);

// The point of sale of a new voucher: the proposed one; the default export point of sale for an
// export voucher; the delivery-note default in the delivery-note mode; the general default in
// the modes that use it (the later rule wins).
struct TPuntosVentaDefecto
{
    qint64 Exportacion = 0;
    qint64 Remitos = 0;
    qint64 General = 0;
};
qint64 PuntoVentaComprobante(
    TFacturador modo, qint64 propuesto, bool exportacion, const TPuntosVentaDefecto &defectos);

// Model number of a ticket printer: a fiscal invoice on it becomes a ticket (type 2).
constexpr int ModeloImpresoraTicket = 101;

// The resource of the picture shown for a voucher type; empty for types without one.
QString ImagenTipoComprobante(int tipo);
