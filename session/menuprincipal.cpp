// The table of the main window's menu. Entries without a command run the routine that a higher
// subsystem registers under their name (or tell the user it is not there yet).

#include "session/menuprincipal.h"

#include "session/comandosprincipal.h"

#include <deque>
#include <string>
#include <utility>

namespace {

using T = TTipoEntrada;
namespace C = ComandosPrincipal;

// A row of the table: an entry, and under a sub-menu the rows it holds. An entry's place is the
// names of the sub-menus it stands under, so the rows never spell it.
struct TFila
{
    // What the row contributes to the finished table. The entry is copied pointer by pointer and
    // outlives the tree of rows, so its texts must outlive the tree too. The rows in armar pass
    // string literals, which do; the c_str of a local string would dangle. The place in this entry
    // stays empty, because Aplanar fills it in the copy.
    TEntradaMenu entrada;
    std::vector<TFila> filas;
};

// Sub-menu row. `nombre` is more than a label: Aplanar joins it into the path of the rows below,
// and the code that makes the action captions splits that path at '/' and looks each part up by
// name. It must therefore be non-empty, hold no '/', and differ from the names of the other
// sub-menus. Several sub-menus are captioned "Informes", but they are named Informes1, Informes2,
// Imprime1 and so on. If two shared a name, the later caption would replace the earlier one in
// that lookup, and actions under the first would show the wrong path.
TFila S(const char *nombre, const char *leyenda, std::vector<TFila> filas)
{
    return { { T::SubMenu, nombre, leyenda, "" }, std::move(filas) };
}

TFila A(const char *nombre, const char *leyenda, TComandoPrincipal cmd = nullptr)
{
    return { { T::Accion, nombre, leyenda, "", "", "", cmd }, {} };
}

// A bar item with its own command, following `accion` (empty: its own visibility rule).
TFila I(
    const char *nombre, const char *leyenda, const char *accion, TComandoPrincipal cmd = nullptr)
{
    // `accion` takes the position that A leaves empty. With "ActUsaDepositos" the item
    // dxBarBtnABMDepositos is tied to that action, and its path is then shown in brackets behind
    // the action's caption. With "", as for dxBarLrgBtnArtsReemplazos, no action lists it. The
    // text is not checked against the A rows: a misspelt name compiles, and the item is simply
    // missing from the caption of the action it was meant to follow. The item's own name gets no
    // record in LeyendasAcciones.
    return { { T::Item, nombre, leyenda, "", "", accion, cmd }, {} };
}

// A second place of an action, with the caption it has there.
TFila O(const char *accion, const char *leyenda)
{
    // The name is empty, so the row is identified by `accion`, which needs an A row elsewhere to
    // have a caption of its own. ActArticulosMoviConComisiones, for example, reads "Con
    // Comisione&s" under Artículos and "Artículos con Comisione&s" here under the vendors'
    // reports. The captions for granting skip this kind of row, so they use the first text and not
    // the second. The command is null: this place carries none of its own, and a command belongs
    // on the A row.
    return { { T::OtroLugar, "", leyenda, "", "", accion, nullptr }, {} };
}

// The row reached by a key sequence too.
TFila ConAtajo(TFila fila, const char *atajo)
{
    // Stores the pointer, not the text, so the sequence must be a literal or live as long as the
    // table. Any row can be wrapped, since the kind is not looked at:
    // ConAtajo(A("ActUsaDashboard", ...), "F12") stays an action row with its name, caption and
    // command. The value survives flattening because Aplanar copies the whole entry and then
    // replaces nothing but the place.
    fila.entrada.atajo = atajo;
    // `fila` is a by-value parameter, so the change touches this function's own row and the return
    // moves it out together with the rows it may hold. Callers must use the result; calling this
    // on a named row and ignoring what it returns has no effect.
    return fila;
}

// The rows in display order, each sub-menu before its own; `rutas` keeps the places' text alive.
void Aplanar(const std::vector<TFila> &filas, const std::string &ruta,
    std::deque<std::string> &rutas, std::vector<TEntradaMenu> &m)
{
    // One stored path per call, shared by all the rows of this list. The copy is needed because
    // `ruta` can be a temporary of the calling expression, gone when the recursion returns. The
    // container is a deque because adding at its end leaves existing elements where they are. A
    // vector would move its strings when it grows, and a short text such as "MMDatos", which
    // libraries commonly keep inside the string object, would leave the pointers already handed
    // out dangling. For the same reason no stored path may be changed or erased later.
    const char *lugar = rutas.emplace_back(ruta).c_str();
    // Goes depth first. MMDatos becomes entry 0 and its twelve rows entries 1 to 12, MMEmpresas
    // follows as entry 13, its first two actions as 14 and 15, the sub-menu MMEmpresaImprime as 16
    // and that sub-menu's first report as 17. A reader going through the list from the front has
    // therefore met a sub-menu before the first row that names it in its path, and can build the
    // menu in one pass.
    for (const TFila &f : filas) {
        // Must come before the recursion below, or the rows of a sub-menu would precede it in the
        // list. The copy is needed because the tree is const here and is destroyed when armar
        // ends. Adding to `m` can also move the entries already in it, so no reference into `m`
        // may be held across the recursive call; the code below goes on with `f`, which belongs to
        // the tree.
        m.push_back(f.entrada);
        // Gives the copy its place. In the outermost list this points to an empty text, not to
        // null, so `*e.ruta` can be tested without a null check. An empty place has two meanings,
        // which the type tells apart: on a sub-menu such as MMDatos it is a menu of the bar
        // itself, on an action such as ActUsaProyectos it means that the action has no place in
        // the bar.
        m.back().ruta = lugar;
        // The outermost names start a path without a leading '/', deeper ones are appended.
        // dxBarBtnABMDepositos is reached through "MMArticulos", then "MMArticulos/dxBarSubItem1",
        // and gets "MMArticulos/dxBarSubItem1/dxBarSubItem8", which the caption code turns into
        // "Artículos » Stock » Depósitos » ABM Depósitos". The sub-menu's own entry keeps the
        // shorter path of its parent. A sub-menu without rows still yields its entry and a stored
        // path that no entry uses.
        if (f.entrada.tipo == T::SubMenu)
            Aplanar(
                f.filas, ruta.empty() ? f.entrada.nombre : ruta + '/' + f.entrada.nombre, rutas, m);
    }
}

// Works in two stages: the menu is written as a nested tree, where the braces show what stands
// under what, and then flattened into the list that readers use, where each entry carries its
// place as text. The result can be copied or moved freely, since its entries point to literals and
// to the paths kept in `rutas`, never into the tree or into the list itself.
std::vector<TEntradaMenu> armar()
{
    // The order inside the braces is the order of the finished table. To move an action, move its
    // row: the path and the caption shown for granting follow, while its name stays the same. An
    // action without a place in the bar goes at the end of the outermost list, where its path
    // comes out empty. Names are matched as plain text, so renaming one means changing each row
    // that repeats it: "ActUsaDepositos" stands on two items under Depósitos and on the action row
    // near the end. Captions are read as UTF-8 by the caption code, so the source must stay in
    // that encoding.
    const std::vector<TFila> filas = {
        // ---- Datos
        S("MMDatos", "&Datos",
            {
                A("ActDatosEntidades", "&Entidades", C::DatosEntidades),
                A("ActDatosSucursales", "&Sucursales", C::DatosSucursales),
                A("ActDatosPtosVta", "&Puntos de Venta"),
                A("ActDatosNumeradores", "&Númeradores"),
                A("ActDatosCondGenerales", "Condiciones &Generales", C::CondicionesGenerales),
                A("ActDatosCondFacturacion", "Condiciones de &Facturación",
                    C::CondicionesFacturacion),
                A("ActDatosIVA", "Alícuotas de IVA", C::TasasIVA),
                A("ActDatosAgentePercRet", "Agente de Perc.Ret."),
                A("ActDatosFinanciacion", "Condiciones de Financiación"),
                A("ActDatosCajaOpciones", "&Caja Opciones"),
                A("ActMailABM", "Cuentas E-Mail de sistema"),
                A("ActDatosCambiarEntidadSucursal", "Cambiar Entidad-Sucursal",
                    C::CambiarEntidadSucursal),
            }),
        // ---- Empresas
        S("MMEmpresas", "&Empresas",
            {
                A("ActEmpresasDatos", "&Datos"),
                A("ActEmpresasMuestra", "&Muestra"),
                S("MMEmpresaImprime", "&Informes",
                    {
                        A("ActEmpresasImprimeXCod", "Por &Código"),
                        A("ActEmpresasImprimeXNom", "Por &Nombre"),
                    }),
                S("dxBarSubItemEmpEstadisticos", "Estadísticos",
                    {
                        A("ActEmpresasGraficosporEmpresa", "Gráfico por &Empresa"),
                        A("ActEmpresasImprimeRanking", "Ranking"),
                        A("ActEmpresasImprimeCompraVenta", "Ult.Compra-&Venta"),
                        A("ActArticuloMuestraMovDeEmp", "Movimientos de &Empresa"),
                    }),
                A("ActEmpresasZonasDatos", "Zonas Datos"),
                S("Vendedores1", "Vendedores",
                    {
                        A("ActEmpresasGraficosporVendedor", "Gráfico por &Vendedor"),
                        A("ActVendedoresTotalesPorVendedor", "Totales por Vendedor"),
                        S("Informes3", "Informes",
                            {
                                A("ActVendedoresTotalesPorVendedorRpt", "Totales por Vendedor"),
                                A("ActVendedoresEmpresasDeVendedor", "Empresas del vendedor"),
                                O("ActArticulosMoviPorVendedor", "Operaciones por &Vendedor"),
                                O("ActArticulosMoviConComisiones", "Artículos con Comisione&s"),
                                O("ActCompPagosXVendedor", "Comprobantes Pagos por Vendedor"),
                                O("ActCompImPagosXVendedor", "Comprobantes Impagos por Vendedor"),
                                A("ActEmpCtaCteSaldosAlDebePorVendedor",
                                    "Saldos al Debe Por Vendedor"),
                                A("ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores",
                                    "Saldos al Debe de todos los Vendedores"),
                            }),
                    }),
                S("Cobradores1", "Cobradores",
                    {
                        A("ActCobradoresTotalesPorCobrador", "Totales por Cobrador"),
                        S("Informes4", "Informes",
                            {
                                A("ActCobradoresTotalesPorCobradorRpt", "Totales por Cobrador"),
                            }),
                    }),
                S("MMEmpresasCuentaCorriente", "&Cuenta Corriente",
                    {
                        A("ActEmpCtaCteDebito", "&Débito"),
                        A("ActEmpCtaCteCredito", "&Crédito"),
                        A("ActEmpCtaCteMovimiento", "Mo&vimiento"),
                        A("ActEmpCtaCteDebitoMultiple", "Débito Multiple"),
                        A("ActEmpCtaCteCreditoMultiple", "Crédito Multiple"),
                        A("ActEmpCtaCteDeUnaEmpresaMuestra", "&Muestra Cta Cte"),
                        A("ActEmpCtaCteEmpresasMuestraTodas", "Muestra Ctas.Ctes de todas"),
                        A("ActEmpCtaCteRiesgoFinanciero", "Riesgo &Financiero"),
                        S("MMEmpresasCuentaCorrienteImprime", "&Informes",
                            {
                                A("ActEmpresasCtaCteImprimeDeUnaEmpresa", "de &una Empresa"),
                                A("ActEmpCtaCteImpDeTodas", "de &Todas"),
                                A("ActEmpCtaCteImpSaldosGenerales", "Saldos &Generales"),
                                A("ActEmpCtaCteSaldosAlDebe", "Saldos Al &Debe"),
                                A("ActEmpCtaCteSaldosAlHaber", "Saldos Al &Haber"),
                                A("ActEmpCtaCteVerifSaldoCteCtaVsCompro",
                                    "&Verifica Saldos CtaCte vs Comprobantes"),
                            }),
                    }),
            }),
        // ---- Artículos
        S("MMArticulos", "&Artículos",
            {
                A("ActArticulosDatos", "&Datos"),
                S("dxBarSubItem1", "St&ock",
                    {
                        A("ActFactAltaStock", "Alta Manual de Stock"),
                        A("ActFactBajaStock", "Baja Manual de Stock"),
                        A("ActTiposMovStock", "ABM Movimientos de Stock"),
                        S("dxBarSubItem8", "Depósitos",
                            {
                                I("dxBarBtnABMDepositos", "ABM Depósitos", "ActUsaDepositos"),
                                I("dxBarBtnMovStkDep", "Movimento entre depositos",
                                    "ActUsaDepositos"),
                            }),
                        A("ActInventarios", "Alta de Inventario"),
                        S("dxBarSItmStockInformes", "Informes",
                            {
                                A("ActArticulosImprimeStockCritico", "Stock Crítico"),
                                A("ActArticulosImprimeValorizado", "Stock Valorizado"),
                            }),
                    }),
                S("MMArticulosRubros", "&Rubros",
                    {
                        A("ActArticuloRubrosDatos", "&Datos"),
                        A("ActArticuloConjuntos", "Conjuntos"),
                    }),
                S("Muestra2", "Muestra",
                    {
                        A("ActArticuloMuestraXCod", "Precios por Código"),
                        A("ActArticuloMuestraVentasXComp", "&Ventas Por Comprobante"),
                        A("ActArticuloMuestraComprasXComp", "&Compras Por Comprobante"),
                        A("ActArticuloMuestraMovDeArt", "&Movimientos de Artículo"),
                        A("ActArticuloMuestraCompraVenta", "Compra-Venta"),
                    }),
                S("MMArticulosImprime", "&Informes",
                    {
                        A("ActArticulosImprimeXCod", "por Código"),
                        A("ActArticulosImprimeXDesc", "por &Descripción"),
                        A("ActArticulosImprimeArtConInsumos", "Artículos con insumos"),
                        A("ActArticulosImprimePreciosModif", "Precios Modificados"),
                    }),
                S("dxBarSubItemArtEstadisticos", "Estadísticos",
                    {
                        S("MMArticulosGraficos", "&Gráficos",
                            {
                                A("ActArticulosGraficosCostoPorInsumos", "Costo Por &Insumos"),
                                A("ActArticulosGraficosPorArticulo", "Por &Artículo"),
                                A("ActArticulosGraficosPorRubros", "Por &Rubros"),
                                A("ActArticulosGraficosEvolucionSemanal", "Evolución &Semanal"),
                                A("ActArticulosGraficosPorTotalesDeRubros",
                                    "Por &Totales de Rubros"),
                            }),
                        A("ActArticulosMoviDeTodos", "de &Todos"),
                        A("ActArticulosMoviDeTodosDet", "de Todos &Detallado"),
                        A("ActArticulosMoviAEmpresa", "De &Empresa"),
                        A("ActArticulosMoviDeArticulo", "de &Artículo"),
                        A("ActArticulosMoviPorEmpresas", "Por Empresas"),
                        A("ActArticulosMoviComprados", "&Comprados"),
                        A("ActArticulosMoviAProvee", "Comprados a &Proveedor"),
                        A("ActArticulosMoviPorVendedor", "Operaciones por &Vendedor"),
                        A("ActArticulosMoviConComisiones", "Con Comisione&s"),
                        A("ActArticulosMoviTtlesMensuales", "Totales &Mensuales"),
                        A("ActArticulosMoviTtlesAnuales", "Totales An&uales"),
                        A("ActArticulosSinMov", "Sin Movimientos"),
                    }),
                A("ActUsaProduccion", "Producción"),
                A("ActUsaVehiculos", "Vehículos"),
                S("dxBarSubItem12", "Lotes y Series",
                    {
                        A("ActArticulosUsaLotesSerie", "Consultar Lotes"),
                    }),
                A("ActOrdenTrabajo", "Orden de Trabajo"),
                S("ListasdePrecio1", "Listas de Precios",
                    {
                        A("ActArticulosListasDePreciosDatos", "D&atos"),
                        A("ActArticulosListasDePreciosPorCodigo", "Por &Código"),
                        A("ActArticulosListasDePreciosPorDescripcion", "Por Descripción"),
                        A("ActArticulosListasDePreciosPorOrden", "Por Orden"),
                        A("ActArticulosListasDePreciosEspeciales", "Listas de precios Especiales"),
                    }),
            }),
        // ---- Facturación
        S("Facturacin1", "&Facturación",
            {
                A("ActFactDeArticulos", "de Artículos"),
                A("ActFactDeServicios", "de Servicios"),
                A("ActUsaAbonos", "de Abonos"),
                A("ActFactDebito", "Nota de &Débito"),
                S("NotadeCrbito1", "Nota de &Crédito",
                    {
                        A("ActFactCreditoDeArt", "de Artículos"),
                        A("ActFactCreditoDeServ", "de Servicios"),
                    }),
                A("ActFactRemitos", "Remitos"),
                A("ActFactAgrupadaRemitos", "Facturación agrupada de Remitos"),
                A("ActFactFacturacionRemitos", "Facturación de Remitos"),
                A("ActFactPresup", "Presupuestos"),
                S("Pedidos1", "Pedidos",
                    {
                        A("ActPedidosPedidoVenta", "Generar Pedido"),
                        A("ActPedidosPedidoVentaExpress", "Generar Pedido Express"),
                        S("Informes2", "Informes",
                            {
                                A("ActPedidosInfPedidosDeEmp", "Pedidos de Empresa"),
                                A("ActPedidosInfPedidoDeArt", "Pedidos de Artículo"),
                            }),
                    }),
                A("ActFactExpressPedidosPresup", "Facturación Express de Pedidos"),
                A("ActUsaHojaDeRuta", "Imprimir Hoja de Ruta"),
            }),
        // ---- Comprobantes
        S("Comprobantes1", "Comprobante&s",
            {
                A("ActCompEstado", "&Estado"),
                A("ActCompABMLIva", "&ABM de Comprobantes "),
                A("ActCompMuestra", "Muestra"),
                S("Compras1", "&Compras",
                    {
                        S("OrdenCompra1", "Orden de Compra",
                            {
                                A("ActPedidosOrdenCompra", "Generar &Orden de Compra"),
                                S("Informes1", "Informes",
                                    {
                                        A("ActPedidosInfOrdCompAEmp",
                                            "Ordenes de Compra a Empresa"),
                                        A("ActPedidosInfOrdCmpDeArt",
                                            "Ordenes de Compra de Artículo"),
                                    }),
                            }),
                        A("ActArticulosCompraDeArt", "&Factura de Compra"),
                        A("ActImpDespachoAPlaza", "Despacho a &Plaza"),
                        A("ActArticulosCompraDeServ", "&Factura de Servicios"),
                        A("ActArticulosCompraDeb", "&Débito de Proveedor"),
                        A("ActArticulosCompraCre", "&Crédito de Proveedor"),
                        A("ActPresupuestosCompra", "Presupuesto de Compra"),
                        A("ActRemitosCompra", "Remitos de Compra"),
                        A("ActArticulosCompraVerifCAI", "Verificar CAI Compra"),
                    }),
                A("ActCompGraficoPorComprobantes", "&Gráfico Por Comprobante"),
                A("ActCompFinanciacionABM", "Generar Financiación"),
                A("ActCompWSFE", "Comprobantes Electrónicos"),
                S("Imprime1", "&Informes",
                    {
                        A("ActCompImpCompro", "&Comprobantes"),
                        A("ActCompPagos", "Co&mprobantes Pagos"),
                        A("ActCompPagosXVendedor", "Comprobantes Pagos por Vendedor"),
                        A("ActCompImPagos", "Comprobantes Impagos"),
                        A("ActCompImPagosXVendedor", "Comprobantes Impagos por Vendedor"),
                        A("ActCompImPagosXVendedorAuto",
                            "Comprobantes Impagos por Vendedor Automático"),
                        A("ActCompImPagosXVendedorConDetalle",
                            "Comprobantes Impagos por Vendedor con Detalle"),
                        A("ActCompImpagosTodosLosVendedores",
                            "Comprobantes Impagos de todos los Vendedores"),
                        A("ActCompImprimeConDetalle", "Comprobantes con Detalle"),
                        A("ActCompConConformacion", "Comprobantes c&on Conformación"),
                        A("ActCompImpConCostos", "Facturado con Costos"),
                        A("ActCompImpVencimientos", "&Vencimientos"),
                        A("ActCompImpPercCompras", "&Percepciones en Compras"),
                        A("ActCompImpFactConArt", "&Facturas con Artículo"),
                    }),
                S("LibrosdeIVA1", "&Libros de I.V.A.",
                    {
                        A("ActCompLIVACompra", "Libro I.V.A. Compras"),
                        A("ActCompLIVAVentas", "Libro I.V.A. Ventas"),
                        A("ActCompLIVARecibos", "Libro I.V.A. Recibos"),
                        A("ActCompLIVADefinir", "Definir Formatos"),
                    }),
            }),
        // ---- Caja
        S("Caja1", "&Caja",
            {
                S("Divisas", "&Divisas",
                    {
                        A("ActDivisasDatos", "&Datos Divisas"),
                        A("ActDivisasHistorico", "Divisas &Historico"),
                        A("ActDivisaCompra", "Compra Divisa"),
                        A("ActDivisaVenta", "Venta Divisa"),
                    }),
                A("ActCajaRubros", "&Rubros"),
                A("ActCajaAporteMoneda", "&Aporte a Caja"),
                A("ActCajaAporteDesdeBanco", "&Aporte a Caja con Cheque Propio"),
                A("ActCajaAporteConChequeEnCartera", "&Aporte a Caja con Cheque en Cartera"),
                A("ActCajaRetiroMoneda", "Retiro de Ca&Ja"),
                A("ActCajaCompraExpress", "Compra Express"),
                A("ActCajaCobroEmpresa", "Cobro a Empresa"),
                I("dxBarBtnCobrarConIntereses", "Cobrar con Intereses", "ActUsaProyectos"),
                A("ActCajaPagoEmpresa", "&Pago a Empresa"),
                A("ActCajaMuestra", "&Muestra"),
                A("ActCajaCierre", "C&ierre"),
                A("ActCajaCierreExterno", "Cierre Z Externo"),
                S("Imprime2", "&Informes",
                    {
                        A("ActCajaImpGastosXRubro", "&Gastos por Rubro"),
                        A("ActCajaImpTtlesXRubro", "&Totales por Rubro"),
                        A("ActCajaImpMovimientos", "&Movimientos"),
                        A("ActCajaImpMovimientosSoloEnEfectivo", "Movimientos en &Efectivo"),
                        A("ActCajaImpMovimientosSoloEnChq", "Movimientos en &Cheques"),
                        A("ActCajaCobradoPagadoMuestra", "Muestra Cobrado / Pagado"),
                        A("ActCajaMuestraCierre", "Muestra Cie&rre"),
                        A("ActCajaImpCierreHist", "Cierres &Históricos"),
                    }),
                S("Cheques1", "&Cheques",
                    {
                        A("ActChqDatos", "&Datos"),
                        A("ActChqChequerasDatos", "Chequeras ABM"),
                        A("ActChqEnCartera", "En &Cartera"),
                        A("ActChqNDebitoPorRechazo", "Débito por &rechazo"),
                        A("ActChqNDebitoCompraPorRechazo", "Débito de proveedor por &rechazo"),
                        S("Imprime3", "&Informes",
                            {
                                A("ActChqImpHistorico", "&Histórico"),
                                A("ActChqImpDeEmp", "de &Empresa"),
                                A("ActChqImpAEmp", "a E&mpresa"),
                                A("ActChqImpEnCartera", "En &Cartera"),
                                A("ActChqImpPpiosDiferidosAFuturo", "&Ppios Diferidos a Futuro"),
                                A("ActChqImpPpios", "&Ppios Diferidos"),
                                A("ActChqImpPpiosDiferidosEnPeriodo", "Ppios Diferidos en Periodo"),
                                A("ActChqImpPpiosADebitarseEnPeriodo",
                                    "Ppios. A Debitarse en Periodo"),
                                A("ActChqImpPpiosAntdebitoadosEnPeriodo",
                                    "Ppios Ant. Debitados en Periodo"),
                                A("ActChqImpEnCarteraAFecha", "En Carte&ra a Fecha"),
                                A("ActChqImpRiegoFinanciero", "Riesgo Financiero"),
                            }),
                    }),
            }),
        // ---- Bancos
        S("Bancos1", "&Bancos",
            {
                A("ActBancosEntidades", "Entidades bancarias"),
                A("ActBancosCtaCte", "Ver Cuenta Bancaria"),
                A("ActBancosSaldosGrales", "Saldos Generales"),
                A("ActBancosDeposito", "Deposito"),
                A("ActBancosGasto", "Gasto Bancario"),
                A("ActBancosVtaChq", "Venta de Cheques"),
                A("ActBancosDebito", "Débito Bancario"),
                A("ActBancosCredito", "Crédito Bancario"),
                A("ActBancosChqEmitidos", "Cheques Emitidos"),
                A("ActBancosConciliacion", "Conciliación"),
            }),
        // ---- Impuestos
        S("AplicativosSIAP1", "Impuestos",
            {
                S("IngresosBrutos1", "Ingresos Brutos",
                    {
                        A("ActSiapIBPerEnCompras", "IB Percepciones en Compras"),
                        A("ActSiapIBPerEnVentas", "IB Percepciones en Ventas"),
                        A("ActSiapIBRetEnPagos", "IB Retenciones en Pagos"),
                        A("ActSiapIBRetEnCobros", "IB Retenciones en Cobros"),
                        A("ActIBBSifereWebRetPercSufridas", "SIFERE WEB - Ret.Perc. Sufridas"),
                        S("dxBarSubItem10", "ARBA",
                            {
                                A("ActSiapIBPadronARBA",
                                    "Sincronizar mis Empresas con Padrón ARBA"),
                                A("ActSiapIBPadronARBAImportaArchMensual",
                                    "Importa Archivo Padrón ARBA Mensual"),
                                A("ActIBBArbaNetPercEnVentas", "ARBANet - Exportar Percepciones"),
                                A("ActIBBArbaNetRetEnPagos", "ARBANet - Exportar Retenciones"),
                                A("ActARBACOT", "Generar COT"),
                            }),
                        S("dxBarSubItem11", "AGIP",
                            {
                                A("ActSiapIBPadronAGIP",
                                    "Sincronizar mis Empresas con Padrón AGIP"),
                                A("ActIBBAGIPPercRet_Practicadas",
                                    "ARCIBA - Exportar Perc./Ret. Practicadas"),
                                A("ActIBBAGIPPercRet_Sufridas",
                                    "ARCIBA - Exportar Perc./Ret. Sufridas"),
                            }),
                    }),
                S("IVA1", "I.V.A.",
                    {
                        A("ActSiapIvaPerEnCompras", "IVA Percepciones en Compras"),
                        A("ActSiapIvaRetEnCobros", "IVA Retenciones en Cobros"),
                        A("ActSiapRegInfoComprasVentas",
                            "Regimen de Información de Ventas y Compras RG 3685"),
                        S("CITI1", "C.I.T.I.",
                            {
                                A("ActSiapCitiVentas", "C.I.T.I. Ventas"),
                                A("ActSiapCitiCompras", "C.I.T.I. Compras"),
                            }),
                    }),
                S("Ganancias1", "Ganancias",
                    {
                        A("ActSiapGanRetEnCobros", "Ganancias Retenciones en Cobros"),
                        A("ActSiapGanRetEnPagos", "Exportar Retenciones en Pagos a SICORE"),
                        A("ActSiapGanImpForm799sPagoACuenta",
                            "Ganancias Retenciones Pago a cuenta - Imprimir Form.799/s"),
                        A("ActSiapGanImpRetGanSueldo",
                            "Ganancias Retenciones - Retención por Sueldo"),
                        A("ActSiapGanImpRetGanDevolucion", "Ganancias Retenciones - Devolución"),
                    }),
                S("SUSS1", "S.U.S.S.",
                    {
                        A("ActSiapSussRetEnCobros", "S.U.S.S. Retenciones en Cobros"),
                    }),
                A("ActImpuestosVEP", "Generar VEP"),
            }),
        // ---- Varios
        S("Varios1", "&Varios",
            {
                A("ActVariosUsuarios", "&Usuarios", C::Usuarios),
                A("ActVariosCambiarConexion", "Cambiar Conexión", C::CambiarConexion),
                A("ActVariosDByTablas", "Bases de Datos y Tablas", C::BasesYTablas),
                A("ActVariosLeerCOM", "Leer Puerto COM"),
                S("dxBarSubItem4", "Tareas Administrativas",
                    {
                        S("dxBarSubItem5", "Artículos",
                            {
                                A("ActActualizacionPrecios", "Actualización de Precios"),
                                I("dxBarLrgBtnArtsReemplazos", "Reemplazos", ""),
                                A("ActArticuloCambiaRubro", "Cambiar Rubro de Artículos"),
                                S("dxBarSubItemArtConVariantes", "Artículos con Variantes",
                                    {
                                        I("dxBarLrgBtnArtVarGrupos", "ABM de Variantes", ""),
                                        I("dxBarLrgBtnArtVariantes",
                                            "Crear Articulos con Varientes", ""),
                                    }),
                                A("ActArticuloCambiaCodigo", "Artículos Cambiar Código"),
                                A("ActTAdminCopiarArticulo", "Copiar Artículo"),
                                A("ActArticuloCambiaCosto", "Artículos Cambiar Costo"),
                                A("ActTAdminExportaArticulos", "Exportar Artículos"),
                                A("ActTAdminImportaArticulos", "Importar Artículos"),
                            }),
                        S("dxBarSubItem6", "Empresas",
                            {
                                A("ActTAdminMediosDeCobrosElectronicos",
                                    "Medios de Cobros Electrónicos"),
                                A("ActEmpresasCambiaCodigo", "Empresas Cambiar Código"),
                                A("ActTAdminEmpresasBorraCtaCte",
                                    "Eliminar Cuenta Corriente de Empresa"),
                                A("ActAFIPChkCUIT", "Obtener constancia CUIT"),
                                A("ActEmpresasProcesarMorosos",
                                    "Procesar Empresas Clientes a Morosos"),
                                A("ActAFIPChkCAICompra", "Verificar CAI Compra"),
                                A("ActEmpresasVerifCUIT", "Verifica CUIT de Empresas"),
                                A("ActEtiquetasEmpresas", "Etiquetas - Empresas"),
                                A("ActTAdminExportaEmpresas", "Exportar Empresas"),
                                A("ActTAdminImportaEmpresas", "Importar Empresas"),
                            }),
                        S("dxBarSubItem9", "Comprobantes",
                            {
                                A("ActTAdminComprobantesPeriodoActivo",
                                    "Periodo Activo de Alta de Comprobantes"),
                                A("ActUsaTalonarios", "ABM de Talonarios"),
                                A("ActTAdminVerificaComprobantes", "Verifica Comprobantes"),
                                A("ActTAdminAnularComprobante", "Anular Comprobante"),
                                A("ActTAdminImpresionMasivaDeComprobantes",
                                    "Impresión Masiva de Comprobantes"),
                            }),
                        S("dxBarSubItem7", "Sistema",
                            {
                                A("ActTAdminDirectivasDeVentas", "Directivas de Ventas"),
                                A("ActTAdminABMCodificacion", "Configurar Codificación"),
                                A("ActTAdminBorrarTemps", "Borrar Temporales de Sistema",
                                    C::BorrarTemporales),
                                A("ActTAdminExportaConfigPuesto",
                                    "Exportar Configuración del Puesto",
                                    C::ExportarConfiguracionPuesto),
                                A("ActTAdminBackupsFrms", "Hacer backup de Formularios",
                                    C::BackupFormularios),
                                I("dxBarButton65", "Convertir Version de Formularios",
                                    "ActTAdminBackupsFrms"),
                                I("dxBarBtnExecScriptSQL", "Ejecutar Script SQL", "",
                                    C::EjecutarScriptSQL),
                                I("dxBarBtnModoUpdate", "Activar Modo Update", "", C::ModoUpdate),
                            }),
                    }),
                A("ActGoogleMaps", "Buscar en GoogleMaps"),
                A("ActCalendario", "Calendario"),
                A("ActVariosCalculadora", "Calculadora"),
                A("ActManualSistema", "Manual del Sistema", C::ManualSistema),
                A("ActVariosInfo", "Info y Soporte", C::InfoSoporte),
            }),
        // ---- Extras
        S("Extras1", "E&xtras",
            {
                A("ActExtrasCuadroDeResultado", "Cuadro de Resultado"),
                A("ActExtrasLibroDeIVAComprobantes", "Libro De IVA - Comprobantes"),
                A("ActExtrasArtTtlesXRubro", "Artículos Totales por Rubro"),
                A("ActUsaExpedicion", "Expedición"),
                A("ActUsaRepartos", "Repartos"),
                A("ActUsaContabilidad", "Módulo Contabilidad"),
                A("ActPrestaShop", "PrestaShop"),
                A("ActUsaMedicosTurnos", "Gestión de Turnos"),
                S("dxBarSubItemZelkor", "Zelkor",
                    {
                        I("dxBarLargeBtnZelkorExport", "Exportar Tablas", ""),
                        I("dxBarLargeBtnZelkorImportPedidos", "Pedidos Zelkor", ""),
                    }),
            }),
        // ---- Actions without a place in the menu bar: reached from the navigation panel, a
        // key or a button, or only feature switches that code tests.
        A("ActArticulosMuestra", "&Muestra"),
        A("ActChqImpPpiosAntDiferidosADebEnPeriodo", "Diferidos Ant a Deb"),
        A("ActUsaProyectos", "Proyectos"),
        A("ActUsaDepositos", "Depósitos"),
        A("ActAsistenciaVNC", "Asistencia Remota", C::AsistenciaRemota),
        A("ActArticuloRubrosImprime", "Rubros"),
        A("ActVariosBackup", "Backup"),
        A("ActVariosRestore", "Restore"),
        A("ActSiapIBPadronARBABusquedaManual", "Búsqueda Manual Padrón ARBA"),
        A("ActSiapAplicativos", "Aplicativos"),
        A("ActExtrasCompresorExt", "Compresor"),
        A("ActChqNDebRechazo", "Rechazo de Cheque"),
        A("ActUsaArticulosConVariantes", "Artículos con Variantes"),
        A("ActUsaZelkor", "Zelkor"),
        ConAtajo(A("ActUsaDashboard", "Dashboard", C::Dashboard), "F12"),

    };
    // Static because the returned entries keep pointers into these strings; as a plain local it
    // would be destroyed on return and leave each `ruta` dangling. It is fully constructed before
    // the table in EntradasMenuPrincipal that is being built from it, so at program end it is
    // destroyed after that table. A second call of armar would add its paths behind the first ones
    // and leave the earlier pointers valid, at the cost of storing the same texts twice.
    static std::deque<std::string> rutas;
    // Starts empty and grows while Aplanar runs. Its reallocations do no harm, because neither the
    // entries nor the stored paths point into it.
    std::vector<TEntradaMenu> m;
    // The empty path marks the outermost level: it becomes the first element of `rutas`, and the
    // bar menus and the trailing actions all share it. The tree must stay alive during this call,
    // because the recursion walks it by reference; afterwards nothing refers to it.
    Aplanar(filas, "", rutas, m);
    // The tree is destroyed on leaving, which costs the entries nothing: their names, captions and
    // key sequences are literals, and their places live in `rutas`. Returning the local by name
    // lets the vector be built in place or moved, so the entries are not copied again.
    return m;
}

} // namespace

// Gives the whole menu as one flat list, in which parents are found through the path and not
// through an index. Readers have to filter by type: the list mixes sub-menus, actions, items and
// second places, and the last kind has an empty name, so the name cannot serve as a key for all
// entries. It also holds actions that do not belong in the bar, recognisable by their empty path.
const std::vector<TEntradaMenu> &EntradasMenuPrincipal()
{
    // Built on the first call and kept until the program ends; if several threads make that first
    // call together, the language lets one build the table while the others wait. It is const, so
    // what varies during a run, such as whether an entry is visible or enabled for the user, has
    // to be kept by the code that reads the table. Building it must not lead back to
    // EntradasMenuPrincipal, since entering the initialization again from within is undefined
    // behaviour.
    static const std::vector<TEntradaMenu> entradas = armar();
    // Hands out the one table by reference. As it does not change after it is built, callers may
    // keep the address of an entry, or of a text in it, for the rest of the run. The caption code
    // relies on this when it goes through the list several times.
    return entradas;
}
