#pragma once
// Automatic journal entries: the builders that turn a list of vouchers into the lines of one
// entry (sales and purchases; collections and payments), finding every account through the
// imputations, and the booking of one voucher.
//
// The builders only read: they run inside the caller's unit of work (the voucher's own save, the
// browser's booking), see the rows that unit has just written and leave the entry's lines in
// the record. Line amounts are the magnitude of each group's sum cut (not rounded) to two
// decimals.

#include "accounting/asientos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QString>

enum class TTipoAsientoAuto : quint8 { Compras = 0, Ventas = 1, Pagos = 2, Cobros = 3 };

// Sales (kind Ventas) or purchases (Compras) vouchers of idsComp; soTipos equal to invoices plus
// debit notes of the kind makes a direct list, any other set (credit notes) a reverse one.
// Grouped by account (agrupa) or by object. For sales the list comes back with the receipts that
// settled its cash sales. False, with the message in mError and the record unchanged, when an
// account is missing or the lines do not fit in the entry.
bool ArmaAsientoCompraVentas(TTipoAsientoAuto tipo, bool agrupa, QString &idsComp,
    const SetOfTipoComprobante &soTipos, TAsientoConDetalle &asiento, QString &mError);
// Collections (Cobros) or payments (Pagos): means of payment against the company.
bool ArmaAsientoCobrosPagos(TTipoAsientoAuto tipo, bool agrupa, QString &idsComp,
    TAsientoConDetalle &asiento, QString &mError);

// The kind and type set of a voucher type; false for types without an entry (delivery notes,
// orders...).
bool TipoAsientoDeComprobante(
    int tipoComprobante, TTipoAsientoAuto &tipo, SetOfTipoComprobante &so);
