/*
 * Builds the SQL of a company's current-account statement, derives its balances and lays out the
 * printed report. SQLEstadoCtaCte and SQLPreviaCtaCte give rows with the same base columns, so the
 * report can read either by column name. VincularEstadoCtaCte binds the company and dates, after
 * which the balances come from the open rows (SaldosDeEstado) or straight from the table
 * (LeerSaldosCtaCte). TRptCtaCteEmpresa creates its bands once in the constructor; Preparar must
 * then hand it the open query and the balances before it prints. While printing, its callbacks
 * share running sums that restart with each pass.
 */
#include "accounts/ctacte/estadoctacte.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/fonts.h"
#include "session/permisos.h"

#include <QDate>
#include <memory>

using namespace platform::report;

namespace {

// Entity, denied points of sale, not annulled, not deleted.
constexpr TFiltroSistema kFiltroEstado = 0x01 | 0x08 | 0x20 | 0x40;

// Total width shared by the rules, the title and the columns: the last column starts at 628 and is
// 90 wide, which ends exactly at 718.
constexpr double kAncho = 718;
constexpr double kRenglon = 16;

// One printed column. nombre only forms the label names and is not always the query's column:
// "Tipo" is filled from TipoSTR and "Numero" from NumeroSTR. The order matters, since kDebe,
// kHaber, kSaldo and the detail callback address the columns by position.
struct TColumna
{
    const char *nombre;
    const char *titulo;
    double x, ancho;
    Align alineacion;
};
// clang-format off
constexpr TColumna kColumnas[] = {
    { "Fecha", "Fecha", 0, 52, Align::Left },
    { "Tipo", "Tipo", 54, 110, Align::Left },
    { "Numero", "Número", 166, 90, Align::Left },
    { "Descripcion", "Descripción", 258, 196, Align::Left },
    { "Debe", "Debe", 456, 84, Align::Right },
    { "Haber", "Haber", 542, 84, Align::Right },
    { "Saldo", "Saldo", 628, 90, Align::Right },
};
// clang-format on
constexpr int kDebe = 4, kHaber = 5, kSaldo = 6;

QFont fuente(double puntos, bool negrita = false)
{
    return resolveFont(QStringLiteral("Arial"), puntos, negrita);
}

Label *etiqueta(Band &b, const QString &nombre, const QString &texto, double x, double y,
    double ancho, const QFont &f, Align alineacion = Align::Left)
{
    return fixedLabel(b, nombre, texto, QRectF(x, y, ancho, kRenglon), f, alineacion);
}

void regla(Band &b, double y)
{
    auto *r = b.add<Shape>();
    r->rect = QRectF(0, y, kAncho, 1);
    r->fill = Qt::black;
}

// NULL counts as zero, which is the normal case for the side of a row that has no amount. Text
// that can't be parsed also gives zero.
TImporte importeDe(const QVariant &v)
{
    if (v.isNull())
        return {};
    return TImporte::ParseRedondeando(v.toString(), 9, TModoRedondeo::MitadAlejandoseDeCero)
        .value_or(TImporte());
}

} // namespace

// The opening balance, the rows and the balance queries all take their filter from here; they only
// add up with one another while they exclude the same movements. An empty alias serves the queries
// that read CCEmpre without one.
QString FiltroEstadoCtaCte(const QString &alias)
{
    return FiltroPtosVtaDenegados(kFiltroEstado, alias);
}

namespace {

// The running sums follow the rows' order: date, then the row's id.
const QString kOrdenFilas = QStringLiteral(
    " OVER (ORDER BY C.Fecha, C.Id_CCEmpre ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)");

// The columns every statement row starts with, over the alias C.
QStringList columnasMovimiento()
{
    // The list ends in a comma, so more columns must follow. With a point of sale '3' and number
    // '125', NumeroSTR is '0003-00000125'; with a blank or NULL point of sale it is the bare
    // voucher number.
    return { QStringLiteral("SELECT C.Id_CCEmpre, C.Id_Comprobante, C.Id_SubComprobante, "
                            "C.Fecha, C.TipoComprobante,"),
        QStringLiteral("  C.NroComprobante, T.Nombre AS TipoSTR,"),
        // The legal number as kztables.GetNroComprobanteLegalVur writes it, without a call per row.
        QStringLiteral("  IF(IFNULL(TRIM(C.NroPtoVta), '') = '', C.NroComprobante,"),
        QStringLiteral("    CONCAT(LPAD(TRIM(C.NroPtoVta), 4, '0'), '-', "
                       "LPAD(TRIM(C.NroComprobante), 8, '0'))) AS NumeroSTR,"),
        QStringLiteral("  C.Concepto,") };
}

// Debit, credit and the running balance from `inicial` on.
QStringList debeHaberSaldo(const QString &inicial)
{
    // An amount of -150 gives Debe NULL and Haber 150, so both sides are shown as positive.
    // `inicial` is pasted right before the SUM and must therefore be empty or end in its own plus
    // sign. Usuario closes the column list without a comma, ready for FROM.
    return { QStringLiteral("  IF(C.Importe > 0, C.Importe, NULL) AS Debe,"),
        QStringLiteral("  IF(C.Importe < 0, -C.Importe, NULL) AS Haber,"),
        QStringLiteral("  ") + inicial + QStringLiteral("SUM(C.Importe)") + kOrdenFilas
            + QStringLiteral(" AS Saldo,"),
        QStringLiteral("  C.Usuario") };
}

} // namespace

// The flag adds the invoice's own balance and its running sum. Those columns use the alias F, so
// they and the join to Facturas further down must appear together. A negative invoice balance
// counts as 0, as does a movement without an invoice.
QStringList SQLEstadoCtaCte(bool saldosComprobante)
{
    QStringList sql = columnasMovimiento();
    if (saldosComprobante)
        sql << QStringLiteral("  IF(F.Saldo < 0, 0, IFNULL(F.Saldo, 0)) AS SaldoComprobante,")
            << QStringLiteral("  SUM(IF(F.Saldo < 0, 0, IFNULL(F.Saldo, 0)))") + kOrdenFilas
                + QStringLiteral(" AS SaldoComprobanteAcum,");
    // The subquery is an aggregate without grouping, so it yields exactly one row and the cross
    // join doesn't multiply the movements. With 100 before the period and movements of 50 and -30,
    // the rows carry balances of 150 and 120.
    sql << debeHaberSaldo(QStringLiteral("S.Anterior + ")) << QStringLiteral("FROM CCEmpre AS C")
        << QStringLiteral(
               "  CROSS JOIN (SELECT IFNULL(SUM(A.Importe), 0) AS Anterior FROM CCEmpre AS A")
        << QStringLiteral("    WHERE (A.Id_Empresa = :empresa) AND (A.Fecha < :desde) AND ")
            + FiltroEstadoCtaCte(QStringLiteral("A")) + QStringLiteral(") AS S")
        << QStringLiteral("  LEFT JOIN TiposComprobantes AS T ON (T.Tipo = C.TipoComprobante)");
    if (saldosComprobante)
        sql << QStringLiteral("  LEFT JOIN Facturas AS F ON (F.Id_Comprobante = C.Id_Comprobante)");
    // Zero amounts are left out, as in the Movimientos count of LeerSaldosCtaCte; they wouldn't
    // change the running balance. The final order must match that of the running sums:
    // SaldosDeEstado takes the first and last rows as the start and end of the period.
    sql << QStringLiteral("WHERE (C.Id_Empresa = :empresa) AND (C.Fecha BETWEEN :desde AND :hasta)")
        << QStringLiteral("  AND (C.Importe <> 0) AND ") + FiltroEstadoCtaCte(QStringLiteral("C"))
        << QStringLiteral("ORDER BY C.Fecha, C.Id_CCEmpre");
    return sql;
}

// The same columns over CCTmp, with no opening balance: the running sum starts from zero. It has
// no company, date or state condition, so it needs no parameters and shows every row of that
// table.
QStringList SQLPreviaCtaCte()
{
    return columnasMovimiento() + debeHaberSaldo(QString())
        + QStringList { QStringLiteral("FROM CCTmp AS C"),
              QStringLiteral("  LEFT JOIN TiposComprobantes AS T ON (T.Tipo = C.TipoComprobante)"),
              QStringLiteral("ORDER BY C.Fecha, C.Id_CCEmpre") };
}

void VincularEstadoCtaCte(platform::Query &q, qint64 idEmpresa, TDateTime desde, TDateTime hasta)
{
    q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    FechaParam(q.paramByName(QStringLiteral("desde")), desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
}

namespace {

// The sum of the company's amounts under the statement's filter and the condition.
TImporte sumaEstado(qint64 idEmpresa, const QString &condicion, TDateTime desde, TDateTime hasta)
{
    // The condition names one of the two dates, yet both are passed on to the common binder.
    // IFNULL turns the NULL sum of no rows into 0.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Suma FROM CCEmpre"),
        QStringLiteral("WHERE (Id_Empresa = :empresa) AND ") + condicion + QStringLiteral(" AND ")
            + FiltroEstadoCtaCte(QString()) });
    VincularEstadoCtaCte(*q, idEmpresa, desde, hasta);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Suma");
}

} // namespace

// Saves re-reading the opening and period sums when the statement is already open. The query must
// be the result of SQLEstadoCtaCte for this same company and range, because the opening balance is
// recovered from its Saldo column.
TSaldosCtaCte SaldosDeEstado(
    const platform::Query &q, qint64 idEmpresa, TDateTime desde, TDateTime hasta)
{
    TSaldosCtaCte s;
    if (q.isActive() && !q.isEmpty()) {
        // The rows carry the opening balance and the period's sum in their running balance.
        auto valor = [&q](int fila, const char *columna) {
            return importeDe(q.valueAt(fila, q.fieldByName(QLatin1String(columna)).index()));
        };
        // Undoes the first row's own movement: a balance of 150 after a debit of 50 means 100
        // before it. If the last row then shows 120, the period amounts to 20.
        s.Anterior = valor(0, "Saldo") - valor(0, "Debe") + valor(0, "Haber");
        s.Periodo = valor(q.recordCount() - 1, "Saldo") - s.Anterior;
        s.Movimientos = q.recordCount();
    } else {
        // No row carries the opening balance here, so it is summed from the table; the period's
        // sum and count keep their initial values.
        s.Anterior = sumaEstado(idEmpresa, QStringLiteral("(Fecha < :desde)"), desde, hasta);
    }
    // Movements after the period are never among the rows, so this needs a query in both cases.
    s.Posterior = sumaEstado(idEmpresa, QStringLiteral("(Fecha > :hasta)"), desde, hasta);
    s.Total = s.Anterior + s.Periodo + s.Posterior;
    return s;
}

// Reads all the balances in one pass over the company's movements. BETWEEN includes both bounds
// while the other two conditions are strict, so a dated movement falls into exactly one of the
// three sums. Movimientos adds up a condition worth 1 or 0, which counts the non-zero movements of
// the period.
TSaldosCtaCte LeerSaldosCtaCte(qint64 idEmpresa, TDateTime desde, TDateTime hasta)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IFNULL(SUM(IF(Fecha < :desde, Importe, 0)), 0) "
                                            "AS Anterior,"),
        QStringLiteral("  IFNULL(SUM(IF(Fecha BETWEEN :desde AND :hasta, Importe, 0)), 0) AS "
                       "Periodo,"),
        QStringLiteral("  IFNULL(SUM(IF(Fecha > :hasta, Importe, 0)), 0) AS Posterior,"),
        QStringLiteral("  IFNULL(SUM(Importe), 0) AS Total,"),
        QStringLiteral("  IFNULL(SUM((Fecha BETWEEN :desde AND :hasta) AND (Importe <> 0)), 0) "
                       "AS Movimientos"),
        QStringLiteral("FROM CCEmpre WHERE (Id_Empresa = :empresa) AND ")
            + FiltroEstadoCtaCte(QString()) });
    VincularEstadoCtaCte(*q, idEmpresa, desde, hasta);
    q->open();
    TSaldosCtaCte s;
    if (q->isEmpty())
        return s;
    s.Anterior = ImporteCampo(*q, "Anterior");
    s.Periodo = ImporteCampo(*q, "Periodo");
    s.Posterior = ImporteCampo(*q, "Posterior");
    s.Total = ImporteCampo(*q, "Total");
    s.Movimientos = int(EnteroCampo(*q, "Movimientos"));
    return s;
}

// A positive balance is the company's debt; an exact zero belongs to neither side and gives an
// empty text.
QString LadoSaldo(const TImporte &saldo)
{
    if (saldo > TImporte())
        return QStringLiteral("Deudor");
    if (saldo < TImporte())
        return QStringLiteral("Acreedor");
    return {};
}

QString TituloCtaCte(const TREmpresa &e, TDateTime desde, TDateTime hasta)
{
    QString t = QStringLiteral("Cuenta Corriente de ") + ArmarCodNomEmpresa(e);
    if (!EsRangoSinFechas(desde, hasta))
        t += QStringLiteral(" - Periodo ") + FechaAQDate(desde).toString(QStringLiteral("dd-MM-yy"))
            + QStringLiteral(" al ") + FechaAQDate(hasta).toString(QStringLiteral("dd-MM-yy"));
    return t;
}

// Builds the bands and their callbacks without any data. The callbacks capture this object, so it
// must stay at the same address while the report is in use.
TRptCtaCteEmpresa::TRptCtaCteEmpresa()
{
    Report &r = QrCtaCteDeEmpresa;
    r.margins = QMarginsF(38, 38, 38, 38);

    // The common title takes the left of the page header; the column titles and the balance
    // brought forward repeat on every page.
    Band &cab = r.addBand(BandKind::PageHeader, 104);
    Label *fecha = etiqueta(
        cab, QStringLiteral("QRLblFecha"), {}, kAncho - 200, 0, 200, fuente(8), Align::Right);
    for (const TColumna &c : kColumnas)
        etiqueta(cab, QStringLiteral("QRLbl") + QLatin1String(c.nombre),
            QString::fromUtf8(c.titulo), c.x, 66, c.ancho, fuente(9, true), c.alineacion);
    regla(cab, 84);
    Label *transporte = etiqueta(cab, QStringLiteral("QRLblTransporte"),
        QStringLiteral("Saldo anterior"), kColumnas[kDebe].x, 86, 170, fuente(8), Align::Left);
    Label *saldoTransporte = etiqueta(cab, QStringLiteral("QRLblSaldoTransporte"), {},
        kColumnas[kSaldo].x, 86, kColumnas[kSaldo].ancho, fuente(8, true), Align::Right);
    // Relies on the header being printed before its page's rows: SaldoReng then still holds the
    // balance after the last row of the previous page, or the opening balance on the first page,
    // where ctx.page is 0.
    cab.beforePrint = [this, fecha, transporte, saldoTransporte](Band &, const PrintContext &ctx) {
        fecha->text = QStringLiteral("Fecha : ") + FechaDDMMAAAA(GetFechaHoraServidor());
        transporte->text
            = ctx.page == 0 ? QStringLiteral("Saldo anterior") : QStringLiteral("Transporte");
        saldoTransporte->text = ImporteConMascara(SaldoReng);
    };

    Band &titulo = r.addBand(BandKind::Title, 24);
    QRLblTitulo
        = etiqueta(titulo, QStringLiteral("QRLblTitulo"), {}, 0, 2, kAncho, fuente(11, true));

    // Kept as a member because Preparar sets how many times this band repeats, once per row of the
    // query.
    m_detalle = &r.addBand(BandKind::Detail, kRenglon + 1);
    std::vector<Label *> celdas;
    for (const TColumna &c : kColumnas)
        celdas.push_back(etiqueta(*m_detalle, QStringLiteral("QRDBTxt") + QLatin1String(c.nombre),
            {}, c.x, 0, c.ancho, fuente(8), c.alineacion));
    // ctx.iteration is the row to print. The cells are addressed by their position in kColumnas,
    // so reordering that table means changing these indexes too.
    m_detalle->beforePrint = [this, celdas](Band &, const PrintContext &ctx) {
        const platform::Query &q = *m_q;
        auto valor = [&q, &ctx](const char *columna) {
            return q.valueAt(ctx.iteration, q.fieldByName(QLatin1String(columna)).index());
        };
        const TImporte debe = importeDe(valor("Debe"));
        const TImporte haber = importeDe(valor("Haber"));
        celdas[0]->text = valor("Fecha").toDate().toString(QStringLiteral("dd/MM/yy"));
        celdas[1]->text = valor("TipoSTR").toString();
        celdas[2]->text = valor("NumeroSTR").toString();
        celdas[3]->text = valor("Concepto").toString();
        // The side without an amount stays blank instead of showing a zero.
        celdas[kDebe]->text = debe == TImporte() ? QString() : ImporteConMascara(debe);
        celdas[kHaber]->text = haber == TImporte() ? QString() : ImporteConMascara(haber);
        celdas[kSaldo]->text = ImporteConMascara(importeDe(valor("Saldo")));
        // The printed balance comes from the query, while these sums feed the next page header and
        // the summary. They grow as rows are printed, so each row must pass through here once per
        // pass.
        SaldoReng += debe - haber;
        SaldoAlDebe += debe;
        SaldoAlHaber += haber;
    };

    Band &resumen = r.addBand(BandKind::Summary, 30 + 7 * (kRenglon + 2));
    regla(resumen, 2);
    Label *sumaDebe = etiqueta(resumen, QStringLiteral("QRLblSumaDebe"), {}, kColumnas[kDebe].x, 5,
        kColumnas[kDebe].ancho, fuente(8, true), Align::Right);
    Label *sumaHaber = etiqueta(resumen, QStringLiteral("QRLblSumaHaber"), {}, kColumnas[kHaber].x,
        5, kColumnas[kHaber].ancho, fuente(8, true), Align::Right);
    std::vector<std::pair<Label *, Label *>> lineas;
    // Six lines, 18 apart from 28: the last starts at 118 and ends at 134, within the band's
    // height of 156.
    for (int i = 0; i < 6; ++i) {
        const double y = 28 + i * (kRenglon + 2);
        Label *texto = etiqueta(resumen, QStringLiteral("QRLblResumen%1").arg(i + 1), {},
            kColumnas[3].x - 100, y, 340, fuente(9));
        Label *valor = etiqueta(resumen, QStringLiteral("QRLblResumenImporte%1").arg(i + 1), {},
            kColumnas[kSaldo].x, y, kColumnas[kSaldo].ancho, fuente(9, true), Align::Right);
        lineas.emplace_back(texto, valor);
    }
    // Runs after the detail rows, when the debit and credit sums are complete.
    resumen.beforePrint = [this, sumaDebe, sumaHaber, lineas](Band &, const PrintContext &) {
        sumaDebe->text = ImporteConMascara(SaldoAlDebe);
        sumaHaber->text = ImporteConMascara(SaldoAlHaber);
        const QString entre = QStringLiteral("Entre el ") + FechaDDMMAAAA(m_desde)
            + QStringLiteral(" y ") + FechaDDMMAAAA(m_hasta);
        // Needs one entry for each label pair created above, since the loop below is bounded by
        // the labels. "Saldo Actual" is the balance over all dates, so it differs from opening
        // plus period when there are later movements.
        const std::pair<QString, TImporte> textos[] = {
            { QStringLiteral("Saldo Anterior al ") + FechaDDMMAAAA(m_desde), m_saldos.Anterior },
            { entre + QStringLiteral(" al Debe"), SaldoAlDebe },
            { entre + QStringLiteral(" al Haber"), SaldoAlHaber },
            { QStringLiteral("Saldo del Periodo"), SaldoAlDebe - SaldoAlHaber },
            { QStringLiteral("Saldo Actual"), m_saldos.Total },
            { QStringLiteral("Saldo Posterior al ") + FechaDDMMAAAA(m_hasta), m_saldos.Posterior },
        };
        for (size_t i = 0; i < lineas.size(); ++i) {
            lineas[i].first->text = textos[i].first;
            lineas[i].second->text = ImporteConMascara(textos[i].second);
        }
    };

    Band &pie = r.addBand(BandKind::PageFooter, 22);
    Label *pagina = etiqueta(
        pie, QStringLiteral("QRLblPagina"), {}, kAncho - 120, 5, 120, fuente(8), Align::Right);
    pie.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };

    // Every copy, preview page and PDF starts from the balance before the period.
    r.beforePrint = [this](Report &, int) {
        // Without this reset a second pass would add its rows to the sums of the previous one, and
        // its first page would open with the earlier closing balance.
        SaldoReng = m_saldos.Anterior;
        SaldoAlDebe = SaldoAlHaber = TImporte();
    };
}

// Only the pointer to the query is kept, so the query must remain open and alive until printing
// ends.
void TRptCtaCteEmpresa::Preparar(platform::Query *q, const QString &titulo, TDateTime desde,
    TDateTime hasta, const TSaldosCtaCte &saldos)
{
    m_q = q;
    m_desde = desde;
    m_hasta = hasta;
    m_saldos = saldos;
    QrCtaCteDeEmpresa.title = titulo;
    QRLblTitulo->text = titulo;
    // The row count is taken now, so the query must be opened before this call. A null or closed
    // query prints no detail rows, which also keeps the detail callback from using m_q.
    m_detalle->printCount = q && q->isActive() ? q->recordCount() : 0;
}
