/*
 * Prints five voucher listings: invoiced totals with their cost, unpaid vouchers by due date,
 * vouchers that contain an article, and paid sales vouchers with or without a choice of seller.
 * Each one asks its dialogs first and leaves at a cancel, then builds the SQL with bound values,
 * adds the user's filter and hands a description to the report frame. The cost listing first fills
 * a temporary table and reports from it; the others query the vouchers directly. The two paid
 * listings differ in conditions, order and titles and share the rest.
 */
#include "reports/analisis/listadoscomprobantes.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/expresionessql.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "reports/analisis/comunanalisis.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"

namespace {

constexpr TFiltroSistema kEntidadSucursalVivos = 99; // entity, branch, annulled and deleted out
constexpr TFiltroSistema kEntidadNoBorrados = 33;
// These two are values of F.Estado, bound as :estado by the listings of paid and unpaid vouchers.
constexpr int kPago = 1;
constexpr int kImpago = 2;
// Without this permission the cost listing gets no margin line in its summary.
constexpr int kPermisoCostos = 17;

// The number is padded with zeros so that it sorts by value even as text: 9 and 10 become 00000009
// and 00000010, where the bare texts would put 10 first.
const QString kOrdenNumero
    = QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, LPAD(F.NROCOMPROBANTE,8,'0')");

// The alias must bring its own dot. With "F." the expression reads F.NroPtoVta and
// F.NroComprobante, and point of sale 3 with number 1234 gives 3-00001234.
QString legal(const QString &alias)
{
    return QStringLiteral("CONCAT(%1NroPtoVta,'-',LPAD(%1NroComprobante,8,'0'))").arg(alias);
}

// Takes and returns the column by value, so that a column can be marked as cost in the middle of a
// column list.
TColumnaGrilla costo(TColumnaGrilla c)
{
    c.Costo = true;
    return c;
}

// The title is also the file name, while the label may differ. A listing that wants other count
// texts must set them after this call, as the cost listing does.
void titulos(TDescripcionGrilla &d, const QString &titulo, const QString &etiqueta)
{
    d.Titulo = titulo;
    d.TituloEtiqueta = etiqueta;
    d.NombreArchivo = titulo;
    d.TituloConteoPagina = QStringLiteral("Cantidad de Comprobantes por Página :");
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
}

// The voucher's abbreviated type and its legal number, as the listings select them.
TSqlGrilla &tipoYNumeroLegal(TSqlGrilla &s)
{
    // clang-format off
    return s.Linea(QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante) AS TipoComprobanteStr,"))
        .Linea(QStringLiteral("       ") + legal(QStringLiteral("F.")) + QStringLiteral(" AS NroComprobanteLegal,"));
    // clang-format on
}

// The columns that open the voucher listings (dates, voucher and company), then `resto`.
std::vector<TColumnaGrilla> columnasComprobante(std::initializer_list<TColumnaGrilla> resto)
{
    // A query that uses these columns has to select all six fields under these names, Vence and
    // TipoComprobanteStr included.
    std::vector<TColumnaGrilla> c = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 13),
        ColumnaFecha(QStringLiteral("Vence"), QStringLiteral("Vence"), 13),
        ColumnaTexto(QStringLiteral("TipoComprobanteStr"), QStringLiteral("Tipo"), 10),
        ColumnaTexto(QStringLiteral("NroComprobanteLegal"), QStringLiteral("Numero"), 20),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QString(), 12),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 40),
    };
    c.insert(c.end(), resto);
    return c;
}

// A landscape listing of one level.
TDescripcionGrilla apaisado(
    TNivelGrilla n, const QString &titulo, const QString &etiqueta, const QString &formulario)
{
    // The level is taken by value and moved in, so callers can give theirs away once the SQL and
    // the columns are complete.
    TDescripcionGrilla d;
    titulos(d, titulo, etiqueta);
    d.Apaisado = true;
    d.AntesDeAbrir = VolcadoSql(formulario);
    d.Niveles = { std::move(n) };
    return d;
}

} // namespace

void ImprimirFacturadoConCosto()
{
    TDateTime desde = 0, hasta = 0;
    // The range is asked before the work table is touched, so a cancel leaves the database as it
    // was.
    if (!DialogosReportes().RangoFechas(QStringLiteral("Facturado entre Fechas"), desde, hasta))
        return;
    // One row per sales line of the period, its amount in the local currency with its discounts
    // and its cost from the article's purchases (the last one up to its date, else the first
    // after it). A work table of the connection: two workstations never see each other's rows.
    EjecutarSqlGrilla(
        TSqlGrilla().Linea(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Ventas_Tmp")));
    // The drop above removes the table that an earlier run on this connection left behind; without
    // it the CREATE would fail on the existing name. Price and cost are both multiplied by the
    // quantity here, so the listing only has to add them up.
    TSqlGrilla crear;
    // clang-format off
    crear.Linea(QStringLiteral("CREATE TEMPORARY TABLE Ventas_Tmp AS"))
        .Linea(QStringLiteral("SELECT V.Fecha, V.CodigoEmpresa AS CodEmp, V.NombreEmpresa, V.Id_Comprobante,"))
        .Linea(QStringLiteral("       GetNombreAbrevComprobante(V.TipoComprobante) AS TComp,"))
        .Linea(QStringLiteral("       ") + legal(QStringLiteral("V.")) + QStringLiteral(" AS NroFact,"))
        .Linea(QStringLiteral("       ") + SqlDescuentosVenta(QStringLiteral("V.Precio * V.CotizacionDivisa")) + QStringLiteral(" * V.Cantidad AS PrecioX,"))
        .Linea(QStringLiteral("       CAST(GetUltimoCostoArticulo(V.CodigoArticulo, V.Fecha) AS DECIMAL(20,9)) * V.Cantidad AS CostoX"))
        .Linea(QStringLiteral("FROM Ventas AS V"))
        .Linea(QStringLiteral("WHERE EsComprobanteDeVenta(V.TipoComprobante)"))
        .Linea(QStringLiteral("  AND (V.Fecha >= :desde) AND (V.Fecha <= :hasta)"));
    // clang-format on
    ValoresDesdeHasta(crear, desde, hasta);
    // This query reads Ventas as V, so the filter takes that alias and not the F of the other
    // listings.
    AgregarFiltroUsuario(crear, kEntidadSucursalVivos, QStringLiteral("V"));
    // Must run before the report opens, since the listing below reads nothing but this table.
    EjecutarSqlGrilla(crear);

    TDescripcionGrilla d;
    titulos(d,
        QStringLiteral("Reporte - Totales Facturados con Costos entre el ") + FechaTitulo(desde)
            + QStringLiteral(" y ") + FechaTitulo(hasta),
        QStringLiteral("Totales Facturados con Costos entre el ") + FechaTitulo(desde)
            + QStringLiteral(" y ") + FechaTitulo(hasta));
    // The texts set by titulos are changed here for this listing: no count title on the page, and
    // its own wording at the end.
    d.TituloConteoPagina.clear();
    d.TituloConteoFinal = QStringLiteral("Cantidad de comprobantes : ");
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptComprobantesFacturadoConCosto"));
    // The sales lines are folded into one row per voucher. Lines that add up to 200 with a cost of
    // 150 give a difference of 50 and 25 percent; a voucher whose amount sums to 0 gets NULL,
    // which avoids the division by zero.
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT Id_Comprobante, Fecha, TComp, NroFact, CodEmp, NombreEmpresa,"))
        .Linea(QStringLiteral("       CONCAT(TComp, ' ', NroFact) AS TipoNro,"))
        .Linea(QStringLiteral("       SUM(PrecioX) AS Total, SUM(CostoX) AS TotalCosto,"))
        .Linea(QStringLiteral("       SUM(PrecioX) - SUM(CostoX) AS TotalDiferencia,"))
        .Linea(QStringLiteral("       IF(SUM(PrecioX) = 0, NULL, (SUM(PrecioX) - SUM(CostoX)) / SUM(PrecioX) * 100) AS DiferenciaPorc"))
        .Linea(QStringLiteral("FROM Ventas_Tmp"))
        .Linea(QStringLiteral("GROUP BY Id_Comprobante"))
        .Linea(QStringLiteral("ORDER BY Fecha, TComp, NroFact"));
    // clang-format on
    TColumnaGrilla porc
        = costo(ColumnaImporte(QStringLiteral("DiferenciaPorc"), QStringLiteral("% Dif."), 14));
    // The percentage carries no total flag, because adding up percentages would mean nothing; the
    // summary line below works out the overall one.
    porc.Mascara = QStringLiteral("0.00");
    // The order of the summed columns matters: Total, TotalCosto and TotalDiferencia become totals
    // 0, 1 and 2, and the summary line reads 0 and 2 by position.
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 14),
        ColumnaTexto(QStringLiteral("TipoNro"), QStringLiteral("Tipo y Nro."), 30),
        ColumnaTexto(QStringLiteral("CodEmp"), QStringLiteral("Cod.Emp."), 14),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 40),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 20, true),
        costo(
            ColumnaImporte(QStringLiteral("TotalCosto"), QStringLiteral("Total Costo"), 20, true)),
        costo(ColumnaImporte(
            QStringLiteral("TotalDiferencia"), QStringLiteral("Diferencia"), 20, true)),
        porc,
    };
    d.Niveles = { n };
    MostrarReporteAjustado(std::move(d), [](TReporteGrilla &r) {
        // The margin next to the total would give the cost away, so the line is added only for
        // users who may see costs.
        if (!TienePermiso(kPermisoCostos, false))
            return;
        // The margin over the whole listing: 0 when the totals sum to 0.
        AgregarLineaResumen(r, QStringLiteral("% Dif. :"), [&r] {
            // With fewer than three totals the difference has no position 2 to read, so the line
            // stays blank.
            if (r.TotalesFinales.size() < 3)
                return QString();
            // The margin comes from the sums and is not an average of the rows: totals of 1000
            // with a difference of 250 give 25.00, whatever each voucher's own percentage is.
            return FormatearNumero(QStringLiteral("0.00"),
                importes::DividirSeguro(r.TotalesFinales[2] * 100, r.TotalesFinales[0]));
        });
    });
}

void ImprimirVencimientos()
{
    QString tipos, tituloTipos, ptosVta;
    TDateTime desde = 0, hasta = 0;
    TFiltroRptComprobantes filtro;
    if (!DialogosAnalisis().MovimientosAIncluir(tipos, tituloTipos, ptosVta))
        return;
    if (!DialogosReportes().RangoFechas(
            QStringLiteral("Comprobantes a Vencer Entre Fechas"), desde, hasta))
        return;
    if (!DialogosReportes().FiltroComprobantes(filtro))
        return;
    // The list goes into the SQL as text, since a single bound value cannot stand for the several
    // items of an IN, so it is first reduced to whole numbers.
    tipos = ListaEnteros(tipos);
    // With no number left, the IN would be empty and the query invalid, so nothing is printed.
    if (tipos.isEmpty())
        return;

    // The due date must lie in the range and not be 0, the value of a voucher without one.
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.Vence,"));
    // The helper returns the same query and its last line ends in a comma, so more fields must
    // follow it. NULLIF turns blank parts into NULL and CONCAT_WS skips them: a street and a
    // province without a town are joined by a single dash. The LEFT JOIN keeps vouchers whose
    // company has no row in Empresas; their address and contact are left empty.
    tipoYNumeroLegal(n.Sql)
        .Linea(QStringLiteral("       F.CodigoEmpresa, F.NombreEmpresa,"))
        .Linea(QStringLiteral("       CONCAT_WS(' - ', NULLIF(TRIM(E.Direccion), ''), NULLIF(TRIM(E.Localidad), ''),"))
        .Linea(QStringLiteral("                 NULLIF(TRIM(kztables.GetNombreProvincia(E.CodigoProvincia)), '')) AS Domicilio,"))
        .Linea(QStringLiteral("       CONCAT_WS(' / ', NULLIF(TRIM(E.Telefono), ''), NULLIF(TRIM(E.Contacto), '')) AS TelefonoContacto,"))
        .Linea(QStringLiteral("       F.Total, F.Saldo, F.Estado, GetNombreEstado(F.Estado) AS EstadoStr"))
        .Linea(QStringLiteral("FROM FACTURAS AS F"))
        .Linea(QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = F.Id_Empresa"))
        .Linea(QStringLiteral("WHERE (F.Vence >= :desde) AND (F.Vence <= :hasta) AND F.Vence<>0"))
        .Linea(QStringLiteral("AND (F.Estado=:estado)"))
        .Linea(QStringLiteral("AND (F.TipoComprobante IN (") + tipos + QStringLiteral("))"));
    // clang-format on
    ValoresDesdeHasta(n.Sql, desde, hasta);
    // Only vouchers in the unpaid state are listed, whatever the search options say.
    n.Sql.Valor(QStringLiteral("estado"), kImpago);
    // The search options and the user's filter extend the WHERE above, so both have to be added
    // before the ORDER BY line.
    AgregarCondicionesFiltro(n.Sql, filtro, true);
    AgregarFiltroUsuario(n.Sql, kEntidadSucursalVivos, QStringLiteral("F"));
    n.Sql.Linea(kOrdenNumero);
    n.Columnas = columnasComprobante({
        ColumnaTexto(QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 50),
        ColumnaTexto(QStringLiteral("TelefonoContacto"), QStringLiteral("Teléfono / Contacto"), 35),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 18, true),
        ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 18, true),
        AlineadaADerecha(ColumnaTexto(QStringLiteral("Estado"), QStringLiteral("Estado"), 8)),
    });
    // Worked out once because the title and the label both end with it.
    const QString sufijos = SufijosFiltro(filtro);
    MostrarReporteGrilla(apaisado(std::move(n),
        QStringLiteral("Reporte Vencimientos de Comprobantes Grupo ") + tituloTipos
            + QStringLiteral(" Impagos s Vencer") + sufijos,
        QStringLiteral("Comprobantes Grupo ") + tituloTipos + QStringLiteral(" Impagos a Vencer")
            + sufijos,
        QStringLiteral("FrmComprobantesRptVencimientos")));
}

void ImprimirComprobantesConArticulo()
{
    QString rubros, textoRubros;
    TRArticulo articulo;
    TDateTime desde = 0, hasta = 0;
    TFiltroRptComprobantes filtro;
    if (!DialogosAnalisis().Rubros(rubros, textoRubros))
        return;
    // The categories are reduced to whole numbers before they reach the article browser. An OK
    // without an article, id 0, ends the listing like a cancel.
    if (!DialogosAnalisis().Articulo(ListaEnteros(rubros), articulo) || articulo.IdArticulo == 0)
        return;
    if (!DialogosReportes().RangoFechas(QStringLiteral("Comprobantes entre Fechas"), desde, hasta))
        return;
    if (!DialogosReportes().FiltroComprobantes(filtro))
        return;

    // The join gives one row per matching sales line, so a voucher with the article on two lines
    // takes two rows. The four kinds of voucher stand inside one pair of parentheses; without it
    // the OR would let rows escape the date, article and filter conditions joined with AND.
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT F.Id_Comprobante, V.Id_Venta,"));
    tipoYNumeroLegal(n.Sql)
        .Linea(QStringLiteral("       F.Fecha, F.Vence, F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit,"))
        .Linea(QStringLiteral("       F.SubTotal, F.IVA, F.IVARNI, F.Total, F.Saldo, GetNombreEstado(F.Estado) AS EstadoStr"))
        .Linea(QStringLiteral("FROM FACTURAS AS F"))
        .Linea(QStringLiteral("JOIN VENTAS AS V ON V.Id_Comprobante = F.Id_Comprobante"))
        .Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"))
        .Linea(QStringLiteral("AND (V.Id_Articulo = :idart)"))
        .Linea(QStringLiteral("AND (EsComprobanteDeCompra(F.TipoComprobante) OR EsComprobanteDeVenta(F.TipoComprobante)"))
        .Linea(QStringLiteral("     OR EsComprobanteDePresupuesto(F.TipoComprobante) OR EsComprobanteDeRemitos(F.TipoComprobante))"));
    // clang-format on
    ValoresDesdeHasta(n.Sql, desde, hasta);
    n.Sql.Valor(QStringLiteral("idart"), articulo.IdArticulo);
    AgregarCondicionesFiltro(n.Sql, filtro, true);
    // This listing passes a different filter from the rest, which use the one that also covers the
    // branch and annulled vouchers.
    AgregarFiltroUsuario(n.Sql, kEntidadNoBorrados, QStringLiteral("F"));
    // The sales line's id settles the order between rows of the same voucher, which are equal in
    // all the other sort fields.
    n.Sql.Linea(kOrdenNumero + QStringLiteral(", V.Id_Venta"));
    n.Columnas = columnasComprobante({
        ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("C.U.I.T."), 20),
        ColumnaImporte(QStringLiteral("SubTotal"), QStringLiteral("SubTotal"), 18, true),
        ColumnaImporte(QStringLiteral("IVA"), QStringLiteral("IVA"), 16, true),
        ColumnaImporte(QStringLiteral("IVARNI"), QStringLiteral("IVA RNI"), 16, true),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 18, true),
        ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 18, true),
        ColumnaTexto(QStringLiteral("EstadoStr"), QStringLiteral("Estado"), 16),
    });
    // The same text serves as title, label and, through apaisado, file name.
    const QString titulo = QStringLiteral("Reporte Comprobantes con Artículo (")
        + articulo.Codigo.trimmed() + u')' + SufijosFiltro(filtro);
    MostrarReporteGrilla(apaisado(
        std::move(n), titulo, titulo, QStringLiteral("FrmComprobantesRptComprobantesConArticulo")));
}

namespace {

// The paid sales vouchers' listing over the conditions after its WHERE line.
TDescripcionGrilla descripcionPagos(const TSqlGrilla &condiciones, const QString &orden,
    const QString &titulo, const QString &etiqueta)
{
    // The conditions passed in must begin with their WHERE line, because the query built here
    // stops at its FROM.
    TNivelGrilla n;
    // clang-format off
    n.Sql.Linea(QStringLiteral("SELECT F.Id_Comprobante, F.Fecha,"));
    // DifDias counts from the due date to the payment: due on the 10th and paid on the 15th gives
    // 5, paid on the 8th gives -2. The commission is converted with the voucher's rate and the
    // value of the seller's currency, so it may be in another currency than the total beside it.
    tipoYNumeroLegal(n.Sql)
        .Linea(QStringLiteral("       F.CodigoEmpresa, F.NombreEmpresa, F.Total, F.Divisa,"))
        .Linea(QStringLiteral("       GetNombreAbrDivisa(F.Divisa) AS DivisaAbr,"))
        .Linea(QStringLiteral("       CONCAT(IFNULL(TRIM(F.CodigoVendedor), ''), ' ', IFNULL(GetNombreEmpresaXId(F.Id_Vendedor), '')) AS Vendedor,"))
        .Linea(QStringLiteral("       F.PorcComisionVendedor,"))
        .Linea(QStringLiteral("       PasarADivisaXCotizaciones(F.ImporteComisionVendedor, F.CotizacionDivisa,"))
        .Linea(QStringLiteral("                                 GetValorDivisa(GetDivisaEmpresa(F.Id_Vendedor))) AS ImporteComisionVendedor,"))
        .Linea(QStringLiteral("       F.Vence, F.FechaPago, DATEDIFF(F.FechaPago, F.Vence) AS DifDias"))
        .Linea(QStringLiteral("FROM FACTURAS AS F"));
    // clang-format on
    n.Sql.Lineas += condiciones.Lineas;
    // Lines and values have to travel together: the conditions carry named parameters whose values
    // are in this second list.
    n.Sql.Valores += condiciones.Valores;
    // The order comes from the caller and must be the last line, after the conditions.
    n.Sql.Linea(orden);
    // Left without the total flag, unlike the commission amount, since percentages of different
    // vouchers do not add up.
    TColumnaGrilla porc
        = ColumnaImporte(QStringLiteral("PorcComisionVendedor"), QStringLiteral("% Comi"), 12);
    n.Columnas = {
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Emitido"), 13),
        ColumnaTexto(QStringLiteral("TipoComprobanteStr"), QStringLiteral("Tipo"), 10),
        ColumnaTexto(QStringLiteral("NroComprobanteLegal"), QStringLiteral("Numero"), 20),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Cod.Empresa"), 14),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 40),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 22, true),
        ColumnaTexto(QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), 35),
        porc,
        ColumnaImporte(
            QStringLiteral("ImporteComisionVendedor"), QStringLiteral("Comisión"), 18, true),
        ColumnaFecha(QStringLiteral("Vence"), QStringLiteral("Vence"), 13),
        ColumnaFecha(QStringLiteral("FechaPago"), QStringLiteral("Pagado"), 13),
        AlineadaADerecha(ColumnaTexto(QStringLiteral("DifDias"), QStringLiteral("Dif. Días"), 12)),
    };
    TDescripcionGrilla d = apaisado(
        std::move(n), titulo, etiqueta, QStringLiteral("FrmComprobantesRptComprobantesPagos"));
    // Each row's total with the abbreviation of its own currency.
    d.TextoCelda
        = [](const TTablaGrilla &t, int fila, const TColumnaGrilla &c) -> std::optional<QString> {
        // Answers for the Total column only; any other cell gets no text from here.
        if (c.Campo != QLatin1String("Total"))
            return std::nullopt;
        // DivisaAbr is selected for this text alone and has no column of its own. The abbreviation
        // is trimmed so that exactly one blank separates it from the amount.
        return t.Texto(fila, QStringLiteral("DivisaAbr")).trimmed() + u' '
            + FormatearNumero(GetMascaraImporte(), t.Importe(fila, QStringLiteral("Total")));
    };
    return d;
}

// Shared by the range dialogs of both paid listings.
const QString kTituloPagosRango = QStringLiteral("Comprobantes de Venta Pagos Entre Fechas");

} // namespace

void ImprimirComprobantesPagos()
{
    TDateTime desde = 0, hasta = 0;
    TFiltroRptComprobantes filtro;
    if (!DialogosReportes().RangoFechas(kTituloPagosRango, desde, hasta))
        return;
    if (!DialogosReportes().FiltroComprobantes(filtro))
        return;
    TSqlGrilla c;
    // Selects by the date of payment, not of issue. Vouchers without a due date are left out, as
    // the days of difference are counted from it.
    c.Linea(QStringLiteral("WHERE (F.FechaPago >= :desde) AND (F.FechaPago <= :hasta) AND "
                           "F.Vence<>0"))
        .Linea(
            QStringLiteral("AND (F.Estado=:estado) AND (EsComprobanteDeVenta(F.TipoComprobante))"));
    ValoresDesdeHasta(c, desde, hasta);
    c.Valor(QStringLiteral("estado"), kPago);
    // The conditions are completed here, before descripcionPagos adds the ORDER BY behind them.
    AgregarCondicionesFiltro(c, filtro, true);
    AgregarFiltroUsuario(c, kEntidadSucursalVivos, QStringLiteral("F"));
    const QString titulo
        = QStringLiteral("Reporte Comprobantes de Ventas Pagos ") + SufijosFiltro(filtro);
    // Sorted by payment date and then by point of sale, with the number padded so that it sorts by
    // value.
    MostrarReporteGrilla(descripcionPagos(c,
        QStringLiteral(
            "ORDER BY F.FechaPago,F.NroPtoVta,F.TipoComprobante,LPAD(F.NROCOMPROBANTE,8,'0')"),
        titulo, titulo));
}

void ImprimirComprobantesPagosPorVendedor()
{
    TDateTime desde = 0, hasta = 0;
    if (!DialogosReportes().RangoFechas(kTituloPagosRango, desde, hasta))
        return;
    TSqlGrilla c;
    c.Linea(QStringLiteral("WHERE (F.FechaPago >= :desde) AND (F.FechaPago <= :hasta) AND (F.Vence "
                           "<> 0)"))
        .Linea(QStringLiteral(
            "AND (F.Estado = :estado) AND (EsComprobanteDeVenta(F.TipoComprobante))"));
    ValoresDesdeHasta(c, desde, hasta);
    c.Valor(QStringLiteral("estado"), kPago);
    // The title and the label are kept apart and grow in step: each addition below goes to both.
    QString titulo = QStringLiteral("Reporte Comprobantes de Venta Pagos");
    QString etiqueta = QStringLiteral("Reporte Comprobantes de Venta Pagos ");
    // The question is asked only where the setting is on; with the setting off, or after a no, a
    // single seller is asked for instead.
    if (LeerIniFlag(IniSeccion, QStringLiteral("UsaVendedoresPorCategoria"))
        && MsjConfirmacion(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        quint16 categoria = 0;
        // A cancel here ends the listing; it does not fall back to the choice of one seller.
        if (!DialogosReportes().CategoriaEmpresa(
                QStringLiteral("Seleccione una Categoria de Vendedor"), categoria))
            return;
        c.Linea(QStringLiteral("AND (GetIdCategoriaEmpresa(F.Id_Vendedor) = :categoria)"))
            .Valor(QStringLiteral("categoria"), qint64(categoria));
    } else {
        TREmpresa vendedor;
        // The search is limited to companies of class V, and an OK without a company, id 0, counts
        // as a cancel. The listing therefore never runs over all sellers by accident.
        if (!DialogosReportes().CodigoEmpresa(
                QStringLiteral("Buscar Vendedor"), vendedor, ClasesEmpresa(QStringLiteral("V")))
            || vendedor.IdEmpresa == 0)
            return;
        c.Linea(QStringLiteral("AND(F.Id_Vendedor = :vendedor)"))
            .Valor(QStringLiteral("vendedor"), qint64(vendedor.IdEmpresa));
        const QString parte = QStringLiteral(" del Vendedor (") + vendedor.Codigo.trimmed()
            + QStringLiteral(") ") + vendedor.Nombre.trimmed();
        titulo += parte;
        etiqueta += parte;
    }
    // Added after the choice, so that it applies to the category and to the single seller alike.
    AgregarFiltroUsuario(c, kEntidadSucursalVivos, QStringLiteral("F"));
    // The period goes last, after the seller's name if there is one.
    const QString periodo = QStringLiteral(" del ") + FechaTitulo(desde) + QStringLiteral(" al ")
        + FechaTitulo(hasta);
    MostrarReporteGrilla(descripcionPagos(c,
        QStringLiteral("ORDER BY F.FechaPago, F.TipoComprobante, F.NroComprobante"),
        titulo + periodo, etiqueta + periodo));
}
