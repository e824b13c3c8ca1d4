/*
 * Builds and shows two sales reports of two levels, one report per currency: sales lines under
 * their company, and a seller's vouchers with their lines and commissions. Each print function
 * fills a TParamMovimientos from dialogs, then gives MostrarPorDivisa a query for the currencies
 * and a callback that describes the report for one of them. The currency query and the description
 * start from the same conditions function, so a condition added there reaches both. A description
 * narrows those conditions to its currency and copies them into the query of each level; an id
 * selected by both queries ties the lines to their parent row.
 */
#include "reports/movimientos/movimientosempresas.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/expresionessql.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "vouchers/tiposcomprobantes.h"

#include <utility>

namespace {

constexpr TFiltroSistema kFiltroRenglones = 96; // annulled and deleted out

// Written for the alias V, so it fits queries that read Ventas AS V. It ends without a comma: a
// query that selects more columns after it has to add one, as the commission lines do.
const QString kComprobante
    = QStringLiteral("CONCAT(GetNombreAbrevComprobante(V.TipoComprobante),' ',"
                     "kztables.GetNroComprobanteLegalVur(V.NroPtoVta, V.NroComprobante))AS "
                     "TipoYNroComprobanteLegal");

// Dates, sales types, categories, the seller, the zone and the company category: what every
// query of the by-companies report shares.
TSqlGrilla condicionesPorEmpresas(const TParamMovimientos &p)
{
    // This text follows a FROM, so it opens with WHERE and each later condition starts with AND.
    // Both date limits are included.
    TSqlGrilla s;
    s.Linea(QStringLiteral("WHERE (V.Fecha >= :desde)AND(V.Fecha <= :hasta)"));
    ValoresFechas(s, p);
    s.Linea(QStringLiteral("AND(V.TipoComprobante IN(") + ConjuntoATexto(TiposVentas)
        + QStringLiteral("))"));
    // ListaIn gives NULL for a text that is not a list of codes, and IN(NULL) matches no line.
    s.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    CondicionElegida(s, p.V.IdEmpresa, QStringLiteral("AND(V.Id_Vendedor = :vendedor)"),
        QStringLiteral("vendedor"));
    // The zone here and the category below are tested by SQL functions on V.Id_Empresa, without a
    // join to Empresas. That lets the same conditions serve the currency query, which reads Ventas
    // alone.
    CondicionElegida(s, p.IdZona, QStringLiteral("AND( EmpresaEsDeZona( V.Id_Empresa, :zona))"),
        QStringLiteral("zona"));
    CondicionElegida(s, p.IdCatEmp,
        QStringLiteral("AND (GetIdCategoriaEmpresa(V.Id_Empresa) = :categoria)"),
        QStringLiteral("categoria"));
    return s;
}

// The seller's vouchers of the sales types in the range (and of the one company).
TSqlGrilla condicionesComisiones(const TParamMovimientos &p)
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha<= :hasta)"));
    ValoresFechas(s, p);
    s.Linea(QStringLiteral("AND(F.TipoComprobante IN (") + ConjuntoATexto(TiposVentas)
        + QStringLiteral("))"));
    // The seller is required, unlike the company below: this condition is added whatever the id,
    // so an id of 0 would select just the vouchers whose Id_Vendedor is 0.
    s.Linea(QStringLiteral("AND(F.Id_Vendedor = :vendedor)"));
    s.Valor(QStringLiteral("vendedor"), p.V.IdEmpresa);
    CondicionElegida(s, p.E.IdEmpresa, QStringLiteral("AND(F.Id_Empresa = :empresa)"),
        QStringLiteral("empresa"));
    return s;
}

} // namespace

TSqlGrilla DivisasMovimientosPorEmpresas(const TParamMovimientos &p)
{
    // The alias passed must be the one written inside the conditions, here V.
    return DivisasMovimientos(QStringLiteral("Ventas AS V"), QStringLiteral("V"),
        condicionesPorEmpresas(p), kFiltroMovEntidad);
}

TDescripcionGrilla DescripcionMovimientosPorEmpresas(
    const TParamMovimientos &p, const QString &divisa)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptMovimientosPorEmpresas"));
    TSqlGrilla cond = condicionesPorEmpresas(p);
    // Has to run before the queries are built: each level takes its own copy of cond, so a
    // condition added later would reach neither. Grouping and ordering are appended to the copies,
    // which leaves cond fit for reuse.
    SoloDivisaVisible(cond, QStringLiteral("V"), divisa);

    // The companies, with what their heading shows.
    TNivelGrilla m;
    // clang-format off
    m.Sql = ConColumnas({
        QStringLiteral("SELECT V.Id_Empresa, V.CodigoEmpresa, V.NombreEmpresa,"),
        QStringLiteral("E.Direccion, E.Localidad, E.Telefono, E.Contacto, E.EMail,"),
        QStringLiteral("GetCodEmpresaXId(E.Id_Vendedor) AS CodVendedor"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = V.Id_Empresa"),
    }, cond);
    // clang-format on
    m.Sql.Linea(QStringLiteral("GROUP BY V.Id_Empresa"));
    // The grouping leaves one row per company however many lines it has. The LEFT JOIN keeps a
    // company that has no row in Empresas, with its address columns null.
    m.Sql.Linea(QStringLiteral("ORDER BY CompletarCodigo(V.CodigoEmpresa)"));
    m.Encabezado = [](const TTablaGrilla &t, int f) {
        // Each column after its label, empty ones too, so that the line keeps its shape.
        static const std::pair<const char *, const char *> partes[] = {
            { "Empresa : ", "CodigoEmpresa" },
            { "  ", "NombreEmpresa" },
            { "  ", "Direccion" },
            { "  ", "Localidad" },
            { "  Tel: ", "Telefono" },
            { "  ", "Contacto" },
            { "  CodVend:", "CodVendedor" },
            { "  Email :", "EMail" },
        };
        QString linea;
        // Values are trimmed, so the spacing comes from the labels alone. Code 12 and name Sur
        // with the rest empty start the line with "Empresa : 12  Sur", and it still ends with
        // "CodVend:  Email :".
        for (const auto &[rotulo, columna] : partes)
            linea += QLatin1String(rotulo) + t.Texto(f, QLatin1String(columna)).trimmed();
        return linea;
    };
    m.TitulosHijo = true;
    // PrecioTotal is a column of the lines' query, not of this one: the total of a company is
    // added up from its lines.
    m.TotalGrupo
        = TTotalGrupo { QStringLiteral("Total Empresa:"), { QStringLiteral("PrecioTotal") } };

    // The lines of each company.
    TNivelGrilla l;
    // clang-format off
    l.Sql = ConColumnas({
        QStringLiteral("SELECT V.Fecha, V.CodigoArticulo,V.DescripcionArticulo, V.Cantidad, V.Id_Empresa, V.CodigoEmpresa,"),
        SqlDescuentosVenta(QStringLiteral("V.Precio")) + QStringLiteral(" AS PrecioCD,"),
        QStringLiteral("(V.Cantidad * ") + SqlDescuentosVenta(QStringLiteral("V.Precio")) + QStringLiteral(") AS PrecioTotal,"),
        QStringLiteral("V.Rubro,GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo,"),
        QStringLiteral("V.CotizacionDivisa,"),
        kComprobante,
        QStringLiteral("FROM Ventas AS V"),
    }, cond);
    // clang-format on
    l.Sql.Linea(
        QStringLiteral("ORDER BY CompletarCodigo(V.CodigoEmpresa),V.Fecha,V.TipoComprobante,"
                       "V.NroPtoVta,V.NroComprobante,V.Nroderenglon"));
    // Both queries must go on selecting Id_Empresa, since it is the value that places a line under
    // its company.
    l.CampoEnlace = QStringLiteral("Id_Empresa");
    l.CampoPadre = QStringLiteral("Id_Empresa");
    // The field names are the aliases of the query above. PrecioTotal is Cantidad times the unit
    // price after discounts, so 3 units at 20 give 60; neither price is multiplied by
    // CotizacionDivisa, so the amounts stay in the report's currency.
    l.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 18),
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 50),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad")),
        ColumnaPrecio(QStringLiteral("PrecioCD"), QStringLiteral("PrecioUnit CDesc")),
        ColumnaImporte(QStringLiteral("PrecioTotal"), QStringLiteral("Total"), 20, true),
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaRubro(),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Divisa"), 10),
    };
    d.Niveles = { m, l };
    // An index into Niveles: 1 is the lines, where PrecioTotal is the column marked for totals.
    // The company level has a heading and no columns.
    d.NivelTotales = 1;
    d.TitulosEnPagina = false;
    d.Apaisado = true;
    // Every line printed, of every company.
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");

    QString titulo = QStringLiteral("Reporte Operaciones de Empresas de Rubros (") + p.RubrosTexto
        + QStringLiteral(")") + QStringLiteral(" del ") + FechaTitulo(p.FDesde)
        + QStringLiteral(" al ") + FechaTitulo(p.FHasta);
    // The title names a seller, zone or category when its id is not 0, so a title without them
    // stands for a report not narrowed by them.
    if (p.V.IdEmpresa != 0)
        titulo += QStringLiteral(" del Vendedor (") + p.V.Codigo.trimmed() + QStringLiteral(") ");
    if (p.IdZona != 0)
        titulo += QStringLiteral(" Zona :") + GetCodigoZona(p.IdZona);
    if (p.IdCatEmp != 0)
        titulo += QStringLiteral(" Cat.:") + p.CatEmp;
    d.Titulo = titulo;
    d.TituloEtiqueta = titulo;
    return d;
}

TSqlGrilla DivisasMovimientosConComisiones(const TParamMovimientos &p)
{
    return DivisasMovimientos(QStringLiteral("Facturas AS F"), QStringLiteral("F"),
        condicionesComisiones(p), kFiltroMovEntidad);
}

TDescripcionGrilla DescripcionMovimientosConComisiones(
    const TParamMovimientos &p, const QString &divisa)
{
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptArticulosMovimientosConComisiones"));
    TSqlGrilla cond = condicionesComisiones(p);
    // The currency and the user's filter are applied to the voucher, alias F. The line query joins
    // Facturas under the same alias, so these conditions hold there unchanged.
    SoloDivisaVisible(cond, QStringLiteral("F"), divisa);

    TNivelGrilla c;
    // clang-format off
    c.Sql = ConColumnas({
        QStringLiteral("SELECT F.Id_Comprobante,"),
        QStringLiteral("CONCAT(GetNombreAbrevComprobante(F.TipoComprobante),' ',kztables.GetNroComprobanteLegalVur(F.NroPtoVta, F.NroComprobante))AS TipoYNroComprobanteLegal,"),
        QStringLiteral("F.Fecha, F.Vence, F.FechaPago, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit,"),
        QStringLiteral("F.SubTotal, F.PorcComisionVendedor, F.ImporteComisionVendedor, F.Total, F.Saldo,"),
        QStringLiteral("GetNombreEstado(F.Estado)AS EstadoStr, F.Concepto"),
        QStringLiteral("FROM Facturas AS F"),
    }, cond);
    // clang-format on
    c.Sql.Linea(QStringLiteral("ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante"));
    c.Columnas = {
        ColumnaTexto(QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Comprobante"), 30),
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 44),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 18),
        ColumnaTexto(QStringLiteral("Concepto"), QStringLiteral("Concepto"), 30),
        ColumnaFecha(QStringLiteral("Vence"), QStringLiteral("Vence")),
        ColumnaImporte(QStringLiteral("SubTotal"), QStringLiteral("SubTotal"), 18, true),
        ColumnaImporte(QStringLiteral("PorcComisionVendedor"), QStringLiteral("% Com"), 10),
        ColumnaImporte(
            QStringLiteral("ImporteComisionVendedor"), QStringLiteral("Comisión"), 18, true),
        ColumnaTexto(QStringLiteral("EstadoStr"), QStringLiteral("Estado"), 14),
        ColumnaFecha(QStringLiteral("FechaPago"), QStringLiteral("F.Pago")),
    };
    c.TitulosHijo = true;
    // ComisionTotal belongs to the line query, so this adds up the commissions of one voucher's
    // lines. It can differ from the voucher's ImporteComisionVendedor when the chosen categories
    // leave lines out.
    c.TotalGrupo = TTotalGrupo { QStringLiteral("Total Comisión Detalle:"),
        { QStringLiteral("ComisionTotal") } };

    // The lines of those vouchers in the chosen categories.
    TSqlGrilla condLineas;
    condLineas.Lineas = cond.Lineas;
    // The values must go with the text, because the copied conditions still name parameters such
    // as :desde, :vendedor and :divisa.
    condLineas.Valores = cond.Valores;
    TNivelGrilla l;
    // The price is converted at the line's rate before the discounts: 10 at a rate of 5 enters as
    // 50. If the discounts bring it to 40, then 3 units with a unit commission of 2 give an
    // ImporteTotalCD of 120, a ComisionTotal of (2*5)*3 = 30 and a ComisionPorcTot of 30/120*100 =
    // 25.
    const QString precioCD = SqlDescuentosVenta(QStringLiteral("V.Precio*V.CotizacionDivisa"));
    // clang-format off
    l.Sql = ConColumnas({
        QStringLiteral("SELECT V.Id_Comprobante, V.CodigoArticulo, V.DescripcionArticulo, V.Fecha, V.Cantidad,"),
        QStringLiteral("V.Precio AS PrecioUniSD,"),
        precioCD + QStringLiteral(" AS PrecioUniCD,"),
        QStringLiteral("(V.Precio*V.CotizacionDivisa)*V.Cantidad AS ImporteTotalSD,"),
        precioCD + QStringLiteral("*V.Cantidad AS ImporteTotalCD,"),
        QStringLiteral("GetNombreAbrDivisa(V.Divisa)AS DivisaSimbolo, V.CotizacionDivisa,"),
        kComprobante + QStringLiteral(","),
        QStringLiteral("V.CodigoProveedor, V.NombreEmpresa, V.Rubro,"),
        QStringLiteral("V.ComisionVendedor*V.CotizacionDivisa AS ComisionVendedorUni,"),
        QStringLiteral("(V.ComisionVendedor*V.CotizacionDivisa)*V.Cantidad AS ComisionTotal,"),
        QStringLiteral("(((V.ComisionVendedor*V.CotizacionDivisa)*V.Cantidad)/(") + precioCD
            + QStringLiteral("*V.Cantidad))*100 AS ComisionPorcTot"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"),
    }, condLineas);
    // clang-format on
    l.Sql.Linea(QStringLiteral("AND (V.Rubro IN(") + ListaIn(p.Rubros) + QStringLiteral("))"));
    // The filter inside cond looks at the vouchers, so the lines need their own under V. It adds
    // conditions and therefore goes before the ORDER BY.
    AgregarFiltroUsuario(l.Sql, kFiltroRenglones, QStringLiteral("V."));
    // Id_Venta settles the order of lines that share a line number.
    l.Sql.Linea(QStringLiteral("ORDER BY V.Id_Comprobante, V.NroDeRenglon, V.Id_Venta"));
    l.CampoEnlace = QStringLiteral("Id_Comprobante");
    l.CampoPadre = QStringLiteral("Id_Comprobante");
    l.Columnas = {
        ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 60),
        ColumnaCantidad(QStringLiteral("Cantidad"), QStringLiteral("Cantidad")),
        ColumnaPrecio(QStringLiteral("PrecioUniCD"), QStringLiteral("Precio Uni.")),
        ColumnaPrecio(QStringLiteral("ImporteTotalCD"), QStringLiteral("Precio Tot"), 20),
        ColumnaImporte(QStringLiteral("ComisionTotal"), QStringLiteral("Comisión"), 18),
        ColumnaImporte(QStringLiteral("ComisionPorcTot"), QStringLiteral("% Comisión"), 14),
        ColumnaTexto(QStringLiteral("DivisaSimbolo"), QStringLiteral("Div"), 8),
        ColumnaRubro(),
    };
    d.Niveles = { c, l };
    // The vouchers, level 0, hold the columns marked for totals, SubTotal and
    // ImporteComisionVendedor; the line columns are not marked.
    d.NivelTotales = 0;
    d.TitulosEnPagina = true;
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    // Puts the company's name after its code in the CodigoEmpresa column. Other cells, those of
    // the lines included, get no replacement text from CodigoYNombre.
    d.TextoCelda = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) {
        return CodigoYNombre(t, f, c, QStringLiteral("CodigoEmpresa"),
            QStringLiteral("CodigoEmpresa"), QStringLiteral("NombreEmpresa"));
    };
    // Vouchers' and lines' amounts and commissions.
    TResumenGrilla r;
    r.Columnas = { QString(), QStringLiteral("Importe"), QStringLiteral("Comisión") };
    r.Anchos = { 40, 26, 26 };
    // Must match the number of rows that Celdas returns, just as each row needs one cell per entry
    // in Columnas.
    r.Filas = 2;
    r.Celdas = [](const TReporteGrilla &g, const std::vector<int> &filas) {
        TImporte sub, com, det, detCom;
        const TTablaGrilla &cs = g.Tabla(0), &ls = g.Tabla(1);
        // filas are rows of the voucher table, and the lines are reached through their voucher.
        // The first pair of sums uses the amounts stored in the voucher and the second those
        // computed per line, so the two rows differ when categories were left out.
        for (int f : filas) {
            sub += cs.Importe(f, QStringLiteral("SubTotal"));
            com += cs.Importe(f, QStringLiteral("ImporteComisionVendedor"));
            for (int h : g.Hijos(1, f)) {
                det += ls.Importe(h, QStringLiteral("ImporteTotalCD"));
                detCom += ls.Importe(h, QStringLiteral("ComisionTotal"));
            }
        }
        const QString m = GetMascaraImporte();
        return std::vector<QStringList> {
            { QStringLiteral("Comprobantes"), FormatearNumero(m, sub), FormatearNumero(m, com) },
            { QStringLiteral("Detalles"), FormatearNumero(m, det), FormatearNumero(m, detCom) },
        };
    };
    d.Resumen = r;
    QString parte;
    if (p.E.IdEmpresa != 0)
        parte = QStringLiteral(" de la Empresa (") + p.E.Codigo.trimmed() + QStringLiteral(") ")
            + p.E.Nombre.trimmed();
    d.Titulo = QStringLiteral("Reporte - Movimentos con Comisiones del Vendedor (")
        + p.V.Codigo.trimmed() + QStringLiteral(")  entre el ") + FechaTitulo(p.FDesde)
        + QStringLiteral(" y ") + FechaTitulo(p.FHasta) + parte;
    d.TituloEtiqueta = QStringLiteral("Movimentos con Comisiones del Vendedor (")
        + p.V.Codigo.trimmed() + QStringLiteral(")") + EntreFechas(p) + parte;
    return d;
}

void ImprimirMovimientosPorEmpresas()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    // The number after each step says where cancelling it leads: -1 on the dates gives up the
    // report, 0 on the categories returns to the dates.
    const bool seguir = PedirPasos({
        { [&] {
             return dlg.RangoFechas(QStringLiteral("Movimientos entre Fechas"), p.FDesde, p.FHasta);
         },
            -1 },
        { [&] {
             // This step can run again after going back to the dates, so it drops the earlier
             // choice first.
             p.Rubros.clear();
             p.RubrosTexto.clear();
             return dlg.Rubros(p.Rubros, p.RubrosTexto);
         },
            0 },
    });
    if (!seguir)
        return;
    // From here on, cancelling a dialog does not stop the report; it clears that filter. The
    // seller's dialog opens only after a yes to the question.
    if (MsjPreguntaPorVendedor()
        && !dlg.CodigoEmpresa(QStringLiteral("Vendedor"), p.V, ClasesEmpresa(QStringLiteral("V"))))
        p.V = TREmpresa();
    if (!dlg.Zona(p.IdZona))
        p.IdZona = 0;
    if (!dlg.CategoriaEmpresa(QStringLiteral("Seleccione una Categoria de Empresa"), p.IdCatEmp))
        p.IdCatEmp = 0;
    // Looked up once here, because the description that prints it in the title is built anew for
    // each currency.
    p.CatEmp = p.IdCatEmp != 0 ? GetNombreCategoriaEmpresa(p.IdCatEmp) : QString();
    // The callback holds p by reference, so it must not be kept beyond this function.
    MostrarPorDivisa(DivisasMovimientosPorEmpresas(p),
        [&p](const QString &divisa) { return DescripcionMovimientosPorEmpresas(p, divisa); });
}

void ImprimirMovimientosConComisiones()
{
    TParamMovimientos p;
    auto &dlg = DialogosReportes();
    // Cancelling any of these three ends the report at once, with no step back. The seller comes
    // first and cannot be skipped, since the conditions always use it.
    if (!dlg.CodigoEmpresa(QStringLiteral("Vendedor"), p.V, ClasesEmpresa(QStringLiteral("V")))
        || !dlg.RangoFechas(QStringLiteral("Movimientos entre Fechas"), p.FDesde, p.FHasta)
        || !dlg.Rubros(p.Rubros, p.RubrosTexto))
        return;
    // The company is optional: a no to the question or a cancelled dialog leaves p.E empty, and
    // the report covers every company.
    if (MsjPreguntaPorEmpresa()
        && !dlg.CodigoEmpresa(QStringLiteral("Empresa"), p.E, SetOfClasesEmpresas()))
        p.E = TREmpresa();
    MostrarPorDivisa(DivisasMovimientosConComisiones(p),
        [&p](const QString &divisa) { return DescripcionMovimientosConComisiones(p, divisa); });
}
