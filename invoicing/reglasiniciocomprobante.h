#pragma once
// The rules of starting a voucher on the invoicing screen that do not need the screen: the
// CUIT it requires, the seller's commission, the user's invoicing limit and the first number of
// a purchase.

#include "foundation/importe.h"
#include "invoicing/facturador.h"

#include <QDate>
#include <QString>
#include <optional>

// A customer other than a final consumer needs a CUIT before the voucher starts.
bool FaltaCUITParaIniciar(int codCondIVA, const QString &cuit);
QString MensajeFaltaCUIT();

// The commission of the voucher: none on the rejected-cheque debit notes; else the customer's
// when not 0, then the seller's.
TImporte ComisionVendedorComprobante(
    TFacturador modo, const TImporte &porcVendedor, const TImporte &porcCliente);

// The user's maximum invoicing amount from the value of its permission ("0" when empty); empty
// when the text is not a number.
std::optional<TImporte> LimiteMaximoFacturacion(const QString &valorPermiso);
QString MensajeErrorLimiteMaximo();

// The supplier's number proposed for a purchase: today as yymmdd for a purchase quote (95),
// empty otherwise.
QString NumeroPropuestoCompra(int tipo, const QDate &hoy);
// The number as stored: leading zeros dropped, at least one character kept.
QString NumeroCompraNormalizado(const QString &numero);
