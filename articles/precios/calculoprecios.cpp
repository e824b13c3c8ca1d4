/*
 * Splits a price into net amount, taxed share, VAT, internal tax and final price. Going forward
 * starts from the net price; going backward first recovers the net price from a final one and then
 * runs the same forward computation, so rounding can leave Final slightly off the price given. Two
 * shorter forms, one in C++ and one as SQL text, add just the VAT.
 */
#include "articles/precios/calculoprecios.h"

#include "foundation/importesreglas.h"

namespace {

constexpr auto kModo = importes::ModoCalculo;

} // namespace

TModoImpInterno ModoImpInterno(const TImpuestosArticulo &imp)
{
    if (imp.ImpIntFijo > 0 && imp.ImpIntPorc.EsCero())
        return TModoImpInterno::Fijo;
    if (imp.ImpIntFijo.EsCero() && imp.ImpIntPorc > 0)
        return TModoImpInterno::Porcentaje;
    return TModoImpInterno::Ninguno;
}

namespace {

TPrecioCalculado completar(const TImporte &neto, const TImpuestosArticulo &imp)
{
    TPrecioCalculado r;
    r.Neto = neto;
    r.Gravado = neto.Porcentaje(imp.GravadoIVA, kModo);
    r.Iva = r.Gravado.Porcentaje(imp.PorcIVA, kModo);
    switch (ModoImpInterno(imp)) {
    case TModoImpInterno::Fijo:
        r.ImpInterno = imp.ImpIntFijo;
        break;
    case TModoImpInterno::Porcentaje:
        r.ImpInterno = r.Gravado.Porcentaje(imp.ImpIntPorc, kModo);
        break;
    case TModoImpInterno::Ninguno:
        break;
    }
    // The untaxed share still belongs to the price: net + VAT + internal tax.
    r.Final = neto + r.Iva + r.ImpInterno;
    return r;
}

} // namespace

TPrecioCalculado CalcularDesdeNeto(const TImporte &neto, const TImpuestosArticulo &imp)
{
    return completar(neto, imp);
}

TPrecioCalculado CalcularDesdeFinal(const TImporte &final, const TImpuestosArticulo &imp)
{
    // divisor = 1 + g (p + v) / 10000, kept as 10000 + g (p + v) over 10000.
    const TImporte tasas = imp.ImpIntPorc + imp.PorcIVA;
    // With GravadoIVA 100, VAT 21 and no internal tax the divisor is 10000 + 100 x 21 = 12100, so
    // a final price of 121 gives 1210000 / 12100 = 100.
    const TImporte divisor = TImporte(10000) + imp.GravadoIVA.Por(tasas, kModo);
    TImporte neto;
    if (!divisor.EsCero())
        neto = ((final - imp.ImpIntFijo) * 10000).Entre(divisor, kModo);
    return completar(neto, imp);
}

TImporte PrecioFinalConIva(
    const TImporte &neto, const TImporte &gravadoIVA, const TImporte &porcIVA)
{
    return neto + neto.Porcentaje(gravadoIVA, kModo).Porcentaje(porcIVA, kModo);
}

// neto is pasted in front of a multiplication, so a sum must arrive in its own parentheses.
QString ExpresionPrecioFinalSQL(const QString &neto, const QString &alias)
{
    return QStringLiteral("(%1 * (1 + IFNULL(%2GravadoIVA, 100) / 100 * "
                          "IFNULL(GetPorcTasaIVA(%2Id_TasaIVA), 0) / 100))")
        .arg(neto, alias);
}
