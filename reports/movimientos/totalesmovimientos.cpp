/*
 * Totals the lines of Ventas four ways: by month, by category, by year with one column per month,
 * and by article within one currency. In each case the dialogs fill a TParamMovimientos, and a
 * description function adds the conditions to an aggregate query and lays out its columns. The
 * first three multiply the sales amounts by the line's exchange rate, while the article listing is
 * built per currency and leaves the rate out. The conditions and the user filter always have to be
 * in place before the GROUP BY line.
 */
#include "reports/movimientos/totalesmovimientos.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/expresionessql.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"
#include "vouchers/divisassucursal.h"

namespace {

constexpr int kPermisoCostos = 17;

// The discounted price, converted at the line's own CotizacionDivisa and multiplied by its
// quantity: a price of 10 without discount, at a rate of 2 and for 3 units, comes to 60. It is
// written with the alias V, so it fits only a SELECT that reads Ventas AS V.
const QString kImporteLinea = SqlDescuentosVenta(QStringLiteral("V.Precio*V.CotizacionDivisa"))
    + QStringLiteral("*V.Cantidad");

// Opens the WHERE for the monthly and category totals, so it must directly follow the FROM line;
// the callers append the user filter after it.
void condiciones(TSqlGrilla &s, const TParamMovimientos &p)
{
    s.Linea(QStringLiteral("WHERE (V.Fecha >= :desde)AND(V.Fecha <= :hasta)"));
    ValoresFechas(s, p);
    s.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    s.Linea(QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(s, p, QStringLiteral("V."));
}

// Closes a parenthesis it does not open: the callers' text ends in "Rubros (" and this is appended
// to it.
QString rubrosYFechas(const TParamMovimientos &p)
{
    return p.RubrosTexto + QStringLiteral(")") + EntreFechas(p);
}

// Both callers must select these four aliases. The difference is marked as a cost like TotalCosto,
// since the cost follows from it: sales of 1500 less a difference of 500 leave 1000.
std::vector<TColumnaGrilla> columnasTotales()
{
    return {
        ColumnaCantidad(
            QStringLiteral("TotalCantidad"), QStringLiteral("Total Cantidad"), 22, true),
        ColumnaPrecio(QStringLiteral("TotalCosto"), QStringLiteral("Total Costo"), 24, true, true),
        ColumnaPrecio(QStringLiteral("TotalPrecio"), QStringLiteral("Total"), 24, true),
        ColumnaPrecio(
            QStringLiteral("TotalDiferencia"), QStringLiteral("Total Diferencia"), 24, true, true),
    };
}

} // namespace

// Groups by month in an inner query T; the outer one only subtracts and sorts. The range is not
// widened to whole months, so one from 15/01 to 10/03 gives partial sums for January and March.
TDescripcionGrilla DescripcionTotalesMensuales(const TParamMovimientos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptMovimientosTotalesMensuales"));
    TNivelGrilla n;
    // clang-format off
    // Each line's amount is summed once; the difference is taken over the month's sums.
    n.Sql.Lineas = {
        QStringLiteral("SELECT T.FechaStr, T.TotalCantidad, T.TotalCosto, T.TotalPrecio,"),
        QStringLiteral("T.TotalPrecio - T.TotalCosto AS TotalDiferencia"),
        QStringLiteral("FROM (SELECT DATE_FORMAT(V.Fecha, '%m/%Y') AS FechaStr, YEAR(V.Fecha) AS Anio, MONTH(V.Fecha) AS Mes,"),
        QStringLiteral("SUM(V.Cantidad) AS TotalCantidad,"),
        QStringLiteral("SUM((V.PrecioCosto*V.CotizacionDivisa)*V.Cantidad) AS TotalCosto,"),
        QStringLiteral("SUM(") + kImporteLinea + QStringLiteral(") AS TotalPrecio"),
        QStringLiteral("FROM Ventas AS V"),
    };
    // clang-format on
    condiciones(n.Sql, p);
    AgregarFiltroUsuario(n.Sql, kFiltroMovEntidad, QStringLiteral("V."));
    n.Sql.Linea(QStringLiteral("GROUP BY YEAR(V.Fecha), MONTH(V.Fecha)) AS T"));
    // Anio and Mes are selected only for this sort. Sorting by the printed text would put 01/2024
    // before 12/2023.
    n.Sql.Linea(QStringLiteral("ORDER BY T.Anio, T.Mes"));
    n.Columnas = { ColumnaTexto(QStringLiteral("FechaStr"), QStringLiteral("Periodo"), 20) };
    for (const TColumnaGrilla &c : columnasTotales())
        n.Columnas.push_back(c);
    d.Niveles = { n };
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    const QString resto
        = QStringLiteral("Movimentos Totales Mensuales de Articulos de los Rubros (")
        + rubrosYFechas(p);
    d.Titulo = QStringLiteral("Reporte - ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

// Gives one row per category, summed directly from Ventas without a subquery and limited to the
// entity and branch, where the monthly totals take in the whole entity.
TDescripcionGrilla DescripcionTotalesPorRubro(const TParamMovimientos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptMovimientosTotalesRubros"));
    TNivelGrilla n;
    // Purchase price or stored cost, decided line by line.
    const QString costo
        = QStringLiteral("IF(EsComprobanteDeCompra(V.TipoComprobante), V.Precio, V.PrecioCosto)");
    // clang-format off
    n.Sql.Lineas = {
        QStringLiteral("SELECT V.Rubro,"),
        QStringLiteral("GetNombreRubroArticulo(V.Rubro) AS NombreRubroStr,"),
        QStringLiteral("SUM(V.Cantidad) AS TotalCantidad,"),
        QStringLiteral("SUM(") + costo + QStringLiteral("*V.Cantidad) AS TotalCosto,"),
        QStringLiteral("SUM(") + kImporteLinea + QStringLiteral(") AS TotalPrecio,"),
        QStringLiteral("SUM(") + kImporteLinea + QStringLiteral(") - SUM(") + costo
            + QStringLiteral("*V.CotizacionDivisa*V.Cantidad) AS TotalDiferencia"),
        QStringLiteral("FROM Ventas AS V"),
    };
    // clang-format on
    condiciones(n.Sql, p);
    AgregarFiltroUsuario(n.Sql, kFiltroMovSucursal, QStringLiteral("V."));
    n.Sql.Linea(QStringLiteral("GROUP BY V.Rubro"));
    n.Sql.Linea(QStringLiteral("ORDER BY V.Rubro"));
    n.Columnas
        = { AlineadaADerecha(ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Código"), 14)),
              ColumnaTexto(QStringLiteral("NombreRubroStr"), QStringLiteral("Rubro"), 50) };
    for (const TColumnaGrilla &c : columnasTotales())
        n.Columnas.push_back(c);
    d.Niveles = { n };
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    const QString resto = QStringLiteral("Totales de los Rubros (") + rubrosYFechas(p);
    d.Titulo = QStringLiteral("Reporte - ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

// Turns the months into columns: the inner query makes one row per year with twelve conditional
// sums, and the outer one labels and arranges them. There is no date condition, so FDesde and
// FHasta are ignored and every year with matching lines appears.
TDescripcionGrilla DescripcionTotalesAnuales(const TParamMovimientos &p)
{
    static const char *const kMeses[] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
        "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre" };
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptMovimientosTotalesAnuales"));
    TNivelGrilla n;
    // WITH ROLLUP adds a row whose Ano is NULL, and this gives it its label. With years of 100 and
    // 150 that row holds 250.
    QStringList externas { QStringLiteral("IFNULL(sums.Ano, 'Totales') AS Ano") };
    QStringList internas { QStringLiteral("YEAR(V.Fecha) AS Ano") };
    for (int m = 0; m < 12; ++m) {
        const QString mes = QLatin1String(kMeses[m]);
        externas << QStringLiteral("sums.") + mes;
        // Months count from 1 in SQL and from 0 here, so m = 0 tests for January. A line of
        // another month adds 0 to the sum. arg() is applied to the first piece alone, before
        // kImporteLinea is joined on, so the text of that expression is not searched for place
        // markers.
        internas << QStringLiteral("SUM(IF(MONTH(V.Fecha) = %1, ").arg(m + 1) + kImporteLinea
                + QStringLiteral(", 0)) AS ") + mes;
    }
    externas << QStringLiteral("sums.Yrly AS TotalAnual")
             << QStringLiteral("sums.Qty AS CantidadAnual");
    internas << QStringLiteral("SUM(V.Cantidad) AS Qty")
             << QStringLiteral("ROUND(SUM(") + kImporteLinea + QStringLiteral("), 2) AS Yrly");
    n.Sql.Linea(QStringLiteral("SELECT ") + externas.join(QStringLiteral(", ")));
    n.Sql.Linea(QStringLiteral("FROM (SELECT ") + internas.join(QStringLiteral(", ")));
    // Lines without an article are left out by the join.
    n.Sql.Linea(
        QStringLiteral("FROM Ventas AS V JOIN Articulos AS A ON A.Id_Articulo = V.Id_Articulo"));
    // This filter comes back as text and not as an appended AND line. When it is empty, TRUE takes
    // its place, so the WHERE stays valid and the AND lines that follow have something to attach
    // to.
    const QString filtro = FiltroPtosVtaDenegados(kFiltroMovSucursal, QStringLiteral("V."));
    n.Sql.Linea(
        QStringLiteral("WHERE ") + (filtro.trimmed().isEmpty() ? QStringLiteral("TRUE") : filtro));
    n.Sql.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    n.Sql.Linea(
        QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(n.Sql, p, QStringLiteral("V."));
    n.Sql.Linea(QStringLiteral("GROUP BY Ano WITH ROLLUP) sums"));
    n.Columnas = { ColumnaTexto(QStringLiteral("Ano"), QStringLiteral("Periodo"), 14) };
    for (const char *mes : kMeses)
        n.Columnas.push_back(ColumnaImporte(QLatin1String(mes), QLatin1String(mes).left(3), 17));
    // No grid total is asked for here: the rollup row already holds it, and summing it together
    // with the years would double the figure.
    n.Columnas.push_back(
        ColumnaCantidad(QStringLiteral("CantidadAnual"), QStringLiteral("Total Cantidad"), 17));
    n.Columnas.push_back(
        ColumnaImporte(QStringLiteral("TotalAnual"), QStringLiteral("Total Anual"), 20));
    d.Niveles = { n };
    d.Apaisado = true;
    const QString resto
        = QStringLiteral("Movimentos Comparativo Anual de Articulos de los Rubros (")
        + p.RubrosTexto + QStringLiteral(")");
    d.Titulo = QStringLiteral("Reporte - ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

namespace {

// Serves both the search for currencies and the listing itself, so the two work from the same
// choices. Company, seller and brand add a line only when their id is not 0.
void condicionesTodos(TSqlGrilla &s, const TParamMovimientos &p)
{
    s.Linea(QStringLiteral("WHERE (V.Fecha >= :desde) AND (V.Fecha<= :hasta)"));
    ValoresFechas(s, p);
    CondicionElegida(s, p.E.IdEmpresa, QStringLiteral("AND (V.Id_Empresa = :empresa)"),
        QStringLiteral("empresa"));
    CondicionElegida(s, p.V.IdEmpresa, QStringLiteral("AND (V.Id_Vendedor = :vendedor)"),
        QStringLiteral("vendedor"));
    s.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    CondicionElegida(s, p.IdMarca,
        QStringLiteral("AND (GetIdMarcaArticulo(V.Id_Articulo) = :marca)"),
        QStringLiteral("marca"));
    s.Linea(QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(s, p, QStringLiteral("V."));
}

} // namespace

TSqlGrilla DivisasMovimientosTodos(const TParamMovimientos &p)
{
    TSqlGrilla cond;
    condicionesTodos(cond, p);
    return DivisasMovimientos(
        QStringLiteral("Ventas AS V"), QStringLiteral("V"), cond, kFiltroMovEntidad);
}

// Describes the listing of one currency. With porPaquete the printed quantity is multiplied by the
// article's CantidadXPaquete: 5 with 12 per package prints 60, while a package size of 0 or NULL,
// or a line without an article, counts as 1 and leaves 5.
TDescripcionGrilla DescripcionMovimientosTodos(
    const TParamMovimientos &p, const QString &divisa, bool porPaquete)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosMovimientosTodos2"));
    // Each line's amount is summed once, in the grouped rows; the averages and differences, the
    // description and the stock are worked out per article over them. The description, the
    // currency's symbol, the stock and the sort key are the schema functions' own lookups written
    // inline: a stored function call per article costs more than the aggregate itself.
    const QString cantidad = porPaquete
        ? QStringLiteral("T.Cantidad * IFNULL(NULLIF((SELECT A.CantidadXPaquete FROM "
                         "Articulos AS A WHERE A.Id_Articulo = T.Id_Articulo), 0), 1)")
        : QStringLiteral("T.Cantidad");
    TNivelGrilla n;
    // clang-format off
    n.Sql.Lineas = {
        QStringLiteral("SELECT T.Id_Articulo, T.Codigo,"),
        QStringLiteral("IF(IFNULL(T.Id_Articulo, 0) = 0, 'Operaciones sin Código',"),
        QStringLiteral("(SELECT A.Descripcion FROM Articulos AS A WHERE A.Id_Articulo = T.Id_Articulo)) AS Descripcion,"),
        QStringLiteral("T.Rubro,"),
        cantidad + QStringLiteral(" AS TotalCantidad,"),
        QStringLiteral("T.TotalCosto, T.TotalCosto / T.Cantidad AS CostoPromedio,"),
        QStringLiteral("T.TotalImporte, T.TotalImporte / T.Cantidad AS VentaPromedio,"),
        QStringLiteral("T.TotalImporte - T.TotalCosto AS TotalDiferencia,"),
        QStringLiteral("(T.TotalImporte - T.TotalCosto) / T.TotalImporte * 100 AS DiferenciaPorc,"),
        QStringLiteral("(SELECT D.Abreviacion FROM Divisas AS D WHERE D.Codigo = T.Divisa LIMIT 1) AS DivisaSimbolo,"),
        QStringLiteral("(SELECT IFNULL(SUM(S.Stock), 0) FROM StockInx AS S WHERE S.Id_Entidad = :ident"),
        QStringLiteral("AND S.Id_Articulo = T.Id_Articulo AND S.Estado = 20 GROUP BY S.Id_Articulo) AS Stock"),
        QStringLiteral("FROM (SELECT V.Id_Articulo, V.CodigoArticulo AS Codigo, V.Rubro, V.Divisa,"),
        QStringLiteral("SUM(V.Cantidad) AS Cantidad, SUM(V.PrecioCosto * V.Cantidad) AS TotalCosto,"),
        QStringLiteral("SUM(") + SqlDescuentosVenta(QStringLiteral("V.Precio")) + QStringLiteral("*V.Cantidad) AS TotalImporte"),
        QStringLiteral("FROM Ventas AS V "),
    };
    // clang-format on
    n.Sql.Valor(QStringLiteral("ident"), GetIdEntidad());
    // Both calls write into the inner query, which is still open, so they have to stay between its
    // FROM and the GROUP BY that closes it. The sums carry no exchange rate, which works because
    // SoloDivisaVisible leaves a single currency.
    condicionesTodos(n.Sql, p);
    SoloDivisaVisible(n.Sql, QStringLiteral("V"), divisa);
    n.Sql.Linea(QStringLiteral("GROUP BY V.Id_Articulo) AS T"));
    n.Sql.Linea(QStringLiteral("ORDER BY LPAD(T.Codigo, 20, ' ')")); // short numeric codes first
    TColumnaGrilla cant
        = ColumnaPrecio(QStringLiteral("TotalCantidad"), QStringLiteral("Cant Total"), 18, true);
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 18),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 50),
        ColumnaRubro(),
        cant,
        ColumnaPrecio(
            QStringLiteral("CostoPromedio"), QStringLiteral("Costo Prom"), 18, false, true),
        ColumnaPrecio(QStringLiteral("VentaPromedio"), QStringLiteral("VtaProm"), 18),
        ColumnaPrecio(QStringLiteral("TotalCosto"), QStringLiteral("Costo Total"), 20, true, true),
        ColumnaPrecio(QStringLiteral("TotalImporte"), QStringLiteral("Total Vta"), 20, true),
        ColumnaPrecio(
            QStringLiteral("TotalDiferencia"), QStringLiteral("TotalDif"), 20, true, true),
        ColumnaImporte(QStringLiteral("DiferenciaPorc"), QStringLiteral("% Dif"), 14),
        ColumnaCantidad(QStringLiteral("Stock"), QStringLiteral("Stock")),
    };
    // Index 9 is DiferenciaPorc, marked as a cost because the margin together with the sales total
    // gives the cost away. The index counts from the list above, so inserting a column before it
    // means changing this number.
    n.Columnas[9].Costo = true;
    d.Niveles = { n };
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    if (TienePermiso(kPermisoCostos, false)) {
        // The total margin: difference over sales, 0 without sales.
        TResumenGrilla r;
        r.Columnas = { QStringLiteral("% Dif Total"), QString() };
        r.Anchos = { 30, 30 };
        r.Filas = 1;
        // Works from the sums of the rows and not from the mean of their percentages. Sales of 100
        // and 900 with differences of 50 and 90 give 140 / 1000, so 14 %, where the mean of 50 %
        // and 10 % would be 30 %. The row returned has to agree with Filas, and its two cells with
        // Columnas.
        r.Celdas = [](const TReporteGrilla &g, const std::vector<int> &filas) {
            TImporte venta, dif;
            for (int f : filas) {
                venta += g.Tabla(0).Importe(f, QStringLiteral("TotalImporte"));
                dif += g.Tabla(0).Importe(f, QStringLiteral("TotalDiferencia"));
            }
            const TImporte porc = importes::DividirSeguro(dif, venta)
                                      .Por(TImporte(100), TModoRedondeo::MitadAlejandoseDeCero);
            return std::vector<QStringList> { { QString(),
                FormatearNumero(GetMascaraImporte(), porc) + QStringLiteral(" %") } };
        };
        d.Resumen = r;
    }
    QString resto = QStringLiteral("Movimentos Totales de Articulos de los Rubros (")
        + rubrosYFechas(p) + QStringLiteral(" en ")
        + GetNombreDivisa(divisa.isEmpty() ? QChar() : divisa[0]);
    if (p.E.IdEmpresa != 0)
        resto += QStringLiteral(" de Emp:(") + p.E.Codigo.trimmed() + QStringLiteral(")");
    if (p.V.IdEmpresa != 0)
        resto += QStringLiteral(" de Vend:(") + p.V.Codigo.trimmed() + QStringLiteral(")");
    d.Titulo = QStringLiteral("Reporte - ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

namespace {

// Asks what the monthly and category totals have in common. On false p may be only partly filled,
// so the callers show nothing.
bool fechasRubrosMovimientos(TParamMovimientos &p)
{
    return PedirPasos({ PasoFechas(p, QStringLiteral("Movimientos entre Fechas")), PasoRubros(p),
        PasoMovimientos(p) });
}

} // namespace

void ImprimirMovimientosTotalesMensuales()
{
    TParamMovimientos p;
    if (fechasRubrosMovimientos(p))
        MostrarReporteGrilla(DescripcionTotalesMensuales(p));
}

void ImprimirTotalesPorRubro()
{
    TParamMovimientos p;
    if (fechasRubrosMovimientos(p))
        MostrarReporteGrilla(DescripcionTotalesPorRubro(p));
}

void ImprimirMovimientosTotalesAnuales()
{
    TParamMovimientos p;
    if (PedirPasos({ PasoRubros(p), PasoMovimientos(p) }))
        MostrarReporteGrilla(DescripcionTotalesAnuales(p));
}

// Runs in rounds: after the listings for one set of answers the questions start again, until the
// chain of steps is given up. p lives outside the loop, so the dates of the last round are still
// in it when their dialog opens again.
void ImprimirMovimientosTodos()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    const bool porPaquete
        = !IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("EsDravim"));
    for (;;) {
        // Cleared on each pass because the questions below may be skipped, and a company, seller
        // or brand from the round before would otherwise go on narrowing the new one.
        p.E = TREmpresa();
        p.V = TREmpresa();
        p.IdMarca = 0;
        // The number in each step is its alCancelar: cancelling the categories leads back to step
        // 0, the dates, and cancelling the movements to step 1, the categories, while -1 ends the
        // chain.
        const bool seguir = PedirPasos({
            { [&] {
                 return dlg.RangoFechas(
                     QStringLiteral("Movimientos de todos entre Fechas"), p.FDesde, p.FHasta);
             },
                -1 },
            PasoRubros(p, 0),
            PasoMovimientos(p, 1),
        });
        if (!seguir)
            return;
        // Declining the question and cancelling the dialog both mean no company. The reset after a
        // cancel keeps a half-made choice from becoming a condition; seller and brand follow the
        // same pattern.
        if (MsjPreguntaPorEmpresa()
            && !dlg.CodigoEmpresa(QStringLiteral("Empresa"), p.E, SetOfClasesEmpresas()))
            p.E = TREmpresa();
        if (MsjPreguntaPorVendedor()
            && !dlg.CodigoEmpresa(
                QStringLiteral("Vendedor"), p.V, ClasesEmpresa(QStringLiteral("V"))))
            p.V = TREmpresa();
        if (OpcionSucursal("UsaMarcasEnArticulos") && !dlg.Marca(p.IdMarca))
            p.IdMarca = 0;
        MostrarPorDivisa(DivisasMovimientosTodos(p), [&](const QString &divisa) {
            return DescripcionMovimientosTodos(p, divisa, porPaquete);
        });
    }
}
