/*
 * Computes the figures of the dashboard's three pages: assets against liabilities, the month, and
 * article sales. The first page takes two steps in one database session: ArmarTablasPosicion fills
 * temporary tables with amounts already converted to the display currency, and CalcularPosicion
 * then sums them under the filters of the settings, so the order of the two matters. The other two
 * pages query the voucher tables directly. Small helpers shared by the pages open a query, bind
 * its period and turn its rows into amounts, chart points or table rows. The stored lists become
 * part of the SQL text, which is why the first page validates them before building a statement.
 */
#include "reports/tablero/datostablero.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

using Parametros = std::function<void(platform::Query &)>;

// Returns the query already open and owned by the caller. Values are bound before opening, as the
// statement needs them to run; an empty callable means the text has no markers.
std::unique_ptr<platform::Query> abrir(const QStringList &sql, const Parametros &parametros = {})
{
    auto q = ConsultaDtMod(sql);
    if (parametros)
        parametros(*q);
    q->open();
    return q;
}

// Computed sums: NULL (no rows) is 0, extra decimals round half away from zero.
constexpr TModoRedondeo kSuma = TModoRedondeo::MitadAlejandoseDeCero;

TImporte sumaUnica(const QStringList &sql, const char *columna, const Parametros &parametros = {})
{
    auto q = abrir(sql, parametros);
    // A SUM without GROUP BY returns one row even when nothing matches, so the empty test is only
    // a guard for statements that give no row at all.
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, columna, kSuma);
}

// Makes the binder for statements whose single marker is :entidad. The id is captured by value, so
// the binder stays valid after this function returns.
Parametros entidad(qint64 id)
{
    return [id](platform::Query &q) { q.paramByName(QStringLiteral("entidad")).setAsInteger(id); };
}

// The amount in the display currency: kept when it is in it, otherwise times the value of its
// own currency (no value: NULL, which the sums leave out).
QString convertido(const QString &importe, const QString &divisa)
{
    // With a Valor of 1000, an amount of 2.5 in that currency becomes 2500, while an amount
    // already in the display currency is not touched. The nine decimals match the DECIMAL(20,9)
    // columns of the work tables. The caller's statement must bind :divisa. Both arguments are
    // replaced in one arg() call, so a percent sign inside one of them is not taken for a
    // placeholder.
    return QStringLiteral("ROUND(IF(%2 = :divisa, %1, %1 * (SELECT D.Valor FROM Divisas AS D "
                          "WHERE D.Codigo = %2 LIMIT 1)), 9)")
        .arg(importe, divisa);
}

// The class and excluded-company lines of a balances query.
void filtrosSaldo(QStringList &sql, const QString &clases, const QString &excluidas)
{
    if (clases != kTodasLasClases)
        sql << QStringLiteral("      AND(Clase IN (") + clases + QStringLiteral("))");
    if (!excluidas.isEmpty())
        sql << QStringLiteral("      AND NOT(Id_Emp IN (") + excluidas + QStringLiteral("))");
}

QString listaTipos(const SetOfByte &tipos)
{
    return ConjuntoATexto(tipos);
}

} // namespace

// CalcularPosicion leaves at zero any figure that is switched off or whose list is malformed, so
// adding them all needs no look at the settings.
TImporte TFigurasPosicion::TotalActivo() const
{
    return VTActFSaldosAlDebe + VTActFCajaEft + VTActFChqEnCartera + VTActFStockAlCosto
        + VTActFStockRemitido;
}

// The balances query already turns the negative balances into a positive amount, so both parts are
// added.
TImporte TFigurasPosicion::TotalPasivo() const
{
    return VTPasFSaldosAlHaber + VTPasFChqRechazados;
}

QString TextoImporteTablero(const TImporte &importe)
{
    return FormatearNumero(QStringLiteral("#,##0.00"), importe);
}

// Only a difference above zero reads POSITIVO: 1500 against 1200 gives a positive 300, while equal
// sides take the other word.
QString TituloResultado(const TImporte &activo, const TImporte &pasivo)
{
    const TImporte dif = activo - pasivo;
    return QStringLiteral("RESULTADO ")
        + (dif.Signo() > 0 ? QStringLiteral("POSITIVO") : QStringLiteral("NEGATIVO"))
        + QStringLiteral(" : ") + TextoImporteTablero(dif);
}

QString ClasesSql(const QString &clasesIN)
{
    return clasesIN == kTodasLasClases ? QString() : clasesIN;
}

namespace {

// A page's work table kept in memory, where it is written and summed several times faster; one
// too large for the session's memory limit is made again with the server's own engine.
void crearTemporal(
    const QString &nombre, const QString &columnas, const QString &select, const Parametros &param)
{
    // The column list only fixes the type of the converted amount. The server matches it by name
    // with the SELECT's column and adds the remaining columns with the types it derives from the
    // SELECT.
    const QString crear = QStringLiteral("CREATE TEMPORARY TABLE ") + nombre + QStringLiteral(" (")
        + columnas + QStringLiteral(")");
    try {
        EjecutarEnUnidad({ crear + QStringLiteral(" ENGINE=MEMORY ") + select }, param);
    } catch (const platform::DatabaseError &e) {
        constexpr int kTablaLlena = 1114;
        // Another engine only helps when the table is full; any other error goes up to the caller.
        if (e.nativeCode() != kTablaLlena)
            throw;
        // The name has to be free for the second CREATE, whether or not the failed attempt left a
        // table behind; IF EXISTS covers both cases.
        EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + nombre });
        // Without an ENGINE clause the server picks its default. The SELECT runs again from the
        // start, so its parameters are bound once more.
        EjecutarEnUnidad({ crear + QLatin1Char(' ') + select }, param);
    }
}

} // namespace

// Prepares the tables that CalcularPosicion reads by name. The entity and the currency are fixed
// into the rows here, so a change of either, or newer data, calls for another run before the
// figures are calculated again.
void ArmarTablasPosicion(qint64 idEntidad, QChar divisa)
{
    // Each of the three SELECTs below holds both markers, so one binder serves them all.
    const Parametros param = [idEntidad, divisa](platform::Query &q) {
        q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
        q.paramByName(QStringLiteral("divisa")).setAsString(QString(divisa));
    };
    // Temporary tables last as long as the session, so those of an earlier run must go before the
    // same names are created again.
    for (const char *t : { "SaldosTMP", "CajaEftTMP", "StockValTMP" })
        EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + QLatin1String(t) });
    // The balance keeps its sign, which later decides the side it counts on. The class and the
    // company travel with it because the settings filter by them when the page is summed.
    crearTemporal(QStringLiteral("SaldosTMP"), QStringLiteral("Saldo DECIMAL(20,9)"),
        QStringLiteral("SELECT S.Id_Emp, S.Divisa, S.Clase, ")
            + convertido(QStringLiteral("S.Saldo"), QStringLiteral("S.Divisa"))
            + QStringLiteral(" AS Saldo FROM CCEmpreInxSaldos AS S "
                             "WHERE NOT(S.Estado IN (3,22)) AND (S.Id_Entidad = :entidad)"),
        param);
    // Cash paid in cash that belongs to no closing, dated up to today: only its total is read,
    // so the table keeps one row per currency (converted once) instead of one per movement.
    crearTemporal(QStringLiteral("CajaEftTMP"), QStringLiteral("ImporteEft DECIMAL(20,9)"),
        QStringLiteral("SELECT C.Divisa AS CodDivisa, ")
            + convertido(QStringLiteral("SUM(C.Importe)"), QStringLiteral("C.Divisa"))
            + QStringLiteral(" AS ImporteEft FROM Caja AS C "
                             "WHERE (C.Id_Cierre IS NULL) AND NOT(C.Estado IN (3,22)) "
                             "AND (C.ModoPago = 'C') AND (C.Fecha <= CURDATE()) "
                             "AND (C.Id_Entidad = :entidad) GROUP BY C.Divisa"),
        param);
    // Stock at the article's last cost, one row per article (its deposits summed first); the
    // category travels with the row so that the page's category condition reads no function per
    // row.
    crearTemporal(QStringLiteral("StockValTMP"), QStringLiteral("ValorStock DECIMAL(20,9)"),
        QStringLiteral("SELECT A.Id_Articulo, A.Divisa AS CodDivisa, A.Rubro, ")
            + convertido(
                QStringLiteral("I.Stock * A.CostoUltimaCompra"), QStringLiteral("A.Divisa"))
            + QStringLiteral(" AS ValorStock FROM (SELECT Id_Articulo, SUM(Stock) AS Stock "
                             "FROM StockInx WHERE NOT(Estado IN (3,22)) AND (Id_Entidad = "
                             ":entidad) GROUP BY Id_Articulo) AS I "
                             "JOIN Articulos AS A ON A.Id_Articulo = I.Id_Articulo"),
        param);
}

// Needs the tables of ArmarTablasPosicion, made in this same session and for the same entity. A
// malformed list does not stop the calculation: its figure stays at zero, the others are still
// worked out, and `error` carries the message. `error` is empty on return when every list in use
// is well formed.
TFigurasPosicion CalcularPosicion(const TRDashboardConfig &c, qint64 idEntidad, QString &error)
{
    TFigurasPosicion f;
    error.clear();
    const auto invalido = [&error](const QString &ajuste) {
        // Only the first malformed list is reported; a later one still leaves its own figure at
        // zero.
        if (error.isEmpty())
            error = MensajeConfiguracionInvalida(ajuste);
    };
    // The balances of one side ("Cobrar" or "Pagar") over the companies its settings keep.
    const auto saldos
        = [&](const QString &clases, const QString &excluidas, const QString &lado,
              const QString &select, const QString &signo, const char *columna, TImporte &destino) {
              // Both lists are checked before any text is built, because they become part of the
              // statement. `destino` is written only when both pass.
              if (!ClasesConfigValidas(clases))
                  invalido(QStringLiteral("Clases de Empresas del Saldo a ") + lado);
              else if (!IdsConfigValidos(excluidas))
                  invalido(QStringLiteral("Empresas que no componen el Saldo a ") + lado);
              else {
                  // `signo` selects the side, so the receivable call ends up with "WHERE (Saldo >
                  // 0)" and the payable one with "<". The filter lines can follow because this
                  // WHERE is always there.
                  QStringList sql { select, QStringLiteral("FROM SaldosTMP"),
                      QStringLiteral("WHERE (Saldo %1 0)").arg(signo) };
                  filtrosSaldo(sql, clases, excluidas);
                  destino = sumaUnica(sql, columna);
              }
          };
    // Only balances above zero enter this side. With 100, -30 and 50 it gives 150, and the payable
    // side below gives 30: positive and negative companies are not netted against each other.
    if (c.ActivosSaldosAlDebe)
        saldos(c.ActivosSDebeClasesEmpIN, c.ActivosSDebeNOTEmpIN, QStringLiteral("Cobrar"),
            QStringLiteral("SELECT SUM(Saldo)AS SaldoAlDebe"), QStringLiteral(">"), "SaldoAlDebe",
            f.VTActFSaldosAlDebe);
    // The entity, the date limit and the conversion were applied when the table was filled, so its
    // few rows are simply added up.
    if (c.ActivosCajaEft)
        f.VTActFCajaEft = sumaUnica({ QStringLiteral("SELECT SUM(ImporteEft)AS TlEfectivo"),
                                        QStringLiteral("FROM CajaEftTMP") },
            "TlEfectivo");
    if (c.ActivosStockVal) {
        if (!RubrosConfigValidos(c.ActivosStockValRubrosIN))
            invalido(QStringLiteral("Rubros del Stock Valorizado"));
        else if (!IdsConfigValidos(c.ActivosStockValNOTIdArtsIN))
            invalido(QStringLiteral("Articulos que no componen el Stock Valorizado"));
        else {
            QStringList sql { QStringLiteral("SELECT SUM(ValorStock)AS StockValCosto"),
                QStringLiteral("FROM StockValTMP") };
            // Either condition may be absent, so they are collected first; WHERE is written only
            // when there is at least one, and AND only between two.
            QStringList condiciones;
            if (!c.ActivosStockValNOTIdArtsIN.isEmpty())
                condiciones << QStringLiteral("NOT(Id_Articulo IN(") + c.ActivosStockValNOTIdArtsIN
                        + QStringLiteral("))");
            // The full range adds no condition, which also keeps articles with no category. The
            // comparison is by text: an equal list written another way, such as
            // "0-1000,1001-2047", still goes through the IN.
            if (c.ActivosStockValRubrosIN.trimmed() != kTodosLosRubros)
                condiciones << QStringLiteral("(Rubro IN(")
                        + ExpandirListaCodigos(c.ActivosStockValRubrosIN) + QStringLiteral("))");
            if (!condiciones.isEmpty())
                sql << QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND "));
            f.VTActFStockAlCosto = sumaUnica(sql, "StockValCosto");
        }
    }
    // The total comes from a function on the server that is given only the entity, so neither the
    // work tables nor the display currency play a part here.
    if (c.ActivosChequesEnCartera)
        f.VTActFChqEnCartera = sumaUnica(
            { QStringLiteral("SELECT GetChequesEnCarteraTot(:entidad)AS TotalChqEnCartera") },
            "TotalChqEnCartera", entidad(idEntidad));
    // The minus sign in the SELECT makes the result positive: balances of -30 and -20 give 50.
    if (c.PasivosSaldosAlHaber)
        saldos(c.PasivosSHaberClasesEmpIN, c.PasivosSHaberNOTEmpIN, QStringLiteral("Pagar"),
            QStringLiteral("SELECT -SUM(Saldo)AS SaldoAlHaber"), QStringLiteral("<"),
            "SaldoAlHaber", f.VTPasFSaldosAlHaber);
    if (c.PasivosChequesRechazados)
        f.VTPasFChqRechazados = sumaUnica(
            { QStringLiteral("SELECT GetChequesRechazadosTot(:entidad)AS TotalChqRechazados") },
            "TotalChqRechazados", entidad(idEntidad));
    return f;
}

// ---- Month page ------------------------------------------------------------------------------

QString TiposComprasTablero(bool conRetencionIVA)
{
    // Bank debits and charges belong to the purchases in both variants. CalcularMes asks for
    // RetencionIVA only in the IVA figure and leaves it out of the purchases total.
    SetOfByte t = TiposFacturasCompra + TiposNotasDebitoCompra + TiposNotasCreditoCompra;
    if (conRetencionIVA)
        t.incluir(TipoCmp::RetencionIVA);
    t.incluir(TipoCmp::DebitoBanco);
    t.incluir(TipoCmp::GastoBancario);
    return listaTipos(t);
}

// The branch option decides whether CierreZ vouchers count as sales. CalcularMes uses this one
// list for both the sales total and the sales IVA, so the two cover the same voucher types.
QString TiposVentasTablero()
{
    SetOfByte t = TiposFacturas + TiposNotasDebito + TiposNotasCredito;
    if (OpcionSucursal("IncluyeCierresZEnIVA"))
        t.incluir(TipoCmp::CierreZ);
    return listaTipos(t);
}

namespace {

// Binds the :fd and :fh markers that the period conditions share. They are used with BETWEEN, so
// both days are included.
Parametros periodo(const QDate &desde, const QDate &hasta)
{
    return [desde, hasta](platform::Query &q) {
        FechaParam(q.paramByName(QStringLiteral("fd")), desde);
        FechaParam(q.paramByName(QStringLiteral("fh")), hasta);
    };
}

// Points keep the order of the rows, so the statement's ORDER BY decides the order on the chart. A
// period without rows gives an empty series.
TSerieTablero serie(
    const QStringList &sql, const Parametros &parametros, const char *etiqueta, const char *valor)
{
    auto q = abrir(sql, parametros);
    TSerieTablero s;
    for (q->first(); !q->eof(); q->next())
        s << TPuntoTablero { TextoCampo(*q, QLatin1String(etiqueta)),
            ImporteCampo(*q, valor, kSuma) };
    return s;
}

// The seven best of the month grouped by that column, with their code and name.
TSerieTablero ranking(const char *columna, const char *suma, const char *alias,
    const QString &filtro, const QDate &fd, const QDate &fh)
{
    // The inner query cuts the list to seven before the join, so names are looked up for seven ids
    // and not for every voucher. The order is repeated outside because a join need not preserve
    // it, and the id settles ties so that the same seven come back each time. Sellers are looked
    // up in Empresas like the companies, and the LEFT JOIN keeps an id that has no row there.
    const QString col = QLatin1String(columna);
    return serie(
        { QStringLiteral("SELECT LEFT(CONCAT(IFNULL(E.Codigo,''),' ', IFNULL(E.Nombre,'')),20)AS ")
                + QLatin1String(alias) + QStringLiteral(", R.Importe"),
            QStringLiteral("FROM (SELECT ") + col + QStringLiteral(" AS Id, SUM(")
                + QLatin1String(suma) + QStringLiteral(")AS Importe"),
            QStringLiteral("      FROM ComprobantesINX"),
            QStringLiteral("      WHERE EsComprobanteDeVenta(TipoComp)"),
            QStringLiteral("      AND (Fecha BETWEEN :fd AND :fh)"),
            QStringLiteral("      AND ") + filtro,
            QStringLiteral("      AND NOT(") + col + QStringLiteral(" IS NULL)"),
            QStringLiteral("      GROUP BY ") + col,
            QStringLiteral("      ORDER BY Importe DESC, ") + col,
            QStringLiteral("      LIMIT 7)AS R"),
            QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = R.Id"),
            QStringLiteral("ORDER BY R.Importe DESC, R.Id") },
        periodo(fd, fh), alias, "Importe");
}

// Two sums of one voucher column over two type lists (or states), in one statement.
std::pair<TImporte, TImporte> par(const QString &expresion, const QString &condicionA,
    const QString &condicionB, const QString &condicionComun, const Parametros &parametros)
{
    // Each side joins its own condition with the common one. The markers have the same names on
    // both sides, so a single binder covers the whole statement.
    const auto sub = [&](const QString &cond, const char *alias) {
        return QStringLiteral("(SELECT ") + expresion
            + QStringLiteral(" FROM ComprobantesINX WHERE ") + cond + QStringLiteral(" AND ")
            + condicionComun + QStringLiteral(")AS ") + QLatin1String(alias);
    };
    auto q = abrir({ QStringLiteral("SELECT ") + sub(condicionA, "A") + QStringLiteral(", ")
                       + sub(condicionB, "B") },
        parametros);
    // A SELECT of two sub-selects without a FROM returns exactly one row, so the fields are read
    // without an empty test. A side with no vouchers is NULL and becomes zero.
    return { ImporteCampo(*q, "A", kSuma), ImporteCampo(*q, "B", kSuma) };
}

} // namespace

// Figures switched off in the settings keep the defaults of TDatosMes. The purchases and sales
// totals are the exception, calculated whatever the settings say.
TDatosMes CalcularMes(const TRDashboardConfig &c, const QDate &fecha)
{
    TDatosMes d;
    d.FD = QDate(fecha.year(), fecha.month(), 1);
    // The last day comes from the calendar, so any date in February 2024 gives the 1st to the
    // 29th.
    d.FH = QDate(fecha.year(), fecha.month(), fecha.daysInMonth());
    const QString filtro = ArmaFiltroSistema(97);
    // Two filters are in play: `filtro` goes with the sales, purchases, rankings and IVA, this one
    // with the orders, remitos and work orders. Inside this function the name hides the helper
    // entidad().
    const QString entidad = ArmaFiltroSistema(1);
    const QString ventas = TiposVentasTablero();
    const Parametros mes = periodo(d.FD, d.FH);
    // Labels "03-Mar": two digits sort the months and keep the label short.
    // Grouped by the month number first: the month's name is looked up once per month, not once
    // per voucher.
    if (c.MensualVentas)
        d.Ventas
            = serie({ QStringLiteral("SELECT CONCAT(LPAD(R.M, 2, '0'),'-',"
                                     "kztables.GetNombreMesAbrev(R.F))AS Mes, R.Importe"),
                        QStringLiteral("FROM (SELECT MONTH(Fecha) AS M, MIN(Fecha) AS F,"),
                        QStringLiteral("             TRUNCATE(SUM(Total),2)AS Importe"),
                        QStringLiteral("      FROM ComprobantesINX"),
                        QStringLiteral("      WHERE EsComprobanteDeVenta(TipoComp)"),
                        QStringLiteral("      AND (Fecha BETWEEN :fd AND :fh)"),
                        QStringLiteral("      AND ") + filtro,
                        QStringLiteral("      GROUP BY M)AS R"), QStringLiteral("ORDER BY R.M") },
                periodo(QDate(d.FD.year(), 1, 1), QDate(d.FH.year(), 12, 31)), "Mes", "Importe");
    // Sellers are ranked by SubTotal but companies by Total, so amounts in the two charts are not
    // directly comparable.
    if (c.MensualRankVendedores)
        d.Vendedores = ranking("Id_Vendedor", "SubTotal", "CodVendedor", filtro, d.FD, d.FH);
    if (c.MensualRankEmpresas)
        d.Empresas = ranking("Id_Empresa", "Total", "CodEmpresa", filtro, d.FD, d.FH);
    const QString enMes = QStringLiteral("(Fecha BETWEEN :fd AND :fh) AND ") + filtro;
    std::tie(d.TotalCompras, d.TotalVentas) = par(QStringLiteral("SUM(SubTotal)"),
        QStringLiteral("(TipoComp IN(") + TiposComprasTablero(false) + QStringLiteral("))"),
        QStringLiteral("(TipoComp IN(") + ventas + QStringLiteral("))"), enMes, mes);
    // This goes by FechaLIVA and not by Fecha. A voucher dated 30 March with a FechaLIVA in April
    // adds its IVA to April, while its subtotal stays in the March totals above.
    if (c.MensualIVA)
        std::tie(d.IVACompras, d.IVAVentas) = par(QStringLiteral("SUM(IVA)"),
            QStringLiteral("(TipoComp IN(") + TiposComprasTablero(true) + QStringLiteral("))"),
            QStringLiteral("(TipoComp IN(") + ventas + QStringLiteral("))"),
            QStringLiteral("(FechaLIVA BETWEEN :fd AND :fh) AND ") + filtro, mes);
    // A template for one voucher type in one state. The first arg() fills %1 and the second %2,
    // and the counts below reuse it for other types.
    const QString pedido = QStringLiteral("(TipoComp = %1) AND (Estado = %2)");
    // No date condition here: orders in either state count whatever their date, which is why the
    // binder is empty.
    if (c.MensualPedidos)
        std::tie(d.PedFacturados, d.PedPendientes)
            = par(QStringLiteral("SUM(SubTotal)"), pedido.arg(TipoCmp::NotaPedido).arg(7),
                pedido.arg(TipoCmp::NotaPedido).arg(8), entidad, {});
    // Counts vouchers of one type in two states, within the month, unlike the order amounts above.
    // COUNT(*) is read as an amount, and since it is whole, truncating loses nothing.
    const auto cuenta = [&](quint8 tipo, int estadoA, int estadoB, qint64 &a, qint64 &b) {
        const auto [x, y] = par(QStringLiteral("COUNT(*)"), pedido.arg(tipo).arg(estadoA),
            pedido.arg(tipo).arg(estadoB),
            QStringLiteral("(Fecha BETWEEN :fd AND :fh) AND ") + entidad, mes);
        a = x.AEntero(TModoRedondeo::Truncar);
        b = y.AEntero(TModoRedondeo::Truncar);
    };
    if (c.MensualRemitos)
        cuenta(TipoCmp::Remito, 7, 8, d.RemFacturados, d.RemNoFacturados);
    if (c.MensualOrdenesTrabajo)
        cuenta(TipoCmp::OrdenTrabajo, 5, 42, d.OTPendientes, d.OTFinalizado);
    return d;
}

// ---- Articles page ---------------------------------------------------------------------------

TFiltroArts FiltroArtsDe(TPeriodoArts periodo, const QDate &fecha, bool cantidades)
{
    TFiltroArts f;
    f.Periodo = periodo;
    f.Cantidades = cantidades;
    // For 15 May 2024 the ranges are that single day, 1 to 31 May, and 1 January to 31 December.
    // Both ends belong to the range, as the queries use BETWEEN.
    switch (periodo) {
    case TPeriodoArts::Diario:
        f.FD = f.FH = fecha;
        break;
    case TPeriodoArts::Mensual:
        f.FD = QDate(fecha.year(), fecha.month(), 1);
        f.FH = QDate(fecha.year(), fecha.month(), fecha.daysInMonth());
        break;
    case TPeriodoArts::Anual:
        f.FD = QDate(fecha.year(), 1, 1);
        f.FH = QDate(fecha.year(), 12, 31);
        break;
    }
    return f;
}

namespace {

// Has no trailing comma, so it must close the select list. Both forms name the column Total, which
// is the name the readers look for.
QString medida(const TFiltroArts &f)
{
    return f.Cantidades ? QStringLiteral("      SUM(Cantidad)AS Total")
                        : QStringLiteral("      SUM(Precio * Cantidad)AS Total");
}

// The invoiced lines of the period, seen by the user.
QStringList cuerpo(const QString &condicion = {})
{
    // Holds everything from FROM up to the grouping, which the caller adds. A condition must begin
    // with AND, and :fd and :fh are left for periodo() to bind. Only TiposFacturas counts, whereas
    // the month page's sales list also includes the debit and credit notes.
    QStringList sql { QStringLiteral("FROM ComprobantesDetINX"),
        QStringLiteral("WHERE (Fecha BETWEEN :fd AND :fh)"),
        QStringLiteral("      AND (TipoComp IN(") + ConjuntoATexto(TiposFacturas)
            + QStringLiteral("))") };
    if (!condicion.isEmpty())
        sql << condicion;
    sql << QStringLiteral("      AND ") + FiltroPtosVtaDenegados(33, {});
    return sql;
}

// Per-category totals of the period, which the sets and categories add up.
QHash<int, TImporte> totalesPorRubro(const TFiltroArts &f)
{
    // One grouped query serves all the sets or categories of a page, so the number of queries does
    // not grow with them. A category without lines in the period is missing from the result, and
    // its readers take that as zero.
    QStringList sql { QStringLiteral("SELECT Rubro,"), medida(f) };
    sql << cuerpo() << QStringLiteral("GROUP BY Rubro");
    auto q = abrir(sql, periodo(f.FD, f.FH));
    QHash<int, TImporte> t;
    for (q->first(); !q->eof(); q->next())
        t.insert(int(EnteroCampo(*q, "Rubro")), ImporteCampo(*q, "Total", kSuma));
    return t;
}

// With totals of 100 for category 1, 40 for 5 and 7 for 12, the set "1-10" gives 140. A category
// that belongs to two sets counts in both, so the sets may add up to more than the period sold.
TImporte totalDe(const QHash<int, TImporte> &totales, const TConjCodigos &rubros)
{
    TImporte t;
    for (auto it = totales.cbegin(); it != totales.cend(); ++it)
        if (EstaEnConjCodigos(it.key(), rubros))
            t += it.value();
    return t;
}

// The sort is stable, so rows with equal totals keep the order of their query, which is by code.
template <class T> void mayorPrimero(QList<T> &filas)
{
    std::stable_sort(
        filas.begin(), filas.end(), [](const T &a, const T &b) { return a.Total > b.Total; });
}

// Reads the result shared by ArticulosArts and VariantesArts; a statement passed here must name
// its columns Id_Art, Articulo, Total and TtlCantidad.
QList<TFilaArticuloTablero> articulos(
    const TFiltroArts &f, const QStringList &sql, const Parametros &extra)
{
    // Binds the period first and then the caller's own marker. Capturing by reference works
    // because abrir() calls the binder before it returns.
    auto q = abrir(sql, [&](platform::Query &p) {
        periodo(f.FD, f.FH)(p);
        extra(p);
    });
    QList<TFilaArticuloTablero> filas;
    for (q->first(); !q->eof(); q->next())
        filas << TFilaArticuloTablero { EnteroCampo(*q, "Id_Art"), TextoCampo(*q, "Articulo"),
            ImporteCampo(*q, "Total", kSuma), ImporteCampo(*q, "TtlCantidad", kSuma) };
    return filas;
}

} // namespace

// Charts the sales of a period, narrowed by the first condition that is set: a category list, then
// one category, then one article; with none, all the invoiced lines count. Category 0 is valid, so
// a negative number means no category, while for the article 0 means none.
TSerieTablero SerieArts(const TFiltroArts &f, const TCondicionArts &cond)
{
    QString condicion;
    if (!cond.RubrosTexto.isEmpty())
        condicion = QStringLiteral("      AND (Rubro IN(") + ExpandirListaCodigos(cond.RubrosTexto)
            + QStringLiteral("))");
    else if (cond.Rubro >= 0)
        condicion = QStringLiteral("      AND (Rubro = :rubro)");
    else if (cond.IdArticulo != 0)
        condicion = QStringLiteral("      AND (Id_Articulo = :articulo)");
    // One point per hour, day or month with sales, labelled by its first line.
    struct TPuntoSerie
    {
        TPeriodoArts Periodo;
        // SQL of the label. It is built on MIN() because the SELECT is grouped, and it shows the
        // first line of the point: sales at 10:05 and 10:40 share the label "10:05".
        const char *Etiqueta;
        // SQL that groups and sorts the points. It is a number, so 9 comes before 10. The hour,
        // day or month alone identifies a point only while the range stays within one day, month
        // or year, as FiltroArtsDe builds it.
        const char *Grupo;
    };
    // clang-format off
    static constexpr TPuntoSerie kPuntos[] = {
        { TPeriodoArts::Diario, "TIME_FORMAT(MIN(Hora), '%H:%i')", "HOUR(Hora)" },
        { TPeriodoArts::Mensual, "CONCAT(LPAD(DAYOFMONTH(MIN(Fecha)), 2, '0'),' ',kztables.GetNombreDiaAbrv(MIN(Fecha)))", "DAY(Fecha)" },
        { TPeriodoArts::Anual, "CONCAT(LPAD(MONTH(MIN(Fecha)), 2, '0'),'-',kztables.GetNombreMesAbrev(MIN(Fecha)))", "MONTH(Fecha)" },
    };
    // clang-format on
    // The last row serves any period the others are not.
    const TPuntoSerie &punto = *std::find_if(std::begin(kPuntos), std::end(kPuntos) - 1,
        [&f](const TPuntoSerie &p) { return p.Periodo == f.Periodo; });
    const QString grupo = QLatin1String(punto.Grupo);
    QStringList sql { QStringLiteral("SELECT ") + QLatin1String(punto.Etiqueta)
        + QStringLiteral(" AS ItemPer,") };
    // The + binds tighter than <<, so each keyword and its expression are joined before being
    // added as one line.
    sql << medida(f) << cuerpo(condicion) << QStringLiteral("GROUP BY ") + grupo
        << QStringLiteral("ORDER BY ") + grupo;
    return serie(
        sql,
        [&](platform::Query &q) {
            periodo(f.FD, f.FH)(q);
            // The text itself tells which branch was taken, so only a marker that is present gets
            // a value. The category list is written into the text and needs none.
            if (condicion.contains(QLatin1String(":rubro")))
                q.paramByName(QStringLiteral("rubro")).setAsInteger(cond.Rubro);
            if (condicion.contains(QLatin1String(":articulo")))
                q.paramByName(QStringLiteral("articulo")).setAsInteger(cond.IdArticulo);
        },
        "ItemPer", "Total");
}

// Lists the sets that sold something, largest first. Their totals are added up here from the
// totals per category, so the server cannot sort them and the order is set at the end.
QList<TFilaConjunto> ConjuntosArts(const TFiltroArts &f)
{
    auto q = abrir({ QStringLiteral("SELECT Nombre, ConjuntoRubros"),
        QStringLiteral("FROM Articulos_Conjuntos"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(33),
        QStringLiteral("      AND NOT(CodConjunto = 0)"), QStringLiteral("ORDER BY CodConjunto") });
    const QHash<int, TImporte> totales = totalesPorRubro(f);
    QList<TFilaConjunto> filas;
    for (q->first(); !q->eof(); q->next()) {
        const QString rubros = TextoCampo(*q, "ConjuntoRubros");
        TConjCodigos conj;
        // A set with a blank or malformed list is left out, and the others are still shown.
        if (rubros.trimmed().isEmpty() || !TextoAConjCodigos(rubros, conj))
            continue;
        const TImporte total = totalDe(totales, conj);
        // Only an exact zero is dropped. The row carries the set's list as text, the form in which
        // RubrosArts and SerieArts accept it.
        if (!total.EsCero())
            filas << TFilaConjunto { TextoCampo(*q, "Nombre"), rubros, total };
    }
    mayorPrimero(filas);
    return filas;
}

QList<TFilaRubro> RubrosArts(const TFiltroArts &f, const QString &rubrosTexto)
{
    TConjCodigos conj;
    // A list that does not parse returns no rows before it can reach the IN below.
    if (rubrosTexto.trimmed().isEmpty() || !TextoAConjCodigos(rubrosTexto, conj))
        return {};
    // Only active categories are listed, while ConjuntosArts adds up inactive ones too, so these
    // rows may total less than their set.
    auto q = abrir({ QStringLiteral("SELECT CodRubro, Nombre"),
        QStringLiteral("FROM Articulos_Rubros"), QStringLiteral("WHERE Activo"),
        QStringLiteral("      AND (CodRubro IN (") + ExpandirListaCodigos(rubrosTexto)
            + QStringLiteral("))"),
        QStringLiteral("ORDER BY CodRubro") });
    const QHash<int, TImporte> totales = totalesPorRubro(f);
    QList<TFilaRubro> filas;
    for (q->first(); !q->eof(); q->next()) {
        const int rubro = int(EnteroCampo(*q, "CodRubro"));
        // A category without sales is not in the map and reads as zero, so the next test leaves it
        // out.
        const TImporte total = totales.value(rubro);
        if (!total.EsCero())
            filas << TFilaRubro { rubro, TextoCampo(*q, "Nombre"), total };
    }
    mayorPrimero(filas);
    return filas;
}

QList<TFilaArticuloTablero> ArticulosArts(const TFiltroArts &f, int rubro, bool variantes)
{
    // With `variantes`, lines of an article that has a base count under the base: 3 units of
    // article 11 and 4 of article 12, both with base 10, make one row for 10 with 7 units. The
    // same expression feeds the description, so the row shows the base's name.
    const QString id = variantes
        ? QStringLiteral("IF((Id_ArtBase IS NULL),Id_Articulo, Id_ArtBase)")
        : QStringLiteral("Id_Articulo");
    QStringList sql { QStringLiteral("SELECT ") + id + QStringLiteral(" AS Id_Art,"),
        QStringLiteral("       GetCodYDescripcionArticulo(") + id
            + QStringLiteral(") AS Articulo,"),
        QStringLiteral("       SUM(Precio * Cantidad)AS Total,"),
        QStringLiteral("       SUM(Cantidad)AS TtlCantidad") };
    // The server does the sorting here, and the id settles ties so that equal totals keep a fixed
    // order.
    sql << cuerpo(QStringLiteral("      AND(Rubro = :rubro)")) << QStringLiteral("GROUP BY Id_Art")
        << QStringLiteral("ORDER BY Total DESC, Id_Art");
    return articulos(f, sql, [rubro](platform::Query &q) {
        q.paramByName(QStringLiteral("rubro")).setAsInteger(rubro);
    });
}

// Splits a base article into its variants. Lines of the base itself are missing when their
// Id_ArtBase is NULL, and no category is asked for, whereas ArticulosArts looks at a single one;
// the rows may therefore not add up to the folded row.
QList<TFilaArticuloTablero> VariantesArts(const TFiltroArts &f, qint64 idArtBase)
{
    QStringList sql { QStringLiteral("SELECT Id_Articulo AS Id_Art,"),
        QStringLiteral("       GetCodYDescripcionArticulo(Id_Articulo) AS Articulo,"),
        QStringLiteral("       SUM(Precio * Cantidad)AS Total,"),
        QStringLiteral("       SUM(Cantidad)AS TtlCantidad") };
    sql << cuerpo(QStringLiteral("      AND(Id_ArtBase = :base)"))
        << QStringLiteral("GROUP BY Id_Articulo")
        << QStringLiteral("ORDER BY Total DESC, Id_Articulo");
    return articulos(f, sql, [idArtBase](platform::Query &q) {
        q.paramByName(QStringLiteral("base")).setAsInteger(idArtBase);
    });
}
