/*
 * Builds the statistical charts of the sales lines and of the vouchers. A chart asks its questions
 * through dialogs, where a cancel ends it (except the question of a line chart's states), then
 * writes its SQL into a TSqlGrilla and its looks into a TDescripcionGrafico, and hands both to
 * MostrarGrafico. The monthly line charts first gather their sums in a temporary table that lives
 * until the chart is closed; the others query the data directly. Series and footer sums find their
 * values by column name, so the aliases in the SQL and the names in the description must agree.
 * RegistrarGraficos ties the charts to the menu commands.
 */
#include "reports/graficos/graficos.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/expresionessql.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "reports/analisis/comunanalisis.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/comandosmenu.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

constexpr TFiltroSistema kEntidadVivos = 97; // entity, annulled and deleted out
constexpr TFiltroSistema kEntidadSucursalVivos = 99;
constexpr TFiltroSistema kEntidadNoBorrados = 33;
constexpr TFiltroSistema kSinDenegados = 107; // 99 and the user's denied points of sale
constexpr int kEstadoPago = 1;
constexpr int kEstadoTodos = 99;
const QString kTituloMovimientos = QStringLiteral("Movimientos entre Fechas");

// The measures of the lines, the same everywhere: amount and cost alike in the local currency.
const QString kImporte = SqlDescuentosVenta(QStringLiteral("V.Precio * V.CotizacionDivisa"))
    + QStringLiteral(" * V.Cantidad");
// Unlike the amount, the cost takes no discounts. A line of 3 units that cost 10 each at a rate of
// 2 counts 10 * 2 * 3 = 60.
const QString kCosto = QStringLiteral("V.PrecioCosto * V.CotizacionDivisa * V.Cantidad");

// The measures for a select over Ventas, which the caller must alias as V. Their aliases are the
// column names that seriesLineas and ArmarGraficoMensual refer to, so a rename has to be made in
// all three.
QString medidas(bool conCantidad)
{
    // The difference is taken between the sums: amounts 100 and 50 against costs 60 and 30 give
    // 150 - 90 = 60. The two-argument arg() fills both markers in one pass, so a percent sign
    // inside the amount's expression is not taken for another marker.
    QString s = QStringLiteral("SUM(%1) AS TotalPrecio, SUM(%2) AS TotalCosto, SUM(%1) - SUM(%2) "
                               "AS TotalDiferencia")
                    .arg(kImporte, kCosto);
    // The flag has to agree with the one given to seriesLineas, or the form would look for a
    // TotalCantidad column that the query lacks.
    if (conCantidad)
        s += QStringLiteral(", SUM(V.Cantidad) AS TotalCantidad");
    return s;
}

// Leyenda stays empty, so the check box takes the title as its caption unless the caller sets
// another. Titles are read as UTF-8 because they may carry accents; column and box names are plain
// ASCII.
TSerieGrafico serie(const char *titulo, const char *campo, const char *casilla, bool costo = false)
{
    TSerieGrafico s;
    s.Titulo = QString::fromUtf8(titulo);
    s.Campo = QLatin1String(campo);
    s.Casilla = QLatin1String(casilla);
    s.Costo = costo;
    return s;
}

// Amount, cost, difference and (when `cantidad`) quantity, with their boxes and footer sums.
void seriesLineas(TDescripcionGrafico &d, bool cantidad,
    const char *casillaImporte = "ChkBxImporte", const char *casillaCantidad = "ChkBxCantidad",
    bool sinCasillaCantidad = false)
{
    // The order matters: the first series is the one that starts on, so the chart opens with the
    // amounts. Cost and difference carry the cost flag that ties them to permission 17.
    d.Series = { serie("Total Importe", "TotalPrecio", casillaImporte),
        serie("Total Costo", "TotalCosto", "ChkBxCosto", true),
        serie("Total Diferencia", "TotalDiferencia", "ChkBxDiferencia", true) };
    d.CamposSuma = { QStringLiteral("TotalPrecio"), QStringLiteral("TotalCosto"),
        QStringLiteral("TotalDiferencia") };
    d.EtiquetasSuma = { { QStringLiteral("LblTotCol1"), QStringLiteral("TotalPrecio") },
        { QStringLiteral("LblTotCol2"), QStringLiteral("TotalCosto") },
        { QStringLiteral("LblTotCol3"), QStringLiteral("TotalDiferencia") } };
    // Quantity joins the series and the summed columns but gets no footer label here; a chart that
    // wants its total under the grid adds LblTotCol4 itself, as the article chart does.
    if (cantidad) {
        TSerieGrafico c = serie("Total Cantidad", "TotalCantidad", casillaCantidad);
        c.SinCasilla = sinCasillaCantidad;
        d.Series.push_back(c);
        d.CamposSuma << QStringLiteral("TotalCantidad");
    }
}

// An empty list becomes NULL because "IN ()" is not valid SQL, while "IN (NULL)" is valid and
// matches no row. So choosing nothing yields an empty chart rather than an unrestricted one.
QString enLista(const QString &lista)
{
    const QString l = ListaEnteros(lista);
    return l.isEmpty() ? QStringLiteral("NULL") : l;
}

// "(campo IN (lista))", the list as digits and commas.
QString enLista(const char *campo, const QString &lista)
{
    // The column name goes into the text as it is, so it must be a literal of this code; only the
    // list passes through ListaEnteros. The outer parentheses let the condition follow an AND as
    // one unit.
    return u'(' + QLatin1String(campo) + QStringLiteral(" IN (") + enLista(lista)
        + QStringLiteral("))");
}

QString rangoTitulo(TDateTime desde, TDateTime hasta)
{
    return FechaTitulo(desde) + QStringLiteral(" al ") + FechaTitulo(hasta);
}

QString rubrosTitulo(const QString &textoRubros)
{
    return QStringLiteral("de los Rubros (") + textoRubros + u')';
}

// What the line charts ask: the range, the rubros (after the range unless rubrosPrimero) and the
// movements to include.
struct TPedidoLineas
{
    TDateTime Desde = 0, Hasta = 0;
    // Rubros and Tipos hold lists that go through enLista before they reach the SQL; TextoRubros
    // serves the titles only.
    QString Rubros, TextoRubros, Tipos, TituloTipos, PtosVta;
};

// Runs the dialogs one after another and stops at the first one refused. The request may then be
// half filled, so on false the caller must leave without using it.
bool pedirLineas(TPedidoLineas &p, bool rubrosPrimero = false)
{
    // Held as a lambda so the same question can stand before or after the date range; the two
    // opposite tests of rubrosPrimero make sure it is asked once.
    const auto rubros = [&p] { return DialogosAnalisis().Rubros(p.Rubros, p.TextoRubros); };
    if (rubrosPrimero && !rubros())
        return false;
    if (!DialogosReportes().RangoFechas(kTituloMovimientos, p.Desde, p.Hasta))
        return false;
    if (!rubrosPrimero && !rubros())
        return false;
    return DialogosAnalisis().MovimientosAIncluir(p.Tipos, p.TituloTipos, p.PtosVta);
}

// The voucher states of a line chart: asked over the states the types use when `preguntar`; a
// cancel or "Todos" leaves none (no condition).
SetOfByte pedirEstados(const QString &tipos, bool preguntar)
{
    SetOfByte estados;
    if (!preguntar)
        return estados;
    // The states to offer are derived from the types already chosen, which is why the types must
    // be asked before the states.
    SetOfByte conjTipos;
    TextoAConjunto(ListaEnteros(tipos), conjTipos);
    GetEstadosTiposComprobantes(conjTipos, estados);
    // The dialog works on a copy of the types that is not read back: the chart's type condition
    // comes from the earlier answer, not from this dialog.
    SetOfByte sinTipos = conjTipos;
    // A cancel must return a fresh empty set, because `estados` already holds the proposed states
    // and would otherwise filter the chart. A choice of {1, 99} also ends as the empty set, while
    // {1} alone is kept.
    if (!DialogosReportes().TiposEstados(sinTipos, estados, false, true, true)
        || estados.contiene(kEstadoTodos))
        return SetOfByte();
    return estados;
}

// Read anew for each chart, so a change of the setting counts from the next one. The key must
// match the ini entry letter for letter.
bool preguntaEstados()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("PreguntaEstadosEnGraficosEstidisticos"));
}

QString textoEstados(const SetOfByte &estados)
{
    return estados.vacio() ? QStringLiteral("con Estado : Todos")
                           : QStringLiteral("con Estado : ") + GetNombresEstados(estados);
}

// Begins with AND, so it must follow the WHERE that condicionFechas writes. The state is looked up
// from the line's voucher through a database function.
void condicionEstados(TSqlGrilla &s, const SetOfByte &estados)
{
    if (!estados.vacio())
        s.Linea(QStringLiteral("AND(GetEstadoComprobante(V.Id_Comprobante) IN(")
            + ConjuntoATexto(estados) + QStringLiteral("))"));
}

// The date of a line as the chart counts it: the voucher's payment date when only paid
// vouchers are charted.
QString fechaLinea(const SetOfByte &estados, bool porPago)
{
    // The set must be exactly {1}: with {1, 2} or with no states the line's own date counts. The
    // result is an SQL expression, and a monthly chart must use the same one to filter and to
    // group, or lines would pass the range by one date and land in a month by another.
    return porPago && estados == SetOfByte { kEstadoPago }
        ? QStringLiteral("GetFechaPagoComprobante(V.Id_Comprobante)")
        : QStringLiteral("V.Fecha");
}

// Both ends are included. Only the markers :desde and :hasta are written here; the caller must
// bind them with ValoresDesdeHasta on the same TSqlGrilla.
void condicionFechas(TSqlGrilla &s, const QString &fechaLinea, bool primera)
{
    s.Linea((primera ? QStringLiteral("WHERE ") : QStringLiteral("AND "))
        + QStringLiteral("(%1 >= :desde) AND (%1 <= :hasta)").arg(fechaLinea));
}

// A chart's names; the monthly ones turn their labels.
TDescripcionGrafico grafico(const char *clase, const char *caption, const char *grafico,
    const char *campoX, const char *archivo, bool mensual = true)
{
    TDescripcionGrafico d;
    d.Clase = QLatin1String(clase);
    d.Caption = QString::fromUtf8(caption);
    d.NombreGrafico = QLatin1String(grafico);
    // For a monthly chart this name also becomes the alias of the label column in the final
    // select; elsewhere the chart's own SQL must already have a column so named.
    d.CampoX = QLatin1String(campoX);
    d.EtiquetasRotadas = mensual;
    d.NombreArchivo = QLatin1String(archivo);
    return d;
}

// Asks a company (or seller) by code; false when cancelled.
bool pedirEmpresa(const QString &titulo, const QString &clases, TREmpresa &e)
{
    // An accepted dialog whose company id is 0 counts as no choice. Without `clases` an empty
    // class set is passed on.
    return DialogosReportes().CodigoEmpresa(
               titulo, e, clases.isEmpty() ? SetOfClasesEmpresas() : ClasesEmpresa(clases))
        && e.IdEmpresa != 0;
}

void mostrarMensual(TDescripcionGrafico d, const QString &tabla, bool conCantidad,
    const TSqlGrilla &condiciones, const QString &fechaLinea, TDateTime desde, TDateTime hasta)
{
    // The SQL is built before the description is moved away, because it still needs CampoX.
    const TSqlGrilla sql
        = ArmarGraficoMensual(tabla, conCantidad, condiciones, fechaLinea, desde, hasta, d.CampoX);
    MostrarGrafico(std::move(d), sql);
    // Dropped only now: the form's query reads this table, and MostrarGrafico returns once the
    // modal form is closed.
    BorrarTablaGrafico(tabla);
}

} // namespace

// Fills the work table at once and returns the query that reads it, still to be opened. That has
// to happen on the same database connection, since a temporary table is visible to its own session
// only. `condiciones` must bring the whole WHERE clause with its values bound; the table name and
// the label go into the SQL unquoted.
TSqlGrilla ArmarGraficoMensual(const QString &tabla, bool conCantidad,
    const TSqlGrilla &condiciones, const QString &fechaLinea, TDateTime desde, TDateTime hasta,
    const QString &etiqueta)
{
    // Replaced in one statement, and held in memory: it has one row per month of the range.
    TSqlGrilla crear;
    crear
        .Linea(QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE ") + tabla
            + QStringLiteral(" ENGINE=MEMORY AS"))
        .Linea(QStringLiteral("SELECT YEAR(%1) AS Ano, MONTH(%1) AS Mes, ").arg(fechaLinea)
            + medidas(conCantidad))
        .Linea(QStringLiteral("FROM Ventas AS V"));
    // Text and values are taken over together, since the conditions contain named markers. They
    // have to stand between the FROM and the GROUP BY.
    crear.Lineas += condiciones.Lineas;
    crear.Valores = condiciones.Valores;
    crear.Linea(QStringLiteral("GROUP BY YEAR(%1), MONTH(%1)").arg(fechaLinea));
    EjecutarSqlGrilla(crear);

    // Every month of the range keeps its place: a month without lines has no row in the work
    // table, so its measures are null (no bar; zero in the sums).
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT CONCAT(P.Ano, '-', P.Mes) AS ") + etiqueta + QStringLiteral(", P.Ano, P.Mes,"))
        .Linea(QStringLiteral("       G.TotalPrecio, G.TotalCosto, G.TotalDiferencia")
            + (conCantidad ? QStringLiteral(", G.TotalCantidad") : QString()))
        .Linea(QStringLiteral("FROM kztables.Periodos AS P"))
        .Linea(QStringLiteral("LEFT JOIN ") + tabla + QStringLiteral(" AS G ON G.Ano = P.Ano AND G.Mes = P.Mes"))
        .Linea(QStringLiteral("WHERE (P.Dia1Per >= DATE_ADD(DATE_SUB(LAST_DAY(:desde), INTERVAL 1 MONTH), INTERVAL 1 DAY))"))
        .Linea(QStringLiteral("  AND (P.Dia1Per <= :hasta)"))
        .Linea(QStringLiteral("ORDER BY P.Ano, P.Mes"));
    // clang-format on
    ValoresDesdeHasta(s, desde, hasta);
    // The lower bound keeps the month in which the range starts, even from its middle. For 15
    // April, LAST_DAY gives 30 April, a month less is 30 March and a day more 31 March, so the
    // period dated 1 April stays and that of 1 March falls out. Rows are ordered by year and
    // month, not by label, as '2024-10' would sort before '2024-2' as text.
    return s;
}

// IF EXISTS lets it run when the table was never made or is already gone, and TEMPORARY keeps it
// from touching a permanent table of the same name.
void BorrarTablaGrafico(const QString &tabla)
{
    EjecutarSqlGrilla(
        TSqlGrilla().Linea(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tabla));
}

void MostrarGraficoPorRubros()
{
    TPedidoLineas p;
    if (!pedirLineas(p))
        return;
    // A cancel in this dialog does not end the chart; it goes on with every state.
    const SetOfByte estados = pedirEstados(p.Tipos, preguntaEstados());
    // With only paid vouchers chosen, a line dated 28 January and paid on 3 February counts in
    // February. The same expression serves the condition below and the grouping in mostrarMensual.
    const QString fl = fechaLinea(estados, true);
    TSqlGrilla c;
    condicionFechas(c, fl, true);
    AgregarFiltroUsuario(c, kEntidadVivos, QStringLiteral("V"));
    c.Linea(QStringLiteral("AND ") + enLista("V.TipoComprobante", p.Tipos));
    condicionEstados(c, estados);
    c.Linea(QStringLiteral("AND ") + enLista("V.Rubro", p.Rubros));
    // Binds the range for the statement that fills the work table; the query over the periods
    // binds its own copy in ArmarGraficoMensual.
    ValoresDesdeHasta(c, p.Desde, p.Hasta);
    TDescripcionGrafico d = grafico("TfrmArticulosGrafPorRubros", "Grafico Rubros",
        "DBChart_Mov_x_Rubros", "Periodo", "Grafico_por_rubros");
    seriesLineas(d, false);
    d.TituloEjeX = QStringLiteral("Meses");
    d.Titulos = { QStringLiteral("Grafico por Rubros entre el ") + rangoTitulo(p.Desde, p.Hasta),
        rubrosTitulo(p.TextoRubros) + textoEstados(estados) };
    // The false leaves quantity out of the SQL, in step with seriesLineas above.
    mostrarMensual(std::move(d), QStringLiteral("Grf_x_Rubros"), false, c, fl, p.Desde, p.Hasta);
}

void MostrarGraficoPorArticulo()
{
    TRArticulo articulo;
    TDateTime desde = 0, hasta = 0;
    QString tipos, tituloTipos, ptosVta;
    // Accepting the dialog without an article leaves the id at 0, which ends the chart like a
    // cancel.
    if (!DialogosAnalisis().CodigoArticulo(QStringLiteral("Gráfico por Artículo"), articulo)
        || articulo.IdArticulo == 0)
        return;
    if (!DialogosReportes().RangoFechas(kTituloMovimientos, desde, hasta))
        return;
    if (!DialogosAnalisis().MovimientosAIncluir(tipos, tituloTipos, ptosVta))
        return;
    // This chart always asks the states.
    const SetOfByte estados = pedirEstados(tipos, true);
    TSqlGrilla c;
    // The line's date is used even when only paid vouchers are chosen, and the call to
    // mostrarMensual at the end names the same column for the grouping.
    condicionFechas(c, QStringLiteral("V.Fecha"), true);
    c.Linea(QStringLiteral("AND (V.Id_Articulo = :articulo)"))
        .Valor(QStringLiteral("articulo"), articulo.IdArticulo);
    c.Linea(QStringLiteral("AND ") + enLista("V.TipoComprobante", tipos));
    condicionEstados(c, estados);
    AgregarFiltroUsuario(c, kEntidadSucursalVivos, QStringLiteral("V"));
    ValoresDesdeHasta(c, desde, hasta);
    TDescripcionGrafico d = grafico("TfrmArticulosGrafPorArticulo", "Gráfico Por Artículo",
        "DBChartArticulosGrafPorArticulo", "AnioMes", "Grafico_por_articulo");
    seriesLineas(d, true, "ChkBoxImporte");
    // Quantity is charted here, so its sum gets the fourth footer label, which seriesLineas does
    // not assign.
    d.EtiquetasSuma.push_back({ QStringLiteral("LblTotCol4"), QStringLiteral("TotalCantidad") });
    d.Titulos = { QStringLiteral("Gráfico por Artículo (") + articulo.Codigo.trimmed()
            + QStringLiteral(") del ") + rangoTitulo(desde, hasta),
        textoEstados(estados) };
    mostrarMensual(std::move(d), QStringLiteral("Grf_x_Articulo"), true, c,
        QStringLiteral("V.Fecha"), desde, hasta);
}

namespace {

// The weekly chart (one bar group per weekday, Sunday first) and the rubros' totals chart.
void mostrarAgrupado(bool semanal)
{
    TPedidoLineas p;
    // The weekly chart asks the rubros before the dates, the totals chart after them.
    if (!pedirLineas(p, semanal))
        return;
    const QString tipos = QStringLiteral("AND ") + enLista("V.TipoComprobante", p.Tipos);
    const QString rubros = QStringLiteral("AND ") + enLista("V.Rubro", p.Rubros);
    // DAYOFWEEK numbers the days from 1 for Sunday to 7 for Saturday, so ordering by the same
    // expression puts the week in calendar order, which the day names would not. A weekday or
    // rubro without lines gets no group, unlike an empty month in the monthly charts.
    const QString grupo
        = semanal ? QStringLiteral("DAYOFWEEK(V.Fecha)") : QStringLiteral("V.Rubro");
    TSqlGrilla s;
    // Every date in a weekday's group falls on the same weekday, so the earliest one is enough to
    // name it.
    s.Linea(QStringLiteral("SELECT ")
         + (semanal ? QStringLiteral("kztables.GetNombreDia(MIN(V.Fecha)) AS NombreDia, ")
                    : QStringLiteral("V.Rubro, MIN(V.Fecha) AS Fecha, "))
         + medidas(semanal))
        .Linea(QStringLiteral("FROM Ventas AS V"));
    condicionFechas(s, QStringLiteral("V.Fecha"), true);
    if (semanal)
        s.Linea(tipos + u' ' + rubros);
    else
        s.Linea(rubros).Linea(tipos);
    // Must come before the GROUP BY, because it adds to the WHERE clause.
    AgregarFiltroUsuario(s, kEntidadSucursalVivos, QStringLiteral("V"));
    s.Linea(QStringLiteral("GROUP BY ") + grupo).Linea(QStringLiteral("ORDER BY ") + grupo);
    ValoresDesdeHasta(s, p.Desde, p.Hasta);
    TDescripcionGrafico d = semanal
        ? grafico("TfrmArticulosGrafPorEvoSemanal", "Gráfico Por Evolución Semanal",
            "DBChartArticulosGrafPorEvoSemanal", "NombreDia", "Grafico_por_evolucion_semannal",
            false)
        : grafico("TfrmArticulosGrafPorTotalesPorRubros", "Gráfico Por Totales de Rubros",
            "DBChartArticulosGrafPorTotalesPorRubros", "Rubro", "Grafico_por_totales_de_rubros",
            false);
    // Quantity belongs to the weekly chart only, the same choice as in the call to medidas above.
    seriesLineas(d, semanal);
    d.Titulos = { (semanal ? QStringLiteral("Gráfico por Evolución Semanal del ")
                           : QStringLiteral("Gráfico por Totales por Rubros del "))
            + rangoTitulo(p.Desde, p.Hasta),
        rubrosTitulo(p.TextoRubros) };
    MostrarGrafico(std::move(d), s);
}

} // namespace

void MostrarGraficoEvolucionSemanal()
{
    mostrarAgrupado(true);
}

void MostrarGraficoTotalesPorRubros()
{
    mostrarAgrupado(false);
}

void MostrarGraficoInsumosArticulo()
{
    QString rubros, textoRubros;
    TRArticulo articulo;
    if (!DialogosAnalisis().Rubros(rubros, textoRubros))
        return;
    // The article is picked among the rubros just chosen.
    if (!DialogosAnalisis().Articulo(ListaEnteros(rubros), articulo) || articulo.IdArticulo == 0)
        return;
    // The article's inputs as its bill of materials holds them, each at its last purchase cost.
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT A.Codigo AS CodigoArticulo, AI.Codigo AS CodigoInsumo, I.Cantidad,"))
        .Linea(QStringLiteral("       AI.CostoUltimaCompra AS CostoInsumo, I.Cantidad * AI.CostoUltimaCompra AS CostoTotalInsumo"))
        .Linea(QStringLiteral("FROM Articulos_Insumos AS I"))
        .Linea(QStringLiteral("JOIN Articulos AS AI ON AI.Id_Articulo = I.Id_ArtInsumo"))
        .Linea(QStringLiteral("LEFT JOIN Articulos AS A ON A.Id_Articulo = I.Id_Articulo"))
        .Linea(QStringLiteral("WHERE (I.Id_Articulo = :articulo)"));
    // clang-format on
    s.Valor(QStringLiteral("articulo"), articulo.IdArticulo);
    // Applied to the bill of materials' rows, not to the articles. An input whose article row is
    // missing drops out through the inner join, while the charted article is joined only for its
    // code and may be missing.
    AgregarFiltroUsuario(s, kEntidadNoBorrados, QStringLiteral("I"));
    s.Linea(QStringLiteral("ORDER BY AI.Codigo"));
    TDescripcionGrafico d = grafico("TfrmArticulosGrafPorInsumosArticulo",
        "Gráfico Por Insumos Artículo", "DBChartArticulosGrafPorInsumosArticulo", "CodigoInsumo",
        "Grafico_insumos_articulo", false);
    d.Torta = true;
    d.VerDatos = false;
    d.VerInsumos = true;
    d.GrupoCasillas = QStringLiteral("GroupBox1");
    // The values come from this query's own columns, not from medidas: 2 units of an input last
    // bought at 15 make a slice of 30 in the cost pie and of 2 in the quantity pie.
    TSerieGrafico costo = serie("Costo", "CostoTotalInsumo", "CheckBox1", true);
    costo.Leyenda = QStringLiteral("x Costo");
    TSerieGrafico cantidad = serie("Cantidad", "Cantidad", "CheckBox2");
    cantidad.Leyenda = QStringLiteral("x Cantidad");
    d.Series = { costo, cantidad };
    d.Titulos = { QStringLiteral("Gráfico por Insumos del Artículo (") + articulo.Codigo.trimmed()
        + QStringLiteral(") ") + articulo.Descripcion.trimmed() };
    // The text replaces the default message when the bill of materials has no rows, and then no
    // chart is shown.
    MostrarGrafico(std::move(d), s, QStringLiteral("El Articulo no posee Insumos."));
}

namespace {

// The company and seller charts: both title lines also above the chart.
void mostrarPorEmpresa(bool vendedor)
{
    TREmpresa e;
    TPedidoLineas p;
    // Sellers are picked from class "V" alone, companies without a class given.
    if (!(vendedor ? pedirEmpresa(QStringLiteral("Seleccione Vendedor"), QStringLiteral("V"), e)
                   : pedirEmpresa(QString(), QString(), e)))
        return;
    if (!pedirLineas(p))
        return;
    // The company chart never asks the states; its empty set means no state condition and, through
    // fechaLinea, the line's own date.
    const SetOfByte estados = vendedor ? pedirEstados(p.Tipos, preguntaEstados()) : SetOfByte();
    const QString fl = fechaLinea(estados, vendedor);
    TSqlGrilla c;
    condicionFechas(c, fl, true);
    AgregarFiltroUsuario(c, kEntidadSucursalVivos, QStringLiteral("V"));
    // Which column holds the chosen company depends on the chart. The supplier column applies only
    // when the chosen types are the whole set of purchase types; a part of them, or a mix with
    // sales, compares Id_Empresa.
    if (vendedor)
        c.Linea(QStringLiteral("AND(V.Id_Vendedor = :empresa)"));
    else if (ListaEnteros(p.Tipos) == ConjuntoATexto(TiposCompras))
        c.Linea(QStringLiteral("AND (V.Id_Proveedor = :empresa)")); // purchases alone
    else
        c.Linea(QStringLiteral("AND (V.Id_Empresa = :empresa)"));
    // One marker serves the three variants above, so the value is bound once after the choice.
    c.Valor(QStringLiteral("empresa"), qint64(e.IdEmpresa));
    c.Linea(QStringLiteral("AND ") + enLista("V.TipoComprobante", p.Tipos))
        .Linea(QStringLiteral("AND ") + enLista("V.Rubro", p.Rubros));
    condicionEstados(c, estados);
    ValoresDesdeHasta(c, p.Desde, p.Hasta);
    TDescripcionGrafico d = vendedor
        ? grafico("TfrmEmpresasGrafPorVendedor", "Gráfico Por Vendedor",
            "DBChartEmpresasGrafPorVendedor", "Periodo", "Grafico_por_Vendedor")
        : grafico("TfrmEmpresasGrafPorEmpresa", "Gráfico Por Empresa",
            "DBChartEmpresasGrafPorEmpresa", "Periodo", "Grafico_por_empresa");
    // Quantity is drawn for nobody here.
    seriesLineas(d, true, vendedor ? "ChkBoxImporte" : "ChkBxImporte",
        vendedor ? "ChkBxcantidad" : "ChkBxCantidad", true);
    // The states appear in the seller's title only, as the company chart did not ask them.
    d.Titulos = { (vendedor ? QStringLiteral("Gráfico por Vendedor: (")
                            : QStringLiteral("Gráfico por Empresa: ("))
            + e.Codigo.trimmed() + QStringLiteral(") ") + e.Nombre.trimmed()
            + QStringLiteral(" del ") + rangoTitulo(p.Desde, p.Hasta),
        rubrosTitulo(p.TextoRubros) + (vendedor ? textoEstados(estados) : QString()) };
    d.Etiqueta = d.Titulos.join(QString());
    mostrarMensual(std::move(d),
        vendedor ? QStringLiteral("Grf_x_Vendedor") : QStringLiteral("Grf_x_empresa"), true, c, fl,
        p.Desde, p.Hasta);
}

} // namespace

void MostrarGraficoPorEmpresa()
{
    mostrarPorEmpresa(false);
}

void MostrarGraficoPorVendedor()
{
    mostrarPorEmpresa(true);
}

// Charts whole vouchers from FACTURAS instead of sales lines. Months come straight from the
// grouped rows, without the table of periods, so a month without vouchers does not appear. Here a
// cancel in the states' dialog ends the chart.
void MostrarGraficoPorComprobante()
{
    SetOfByte tipos, estados;
    TDateTime desde = 0, hasta = 0;
    TFiltroRptComprobantes filtro;
    if (!DialogosReportes().TiposEstados(tipos, estados, true, true, true))
        return;
    if (!DialogosReportes().RangoFechas(QStringLiteral("Comprobantes Entre Fechas"), desde, hasta))
        return;
    if (!DialogosReportes().FiltroComprobantes(filtro))
        return;
    // Every voucher of a group shares year and month, so the earliest date can stand for the
    // group: vouchers of 5 and 20 March 2024 give the label '2024-03'. SUM(1) counts them, and
    // totals and balances are multiplied by each voucher's own rate before adding, so 100 at a
    // rate of 2 counts 200.
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT MIN(F.Fecha) AS Fecha, SUM(1) AS TotalFormularios,"))
        .Linea(QStringLiteral("       SUM(F.Total * F.CotizacionDivisa) AS TotalComprobantes,"))
        .Linea(QStringLiteral("       SUM(F.Saldo * F.CotizacionDivisa) AS SaldoComprobantes,"))
        .Linea(QStringLiteral("       CONCAT(YEAR(MIN(F.Fecha)), '-', LPAD(MONTH(MIN(F.Fecha)), 2, '0')) AS AnioMes"))
        .Linea(QStringLiteral("FROM FACTURAS AS F"))
        .Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"));
    // clang-format on
    ValoresDesdeHasta(s, desde, hasta);
    // No types means no condition; an empty IN list would not be valid SQL.
    if (!tipos.vacio())
        s.Linea(QStringLiteral("AND(F.TipoComprobante IN (") + ConjuntoATexto(tipos)
            + QStringLiteral("))"));
    // "Todos" among the states is no restriction.
    if (!estados.vacio() && !estados.contiene(kEstadoTodos))
        s.Linea(
            QStringLiteral("AND(F.Estado IN (") + ConjuntoATexto(estados) + QStringLiteral("))"));
    // This and the user's filter extend the WHERE clause, so both must precede the GROUP BY.
    AgregarCondicionesFiltro(s, filtro, true);
    AgregarFiltroUsuario(s, kSinDenegados, QStringLiteral("F"));
    s.Linea(QStringLiteral("GROUP BY YEAR(F.Fecha), MONTH(F.Fecha)"))
        .Linea(QStringLiteral("ORDER BY MIN(F.Fecha)"));

    // Only the first type and the first state are named in the title, while the rows follow the
    // whole sets.
    QString titulo = QStringLiteral("Gráfico Comprobantes ")
        + GetNombreComprobante(PrimerElementoConjunto(tipos)).trimmed() + QStringLiteral(" (")
        + GetNombreEstado(PrimerElementoConjunto(estados)).trimmed() + u')';
    // An id or province of 0 means that the filter was left open, so the title says nothing of it.
    if (filtro.Empresa.IdEmpresa != 0)
        titulo += QStringLiteral(" de la Empresa(") + filtro.Empresa.Codigo.trimmed() + u')'
            + filtro.Empresa.Nombre.trimmed();
    if (filtro.Vendedor.IdEmpresa != 0)
        titulo += QStringLiteral(" del Vendedor(") + filtro.Vendedor.Codigo.trimmed() + u')';
    if (filtro.CodProvincia != 0)
        titulo += QStringLiteral(" de Prov: (") + QString::number(filtro.CodProvincia) + u')';
    // Both '*' and a null character stand for no chosen class.
    if (filtro.ClaseEmpresa != u'*' && !filtro.ClaseEmpresa.isNull())
        titulo += QStringLiteral(" de ClaseEmp: (")
            + GetNombreClaseEmpresa(ClasesEmpresa(QString(filtro.ClaseEmpresa))).trimmed() + u')';

    TDescripcionGrafico d
        = grafico("TfrmComprobantesGrafPorComprobante", "Gráfico Por Comprobantes",
            "DBChartComprobantesGrafPorComprobantes", "AnioMes", "Grafico_por_Comprobante.bmp");
    d.TituloEjeX = QStringLiteral("Meses");
    d.GrupoCasillas = QStringLiteral("GroupBox1");
    // Without a data grid no summed columns or footer labels need to be described.
    d.VerDatos = false;
    d.LeyendaImprimir = QStringLiteral("&Imprimir [F7]");
    d.ConFiltroArchivo = false;
    d.MensajeGuardado = QStringLiteral("Gráfico guardado con Exito");
    // None is marked as cost, so the three series do not depend on permission 17. The form opens
    // with the amounts drawn.
    d.Series = { serie("Total Importe", "TotalComprobantes", "CheckBox1"),
        serie("Total Saldos", "SaldoComprobantes", "CheckBox2"),
        serie("Total Formularios", "TotalFormularios", "CheckBox3") };
    d.Titulos = { titulo };
    // Shown also without vouchers.
    MostrarGrafico(std::move(d), s, QString(), true);
}

// The names must equal those of the menu's actions, or a command would stay without its chart. The
// lambdas capture nothing, so they remain valid after this function returns, and each run of a
// command asks its questions afresh.
void RegistrarGraficos()
{
    FijarComandoMenu(
        QStringLiteral("ActArticulosGraficosPorRubros"), [] { MostrarGraficoPorRubros(); });
    FijarComandoMenu(
        QStringLiteral("ActArticulosGraficosPorArticulo"), [] { MostrarGraficoPorArticulo(); });
    FijarComandoMenu(QStringLiteral("ActArticulosGraficosEvolucionSemanal"),
        [] { MostrarGraficoEvolucionSemanal(); });
    FijarComandoMenu(QStringLiteral("ActArticulosGraficosPorTotalesDeRubros"),
        [] { MostrarGraficoTotalesPorRubros(); });
    FijarComandoMenu(QStringLiteral("ActArticulosGraficosCostoPorInsumos"),
        [] { MostrarGraficoInsumosArticulo(); });
    FijarComandoMenu(
        QStringLiteral("ActEmpresasGraficosporEmpresa"), [] { MostrarGraficoPorEmpresa(); });
    FijarComandoMenu(
        QStringLiteral("ActEmpresasGraficosporVendedor"), [] { MostrarGraficoPorVendedor(); });
    FijarComandoMenu(
        QStringLiteral("ActCompGraficoPorComprobantes"), [] { MostrarGraficoPorComprobante(); });
}
