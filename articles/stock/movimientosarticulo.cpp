/*
 * Builds the movement list of an article for a period in a temporary table and returns its totals.
 * ConstruirMovimientosArticulo fills the table from the voucher lines in date order, works out the
 * opening stock, then walks the rows to carry the balance and add up quantities and amounts, and
 * finally writes the balances back. The rows are left in the table for the caller, and the
 * averages are derived from the returned totals. Without a company the list shows what moved the
 * stock; with one it shows that company's lines and a balance that starts at zero. A separate
 * routine creates the initial reasons for manual stock movements.
 */
#include "articles/stock/movimientosarticulo.h"

#include "articles/busquedasarticulos.h"
#include "articles/stock/stock.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "session/permisos.h"

namespace {

constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;
const QString kTmp = TablaMovimientosArticulo;

// "IN (1,2)" or, for an empty set, a condition that is never true.
QString enConjunto(const QString &columna, const SetOfByte &tipos)
{
    // The empty case needs its own text because IN () is a syntax error in MySQL. The list is made
    // of numbers, so it goes into the statement without parameters.
    const QString lista = ConjuntoATexto(tipos);
    if (lista.isEmpty())
        return QStringLiteral("FALSE");
    return columna + QStringLiteral(" IN (") + lista + QLatin1Char(')');
}

void crearTabla()
{
    // The table has one fixed name, so each new list replaces the previous one on the same
    // connection.
    ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTmp })->execSql();
    ConsultaDtMod(
        { QStringLiteral("CREATE TEMPORARY TABLE ") + kTmp + QStringLiteral(" ("),
            QStringLiteral("  Idtmp BIGINT NOT NULL PRIMARY KEY, Fecha DATE,"),
            QStringLiteral("  Ingreso DECIMAL(20,9), Egreso DECIMAL(20,9), Saldo DECIMAL(20,2),"),
            QStringLiteral("  PCosto DECIMAL(20,9), Precio DECIMAL(20,9), PrecioSD DECIMAL(20,9),"),
            QStringLiteral("  Divisa VARCHAR(10), CotizacionDivisa DECIMAL(20,9),"),
            QStringLiteral("  CodEmpresa CHAR(10), TipoComprobanteSTR VARCHAR(20),"),
            QStringLiteral("  NroComprobanteLegal VARCHAR(30), Id_Comprobante BIGINT,"),
            QStringLiteral("  TipoComprobante TINYINT UNSIGNED, NroPtoVta VARCHAR(4),"),
            QStringLiteral("  NroComprobante CHAR(20), DescripcionArticulo VARCHAR(120),"),
            QStringLiteral("  Cantidad DECIMAL(20,9), Descuento DECIMAL(20,9),"),
            QStringLiteral("  PrecioCosto DECIMAL(20,9), AfectoStock BOOL,"),
            QStringLiteral("  Orden BIGINT NOT NULL AUTO_INCREMENT, KEY (Orden))") })
        ->execSql();
}

// The stock the period starts from: today's stock less what the lines that move stock changed
// from the first day of the period on. Movements without a voucher line (a manual change of the
// stock) count before the period, so that a period ending today ends on today's stock.
TImporte stockAntesDelPeriodo(const TFiltroMovimientosArticulo &filtro, const SetOfByte &ingreso,
    const SetOfByte &egreso, const QString &filtroUsuario)
{
    // The type sets decide the direction and ABS drops the sign of the quantity, so a line counts
    // the same however its sign was stored. IFNULL covers a period without lines, where SUM gives
    // NULL.
    QStringList sql {
        QStringLiteral("SELECT IFNULL(SUM(IF(")
            + enConjunto(QStringLiteral("V.TipoComprobante"), ingreso)
            + QStringLiteral(", ABS(V.Cantidad), 0) - IF(")
            + enConjunto(QStringLiteral("V.TipoComprobante"), egreso)
            + QStringLiteral(", ABS(V.Cantidad), 0)), 0) AS Result"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral(
            "WHERE (V.Id_Articulo = :articulo) AND (V.Fecha >= :desde) AND V.AfectoStock"),
    };
    if (!filtroUsuario.isEmpty())
        sql << QStringLiteral("  AND ") + filtroUsuario;
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("articulo")).setAsInteger(filtro.IdArticulo);
    // There is no upper limit on purpose of the arithmetic: going back from today's stock has to
    // undo the lines after the period too.
    q->paramByName(QStringLiteral("desde")).setAsDate(filtro.Desde);
    q->open();
    const TImporte desdeElPeriodo = ImporteCampo(*q, QStringLiteral("Result"), kModo);
    // With 10 in stock today, and 5 in and 3 out since the first day, the period started from 10 -
    // (5 - 3) = 8. A stock text that cannot be parsed counts as zero.
    return TImporte::Parse(GetStockGral(filtro.IdArticulo)).value_or(TImporte()) - desdeElPeriodo;
}

} // namespace

TImporte TTotalesMovimientos::CostoPromedio() const
{
    // Costo is already a sum of price times quantity, so this is a weighted average: 10 units at 2
    // and 30 at 4 give 140 / 40 = 3.5. Without incoming units the result is zero instead of a
    // division by zero.
    return CantIngresos.EsCero() ? TImporte() : Costo.Entre(CantIngresos, kModo);
}

TImporte TTotalesMovimientos::PrecioPromedio() const
{
    return CantEgresos.EsCero() ? TImporte() : Precio.Entre(CantEgresos, kModo);
}

void CrearTiposMovsStockIniciales(qint64 idEntidad, std::optional<bool> incStock)
{
    const std::pair<bool, const char *> iniciales[] = { { true, "Movimiento entre depositos" },
        { false, "Movimiento entre depositos" }, { false, "Mortandad" }, { false, "Destrucción" } };
    for (const auto &[alta, motivo] : iniciales) {
        // Without a value all four reasons are created; true leaves only the first one, false the
        // other three.
        if (incStock && *incStock != alta)
            continue;
        // The insert selects its own values only if no such reason exists, so the routine can be
        // called again without duplicates. A row in state 22 does not count as existing. The
        // null-safe <=> matters for rows whose Estado is NULL: with a plain = the condition would
        // be NULL, the row would be missed and a second one inserted.
        auto q = ConsultaDtMod(
            { QStringLiteral("INSERT INTO Stock_TipoMovimientos(Id_Entidad, IncStock, Motivo)"),
                QStringLiteral("SELECT :e, :alta, :motivo FROM DUAL"),
                QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM Stock_TipoMovimientos"),
                QStringLiteral(
                    "  WHERE (Id_Entidad = :e) AND (IncStock = :alta) AND (Motivo = :motivo)"),
                QStringLiteral("    AND NOT(Estado <=> 22))") });
        q->paramByName(QStringLiteral("e")).setAsInteger(idEntidad);
        q->paramByName(QStringLiteral("alta")).setAsBoolean(alta);
        q->paramByName(QStringLiteral("motivo")).setAsString(QString::fromUtf8(motivo));
        q->execSql();
    }
}

TTotalesMovimientos ConstruirMovimientosArticulo(const TFiltroMovimientosArticulo &filtro)
{
    crearTabla();
    // The same two sets classify the listed lines and those of the opening stock; if they
    // differed, the opening balance would not fit the movements.
    const SetOfByte ingreso = ServiciosComprobantes().TiposIngresoStock();
    const SetOfByte egreso = ServiciosComprobantes().TiposEgresoStock();
    const bool conEmpresa = filtro.IdEmpresa != 0;
    const int tipo = filtro.TipoComprobanteActual;
    // Price after the discounts of the line and of its voucher. LIMIT 1 keeps the subquery to a
    // single value, and the outer IFNULL makes it 0 when there is no row in Facturas.
    const QString precioDesc = QStringLiteral(
        "AplicarDescuentosVenta(V.Precio, IFNULL(V.Descuento, 0), IFNULL((SELECT F.Descuentos "
        "FROM Facturas AS F WHERE F.Id_Comprobante = V.Id_Comprobante LIMIT 1), 0))");
    // By default a line fills either the cost or the sale prices, by the kind of its voucher, and
    // leaves the other NULL.
    QString pCosto = QStringLiteral("IF(EsComprobanteDeCompra(V.TipoComprobante), V.Precio, NULL)");
    QString precio = QStringLiteral("IF(EsComprobanteDeVenta(V.TipoComprobante), ") + precioDesc
        + QStringLiteral(", NULL)");
    QString precioSD
        = QStringLiteral("IF(EsComprobanteDeVenta(V.TipoComprobante), V.Precio, NULL)");
    // For one company, purchase quotes take the line's price as cost whatever the voucher type of
    // the line.
    if (conEmpresa && tipo == TipoCmp::PresupuestoCompra)
        pCosto = QStringLiteral("V.Precio");
    // For orders and quotes the discounted price is likewise taken for each line, and the
    // undiscounted column stays empty.
    if (conEmpresa && (tipo == TipoCmp::NotaPedido || tipo == TipoCmp::Presupuesto)) {
        precio = precioDesc;
        precioSD = QStringLiteral("NULL");
    }
    QStringList sql {
        QStringLiteral("INSERT INTO ") + kTmp
            + QStringLiteral(" (Idtmp, Fecha, Ingreso, Egreso, PCosto, Precio, PrecioSD, Divisa,"),
        QStringLiteral("  CotizacionDivisa, CodEmpresa, TipoComprobanteSTR, NroComprobanteLegal,"),
        QStringLiteral("  Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante,"),
        QStringLiteral("  DescripcionArticulo, Cantidad, Descuento, PrecioCosto, AfectoStock)"),
        QStringLiteral("SELECT V.Id_Venta, V.Fecha,"),
        QStringLiteral("  IF(") + enConjunto(QStringLiteral("V.TipoComprobante"), ingreso)
            + QStringLiteral(", ABS(V.Cantidad), NULL),"),
        QStringLiteral("  IF(") + enConjunto(QStringLiteral("V.TipoComprobante"), egreso)
            + QStringLiteral(", ABS(V.Cantidad), NULL),"),
        QStringLiteral("  ") + pCosto + QLatin1Char(','),
        QStringLiteral("  ") + precio + QLatin1Char(','),
        QStringLiteral("  ") + precioSD + QLatin1Char(','),
        QStringLiteral("  GetNombreAbrDivisa(V.Divisa), V.CotizacionDivisa,"),
        QStringLiteral(
            "  IF(EsComprobanteDeCompra(V.TipoComprobante), V.CodigoProveedor, V.CodigoEmpresa),"),
        QStringLiteral("  GetNombreAbrevComprobante(V.TipoComprobante),"),
        QStringLiteral("  kztables.GetNroComprobanteLegalVur(V.NroPtoVta, V.NroComprobante),"),
        QStringLiteral("  V.Id_Comprobante, V.TipoComprobante, V.NroPtoVta, V.NroComprobante,"),
        QStringLiteral(
            "  V.DescripcionArticulo, V.Cantidad, V.Descuento, V.PrecioCosto, V.AfectoStock"),
        QStringLiteral("FROM Ventas AS V"),
        QStringLiteral("WHERE (V.Id_Articulo = :articulo)"),
        QStringLiteral("  AND (V.Fecha BETWEEN :desde AND :hasta)"),
    };
    // A company's list also keeps lines that did not move stock; the walk below shows them without
    // changing the balance. EsCompra chooses whether the id is compared with the supplier or with
    // the customer column.
    if (conEmpresa)
        sql << (filtro.EsCompra ? QStringLiteral("  AND (V.Id_Proveedor = :empresa)")
                                : QStringLiteral("  AND (V.Id_Empresa = :empresa)"));
    else
        sql << QStringLiteral("  AND V.AfectoStock");
    // The condition refers to the alias V, so every query that receives it must name Ventas that
    // way. It is shared with the opening stock, so both leave out the same lines.
    const QString filtroUsuario = FiltroPtosVtaDenegados(99, QStringLiteral("V"));
    if (!filtroUsuario.isEmpty())
        sql << QStringLiteral("  AND ") + filtroUsuario;
    // This order becomes the auto-increment Orden, by which the walk reads the rows back. Id_Venta
    // settles the order of lines of the same day.
    sql << QStringLiteral("ORDER BY V.Fecha, V.Id_Venta");
    auto ins = ConsultaDtMod(sql);
    ins->paramByName(QStringLiteral("articulo")).setAsInteger(filtro.IdArticulo);
    ins->paramByName(QStringLiteral("desde")).setAsDate(filtro.Desde);
    ins->paramByName(QStringLiteral("hasta")).setAsDate(filtro.Hasta);
    if (conEmpresa)
        ins->paramByName(QStringLiteral("empresa")).setAsInteger(filtro.IdEmpresa);
    ins->execSql();

    // For these articles the balance is rounded at the start and again after each line that moves
    // stock; the quantity totals are not rounded.
    const bool enteros = !conEmpresa && GetUnidadArticulo(filtro.IdArticulo) == 7;
    TTotalesMovimientos t;
    // With a company the balance is only that company's lines.
    if (!conEmpresa) {
        t.SaldoInicial = stockAntesDelPeriodo(filtro, ingreso, egreso, filtroUsuario);
        if (enteros)
            t.SaldoInicial = importes::RedondearMitadPar(t.SaldoInicial);
        t.Saldo = t.SaldoInicial;
    }
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Idtmp, Ingreso, Egreso, PCosto, Precio, "
                                            "CotizacionDivisa, AfectoStock"),
        QStringLiteral("FROM ") + kTmp, QStringLiteral("ORDER BY Orden") });
    q->open();
    // The ids and the WHEN branches grow in step, one of each per row. Balances 3.45 and 1.00 for
    // rows 7 and 9 end as CASE Idtmp WHEN 7 THEN 3.45 WHEN 9 THEN 1.00 END with IN (7,9). Without
    // rows the UPDATE is skipped, since both CASE and IN need at least one entry.
    QStringList casos;
    QStringList ids;
    for (q->first(); !q->eof(); q->next()) {
        const TImporte entra = ImporteCampo(*q, QStringLiteral("Ingreso"), kModo);
        const TImporte sale = ImporteCampo(*q, QStringLiteral("Egreso"), kModo);
        const TImporte cot = ImporteCampo(*q, QStringLiteral("CotizacionDivisa"), kModo);
        t.CantIngresos += entra;
        t.CantEgresos += sale;
        // Amounts are converted with the line's own exchange rate before they are added: 3 units
        // at 2 with a rate of 1000 add 6000. Cost is weighted with the incoming quantity, price
        // with the outgoing one.
        t.Costo
            += cot.Por(ImporteCampo(*q, QStringLiteral("PCosto"), kModo), kModo).Por(entra, kModo);
        t.Precio
            += cot.Por(ImporteCampo(*q, QStringLiteral("Precio"), kModo), kModo).Por(sale, kModo);
        // A line that did not move stock repeats the balance of the line before it, although its
        // quantities have entered the totals above.
        if (q->fieldByName(QStringLiteral("AfectoStock")).asBoolean()) {
            t.Saldo += entra - sale;
            if (enteros)
                t.Saldo = importes::RedondearMitadPar(t.Saldo);
        }
        const QString id = QString::number(q->fieldByName(QStringLiteral("Idtmp")).asInteger());
        ids << id;
        // Only the written text is cut to the two decimals of the Saldo column, 3.456 becoming
        // 3.45. The running balance keeps its full precision, so the cuts do not add up from row
        // to row.
        casos << QStringLiteral(" WHEN ") + id + QStringLiteral(" THEN ")
                + t.Saldo.Redondear(2, TModoRedondeo::Truncar).toString();
    }
    // Every balance in one statement, after the walk.
    if (!ids.isEmpty())
        ConsultaDtMod({ QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET Saldo = CASE Idtmp")
                              + casos.join(QString()) + QStringLiteral(" END"),
                          QStringLiteral("WHERE Idtmp IN (") + ids.join(u',') + QLatin1Char(')') })
            ->execSql();
    return t;
}
