/*
 * Builds and shows two grid listings of order lines read from Ventas, one for a single company and
 * one for a single article. Each entry routine receives the order kind, lets the dialogs fill one
 * TParamPedidos, and a description function turns that into SQL, columns, titles and cell texts
 * for MostrarReporteGrilla. Both descriptions join the same SQL fragments, so the order matters:
 * columns, table, WHERE, and last the common conditions, which close the statement with its ORDER
 * BY. A cancelled dialog ends the run before any report is built.
 */
#include "reports/movimientos/pedidosrpt.h"

#include "foundation/expresionessql.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"

namespace {

constexpr TFiltroSistema kFiltroSucursal = 99; // entity and branch, annulled and deleted out

// The calculation row of each line: delivered, pending, latest delivery, stock.
QStringList columnasCalculo()
{
    // clang-format off
    return {
        QStringLiteral("(SELECT C.Entregado FROM CompDetallesCalc AS C WHERE C.Id_CompDetalle = V.Id_Venta LIMIT 1) AS CantEntregado,"),
        QStringLiteral("(SELECT C.Pendiente FROM CompDetallesCalc AS C WHERE C.Id_CompDetalle = V.Id_Venta LIMIT 1) AS CantPendiente,"),
        QStringLiteral("(SELECT C.FechaEntregaMax FROM CompDetallesCalc AS C WHERE C.Id_CompDetalle = V.Id_Venta LIMIT 1) AS FechaEntregaMax,"),
        QStringLiteral("(SELECT IF(C.AfectaStock, 'Si', 'No') FROM CompDetallesCalc AS C WHERE C.Id_CompDetalle = V.Id_Venta LIMIT 1) AS AfectaStockStr,"),
    };
    // clang-format on
}

// The currency, voucher, rubro and state of each line, and the table they come from.
QStringList columnasFinales()
{
    // These columns have to come last in the SELECT: EstadoStr carries no trailing comma because
    // FROM follows it directly. The alias V set here is the one the other fragments, the WHERE
    // lines and the user filter refer to. Estado is kept as a number beside its name because
    // textoEstado reads the number.
    return {
        QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo,"),
        QStringLiteral("GetNombreAbrevYNroLegalComprobante(V.Id_Comprobante)AS "
                       "TipoAbrevYNroLegal,"),
        QStringLiteral("V.Rubro, V.Estado,"),
        QStringLiteral("(SELECT S.Nombre FROM Estados AS S WHERE S.Id_Estado = V.Estado "
                       "LIMIT 1) AS EstadoStr"),
        QStringLiteral("FROM Ventas AS V"),
    };
}

// Continues a WHERE that is already open, since its first line starts with AND. It has to be the
// last call on the SQL: it ends in ORDER BY, and a condition added afterwards would land behind
// the sort and break the statement.
void condicionesComunes(TSqlGrilla &s, const TParamPedidos &p)
{
    s.Linea(QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(ConjuntoATexto(p.Tipos))
        + QStringLiteral("))"));
    if (!p.Estados.vacio())
        s.Linea(QStringLiteral("AND (V.Estado IN(") + ListaIn(ConjuntoATexto(p.Estados))
            + QStringLiteral("))"));
    AgregarFiltroUsuario(s, kFiltroSucursal, QStringLiteral("V."));
    s.Linea(QStringLiteral(
        "ORDER BY V.Fecha,V.TipoComprobante,V.NroPtoVta,V.NroComprobante,V.Nroderenglon"));
}

// "Anul", "Fact" and "Pend" for states 3, 7 and 8; nothing for the others.
std::optional<QString> textoEstado(const TTablaGrilla &t, int f, const TColumnaGrilla &c)
{
    if (c.Campo != QStringLiteral("Estado"))
        return std::nullopt;
    switch (t.Entero(f, QStringLiteral("Estado"))) {
    case 3:
        return QStringLiteral("Anul");
    case 7:
        return QStringLiteral("Fact");
    case 8:
        return QStringLiteral("Pend");
    default:
        // An empty text is still an answer, unlike the nullopt given for the other columns: a line
        // in state 5, say, gets a blank text here and not its number.
        return QString();
    }
}

} // namespace

// Expects p already filled, as nothing here asks or checks. The company code is bound as a value,
// while the category list is written into the SQL text itself and therefore goes through ListaIn
// first.
TDescripcionGrilla DescripcionPedidosDeEmpresa(const TParamPedidos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosPedidosDeEmpresa"));
    TNivelGrilla n;
    // Every fragment before columnasFinales ends in a comma, which a new column has to keep. Cost
    // and price are multiplied by the quantity line by line: 3 units with a PrecioCosto of 10 give
    // a CostoTotal of 30. Only the price passes through SqlDescuentosVenta.
    n.Sql.Lineas = QStringList { QStringLiteral("SELECT V.Fecha, V.CodigoArticulo, "
                                                "V.DescripcionArticulo, V.Cantidad,") }
        + columnasCalculo()
        + QStringList {
              QStringLiteral("V.Cantidad*V.PrecioCosto AS CostoTotal,"),
              QStringLiteral("V.Cantidad*") + SqlDescuentosVenta(QStringLiteral("V.Precio"))
                  + QStringLiteral(" AS PrecioTotal,"),
          }
        + columnasFinales()
        + QStringList {
              QStringLiteral("WHERE(V.Fecha >= :desde) AND (V.Fecha<= :hasta)"),
              QStringLiteral("AND (V.CodigoEmpresa = :codigo)"),
              QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.M.Rubros) + QStringLiteral("))"),
          };
    ValoresFechas(n.Sql, p.M);
    n.Sql.Valor(QStringLiteral("codigo"), p.M.E.Codigo);
    condicionesComunes(n.Sql, p);
    // Each field name has to match a column or alias of the SELECT above. Only the two money
    // columns ask for a total; the quantities can belong to different articles and have none.
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("TipoAbrevYNroLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 18),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 48),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad")),
        ColumnaCantidad(QStringLiteral("CantEntregado"), QStringLiteral("Entregado")),
        ColumnaCantidad(QStringLiteral("CantPendiente"), QStringLiteral("Pendiente")),
        ColumnaFecha(QStringLiteral("FechaEntregaMax"), QStringLiteral("Vence")),
        ColumnaTexto(QStringLiteral("AfectaStockStr"), QStringLiteral("AStk"), 8),
        ColumnaPrecio(QStringLiteral("CostoTotal"), QStringLiteral("Total Costo"), 20, true, true),
        ColumnaPrecio(QStringLiteral("PrecioTotal"), QStringLiteral("Total Precio"), 20, true),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
        ColumnaTexto(QStringLiteral("Estado"), QStringLiteral("Estado"), 10),
    };
    d.Niveles = { n };
    d.Apaisado = true;
    d.TextoCelda = textoEstado;
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    const QString deA = p.Clase == 6 ? QStringLiteral("De ") : QStringLiteral("A ");
    const QString resto = QStringLiteral("(") + p.M.E.Codigo.trimmed()
        + QStringLiteral(") de los Rubros (") + p.M.RubrosTexto + QStringLiteral(")")
        + EntreFechas(p.M);
    d.Titulo = QStringLiteral("Reporte - Pedidos de Articulos") + deA + QStringLiteral(" Empresa ")
        + resto;
    d.TituloEtiqueta = QStringLiteral("Pedidos de Articulos ") + deA + resto;
    return d;
}

TDescripcionGrilla DescripcionPedidosDeArticulo(const TParamPedidos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosPedidosDeUnArticulo"));
    TNivelGrilla n;
    n.Sql.Lineas = QStringList { QStringLiteral("SELECT V.Fecha, V.Cantidad,") } + columnasCalculo()
        + QStringList {
              QStringLiteral("V.CodigoEmpresa, V.NombreEmpresa, V.DescripcionArticulo,"),
              QStringLiteral("(V.Cantidad*V.PrecioCosto) AS CostoTotal, V.PrecioCosto,"),
              QStringLiteral("(V.Cantidad*") + SqlDescuentosVenta(QStringLiteral("V.Precio"))
                  + QStringLiteral(") AS PrecioTotal,"),
              SqlDescuentosVenta(QStringLiteral("V.Precio")) + QStringLiteral(" AS Precio,"),
          }
        + columnasFinales()
        + QStringList {
              QStringLiteral("WHERE (V.Fecha >= :desde)AND(V.Fecha <= :hasta)"),
              QStringLiteral("AND(V.Id_Articulo = :articulo)"),
          };
    ValoresFechas(n.Sql, p.M);
    n.Sql.Valor(QStringLiteral("articulo"), p.M.A.IdArticulo);
    condicionesComunes(n.Sql, p);
    // All rows are of one article, so here the quantities can be summed and carry a total. Unit
    // cost and unit price do not, because a sum of unit prices means nothing.
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 44),
        ColumnaTexto(QStringLiteral("TipoAbrevYNroLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 16, true),
        ColumnaCantidad(QStringLiteral("CantEntregado"), QStringLiteral("Entregado"), 16, true),
        ColumnaCantidad(QStringLiteral("CantPendiente"), QStringLiteral("Pendiente"), 16, true),
        ColumnaPrecio(QStringLiteral("PrecioCosto"), QStringLiteral("Costo unit"), 16, false, true),
        ColumnaPrecio(QStringLiteral("Precio"), QStringLiteral("Precio unit"), 16),
        ColumnaPrecio(QStringLiteral("CostoTotal"), QStringLiteral("Costo"), 18, true, true),
        ColumnaPrecio(QStringLiteral("PrecioTotal"), QStringLiteral("Venta"), 18, true),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
        ColumnaRubro(),
        ColumnaTexto(QStringLiteral("Estado"), QStringLiteral("Estado"), 10),
    };
    d.Niveles = { n };
    d.Apaisado = true;
    d.TextoCelda
        = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) -> std::optional<QString> {
        if (auto e = CodigoYNombre(t, f, c, QStringLiteral("CodigoEmpresa"),
                QStringLiteral("CodigoEmpresa"), QStringLiteral("NombreEmpresa")))
            return e;
        return textoEstado(t, f, c);
    };
    d.TituloConteoFinal = QStringLiteral("Tot x Cant :");
    d.SinConteo = true;
    d.Titulo = QStringLiteral("Reporte - Pedidos de Artículo ") + EntreFechas(p.M);
    d.TituloEtiqueta = QStringLiteral("Pedidos de Articulo") + EntreFechas(p.M);
    return d;
}

namespace {

// Starts the voucher types from the order kind itself and the states from none, then lets the
// dialog change both in place. p.Clase must be set before the call, or the default 6 would be
// offered for purchase orders too. The callers take a false result as a cancellation.
bool pedirTiposEstados(TParamPedidos &p)
{
    p.Tipos = SetOfByte { p.Clase };
    p.Estados = SetOfByte();
    return DialogosReportes().TiposEstados(p.Tipos, p.Estados, true, true, true);
}

} // namespace

// The conditions are evaluated from left to right and stop at the first false, so the user is
// asked for company, dates, categories and types in that order, and no further dialog opens once
// one is cancelled.
void ImprimirPedidosDeEmpresa(quint8 clase)
{
    TParamPedidos p;
    p.Clase = clase;
    auto &dlg = DialogosReportes();
    if (!dlg.CodigoEmpresa(QString(), p.M.E, SetOfClasesEmpresas())
        || !dlg.RangoFechas(QStringLiteral("Movimientos entre Fechas"), p.M.FDesde, p.M.FHasta)
        || !dlg.Rubros(p.M.Rubros, p.M.RubrosTexto) || !pedirTiposEstados(p))
        return;
    MostrarReporteGrilla(DescripcionPedidosDeEmpresa(p));
}

void ImprimirPedidosDeArticulo(quint8 clase)
{
    TParamPedidos p;
    p.Clase = clase;
    auto &dlg = DialogosReportes();
    if (!dlg.CodigoArticulo(QString(), p.M.A)
        || !dlg.RangoFechas(QStringLiteral("Pedidos entre Fechas"), p.M.FDesde, p.M.FHasta)
        || !pedirTiposEstados(p))
        return;
    MostrarReporteGrilla(DescripcionPedidosDeArticulo(p));
}
