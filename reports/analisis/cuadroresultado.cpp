/*
 * Prints a table with one row per month, read by a single query. The query starts from the table
 * of periods and joins to it the voucher totals grouped by year and month, so the months come from
 * the periods and the amounts from the vouchers. The entry point asks for the date range and hands
 * the resulting description to the report frame; both dates reach the SQL as bound values.
 */
#include "reports/analisis/cuadroresultado.h"

#include "reports/analisis/comunanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"

namespace {

constexpr TFiltroSistema kEntidadVivos = 97; // entity, annulled and deleted out

} // namespace

TDescripcionGrilla DescripcionCuadroResultado(TDateTime desde, TDateTime hasta)
{
    // A month without vouchers finds no row in S, and its NULLs become 0 before the subtraction,
    // so the differences print 0 and not an empty cell. With 500 sold and 300 bought, DifVenComp
    // is 200.
    TNivelGrilla n;
    // Each kind summed within its own month, in the local currency; every month of the range
    // keeps its row.
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT P.Ano AS ANO, P.Mes AS MES,"))
        .Linea(QStringLiteral("       IFNULL(S.VENDIDO, 0) AS VENDIDO, IFNULL(S.COMPRADO, 0) AS COMPRADO,"))
        .Linea(QStringLiteral("       IFNULL(S.VENDIDO, 0) - IFNULL(S.COMPRADO, 0) AS DifVenComp,"))
        .Linea(QStringLiteral("       IFNULL(S.COBRADO, 0) AS COBRADO, IFNULL(S.PAGADO, 0) AS PAGADO,"))
        .Linea(QStringLiteral("       IFNULL(S.COBRADO, 0) - IFNULL(S.PAGADO, 0) AS DifCobPag,"))
        .Linea(QStringLiteral("       IFNULL(S.REMITIDOS, 0) AS REMITIDOS, IFNULL(S.PRESUPUESTADOS, 0) AS PRESUPUESTADOS"))
        .Linea(QStringLiteral("FROM kztables.Periodos AS P"))
        .Linea(QStringLiteral("LEFT JOIN (SELECT YEAR(F.Fecha) AS A, MONTH(F.Fecha) AS M,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDeVenta(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS VENDIDO,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDeCompra(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS COMPRADO,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDeCobro(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS COBRADO,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDePago(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS PAGADO,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDeRemitos(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS REMITIDOS,"))
        .Linea(QStringLiteral("       SUM(IF(EsComprobanteDePresupuesto(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)) AS PRESUPUESTADOS"))
        .Linea(QStringLiteral("     FROM Facturas AS F"))
        .Linea(QStringLiteral("     WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"));
    // The filter has to be added here, inside the subquery, between its WHERE and its GROUP BY: F
    // does not exist outside it.
    AgregarFiltroUsuario(n.Sql, kEntidadVivos, QStringLiteral("F"), QStringLiteral("     AND "));
    // The lower bound moves back to admit the whole first month. From 15 March 2024, LAST_DAY
    // gives 31 March, a month less 29 February, and a day more 1 March. From 10 February 2023 the
    // result is 29 January, which still leaves out a period that starts on 1 January and admits
    // the one of 1 February. The vouchers keep the exact dates, so the first and last rows may
    // cover only part of their month.
    n.Sql.Linea(QStringLiteral("     GROUP BY YEAR(F.Fecha), MONTH(F.Fecha)) AS S ON S.A = P.Ano AND S.M = P.Mes"))
        .Linea(QStringLiteral("WHERE (P.Dia1Per >= DATE_ADD(DATE_SUB(LAST_DAY(:desde), INTERVAL 1 MONTH), INTERVAL 1 DAY))"))
        .Linea(QStringLiteral("  AND (P.Dia1Per <= :hasta)"))
        .Linea(QStringLiteral("ORDER BY P.Ano, P.Mes"));
    // clang-format on
    ValoresDesdeHasta(n.Sql, desde, hasta);
    // Year and month are text columns and take no total; the eight amounts are flagged to be
    // summed.
    n.Columnas = {
        ColumnaTexto(QStringLiteral("ANO"), QStringLiteral("Año"), 10),
        ColumnaTexto(QStringLiteral("MES"), QStringLiteral("Mes"), 8),
        ColumnaImporte(QStringLiteral("VENDIDO"), QStringLiteral("Vendido"), 22, true),
        ColumnaImporte(QStringLiteral("COMPRADO"), QStringLiteral("Comprado"), 22, true),
        ColumnaImporte(QStringLiteral("DifVenComp"), QStringLiteral("Dif Ven-Comp"), 22, true),
        ColumnaImporte(QStringLiteral("COBRADO"), QStringLiteral("Cobrado"), 22, true),
        ColumnaImporte(QStringLiteral("PAGADO"), QStringLiteral("Pagado"), 22, true),
        ColumnaImporte(QStringLiteral("DifCobPag"), QStringLiteral("Dif Cob-Pag"), 22, true),
        ColumnaImporte(QStringLiteral("REMITIDOS"), QStringLiteral("Remitos"), 22, true),
        ColumnaImporte(QStringLiteral("PRESUPUESTADOS"), QStringLiteral("Presup"), 22, true),
    };
    TDescripcionGrilla d;
    d.Titulo = d.TituloEtiqueta = QStringLiteral("Cuadro de Resultados del ") + FechaTitulo(desde)
        + QStringLiteral(" al ") + FechaTitulo(hasta);
    d.Apaisado = true;
    d.TituloConteoPagina = QStringLiteral("Cantidad de Comprobantes por Página :");
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmXtrasRptCuadroResultado"));
    d.Niveles = { n };
    return d;
}

void MostrarCuadroResultado()
{
    TDateTime desde = 0, hasta = 0;
    // A cancelled range ends here, before any query is built.
    if (!DialogosReportes().RangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta))
        return;
    MostrarReporteGrilla(DescripcionCuadroResultado(desde, hasta));
}
