/*
 * Small decisions over the arguments they receive: none of these functions keeps state or depends
 * on another having run first, so the order of calls is free.
 */
#include "invoicing/reglasiniciocomprobante.h"

#include "foundation/kzstring.h"
#include "foundation/tiposcomprobantenombres.h"

bool FaltaCUITParaIniciar(int codCondIVA, const QString &cuit)
{
    return codCondIVA != 1 && cuit.trimmed().isEmpty();
}

QString MensajeFaltaCUIT()
{
    return QStringLiteral("Debe asignar CUIT a la empresa.");
}

TImporte ComisionVendedorComprobante(
    TFacturador modo, const TImporte &porcVendedor, const TImporte &porcCliente)
{
    if (modo == TFacturador::TFNDebChequesRech || modo == TFacturador::TFNDebCompraChequesRech)
        return {};
    // A customer rate of 0 counts as not set: customer 0 and seller 3 give 3, customer 2 and
    // seller 3 give 2.
    return porcCliente.EsCero() ? porcVendedor : porcCliente;
}

std::optional<TImporte> LimiteMaximoFacturacion(const QString &valorPermiso)
{
    const QString t = valorPermiso.trimmed();
    return TImporte::ParseUsuario(t.isEmpty() ? QStringLiteral("0") : t);
}

QString MensajeErrorLimiteMaximo()
{
    return QStringLiteral("Error al obtener valor de permiso PerLimiteMaxAlFacturar");
}

QString NumeroPropuestoCompra(int tipo, const QDate &hoy)
{
    return tipo == TipoCmp::PresupuestoCompra ? hoy.toString(QStringLiteral("yyMMdd")) : QString();
}

QString NumeroCompraNormalizado(const QString &numero)
{
    // Trimmed first, since a leading space would shield the zeros: " 00123" becomes "123".
    return QuitarCaracteresIniciales(QLatin1Char('0'), numero.trimmed());
}
