#include "fiscal/vepalta.h"

#include "companies/dtmodempresas.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/servicioscobro.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

bool GrabarVEP(const TREmpresa &organismo, TDateTime fechaHora, const QString &concepto,
    const TImporte &importe, TRComprobante &comp, const QString &marca)
{
    LimpiarRegistroComprobante(comp);
    comp.Fecha = fechaHora;
    PrepararComprobanteNuevo(organismo, TipoCmp::VEP, comp);
    comp.Fecha = fechaHora;
    comp.Hora = fechaHora;
    comp.Concepto = concepto.left(80);
    comp.Divisa = organismo.Divisa.isNull() || organismo.Divisa == QLatin1Char(' ')
        ? 'P'
        : organismo.Divisa.toLatin1();
    // A VEP in another currency carries that currency's value, not the local one's.
    if (comp.Divisa != 'P')
        comp.CotizacionDivisa = GetValorDivisa(QChar(QLatin1Char(comp.Divisa)));
    comp.Total = importe;
    comp.Saldo = importe;
    comp.Estado = Estados::Impago;
    // The entry reads the organism's currency and its value; under the numbering's table locks
    // those tables must be held as well.
    const QString tablas = QStringLiteral("CCEmpre WRITE, ") + TablaEmpresas()
        + QStringLiteral(" READ, Divisas READ");
    return InsertarComprobanteNumeradoMarcado(
        comp, marca,
        [](const TRComprobante &c) { return ServiciosCobroComprobante().InsertarCtaCte(c); },
        tablas);
}
