/*
 * Computes a line's base price in steps where each may replace the result of the one before, so
 * their order matters: surcharge, special price, percentage of the voucher, currency, rounding and
 * last the descriptive line.
 */
#include "invoicing/precioarticulo.h"

#include "foundation/importesreglas.h"

#include <QtGlobal>

TPrecioBase CalcularPrecioBase(const TEntradaPrecioBase &e)
{
    TPrecioBase r;
    // 100 with a surcharge of 10 gives 110; a special price then replaces that whole figure,
    // surcharge included.
    r.PrecioBase = importes::SumarPorcentaje(e.PrecioOriginal, e.PorcRecargo);
    if (!e.EsCompra && e.PrecioEspecial)
        r.PrecioBase = *e.PrecioEspecial;
    // The surcharge is inside the price now: the line arithmetic must not add it again.
    r.YaAplicoRecargo = !r.PrecioBase.EsCero();
    if (!e.PorcentajeArticulo.EsCero()) {
        r.EsPorcentaje = true;
        r.PrecioBase = e.NetoComprobante.Porcentaje(e.PorcentajeArticulo, importes::ModoCalculo);
    }
    if (e.UsaCotizacionEquivalente) {
        // A zero currency value gives price zero instead of a division by zero; a zero line rate
        // leaves the price unconverted.
        if (e.ValorDivisaComprobante.EsCero())
            r.PrecioBase = TImporte();
        else if (!e.CotizacionRenglon.EsCero())
            r.PrecioBase = r.PrecioBase.Por(e.CotizacionRenglon, importes::ModoCalculo)
                               .Entre(e.ValorDivisaComprobante, importes::ModoCalculo);
    } else if (!e.MismaDivisa) {
        r.PrecioBase = e.ValorDivisaComprobante.EsCero()
            ? TImporte()
            : r.PrecioBase.Por(e.ValorDivisaArticulo, importes::ModoCalculo)
                  .Entre(e.ValorDivisaComprobante, importes::ModoCalculo);
    }
    r.PrecioBase = r.PrecioBase.Redondear(
        qBound(0, e.DecimalesPrecios, TImporte::Escala), TModoRedondeo::MitadAlejandoseDeCero);
    if (e.NoFacturar)
        r.PrecioBase = TImporte();
    return r;
}
