/*
 * Builds three article listings as grid descriptions holding titles, SQL and columns, then
 * previews them. A menu command collects the answers, a print function packs them into
 * TParametrosArticulosRpt, a Descripcion function turns that into a TDescripcionGrilla, and
 * mostrar either shows the error text or hands the grid over. An empty error text means success
 * all along this path. The price comes from the menu dialog or from the current row of the shared
 * MyQTipPrecios look-up, which the menu path also moves.
 */
#include "reports/articulos/articulosrpt.h"

#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/precios/preciosarticulos.h"
#include "articles/stock/stock.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "reports/articulos/comunrpt.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"

namespace {

constexpr TFiltroSistema kFiltroListado = 33; // entity, deleted rows out
constexpr TFiltroSistema kFiltroStock = 131; // active rows, branch, entity
// Checked twice on the menu path: before asking about the cost, and again in imprimirArticulos,
// which also covers callers that come in through ImprimirArticulos.
constexpr int kPermisoCostos = 17;
const QString kTituloDeposito = QStringLiteral("Seleccione un depósito");

// For titles only; the SQL condition comes from RubrosSql. It is added even when no category was
// chosen, so an empty text gives " de los Rubros ()".
QString rubrosTitulo(const QString &texto)
{
    return QStringLiteral(" de los Rubros (") + texto + u')';
}

// The category condition, or the reason the list is refused.
QString lineaRubros(const QString &prefijo, const QString &rubrosSql, TSqlGrilla &s)
{
    // Spaces go first, so "3, 5" is tested and written as "3,5".
    const QString lista = QString(rubrosSql).remove(u' ');
    // An empty list is no error: no condition is added and the report covers every category.
    if (lista.isEmpty())
        return {};
    if (!EsListaDeCodigos(lista))
        return QStringLiteral("La lista de rubros no es válida: sólo puede tener números "
                              "separados por comas.");
    // The prefix must open two parentheses, since two are closed here: "AND (A.Rubro IN (" with
    // "3,5" becomes "AND (A.Rubro IN (3,5))". It also brings the AND, so a WHERE condition must
    // already be in place.
    s.Linea(prefijo + lista + QStringLiteral("))"));
    return {};
}

// Maps the price type to a column name that is joined into the SQL text, because a column name
// cannot be bound as a parameter. On failure it returns an empty name and fills error, so callers
// must test error before building the query.
QString columnaPrecio(const TTipoPrecioRpt &precio, QString &error)
{
    const QString c = ColumnaPrecioArticulo(precio.EqEnTablaArticulos);
    if (c.isEmpty())
        error = QStringLiteral("El tipo de precio \"") + precio.Nombre
            + QStringLiteral("\" no indica una columna de precios de los artículos.");
    return c;
}

TColumnaGrilla columnaCantidad(const QString &campo, const QString &titulo, const QString &mascara)
{
    TColumnaGrilla c = AlineadaADerecha(ColumnaTexto(campo, titulo, 22));
    c.Mascara = mascara;
    return c;
}

// Gives the wording for titles only. Each query picks its ORDER BY separately from the same flag,
// so a new sort order has to be added in both places.
QString ordenPor(bool porDescripcion)
{
    return porDescripcion ? QStringLiteral("Descripción") : QStringLiteral("Código");
}

// The location of the article in the deposit (its first live row there).
QString ubicacion()
{
    // Needs :deposito bound and the articles aliased as A, so it can only be added when one
    // deposit was chosen. LIMIT 1 keeps the subquery to a single value, and an article without a
    // matching row gets NULL.
    return QStringLiteral("       (SELECT DA2.Ubicacion FROM Depositos_Articulos AS DA2"
                          " WHERE (DA2.Id_Deposito = :deposito)AND(DA2.Id_Articulo = A.Id_Articulo)"
                          "AND NOT(DA2.Estado = 22) LIMIT 1)AS Ubicacion");
}

// Returns a fresh description, so assigning it replaces everything the caller's one held. Levels
// have to be set afterwards.
TDescripcionGrilla nueva(const QString &titulo, const QString &etiqueta, const QString &volcado)
{
    TDescripcionGrilla d;
    d.Titulo = titulo;
    d.TituloEtiqueta = etiqueta;
    d.NombreArchivo = titulo;
    d.AntesDeAbrir = VolcadoSql(volcado);
    return d;
}

// Rubros and deposits are asked before the report; a malformed answer is refused here.
bool rubrosElegidos(QString &lista, QString &texto)
{
    lista.clear();
    texto.clear();
    // True with an empty list still counts as an answer and means every category. The list is
    // tested again in lineaRubros before it enters the SQL.
    return DialogosArticulosRpt().Rubros(lista, texto);
}

// Reads the price type with its own query, so the result does not depend on the look-up being
// open. An unknown type gives both fields empty.
TTipoPrecioRpt tipoPrecio(quint8 tipo)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre, EqEnTablaArticulos FROM TipoDePrecios"),
        QStringLiteral("WHERE Tipo = :tipo") });
    q->paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    q->open();
    TTipoPrecioRpt t;
    if (!q->isEmpty()) {
        t.Nombre = TextoCampo(*q, "Nombre");
        t.EqEnTablaArticulos = TextoCampo(*q, "EqEnTablaArticulos");
    }
    // Side effect on shared state: the main look-up is moved to the chosen type, so where that row
    // is found a later TipoPrecioActual returns the same price. The outcome of locate is not used,
    // as t is already filled.
    if (DtMod && DtMod->MyQTipPrecios->isActive())
        DtMod->MyQTipPrecios->locate(QStringLiteral("Tipo"), tipo);
    return t;
}

// Takes the result of a Descripcion call as its first argument. The grid is passed by reference,
// so it is already filled when this body runs. On success d is moved from and must not be used
// again by the caller.
void mostrar(const QString &error, TDescripcionGrilla &d, bool sinConteo)
{
    if (!error.isEmpty()) {
        MsjError(error);
        return;
    }
    if (sinConteo)
        MostrarSinConteoFinal(std::move(d));
    else
        MostrarReporteGrilla(std::move(d));
}

} // namespace

TTipoPrecioRpt TipoPrecioActual()
{
    TTipoPrecioRpt t;
    // The tests run in order: the module exists, the query is open, it has a row. If one fails,
    // the returned type has an empty name and column.
    if (DtMod && DtMod->MyQTipPrecios->isActive() && !DtMod->MyQTipPrecios->isEmpty()) {
        t.Nombre = TextoCampo(*DtMod->MyQTipPrecios, "Nombre");
        t.EqEnTablaArticulos = TextoCampo(*DtMod->MyQTipPrecios, "EqEnTablaArticulos");
    }
    return t;
}

// Takes VerCosto as given; the permission test is made by imprimirArticulos, so any other caller
// has to make it first.
QString DescripcionArticulosRpt(const TParametrosArticulosRpt &p, TDescripcionGrilla &d)
{
    QString error;
    const QString precio = columnaPrecio(p.Precio, error);
    if (!error.isEmpty())
        return error;
    // Shared tail of both titles, for example "Código con Precio Mayorista de los Rubros (3,5)".
    const QString resto = ordenPor(p.PorDescripcion) + QStringLiteral(" con Precio ")
        + p.Precio.Nombre + rubrosTitulo(p.RubrosTexto);
    d = nueva(QStringLiteral("Reporte de Articulos por ") + resto,
        QStringLiteral("Articulos por ") + resto, QStringLiteral("FrmArticulosRptArticulos"));
    TNivelGrilla n;
    // s refers to the SQL inside n, so lines added through it, also by lineaRubros, land in the
    // level itself.
    TSqlGrilla &s = n.Sql;
    // The chosen column is renamed Precio, so the grid column below can use one fixed field name
    // whatever the price type.
    s.Linea(
         QStringLiteral("SELECT A.Codigo, A.Descripcion, A.Rubro, "
                        "kztables.IfNullZero(GetStockGral(A.Id_Entidad, A.Id_Articulo))AS Stock,"))
        .Linea(QStringLiteral("A.CostoUltimaCompra,"))
        .Linea(QStringLiteral("A.") + precio + QStringLiteral(" AS Precio"))
        .Linea(QStringLiteral("FROM Articulos AS A"))
        .Linea(QStringLiteral("WHERE A.EstaEnLista"));
    // The titles in d are already set here but its levels are not, so after a refusal d is
    // incomplete and must not be shown.
    error = lineaRubros(QStringLiteral("AND (A.Rubro IN ("), p.RubrosSql, s);
    if (!error.isEmpty())
        return error;
    // The user filter extends the WHERE clause, so it has to stay ahead of the Order By line.
    AgregarFiltroUsuario(s, kFiltroListado, QStringLiteral("A."));
    s.Linea(p.PorDescripcion ? QStringLiteral("Order By A.Descripcion")
                             : QStringLiteral("Order By A.Codigo"));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 25),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 70),
        ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Rubro"), 12),
        columnaCantidad(QStringLiteral("Stock"), QStringLiteral("Stock"), GetMascaraUnidades()),
    };
    // Only the grid column depends on the flag; the SELECT reads CostoUltimaCompra either way.
    // Added at this point, the cost stands between stock and price.
    if (p.VerCosto) {
        TColumnaGrilla costo = columnaCantidad(
            QStringLiteral("CostoUltimaCompra"), QStringLiteral("Costo"), GetMascaraPrecio());
        costo.Costo = true;
        n.Columnas.push_back(costo);
    }
    n.Columnas.push_back(columnaCantidad(
        QStringLiteral("Precio"), QStringLiteral("Precio ") + p.Precio.Nombre, GetMascaraPrecio()));
    // This stores a copy of n, so the SQL and the columns must be complete before it.
    d.Niveles = { n };
    return {};
}

// Uses one of two query shapes: with a deposit, its own stock and minimum from
// Depositos_Articulos; without one, the general stock and the article's minimum. Both give the
// fields the names Stock and StockMinimo1, so they share the column list.
QString DescripcionStockCritico(const TParametrosArticulosRpt &p, TDescripcionGrilla &d)
{
    QString titulo = QStringLiteral("Articulos con Stock Critico por ") + ordenPor(p.PorDescripcion)
        + rubrosTitulo(p.RubrosTexto);
    if (p.IdDep != 0) {
        QString cod, nom;
        GetCodigoNombreDeposito(p.IdDep, cod, nom);
        titulo += QStringLiteral(" en depósito : ") + cod + QStringLiteral(" - ") + nom;
    }
    d = nueva(QStringLiteral("Reporte de ") + titulo, titulo,
        QStringLiteral("FrmArticulosRptStockCritico"));
    TNivelGrilla n;
    TSqlGrilla &s = n.Sql;
    // Bound for both shapes, as each passes :entidad to a stock function.
    s.Valor(QStringLiteral("entidad"), GetIdEntidad());
    if (p.IdDep != 0) {
        s.Linea(
             QStringLiteral(
                 "SELECT A.Id_Articulo, A.Codigo, A.Descripcion, DA.StockMinimo AS StockMinimo1, "
                 "A.Rubro,"))
            .Linea(QStringLiteral("kztables.IfNullZero(GetStockDeposito(:entidad, A.Id_Articulo, "
                                  ":deposito))AS Stock,"))
            .Linea(QStringLiteral(
                "kztables.IfNullZero(GetStockGral(:entidad, A.Id_Articulo))AS StockGral,"))
            .Linea(ubicacion())
            .Linea(QStringLiteral("FROM Articulos AS A, Depositos_Articulos AS DA"))
            .Valor(QStringLiteral("deposito"), p.IdDep);
    } else {
        s.Linea(QStringLiteral(
                    "SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.StockMinimo1, A.Rubro,"))
            .Linea(QStringLiteral(
                "kztables.IfNullZero(GetStockGral(:entidad, A.Id_Articulo))AS Stock "))
            .Linea(QStringLiteral("FROM Articulos AS A"));
    }
    s.Linea(QStringLiteral("WHERE A.EstaEnLista AND A.ManejaStock"));
    if (QString error = lineaRubros(QStringLiteral("AND(A.Rubro IN ("), p.RubrosSql, s);
        !error.isEmpty())
        return error;
    AgregarFiltroUsuario(s, kFiltroStock, QStringLiteral("A."));
    // Without zero stock, negative stock is left out too. An article with minimum 0 then cannot
    // appear, since it would need Stock <= 0 and Stock > 0 at once.
    const QString cero = p.ConStockCero ? QString() : QStringLiteral(" AND(Stock > 0)");
    // Stock is a computed alias, which WHERE cannot see, hence HAVING, placed after the last AND
    // condition. With a deposit, the join drops articles that have no row there and StockGral must
    // be above zero. The limit is inclusive: with minimum 5, a stock of 5 is listed and 6 is not.
    if (p.IdDep != 0)
        s.Linea(
             QStringLiteral("AND(A.Id_Articulo = DA.Id_Articulo)AND(DA.Id_Deposito = :deposito)"))
            .Linea(QStringLiteral("HAVING (StockGral > 0)AND(Stock <= StockMinimo1)") + cero);
    else
        s.Linea(QStringLiteral("HAVING (Stock <= A.StockMinimo1)") + cero);
    s.Linea(QStringLiteral("ORDER BY ")
        + (p.PorDescripcion ? QStringLiteral("A.Descripcion") : QStringLiteral("A.Codigo")));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 25),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 70),
        ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Rubro"), 12),
        columnaCantidad(
            QStringLiteral("Stock"), QStringLiteral("Stock Actual"), GetMascaraUnidades()),
        columnaCantidad(
            QStringLiteral("StockMinimo1"), QStringLiteral("Stock Mínimo"), GetMascaraUnidades()),
    };
    if (p.IdDep != 0)
        n.Columnas.push_back(
            ColumnaTexto(QStringLiteral("Ubicacion"), QStringLiteral("Ubicación"), 30));
    d.Niveles = { n };
    return {};
}

// Differs from the other two in summing stock from StockInx for one deposit, a list of deposits or
// the whole entity.
QString DescripcionStockValorizado(const TParametrosArticulosRpt &p, TDescripcionGrilla &d)
{
    QString error;
    const QString precio = columnaPrecio(p.Precio, error);
    if (!error.isEmpty())
        return error;
    const QString ids = QString(p.IdsDepositos).remove(u' ');
    // One deposit wins over a list. With IdDep 0 and an empty list neither branch applies and the
    // stock of the entity is summed without a deposit condition.
    const bool varios = p.IdDep == 0 && !ids.isEmpty();
    if (varios && !EsListaDeCodigos(ids))
        return QStringLiteral("La lista de depósitos no es válida: sólo puede tener números "
                              "separados por comas.");
    const QString resto = ordenPor(p.PorDescripcion) + QStringLiteral(" con Precio ")
        + p.Precio.Nombre + rubrosTitulo(p.RubrosTexto);
    QString etiqueta = QStringLiteral("Stock Valorizado por ") + resto;
    if (p.IdDep != 0) {
        QString cod, nom;
        GetCodigoNombreDeposito(p.IdDep, cod, nom);
        etiqueta += QStringLiteral(" - Stock en depósito : ") + cod + QStringLiteral(" - ") + nom;
    } else if (varios) {
        QString texto;
        GetCodNomDepositosIN(ids, texto);
        etiqueta += QStringLiteral(" - Stock en depósito : ") + texto;
    }
    d = nueva(QStringLiteral("Reporte de Stock Valorizado por ") + resto, etiqueta,
        QStringLiteral("FrmArticulosRptStockValorizado"));
    const bool marcas = OpcionSucursal("UsaMarcasEnArticulos");
    TNivelGrilla n;
    TSqlGrilla &s = n.Sql;
    // Each article's stock is summed once, in the derived table, and reused by the valued column.
    s.Linea(QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro,"))
        .Linea(marcas ? QStringLiteral("GetMarcaArticulo(A.Id_Articulo)AS Marca,")
                      : QStringLiteral("'' AS Marca,"))
        .Linea(QStringLiteral("IFNULL(S.Stock, 0)AS Stock,"))
        .Linea(QStringLiteral("IFNULL(S.Stock, 0) * IFNULL(A.") + precio
            + QStringLiteral(", 0)AS StockValorizado,"))
        .Linea(QStringLiteral("A.") + precio
            + (p.IdDep != 0 ? QStringLiteral(" AS PrecioSelec,")
                            : QStringLiteral(" AS PrecioSelec")));
    // The price line above ends in a comma in exactly this case, so both conditions must change
    // together or the SELECT list breaks.
    if (p.IdDep != 0)
        s.Linea(ubicacion());
    // The LEFT JOIN keeps articles without stock rows, and IFNULL turns their missing sum into 0.
    // Over several deposits the sums merge: 3 units in one and 4 in another give Stock 7, valued
    // at 70 with a price of 10.
    s.Linea(QStringLiteral("FROM Articulos AS A"))
        .Linea(QStringLiteral("LEFT JOIN (SELECT Id_Articulo, SUM(Stock)AS Stock"))
        .Linea(QStringLiteral("           FROM StockInx"));
    if (varios)
        s.Linea(QStringLiteral("           WHERE (Id_Deposito IN(") + ids
            + QStringLiteral("))AND(Id_Entidad = :entidad)AND NOT(Estado = 22)"));
    else if (p.IdDep != 0)
        s.Linea(QStringLiteral("           WHERE (Id_Deposito = :deposito)AND(Id_Entidad = "
                               ":entidad)AND(Estado = 20)"));
    else
        s.Linea(QStringLiteral("           WHERE (Id_Entidad = :entidad)AND(Estado = 20)"));
    s.Linea(
         QStringLiteral("           GROUP BY Id_Articulo)AS S ON (S.Id_Articulo = A.Id_Articulo)"))
        .Linea(QStringLiteral("WHERE A.ManejaStock"))
        .Valor(QStringLiteral("entidad"), GetIdEntidad());
    // Bound only here because :deposito appears in the SQL only when a single deposit was chosen.
    if (p.IdDep != 0)
        s.Valor(QStringLiteral("deposito"), p.IdDep);
    error = lineaRubros(QStringLiteral("AND(A.Rubro IN ("), p.RubrosSql, s);
    if (!error.isEmpty())
        return error;
    AgregarFiltroUsuario(s, kFiltroStock, QStringLiteral("A."));
    // Only exact zeros are dropped, so negative stock stays in and lowers the valued amounts,
    // unlike the critical stock list.
    if (!p.ConStockCero)
        s.Linea(QStringLiteral("HAVING NOT(Stock = 0)"));
    s.Linea(QStringLiteral("ORDER BY ")
        + (p.PorDescripcion ? QStringLiteral("A.Descripcion") : QStringLiteral("A.Codigo")));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 22),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 60),
        ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Rubro"), 10),
    };
    // The SQL returns a Marca field either way, empty when the branch does not use brands, and the
    // grid shows it only when it does.
    if (marcas)
        n.Columnas.push_back(ColumnaTexto(QStringLiteral("Marca"), QStringLiteral("Marca"), 25));
    n.Columnas.push_back(columnaCantidad(
        QStringLiteral("Stock"), QStringLiteral("Stock Actual"), GetMascaraUnidades()));
    n.Columnas.push_back(columnaCantidad(QStringLiteral("PrecioSelec"),
        QStringLiteral("Precio ") + p.Precio.Nombre, GetMascaraPrecio()));
    n.Columnas.push_back(ColumnaImporte(
        QStringLiteral("StockValorizado"), QStringLiteral("Precio X Stock"), 25, true));
    if (p.IdDep != 0)
        n.Columnas.push_back(
            ColumnaTexto(QStringLiteral("Ubicacion"), QStringLiteral("Ubicación"), 28));
    d.Niveles = { n };
    d.TituloConteoFinal = QStringLiteral("Totales :");
    return {};
}

namespace {

// Takes the price as an argument, so the menu can pass the type just chosen while
// ImprimirArticulos passes the look-up's current one. The two names differ only in the case of the
// first letter.
void imprimirArticulos(const TTipoPrecioRpt &precio, bool porDescripcion, bool verCosto,
    const QString &rubrosSql, const QString &rubrosTexto)
{
    TParametrosArticulosRpt p;
    p.PorDescripcion = porDescripcion;
    p.VerCosto = verCosto && TienePermiso(kPermisoCostos, false);
    p.RubrosSql = rubrosSql;
    p.RubrosTexto = rubrosTexto;
    p.Precio = precio;
    TDescripcionGrilla d;
    mostrar(DescripcionArticulosRpt(p, d), d, false);
}

} // namespace

void ImprimirStockCritico(
    bool porDescripcion, bool conStockCero, const QString &rubrosSql, const QString &rubrosTexto)
{
    TParametrosArticulosRpt p;
    p.PorDescripcion = porDescripcion;
    p.ConStockCero = conStockCero;
    p.RubrosSql = rubrosSql;
    p.RubrosTexto = rubrosTexto;
    // If the dialog returns false, IdDep stays 0 and the report still runs, on the general stock.
    if (AccionDisponible(QStringLiteral("ActUsaDepositos"))) {
        int id = 0;
        if (DialogosArticulosRpt().Deposito(kTituloDeposito, id))
            p.IdDep = id;
    }
    TDescripcionGrilla d;
    mostrar(DescripcionStockCritico(p, d), d, false);
}

namespace {

void imprimirStockValorizado(const TTipoPrecioRpt &precio, bool porDescripcion, bool conStockCero,
    const QString &rubrosSql, const QString &rubrosTexto)
{
    TParametrosArticulosRpt p;
    p.PorDescripcion = porDescripcion;
    p.ConStockCero = conStockCero;
    p.RubrosSql = rubrosSql;
    p.RubrosTexto = rubrosTexto;
    p.Precio = precio;
    if (AccionDisponible(QStringLiteral("ActUsaDepositos"))) {
        int id = 0;
        QString ids;
        // As with critical stock, a false answer does not stop the report; it then covers the
        // whole entity. The list is kept only when no single deposit was returned.
        if (DialogosArticulosRpt().Depositos(kTituloDeposito, id, ids)) {
            p.IdDep = id;
            p.IdsDepositos = id != 0 ? QString() : ids;
        }
    }
    TDescripcionGrilla d;
    // The last argument selects MostrarSinConteoFinal, which only this report uses.
    mostrar(DescripcionStockValorizado(p, d), d, true);
}

} // namespace

void ImprimirArticulos(
    bool porDescripcion, bool verCosto, const QString &rubrosSql, const QString &rubrosTexto)
{
    imprimirArticulos(TipoPrecioActual(), porDescripcion, verCosto, rubrosSql, rubrosTexto);
}

void ImprimirStockValorizado(
    bool porDescripcion, bool conStockCero, const QString &rubrosSql, const QString &rubrosTexto)
{
    imprimirStockValorizado(
        TipoPrecioActual(), porDescripcion, conStockCero, rubrosSql, rubrosTexto);
}

namespace {

// The price type, then the categories; false when either is cancelled.
bool pedirPrecioYRubros(TTipoPrecioRpt &precio, QString &lista, QString &texto)
{
    quint8 tipo = 0;
    if (!DialogosArticulosRpt().TipoDePrecio(tipo))
        return false;
    precio = tipoPrecio(tipo);
    return rubrosElegidos(lista, texto);
}

} // namespace

void ImprimirArticulosDesdeMenu(bool porDescripcion)
{
    TTipoPrecioRpt precio;
    QString lista, texto;
    if (!pedirPrecioYRubros(precio, lista, texto))
        return;
    // The permission is tested first, so a user without it is never asked whether to include the
    // cost.
    const bool costo = TienePermiso(kPermisoCostos, false) && MsjPreguntaIncluyeCosto();
    imprimirArticulos(precio, porDescripcion, costo, lista, texto);
}

void ImprimirStockCriticoDesdeMenu()
{
    QString lista, texto;
    if (!rubrosElegidos(lista, texto))
        return;
    const bool cero = MsjPreguntaIncluyeStockCero();
    const bool porDescripcion = MsjPreguntaOrdenadoPorDescripcion();
    // The deposit question comes last, inside this call, after the categories, zero stock and
    // order have been answered.
    ImprimirStockCritico(porDescripcion, cero, lista, texto);
}

void ImprimirStockValorizadoDesdeMenu()
{
    TTipoPrecioRpt precio;
    QString lista, texto;
    if (!pedirPrecioYRubros(precio, lista, texto))
        return;
    const bool cero = MsjPreguntaIncluyeStockCero();
    const bool porDescripcion = MsjPreguntaOrdenadoPorDescripcion();
    // Passes the price just chosen straight to the inner function, so the report does not depend
    // on the look-up having been moved to that row.
    imprimirStockValorizado(precio, porDescripcion, cero, lista, texto);
}
