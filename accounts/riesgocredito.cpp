/*
 * Measures how much of a company's current-account limit is in use and whether one more operation
 * fits. The check loads the company, takes its limit or the branch's, then adds balance, cheques,
 * unbilled delivery notes and the converted operation. Cheque totals come through hooks that yield
 * zero until the treasury provides them, so it must register first.
 */
#include "accounts/riesgocredito.h"

#include "accounts/saldosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

constexpr quint8 kRemitoNoFacturado = 8;

QChar letra(QChar divisa)
{
    // A null or blank currency counts as P, so the two compare equal and neither reaches the rate
    // lookup.
    return divisa.isNull() || divisa == QLatin1Char(' ') ? QLatin1Char('P') : divisa;
}

TImporte limiteSucursal()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT LimiteCtaCte FROM Sucursales"),
                           QStringLiteral("WHERE (Id_Sucursal = :suc)") },
        QStringLiteral("suc"), GetIdSucursal());
    // Without a branch row the limit is zero, so only a negative total, a net credit, passes the
    // check.
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "LimiteCtaCte");
}

} // namespace

TServiciosRiesgoCredito &ServiciosRiesgoCredito()
{
    static TServiciosRiesgoCredito s;
    return s;
}

TImporte GetTotalRemitosNoFacturados(qint64 idEmpresa)
{
    // Every delivery-note type, not only the first of a grouped sum.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT SUM(Total) AS Total FROM Facturas"),
            QStringLiteral("WHERE (TipoComprobante IN (%1))").arg(ConjuntoATexto(TiposRemitos)),
            QStringLiteral("  AND (Estado = %1)").arg(kRemitoNoFacturado),
            QStringLiteral("  AND (Id_Empresa = :emp)"),
            QStringLiteral("  AND ") + ArmaFiltroSistema(0x01) },
        QStringLiteral("emp"), idEmpresa);
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Total");
}

bool VerificarLimiteCredito(
    qint32 idEmpresa, QChar divisa, TRRiesgoCredito &riesgo, const TImporte &importe)
{
    riesgo = TRRiesgoCredito();
    TREmpresa e;
    if (idEmpresa == 0 || !EmpresaTieneCtaCte(idEmpresa) || !CargarEmpresa(EmpOrdXId, idEmpresa, e))
        return false;
    riesgo.IdEmpresa = idEmpresa;
    // A company limit of zero or less means none of its own, not no credit: the branch's applies.
    riesgo.LimiteCtaCte = e.LimiteCtaCte > TImporte() ? e.LimiteCtaCte : limiteSucursal();
    riesgo.SaldoCtaCte = GetSaldoEmpresa(idEmpresa);
    // A part whose branch option is off stays at the zero set by the reset.
    if (OpcionSucursal("ChequearLimiteCtaCteCChqCartera"))
        riesgo.ChequesEnCartera = ServiciosRiesgoCredito().GetTotalChequesEnCartera(idEmpresa);
    if (OpcionSucursal("ChequearLimiteCtaCteCChqEntregado"))
        riesgo.ChequesEntregados
            = ServiciosRiesgoCredito().GetTotalChequesEntregadosAFuturo(idEmpresa);
    if (OpcionSucursal("ChequearLimiteCtaCteCRemitosNF"))
        riesgo.RemitosNoFacturados = GetTotalRemitosNoFacturados(idEmpresa);
    riesgo.ImporteOperacion = letra(divisa) == letra(e.Divisa)
        ? importe
        : ImporteXCociente(importe, GetValorDivisa(letra(divisa)), GetValorDivisa(letra(e.Divisa)));
    const TImporte usado = riesgo.SaldoCtaCte + riesgo.ChequesEnCartera + riesgo.ChequesEntregados
        + riesgo.RemitosNoFacturados + riesgo.ImporteOperacion;
    // Already net of this operation: limit 1000, balance 700 and operation 300 leave 0, and the
    // strict comparison below refuses it with the record still filled.
    riesgo.CreditoDisponible = riesgo.LimiteCtaCte - usado;
    return usado < riesgo.LimiteCtaCte;
}
