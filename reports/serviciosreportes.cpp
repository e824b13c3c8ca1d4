/*
 * Ties the reports to the rest of the program by registration. Most calls bind a menu command name
 * to a small lambda that runs one printing function, and three others supply services that the
 * session, voucher and invoicing modules declare. The reports themselves run when a command or
 * service is invoked, so registration has to come before their first use.
 */
#include "reports/serviciosreportes.h"

#include "foundation/marcosredondeados.h"
#include "invoicing/pasosgrabacion.h"
#include "reports/articulos/articulosrpt.h"
#include "reports/articulos/rankingempresas.h"
#include "reports/comprobantesrpt.h"
#include "reports/impagosrpt.h"
#include "reports/tablero/frmdashboardppal.h"
#include "session/comandosmenu.h"
#include "session/serviciosprincipal.h"
#include "vouchers/comprobantesmuestra.h"

void RegistrarServiciosReportes()
{
    // Takes effect during registration itself, unlike the lambdas below, which wait for a command
    // or a service call.
    InstalarMarcosRedondeados();
    ServiciosPrincipal().MostrarDashboard.provide([] { MostrarDashboard(); });
    // This command and the next share one function and differ only in the flag they pass.
    FijarComandoMenu(
        QStringLiteral("ActArticulosImprimeXCod"), [] { ImprimirArticulosDesdeMenu(false); });
    FijarComandoMenu(
        QStringLiteral("ActArticulosImprimeXDesc"), [] { ImprimirArticulosDesdeMenu(true); });
    FijarComandoMenu(
        QStringLiteral("ActArticulosImprimeStockCritico"), [] { ImprimirStockCriticoDesdeMenu(); });
    FijarComandoMenu(QStringLiteral("ActArticulosImprimeValorizado"),
        [] { ImprimirStockValorizadoDesdeMenu(); });
    FijarComandoMenu(
        QStringLiteral("ActEmpresasImprimeRanking"), [] { ImprimirRankingEmpresas(); });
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
    // The company id and the voucher types go straight on to the report; the lambda captures
    // nothing and keeps no state between calls.
    ServiciosGrabacionFacturador().ImprimirImpagosDeEmpresa.provide(
        [](qint32 idEmpresa, const SetOfTipoComprobante &tipos) {
            ImprimirImpagosDeEmpresa(idEmpresa, tipos);
        });
}
