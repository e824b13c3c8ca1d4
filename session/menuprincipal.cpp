// The table of the main window's menu. Entries without a command run the routine that a higher
// subsystem registers under their name (or tell the user it is not there yet).

#include "session/menuprincipal.h"

#include "session/comandosprincipal.h"

namespace {

using T = TTipoEntrada;
namespace C = ComandosPrincipal;

TEntradaMenu S(const char *nombre, const char *leyenda, const char *ruta)
{
    return { T::SubMenu, nombre, leyenda, ruta };
}

TEntradaMenu A(
    const char *nombre, const char *leyenda, const char *ruta, TComandoPrincipal cmd = nullptr)
{
    return { T::Accion, nombre, leyenda, ruta, "", "", cmd };
}

// A bar item with its own command, following `accion` (empty: its own visibility rule).
TEntradaMenu I(const char *nombre, const char *leyenda, const char *ruta, const char *accion,
    TComandoPrincipal cmd = nullptr)
{
    return { T::Item, nombre, leyenda, ruta, "", accion, cmd };
}

// A second place of an action, with the caption it has there.
TEntradaMenu O(const char *accion, const char *leyenda, const char *ruta)
{
    return { T::OtroLugar, "", leyenda, ruta, "", accion, nullptr };
}

// Paths used more than once.
constexpr const char *kEmp = "MMEmpresas";
constexpr const char *kEmpVend = "MMEmpresas/Vendedores1";
constexpr const char *kEmpVendInf = "MMEmpresas/Vendedores1/Informes3";
constexpr const char *kEmpCta = "MMEmpresas/MMEmpresasCuentaCorriente";
constexpr const char *kEmpCtaInf
    = "MMEmpresas/MMEmpresasCuentaCorriente/MMEmpresasCuentaCorrienteImprime";
constexpr const char *kArt = "MMArticulos";
constexpr const char *kArtStock = "MMArticulos/dxBarSubItem1";
constexpr const char *kArtEst = "MMArticulos/dxBarSubItemArtEstadisticos";
constexpr const char *kArtGraf = "MMArticulos/dxBarSubItemArtEstadisticos/MMArticulosGraficos";
constexpr const char *kFact = "Facturacin1";
constexpr const char *kComp = "Comprobantes1";
constexpr const char *kCompras = "Comprobantes1/Compras1";
constexpr const char *kCompInf = "Comprobantes1/Imprime1";
constexpr const char *kCaja = "Caja1";
constexpr const char *kCajaInf = "Caja1/Imprime2";
constexpr const char *kChq = "Caja1/Cheques1";
constexpr const char *kChqInf = "Caja1/Cheques1/Imprime3";
constexpr const char *kBco = "Bancos1";
constexpr const char *kIB = "AplicativosSIAP1/IngresosBrutos1";
constexpr const char *kVar = "Varios1";
constexpr const char *kTArt = "Varios1/dxBarSubItem4/dxBarSubItem5";
constexpr const char *kTEmp = "Varios1/dxBarSubItem4/dxBarSubItem6";
constexpr const char *kTComp = "Varios1/dxBarSubItem4/dxBarSubItem9";
constexpr const char *kTSis = "Varios1/dxBarSubItem4/dxBarSubItem7";
constexpr const char *kExt = "Extras1";

std::vector<TEntradaMenu> armar()
{
    std::vector<TEntradaMenu> m = {
        // ---- Datos
        S("MMDatos", "&Datos", ""),
        A("ActDatosEntidades", "&Entidades", "MMDatos", C::DatosEntidades),
        A("ActDatosSucursales", "&Sucursales", "MMDatos", C::DatosSucursales),
        A("ActDatosPtosVta", "&Puntos de Venta", "MMDatos"),
        A("ActDatosNumeradores", "&Númeradores", "MMDatos"),
        A("ActDatosCondGenerales", "Condiciones &Generales", "MMDatos", C::CondicionesGenerales),
        A("ActDatosCondFacturacion", "Condiciones de &Facturación", "MMDatos",
            C::CondicionesFacturacion),
        A("ActDatosIVA", "Alícuotas de IVA", "MMDatos", C::TasasIVA),
        A("ActDatosAgentePercRet", "Agente de Perc.Ret.", "MMDatos"),
        A("ActDatosFinanciacion", "Condiciones de Financiación", "MMDatos"),
        A("ActDatosCajaOpciones", "&Caja Opciones", "MMDatos"),
        A("ActMailABM", "Cuentas E-Mail de sistema", "MMDatos"),
        A("ActDatosCambiarEntidadSucursal", "Cambiar Entidad-Sucursal", "MMDatos",
            C::CambiarEntidadSucursal),

        // ---- Empresas
        S("MMEmpresas", "&Empresas", ""),
        A("ActEmpresasDatos", "&Datos", kEmp),
        A("ActEmpresasMuestra", "&Muestra", kEmp),
        S("MMEmpresaImprime", "&Informes", kEmp),
        A("ActEmpresasImprimeXCod", "Por &Código", "MMEmpresas/MMEmpresaImprime"),
        A("ActEmpresasImprimeXNom", "Por &Nombre", "MMEmpresas/MMEmpresaImprime"),
        S("dxBarSubItemEmpEstadisticos", "Estadísticos", kEmp),
        A("ActEmpresasGraficosporEmpresa", "Gráfico por &Empresa",
            "MMEmpresas/dxBarSubItemEmpEstadisticos"),
        A("ActEmpresasImprimeRanking", "Ranking", "MMEmpresas/dxBarSubItemEmpEstadisticos"),
        A("ActEmpresasImprimeCompraVenta", "Ult.Compra-&Venta",
            "MMEmpresas/dxBarSubItemEmpEstadisticos"),
        A("ActArticuloMuestraMovDeEmp", "Movimientos de &Empresa",
            "MMEmpresas/dxBarSubItemEmpEstadisticos"),
        A("ActEmpresasZonasDatos", "Zonas Datos", kEmp),
        S("Vendedores1", "Vendedores", kEmp),
        A("ActEmpresasGraficosporVendedor", "Gráfico por &Vendedor", kEmpVend),
        A("ActVendedoresTotalesPorVendedor", "Totales por Vendedor", kEmpVend),
        S("Informes3", "Informes", kEmpVend),
        A("ActVendedoresTotalesPorVendedorRpt", "Totales por Vendedor", kEmpVendInf),
        A("ActVendedoresEmpresasDeVendedor", "Empresas del vendedor", kEmpVendInf),
        O("ActArticulosMoviPorVendedor", "Operaciones por &Vendedor", kEmpVendInf),
        O("ActArticulosMoviConComisiones", "Artículos con Comisione&s", kEmpVendInf),
        O("ActCompPagosXVendedor", "Comprobantes Pagos por Vendedor", kEmpVendInf),
        O("ActCompImPagosXVendedor", "Comprobantes Impagos por Vendedor", kEmpVendInf),
        A("ActEmpCtaCteSaldosAlDebePorVendedor", "Saldos al Debe Por Vendedor", kEmpVendInf),
        A("ActEmpCtaCteSaldosAlDebeDeTodosLosVendedores", "Saldos al Debe de todos los Vendedores",
            kEmpVendInf),
        S("Cobradores1", "Cobradores", kEmp),
        A("ActCobradoresTotalesPorCobrador", "Totales por Cobrador", "MMEmpresas/Cobradores1"),
        S("Informes4", "Informes", "MMEmpresas/Cobradores1"),
        A("ActCobradoresTotalesPorCobradorRpt", "Totales por Cobrador",
            "MMEmpresas/Cobradores1/Informes4"),
        S("MMEmpresasCuentaCorriente", "&Cuenta Corriente", kEmp),
        A("ActEmpCtaCteDebito", "&Débito", kEmpCta),
        A("ActEmpCtaCteCredito", "&Crédito", kEmpCta),
        A("ActEmpCtaCteMovimiento", "Mo&vimiento", kEmpCta),
        A("ActEmpCtaCteDebitoMultiple", "Débito Multiple", kEmpCta),
        A("ActEmpCtaCteCreditoMultiple", "Crédito Multiple", kEmpCta),
        A("ActEmpCtaCteDeUnaEmpresaMuestra", "&Muestra Cta Cte", kEmpCta),
        A("ActEmpCtaCteEmpresasMuestraTodas", "Muestra Ctas.Ctes de todas", kEmpCta),
        A("ActEmpCtaCteRiesgoFinanciero", "Riesgo &Financiero", kEmpCta),
        S("MMEmpresasCuentaCorrienteImprime", "&Informes", kEmpCta),
        A("ActEmpresasCtaCteImprimeDeUnaEmpresa", "de &una Empresa", kEmpCtaInf),
        A("ActEmpCtaCteImpDeTodas", "de &Todas", kEmpCtaInf),
        A("ActEmpCtaCteImpSaldosGenerales", "Saldos &Generales", kEmpCtaInf),
        A("ActEmpCtaCteSaldosAlDebe", "Saldos Al &Debe", kEmpCtaInf),
        A("ActEmpCtaCteSaldosAlHaber", "Saldos Al &Haber", kEmpCtaInf),
        A("ActEmpCtaCteVerifSaldoCteCtaVsCompro", "&Verifica Saldos CtaCte vs Comprobantes",
            kEmpCtaInf),

        // ---- Artículos
        S("MMArticulos", "&Artículos", ""),
        A("ActArticulosDatos", "&Datos", kArt),
        S("dxBarSubItem1", "St&ock", kArt),
        A("ActFactAltaStock", "Alta Manual de Stock", kArtStock),
        A("ActFactBajaStock", "Baja Manual de Stock", kArtStock),
        A("ActTiposMovStock", "ABM Movimientos de Stock", kArtStock),
        S("dxBarSubItem8", "Depósitos", kArtStock),
        I("dxBarBtnABMDepositos", "ABM Depósitos", "MMArticulos/dxBarSubItem1/dxBarSubItem8",
            "ActUsaDepositos"),
        I("dxBarBtnMovStkDep", "Movimento entre depositos",
            "MMArticulos/dxBarSubItem1/dxBarSubItem8", "ActUsaDepositos"),
        A("ActInventarios", "Alta de Inventario", kArtStock),
        S("dxBarSItmStockInformes", "Informes", kArtStock),
        A("ActArticulosImprimeStockCritico", "Stock Crítico",
            "MMArticulos/dxBarSubItem1/dxBarSItmStockInformes"),
        A("ActArticulosImprimeValorizado", "Stock Valorizado",
            "MMArticulos/dxBarSubItem1/dxBarSItmStockInformes"),
        S("MMArticulosRubros", "&Rubros", kArt),
        A("ActArticuloRubrosDatos", "&Datos", "MMArticulos/MMArticulosRubros"),
        A("ActArticuloConjuntos", "Conjuntos", "MMArticulos/MMArticulosRubros"),
        S("Muestra2", "Muestra", kArt),
        A("ActArticuloMuestraXCod", "Precios por Código", "MMArticulos/Muestra2"),
        A("ActArticuloMuestraVentasXComp", "&Ventas Por Comprobante", "MMArticulos/Muestra2"),
        A("ActArticuloMuestraComprasXComp", "&Compras Por Comprobante", "MMArticulos/Muestra2"),
        A("ActArticuloMuestraMovDeArt", "&Movimientos de Artículo", "MMArticulos/Muestra2"),
        A("ActArticuloMuestraCompraVenta", "Compra-Venta", "MMArticulos/Muestra2"),
        S("MMArticulosImprime", "&Informes", kArt),
        A("ActArticulosImprimeXCod", "por Código", "MMArticulos/MMArticulosImprime"),
        A("ActArticulosImprimeXDesc", "por &Descripción", "MMArticulos/MMArticulosImprime"),
        A("ActArticulosImprimeArtConInsumos", "Artículos con insumos",
            "MMArticulos/MMArticulosImprime"),
        A("ActArticulosImprimePreciosModif", "Precios Modificados",
            "MMArticulos/MMArticulosImprime"),
        S("dxBarSubItemArtEstadisticos", "Estadísticos", kArt),
        S("MMArticulosGraficos", "&Gráficos", kArtEst),
        A("ActArticulosGraficosCostoPorInsumos", "Costo Por &Insumos", kArtGraf),
        A("ActArticulosGraficosPorArticulo", "Por &Artículo", kArtGraf),
        A("ActArticulosGraficosPorRubros", "Por &Rubros", kArtGraf),
        A("ActArticulosGraficosEvolucionSemanal", "Evolución &Semanal", kArtGraf),
        A("ActArticulosGraficosPorTotalesDeRubros", "Por &Totales de Rubros", kArtGraf),
        A("ActArticulosMoviDeTodos", "de &Todos", kArtEst),
        A("ActArticulosMoviDeTodosDet", "de Todos &Detallado", kArtEst),
        A("ActArticulosMoviAEmpresa", "De &Empresa", kArtEst),
        A("ActArticulosMoviDeArticulo", "de &Artículo", kArtEst),
        A("ActArticulosMoviPorEmpresas", "Por Empresas", kArtEst),
        A("ActArticulosMoviComprados", "&Comprados", kArtEst),
        A("ActArticulosMoviAProvee", "Comprados a &Proveedor", kArtEst),
        A("ActArticulosMoviPorVendedor", "Operaciones por &Vendedor", kArtEst),
        A("ActArticulosMoviConComisiones", "Con Comisione&s", kArtEst),
        A("ActArticulosMoviTtlesMensuales", "Totales &Mensuales", kArtEst),
        A("ActArticulosMoviTtlesAnuales", "Totales An&uales", kArtEst),
        A("ActArticulosSinMov", "Sin Movimientos", kArtEst),
        A("ActUsaProduccion", "Producción", kArt),
        A("ActUsaVehiculos", "Vehículos", kArt),
        S("dxBarSubItem12", "Lotes y Series", kArt),
        A("ActArticulosUsaLotesSerie", "Consultar Lotes", "MMArticulos/dxBarSubItem12"),
        A("ActOrdenTrabajo", "Orden de Trabajo", kArt),
        S("ListasdePrecio1", "Listas de Precios", kArt),
        A("ActArticulosListasDePreciosDatos", "D&atos", "MMArticulos/ListasdePrecio1"),
        A("ActArticulosListasDePreciosPorCodigo", "Por &Código", "MMArticulos/ListasdePrecio1"),
        A("ActArticulosListasDePreciosPorDescripcion", "Por Descripción",
            "MMArticulos/ListasdePrecio1"),
        A("ActArticulosListasDePreciosPorOrden", "Por Orden", "MMArticulos/ListasdePrecio1"),
        A("ActArticulosListasDePreciosEspeciales", "Listas de precios Especiales",
            "MMArticulos/ListasdePrecio1"),

        // ---- Facturación
        S("Facturacin1", "&Facturación", ""),
        A("ActFactDeArticulos", "de Artículos", kFact),
        A("ActFactDeServicios", "de Servicios", kFact),
        A("ActUsaAbonos", "de Abonos", kFact),
        A("ActFactDebito", "Nota de &Débito", kFact),
        S("NotadeCrbito1", "Nota de &Crédito", kFact),
        A("ActFactCreditoDeArt", "de Artículos", "Facturacin1/NotadeCrbito1"),
        A("ActFactCreditoDeServ", "de Servicios", "Facturacin1/NotadeCrbito1"),
        A("ActFactRemitos", "Remitos", kFact),
        A("ActFactAgrupadaRemitos", "Facturación agrupada de Remitos", kFact),
        A("ActFactFacturacionRemitos", "Facturación de Remitos", kFact),
        A("ActFactPresup", "Presupuestos", kFact),
        S("Pedidos1", "Pedidos", kFact),
        A("ActPedidosPedidoVenta", "Generar Pedido", "Facturacin1/Pedidos1"),
        A("ActPedidosPedidoVentaExpress", "Generar Pedido Express", "Facturacin1/Pedidos1"),
        S("Informes2", "Informes", "Facturacin1/Pedidos1"),
        A("ActPedidosInfPedidosDeEmp", "Pedidos de Empresa", "Facturacin1/Pedidos1/Informes2"),
        A("ActPedidosInfPedidoDeArt", "Pedidos de Artículo", "Facturacin1/Pedidos1/Informes2"),
        A("ActFactExpressPedidosPresup", "Facturación Express de Pedidos", kFact),
        A("ActUsaHojaDeRuta", "Imprimir Hoja de Ruta", kFact),

        // ---- Comprobantes
        S("Comprobantes1", "Comprobante&s", ""),
        A("ActCompEstado", "&Estado", kComp),
        A("ActCompABMLIva", "&ABM de Comprobantes ", kComp),
        A("ActCompMuestra", "Muestra", kComp),
        S("Compras1", "&Compras", kComp),
        S("OrdenCompra1", "Orden de Compra", kCompras),
        A("ActPedidosOrdenCompra", "Generar &Orden de Compra",
            "Comprobantes1/Compras1/OrdenCompra1"),
        S("Informes1", "Informes", "Comprobantes1/Compras1/OrdenCompra1"),
        A("ActPedidosInfOrdCompAEmp", "Ordenes de Compra a Empresa",
            "Comprobantes1/Compras1/OrdenCompra1/Informes1"),
        A("ActPedidosInfOrdCmpDeArt", "Ordenes de Compra de Artículo",
            "Comprobantes1/Compras1/OrdenCompra1/Informes1"),
        A("ActArticulosCompraDeArt", "&Factura de Compra", kCompras),
        A("ActImpDespachoAPlaza", "Despacho a &Plaza", kCompras),
        A("ActArticulosCompraDeServ", "&Factura de Servicios", kCompras),
        A("ActArticulosCompraDeb", "&Débito de Proveedor", kCompras),
        A("ActArticulosCompraCre", "&Crédito de Proveedor", kCompras),
        A("ActPresupuestosCompra", "Presupuesto de Compra", kCompras),
        A("ActRemitosCompra", "Remitos de Compra", kCompras),
        A("ActArticulosCompraVerifCAI", "Verificar CAI Compra", kCompras),
        A("ActCompGraficoPorComprobantes", "&Gráfico Por Comprobante", kComp),
        A("ActCompFinanciacionABM", "Generar Financiación", kComp),
        A("ActCompWSFE", "Comprobantes Electrónicos", kComp),
        S("Imprime1", "&Informes", kComp),
        A("ActCompImpCompro", "&Comprobantes", kCompInf),
        A("ActCompPagos", "Co&mprobantes Pagos", kCompInf),
        A("ActCompPagosXVendedor", "Comprobantes Pagos por Vendedor", kCompInf),
        A("ActCompImPagos", "Comprobantes Impagos", kCompInf),
        A("ActCompImPagosXVendedor", "Comprobantes Impagos por Vendedor", kCompInf),
        A("ActCompImPagosXVendedorAuto", "Comprobantes Impagos por Vendedor Automático", kCompInf),
        A("ActCompImPagosXVendedorConDetalle", "Comprobantes Impagos por Vendedor con Detalle",
            kCompInf),
        A("ActCompImpagosTodosLosVendedores", "Comprobantes Impagos de todos los Vendedores",
            kCompInf),
        A("ActCompImprimeConDetalle", "Comprobantes con Detalle", kCompInf),
        A("ActCompConConformacion", "Comprobantes c&on Conformación", kCompInf),
        A("ActCompImpConCostos", "Facturado con Costos", kCompInf),
        A("ActCompImpVencimientos", "&Vencimientos", kCompInf),
        A("ActCompImpPercCompras", "&Percepciones en Compras", kCompInf),
        A("ActCompImpFactConArt", "&Facturas con Artículo", kCompInf),
        S("LibrosdeIVA1", "&Libros de I.V.A.", kComp),
        A("ActCompLIVACompra", "Libro I.V.A. Compras", "Comprobantes1/LibrosdeIVA1"),
        A("ActCompLIVAVentas", "Libro I.V.A. Ventas", "Comprobantes1/LibrosdeIVA1"),
        A("ActCompLIVARecibos", "Libro I.V.A. Recibos", "Comprobantes1/LibrosdeIVA1"),
        A("ActCompLIVADefinir", "Definir Formatos", "Comprobantes1/LibrosdeIVA1"),

        // ---- Caja
        S("Caja1", "&Caja", ""),
        S("Divisas", "&Divisas", kCaja),
        A("ActDivisasDatos", "&Datos Divisas", "Caja1/Divisas"),
        A("ActDivisasHistorico", "Divisas &Historico", "Caja1/Divisas"),
        A("ActDivisaCompra", "Compra Divisa", "Caja1/Divisas"),
        A("ActDivisaVenta", "Venta Divisa", "Caja1/Divisas"),
        A("ActCajaRubros", "&Rubros", kCaja),
        A("ActCajaAporteMoneda", "&Aporte a Caja", kCaja),
        A("ActCajaAporteDesdeBanco", "&Aporte a Caja con Cheque Propio", kCaja),
        A("ActCajaAporteConChequeEnCartera", "&Aporte a Caja con Cheque en Cartera", kCaja),
        A("ActCajaRetiroMoneda", "Retiro de Ca&Ja", kCaja),
        A("ActCajaCompraExpress", "Compra Express", kCaja),
        A("ActCajaCobroEmpresa", "Cobro a Empresa", kCaja),
        I("dxBarBtnCobrarConIntereses", "Cobrar con Intereses", kCaja, "ActUsaProyectos"),
        A("ActCajaPagoEmpresa", "&Pago a Empresa", kCaja),
        A("ActCajaMuestra", "&Muestra", kCaja),
        A("ActCajaCierre", "C&ierre", kCaja),
        A("ActCajaCierreExterno", "Cierre Z Externo", kCaja),
        S("Imprime2", "&Informes", kCaja),
        A("ActCajaImpGastosXRubro", "&Gastos por Rubro", kCajaInf),
        A("ActCajaImpTtlesXRubro", "&Totales por Rubro", kCajaInf),
        A("ActCajaImpMovimientos", "&Movimientos", kCajaInf),
        A("ActCajaImpMovimientosSoloEnEfectivo", "Movimientos en &Efectivo", kCajaInf),
        A("ActCajaImpMovimientosSoloEnChq", "Movimientos en &Cheques", kCajaInf),
        A("ActCajaCobradoPagadoMuestra", "Muestra Cobrado / Pagado", kCajaInf),
        A("ActCajaMuestraCierre", "Muestra Cie&rre", kCajaInf),
        A("ActCajaImpCierreHist", "Cierres &Históricos", kCajaInf),
        S("Cheques1", "&Cheques", kCaja),
        A("ActChqDatos", "&Datos", kChq),
        A("ActChqChequerasDatos", "Chequeras ABM", kChq),
        A("ActChqEnCartera", "En &Cartera", kChq),
        A("ActChqNDebitoPorRechazo", "Débito por &rechazo", kChq),
        A("ActChqNDebitoCompraPorRechazo", "Débito de proveedor por &rechazo", kChq),
        S("Imprime3", "&Informes", kChq),
        A("ActChqImpHistorico", "&Histórico", kChqInf),
        A("ActChqImpDeEmp", "de &Empresa", kChqInf),
        A("ActChqImpAEmp", "a E&mpresa", kChqInf),
        A("ActChqImpEnCartera", "En &Cartera", kChqInf),
        A("ActChqImpPpiosDiferidosAFuturo", "&Ppios Diferidos a Futuro", kChqInf),
        A("ActChqImpPpios", "&Ppios Diferidos", kChqInf),
        A("ActChqImpPpiosDiferidosEnPeriodo", "Ppios Diferidos en Periodo", kChqInf),
        A("ActChqImpPpiosADebitarseEnPeriodo", "Ppios. A Debitarse en Periodo", kChqInf),
        A("ActChqImpPpiosAntdebitoadosEnPeriodo", "Ppios Ant. Debitados en Periodo", kChqInf),
        A("ActChqImpEnCarteraAFecha", "En Carte&ra a Fecha", kChqInf),
        A("ActChqImpRiegoFinanciero", "Riesgo Financiero", kChqInf),

        // ---- Bancos
        S("Bancos1", "&Bancos", ""),
        A("ActBancosEntidades", "Entidades bancarias", kBco),
        A("ActBancosCtaCte", "Ver Cuenta Bancaria", kBco),
        A("ActBancosSaldosGrales", "Saldos Generales", kBco),
        A("ActBancosDeposito", "Deposito", kBco),
        A("ActBancosGasto", "Gasto Bancario", kBco),
        A("ActBancosVtaChq", "Venta de Cheques", kBco),
        A("ActBancosDebito", "Débito Bancario", kBco),
        A("ActBancosCredito", "Crédito Bancario", kBco),
        A("ActBancosChqEmitidos", "Cheques Emitidos", kBco),
        A("ActBancosConciliacion", "Conciliación", kBco),

        // ---- Impuestos
        S("AplicativosSIAP1", "Impuestos", ""),
        S("IngresosBrutos1", "Ingresos Brutos", "AplicativosSIAP1"),
        A("ActSiapIBPerEnCompras", "IB Percepciones en Compras", kIB),
        A("ActSiapIBPerEnVentas", "IB Percepciones en Ventas", kIB),
        A("ActSiapIBRetEnPagos", "IB Retenciones en Pagos", kIB),
        A("ActSiapIBRetEnCobros", "IB Retenciones en Cobros", kIB),
        A("ActIBBSifereWebRetPercSufridas", "SIFERE WEB - Ret.Perc. Sufridas", kIB),
        S("dxBarSubItem10", "ARBA", kIB),
        A("ActSiapIBPadronARBA", "Sincronizar mis Empresas con Padrón ARBA",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem10"),
        A("ActSiapIBPadronARBAImportaArchMensual", "Importa Archivo Padrón ARBA Mensual",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem10"),
        A("ActIBBArbaNetPercEnVentas", "ARBANet - Exportar Percepciones",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem10"),
        A("ActIBBArbaNetRetEnPagos", "ARBANet - Exportar Retenciones",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem10"),
        A("ActARBACOT", "Generar COT", "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem10"),
        S("dxBarSubItem11", "AGIP", kIB),
        A("ActSiapIBPadronAGIP", "Sincronizar mis Empresas con Padrón AGIP",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem11"),
        A("ActIBBAGIPPercRet_Practicadas", "ARCIBA - Exportar Perc./Ret. Practicadas",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem11"),
        A("ActIBBAGIPPercRet_Sufridas", "ARCIBA - Exportar Perc./Ret. Sufridas",
            "AplicativosSIAP1/IngresosBrutos1/dxBarSubItem11"),
        S("IVA1", "I.V.A.", "AplicativosSIAP1"),
        A("ActSiapIvaPerEnCompras", "IVA Percepciones en Compras", "AplicativosSIAP1/IVA1"),
        A("ActSiapIvaRetEnCobros", "IVA Retenciones en Cobros", "AplicativosSIAP1/IVA1"),
        A("ActSiapRegInfoComprasVentas", "Regimen de Información de Ventas y Compras RG 3685",
            "AplicativosSIAP1/IVA1"),
        S("CITI1", "C.I.T.I.", "AplicativosSIAP1/IVA1"),
        A("ActSiapCitiVentas", "C.I.T.I. Ventas", "AplicativosSIAP1/IVA1/CITI1"),
        A("ActSiapCitiCompras", "C.I.T.I. Compras", "AplicativosSIAP1/IVA1/CITI1"),
        S("Ganancias1", "Ganancias", "AplicativosSIAP1"),
        A("ActSiapGanRetEnCobros", "Ganancias Retenciones en Cobros",
            "AplicativosSIAP1/Ganancias1"),
        A("ActSiapGanRetEnPagos", "Exportar Retenciones en Pagos a SICORE",
            "AplicativosSIAP1/Ganancias1"),
        A("ActSiapGanImpForm799sPagoACuenta",
            "Ganancias Retenciones Pago a cuenta - Imprimir Form.799/s",
            "AplicativosSIAP1/Ganancias1"),
        A("ActSiapGanImpRetGanSueldo", "Ganancias Retenciones - Retención por Sueldo",
            "AplicativosSIAP1/Ganancias1"),
        A("ActSiapGanImpRetGanDevolucion", "Ganancias Retenciones - Devolución",
            "AplicativosSIAP1/Ganancias1"),
        S("SUSS1", "S.U.S.S.", "AplicativosSIAP1"),
        A("ActSiapSussRetEnCobros", "S.U.S.S. Retenciones en Cobros", "AplicativosSIAP1/SUSS1"),
        A("ActImpuestosVEP", "Generar VEP", "AplicativosSIAP1"),

        // ---- Varios
        S("Varios1", "&Varios", ""),
        A("ActVariosUsuarios", "&Usuarios", kVar, C::Usuarios),
        A("ActVariosCambiarConexion", "Cambiar Conexión", kVar, C::CambiarConexion),
        A("ActVariosDByTablas", "Bases de Datos y Tablas", kVar, C::BasesYTablas),
        A("ActVariosLeerCOM", "Leer Puerto COM", kVar),
        S("dxBarSubItem4", "Tareas Administrativas", kVar),
        S("dxBarSubItem5", "Artículos", "Varios1/dxBarSubItem4"),
        A("ActActualizacionPrecios", "Actualización de Precios", kTArt),
        I("dxBarLrgBtnArtsReemplazos", "Reemplazos", kTArt, ""),
        A("ActArticuloCambiaRubro", "Cambiar Rubro de Artículos", kTArt),
        S("dxBarSubItemArtConVariantes", "Artículos con Variantes", kTArt),
        I("dxBarLrgBtnArtVarGrupos", "ABM de Variantes",
            "Varios1/dxBarSubItem4/dxBarSubItem5/dxBarSubItemArtConVariantes", ""),
        I("dxBarLrgBtnArtVariantes", "Crear Articulos con Varientes",
            "Varios1/dxBarSubItem4/dxBarSubItem5/dxBarSubItemArtConVariantes", ""),
        A("ActArticuloCambiaCodigo", "Artículos Cambiar Código", kTArt),
        A("ActTAdminCopiarArticulo", "Copiar Artículo", kTArt),
        A("ActArticuloCambiaCosto", "Artículos Cambiar Costo", kTArt),
        A("ActTAdminExportaArticulos", "Exportar Artículos", kTArt),
        A("ActTAdminImportaArticulos", "Importar Artículos", kTArt),
        S("dxBarSubItem6", "Empresas", "Varios1/dxBarSubItem4"),
        A("ActTAdminMediosDeCobrosElectronicos", "Medios de Cobros Electrónicos", kTEmp),
        A("ActEmpresasCambiaCodigo", "Empresas Cambiar Código", kTEmp),
        A("ActTAdminEmpresasBorraCtaCte", "Eliminar Cuenta Corriente de Empresa", kTEmp),
        A("ActAFIPChkCUIT", "Obtener constancia CUIT", kTEmp),
        A("ActEmpresasProcesarMorosos", "Procesar Empresas Clientes a Morosos", kTEmp),
        A("ActAFIPChkCAICompra", "Verificar CAI Compra", kTEmp),
        A("ActEmpresasVerifCUIT", "Verifica CUIT de Empresas", kTEmp),
        A("ActEtiquetasEmpresas", "Etiquetas - Empresas", kTEmp),
        A("ActTAdminExportaEmpresas", "Exportar Empresas", kTEmp),
        A("ActTAdminImportaEmpresas", "Importar Empresas", kTEmp),
        S("dxBarSubItem9", "Comprobantes", "Varios1/dxBarSubItem4"),
        A("ActTAdminComprobantesPeriodoActivo", "Periodo Activo de Alta de Comprobantes", kTComp),
        A("ActUsaTalonarios", "ABM de Talonarios", kTComp),
        A("ActTAdminVerificaComprobantes", "Verifica Comprobantes", kTComp),
        A("ActTAdminAnularComprobante", "Anular Comprobante", kTComp),
        A("ActTAdminImpresionMasivaDeComprobantes", "Impresión Masiva de Comprobantes", kTComp),
        S("dxBarSubItem7", "Sistema", "Varios1/dxBarSubItem4"),
        A("ActTAdminDirectivasDeVentas", "Directivas de Ventas", kTSis),
        A("ActTAdminABMCodificacion", "Configurar Codificación", kTSis),
        A("ActTAdminBorrarTemps", "Borrar Temporales de Sistema", kTSis, C::BorrarTemporales),
        A("ActTAdminExportaConfigPuesto", "Exportar Configuración del Puesto", kTSis,
            C::ExportarConfiguracionPuesto),
        A("ActTAdminBackupsFrms", "Hacer backup de Formularios", kTSis, C::BackupFormularios),
        I("dxBarButton65", "Convertir Version de Formularios", kTSis, "ActTAdminBackupsFrms"),
        I("dxBarBtnExecScriptSQL", "Ejecutar Script SQL", kTSis, "", C::EjecutarScriptSQL),
        I("dxBarBtnModoUpdate", "Activar Modo Update", kTSis, "", C::ModoUpdate),
        A("ActGoogleMaps", "Buscar en GoogleMaps", kVar),
        A("ActCalendario", "Calendario", kVar),
        A("ActVariosCalculadora", "Calculadora", kVar),
        A("ActManualSistema", "Manual del Sistema", kVar, C::ManualSistema),
        A("ActVariosInfo", "Info y Soporte", kVar, C::InfoSoporte),

        // ---- Extras
        S("Extras1", "E&xtras", ""),
        A("ActExtrasCuadroDeResultado", "Cuadro de Resultado", kExt),
        A("ActExtrasLibroDeIVAComprobantes", "Libro De IVA - Comprobantes", kExt),
        A("ActExtrasArtTtlesXRubro", "Artículos Totales por Rubro", kExt),
        A("ActUsaExpedicion", "Expedición", kExt),
        A("ActUsaRepartos", "Repartos", kExt),
        A("ActUsaContabilidad", "Módulo Contabilidad", kExt),
        A("ActPrestaShop", "PrestaShop", kExt),
        A("ActUsaMedicosTurnos", "Gestión de Turnos", kExt),
        S("dxBarSubItemZelkor", "Zelkor", kExt),
        I("dxBarLargeBtnZelkorExport", "Exportar Tablas", "Extras1/dxBarSubItemZelkor", ""),
        I("dxBarLargeBtnZelkorImportPedidos", "Pedidos Zelkor", "Extras1/dxBarSubItemZelkor", ""),

        // ---- Actions without a place in the menu bar: reached from the navigation panel, a
        // key or a button, or only feature switches that code tests.
        A("ActArticulosMuestra", "&Muestra", ""),
        A("ActChqImpPpiosAntDiferidosADebEnPeriodo", "Diferidos Ant a Deb", ""),
        A("ActUsaProyectos", "Proyectos", ""),
        A("ActUsaDepositos", "Depósitos", ""),
        A("ActAsistenciaVNC", "Asistencia Remota", "", C::AsistenciaRemota),
        A("ActArticuloRubrosImprime", "Rubros", ""),
        A("ActVariosBackup", "Backup", ""),
        A("ActVariosRestore", "Restore", ""),
        A("ActSiapIBPadronARBABusquedaManual", "Búsqueda Manual Padrón ARBA", ""),
        A("ActSiapAplicativos", "Aplicativos", ""),
        A("ActExtrasCompresorExt", "Compresor", ""),
        A("ActChqNDebRechazo", "Rechazo de Cheque", ""),
        A("ActUsaArticulosConVariantes", "Artículos con Variantes", ""),
        A("ActUsaZelkor", "Zelkor", ""),
    };
    TEntradaMenu dashboard = A("ActUsaDashboard", "Dashboard", "", C::Dashboard);
    dashboard.atajo = "F12";
    m.push_back(dashboard);
    return m;
}

} // namespace

const std::vector<TEntradaMenu> &EntradasMenuPrincipal()
{
    static const std::vector<TEntradaMenu> entradas = armar();
    return entradas;
}
