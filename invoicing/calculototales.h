#pragma once
// The totals of a draft by VAT rate: nets before and after the general discount, VAT in total
// and in nine slots, internal taxes, retentions, commission, quantities, cost and margin, the
// other taxes, the voucher total and the amounts the screen and the print layouts show. Pure:
// the draft routine reads the lines, calls CalcularTotales and writes header and lines back.
// Running totals are rounded (sales) or cut (purchases) after every line, so line order counts.

#include "foundation/importesreglas.h"
#include "invoicing/calculorenglon.h"

#include <functional>
#include <vector>

constexpr int CantidadSlotsIVA = 9;

struct TSlotIVA
{
    TImporte PorcIVA;
    TImporte BaseImpIVA;
    TImporte NoGrabadoIVA;
    TImporte ImporteIVA;
};

struct TTotalesComprobante
{
    TImporte SubTotal1FRM, SubTotal2FRM, Subtotal3FRM, ImporteIVAFRM;
    TImporte ImporteDescuentoSinIVA, ImporteDescuentoConIVA, ImporteDescuentoFRM;
    TImporte ImporteIVA, ImporteIVAFinal;
    TImporte ImporteIVARNIFinal, ImporteIVARNIFRM, IVARNIPantalla, TotalRNIFinal;
    TImporte NetoGravado, NetoNoGravado, NetoTotal;
    TImporte NetoGravadoFinal, NetoNoGravadoFinal, NetoTotalFinal;
    TImporte NetoComputableFinal, NetoNoComputableFinal;
    TImporte ImporteImpInternoTotal, ImporteImpInternoPorc, ImporteImpInternoFijo;
    TImporte ImporteImpInternoTotalFinal, ImporteImpInternoPorcFinal;
    TImporte ImporteRetencionunitaria;
    TImporte TotalIVAIncluidoFinal, TotalSinIVAIncluidoFinal;
    TImporte ImporteComisionVendedor, PorcComisionVendedorCalculada;
    TImporte ImportePercepcionesTotal;
    TImporte TotalFinal;
    TImporte IVAPantalla, SubTotalPantalla, TotalPantalla;
    TImporte TotalCosto, TotalGanancia;
    TImporte Tasa, Peso, Volumen, Piezas, CantArticulos;
    std::array<TSlotIVA, CantidadSlotsIVA> Slots {}; // slot n at index n - 1
};

// The other taxes of the voucher on the final net; returns their sum as stored.
using TCalculoOtrosTributos
    = std::function<TImporte(const TImporte &base, const TImporte &impInternoTotalFinal)>;

// Walks the lines in order (writing their margins and shown total) and returns the totals.
// `descuentoGeneral` is the header's chain; `otrosTributos` is not called in purchase mode.
TTotalesComprobante CalcularTotales(std::vector<TRenglonCalculo> &renglones,
    const TContextoCalculo &c, const importes::TDescuentoEnCadena &descuentoGeneral,
    const TCalculoOtrosTributos &otrosTributos);

// What one line brings to the totals, from the line alone, the price decimals and the general
// discount: the costly products of the walk, which a draft routine keeps for lines that did not
// change. Also the line's margins and shown total that the walk writes into it.
struct TAporteRenglon
{
    TImporte NetoGravado, NetoGravadoDesc, NetoNoGravado, NetoNoGravadoDesc, NetoTotal;
    TImporte IVA, IVADesc, NetoComputable, NetoNoComputable;
    TImporte ImpInternoFijo, ImpInternoPorc, Retencion, Comision, Peso, Volumen, Costo;
    TImporte GananciaPantallaunitario, ImportePantalla, GananciaPantallaTotal;
};
TAporteRenglon AporteRenglon(
    const TRenglonCalculo &r, int cdp, const importes::TDescuentoEnCadena &descuentoGeneral);
// The walk with the lines' contributions given (one a line, in the lines' order).
TTotalesComprobante CalcularTotales(std::vector<TRenglonCalculo> &renglones,
    const std::vector<TAporteRenglon> &aportes, const TContextoCalculo &c,
    const importes::TDescuentoEnCadena &descuentoGeneral,
    const TCalculoOtrosTributos &otrosTributos);

// What a perception row amounts to on the final net (the amount and percentage stored are cut
// to 2 decimals by the caller). Empty when the minimum is not reached.
struct TOtroTributoCalculado
{
    TImporte BaseImp;
    TImporte Porc;
    TImporte Importe;
};
std::optional<TOtroTributoCalculado> CalcularOtroTributo(const TImporte &base, const TImporte &porc,
    const TImporte &importeMinimo, bool esImpuestoInterno, const TImporte &impInternoTotalFinal);
