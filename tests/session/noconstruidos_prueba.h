/*
 * Holds a constant table and the two types its rows are made of; nothing here runs. Each row joins
 * a name, a subsystem number and a motive, for code that includes the header to read. The motive
 * goes with the kind of name: bare command names carry SinComportamiento, while "Table.Member"
 * names carry Subsistema or Respaldo. The array takes its size from its rows, so adding or
 * removing one needs no other change here. Rows of one hook table aren't always next to each
 * other, so a reader must not rely on their order.
 */
#pragma once
// The one list of what the program as shipped still leaves to a later subsystem: main-menu
// commands that answer "Disponible próximamente." and hook members that nobody provides at
// start-up. Everything else must run its routine after RegistrarSubsistemas(). Each later
// subsystem removes its entries when it registers them; the tests fail for an entry that is
// provided by then, so the list cannot go stale.

namespace noconstruidos {

// Tells why a row is listed, which the subsystem number alone can't: 10 goes with Subsistema on
// "TServiciosFacturador.RefrescarCtaCte" but with Respaldo on "TDialogosCobros.ElegirEmpresa".
// Only two rows have the motive Subsistema, with the numbers 10 and 11; the other motives also go
// with lower numbers, such as 2 or 7. As a scoped enum it doesn't turn into an int by itself, so a
// row that swaps its number and its motive won't compile.
enum class TMotivo {
    Subsistema, // its subsystem (10 to 16) is not built yet
    SinComportamiento, // the program gives it no behaviour of its own (a switch or a placeholder)
    Respaldo, // a seam: the hook's fallback is the routine itself, nothing provides it
};

// A plain aggregate without constructors, filled by position in the order of its fields. With only
// constant-friendly members the table can be constexpr, so it is ready before any dynamic
// initialisation and a static object elsewhere may read it. A new field belongs at the end, with a
// default value: placed earlier, it would shift the values of the rows already written, which
// would then fail to compile or, where the types happen to fit, land in the wrong field.
struct TNoConstruido
{
    // Points to a string literal, which lives as long as the program, so nobody frees it. Using ==
    // on two of these compares addresses; compare the text instead. A hook needs its table in
    // front because member names repeat: ElegirEmpresa appears under TDialogosProyectos,
    // TDialogosTurnos, TDialogosCobros and TDialogosExpedicion. The compiler doesn't check this
    // text against the real actions or members, so renaming one means changing its row by hand.
    const char *nombre; // action or bar item, or "Table.Member" of a hook
    // The rows use numbers from 2 to 15, and those of one hook table share the same number. There
    // is no default here, yet a row that left the number out would still compile and get 0, which
    // no row uses.
    int subsistema; // the subsystem that owns it
    // A row with only two values gets this default: { "TServiciosAnulacion.EliminarDetallePago",
    // 11 } reads as subsystem 11 with the motive Subsistema. The other two motives must be written
    // out; a command or a fallback seam added without its third value would count as waiting for
    // its subsystem. Changing the default would silently change the meaning of the two-value rows.
    TMotivo motivo = TMotivo::Subsistema;
};

// clang-format off
inline constexpr TNoConstruido kLista[] = {
    // Main-menu commands.
    // Commands the program gives no behaviour of their own (feature switches, placeholders).
    { "ActArticulosListasDePreciosPorOrden", 2, TMotivo::SinComportamiento },
    { "ActArticulosCompraVerifCAI", 2, TMotivo::SinComportamiento },
    { "ActCompImpPercCompras", 2, TMotivo::SinComportamiento },
    { "ActSiapIBPadronARBAImportaArchMensual", 2, TMotivo::SinComportamiento },
    { "ActVariosLeerCOM", 2, TMotivo::SinComportamiento },
    { "ActAFIPChkCAICompra", 2, TMotivo::SinComportamiento },
    { "ActVariosCalculadora", 2, TMotivo::SinComportamiento },
    { "ActExtrasLibroDeIVAComprobantes", 2, TMotivo::SinComportamiento },
    { "ActUsaDepositos", 2, TMotivo::SinComportamiento },
    { "ActArticuloRubrosImprime", 2, TMotivo::SinComportamiento },
    { "ActVariosBackup", 2, TMotivo::SinComportamiento },
    { "ActVariosRestore", 2, TMotivo::SinComportamiento },
    { "ActSiapIBPadronARBABusquedaManual", 2, TMotivo::SinComportamiento },
    { "ActSiapAplicativos", 2, TMotivo::SinComportamiento },
    { "ActExtrasCompresorExt", 2, TMotivo::SinComportamiento },
    { "ActChqNDebRechazo", 2, TMotivo::SinComportamiento },
    { "ActUsaArticulosConVariantes", 2, TMotivo::SinComportamiento },
    { "ActUsaZelkor", 2, TMotivo::SinComportamiento },
    // Hook members nobody provides at start-up: their subsystem is not built yet.
    { "TServiciosFacturador.RefrescarCtaCte", 10 },
    { "TServiciosAnulacion.EliminarDetallePago", 11 },
    // Seams whose fallback is the routine itself (tests answer the dialog through them).
    { "TDialogosConfirmacion.AbrirFormularioComprobante", 7, TMotivo::Respaldo },
    { "TDialogosCalendario.MostrarRecordatorios", 15, TMotivo::Respaldo },
    { "TDialogosCalendario.EditarEventoCalendario", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.ElegirEmpresa", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.PedirFecha", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.PedirImporte", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.ElegirPuntoDeVenta", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.ElegirLugarEntrega", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.ModoPago", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.CalcularVuelto", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.EditarRenglon", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.EditarComentario", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.EditarProyecto", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.MostrarProyeccion", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.SeleccionarComprobantes", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.SimularFinanciacion", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.PedirTexto", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.PedirPeriodo", 15, TMotivo::Respaldo },
    { "TDialogosProyectos.ElegirModelo", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.ElegirArticulo", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.PedirCantidad", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.ElegirPedido", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.ElegirDeposito", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.ElegirResponsable", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.PedirDescripcion", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.MostrarNota", 15, TMotivo::Respaldo },
    { "TDialogosProduccion.EditarProduccion", 15, TMotivo::Respaldo },
    { "TDialogosTurnos.ElegirEmpresa", 15, TMotivo::Respaldo },
    { "TDialogosTurnos.EditarRenglon", 15, TMotivo::Respaldo },
    { "TDialogosTurnos.ElegirPuntoDeVenta", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.EditarAbono", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.SeleccionarEmpresas", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.EditarRenglon", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.MostrarDatosArticulo", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.MostrarDatosEmpresa", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.VerFacturas", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.PedirPeriodo", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.PedirFecha", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.SeleccionarComprobantes", 15, TMotivo::Respaldo },
    { "TDialogosAbonos.MostrarTexto", 15, TMotivo::Respaldo },
    { "TDialogosCobros.ElegirEmpresa", 10, TMotivo::Respaldo },
    { "TDialogosExpedicion.ElegirEmpresa", 15, TMotivo::Respaldo },
    { "TDialogosExpedicion.PedirComentario", 15, TMotivo::Respaldo },
    { "TDialogosExpedicion.SeleccionarComprobantes", 15, TMotivo::Respaldo },
    { "TDialogosExpedicion.AbrirComprobante", 15, TMotivo::Respaldo },
    { "TDialogosExpedicion.AbrirArchivoExterno", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.PedirSucursalYNumero", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.PedirIdComprobante", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.ElegirZona", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.TiposEstados", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.RangoFechas", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.Rubros", 15, TMotivo::Respaldo },
    { "TDialogosRepartos.AbrirComprobante", 15, TMotivo::Respaldo },
    { "TDialogosCobros.ImporteAImputar", 10, TMotivo::Respaldo },
    { "TDialogosCobros.ImputarComprobantesImpagos", 10, TMotivo::Respaldo },
    { "TDialogosCobros.ConformarCobro", 10, TMotivo::Respaldo },
    { "TDialogosCobros.PedirNroRecibo", 10, TMotivo::Respaldo },
    { "TDialogosCobros.TasasIVATotales", 10, TMotivo::Respaldo },
    { "TDialogosCobros.SeleccionarNotaCredito", 10, TMotivo::Respaldo },
    { "TServiciosGrabacionFacturador.ImprimirComprobanteFacturador", 7, TMotivo::Respaldo },
    { "TServiciosGrabacionFacturador.MarcarRemitosFacturados", 7, TMotivo::Respaldo },
    { "TDialogosImpresionMasiva.Copias", 6, TMotivo::Respaldo },
    { "TDialogosImpresionMasiva.Impresora", 6, TMotivo::Respaldo },
    { "TDialogosImpresionMasiva.Periodo", 6, TMotivo::Respaldo },
    { "TDialogosImpresionMasiva.PuntoDeVenta", 6, TMotivo::Respaldo },
    { "TDialogosImpresionMasiva.TiposEstados", 6, TMotivo::Respaldo },
    { "TDialogosAnalisis.MovimientosAIncluir", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.Rubros", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.Articulo", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.CodigoArticulo", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.PuntoDeVenta", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.Valor", 14, TMotivo::Respaldo },
    { "TDialogosAnalisis.Impresora", 14, TMotivo::Respaldo },
    { "TDialogosReportes.TiposEstados", 14, TMotivo::Respaldo },
    { "TDialogosReportes.RangoFechas", 14, TMotivo::Respaldo },
    { "TDialogosReportes.FiltroComprobantes", 14, TMotivo::Respaldo },
    { "TDialogosReportes.CodigoEmpresa", 14, TMotivo::Respaldo },
    { "TDialogosReportes.Empresa", 14, TMotivo::Respaldo },
    { "TDialogosReportes.ClaseEmpresa", 14, TMotivo::Respaldo },
    { "TDialogosReportes.CategoriaEmpresa", 14, TMotivo::Respaldo },
    { "TDialogosReportes.Zona", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.TipoDePrecio", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.Rubros", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.Deposito", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.Depositos", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.MovimientosAIncluir", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.OrdenRanking", 14, TMotivo::Respaldo },
    { "TDialogosReportes.Rubros", 14, TMotivo::Respaldo },
    { "TDialogosReportes.Movimientos", 14, TMotivo::Respaldo },
    { "TDialogosReportes.CodigoArticulo", 14, TMotivo::Respaldo },
    { "TDialogosReportes.Marca", 14, TMotivo::Respaldo },
    { "TDialogosReportes.TipoPrecio", 14, TMotivo::Respaldo },
    { "TDialogosArticulosRpt.Articulos", 14, TMotivo::Respaldo },
    { "TServiciosExternosEmpresas.AbrirArchivoExterno", 3, TMotivo::Respaldo },
    { "TServiciosFE.AbrirFormularioComprobanteFE", 9, TMotivo::Respaldo },
    { "TServiciosFE.ImprimirComprobanteFE", 9, TMotivo::Respaldo },
    { "TServiciosImpresionComprobante.GetAjustesImpresionTipo", 6, TMotivo::Respaldo },
    { "TServiciosImpresionComprobante.ImprimirFormulario", 6, TMotivo::Respaldo },
    { "TServiciosImpresionComprobante.PreguntarCopias", 6, TMotivo::Respaldo },
};
// clang-format on

} // namespace noconstruidos
