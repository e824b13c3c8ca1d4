/*
 * Ties each menu action name to the routine that runs its report or opens its window. The table is
 * walked once and every pair is handed to FijarComandoMenu, so adding a command means adding a
 * row. No report runs while this is done; the routines ask their own questions when they are
 * called.
 */
#include "reports/movimientos/registromovimientos.h"

#include "reports/empresas/empresasrpt.h"
#include "reports/movimientos/articulosrpt.h"
#include "reports/movimientos/frmcompraventa.h"
#include "reports/movimientos/movimientosarticulos.h"
#include "reports/movimientos/movimientosempresas.h"
#include "reports/movimientos/pedidosrpt.h"
#include "reports/movimientos/preciosmodificados.h"
#include "reports/movimientos/totalesmovimientos.h"
#include "session/comandosmenu.h"

void RegistrarReportesMovimientos()
{
    // The second member is a plain function pointer, so calls that need arguments are wrapped in
    // lambdas; these must capture nothing, or they would not convert. The arguments tell similar
    // entries apart: the same two order routines serve kind 6, customer orders, and kind 10,
    // purchase orders.
    const std::pair<const char *, void (*)()> comandos[] = {
        { "ActArticulosMoviAEmpresa", ImprimirMovimientosDeEmpresa },
        { "ActArticulosMoviDeArticulo", ImprimirMovimientosDeArticulo },
        { "ActArticulosMoviComprados", ImprimirMovimientosComprados },
        { "ActArticulosMoviAProvee", ImprimirMovimientosCompradosAProveedor },
        { "ActArticulosMoviPorVendedor", ImprimirMovimientosPorVendedor },
        { "ActArticulosMoviDeTodosDet", ImprimirMovimientosTodosDetallado },
        { "ActArticulosMoviPorEmpresas", ImprimirMovimientosPorEmpresas },
        { "ActArticulosMoviConComisiones", ImprimirMovimientosConComisiones },
        { "ActPedidosInfPedidosDeEmp", [] { ImprimirPedidosDeEmpresa(6); } },
        { "ActPedidosInfPedidoDeArt", [] { ImprimirPedidosDeArticulo(6); } },
        { "ActPedidosInfOrdCompAEmp", [] { ImprimirPedidosDeEmpresa(10); } },
        { "ActPedidosInfOrdCmpDeArt", [] { ImprimirPedidosDeArticulo(10); } },
        { "ActArticulosMoviTtlesMensuales", ImprimirMovimientosTotalesMensuales },
        { "ActExtrasArtTtlesXRubro", ImprimirTotalesPorRubro },
        { "ActArticulosMoviTtlesAnuales", ImprimirMovimientosTotalesAnuales },
        { "ActArticulosMoviDeTodos", ImprimirMovimientosTodos },
        { "ActArticulosImprimeArtConInsumos", ImprimirArticulosConInsumos },
        { "ActArticulosSinMov", ImprimirArticulosSinMovimientos },
        { "ActArticulosImprimePreciosModif", [] { ImprimirPreciosModificados(true); } },
        { "ActArticuloMuestraCompraVenta", [] { MostrarMovCompraVenta(); } },
        { "ActEmpresasImprimeXCod", [] { ImprimirEmpresas(false, false); } },
        { "ActEmpresasImprimeXNom", [] { ImprimirEmpresas(true, false); } },
        { "ActVendedoresEmpresasDeVendedor", [] { ImprimirEmpresas(true, true); } },
        { "ActEmpresasImprimeCompraVenta", MostrarEmpresasCompraVenta },
        { "ActEmpresasVerifCUIT", VerificarCUITEmpresas },
        { "ActEtiquetasEmpresas", MostrarEtiquetasEmpresas },
    };
    // The names are string literals and the routines hold no state, so both outlive this local
    // table.
    for (const auto &[accion, rutina] : comandos)
        FijarComandoMenu(QLatin1String(accion), rutina);
}
