// Article movement reports over a year of `rows` voucher lines. In the same run: the per-article
// totals and the monthly totals (read and laid out) against the plain aggregate of the same rows
// (the same groups and sums, no stored function), and the detailed listing with its VAT matrix
// over `rows / 3` lines against a plain SELECT of the same rows and of every column the listing
// reads (its rate and discounts too). Prints the three ratios; needs the private server's
// CORVANTA_DB_*.
//
//     bash scripts/bench.sh article_reports [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/kzfechas.h"
#include "platform/db/connection.h"
#include "printing/reportegrilla.h"
#include "reports/movimientos/movimientosarticulos.h"
#include "reports/movimientos/totalesmovimientos.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;

// The plain aggregate: the same rows, groups and sums written as column arithmetic.
QString agregadoPlano(const QString &grupo, const QString &desde, const QString &hasta)
{
    // Each marker is filled in a single pass, so `grupo` lands in both the SELECT list and the
    // GROUP BY and may hold several comma-separated expressions. The amount mirrors a discounted
    // sale: price 10, quantity 2, discount 5 and total discount 0 give 10 * 95 / 100 * 100 / 100 *
    // 2 = 19. States 3 and 22 are left out, which drops the seeded annulled lines (state 3).
    return QStringLiteral(
        "SELECT %1, SUM(V.Cantidad), SUM(V.PrecioCosto * V.Cantidad), "
        "SUM(V.Precio * V.CotizacionDivisa * (100 - V.Descuento) / 100 * (100 - V.DescuentoTotal) "
        "/ 100 * V.Cantidad) FROM Ventas AS V WHERE V.Fecha >= '%2' AND V.Fecha <= '%3' "
        "AND V.Id_Entidad = 5 AND NOT V.Estado IN (3, 22) AND V.Divisa = 'P' GROUP BY %1")
        .arg(grupo, desde, hasta);
}

// Seeds one company database, times three pairs of plain read and report on it, and prints the
// median ratios. Returns 2 when the database could not be opened and 0 after a complete run: the
// ratios are only informed, no limit is applied to them.
int Medicion(const QStringList &args)
{
    // A smaller count is raised to 30, and so is text that is not a number, since atoi() gives 0
    // for it.
    const int rows = bench::Argumento(args, 1, 30, 300000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("barticulos"));
    if (base.isEmpty())
        return 2;
    // A copy of the module's connection handle; BorrarBaseEmpresa must clear it before the module
    // is freed.
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidadIva(db, 5, 2);
    // The recursive CTE that numbers the lines takes one iteration per line, so the limit has to
    // exceed `rows`; the 10 is slack. It is a session setting and holds only for statements on
    // this same connection.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // 2,000 articles in 20 categories, 300 customers.
    bench::run(db,
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
                       "Rubro, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                       "FROM s WHERE n < 2000) SELECT n, 5, CONCAT('A', n), CONCAT('Artículo ', "
                       "n), 1 + MOD(n, 20), 20 FROM s"));
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) "
                       "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < "
                       "300) SELECT n, 5, CONCAT('C', n), CONCAT('Empresa ', n), 'C' FROM s"));
    // A year of sales lines at 21 % and 10.5 % for customers of five VAT conditions, one in
    // fifty annulled.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "Fecha, TipoComprobante, NroPtoVta, NroComprobante, NroDeRenglon, CondicionIVA, "
            "Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Articulo, CodigoArticulo, "
            "DescripcionArticulo, Cantidad, Precio, PrecioCosto, Id_Vendedor, Rubro, Divisa, "
            "CotizacionDivisa, Descuento, DescuentoTotal, NetoGravado, PorcIVA, ImporteIVA, "
            "Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT n, 5, 1, 1, 1 + n DIV 4, DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) DAY), "
            "13, '0001', LPAD(1 + n DIV 4, 8, '0'), MOD(n, 4), ELT(1 + MOD(n, 5), 1, 2, 3, 4, 7), "
            "1 + MOD(n, 300), CONCAT('C', 1 + MOD(n, 300)), CONCAT('Empresa ', 1 + MOD(n, 300)), "
            "1 + MOD(n, 2000), CONCAT('A', 1 + MOD(n, 2000)), CONCAT('Artículo ', 1 + MOD(n, "
            "2000)), 1 + MOD(n, 7), 10 + MOD(n, 90), 5 + MOD(n, 40), 1, 1 + MOD(1 + MOD(n, 2000), "
            "20), 'P', 1, MOD(n, 3) * 5, 0, 8 + MOD(n, 80), IF(MOD(n, 2) = 0, 21, 10.5), "
            "IF(MOD(n, 2) = 0, 1.68, 0.84), IF(MOD(n, 50) = 0, 3, 20) FROM s")
            .arg(rows));
    // The current entity must be 5, the one the seeded lines carry and the plain queries filter
    // by.
    bench::AbrirSesionBench(5, 2);

    MsjGuion guion;
    guion.noLanzarAlTerminar();
    TParamMovimientos p;
    // Same period as the plain queries. The lines are dated MOD(n, 365) days after 1 January, so
    // the last possible date is 31 December and none falls outside.
    p.FDesde = QDateAFecha(QDate(2025, 1, 1));
    p.FHasta = QDateAFecha(QDate(2025, 12, 31));
    QStringList rubros;
    for (int r = 1; r <= 20; ++r)
        rubros << QString::number(r);
    // All twenty seeded categories, so this list matches every line and the plain queries need no
    // category condition.
    p.Rubros = rubros.join(u',');
    p.RubrosTexto = QStringLiteral("1-20");
    // The type every seeded line carries; the plain queries can therefore omit it and still read
    // the same rows.
    p.Tipos = QStringLiteral("13");
    // The descriptions are built once, before the rounds, so the times cover reading and laying
    // out but not this step.
    const TDescripcionGrilla dTodos = DescripcionMovimientosTodos(p, QStringLiteral("P"), false);
    const TDescripcionGrilla dMensual = DescripcionTotalesMensuales(p);
    // The detailed listing over a third of the year's lines (four months).
    TParamMovimientos q = p;
    // 120 of the 365 days: with 300,000 lines, about 98,600 before the annulled ones are left out.
    q.FHasta = QDateAFecha(QDate(2025, 4, 30));
    const TDescripcionGrilla dDetallado
        = DescripcionMovimientosTodosDetallado(q, QStringLiteral("P"));

    std::vector<double> planoA, todos, planoM, mensual, planoD, detallado;
    long long checksum = 0;
    int pagTodos = 0, pagMensual = 0, pagDetallado = 0;
    // Plain read and report alternate within each round, so a change in the server's load or
    // caches tends to touch both sides. With three samples the median is the middle one: 120, 90
    // and 95 give 95.
    for (int ronda = 0; ronda < 3; ++ronda) {
        QElapsedTimer t;
        planoA.push_back(lecturaPlana(db,
            agregadoPlano(QStringLiteral("V.Id_Articulo"), "2025-01-01", "2025-12-31"), checksum));
        t.start();
        pagTodos = bench::ArmarReporte(dTodos, checksum);
        todos.push_back(ms(t));

        // Two expressions in one group: twelve rows come back for the year, against one per
        // article in the previous aggregate.
        planoM.push_back(lecturaPlana(db,
            agregadoPlano(
                QStringLiteral("YEAR(V.Fecha), MONTH(V.Fecha)"), "2025-01-01", "2025-12-31"),
            checksum));
        // lecturaPlana keeps its own timer; without this restart the plain read would be charged
        // to the report.
        t.restart();
        pagMensual = bench::ArmarReporte(dMensual, checksum);
        mensual.push_back(ms(t));

        // No currency condition here, unlike the aggregates: every seeded line is in 'P', so the
        // rows are still those of the listing.
        planoD.push_back(lecturaPlana(db,
            QStringLiteral("SELECT V.Fecha, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad, "
                           "V.CodigoEmpresa, V.NombreEmpresa, V.NetoGravado, V.Precio, V.PorcIVA, "
                           "V.ImporteIVA, V.CondicionIVA, V.TipoComprobante, V.NroPtoVta, "
                           "V.NroComprobante, V.Rubro, V.CotizacionDivisa, V.Descuento, "
                           "V.DescuentoTotal, V.CodigoVendedor FROM Ventas AS V WHERE V.Fecha >= "
                           "'2025-01-01' AND V.Fecha <= '2025-04-30' AND V.Id_Entidad = 5 AND NOT "
                           "V.Estado IN (3, 22) ORDER BY V.Fecha, V.TipoComprobante, V.NroPtoVta, "
                           "V.NroComprobante, V.NroDeRenglon"),
            checksum));
        t.restart();
        pagDetallado = bench::ArmarReporte(dDetallado, checksum);
        detallado.push_back(ms(t));
    }
    // Has to follow the last query and report, since it drops the database and frees the main data
    // module; from here on only the collected numbers are used.
    bench::BorrarBaseEmpresa(db, base);
    const double pa = bench::median(planoA), ta = bench::median(todos);
    const double pm = bench::median(planoM), tm = bench::median(mensual);
    const double pd = bench::median(planoD), td = bench::median(detallado);
    std::printf("Per-article totals over %d lines of one year (%d pages):\n", rows, pagTodos);
    std::printf("plain aggregate by article: %.1f ms; report read and laid out: %.1f ms\n", pa, ta);
    // Above 1 means the report is slower: 300 ms against a plain 200 ms prints 1.50.
    std::printf("ratio per-article/plain: %.2f\n", ta / pa);
    std::printf("Monthly totals (%d pages):\n", pagMensual);
    std::printf("plain aggregate by month: %.1f ms; report read and laid out: %.1f ms\n", pm, tm);
    std::printf("ratio monthly/plain: %.2f\n", tm / pm);
    std::printf(
        "Detailed listing with the VAT matrix over four months (%d pages):\n", pagDetallado);
    std::printf("plain SELECT of the lines: %.1f ms; listing read and laid out: %.1f ms\n", pd, td);
    std::printf("ratio detailed/plain: %.2f\n", td / pd);
    std::printf("(medians of 3; checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
