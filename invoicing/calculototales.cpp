#include "invoicing/calculototales.h"

using namespace importes;

namespace {

bool condicion(int cod, std::initializer_list<int> lista)
{
    for (int x : lista)
        if (x == cod)
            return true;
    return false;
}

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
        t.TotalFinal = t.TotalPantalla;
        t.SubTotal1FRM = TruncarDecimales(cdp, t.NetoTotal);
        t.SubTotal2FRM = TruncarDecimales(cdp, t.NetoTotalFinal);
        t.Subtotal3FRM = TruncarDecimales(cdp, t.TotalSinIVAIncluidoFinal);
        t.ImporteIVAFRM = TruncarDecimales(cdp, t.ImporteIVAFinal);
    }
    if (cond == CondIVA::ResponsableInscripto && c.CodCondIVAEntidad != CondIVA::Monotributo) {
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

TTotalesComprobante CalcularTotales(std::vector<TRenglonCalculo> &renglones,
    const TContextoCalculo &c, const TDescuentoEnCadena &descuentoGeneral,
    const TCalculoOtrosTributos &otrosTributos)
{
    TTotalesComprobante t;
    const int cdp = c.CDP;
    const auto cadena = [&](const TImporte &x) { return descuentoGeneral.Aplicar(x); };
    const auto truncar = [&](TImporte &x) { x = TruncarDecimales(cdp, x); };

    for (TRenglonCalculo &r : renglones) {
        const TImporte &ct = r.CantTotal;
        const TImporte &pd = r.PorcDescuento;
        const auto porCantidad = [&](const TImporte &unitario) {
            return RestarPorcentaje(unitario.Por(ct, Escala), pd);
        };
        const TImporte ng = porCantidad(r.ImporteNetoGravadoBase);
        const TImporte ngd = cadena(ng);
        const TImporte nn = porCantidad(r.ImporteNetoNoGravadoBase);
        const TImporte nnd = cadena(nn);
        const TImporte nt = porCantidad(r.ImporteNetoTotalBase);
        const TImporte iv = Redondear2(porCantidad(r.ImporteIVABase));
        const TImporte ivd = cadena(iv);

        t.NetoGravado += ng;
        t.NetoNoGravado += nn;
        t.NetoTotal = Redondear2(t.NetoTotal + nt);
        t.NetoGravadoFinal = Redondear2(cadena(t.NetoGravado));
        t.NetoNoGravadoFinal = Redondear2(cadena(t.NetoNoGravado));
        t.NetoTotalFinal = Redondear2(cadena(t.NetoTotal));
        if (c.EsCompra) {
            for (TImporte *x : { &t.NetoGravado, &t.NetoNoGravado, &t.NetoTotal,
                     &t.NetoGravadoFinal, &t.NetoNoGravadoFinal, &t.NetoTotalFinal })
                truncar(*x);
        }

        t.NetoComputableFinal = TruncarDecimales(
            cdp, t.NetoComputableFinal + porCantidad(r.ImporteNetoComputableBase));
        t.NetoNoComputableFinal = TruncarDecimales(
            cdp, t.NetoNoComputableFinal + porCantidad(r.ImporteNetoNoComputableBase));

        t.ImporteIVA += iv;
        t.ImporteIVAFinal = Redondear2(cadena(t.ImporteIVA));
        t.ImporteIVA = Redondear2(t.ImporteIVA);

        if (r.IdTasaIva >= 1 && r.IdTasaIva <= CantidadSlotsIVA) {
            TSlotIVA &s = t.Slots[size_t(r.IdTasaIva - 1)];
            s.PorcIVA = c.PorcentajeIVA(r.IdTasaIva);
            // The 2.5 % slot of sales accumulates unrounded.
            if (!c.EsCompra && r.IdTasaIva < CantidadSlotsIVA)
                s.BaseImpIVA = Redondear2(s.BaseImpIVA + ngd);
            else
                s.BaseImpIVA += ngd;
            s.NoGrabadoIVA += nnd;
            s.ImporteIVA += ivd;
            if (c.EsCompra) {
                s.BaseImpIVA = TruncarDecimales(2, s.BaseImpIVA);
                s.NoGrabadoIVA = TruncarDecimales(2, s.NoGrabadoIVA);
                s.ImporteIVA = TruncarDecimales(2, s.ImporteIVA);
            }
        }

        t.ImporteImpInternoFijo += r.ImporteImpInternoFijoBase.Por(ct, Escala);
        t.ImporteImpInternoPorc += porCantidad(r.ImporteImpInternoPorcBase);
        t.ImporteImpInternoPorcFinal = cadena(t.ImporteImpInternoPorc);
        truncar(t.ImporteImpInternoFijo);
        truncar(t.ImporteImpInternoPorc);
        truncar(t.ImporteImpInternoPorcFinal);
        t.ImporteImpInternoTotalFinal
            = TruncarDecimales(cdp, t.ImporteImpInternoFijo + t.ImporteImpInternoPorcFinal);
        // Before the general discount, so that the discount with taxes compares like with like.
        t.ImporteImpInternoTotal
            = TruncarDecimales(cdp, t.ImporteImpInternoFijo + t.ImporteImpInternoPorc);

        t.ImporteRetencionunitaria = TruncarDecimales(
            cdp, t.ImporteRetencionunitaria + r.ImporteRetencionunitaria.Por(ct, Escala));
        t.ImporteComisionVendedor = TruncarDecimales(cdp,
            t.ImporteComisionVendedor
                + cadena(RestarPorcentaje(r.ImporteComisionVendedor, pd)).Por(ct, Escala));
        t.PorcComisionVendedorCalculada
            = DividirSeguro(t.ImporteComisionVendedor, t.NetoTotalFinal) * 100;

        t.Peso += r.Peso.Por(ct, Escala);
        t.Volumen += r.Volumen.Por(ct, Escala);
        t.Piezas += r.Piezas;
        t.CantArticulos += r.Cantidad;

        r.GananciaPantallaunitario = r.ImportePantallaunitario - r.CostoPantallaunitario;
        r.ImportePantalla = TruncarDecimales(cdp, r.ImportePantallaunitario.Por(ct, Escala));
        r.GananciaPantallaTotal = r.GananciaPantallaunitario.Por(ct, Escala);
        t.TotalCosto += r.CostoPantallaunitario.Por(r.Cantidad, Escala);
        t.TotalGanancia += r.GananciaPantallaTotal;
    }

    t.TotalSinIVAIncluidoFinal = Redondear2(t.NetoTotalFinal);
    t.TotalIVAIncluidoFinal = t.NetoTotalFinal + t.ImporteIVAFinal + t.ImporteImpInternoFijo
        + t.ImporteRetencionunitaria;
    t.ImporteDescuentoSinIVA = t.NetoTotal - t.NetoTotalFinal;
    t.ImporteDescuentoConIVA = (t.NetoTotal + t.ImporteImpInternoTotal + t.ImporteIVA)
        - (t.NetoTotalFinal + t.ImporteImpInternoTotalFinal + t.ImporteIVAFinal);
    t.ImporteDescuentoFRM = t.ImporteDescuentoSinIVA;

    if (!c.EsCompra && otrosTributos)
        t.ImportePercepcionesTotal = otrosTributos(t.NetoTotalFinal, t.ImporteImpInternoTotalFinal);
    t.TotalFinal = t.TotalIVAIncluidoFinal + t.ImportePercepcionesTotal;
    Montos(t, c);
    return t;
}

std::optional<TOtroTributoCalculado> CalcularOtroTributo(const TImporte &base,
    const TImporte &porc, const TImporte &importeMinimo, bool esImpuestoInterno,
    const TImporte &impInternoTotalFinal)
{
    if (!importeMinimo.EsCero() && importeMinimo > base)
        return std::nullopt;
    TOtroTributoCalculado r { base, porc, base.Porcentaje(porc, Escala) };
    if (esImpuestoInterno && !impInternoTotalFinal.EsCero()) {
        r.Importe = impInternoTotalFinal;
        r.Porc = DividirSeguro(impInternoTotalFinal * 100, base);
    }
    return r;
}
