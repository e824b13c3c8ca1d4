#pragma once
// Sales directives: rules management writes down to limit what a customer may buy through a
// seller and a point of sale within a period (amount, quantity) or to deny discounts. The
// invoicing screen asks the check while lines and discounts are entered.

#include "foundation/importe.h"

#include <QString>
#include <QtGlobal>

// The kinds of directive (DirectivasDeVentasParametros).
enum class TDirectivaVenta : quint8 {
    SinParametro = 0,
    Importe = 1,
    Cantidad = 2,
    SaldoCtaCte = 3,
    StockMinimo = 4,
    ImporteIVA = 5,
    DenegarDescuentos = 6,
};

// True when the operation may go on. Every applicable directive of the kind is evaluated; any
// refusing one makes the answer false and, with `mostrarMensajes`, shows its own error box.
// `valor` is what the operation adds (the quantity of the article in the draft for kind 2, 0 for
// discounts). No directive of the kind, or none applicable, passes.
bool VerificarDirectivasDeVentas(quint8 tipo, qint64 idEmpresa, qint64 idVendedor,
    bool mostrarMensajes, const TImporte &valor, qint64 idPtoVta, qint64 idArticulo);

// A directive's limit text as the editor writes it ("1.500,00", the amount mask with grouping),
// read whatever the machine's locale; a text without any significant digit is 0.
TImporte LeerValorDirectiva(const QString &texto);
// The limit value as the editor stores it ("#,##0.00" in the system's number format).
QString FormatearValorDirectiva(const TImporte &valor);
