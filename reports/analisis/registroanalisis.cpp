/*
 * Ties the menu action names of the voucher analyses to the functions that run them. The
 * registration only hands lambdas to FijarComandoMenu; the dialogs and queries belong to the
 * functions those lambdas call. The names are plain strings, so a misspelt one still compiles.
 */
#include "reports/analisis/registroanalisis.h"

#include "reports/analisis/conformacion.h"
#include "reports/analisis/cuadroresultado.h"
#include "reports/analisis/listadoscomprobantes.h"
#include "reports/analisis/totalesvendedores.h"
#include "reports/analisis/verificador.h"
#include "session/comandosmenu.h"

void RegistrarAnalisis()
{
    FijarComandoMenu(QStringLiteral("ActCompImpConCostos"), [] { ImprimirFacturadoConCosto(); });
    FijarComandoMenu(QStringLiteral("ActCompImpVencimientos"), [] { ImprimirVencimientos(); });
    FijarComandoMenu(
        QStringLiteral("ActCompImpFactConArt"), [] { ImprimirComprobantesConArticulo(); });
    FijarComandoMenu(QStringLiteral("ActCompPagos"), [] { ImprimirComprobantesPagos(); });
    FijarComandoMenu(
        QStringLiteral("ActCompPagosXVendedor"), [] { ImprimirComprobantesPagosPorVendedor(); });
    FijarComandoMenu(QStringLiteral("ActTAdminVerificaComprobantes"),
        [] { ImprimirVerificacionComprobantes(); });
    FijarComandoMenu(
        QStringLiteral("ActExtrasCuadroDeResultado"), [] { MostrarCuadroResultado(); });
    // One function serves four commands. The first flag picks sellers (true) or collectors
    // (false); the second goes straight to the report (true) or opens the grid screen (false).
    FijarComandoMenu(QStringLiteral("ActVendedoresTotalesPorVendedor"),
        [] { MostrarTotalesVendedoresCobradores(true, false); });
    FijarComandoMenu(QStringLiteral("ActVendedoresTotalesPorVendedorRpt"),
        [] { MostrarTotalesVendedoresCobradores(true, true); });
    FijarComandoMenu(QStringLiteral("ActCobradoresTotalesPorCobrador"),
        [] { MostrarTotalesVendedoresCobradores(false, false); });
    FijarComandoMenu(QStringLiteral("ActCobradoresTotalesPorCobradorRpt"),
        [] { MostrarTotalesVendedoresCobradores(false, true); });
    FijarComandoMenu(
        QStringLiteral("ActCompConConformacion"), [] { ImprimirComprobantesConformacion(); });
}
