/*
 * Builds the SQL of the cash consultations, opens it on a query the caller passes, and turns an
 * opened dataset into totals or a previewed listing. The opening functions keep one order: close,
 * set the text, bind the parameters that text names, open, then give the amount columns their
 * mask. Summing and printing take the dataset already open and read it by the aliases those
 * queries give, so an alias renamed on one side must be renamed on the other. Rows are walked
 * through one shared helper that returns to the current row, so a form can sum or print what its
 * grid shows. The signs differ by table: a positive Importe is money in for Caja and money out for
 * CajaGas.
 */
#include "treasury/movimientoscaja.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "treasury/cierrecaja.h"
#include "treasury/divisas.h"
#include "vouchers/listadocolumnas.h"

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

using namespace platform::report;

namespace {

QString corta(TDateTime f)
{
    return FechaAQDate(f).toString(QStringLiteral("dd-MM-yy"));
}

// Both ends are included, as the queries compare with BETWEEN. The SQL must already be set on q
// and must name :desde and :hasta.
void rango(platform::Query &q, TDateTime desde, TDateTime hasta)
{
    FechaParam(q.paramByName(QStringLiteral("desde")), desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
}

// Walks every row of the dataset without moving what a grid over it shows.
template <class F> void recorrer(platform::Dataset &q, F &&fila)
{
    // A closed or empty dataset has no current row to come back to, so the walk ends before
    // touching the controls.
    if (!q.isActive() || q.isEmpty())
        return;
    const int actual = q.recNo();
    // Controls are disabled before the first move and enabled only after the record number is
    // restored; in another order a grid over q would follow the walk.
    q.disableControls();
    for (q.first(); !q.eof(); q.next())
        fila();
    q.setRecNo(actual);
    q.enableControls();
}

// An amount cell that is empty for zero or NULL.
QString montoNoCero(const platform::Dataset &q, const char *columna)
{
    const TImporte v = ImporteCampo(q, columna);
    return v.EsCero() ? QString() : ImporteConMascara(v);
}

QString fechaCorta(const platform::Dataset &q, const char *columna)
{
    const TDateTime f = FechaCampo(q, columna);
    return EsFechaVacia(f) ? QString() : FechaAQDate(f).toString(QStringLiteral("dd/MM/yy"));
}

// Ingreso and Egreso of a CajaGas row (alias GAS) in local money: a contribution (negative
// Importe) is an income, a withdrawal an expense; rows in another currency at their value.
const char *kIngresoGas = "CASE WHEN GAS.Importe < 0 THEN -GAS.Importe * IF(IFNULL(GAS.Divisa, "
                          ":local) = :local, 1, GAS.VALDIVISA) ELSE 0 END";
// With VALDIVISA 5, an Importe of 100 in another currency gives Egreso 500 and Ingreso 0; an
// Importe of -100 whose Divisa is NULL counts as local and gives Ingreso 100 and Egreso 0. Both
// expressions need the row aliased GAS and the :local parameter bound.
const char *kEgresoGas = "CASE WHEN GAS.Importe > 0 THEN GAS.Importe * IF(IFNULL(GAS.Divisa, "
                         ":local) = :local, 1, GAS.VALDIVISA) ELSE 0 END";

// Needed by each query that embeds kIngresoGas or kEgresoGas, since both compare the row's
// currency with :local.
void monedaLocal(platform::Query &q)
{
    q.paramByName(QStringLiteral("local")).setAsString(QString(GetMonedaLocalCaja()));
}

// The titles carry accents and are read as UTF-8, while the element name, built from the column
// name, must stay plain ASCII. Positions and widths are in the units of the listing's layout; a
// column is left aligned unless `derecha` is given.
TColumnaListado columna(
    const char *nombre, const char *titulo, double x, double ancho, bool derecha = false)
{
    return { QStringLiteral("QRDBTxt") + QLatin1String(nombre), QString::fromUtf8(titulo), x, ancho,
        derecha ? Align::Right : Align::Left };
}

// A listing of every row of q under its title and one more line (element name and text): `fila`
// gives the texts of the current row, `resumen` the summary once every row was read. With no rows
// only the message.
void imprimirFilas(platform::Dataset &q, const QString &titulo, std::pair<QString, QString> linea,
    std::vector<TColumnaListado> columnas, const std::function<QStringList()> &fila,
    const std::function<QString()> &resumen)
{
    // A dataset that is not active counts as zero rows, so recordCount is not asked of a closed
    // query.
    if (MsjConsultaSinResultado(q.isActive() ? q.recordCount() : 0))
        return;
    TListadoColumnas l;
    l.titulo = titulo;
    l.lineas = { std::move(linea) };
    l.columnas = std::move(columnas);
    // `fila` must return its texts in the order of `columnas`, as the two are matched by position.
    recorrer(q, [&] { l.filas.push_back(fila()); });
    // Called after the walk has ended, so a total that `fila` accumulates is complete, and
    // `resumen` may walk the same dataset again.
    l.resumen = resumen();
    Report r;
    ArmarListadoColumnas(l, r);
    MostrarListado(r);
}

} // namespace

// Kinds other than the cash-only and cheque-only ones get no suffix.
QString TituloMovimientosCaja(const TFiltroMovimientosCaja &f)
{
    QString t = QStringLiteral("Movimientos de Caja del ") + corta(f.desde) + QStringLiteral(" al ")
        + corta(f.hasta) + QStringLiteral(" en ") + GetNombreDivisa(f.divisa);
    if (f.tipo == CjSoloEfectivo)
        t += QStringLiteral(" (Solo Movs. en Efectivo)");
    else if (f.tipo == CjaSoloChde3)
        t += QStringLiteral(" (Solo Movs. con Cheques)");
    return t;
}

// Each movement is split by its sign: an Importe of -50 gives EntroPesos NULL and SalioPesos 50,
// and a zero leaves both NULL. The outer joins keep movements that have no company, voucher or
// rubro row. The kind, the closing and the user add conditions to the fixed text, and a parameter
// is bound only if its condition was added.
void AbrirMovimientosCaja(platform::Query &q, const TFiltroMovimientosCaja &f)
{
    // The names of the small catalogues (payment modes, cash rubros, currencies, voucher types)
    // come from one-row subqueries, which the server answers once per distinct code from its
    // subquery cache; a join looks each movement up again. The subquery of a currency whose code
    // is repeated takes one of them.
    // clang-format off
    QStringList sql {
        QStringLiteral("SELECT C.Fecha, C.Hora, C.Detalle,"),
        QStringLiteral("IFNULL((SELECT MP.Nombre FROM kztables.CajaModosPagos MP WHERE MP.Tipo = C.ModoPago), '') AS ModoPagoSTR,"),
        QStringLiteral("IFNULL((SELECT CR.Nombre FROM kztables.CajaRubros CR WHERE CR.Tipo = C.Rubro), '') AS RubroSTR,"),
        QStringLiteral("IF(IFNULL(C.Rubro, '') <> '', CONCAT(RPAD(IFNULL(C.Banco, ''), 10, ' '), ' ',"),
        QStringLiteral("  RPAD(IFNULL(C.NroCheque, ''), 10, ' '), ' ', RPAD(IFNULL(C.NroIntCheque, ''), 10, ' ')), ' ') AS DetalleSTR,"),
        QStringLiteral("IF(C.Importe > 0, C.Importe, NULL) AS EntroPesos, IF(C.Importe < 0, -C.Importe, NULL) AS SalioPesos,"),
        QStringLiteral("IFNULL((SELECT D.Abreviacion FROM Divisas D WHERE D.Codigo = C.Divisa LIMIT 1), '') AS DivisaStr,"),
        QStringLiteral("IFNULL((SELECT T.NombreAbreviado FROM TiposComprobantes T WHERE T.Tipo = C.TipoCompOri), '') AS TipoCompOriSTR,"),
        QStringLiteral("IF((IFNULL(C.Rubro, '') <> '') AND (IFNULL(C.NroCompOri, '') <> ''), CONCAT(IFNULL(C.NroPtoVtaCompOri, IFNULL(C.NroPtoVta, '')), '-',"),
        QStringLiteral("  LPAD(IFNULL(C.NroCompOri, ''), 8, '0')), '') AS NroCompOriStr,"),
        QStringLiteral("C.CodEmpreOri, IFNULL(E.Clase, '') AS ClaseEmp,"),
        QStringLiteral("CASE WHEN C.Rubro IN ('R', 'A') THEN RUB.CODIGO END AS CodRubApRtCaja,"),
        QStringLiteral("C.Id_CjaRubGas, C.Id_Comprobante, IFNULL(F.Usuario, '') AS User"),
        QStringLiteral("FROM Caja C"),
        QStringLiteral("LEFT JOIN Empresas E ON (E.Id_Empresa = C.Id_EmpreOri)"),
        QStringLiteral("LEFT JOIN Facturas F ON (F.Id_Comprobante = C.Id_Comprobante)"),
        // The rubro of a withdrawal or contribution: the row names its CajaGas rubro.
        QStringLiteral("LEFT JOIN CajaRub RUB ON (RUB.Id_CajaRub = C.Id_CjaRubGas)"),
        QStringLiteral("WHERE (C.Fecha BETWEEN :desde AND :hasta) AND (C.Divisa = :divisa)"),
    };
    // clang-format on
    if (f.tipo == CjSoloEfectivo)
        sql << QStringLiteral("AND (C.ModoPago IN ('C', 'I')) AND (C.Importe <> 0)");
    else if (f.tipo == CjaSoloChde3)
        sql << QStringLiteral("AND (C.ModoPago = 'H') AND (C.Importe <> 0)");
    // A movement belongs to the active cash while its Id_Cierre is NULL.
    if (f.soloCajaActiva)
        sql << QStringLiteral("AND (C.Id_Cierre IS NULL)");
    sql << QStringLiteral("AND ") + ArmaFiltroSistema(0x63, QStringLiteral("C"));
    // The user comes from the outer-joined voucher, so with this condition a movement without a
    // voucher drops out: its F.Usuario is NULL and equals nothing.
    if (!f.usuario.isEmpty())
        sql << QStringLiteral("AND (F.Usuario = :usuario)");
    // Id_Caja settles movements of the same date and time, which keeps the running balance of the
    // printed listing the same from one run to the next.
    sql << QStringLiteral("ORDER BY C.Fecha, C.Hora, C.Id_Caja");
    q.close();
    q.setSql(sql);
    rango(q, f.desde, f.hasta);
    q.paramByName(QStringLiteral("divisa")).setAsString(QString(f.divisa));
    // Same test as the one that added the condition: without it the text has no :usuario to bind.
    if (!f.usuario.isEmpty())
        q.paramByName(QStringLiteral("usuario")).setAsString(f.usuario);
    q.open();
    for (const char *c : { "EntroPesos", "SalioPesos" })
        q.fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraImporte());
}

// NULL amounts add nothing, and a closed dataset gives zero totals. The two field references are
// taken before the walk and read the value of whichever row is current, so they serve for all the
// rows.
TTotalesCaja SumarColumnas(platform::Dataset &q, const char *ingreso, const char *egreso)
{
    TTotalesCaja t;
    if (!q.isActive())
        return t;
    // Found once: a lookup by name for every row would cost more than the sum.
    const platform::Field &entra = Campo(q, ingreso);
    const platform::Field &sale = Campo(q, egreso);
    recorrer(q, [&] {
        t.Ingresos += ImporteCampo(entra);
        t.Egresos += ImporteCampo(sale);
    });
    return t;
}

// Ingreso and Egreso come out in local money, while Importe stays in the row's own currency and
// with its own sign. The order by Id_CajaGas within a date keeps the rows stable.
void AbrirGastosDeRubro(
    platform::Query &q, qint32 codigo, TDateTime desde, TDateTime hasta, bool conAnulados)
{
    // clang-format off
    q.close();
    // `conAnulados` changes only the mask handed to the system filter; columns, dates and order
    // are the same both ways. AnioMes has no padding: March 2024 gives "2024-3", so as text it
    // does not sort by month.
    q.setSql({
        QStringLiteral("SELECT GAS.CODIGO AS Codigo, GAS.FECHA AS Fecha, GAS.DESCRIPCION AS Descripcion,"),
        QStringLiteral("GAS.Importe, GAS.VALDIVISA AS ValDivisa, GAS.Divisa, IFNULL(D.Abreviacion, '') AS DivisaStr,"),
        QStringLiteral("%1 AS Ingreso, %2 AS Egreso,").arg(QLatin1String(kIngresoGas), QLatin1String(kEgresoGas)),
        QStringLiteral("CONCAT(YEAR(GAS.FECHA), '-', MONTH(GAS.FECHA)) AS AnioMes, GAS.Id_Comprobante"),
        QStringLiteral("FROM CajaGas GAS LEFT JOIN Divisas D ON (D.Codigo = GAS.Divisa)"),
        QStringLiteral("WHERE (GAS.CODIGO = :codigo) AND (GAS.FECHA BETWEEN :desde AND :hasta) AND ")
            + ArmaFiltroSistema(conAnulados ? 0x23 : 0x63, QStringLiteral("GAS")),
        QStringLiteral("ORDER BY GAS.FECHA, GAS.Id_CajaGas") });
    // clang-format on
    q.paramByName(QStringLiteral("codigo")).setAsInteger(codigo);
    rango(q, desde, hasta);
    monedaLocal(q);
    q.open();
    for (const char *c : { "Importe", "Ingreso", "Egreso" })
        q.fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraImporte());
}

// Several rows may share a code and one has to be chosen. The comparison with 22 yields 0 or 1, so
// rows in that Estado sort last and name the rubro only when no other row does; among equals the
// lowest Id_CajaRub wins.
QString NombreRubroCaja(qint32 codigo)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT NOMBRE AS Result FROM CajaRub RUB"),
                           QStringLiteral("WHERE (RUB.CODIGO = :codigo) AND ")
                               + ArmaFiltroSistema(0x61, QStringLiteral("RUB")),
                           QStringLiteral("ORDER BY RUB.Estado = 22, RUB.Id_CajaRub LIMIT 1") },
        QStringLiteral("codigo"), codigo);
    return q->isEmpty() ? QString() : TextoCampo(*q, "Result");
}

// The inner join leaves out rubros without movements in the range. Grouping is by code alone, so
// the descriptive columns go through MAX to give one value per group. Divisa is the rubro's own
// currency, but the totals are in local money, each movement converted by its own VALDIVISA before
// the sum.
void AbrirTotalesPorRubros(platform::Query &q, TDateTime desde, TDateTime hasta)
{
    // clang-format off
    q.close();
    q.setSql({
        QStringLiteral("SELECT RUB.CODIGO AS Codigo, MAX(RUB.NOMBRE) AS Nombre, MAX(GAS.CODIGO) AS CodGas,"),
        QStringLiteral("MAX(RUB.Divisa) AS Divisa, IFNULL(MAX(D.Abreviacion), '') AS DivisaStr,"),
        QStringLiteral("SUM(%1) AS TotalIngresos, SUM(%2) AS TotalEgresos").arg(QLatin1String(kIngresoGas), QLatin1String(kEgresoGas)),
        QStringLiteral("FROM CajaRub RUB JOIN CajaGas GAS ON (GAS.CODIGO = RUB.CODIGO)"),
        QStringLiteral("LEFT JOIN Divisas D ON (D.Codigo = RUB.Divisa)"),
        QStringLiteral("WHERE (GAS.FECHA BETWEEN :desde AND :hasta) AND ")
            + ArmaFiltroSistema(0x63, QStringLiteral("GAS")) + QStringLiteral(" AND ")
            + ArmaFiltroSistema(0x63, QStringLiteral("RUB")),
        QStringLiteral("GROUP BY RUB.CODIGO ORDER BY RUB.CODIGO") });
    // clang-format on
    rango(q, desde, hasta);
    monedaLocal(q);
    q.open();
    for (const char *c : { "TotalIngresos", "TotalEgresos" })
        q.fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraImporte());
}

// Selects rows by their currency but adds the Ingreso and Egreso columns, which are already
// converted: a row in currency D with Importe -10 and VALDIVISA 5 adds 50 to the income of D, not
// 10.
TTotalesCaja SumarEnDivisa(platform::Dataset &q, QChar divisa)
{
    TTotalesCaja t;
    if (!q.isActive())
        return t;
    const platform::Field &columnaDivisa = Campo(q, "Divisa");
    const platform::Field &entra = Campo(q, "Ingreso");
    const platform::Field &sale = Campo(q, "Egreso");
    QChar local; // asked once, for the first row without a currency
    recorrer(q, [&] {
        const QString d = columnaDivisa.asString().trimmed();
        if (d.isEmpty() && local.isNull())
            local = GetMonedaLocalCaja();
        // Only the first character of Divisa is compared, and a row with a blank one counts as
        // local.
        if ((d.isEmpty() ? local : d.at(0)) != divisa)
            return;
        t.Ingresos += ImporteCampo(entra);
        t.Egresos += ImporteCampo(sale);
    });
    return t;
}

// Walks the rows once, keeping the printed texts and, in parallel, the amounts each page will
// need. The page figures cannot be known until the layout has placed the rows, so they are
// computed in a hook that runs after it and painted by another one on the page footer.
void ImprimirCajaMovimientos(platform::Dataset &q, const QString &titulo)
{
    if (MsjConsultaSinResultado(q.isActive() ? q.recordCount() : 0))
        return;
    struct TFila
    {
        // The balance is kept per row so that a page can show the one reached at its last row
        // without adding up the earlier pages.
        TImporte entro, salio, saldo;
    };
    // Shared ownership, because the layout hook stored in the report holds these rows as well.
    auto filas = std::make_shared<std::vector<TFila>>();
    TListadoColumnas l;
    l.titulo = titulo;
    l.columnas = { columna("Fecha", "Fecha", 0, 40), columna("Hora", "Hora", 42, 28),
        columna("Detalle", "Concepto", 72, 130), columna("ModoPagoSTR", "Modo", 204, 44),
        columna("DetalleSTR", "Detalle", 250, 96), columna("EntroPesos", "Entró", 348, 56, true),
        columna("SalioPesos", "Salió", 406, 56, true), columna("Saldo", "Saldo", 464, 60, true),
        columna("Comprobante", "Comprobante", 528, 78), columna("DivisaStr", "", 608, 20),
        columna("RubroSTR", "", 630, 34), columna("CodEmpreOri", "Empresa", 666, 34),
        columna("User", "Usuario", 702, 16) };
    // Starts at zero, not at an earlier cash balance: it covers just the listed rows. 100 in and
    // then 30 out show 100 and 70.
    TImporte saldo;
    TTotalesCaja total;
    recorrer(q, [&] {
        TFila f { ImporteCampo(q, "EntroPesos"), ImporteCampo(q, "SalioPesos"), {} };
        saldo += f.entro - f.salio;
        f.saldo = saldo;
        total.Ingresos += f.entro;
        total.Egresos += f.salio;
        filas->push_back(f);
        // The thirteen texts follow the order of the columns above; a column added or moved there
        // has to be added or moved here too.
        l.filas.push_back({ fechaCorta(q, "Fecha"), TextoCampo(q, "Hora").left(5),
            TextoCampo(q, "Detalle"), TextoCampo(q, "ModoPagoSTR"), TextoCampo(q, "DetalleSTR"),
            montoNoCero(q, "EntroPesos"), montoNoCero(q, "SalioPesos"), ImporteConMascara(saldo),
            (TextoCampo(q, "TipoCompOriSTR") + QLatin1Char(' ') + TextoCampo(q, "NroCompOriStr"))
                .trimmed(),
            TextoCampo(q, "DivisaStr"), TextoCampo(q, "RubroSTR"), TextoCampo(q, "CodEmpreOri"),
            TextoCampo(q, "User") });
    });
    l.resumen = QStringLiteral("Cantidad de Movimientos : %1    Entró : %2    Salió : %3    "
                               "Saldo : %4")
                    .arg(filas->size())
                    .arg(ImporteConMascara(total.Ingresos), ImporteConMascara(total.Egresos),
                        ImporteConMascara(saldo));
    Report r;
    ArmarListadoColumnas(l, r);

    // Each page's count, income, expense and the running balance at its last row, from where
    // the layout put the rows (a page painted alone shows the same figures).
    Band *detalle = nullptr, *pie = nullptr;
    // The hooks need the detail band, to recognise the rows among the placements, and the page
    // footer, to add a line to it. Both pointers belong to the report.
    for (const auto &b : r.bands()) {
        if (b->kind == BandKind::Detail)
            detalle = b.get();
        else if (b->kind == BandKind::PageFooter)
            pie = b.get();
    }
    // Written by the layout hook and read by the footer hook, which each keep a share of it.
    auto paginas = std::make_shared<std::vector<QString>>();
    r.afterLayout = [filas, paginas, detalle](const Layout &layout) {
        // Starting from empty texts drops the figures of an earlier layout, and a page without
        // rows keeps its empty text.
        paginas->assign(layout.size(), QString());
        for (size_t p = 0; p < layout.size(); ++p) {
            int n = 0;
            TTotalesCaja t;
            TImporte saldoPagina;
            for (const Placement &pl : layout[p]) {
                // Headers, footers and the summary are placed too; only detail placements stand
                // for a movement.
                if (pl.band != detalle)
                    continue;
                // The iteration of a detail placement is the index of its row, which holds because
                // one entry was pushed here for each listing row, in the same order.
                const TFila &f = filas->at(size_t(pl.iteration));
                ++n;
                t.Ingresos += f.entro;
                t.Egresos += f.salio;
                // Overwritten at each row, so the last one on the page stays. If page one has 100
                // in and 30 out and page two 20 in, page two shows Entró 20 and Saldo 90: the
                // amounts are the page's, the balance is carried.
                saldoPagina = f.saldo;
            }
            if (n > 0)
                (*paginas)[p]
                    = QStringLiteral("Cantidad de Comprobantes por Página : %1    "
                                     "Entró : %2    Salió : %3    Saldo : %4")
                          .arg(n)
                          .arg(ImporteConMascara(t.Ingresos), ImporteConMascara(t.Egresos),
                              ImporteConMascara(saldoPagina));
        }
    };
    auto *totales = pie->add<Label>();
    totales->name = QStringLiteral("QRLblTotalesPagina");
    // On a line of its own under the common footer.
    totales->rect = QRectF(0, pie->height + 2, AnchoListado, 14);
    // Grown after the label took its position from the old height: a gap of 2, the 14 of the label
    // and 2 more below it.
    pie->height += 18;
    totales->autoSize = false;
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(8);
    totales->font = fuente;
    const auto previo = pie->beforePrint;
    // The handler the footer already had is kept and runs first; replacing it outright would lose
    // whatever it prints.
    pie->beforePrint = [previo, paginas, totales](Band &b, const PrintContext &ctx) {
        if (previo)
            previo(b, ctx);
        // A page number beyond the computed pages prints an empty line instead of reading outside
        // the vector.
        totales->text
            = size_t(ctx.page) < paginas->size() ? paginas->at(size_t(ctx.page)) : QString();
    };
    MostrarListado(r);
}

// The total is a net one, since Importe keeps its sign: a withdrawal of 100 and a contribution of
// 20 in the same currency add up to 80. It lives here and is captured by both functions, which
// imprimirFilas calls before returning.
void ImprimirGastosDeRubro(platform::Dataset &q, const QString &titulo)
{
    TImporte total;
    imprimirFilas(
        q, QStringLiteral("Detalle Gastos del Rubro"), { QStringLiteral("QRLblRubro"), titulo },
        { columna("Fecha", "Fecha", 0, 70), columna("Descripcion", "Descripcion", 80, 360),
            columna("Importe", "Importe", 450, 120, true),
            columna("DivisaStr", "Divisa", 590, 60) },
        [&] {
            total += ImporteCampo(q, "Importe");
            return QStringList { fechaCorta(q, "Fecha"), TextoCampo(q, "Descripcion"),
                ImporteConMascara(ImporteCampo(q, "Importe")), TextoCampo(q, "DivisaStr") };
        },
        [&] { return QStringLiteral("Total Importe : ") + ImporteConMascara(total); });
}

void ImprimirTotalesPorRubros(platform::Dataset &q, const QString &titulo)
{
    imprimirFilas(
        q, QStringLiteral("Totales Por Rubros de Caja"), { QStringLiteral("QRLblRango"), titulo },
        { columna("Codigo", "Código", 0, 60), columna("Nombre", "Nombre", 70, 300),
            columna("DivisaStr", "Divisa", 380, 60),
            columna("TotalIngresos", "Ingresos", 450, 120, true),
            columna("TotalEgresos", "Egresos", 590, 120, true) },
        [&] {
            return QStringList { TextoCampo(q, "Codigo"), TextoCampo(q, "Nombre"),
                TextoCampo(q, "DivisaStr"), ImporteConMascara(ImporteCampo(q, "TotalIngresos")),
                ImporteConMascara(ImporteCampo(q, "TotalEgresos")) };
        },
        [&] {
            // A second walk over q, possible because the walk that collected the rows has finished
            // by the time the summary is asked for.
            const TTotalesCaja t = SumarColumnas(q, "TotalIngresos", "TotalEgresos");
            return QStringLiteral("Total Importe : Ingresos %1    Egresos %2")
                .arg(ImporteConMascara(t.Ingresos), ImporteConMascara(t.Egresos));
        });
}
