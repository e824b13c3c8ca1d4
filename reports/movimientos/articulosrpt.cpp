/*
 * Builds and previews two listings over the article master: articles with their input lines, and
 * articles that no voucher line touched in a date range. Each Imprimir function collects the
 * dialog answers in a TParamMovimientos, passes it to its Descripcion function for the SQL,
 * columns and titles, and hands the result to MostrarReporteGrilla. A cancelled dialog ends the
 * entry before a statement is built. Both statements are assembled by splicing the lines of a
 * TSqlGrilla fragment, so the order in which lines are added is the order of the SQL.
 */
#include "reports/movimientos/articulosrpt.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"

namespace {

constexpr TFiltroSistema kFiltroBorrados = 33; // entity, deleted out

} // namespace

// Gives a two-level report: one row per article, and under it the rows of Insumos linked by
// Id_Articulo. The same condition lines go into both statements, so the input lines read are those
// of the articles listed.
TDescripcionGrilla DescripcionArticulosConInsumos(const TParamMovimientos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptArticulosConInsumos"));
    // The current entity's articles with inputs, deleted ones out.
    TSqlGrilla cond;
    // Both users of this fragment must call the table A. The line ends in AND because the category
    // condition follows it directly.
    cond.Linea(QStringLiteral("WHERE(ArticuloPoseeInsumos(A.Id_Articulo)) AND "));
    cond.Linea(QStringLiteral("(A.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    AgregarFiltroUsuario(cond, kFiltroBorrados, QStringLiteral("A."));

    TNivelGrilla a;
    a.Sql.Lineas = QStringList { QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, "
                                                "A.CostoUltimaCompra, A.Recargos1, "
                                                "A.PrecioVenta1, A.Divisa, A.Rubro"),
        QStringLiteral("FROM Articulos AS A") }
        + cond.Lineas;
    a.Sql.Linea(QStringLiteral("ORDER BY CompletarCodigo(A.Codigo)"));
    a.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Cod.Artículo"), 20),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 60),
        ColumnaPrecio(
            QStringLiteral("CostoUltimaCompra"), QStringLiteral("Costo"), 20, false, true),
        ColumnaImporte(QStringLiteral("Recargos1"), QStringLiteral("% RecPub"), 14),
        ColumnaPrecio(QStringLiteral("PrecioVenta1"), QStringLiteral("Precio Pub."), 20),
        ColumnaTexto(QStringLiteral("Divisa"), QStringLiteral("Divisa"), 10),
        ColumnaRubro(),
    };
    // The index counts from 0 in the list above: code, description, cost, mark-up. A column
    // inserted before the mark-up shifts it, and this index has to move along.
    a.Columnas[3].Costo = true; // the mark-up over the cost is a margin
    a.TitulosHijo = true;

    TNivelGrilla i;
    // clang-format off
    i.Sql.Lineas = QStringList {
        QStringLiteral("SELECT I.Id_Articulo, I.CodigoInsumo, I.Cantidad,"),
        QStringLiteral("(SELECT X.Descripcion FROM Articulos AS X WHERE X.Id_Articulo = I.Id_ArticuloInsumo) AS DescripcionInsumo,"),
        QStringLiteral("(SELECT GetNombreAbrDivisa(X.Divisa) FROM Articulos AS X WHERE X.Id_Articulo = I.Id_ArticuloInsumo) AS DivisaSimbolo,"),
        QStringLiteral("IF(ArticuloPoseeInsumos(I.Id_ArticuloInsumo), 'SI', ' ') AS PoseeInsumos"),
        QStringLiteral("FROM Insumos AS I"),
        QStringLiteral("WHERE I.Estado = 20 AND I.Id_Articulo IN (SELECT A.Id_Articulo FROM Articulos AS A"),
    } + cond.Lineas;
    // clang-format on
    i.Sql.Linea(QStringLiteral(")"));
    // The leading key is built like the parent's, from the completed article code, so inputs come
    // in the order of their articles and then by Orden.
    i.Sql.Linea(QStringLiteral("ORDER BY CompletarCodigo(I.CodigoArticulo), I.Orden"));
    // Child rows find their parent through these two names, so both SELECT lists must keep
    // Id_Articulo although neither level prints it.
    i.CampoEnlace = QStringLiteral("Id_Articulo");
    i.CampoPadre = QStringLiteral("Id_Articulo");
    TColumnaGrilla cantidad
        = ColumnaImporte(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 18);
    // Replaces the amount mask the column was built with: input quantities have a mask of their
    // own.
    cantidad.Mascara = GetMascaraInsumos();
    i.Columnas = {
        ColumnaTexto(QStringLiteral("CodigoInsumo"), QStringLiteral("Cod.Insumo"), 20),
        ColumnaTexto(QStringLiteral("DescripcionInsumo"), QStringLiteral("Descripción"), 60),
        cantidad,
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QString(), 8),
        ColumnaTexto(QStringLiteral("PoseeInsumos"), QStringLiteral("+Insm"), 10),
    };
    d.Niveles = { a, i };
    // Index into Niveles: level 0 is the article, so totals and the final count go by articles and
    // not by input lines.
    d.NivelTotales = 0;
    d.TitulosEnPagina = true;
    d.TituloConteoFinal = QStringLiteral("Total Artículos con Insumos: ");
    d.Titulo = QStringLiteral("Reporte - Artículos con Insumos");
    d.TituloEtiqueta = QStringLiteral("Artículos con Insumos de los Rubros (") + p.RubrosTexto
        + QStringLiteral(")");
    return d;
}

// Lists the articles whose id is missing from the sub-query of moved ones. With articles 1, 2 and
// 3 and voucher lines for 2 in the range, the listing holds 1 and 3.
TDescripcionGrilla DescripcionArticulosSinMovimientos(const TParamMovimientos &p, bool sinStock)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArtiSinMovimientos"));
    // The moved articles as a sub-query of the same range, types and points of sale.
    TSqlGrilla movidos;
    movidos.Linea(QStringLiteral("SELECT V.Id_Articulo FROM Ventas AS V"));
    movidos.Linea(QStringLiteral("WHERE (V.Fecha >= :desde) AND (V.Fecha <= :hasta)"));
    AgregarFiltroUsuario(movidos, kFiltroMovEntidad, QStringLiteral("V."));
    movidos.Linea(
        QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(movidos, p, QStringLiteral("V."));
    // A single NULL id in the sub-query would make NOT (x IN (...)) unknown for each unmoved
    // article, and the listing would come out empty.
    movidos.Linea(QStringLiteral("AND V.Id_Articulo IS NOT NULL"));

    TNivelGrilla n;
    n.Sql.Linea(QStringLiteral(
        "SELECT A.Codigo, A.Descripcion, GetStockGral(:ident, A.Id_Articulo)AS Stock"));
    n.Sql.Valor(QStringLiteral("ident"), GetIdEntidad());
    n.Sql.Linea(QStringLiteral("FROM Articulos AS A"));
    const QString filtro = FiltroPtosVtaDenegados(kFiltroMovEntidad, QStringLiteral("A."));
    // The filter may be empty. TRUE then keeps the WHERE valid, since the next line begins with
    // AND.
    n.Sql.Linea(
        QStringLiteral("WHERE ") + (filtro.trimmed().isEmpty() ? QStringLiteral("TRUE") : filtro));
    n.Sql.Linea(QStringLiteral("AND NOT (A.Id_Articulo IN ("));
    n.Sql.Lineas += movidos.Lineas;
    n.Sql.Linea(QStringLiteral("))"));
    // The sub-query gave only its lines, so :desde and :hasta are bound here, on the statement
    // that runs.
    ValoresFechas(n.Sql, p);
    // Stock is an alias computed in the SELECT list, which WHERE cannot name; HAVING can. An
    // article with stock 0 is dropped here unless sinStock is set.
    if (!sinStock)
        n.Sql.Linea(QStringLiteral("HAVING (Stock > 0)"));
    n.Sql.Linea(QStringLiteral("ORDER BY A.Codigo"));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 24),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 90),
        ColumnaCantidad(QStringLiteral("Stock"), QStringLiteral("Stock Actual"), 24),
    };
    d.Niveles = { n };
    d.TituloConteoFinal = QStringLiteral("Cantidad de Movimientos : ");
    d.Titulo = QStringLiteral("Reporte - Articulos sin movimientos") + EntreFechas(p);
    d.TituloEtiqueta = d.Titulo;
    return d;
}

void ImprimirArticulosConInsumos()
{
    TParamMovimientos p;
    if (DialogosReportes().Rubros(p.Rubros, p.RubrosTexto))
        MostrarReporteGrilla(DescripcionArticulosConInsumos(p));
}

void ImprimirArticulosSinMovimientos()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    if (!dlg.Movimientos(p.Tipos, p.TiposTitulo, p.PtosVta)
        || !dlg.RangoFechas(
            QStringLiteral("Articulos sin Movimientos entre Fechas"), p.FDesde, p.FHasta))
        return;
    // Answering no does not cancel the report: it narrows the listing to articles with stock above
    // 0.
    const bool sinStock = MsjConfirmacion(QStringLiteral("Incluye Articulos sin stock. ?"));
    MostrarReporteGrilla(DescripcionArticulosSinMovimientos(p, sinStock));
}
