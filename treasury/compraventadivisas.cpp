/*
 * Records an exchange of foreign currency against the branch's local cash as two cash vouchers,
 * one for the money that leaves and one for the money that comes in. GrabarCompraVentaDivisa
 * checks the operation, describes both halves as TMitad values and passes each to grabarMitad
 * inside one unit of work. A half that cannot be stored throws, so neither voucher remains without
 * its counterpart.
 */
#include "treasury/compraventadivisas.h"

#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "session/usuarios.h"
#include "treasury/caja.h"
#include "treasury/divisas.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

namespace {

// One side of the exchange, complete enough for grabarMitad to store it without knowing whether
// the operation is a purchase or a sale.
struct TMitad
{
    // CajaRetiro or CajaAporte; it also decides the sign of the cash rows.
    quint8 tipo;
    QChar divisa;
    TImporte cotizacion;
    TImporte importe; // unsigned
    QString rubro; // of the Caja row
    QString texto;
};

// Must run inside the caller's unit, because it reports failure by throwing and undoes nothing
// itself. The order is number, header, log entry, Caja row, CajaDet row.
TRComprobante grabarMitad(const TRCompraVentaDivisa &op, const TMitad &m)
{
    TRComprobante comp;
    // The dates are set before the numerator receives the record and again after it, so the
    // voucher carries the operation's date whatever that call leaves there.
    comp.Fecha = comp.FechaRecibido = op.Fecha;
    if (!ObtenerProximoNumero(TREmpresa(), m.tipo, comp))
        throw EKzError(QStringLiteral("Operación Cancelada."));
    // Cut once and shared by the voucher's name, the Caja detail and the CajaDet concept, so the
    // three agree. A long text loses its end, which is where the rate stands.
    const QString texto = m.texto.left(40);
    comp.Fecha = comp.FechaPago = comp.FechaRecibido = op.Fecha;
    comp.Hora = op.Hora;
    comp.Usuario = comp.Responsable = NombreUsuarioActual().left(20);
    comp.NombreEmpresa = texto;
    comp.SubTotal = comp.Total = m.importe;
    comp.Divisa = char(m.divisa.toLatin1());
    comp.CotizacionDivisa = m.cotizacion;
    // The header goes first because the log entry and both cash rows are built from the record
    // with this id. An id of 0 leaves nothing to attach them to, hence the throw.
    comp.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, comp);
    if (comp.IdComprobante == 0)
        throw EKzError(QStringLiteral("El servidor no dio el número interno del comprobante."));
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
        comp.IdComprobante, comp.Estado);
    // The voucher keeps a positive total and only the cash rows carry the sign: a withdrawal of
    // 100 has Total 100 and rows of -100.
    const TImporte firmado = m.tipo == TipoCmp::CajaRetiro ? -m.importe : m.importe;
    TRCaja caja;
    ArmarRegistroCaja(comp, QStringLiteral("B"), caja);
    // Assigned after ArmarRegistroCaja so that these values win over the ones it took from the
    // voucher.
    caja.Detalle = texto;
    caja.Divisa = m.divisa;
    caja.Cotizacion = m.cotizacion;
    caja.Importe = firmado;
    caja.Rubro = m.rubro;
    caja.ModoPago = QStringLiteral("C");
    InsertarCaja(caja);
    TRCajaDet det;
    ArmarRegistroCajaDet(comp, QStringLiteral("B"), det);
    det.Importe = firmado;
    det.Concepto = texto;
    InsertarCajaDet(det);
    return comp;
}

} // namespace

// For example, 3 units at 1.333 give 3.999, stored as 4.00.
TImporte TotalCompraVentaDivisa(const TImporte &cantidad, const TImporte &cotizacion)
{
    return importes::Redondear2(cantidad.Por(cotizacion, importes::ModoCalculo));
}

bool GrabarCompraVentaDivisa(
    const TRCompraVentaDivisa &op, TRComprobante *retiro, TRComprobante *aporte)
{
    const QChar local = GetMonedaSucursal();
    if (op.Divisa == local) {
        MsjError(QStringLiteral("No se puede Comprar/Vender la Divisa Base del Sistema"));
        return false;
    }
    if (op.Divisa.isNull()) {
        MsjError(QStringLiteral("Elija la divisa."));
        return false;
    }
    if (op.Cantidad <= TImporte() || op.Cotizacion <= TImporte()) {
        MsjError(QStringLiteral("La cantidad y la cotización deben ser mayores que 0."));
        return false;
    }
    const QString mascara = GetMascaraImporte();
    const QString nombre = GetNombreDivisa(op.Divisa);
    const QString cantidad = FormatearNumero(mascara, op.Cantidad);
    const QString cotiz = QStringLiteral(" Cotiz:") + FormatearNumero(mascara, op.Cotizacion);
    const TImporte total = TotalCompraVentaDivisa(op.Cantidad, op.Cotizacion);
    const TImporte valorLocal = GetValorDivisa(local);
    TMitad sale, entra;
    if (op.Compra) {
        // Buying 100 units at 1200 withdraws 120000 of local money at the local currency's own
        // value and contributes 100 of the foreign one at the typed rate.
        sale = { TipoCmp::CajaRetiro, local, valorLocal, total, QStringLiteral("R"),
            QStringLiteral("Ret. ") + GetNombreAbrDivisa(local) + QStringLiteral(" por CprDiv ")
                + nombre + QLatin1Char(' ') + cantidad + cotiz };
        entra = { TipoCmp::CajaAporte, op.Divisa, op.Cotizacion, op.Cantidad, QStringLiteral("S"),
            QStringLiteral("Compra Divisa ") + nombre + QLatin1Char(' ') + cantidad + cotiz };
    } else {
        // The mirror case: selling 100 units at 1200 withdraws the 100 foreign units and
        // contributes 120000 of local money.
        sale = { TipoCmp::CajaRetiro, op.Divisa, op.Cotizacion, op.Cantidad, QStringLiteral("K"),
            QStringLiteral("Ret. ") + nombre + QStringLiteral(" por VtaDiv ") + cantidad + cotiz };
        entra = { TipoCmp::CajaAporte, local, valorLocal, total, QStringLiteral("A"),
            QStringLiteral("Venta Divisa ") + nombre + QLatin1Char(' ') + cantidad + cotiz };
    }
    TRComprobante r, a;
    if (!EjecutarEnUnidadLeida(
            [&] {
                // The withdrawal goes first in purchases and sales alike, so concurrent operations
                // ask for the two numerators in the same order.
                r = grabarMitad(op, sale);
                a = grabarMitad(op, entra);
            },
            QStringLiteral("Operación Cancelada.")))
        return false;
    // The caller's records are filled only after the unit has succeeded; on failure they keep
    // their former contents.
    if (retiro)
        *retiro = r;
    if (aporte)
        *aporte = a;
    return true;
}
