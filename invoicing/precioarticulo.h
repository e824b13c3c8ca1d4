#pragma once
// The base price of a draft line from its article: the price of the voucher's price type, the
// company's surcharge, its special list, a percentage-of-voucher article, the currency
// conversion and the branch's price decimals. Pure, over exact amounts.

#include "foundation/importe.h"

#include <optional>

struct TEntradaPrecioBase
{
    TImporte PrecioOriginal; // the article's price for the voucher's price type
    TImporte PorcRecargo; // the company's surcharge of the header, percent
    bool EsCompra = false;
    // The company's special list holds the article (sales only, when special lists are in use).
    std::optional<TImporte> PrecioEspecial;
    TImporte PorcentajeArticulo; // not 0: the line is a percentage of the voucher
    TImporte NetoComprobante; // header NetoGravado + NetoNoGravado
    // Currency: a purchase in the user's equivalent currency converts with the line's rate;
    // otherwise by the values of the article's and the voucher's currencies when they differ.
    bool UsaCotizacionEquivalente = false;
    TImporte CotizacionRenglon;
    bool MismaDivisa = true;
    TImporte ValorDivisaArticulo;
    TImporte ValorDivisaComprobante;
    int DecimalesPrecios = 2;
    bool NoFacturar = false; // a descriptive line carries no amount
};

struct TPrecioBase
{
    TImporte PrecioBase;
    bool YaAplicoRecargo = false;
    bool EsPorcentaje = false;
};

TPrecioBase CalcularPrecioBase(const TEntradaPrecioBase &e);
