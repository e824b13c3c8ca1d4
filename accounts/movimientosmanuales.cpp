/*
 * Posts debits, credits and transfers to current accounts as internal vouchers. Every path ends in
 * escribir, which fills one voucher and relies on its caller having opened a unit with
 * EjecutarEnUnidadLeida. What must stand or fall together, such as the months of a series or both
 * sides of a transfer, is therefore written inside a single unit.
 */
#include "accounts/movimientosmanuales.h"

#include "accounts/comprobanteinterno.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "vouchers/afectaciones.h"
#include "vouchers/divisassucursal.h"

namespace {

// A missing or blank currency counts as 'P', so two companies, one with 'P' and one with none,
// compare as having the same currency.
QChar letra(QChar divisa)
{
    return divisa.isNull() || divisa == QLatin1Char(' ') ? QLatin1Char('P') : divisa;
}

// One voucher of the type for the company inside the caller's unit.
TRComprobante escribir(const TREmpresa &e, quint8 tipo, const QString &concepto,
    const TImporte &importe, TDateTime fecha, const TImporte &cotizacion)
{
    // The balance starts equal to the total, which leaves the voucher fully open. A zero rate
    // means "not given" and leaves the voucher's CotizacionDivisa untouched.
    return GrabarComprobanteInterno(e, tipo, fecha, [&](TRComprobante &c) {
        c.Concepto = concepto.left(80);
        c.Total = importe;
        c.Saldo = importe;
        c.Hora = fecha;
        c.Divisa = char(letra(e.Divisa).toLatin1());
        if (!cotizacion.EsCero())
            c.CotizacionDivisa = cotizacion;
    });
}

const QString &errorMovimiento()
{
    static const QString texto
        = QStringLiteral("No se grabó el movimiento de cuenta corriente; no se guardó nada.");
    return texto;
}

} // namespace

quint8 TipoMovimientoManual(TMovimientoManual tipo)
{
    return tipo == TMovimientoManual::Debito ? TipoCmp::DebitoCtaCte : TipoCmp::CreditoCtaCte;
}

bool GrabarDebitoCredito(const TREmpresa &e, const TRMovimientoManual &mov, TRComprobante &comp)
{
    return EjecutarEnUnidadLeida(
        [&] {
            comp = escribir(
                e, TipoMovimientoManual(mov.Tipo), mov.Concepto, mov.Importe, mov.Fecha, {});
        },
        errorMovimiento());
}

bool GrabarDebitoCreditoMensual(const TREmpresa &e, const TRMovimientoManual &mov, int meses)
{
    // A negative count is treated like 0: nothing is written and the result is still true.
    if (meses <= 0)
        return true;
    return EjecutarEnUnidadLeida(
        [&] {
            TDateTime fecha = mov.Fecha;
            for (int i = 0; i < meses; ++i) {
                escribir(e, TipoMovimientoManual(mov.Tipo), mov.Concepto, mov.Importe, fecha, {});
                // Each date is derived from the previous one, not from the first, so the order of
                // the loop matters.
                fecha = SumarUnMes(fecha);
            }
        },
        errorMovimiento());
}

TImporte ImporteDestinoMovimiento(QChar desde, QChar hacia, const TImporte &importe)
{
    if (letra(desde) == letra(hacia))
        return importe;
    // With the origin's currency worth 1000 and the destination's worth 1, an amount of 100
    // becomes 100000.
    return ImporteXCociente(importe, GetValorDivisa(letra(desde)), GetValorDivisa(letra(hacia)));
}

bool GrabarMovimientoEntreCtas(const TREmpresa &desde, const TREmpresa &hacia,
    const QString &concepto, const TImporte &importe, TDateTime fecha)
{
    const TImporte valorDesde = GetValorDivisa(letra(desde.Divisa));
    const TImporte valorHacia = GetValorDivisa(letra(hacia.Divisa));
    if (valorHacia.EsCero()) {
        // Converting into a currency worth nothing would debit the destination 0.
        MsjError(QStringLiteral("La divisa de %1 (%2) no tiene valor: no se puede convertir el "
                                "importe. No se grabó el movimiento.")
                     .arg(hacia.Nombre, QString(letra(hacia.Divisa))));
        return false;
    }
    const TImporte importeHacia = ImporteDestinoMovimiento(desde.Divisa, hacia.Divisa, importe);
    return EjecutarEnUnidadLeida(
        [&] {
            const TRComprobante credito
                = escribir(desde, TipoCmp::CreditoCtaCte, concepto, importe, fecha, valorDesde);
            const TRComprobante debito
                = escribir(hacia, TipoCmp::DebitoCtaCte, concepto, importeHacia, fecha, valorHacia);
            // The debit is related to the credit for the converted amount, in the destination's
            // currency. Throwing is what makes a failed relation fail the whole unit; just
            // returning would leave both vouchers stored without a link.
            if (!InsertarComprobanteAfectado(debito.IdComprobante, 0, credito.IdComprobante,
                    TImporte(), importeHacia, TImporte(), debito.Estado))
                throw EKzError(QStringLiteral("No se pudo relacionar el movimiento."));
        },
        errorMovimiento());
}
