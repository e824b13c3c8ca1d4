/*
 * Resets voucher records, tells loaded ones from blank ones, and derives a letter or a first state
 * from the voucher type. Clearing assigns a newly built record, so the defaults in the struct
 * declarations decide what blank means. The content tests look at a few identifying fields and
 * treat zeros as nothing; the array tests apply the single-record test until one element passes.
 */
#include "vouchers/registroscomprobantes.h"

#include "foundation/kzconjcodigos.h"
#include "foundation/kzredondeo.h"
#include "foundation/tiposcomprobantenombres.h"

#include <QStringView>
#include <algorithm>
#include <utility>

namespace {

// Something is left once every "0" is gone.
bool quedaAlgoSinCeros(QString texto)
{
    // The parameter is a copy, so the caller's text keeps its zeros.
    texto.remove(QLatin1Char('0'));
    return !texto.isEmpty();
}

} // namespace

void AsignarTexto(QString &campo, const QString &valor, int maximo)
{
    // A text no longer than maximo is kept whole; with maximo 4, "00012" becomes "0001".
    campo = valor.left(maximo);
}

void LimpiarComprobante(TRComprobante &comp)
{
    comp = TRComprobante {};
}

void LimpiarRegistroDetalle(TRCompDetalle &detalle)
{
    detalle = TRCompDetalle {};
}

void LimpiarArrayComprobantes(TARComprobantes &comps)
{
    // Resets the whole array, used elements or not, so the caller needs no count of the loaded
    // ones.
    comps.fill(TRComprobante {});
}

void LimpiarComprobantesImpagos(TAComprobantesImpagos &impagos)
{
    impagos.fill(TRComprobanteImpago {});
}

void LimpiarArrayCompIVA(TARCompIVA &iva)
{
    iva.fill(TRCompIVA {});
}

bool ComprobanteTieneDatos(const TRComprobante &comp)
{
    // The total as a whole number, half away from zero (0.4 gives "0", 0.6 gives "1").
    const QString total = QString::number(comp.Total.AEntero(TModoRedondeo::MitadAlejandoseDeCero));
    // With id 0, point of sale "0000", total 0.4 and the rest blank, the joined text is all zeros
    // and the answer is false; a total of 0.6 adds a "1" and makes it true.
    return quedaAlgoSinCeros(QString::number(comp.IdComprobante) + comp.NroPtoVta
        + comp.NroComprobante + comp.CodigoEmpresa + comp.NombreEmpresa
        + QString::number(comp.TipoComprobante) + QString::number(comp.IdEmpresa) + total);
}

bool HayComprobantesImpagosCargados(const TAComprobantesImpagos &impagos)
{
    return std::any_of(impagos.begin(), impagos.end(),
        [](const TRComprobanteImpago &i) { return ComprobanteTieneDatos(i.C); });
}

bool EsRegistroDetalleCargado(const TRCompDetalle &detalle)
{
    // Its voucher, point of sale, type, company and description written out with every "0"
    // removed leave something; a number's text keeps a digit or its sign exactly when it is not
    // 0. Checked without building the text: a voucher's 128 lines are asked several times.
    const auto algoSinCeros = [](QStringView texto) {
        return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c != u'0'; });
    };
    // Quantities and prices do not count: a line with only a price set is still blank.
    return detalle.IdComprobante != 0 || detalle.TipoComprobante != 0 || detalle.IdEmpresa != 0
        || algoSinCeros(detalle.NroPtoVta) || algoSinCeros(detalle.DescripcionArticulo);
}

bool HayRenglonesCargados(const TARCompDetalle &detalles)
{
    return std::any_of(detalles.begin(), detalles.end(), EsRegistroDetalleCargado);
}

char GetLetraTipoComprobanteDef(quint8 tipo, char defecto)
{
    using namespace TipoCmp;
    // ReciboX is the one type with an X, and M has no receipt; a type absent from this table falls
    // through to the caller's default.
    static constexpr std::pair<SetOfByte, char> letras[] = {
        { { FacturaA, NotaDebitoA, NotaCreditoA, ReciboA }, 'A' },
        { { FacturaB, NotaDebitoB, NotaCreditoB, ReciboB }, 'B' },
        { { FacturaC, NotaDebitoC, NotaCreditoC, ReciboC }, 'C' },
        { { FacturaE, NotaDebitoE, NotaCreditoE, ReciboE }, 'E' },
        { { ReciboX }, 'X' },
        { { FacturaM, NotaDebitoM, NotaCreditoM }, 'M' },
    };
    for (const auto &[tipos, letra] : letras)
        if (tipos.contiene(tipo))
            return letra;
    return defecto;
}

quint8 GetEstadoInicialComprobante(quint8 tipo)
{
    // Later rules override earlier ones.
    quint8 estado = Estados::Activo;
    if (tipo == TipoCmp::Invoice || tipo == TipoCmp::GastoBancario
        || TiposAjustesCtaCte.contiene(tipo) || TiposComisiones.contiene(tipo)
        || TiposNotasDebitoCompra.contiene(tipo) || TiposNotasDebito.contiene(tipo)
        || TiposFacturas.contiene(tipo) || TiposFacturasCompra.contiene(tipo))
        estado = Estados::Impago;
    if (TiposNotasCredito.contiene(tipo))
        estado = Estados::Pago;
    // These are separate tests, not an else chain: a type in both TiposFacturas and TiposCobros
    // would leave the first rule as Impago and end here as Pago.
    if (TiposCobros.contiene(tipo) || TiposPagos.contiene(tipo))
        estado = Estados::Pago;
    if (TiposRemitos.contiene(tipo) || tipo == TipoCmp::NotaPedido || tipo == TipoCmp::OrdenCompra
        || tipo == TipoCmp::Presupuesto || tipo == TipoCmp::PresupuestoCompra)
        estado = Estados::NoFacturado;
    if (tipo == TipoCmp::OrdenTrabajo)
        estado = Estados::Pendiente;
    // Activo is still the value here only when no rule above matched the type.
    return estado;
}
