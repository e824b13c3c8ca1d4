/*
 * Recomputes one draft line from its unit price, working only on the values passed in.
 * CalcularRenglon adds the surcharge, fixes CantTotal, hands the gross amount of the whole line to
 * CalcularImportesBase, and builds screen prices, totals and print columns from the per-unit bases
 * that come back. Those bases are before the line discount, which is taken afterwards. CantTotal
 * has to be set before the split, which both multiplies and divides by it.
 */
#include "invoicing/calculorenglon.h"

#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/tiposcomprobantenombres.h"

using importes::DividirSeguro;
using importes::ModoCalculo;
using importes::RedondearDecimales;
using importes::RestarPorcentaje;
using importes::SumarPorcentaje;

namespace {

// Conditions whose VAT percentage is forced to 0 whatever the line's rate id. Montos tests the
// same ones, plus 0, when it clears the final VAT.
bool sinIVA(const TContextoCalculo &c)
{
    const int k = c.CodCondIVA;
    return k == CondIVA::ResponsableInscriptoExportacion || k == CondIVA::ExentoPorLey
        || k == CondIVA::ProveedorExterior || (k == CondIVA::Monotributo && c.EsCompra);
}

} // namespace

TImporte CantidadTotal(const TRenglonCalculo &r, const TContextoCalculo &c)
{
    // With MultPiezas, 3 units of 4 pieces give 12, and a line with 0 pieces gives 0.
    return c.MultPiezas ? r.Cantidad.Por(r.Piezas, ModoCalculo) : r.Cantidad;
}

bool TipoConPendiente(int tipo)
{
    static constexpr SetOfByte conPendiente { TipoCmp::NotaPedido, TipoCmp::OrdenCompra,
        TipoCmp::Presupuesto, TipoCmp::Remito, TipoCmp::Invoice, TipoCmp::PresupuestoCompra,
        TipoCmp::OrdenTrabajo };
    return conPendiente.contiene(tipo);
}

void CalcularImportesBase(
    TRenglonCalculo &r, const TContextoCalculo &c, bool precioConIVA, const TImporte &importeBruto)
{
    // Shares as percentages: g taxed share, k internal tax, t VAT.
    TImporte g = r.PorcGravadoIVA;
    // A taxed share of 0 makes the whole net non-taxed and also drops the percentage internal tax,
    // which is computed on the taxed part.
    if (c.TipoLetraE || r.IdTasaIva == 1)
        g = TImporte();
    if (c.CodCondIVA == CondIVA::Monotributo && c.EsCompra)
        g = TImporte();
    const TImporte k = r.PorcImpuestoInterno;
    const TImporte t = sinIVA(c) ? TImporte() : c.PorcentajeIVA(r.IdTasaIva);

    const TImporte fijo = r.ImporteImpInternoFijoBase.Por(r.CantTotal, ModoCalculo);
    TImporte neto;
    if (precioConIVA) {
        // gross - fixed = N (1 + t g + g k), the shares in hundredths.
        const TImporte divisor = TImporte(10000) + t.Por(g, ModoCalculo) + g.Por(k, ModoCalculo);
        // Gross 121 with t = 21, g = 100, k = 0 and no fixed tax: the divisor is 12100, so the net
        // is 1210000 / 12100 = 100.
        neto = RedondearDecimales(c.CDP, DividirSeguro((importeBruto - fijo) * 10000, divisor));
    } else {
        neto = importeBruto;
    }
    const TImporte gravado = neto.Porcentaje(g, ModoCalculo);
    const TImporte internoPorc = gravado.Porcentaje(k, ModoCalculo);
    const TImporte internos = fijo + internoPorc;
    // With VAT in the price the tax is the remainder, 121 - 100 = 21, so the cents moved by
    // rounding the net land in the VAT.
    const TImporte iva = precioConIVA ? RedondearDecimales(c.CDP, importeBruto - internos - neto)
                                      : gravado.Porcentaje(t, ModoCalculo);
    const TImporte descontables = iva + internoPorc;

    const TImporte &ct = r.CantTotal;
    // Stored per unit; CalcularRenglon and AporteRenglon multiply by CantTotal again.
    r.ImporteNetoTotalBase = DividirSeguro(neto, ct);
    r.ImporteNetoGravadoBase = DividirSeguro(gravado, ct);
    r.ImporteNetoNoGravadoBase = DividirSeguro(neto - gravado, ct);
    r.ImporteImpInternoPorcBase = DividirSeguro(internoPorc, ct);
    r.ImporteImpInternoTotalBase = DividirSeguro(internos, ct);
    r.ImporteIVABase = DividirSeguro(iva, ct);
    r.ImporteIVARNIBase = TImporte();
    r.ImporteImpuestosDescontablesBase = DividirSeguro(descontables, ct);
}

bool CalcularRenglon(TRenglonCalculo &r, const TContextoCalculo &c, bool precioConIVA,
    bool mostrarConIVA, TImporte precio)
{
    if (c.EsMovIntStk)
        return false;
    // ImportePantallaunitarioSD will hold this surcharge, so a recalculation starting from it
    // needs YaAplicoRecargo set, or the surcharge is added twice.
    if (!c.YaAplicoRecargo)
        precio = SumarPorcentaje(precio, c.PorcRecargo);

    // Whichever amount is 0 is filled from the other. Both only serve the profit below, as they
    // are overwritten once the bases are known.
    if (r.ImportePantalla.EsCero())
        r.ImportePantalla = r.ImportePantallaunitario.Por(r.Cantidad, ModoCalculo);
    else if (r.ImportePantallaunitario.EsCero())
        r.ImportePantallaunitario = DividirSeguro(r.ImportePantalla, r.Cantidad);

    r.CantTotal = CantidadTotal(r, c);
    const TImporte &ct = r.CantTotal;
    if (r.GananciaPantallaTotal.EsCero())
        r.GananciaPantallaTotal = r.ImportePantalla - r.CostoPantallaTotal;
    r.CostoPantallaTotal = (r.CostoPantallaunitario + r.CostoNoGravado).Por(ct, ModoCalculo);
    r.Tipo = 1;

    CalcularImportesBase(r, c, precioConIVA, ct.Por(precio, ModoCalculo));

    const TImporte &pd = r.PorcDescuento;
    const TImporte neto = r.ImporteNetoTotalBase;
    const TImporte netoMasDescontables = neto + r.ImporteImpuestosDescontablesBase;
    r.TotalSinImpuestoIncluido = neto;
    r.TotalImpuestoIncluido
        = neto + r.ImporteImpInternoTotalBase + r.ImporteIVABase + r.ImporteIVARNIBase;
    r.TotalSinImpuestoIncluidoFinal = RestarPorcentaje(neto, pd);
    // The fixed internal tax is not discounted.
    r.TotalImpuestoIncluidoFinal
        = RestarPorcentaje(netoMasDescontables, pd) + r.ImporteImpInternoFijoBase;
    r.TotalxCantNetoGravadoCDescFRM
        = RestarPorcentaje(r.ImporteNetoGravadoBase.Por(ct, ModoCalculo), pd);
    r.TotalxCantNetoNoGravadoCDescFRM
        = RestarPorcentaje(r.ImporteNetoNoGravadoBase.Por(ct, ModoCalculo), pd);

    // Net 100, VAT 21, fixed internal tax 5 and a 10 % discount show 126 as the SD price and 121 *
    // 0.9 + 5 = 113.9 as the discounted one. Passing the discounted price back as precio would
    // discount it twice.
    if (mostrarConIVA) {
        r.ImportePantallaunitarioSD = netoMasDescontables + r.ImporteImpInternoFijoBase;
        r.ImportePantallaunitario
            = RestarPorcentaje(netoMasDescontables, pd) + r.ImporteImpInternoFijoBase;
    } else {
        r.ImportePantallaunitarioSD = neto;
        r.ImportePantallaunitario = RestarPorcentaje(neto, pd);
    }
    r.ImportePantalla = r.ImportePantallaunitario.Por(ct, ModoCalculo);
    r.ImportePantallaSD = r.ImportePantallaunitarioSD.Por(ct, ModoCalculo);
    r.ImporteComisionVendedor = neto.Porcentaje(c.PorcComisionVendedor, ModoCalculo);

    // Print columns: taxes apart for registered customers of a non-small-taxpayer entity.
    const bool impuestosAparte = (c.CodCondIVA == CondIVA::ResponsableInscripto
                                     || c.CodCondIVA == CondIVA::ResponsableNoInscripto)
        && c.CodCondIVAEntidad != CondIVA::Monotributo;
    const TImporte &conDescuento
        = impuestosAparte ? r.TotalSinImpuestoIncluidoFinal : r.TotalImpuestoIncluidoFinal;
    const TImporte &sinDescuento
        = impuestosAparte ? r.TotalSinImpuestoIncluido : r.TotalImpuestoIncluido;
    r.TotalxCantCDescFRM = ct.Por(conDescuento, ModoCalculo);
    r.TotalxCantSDescFRM = ct.Por(sinDescuento, ModoCalculo);
    r.TotalCDescFRM = conDescuento;
    r.TotalSDescFRM = sinDescuento;
    r.TotalImpDescFRM = r.TotalSDescFRM.Porcentaje(pd, ModoCalculo);
    r.TotalxCantImpDescFRM = r.TotalImpDescFRM.Por(ct, ModoCalculo);

    // Recomputing a line of these types resets Pendiente to the full quantity; for other types the
    // field keeps its value.
    r.FijaPendiente = TipoConPendiente(c.Tipo);
    if (r.FijaPendiente)
        r.Pendiente = ct;
    return true;
}
