/*
 * Builds and previews the report of order voucher lines still to be delivered.
 * MostrarPendientesZelkor asks for the dates and the categories, ArmarPendientesZelkor then
 * materialises the matching lines in PendientesTMP, and DescripcionPendientesZelkor describes a
 * two-level grid whose queries read that table. The temporary table is the only link between the
 * two halves, so it has to be filled first, and on the same connection the report reads from.
 */
#include "integrations/zelkor/pendienteszelkor.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "printing/columnasgrilla.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "reports/movimientos/parametrosmovimientos.h"

void ArmarPendientesZelkor(TDateTime desde, TDateTime hasta, const QString &rubros)
{
    // A temporary table outlives the report that made it, until its connection closes. Without
    // this drop a second run in the same session would fail on CREATE because the name is taken.
    EjecutarSqlGrilla(
        TSqlGrilla().Linea(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS PendientesTMP")));
    // In the resulting table Cantidad is what was delivered and CantidadOriginal what was ordered.
    // With 10 ordered, 4 delivered and a unit net of 2.50, the row holds CantidadOriginal 10,
    // Cantidad 4, CantPendiente 6 and PendienteValorizado 15.00. An empty ENTREGADO counts as 0,
    // so an untouched line is wholly pending; a line delivered in full or beyond is left out.
    TSqlGrilla s;
    // clang-format off
    s.Lineas = {
        QStringLiteral("CREATE TEMPORARY TABLE PendientesTMP AS"),
        QStringLiteral("SELECT F.Id_Empresa, DATE(C.Fecha) AS Fecha, C.CodigoArticulo, C.Descripcion, C.RUBRO AS Rubro,"),
        QStringLiteral("  IFNULL(GetMarcaArticulo(C.Id_Articulo), '') AS Marca, F.CodigoEmpresa, F.NombreEmpresa,"),
        QStringLiteral("  IFNULL(V.Codigo, '') AS CodigoVendedor,"),
        QStringLiteral("  C.ImporteNetoTotalBase AS PrecioCD, C.ImporteNetoTotalBase * C.Cantidad AS PrecioTotal,"),
        QStringLiteral("  'P' AS DivisaSimbolo,"),
        QStringLiteral("  CONCAT(GetNombreAbrevComprobante(F.TipoComprobante), ' ', F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS TipoYNroComprobanteLegal,"),
        QStringLiteral("  IFNULL(C.ENTREGADO, 0) AS Cantidad, C.Cantidad AS CantidadOriginal,"),
        QStringLiteral("  C.Cantidad - IFNULL(C.ENTREGADO, 0) AS CantPendiente,"),
        QStringLiteral("  C.ImporteNetoTotalBase * (C.Cantidad - IFNULL(C.ENTREGADO, 0)) AS PendienteValorizado"),
        QStringLiteral("FROM CompDetallesCalc AS C"),
        QStringLiteral("  INNER JOIN Facturas AS F ON (F.Id_Comprobante = C.Id_Comp)"),
        QStringLiteral("  LEFT JOIN Empresas AS E ON (E.Id_Empresa = F.Id_Empresa)"),
        QStringLiteral("  LEFT JOIN Empresas AS V ON (V.Id_Empresa = E.Id_Vendedor)"),
        QStringLiteral("WHERE (F.TipoComprobante = 6) AND (F.Estado NOT IN (3, 22)) AND (IFNULL(C.Estado, 0) <> 22)"),
        QStringLiteral("  AND (C.Fecha >= :desde) AND (C.Fecha < DATE_ADD(:hasta, INTERVAL 1 DAY))"),
        QStringLiteral("  AND (C.RUBRO IN (") + ListaIn(rubros) + QStringLiteral("))"),
        QStringLiteral("  AND (IFNULL(C.ENTREGADO, 0) < C.Cantidad) AND ") + ArmaFiltroSistema(0x21, QStringLiteral("F")) };
    // clang-format on
    s.Valor(QStringLiteral("desde"), FechaAQDate(desde));
    // Bound as a plain date: the query compares with "before the next day", so a line dated on the
    // last day at 18:30 still falls inside the range.
    s.Valor(QStringLiteral("hasta"), FechaAQDate(hasta));
    EjecutarSqlGrilla(s);
}

TDescripcionGrilla DescripcionPendientesZelkor(
    const QString &nombresRubros, TDateTime desde, TDateTime hasta)
{
    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("Reporte Pendientes de Empresas de Rubros (") + nombresRubros
        + QStringLiteral(")") + QStringLiteral(" del ") + FechaDDMMAAAA(desde)
        + QStringLiteral(" al ") + FechaDDMMAAAA(hasta);
    d.TituloEtiqueta = d.Titulo;
    d.Apaisado = true;
    d.TitulosEnPagina = false;
    // Outer level: grouping by Id_Empresa gives one heading per company however many lines it has.
    // The left join keeps a company whose Empresas row is missing, with empty contact data.
    TNivelGrilla empresas;
    // clang-format off
    empresas.Sql.Lineas = {
        QStringLiteral("SELECT P.Id_Empresa, P.CodigoEmpresa, P.NombreEmpresa, P.CodigoVendedor,"),
        QStringLiteral("  IFNULL(E.Direccion, '') AS Direccion, IFNULL(E.Telefono, '') AS Telefono,"),
        QStringLiteral("  IFNULL(E.Contacto, '') AS Contacto, IFNULL(E.EMail, '') AS EMail"),
        QStringLiteral("FROM PendientesTMP AS P LEFT JOIN Empresas AS E ON (E.Id_Empresa = P.Id_Empresa)"),
        QStringLiteral("GROUP BY P.Id_Empresa"),
        QStringLiteral("ORDER BY CompletarCodigo(P.CodigoEmpresa)") };
    // clang-format on
    empresas.Encabezado = [](const TTablaGrilla &t, int f) {
        // Reads a heading field of row f as trimmed text. The names must match the aliases of the
        // SELECT above.
        const auto v = [&](const char *c) { return t.Texto(f, QLatin1String(c)).trimmed(); };
        return QStringLiteral("Empresa : ") + v("CodigoEmpresa") + QStringLiteral(" - ")
            + v("NombreEmpresa") + QStringLiteral("   ") + v("Direccion")
            + QStringLiteral("  Tel: ") + v("Telefono") + QStringLiteral("  ") + v("Contacto")
            + QStringLiteral("  CodVend: ") + v("CodigoVendedor") + QStringLiteral("  ")
            + v("EMail");
    };
    empresas.TitulosHijo = true;
    // Adds up the pending value of the company's lines; the name must be a column of the inner
    // level.
    empresas.TotalGrupo = TTotalGrupo { QStringLiteral("Total Empresa:"),
        { QStringLiteral("PendienteValorizado") } };
    TNivelGrilla lineas;
    lineas.Sql.Lineas = { QStringLiteral("SELECT * FROM PendientesTMP"),
        QStringLiteral("ORDER BY Fecha, TipoYNroComprobanteLegal, CodigoArticulo") };
    // Both ends of the link bear the same name: the lines shown under a heading are those whose
    // Id_Empresa equals the heading's. Renaming the column in PendientesTMP means changing both
    // levels.
    lineas.CampoEnlace = lineas.CampoPadre = QStringLiteral("Id_Empresa");
    TColumnaGrilla valorizado = ColumnaImporte(
        QStringLiteral("PendienteValorizado"), QStringLiteral("Pendiente Valorizado"), 26, true);
    // Field names refer to PendientesTMP, which is why the delivered column reads Cantidad.
    lineas.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 14),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 18),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 50),
        ColumnaCantidad(
            QStringLiteral("CantidadOriginal"), QStringLiteral("Cantidad Original"), 20),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral(" Entregado"), 18),
        ColumnaCantidad(QStringLiteral("CantPendiente"), QStringLiteral("Pendiente"), 18),
        valorizado,
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Rubro"), 12),
        ColumnaTexto(QStringLiteral("Marca"), QStringLiteral("Marca"), 24),
    };
    // The order is the nesting: companies outside, their lines inside.
    d.Niveles = { empresas, lineas };
    d.NivelTotales = 1;
    d.TituloConteoPagina = QStringLiteral("Cantidad de Comprobantes por Página :");
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    return d;
}

void MostrarPendientesZelkor()
{
    TDateTime desde = 0, hasta = 0;
    // Cancelling either dialog returns before PendientesTMP is touched.
    if (!DialogosReportes().RangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta))
        return;
    QString rubros, nombres;
    if (!DialogosReportes().Rubros(rubros, nombres))
        return;
    ArmarPendientesZelkor(desde, hasta, rubros);
    MostrarReporteGrilla(DescripcionPendientesZelkor(nombres, desde, hasta));
}
