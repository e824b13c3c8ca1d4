/*
 * Builds the movement listings over the lines of Ventas: by company, by article, all lines with a
 * VAT summary, purchases, and by seller or seller category. Each Imprimir function gathers the
 * dialog answers in a TParamMovimientos, and a Descripcion function turns them into statement,
 * columns and titles. Three listings come out once per currency; for these, the currency query and
 * the listing share one condiciones helper, so both look at the same lines. The purchase and
 * seller listings come out as one, with prices multiplied by the currency rate. In each statement
 * the conditions must be complete before the ORDER BY line is added.
 */
#include "reports/movimientos/movimientosarticulos.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/expresionessql.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "printing/valorgrilla.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "vouchers/tiposcomprobantes.h"

#include <array>

namespace {

// Ends in a comma so that it can stand in the middle of a SELECT list. Where it comes last, the
// comma has to be cut off before FROM.
const QString kComprobante
    = QStringLiteral("CONCAT(GetNombreAbrevComprobante(V.TipoComprobante),' ',"
                     "kztables.GetNroComprobanteLegalVur(V.NroPtoVta, V.NroComprobante))AS "
                     "TipoYNroComprobanteLegal,");
// Unit price with the line's discounts applied, in the currency of the line. It suits listings
// that hold one currency, where amounts can be added as they are.
const QString kPrecioCD = SqlDescuentosVenta(QStringLiteral("V.Precio"));
// The rate is multiplied in before the discounts are applied, so lines of different currencies can
// share one total. A price of 10 at a rate of 5 enters the discount expression as 50.
const QString kPrecioConvertidoCD
    = SqlDescuentosVenta(QStringLiteral("V.Precio*V.CotizacionDivisa"));

// Without an ini section the flag is not read and the answer is false, so sellers are then chosen
// one by one.
bool usaVendedoresPorCategoria()
{
    return !IniSeccion.isEmpty()
        && LeerIniFlag(IniSeccion, QStringLiteral("UsaVendedoresPorCategoria"));
}

// Both lines begin with AND, so the WHERE must already hold a condition. The types are a parameter
// because the purchase listings pass a fixed set instead of p.Tipos.
void rubrosYTipos(TSqlGrilla &s, const TParamMovimientos &p, const QString &tipos)
{
    s.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    s.Linea(QStringLiteral("AND (V.TipoComprobante IN(") + ListaIn(tipos) + QStringLiteral("))"));
}

// --- Movements of one company ------------------------------------------------------------

TSqlGrilla condicionesEmpresa(const TParamMovimientos &p)
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("WHERE (V.Fecha >= :desde) AND (V.Fecha<= :hasta)"));
    ValoresFechas(s, p);
    s.Linea(QStringLiteral("AND (V.Id_Empresa = :empresa)"));
    s.Valor(QStringLiteral("empresa"), p.E.IdEmpresa);
    rubrosYTipos(s, p, p.Tipos);
    CondicionPtosVta(s, p, QStringLiteral("V."));
    return s;
}

// Wraps a listing's conditions into the one-column query MostrarPorDivisa runs first. The user
// filter is a parameter because the detailed listing uses the entity's flags and the other two the
// branch's.
TSqlGrilla divisas(const TSqlGrilla &cond, TFiltroSistema filtro)
{
    return DivisasMovimientos(QStringLiteral("Ventas AS V"), QStringLiteral("V"), cond, filtro);
}

// Keeps the lines of a voucher together and in their own order within a day.
const QString kOrdenLineas = QStringLiteral(
    "ORDER BY V.Fecha, V.TipoComprobante, V.NroPtoVta, V.NroComprobante, V.Nroderenglon");

// --- Movements of one article ------------------------------------------------------------

TSqlGrilla condicionesArticulo(const TParamMovimientos &p)
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("WHERE(V.Id_Articulo = :articulo)"));
    s.Valor(QStringLiteral("articulo"), p.A.IdArticulo);
    s.Linea(QStringLiteral("AND(V.Fecha >= :desde)AND(V.Fecha <= :hasta)"));
    ValoresFechas(s, p);
    s.Linea(QStringLiteral("AND(V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(s, p, QStringLiteral("V."));
    CondicionElegida(s, p.E.IdEmpresa, QStringLiteral("AND(V.Id_Empresa = :empresa)"),
        QStringLiteral("empresa"));
    CondicionElegida(s, p.V.IdEmpresa, QStringLiteral("AND(V.Id_Vendedor = :vendedor)"),
        QStringLiteral("vendedor"));
    CondicionElegida(s, p.IdCatEmp,
        QStringLiteral("AND (GetIdCategoriaEmpresa(V.Id_Empresa) = :catemp)"),
        QStringLiteral("catemp"));
    CondicionElegida(s, p.IdCatVen,
        QStringLiteral("AND (GetIdCategoriaEmpresa(V.Id_Vendedor) = :catven)"),
        QStringLiteral("catven"));
    return s;
}

// --- Every line with its VAT ---------------------------------------------------------------

TSqlGrilla condicionesDetallado(const TParamMovimientos &p)
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("WHERE(V.Fecha >= :desde) AND (V.Fecha<= :hasta)"));
    ValoresFechas(s, p);
    rubrosYTipos(s, p, p.Tipos);
    CondicionPtosVta(s, p, QStringLiteral("V."));
    return s;
}

// The VAT conditions of the matrix, in print order: code, caption.
struct TFilaIva
{
    int Condicion;
    const char *Titulo;
};
constexpr TFilaIva kFilasIva[] = {
    { 2, "Resp. Inscripto" },
    { 3, "Resp. No Inscripto" },
    { 1, "Consumidor Final" },
    { 7, "Monotributo" },
    { 4, "Exento" },
};

// Net, VAT, net 21, VAT 21, net 10.5, VAT 10.5, total.
using TCeldasIva = std::array<TImporte, 7>;

// Adds up the given rows of the listing into one line of cells per VAT condition plus a totals
// line. `filas` holds row indexes of the table, so the sums cover the rows passed in and not
// necessarily the whole table. Each result line has a title and seven amounts, matching the eight
// columns declared in DescripcionMovimientosTodosDetallado.
std::vector<QStringList> matrizIva(const TTablaGrilla &t, const std::vector<int> &filas)
{
    // Parsed once before the loop; the rate of each line is compared with these two values for
    // equality.
    const TImporte t21 = TImporte::DesdeTexto(QStringLiteral("21"));
    const TImporte t105 = TImporte::DesdeTexto(QStringLiteral("10.5"));
    std::array<TCeldasIva, std::size(kFilasIva)> m {};
    TCeldasIva tot {};
    // The columns found once: the listing may hold a hundred thousand lines.
    const auto celda = [&t](const char *campo) {
        const int c = t.Columna(QLatin1String(campo));
        return [&t, c](int f) -> const TValorGrilla & {
            // The reader returns a reference, so the null value must outlive the call; a plain
            // local would leave it dangling.
            static const TValorGrilla nulo;
            return c < 0 ? nulo : t.Filas[size_t(f)][size_t(c)];
        };
    };
    const auto condicion = celda("CondicionIVA"), netoGravado = celda("NetoGravado"),
               importeIva = celda("ImporteIva"), tasaIva = celda("TasaIva"),
               precioTotal = celda("PrecioTotal");
    for (int f : filas) {
        const qint64 cond = EnteroValorGrilla(condicion(f));
        size_t r = 0;
        // Linear search over the few rows of kFilasIva. Without a match r ends at the table's
        // size, and the test below must come before m[r] is touched.
        while (r < std::size(kFilasIva) && kFilasIva[r].Condicion != cond)
            ++r;
        if (r == std::size(kFilasIva))
            continue; // other conditions count in the top totals only
        const TImporte neto = ImporteValorGrilla(netoGravado(f));
        const TImporte iva = ImporteValorGrilla(importeIva(f));
        const TImporte tasa = ImporteValorGrilla(tasaIva(f));
        TCeldasIva &c = m[r];
        c[0] += neto;
        c[1] += iva;
        tot[0] += neto;
        tot[1] += iva;
        // Picks the first cell of the pair for the rate: 2 for 21, 4 for 10.5. Zero can mean no
        // pair because cell 0 is the general net, already added above. A line with net 200, VAT 21
        // and rate 10.5 adds 200 to cells 0 and 4, and 21 to cells 1 and 5. Any other rate counts
        // in the general net and VAT but in no pair.
        const size_t k = tasa == t21 ? 2 : tasa == t105 ? 4 : 0;
        if (k != 0) {
            c[k] += neto;
            c[k + 1] += iva;
            tot[k] += neto;
            tot[k + 1] += iva;
        }
        // A condition's last cell is net plus VAT, 221 for a line of 200 and 21. The totals line
        // sums the PrecioTotal column instead, so its last cell is not derived from the cells
        // above it.
        c[6] += neto + iva;
        tot[6] += ImporteValorGrilla(precioTotal(f));
    }
    const QString mascara = GetMascaraPrecio();
    // The title comes first and the seven amounts follow in the order of TCeldasIva, which the
    // summary's column captions must keep.
    auto fila = [&](const QString &titulo, const TCeldasIva &c) {
        QStringList l { titulo };
        for (const TImporte &v : c)
            l << FormatearNumero(mascara, v);
        return l;
    };
    std::vector<QStringList> r;
    for (size_t i = 0; i < std::size(kFilasIva); ++i)
        r.push_back(fila(QString::fromUtf8(kFilasIva[i].Titulo), m[i]));
    // The totals go last, after the conditions, and account for the extra row in the summary's
    // Filas.
    r.push_back(fila(QStringLiteral("Totales"), tot));
    return r;
}

// --- Purchases -------------------------------------------------------------------------------

TSqlGrilla condicionesComprados(const TParamMovimientos &p, bool aProveedor)
{
    TSqlGrilla s;
    if (aProveedor) {
        // Ends in AND because the date range continues the same WHERE on the next line.
        s.Linea(QStringLiteral("WHERE(V.Id_Proveedor = :proveedor)AND"));
        s.Valor(QStringLiteral("proveedor"), p.E.IdEmpresa);
        s.Linea(QStringLiteral("(V.Fecha >= :desde)AND(V.Fecha <= :hasta)"));
    } else {
        s.Linea(QStringLiteral("WHERE(V.Fecha >= :desde)AND(V.Fecha <= :hasta)"));
    }
    // Both branches name :desde and :hasta, so the values are bound once after them.
    ValoresFechas(s, p);
    // The purchase types whatever the movements dialog said: these listings never ask it.
    rubrosYTipos(s, p, ConjuntoATexto(TiposCompras));
    return s;
}

} // namespace

TSqlGrilla DivisasMovimientosDeEmpresa(const TParamMovimientos &p)
{
    return divisas(condicionesEmpresa(p), kFiltroMovSucursal);
}

// Describes the report for one currency; MostrarPorDivisa calls it once for each currency found.
// Prices stay in that currency, so a line of 3 units at a discounted price of 10 shows a total of
// 30 whatever the rate.
TDescripcionGrilla DescripcionMovimientosDeEmpresa(
    const TParamMovimientos &p, const QString &divisa)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosMovimientosDeEmpresa"));
    TNivelGrilla n;
    // clang-format off
    n.Sql = ConColumnas({
        QStringLiteral("SELECT V.Fecha,"),
        kComprobante,
        QStringLiteral("V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        kPrecioCD + QStringLiteral(" AS PrecioUnit,"),
        QStringLiteral("(V.Cantidad * V.PrecioCosto) AS CostoTotal,"),
        QStringLiteral("(V.Cantidad * ") + kPrecioCD + QStringLiteral(") AS PrecioTotal,"),
        QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo"),
        QStringLiteral("FROM Ventas AS V"),
    }, condicionesEmpresa(p));
    // clang-format on
    SoloDivisaVisible(n.Sql, QStringLiteral("V"), divisa);
    // Added after the currency condition, which still belongs to the WHERE.
    n.Sql.Linea(kOrdenLineas);
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 20),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 50),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad")),
        ColumnaPrecio(QStringLiteral("PrecioUnit"), QStringLiteral("Precio Unit.")),
        ColumnaPrecio(QStringLiteral("CostoTotal"), QStringLiteral("Total Costo"), 20, true, true),
        ColumnaPrecio(QStringLiteral("PrecioTotal"), QStringLiteral("Total Precio"), 20, true),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
    };
    d.Niveles = { n };
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    const QString resto = QStringLiteral("(") + p.E.Codigo.trimmed()
        + QStringLiteral(") de los Rubros (") + p.RubrosTexto + QStringLiteral(")")
        + EntreFechas(p);
    d.Titulo = QStringLiteral("Reporte - Movimentos Articulos De Empresa") + resto;
    d.TituloEtiqueta = QStringLiteral("Movimentos de Articulos De ") + resto;
    return d;
}

TSqlGrilla DivisasMovimientosDeArticulo(const TParamMovimientos &p)
{
    return divisas(condicionesArticulo(p), kFiltroMovSucursal);
}

// One report per currency, in that currency's own prices. The rate is selected but not applied.
TDescripcionGrilla DescripcionMovimientosDeArticulo(
    const TParamMovimientos &p, const QString &divisa)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosMovimientosDeUnArticulo"));
    TNivelGrilla n;
    // clang-format off
    n.Sql = ConColumnas({
        QStringLiteral("SELECT V.Fecha,"),
        QStringLiteral("V.Cantidad,"),
        QStringLiteral("V.CodigoEmpresa,"),
        QStringLiteral("V.DescripcionArticulo,"),
        QStringLiteral("(V.Cantidad * V.PrecioCosto) AS CostoTotal,"),
        QStringLiteral("V.PrecioCosto,"),
        QStringLiteral("(V.Cantidad * ") + kPrecioCD + QStringLiteral(") AS PrecioTotal,"),
        kPrecioCD + QStringLiteral(" AS Precio,"),
        QStringLiteral("V.Rubro,"),
        QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo,"),
        QStringLiteral("V.CotizacionDivisa,"),
        kComprobante.chopped(1),
        QStringLiteral("FROM Ventas AS V"),
    }, condicionesArticulo(p));
    // clang-format on
    SoloDivisaVisible(n.Sql, QStringLiteral("V"), divisa);
    n.Sql.Linea(kOrdenLineas);
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 14),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 44),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 16, true),
        ColumnaPrecio(QStringLiteral("PrecioCosto"), QStringLiteral("Costo unit"), 16, false, true),
        ColumnaPrecio(QStringLiteral("Precio"), QStringLiteral("Precio unit"), 16),
        ColumnaPrecio(QStringLiteral("CostoTotal"), QStringLiteral("Costo"), 18, true, true),
        ColumnaPrecio(QStringLiteral("PrecioTotal"), QStringLiteral("Venta"), 18, true),
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
        ColumnaRubro(),
    };
    d.Niveles = { n };
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Tot x Cant :");
    d.SinConteo = true;
    // Names in the title the optional filters that were applied, with the same ids that
    // condicionesArticulo uses. With a company and no seller or category, the title ends in the
    // company's code and name.
    QString partes;
    if (p.E.IdEmpresa != 0)
        partes += QStringLiteral(" de (") + p.E.Codigo.trimmed() + QStringLiteral(") ")
            + p.E.Nombre.trimmed();
    if (p.V.IdEmpresa != 0)
        partes += QStringLiteral(" del Vendedor (") + p.V.Codigo.trimmed() + QStringLiteral(") ")
            + p.V.Nombre.trimmed();
    if (p.IdCatEmp != 0)
        partes += QStringLiteral(" Por Categoria de Empresa ( ") + p.CatEmp + QStringLiteral(" ) ");
    if (p.IdCatVen != 0)
        partes
            += QStringLiteral(" Por Categoria de Vendedores ( ") + p.CatVen + QStringLiteral(" ) ");
    d.Titulo = QStringLiteral("Reporte - Movimentos de Artículo") + EntreFechas(p) + partes;
    d.TituloEtiqueta = QStringLiteral("Movimentos de Articulo") + EntreFechas(p) + partes;
    return d;
}

TSqlGrilla DivisasMovimientosTodosDetallado(const TParamMovimientos &p)
{
    return divisas(condicionesDetallado(p), kFiltroMovEntidad);
}

// Lists each line with its VAT and closes with the matrix of matrizIva. Although it is split by
// currency, net, VAT and total are multiplied by the rate, so the matrix adds converted amounts.
TDescripcionGrilla DescripcionMovimientosTodosDetallado(
    const TParamMovimientos &p, const QString &divisa)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptMovimientosTodosDetallado"));
    TNivelGrilla n;
    // clang-format off
    n.Sql = ConColumnas({
        QStringLiteral("SELECT V.Fecha, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("V.CodigoEmpresa, V.NombreEmpresa,"),
        SqlDescuentosVenta(QStringLiteral("V.NetoGravado*V.CotizacionDivisa")) + QStringLiteral(" AS NetoGravado,"),
        QStringLiteral("V.Cantidad*") + kPrecioConvertidoCD + QStringLiteral(" AS PrecioTotal,"),
        QStringLiteral("V.PorcIva AS TasaIva,"),
        SqlDescuentosVenta(QStringLiteral("V.ImporteIva*V.CotizacionDivisa")) + QStringLiteral(" AS ImporteIva,"),
        QStringLiteral("V.CondicionIVA, ") + SqlNomAbrevCondIVA(QStringLiteral("V.CondicionIva")) + QStringLiteral(" AS CondicionIvaSTR,"),
        QStringLiteral("CONCAT(") + SqlNombreAbrevComprobante(QStringLiteral("V.TipoComprobante")) + QStringLiteral(", ' ', ")
            + SqlNroComprobanteLegal(QStringLiteral("V.NroPtoVta"), QStringLiteral("V.NroComprobante")) + QStringLiteral(") AS Comprobante,"),
        QStringLiteral("V.CotizacionDivisa,V.Rubro, V.CodigoVendedor"),
        QStringLiteral("FROM Ventas AS V"),
    }, condicionesDetallado(p));
    // clang-format on
    SoloDivisaVisible(n.Sql, QStringLiteral("V"), divisa);
    n.Sql.Linea(QStringLiteral("ORDER BY V.Fecha,V.TipoComprobante,V.NroPtoVta,V.NroComprobante,"
                               "V.Nroderenglon"));
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Codigo"), 18),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 44),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 16, true),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Cod.Empre"), 14),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 36),
        ColumnaPrecio(QStringLiteral("PrecioTotal"), QStringLiteral("ImporteTotal"), 20, true),
        ColumnaImporte(QStringLiteral("TasaIva"), QStringLiteral("% IVA"), 10),
        ColumnaPrecio(QStringLiteral("ImporteIva"), QStringLiteral("$ IVA"), 18, true),
        ColumnaTexto(QStringLiteral("CondicionIvaSTR"), QStringLiteral("Cond. IVA"), 12),
        ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 30),
        ColumnaRubro(),
        ColumnaTexto(QStringLiteral("CodigoVendedor"), QStringLiteral("CodVend"), 12),
    };
    d.Niveles = { n };
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    TResumenGrilla r;
    r.Titulo = QStringLiteral("Detalle de IVA");
    r.Columnas = { QStringLiteral("Condición de IVA"), QStringLiteral("Neto Gravado"),
        QStringLiteral("Total IVA"), QStringLiteral("Neto 21"), QStringLiteral("IVA 21"),
        QStringLiteral("Neto 10.5"), QStringLiteral("IVA 10.5"), QStringLiteral("TOTAL") };
    r.Anchos = { 40, 26, 26, 26, 26, 26, 26, 28 };
    // One row per condition plus the totals row: with five conditions, six. It has to agree with
    // what matrizIva returns.
    r.Filas = int(std::size(kFilasIva)) + 1;
    // Runs when the report asks for the summary, with the rows to add up. Table 0 is that of the
    // single level of this report. Nothing is captured, so the function does not depend on `p`
    // outliving this call.
    r.Celdas = [](const TReporteGrilla &g, const std::vector<int> &filas) {
        return matrizIva(g.Tabla(0), filas);
    };
    d.Resumen = r;
    const QString resto = QStringLiteral("Movimentos Todos Detallado de los Rubros (")
        + p.RubrosTexto + QStringLiteral(")") + EntreFechas(p);
    d.Titulo = QStringLiteral("Reporte - ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

// One description for two listings. For one supplier it adds the stock of the article and drops
// the supplier column, since the supplier is named in the heading. Prices are converted because
// all currencies go out together: two single units at 10, with rates 1 and 5 and no discount,
// total 60.
TDescripcionGrilla DescripcionMovimientosComprados(const TParamMovimientos &p, bool aProveedor)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir
        = VolcadoSql(aProveedor ? QStringLiteral("FrmRptArticulosMovimientosCompradosAProveedor")
                                : QStringLiteral("FrmRptArticulosMovimientosComprados"));
    TNivelGrilla n;
    QStringList cols {
        QStringLiteral("SELECT V.Fecha,"),
        kComprobante,
        QStringLiteral("V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad, V.Rubro,"),
        QStringLiteral(
            "V.CodigoProveedor, GetNombreEmpresa(V.CodigoProveedor) AS NombreProveedor,"),
        kPrecioConvertidoCD + QStringLiteral(" AS PrecioCompra,"),
        QStringLiteral("V.Cantidad * ") + kPrecioConvertidoCD + QStringLiteral(" AS CostoTotal,"),
    };
    // The Stock field and its column further down hang on the same flag; they must be added or
    // left out together.
    if (aProveedor)
        cols << QStringLiteral("GetStockGral(V.Id_Entidad, V.Id_Articulo) AS Stock,");
    // Closes the list: the field before FROM carries no comma, so optional fields have to go in
    // above this line.
    cols << QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo")
         << QStringLiteral("FROM Ventas AS V");
    n.Sql = ConColumnas(cols, condicionesComprados(p, aProveedor));
    // Goes in after the shared conditions and before the order, as a further AND of the WHERE.
    AgregarFiltroUsuario(n.Sql, kFiltroMovEntidad, QStringLiteral("V."));
    n.Sql.Linea(kOrdenLineas);
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 18),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 44),
    };
    // The columns are pushed one by one because their order is the print order, and the supplier
    // belongs between the description and the quantity.
    if (!aProveedor)
        n.Columnas.push_back(
            ColumnaTexto(QStringLiteral("CodigoProveedor"), QStringLiteral("Empresa"), 40));
    n.Columnas.push_back(
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 16, true));
    n.Columnas.push_back(
        ColumnaPrecio(QStringLiteral("PrecioCompra"), QStringLiteral("P/Compra"), 18, false, true));
    n.Columnas.push_back(
        ColumnaPrecio(QStringLiteral("CostoTotal"), QStringLiteral("Total"), 20, true, true));
    n.Columnas.push_back(ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8));
    n.Columnas.push_back(ColumnaRubro());
    if (aProveedor)
        n.Columnas.push_back(ColumnaCantidad(QStringLiteral("Stock"), QStringLiteral("Stock")));
    d.Niveles = { n };
    d.Apaisado = true;
    // The supplier's code and name in one cell.
    d.TextoCelda = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) {
        return CodigoYNombre(t, f, c, QStringLiteral("CodigoProveedor"),
            QStringLiteral("CodigoProveedor"), QStringLiteral("NombreProveedor"));
    };
    d.TituloConteoFinal
        = aProveedor ? QStringLiteral("Totales x Cant :") : QStringLiteral("Totales x Cantidad:");
    d.SinConteo = true;
    d.Titulo = QStringLiteral("Reporte - Movimentos Comprados") + EntreFechas(p);
    d.TituloEtiqueta = QStringLiteral("Movimentos Comprados") + EntreFechas(p);
    if (aProveedor) {
        // Which supplier, so that two printed listings can be told apart.
        d.TituloEtiqueta += QStringLiteral(" de (") + p.E.Codigo.trimmed() + QStringLiteral(") ")
            + p.E.Nombre.trimmed();
    }
    return d;
}

// Lists the lines of one seller or, when a category was chosen, of the sellers in that category.
// The category wins: with IdCatVen set, p.V is not looked at, neither in the conditions nor in the
// titles. Amounts are converted by the rate, as all currencies share one listing.
TDescripcionGrilla DescripcionMovimientosPorVendedor(const TParamMovimientos &p)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosMovimientosPorVendedor"));
    TNivelGrilla n;
    // clang-format off
    n.Sql.Lineas = {
        QStringLiteral("SELECT V.Fecha,"),
        kComprobante,
        QStringLiteral("V.CodigoEmpresa, V.NombreEmpresa, V.CodigoArticulo, V.DescripcionArticulo,"),
        QStringLiteral("V.Cantidad, V.Cantidad * V.Peso AS PesoTotal, V.Rubro,"),
        QStringLiteral("V.Cantidad * ") + kPrecioConvertidoCD + QStringLiteral(" AS Importe,"),
        QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("WHERE (V.Fecha >= :desde)AND(V.Fecha <= :hasta)AND"),
    };
    // clang-format on
    ValoresFechas(n.Sql, p);
    // Just one of the two parameters appears in the text, and its value is bound in the same
    // branch. Both lines end in AND because the category condition follows.
    if (p.IdCatVen != 0) {
        n.Sql.Linea(QStringLiteral("(GetIdCategoriaEmpresa(V.Id_Vendedor) = :catven)AND"));
        n.Sql.Valor(QStringLiteral("catven"), p.IdCatVen);
    } else {
        n.Sql.Linea(QStringLiteral("(V.Id_Vendedor = :vendedor)AND"));
        n.Sql.Valor(QStringLiteral("vendedor"), p.V.IdEmpresa);
    }
    n.Sql.Linea(QStringLiteral("(V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))AND"));
    // The first condition line that does not end in AND. What is added from here on starts with
    // its own AND, so the optional point-of-sale, brand and user conditions can each be missing.
    n.Sql.Linea(QStringLiteral("(V.TipoComprobante IN(") + ListaIn(p.Tipos) + QStringLiteral("))"));
    CondicionPtosVta(n.Sql, p, QStringLiteral("V."));
    // The brand is optional; ImprimirMovimientosPorVendedor leaves the id at 0 when none is
    // chosen.
    CondicionElegida(n.Sql, p.IdMarca,
        QStringLiteral("AND(GetIdMarcaArticulo(V.Id_Articulo) = :marca)"), QStringLiteral("marca"));
    AgregarFiltroUsuario(n.Sql, kFiltroMovSucursal, QStringLiteral("V."));
    TColumnaGrilla fechaCompleta
        = ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 16);
    // Shows the year with four digits in place of the mask the date column was built with.
    fechaCompleta.Mascara = QStringLiteral("dd/mm/yyyy");
    // The cell function below compares a row with the one before it, so the lines of a voucher
    // must stay adjacent. Another order would print the heading cells again within a voucher.
    n.Sql.Linea(QStringLiteral("ORDER BY V.Fecha,V.CodigoEmisor,V.NroPtoVta,V.TipoComprobante,"
                               "V.NroComprobante,V.NroDeRenglon"));
    n.Columnas = {
        fechaCompleta,
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 40),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Cod.Articulo"), 18),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 44),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 16, true),
        ColumnaCantidad(QStringLiteral("PesoTotal"), QStringLiteral("Peso"), 16, true),
        ColumnaPrecio(QStringLiteral("Importe"), QStringLiteral("Precio"), 20, true),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
        ColumnaRubro(),
    };
    d.Niveles = { n };
    d.Apaisado = true;
    // A voucher's text, company and date print above its first line only.
    d.TextoCelda
        = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) -> std::optional<QString> {
        const bool cabecera = c.Campo == QStringLiteral("Fecha")
            || c.Campo == QStringLiteral("TipoYNroComprobanteLegal")
            || c.Campo == QStringLiteral("CodigoEmpresa");
        if (!cabecera)
            return std::nullopt;
        const QString comp = t.Texto(f, QStringLiteral("TipoYNroComprobanteLegal"));
        // Row 0 has no row before it, so the index is tested first. This check precedes the ones
        // by field so that a repeated date or company is blanked too.
        if (f > 0 && t.Texto(f - 1, QStringLiteral("TipoYNroComprobanteLegal")) == comp)
            return QString();
        if (c.Campo == QStringLiteral("CodigoEmpresa"))
            return t.Texto(f, QStringLiteral("CodigoEmpresa")).trimmed() + u' '
                + t.Texto(f, QStringLiteral("NombreEmpresa")).trimmed();
        if (c.Campo == QStringLiteral("Fecha"))
            return std::nullopt; // the date as read, with its column's mask
        return comp.trimmed();
    };
    d.TituloConteoFinal = QStringLiteral("Totales x Cant :");
    d.SinConteo = true;
    // The same test as in the conditions, so the title names the category or the seller that the
    // statement really filtered by.
    if (p.IdCatVen != 0) {
        const QString resto = QStringLiteral("Movimentos Por Categoria de Vendedores ( ") + p.CatVen
            + QStringLiteral(" )") + EntreFechas(p);
        d.Titulo = QStringLiteral("Reporte - ") + resto;
        d.TituloEtiqueta = resto;
    } else {
        d.Titulo = QStringLiteral("Reporte - Movimentos Por Vendedor (") + p.V.Codigo.trimmed()
            + QStringLiteral(") ") + EntreFechas(p);
        d.TituloEtiqueta = QStringLiteral("Movimentos Por Vendedor (") + p.V.Codigo.trimmed()
            + QStringLiteral(")") + EntreFechas(p);
    }
    return d;
}

// ---- Entries ------------------------------------------------------------------------------

namespace {

const QString kEntreFechas = QStringLiteral("Movimientos entre Fechas");

} // namespace

// Repeats for one company after another. A cancelled company dialog ends it, while a cancel that
// ends the later chain leads back to the company. Dates, categories and types stay in `p` from
// round to round.
void ImprimirMovimientosDeEmpresa()
{
    TParamMovimientos p;
    for (;;) {
        // The company is cleared on each round, so the dialog does not start from the previous
        // one.
        p.E = TREmpresa();
        if (!DialogosReportes().CodigoEmpresa(QString(), p.E, SetOfClasesEmpresas()))
            return;
        if (!PedirPasos({ PasoFechas(p, kEntreFechas), PasoRubros(p), PasoMovimientos(p) }))
            continue; // back to the company
        int divisas = 0;
        MostrarPorDivisa(
            DivisasMovimientosDeEmpresa(p),
            [&p](const QString &divisa) { return DescripcionMovimientosDeEmpresa(p, divisa); },
            &divisas);
        // No currency means that no line matched, and the entry ends here. Otherwise the loop asks
        // for the next company.
        if (divisas == 0)
            return;
    }
}

// Asks for the article, dates and types first, then offers each further filter with a yes/no
// question. Answering no leaves its id at the default and the filter out; answering yes and then
// cancelling the dialog ends the entry without a report.
void ImprimirMovimientosDeArticulo()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    if (!dlg.CodigoArticulo(QString(), p.A) || !dlg.RangoFechas(kEntreFechas, p.FDesde, p.FHasta)
        || !dlg.Movimientos(p.Tipos, p.TiposTitulo, p.PtosVta))
        return;
    // The && opens the company dialog only after a yes, so a refusal goes on to the next question
    // instead of returning.
    if (MsjConfirmacion(QStringLiteral("Por Empresa ?"))
        && !dlg.CodigoEmpresa(
            QStringLiteral("Seleccione Empresa"), p.E, ClasesEmpresa(QStringLiteral("C"))))
        return;
    if (MsjConfirmacion(QStringLiteral("Por Categroria de EMPRESA ?"))) {
        if (!dlg.CategoriaEmpresa(
                QStringLiteral("Seleccione una Categoria de EMPRESA "), p.IdCatEmp))
            return;
        // The dialog gives the id for the condition; the name is fetched for the title.
        p.CatEmp = GetNombreCategoriaEmpresa(p.IdCatEmp);
    }
    if (MsjConfirmacion(QStringLiteral("Por Vendedor ?"))
        && !dlg.CodigoEmpresa(
            QStringLiteral("Seleccione Vendedor"), p.V, ClasesEmpresa(QStringLiteral("V"))))
        return;
    // The flag is tested before the question, so users without seller categories are not asked.
    if (usaVendedoresPorCategoria()
        && MsjConfirmacion(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        if (!dlg.CategoriaEmpresa(
                QStringLiteral("Seleccione una Categoria de VENDEDOR"), p.IdCatVen))
            return;
        p.CatVen = GetNombreCategoriaEmpresa(p.IdCatVen);
    }
    MostrarPorDivisa(DivisasMovimientosDeArticulo(p),
        [&p](const QString &divisa) { return DescripcionMovimientosDeArticulo(p, divisa); });
}

void ImprimirMovimientosComprados()
{
    TParamMovimientos p;
    if (PedirPasos({ PasoFechas(p, kEntreFechas), PasoRubros(p) }))
        MostrarReporteGrilla(DescripcionMovimientosComprados(p, false));
}

// The supplier is asked once, before the chain. A cancel that ends the chain ends the entry too
// and does not return to the supplier.
void ImprimirMovimientosCompradosAProveedor()
{
    TParamMovimientos p;
    if (!DialogosReportes().CodigoEmpresa(
            QStringLiteral("Seleccione Proveedor"), p.E, SetOfClasesEmpresas()))
        return;
    if (PedirPasos({ PasoFechas(p, kEntreFechas), PasoRubros(p) }))
        MostrarReporteGrilla(DescripcionMovimientosComprados(p, true));
}

// The first dialog fills either the seller or the seller category, and
// DescripcionMovimientosPorVendedor decides between them by IdCatVen. The brand question comes
// last and depends on a branch option.
void ImprimirMovimientosPorVendedor()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    if (!ElegirVendedorOCategoria(usaVendedoresPorCategoria(), p.V, p.IdCatVen, p.CatVen))
        return;
    if (!PedirPasos({ PasoFechas(p, kEntreFechas), PasoMovimientos(p), PasoRubros(p) }))
        return;
    // Unlike the other dialogs, a cancel here does not end the report: the id goes back to 0 and
    // the listing runs without a brand condition.
    if (OpcionSucursal("UsaMarcasEnArticulos") && !dlg.Marca(p.IdMarca))
        p.IdMarca = 0;
    MostrarReporteGrilla(DescripcionMovimientosPorVendedor(p));
}

void ImprimirMovimientosTodosDetallado()
{
    TParamMovimientos p;
    if (!PedirPasos({ PasoFechas(p, kEntreFechas), PasoRubros(p), PasoMovimientos(p) }))
        return;
    // The currencies are read first with the same conditions and entity filter flags; the lambda
    // then builds one description for each, while `p` is still alive in this function.
    MostrarPorDivisa(DivisasMovimientosTodosDetallado(p),
        [&p](const QString &divisa) { return DescripcionMovimientosTodosDetallado(p, divisa); });
}
