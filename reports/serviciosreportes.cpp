#include "reports/serviciosreportes.h"

#include "invoicing/pasosgrabacion.h"
#include "reports/analisis/registroanalisis.h"
#include "reports/comprobantesrpt.h"
#include "reports/graficos/graficos.h"
#include "reports/impagosrpt.h"
#include "session/comandosmenu.h"
#include "vouchers/comprobantesmuestra.h"

void RegistrarServiciosReportes()
{
    FijarComandoMenu(QStringLiteral("ActCompImpCompro"), [] { ImprimirComprobantes(); });
    FijarComandoMenu(QStringLiteral("ActCompImPagos"), [] { ImprimirImpagos(); });
    FijarComandoMenu(QStringLiteral("ActCompImpagosTodosLosVendedores"),
        [] { ImprimirImpagosTodosLosVendedores(); });
    FijarComandoMenu(
        QStringLiteral("ActCompImPagosXVendedor"), [] { ImprimirImpagosPorVendedor(); });
    FijarComandoMenu(
        QStringLiteral("ActCompImPagosXVendedorAuto"), [] { ImprimirImpagosPorVendedorAuto(); });
    FijarComandoMenu(
        QStringLiteral("ActCompImprimeConDetalle"), [] { ImprimirComprobantesConDetalle(); });
    FijarComandoMenu(QStringLiteral("ActCompImPagosXVendedorConDetalle"),
        [] { ImprimirImpagosPorVendedorConDetalle(); });
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds.provide(
        [](const QString &ids) { ImprimirComprobantesPorIds(ids); });
    ServiciosGrabacionFacturador().ImprimirImpagosDeEmpresa.provide(
        [](qint32 idEmpresa, const SetOfTipoComprobante &tipos) {
            ImprimirImpagosDeEmpresa(idEmpresa, tipos);
        });
    RegistrarAnalisis();
    RegistrarGraficos();
}
