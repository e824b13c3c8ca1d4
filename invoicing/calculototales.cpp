/*
 * Adds computed lines up into the totals of a voucher. AporteRenglon turns each line's per-unit
 * bases into whole-line amounts, CalcularTotales accumulates them with rounding or cutting along
 * the way, discounts the sums, adds other taxes through a callback, and Montos last derives the
 * screen and print amounts from the VAT condition. Lines must have been through CalcularRenglon
 * first, because CantTotal and the bases are taken as they stand. The order of the accumulation
 * matters, since running sums are rounded line by line.
 */
#include "invoicing/calculototales.h"

using importes::DividirSeguro;
using importes::ModoCalculo;
using importes::Redondear2;
using importes::RestarPorcentaje;
using importes::TDescuentoEnCadena;
using importes::TruncarDecimales;

namespace {

bool condicion(int cod, std::initializer_list<int> lista)
{
    for (int x : lista)
        if (x == cod)
            return true;
    return false;
}

// The blocks are not exclusive, and a later one overwrites what an earlier one set. Condition 3
// with a Monotributo entity, for instance, runs the first block and then its own, which puts the
// VAT apart again.
void Montos(TTotalesComprobante &t, const TContextoCalculo &c)
{
    const int cond = c.CodCondIVA;
    const int cdp = c.CDP;
    // Conditions 9 and 127 have no case of their own: they see prices with VAT, as consumers do.
    if (condicion(cond, { 1, 4, 5, 7, CondIVA::NoCategorizado, CondIVA::SoloCUIT })
        || c.CodCondIVAEntidad == CondIVA::Monotributo) {
        t.TotalPantalla = Redondear2(t.TotalFinal);
        t.SubTotalPantalla = Redondear2(t.TotalIVAIncluidoFinal);
        t.IVAPantalla = TImporte();
        t.ImporteDescuentoFRM = Redondear2(t.ImporteDescuentoConIVA);
        t.SubTotal1FRM = Redondear2(t.NetoTotal + t.ImporteIVA);
        t.SubTotal2FRM = Redondear2(t.NetoTotalFinal + t.ImporteIVAFinal);
        t.Subtotal3FRM = Redondear2(t.TotalIVAIncluidoFinal);
        t.ImporteIVAFRM = TImporte();
    }
    // A Monotributo purchase has already been through the block above: its totals are replaced
    // here, while SubTotalPantalla and ImporteDescuentoFRM stay as set there.
    if (condicion(cond, { 0, 6, 8, 10 }) || (cond == CondIVA::Monotributo && c.EsCompra)) {
        t.ImporteIVAFinal = TImporte();
        t.IVAPantalla = TImporte();
        t.TotalPantalla = TruncarDecimales(cdp, t.TotalFinal);
        t.SubTotal1FRM = TruncarDecimales(cdp, t.NetoTotal);
        t.SubTotal2FRM = TruncarDecimales(cdp, t.NetoTotalFinal);
        t.Subtotal3FRM = TruncarDecimales(cdp, t.TotalSinIVAIncluidoFinal);
        t.ImporteIVAFRM = TImporte();
    }
    if (cond == CondIVA::ResponsableNoInscripto) {
        t.SubTotalPantalla = TruncarDecimales(cdp, t.TotalSinIVAIncluidoFinal);
        t.IVAPantalla = TruncarDecimales(cdp, t.ImporteIVAFinal);
        t.TotalPantalla = TruncarDecimales(cdp, t.TotalFinal);
        // Only this condition changes TotalFinal itself, so that it equals the total on screen.
        t.TotalFinal = t.TotalPantalla;
        t.SubTotal1FRM = TruncarDecimales(cdp, t.NetoTotal);
        t.SubTotal2FRM = TruncarDecimales(cdp, t.NetoTotalFinal);
        t.Subtotal3FRM = TruncarDecimales(cdp, t.TotalSinIVAIncluidoFinal);
        t.ImporteIVAFRM = TruncarDecimales(cdp, t.ImporteIVAFinal);
    }
    if (cond == CondIVA::ResponsableInscripto && c.CodCondIVAEntidad != CondIVA::Monotributo) {
        // Cut to 2 decimals whatever CDP says, unlike the two blocks above.
        t.TotalPantalla = TruncarDecimales(2, t.TotalFinal);
        t.SubTotalPantalla = TruncarDecimales(2, t.TotalSinIVAIncluidoFinal);
        t.IVAPantalla = TruncarDecimales(2, t.ImporteIVAFinal);
        t.SubTotal1FRM = TruncarDecimales(2, t.NetoTotal);
        t.SubTotal2FRM = TruncarDecimales(2, t.NetoTotalFinal);
        t.Subtotal3FRM = TruncarDecimales(2, t.TotalSinIVAIncluidoFinal);
        t.ImporteIVAFRM = TruncarDecimales(2, t.ImporteIVAFinal);
    }
}

} // namespace

// Each amount is for the whole line. The Desc variants also take the general discount and feed the
// VAT slots; the plain ones feed the header sums, which are discounted once at the end. Fixed
// internal tax and retention take no discount.
TAporteRenglon AporteRenglon(
    const TRenglonCalculo &r, int cdp, const TDescuentoEnCadena &descuentoGeneral)
{
    const auto cadena = [&](const TImporte &x) { return descuentoGeneral.Aplicar(x); };
    const TImporte &ct = r.CantTotal;
    const TImporte &pd = r.PorcDescuento;
    // 3 units at 100 with a 10 % line discount give 270.
    const auto porCantidad = [&](const TImporte &unitario) {
        return RestarPorcentaje(unitario.Por(ct, ModoCalculo), pd);
    };
    TAporteRenglon a;
    a.NetoGravado = porCantidad(r.ImporteNetoGravadoBase);
    a.NetoGravadoDesc = cadena(a.NetoGravado);
    a.NetoNoGravado = porCantidad(r.ImporteNetoNoGravadoBase);
    a.NetoNoGravadoDesc = cadena(a.NetoNoGravado);
    a.NetoTotal = porCantidad(r.ImporteNetoTotalBase);
    a.IVA = Redondear2(porCantidad(r.ImporteIVABase));
    a.IVADesc = cadena(a.IVA);
    a.NetoComputable = porCantidad(r.ImporteNetoComputableBase);
    a.NetoNoComputable = porCantidad(r.ImporteNetoNoComputableBase);
    a.ImpInternoFijo = r.ImporteImpInternoFijoBase.Por(ct, ModoCalculo);
    a.ImpInternoPorc = porCantidad(r.ImporteImpInternoPorcBase);
    a.Retencion = r.ImporteRetencionunitaria.Por(ct, ModoCalculo);
    // Per-unit commission 5, 10 % line discount and 10 % general: 5, 4.5, 4.05, then times the
    // quantity.
    a.Comision = cadena(RestarPorcentaje(r.ImporteComisionVendedor, pd)).Por(ct, ModoCalculo);
    a.Peso = r.Peso.Por(ct, ModoCalculo);
    a.Volumen = r.Volumen.Por(ct, ModoCalculo);
    a.Costo = r.CostoPantallaunitario.Por(r.Cantidad, ModoCalculo);
    a.GananciaPantallaunitario = r.ImportePantallaunitario - r.CostoPantallaunitario;
    a.ImportePantalla = TruncarDecimales(cdp, r.ImportePantallaunitario.Por(ct, ModoCalculo));
    a.GananciaPantallaTotal = a.GananciaPantallaunitario.Por(ct, ModoCalculo);
    return a;
}

TTotalesComprobante CalcularTotales(std::vector<TRenglonCalculo> &renglones,
    const TContextoCalculo &c, const TDescuentoEnCadena &descuentoGeneral,
    const TCalculoOtrosTributos &otrosTributos)
{
    std::vector<TAporteRenglon> aportes;
    aportes.reserve(renglones.size());
    for (const TRenglonCalculo &r : renglones)
        aportes.push_back(AporteRenglon(r, c.CDP, descuentoGeneral));
    return CalcularTotales(renglones, aportes, c, descuentoGeneral, otrosTributos);
}

// The aportes must come from these same lines, in the same order, with the same CDP and general
// discount; otherwise the slots and the header totals disagree. Profit and ImportePantalla are
// written back into the lines.
TTotalesComprobante CalcularTotales(std::vector<TRenglonCalculo> &renglones,
    const std::vector<TAporteRenglon> &aportes, const TContextoCalculo &c,
    const TDescuentoEnCadena &descuentoGeneral, const TCalculoOtrosTributos &otrosTributos)
{
    TTotalesComprobante t;
    const int cdp = c.CDP;
    const auto cadena = [&](const TImporte &x) { return descuentoGeneral.Aplicar(x); };
    const auto truncar = [&](TImporte &x) { x = TruncarDecimales(cdp, x); };
    // The sums as they stood on the last line before it was rounded or cut: the amounts after
    // the general discount come from them once, after the walk.
    TImporte netoGravado, netoNoGravado, netoTotal, iva, impInternoPorc;

    for (size_t i = 0; i < renglones.size() && i < aportes.size(); ++i) {
        TRenglonCalculo &r = renglones[i];
        const TAporteRenglon &a = aportes[i];

        t.NetoGravado += a.NetoGravado;
        t.NetoNoGravado += a.NetoNoGravado;
        t.NetoTotal = Redondear2(t.NetoTotal + a.NetoTotal);
        netoGravado = t.NetoGravado;
        netoNoGravado = t.NetoNoGravado;
        netoTotal = t.NetoTotal;
        // Purchases with CDP 2 and two lines of 10.008: the sum is cut to 10.00, then reaches
        // 20.008. The copy keeps 20.008 for the final amount, while the header sum becomes 20.00.
        if (c.EsCompra) {
            for (TImporte *x : { &t.NetoGravado, &t.NetoNoGravado, &t.NetoTotal })
                truncar(*x);
        }

        t.NetoComputableFinal = TruncarDecimales(cdp, t.NetoComputableFinal + a.NetoComputable);
        t.NetoNoComputableFinal
            = TruncarDecimales(cdp, t.NetoNoComputableFinal + a.NetoNoComputable);

        t.ImporteIVA += a.IVA;
        iva = t.ImporteIVA;
        t.ImporteIVA = Redondear2(t.ImporteIVA);

        // Rate id 1 goes to slot 0. A line with an id outside the range still counts in the header
        // sums but in no slot.
        if (r.IdTasaIva >= 1 && r.IdTasaIva <= CantidadSlotsIVA) {
            TSlotIVA &s = t.Slots[size_t(r.IdTasaIva - 1)];
            s.PorcIVA = c.PorcentajeIVA(r.IdTasaIva);
            // The 2.5 % slot of sales accumulates unrounded.
            if (!c.EsCompra && r.IdTasaIva < CantidadSlotsIVA)
                s.BaseImpIVA = Redondear2(s.BaseImpIVA + a.NetoGravadoDesc);
            else
                s.BaseImpIVA += a.NetoGravadoDesc;
            // Slots add amounts discounted line by line, so their sum can differ by cents from the
            // header finals, discounted once.
            s.NoGrabadoIVA += a.NetoNoGravadoDesc;
            s.ImporteIVA += a.IVADesc;
            if (c.EsCompra) {
                s.BaseImpIVA = TruncarDecimales(2, s.BaseImpIVA);
                s.NoGrabadoIVA = TruncarDecimales(2, s.NoGrabadoIVA);
                s.ImporteIVA = TruncarDecimales(2, s.ImporteIVA);
            }
        }

        t.ImporteImpInternoFijo += a.ImpInternoFijo;
        t.ImporteImpInternoPorc += a.ImpInternoPorc;
        impInternoPorc = t.ImporteImpInternoPorc;
        truncar(t.ImporteImpInternoFijo);
        truncar(t.ImporteImpInternoPorc);

        t.ImporteRetencionunitaria
            = TruncarDecimales(cdp, t.ImporteRetencionunitaria + a.Retencion);
        t.ImporteComisionVendedor = TruncarDecimales(cdp, t.ImporteComisionVendedor + a.Comision);

        t.Peso += a.Peso;
        t.Volumen += a.Volumen;
        t.Piezas += r.Piezas;
        t.CantArticulos += r.Cantidad;

        r.GananciaPantallaunitario = a.GananciaPantallaunitario;
        r.ImportePantalla = a.ImportePantalla;
        r.GananciaPantallaTotal = a.GananciaPantallaTotal;
        t.TotalCosto += a.Costo;
        t.TotalGanancia += a.GananciaPantallaTotal;
    }
    // Without lines the final amounts keep their initial values and no commission percentage is
    // computed.
    if (!renglones.empty() && !aportes.empty()) {
        t.NetoGravadoFinal = Redondear2(cadena(netoGravado));
        t.NetoNoGravadoFinal = Redondear2(cadena(netoNoGravado));
        t.NetoTotalFinal = Redondear2(cadena(netoTotal));
        if (c.EsCompra) {
            for (TImporte *x : { &t.NetoGravadoFinal, &t.NetoNoGravadoFinal, &t.NetoTotalFinal })
                truncar(*x);
        }
        t.ImporteIVAFinal = Redondear2(cadena(iva));
        t.ImporteImpInternoPorcFinal = cadena(impInternoPorc);
        truncar(t.ImporteImpInternoPorcFinal);
        // Fixed 5 and percentage 10 with a 10 % general discount: 5 + 9 = 14 here, 15 in the total
        // before it.
        t.ImporteImpInternoTotalFinal
            = TruncarDecimales(cdp, t.ImporteImpInternoFijo + t.ImporteImpInternoPorcFinal);
        // Before the general discount, so that the discount with taxes compares like with like.
        t.ImporteImpInternoTotal
            = TruncarDecimales(cdp, t.ImporteImpInternoFijo + t.ImporteImpInternoPorc);
        // Both sides carry the line and general discounts, so 4.05 on a net of 81 gives back 5 %.
        t.PorcComisionVendedorCalculada
            = DividirSeguro(t.ImporteComisionVendedor, t.NetoTotalFinal) * 100;
    }

    t.TotalSinIVAIncluidoFinal = Redondear2(t.NetoTotalFinal);
    t.TotalIVAIncluidoFinal = t.NetoTotalFinal + t.ImporteIVAFinal + t.ImporteImpInternoFijo
        + t.ImporteRetencionunitaria;
    t.ImporteDescuentoSinIVA = t.NetoTotal - t.NetoTotalFinal;
    // Net 100 to 90, internal taxes 15 to 14, VAT 21 to 18.9: 136 - 122.9 = 13.1, against 10
    // without taxes.
    t.ImporteDescuentoConIVA = (t.NetoTotal + t.ImporteImpInternoTotal + t.ImporteIVA)
        - (t.NetoTotalFinal + t.ImporteImpInternoTotalFinal + t.ImporteIVAFinal);
    t.ImporteDescuentoFRM = t.ImporteDescuentoSinIVA;

    // Needs the final net and internal taxes, and must run before TotalFinal, which includes its
    // result. Purchases skip it.
    if (!c.EsCompra && otrosTributos)
        t.ImportePercepcionesTotal = otrosTributos(t.NetoTotalFinal, t.ImporteImpInternoTotalFinal);
    t.TotalFinal = t.TotalIVAIncluidoFinal + t.ImportePercepcionesTotal;
    Montos(t, c);
    return t;
}

// A base equal to the minimum is taxed, a lower one gives no row, and a minimum of 0 sets no
// threshold.
std::optional<TOtroTributoCalculado> CalcularOtroTributo(const TImporte &base, const TImporte &porc,
    const TImporte &importeMinimo, bool esImpuestoInterno, const TImporte &impInternoTotalFinal)
{
    if (!importeMinimo.EsCero() && importeMinimo > base)
        return std::nullopt;
    TOtroTributoCalculado r { base, porc, base.Porcentaje(porc, ModoCalculo) };
    // The amount already accumulated from the lines replaces base times percentage, and the
    // percentage is derived from it: 14 on a base of 200 gives 7.
    if (esImpuestoInterno && !impInternoTotalFinal.EsCero()) {
        r.Importe = impInternoTotalFinal;
        r.Porc = DividirSeguro(impInternoTotalFinal * 100, base);
    }
    return r;
}
