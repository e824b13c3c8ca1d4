// The dashboard over a year of data (100,000 vouchers with a line each, 10,000 companies with
// their balances, 10,000 articles with stock in two deposits, cash and cheques), against the raw
// aggregate queries of the same figures run in the same process: the main page's load (settings,
// temporary tables, figures and charts) against the plain sums; the month page's load against
// the plain grouped sums of its charts; the company ranking and the valued stock (read into their
// report rows) against a plain read of their own grouped statements. Prints the ratios; each
// should stay within 2.
//
//     bash scripts/bench.sh dashboard [vouchers]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "reports/articulos/articulosrpt.h"
#include "reports/articulos/rankingempresas.h"
#include "reports/tablero/frmdashboardpag2.h"
#include "reports/tablero/frmdashboardppal.h"
#include "session/usuarios.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The seeding SQL and the raw queries write this 5 out as a literal, so a change here has to be
// made in all of them too, or the session opens on an entity without rows.
constexpr qint64 kEntidad = 5;

// Wall time of one call in fractional milliseconds. Objects local to the callable are destroyed
// before the clock is read, so a form's construction and teardown both count.
double ms(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// One row of the final table. Each round adds one time to both vectors, and only their medians are
// compared.
struct TMedida
{
    const char *Nombre;
    std::vector<double> Programa, Plano;
};

// Seeds a database of its own, prepares the raw statements and the report descriptions outside the
// timing, then times both sides in five rounds. Returns 0 when all four ratios hold, 1 when one is
// over, and 2 when the database or the report statements cannot be prepared.
int Medicion(const QStringList &args)
{
    const int vouchers = bench::Argumento(args, 1, 100, 100000);
    // The floor of 10 keeps the divisor of the seller formula below, companies / 10, from falling
    // under 1. With 100,000 vouchers both counts are 10,000.
    const int empresas = std::max(10, vouchers / 10), articulos = std::max(10, vouchers / 10);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bdsh"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    const auto run = [&db](const QString &sql) { bench::run(db, sql); };
    bench::SembrarEntidad(db, 5);
    // The seeds number their rows with a recursive query, the longest running up to the voucher
    // count, and a lower limit would cut it short. The setting belongs to the session, so it has
    // to come before the inserts and on the same connection.
    run(QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(vouchers + 10));
    // With a rate of 1000, a row in 'D' weighs visibly in every converted sum, so a missed
    // conversion would show in the totals.
    run(QStringLiteral("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'"));
    // Companies: customers, suppliers and sellers; their balances in pesos and dollars.
    run(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, "
                       "Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                       "WHERE n < %1) SELECT n, 5, n, CONCAT('Empresa ', n), ELT(1 + MOD(n, 10), "
                       "'C','C','C','C','C','C','P','P','P','V'), 20 FROM s")
            .arg(empresas));
    // A company may already have its balance row, in which case only currency and balance are
    // overwritten. Balances run from -999.75 to 1000.25 and are never zero: company 7 gets 259 -
    // 1000 + 0.25 = -740.75, in 'D' because 7 divides its id.
    run(QStringLiteral("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, "
                       "Estado) SELECT Id_Empresa, 5, Clase, IF(MOD(Id_Empresa, 7) = 0, 'D', 'P'), "
                       "MOD(Id_Empresa * 37, 2001) - 1000 + 0.25, 20 FROM Empresas "
                       "ON DUPLICATE KEY UPDATE Divisa = VALUES(Divisa), Saldo = VALUES(Saldo)"));
    // Articles in 40 categories with stock in two deposits.
    run(QStringLiteral(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
        "CostoUltimaCompra, PrecioVenta1, Divisa, ManejaStock, EstaEnLista, Estado) "
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < "
        "%1) SELECT n, 5, n, CONCAT('Artículo ', n), MOD(n, 40), 1 + MOD(n, 97), "
        "2 + MOD(n, 97), IF(MOD(n, 11) = 0, 'D', 'P'), 1, 1, 20 FROM s")
            .arg(articulos));
    // The join with the two-row table D gives two stock rows per article. Article 5 holds 5 + 1 =
    // 6 in deposit 1 and 7 in deposit 2, so no stock is zero.
    run(QStringLiteral("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) "
                       "SELECT Id_Articulo, 5, D.d, MOD(Id_Articulo, 13) + D.d, 20 FROM Articulos, "
                       "(SELECT 1 AS d UNION ALL SELECT 2) AS D"));
    // One row in four is paid with 'Q' and one in three already has a closing, so the raw cash
    // sum, which wants 'C' and no closing, takes half of the rows: 10,000 of the 20,000 seeded by
    // default.
    run(QStringLiteral("INSERT INTO Caja (Id_Entidad, Fecha, Importe, Divisa, ModoPago, Id_Cierre, "
                       "Estado, Rubro) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                       "FROM s WHERE n < %1) SELECT 5, CURDATE() - INTERVAL MOD(n, 365) DAY, "
                       "MOD(n, 500) - 100, IF(MOD(n, 9) = 0, 'D', 'P'), IF(MOD(n, 4) = 0, 'Q', "
                       "'C'), IF(MOD(n, 3) = 0, 1, NULL), 20, 'C' FROM s")
            .arg(vouchers / 5));
    run(QStringLiteral(
        "INSERT INTO Cheques (Id_Entidad, Importe, EnCartera, Estado) WITH RECURSIVE "
        "s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) SELECT 5, "
        "100 + MOD(n, 900), MOD(n, 5) <> 0, IF(MOD(n, 31) = 0, 44, 20) FROM s")
            .arg(vouchers / 20));
    // A year of vouchers: sales, purchases, orders, delivery notes and work orders, one line each.
    run(QStringLiteral(
        "INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComp, "
        "Id_Empresa, Id_Vendedor, Fecha, FechaLIVA, SubTotal, IVA, Total, Estado) WITH RECURSIVE "
        "s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) SELECT n, 5, 1, 1, "
        "ELT(1 + MOD(n, 10), 1, 13, 13, 13, 12, 26, 27, 6, 25, 126), 1 + MOD(n * 7, %2), "
        "10 * (1 + MOD(n, %2 / 10)), CURDATE() - INTERVAL MOD(n, 365) DAY, CURDATE() - INTERVAL "
        "MOD(n, 365) DAY, 100 + MOD(n, 1000), 21 + MOD(n, 210), 121 + MOD(n, 1000) + MOD(n, 210), "
        "ELT(1 + MOD(n, 4), 2, 7, 8, 20) FROM s")
            .arg(vouchers)
            .arg(empresas));
    // Reads the vouchers just inserted, so it has to follow them. The category is worked out again
    // from the article's id to agree with the article's own: voucher 41 sells article 42, and both
    // rows say category 2. Hours fall between 08:00:00 and 17:59:59.
    run(QStringLiteral(
        "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, TipoComprobante, "
        "Fecha, Hora, Id_Empresa, Id_Articulo, Rubro, Cantidad, Precio, PrecioCosto, "
        "CotizacionDivisa, Descuento, DescuentoTotal, Estado) SELECT 5, 1, 1, Id_Comp, TipoComp, "
        "Fecha, SEC_TO_TIME(MOD(Id_Comp * 97, 36000) + 28800), Id_Empresa, 1 + MOD(Id_Comp, %1), "
        "MOD(1 + MOD(Id_Comp, %1), 40), 1 + MOD(Id_Comp, 5), SubTotal, SubTotal / 2, 1, 0, 0, 20 "
        "FROM ComprobantesINX")
            .arg(articulos));
    // These settings must select what the first and fourth raw queries of the main page select,
    // classes C and V and categories 0 to 30, or the two sides would add up different rows. The
    // doubled quotes store the list as 'C','V', ready for an IN.
    run(QStringLiteral("INSERT INTO DashboardConfig (Id_Entidad, ActivosSDebeClasesEmpIN, "
                       "ActivosStockValRubrosIN) VALUES (5, '''C'',''V''', '0-30')"));
    // After bulk inserts the optimizer's statistics can be stale. Refreshing them lets both sides
    // be planned for the sizes really stored.
    run(QStringLiteral("ANALYZE TABLE ComprobantesINX, Ventas, CCEmpreInxSaldos, StockInx, Caja, "
                       "Articulos, Empresas"));
    // The voucher types of a registered VAT payer, as the session loads them: the month page's
    // type sets come from them.
    bench::AbrirSesionBench(kEntidad, 2);

    const QDate hoy = QDate::currentDate();
    // The month runs to its last day, but no voucher is dated after today, so the month's figures
    // cover fewer rows early in the month: on the 3rd, only three of the 365 seeded days.
    const QString fd = FechaSQL(QDate(hoy.year(), hoy.month(), 1));
    const QString fh = FechaSQL(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    // The same figures as plain aggregates over the stored tables.
    const QString conv = QStringLiteral(
        "IF(%1 = 'P', %2, %2 * (SELECT D.Valor FROM Divisas AS D WHERE D.Codigo = %1 LIMIT 1))");
    // Amounts not in 'P' are multiplied by their currency's value row by row: the -740.75 in 'D'
    // of company 7 enters the second sum as -740750. The cheque totals come from stored functions
    // instead of a sum written here.
    const QStringList planoPpal = {
        QStringLiteral("SELECT SUM(") + conv.arg(QStringLiteral("Divisa"), QStringLiteral("Saldo"))
            + QStringLiteral(") FROM CCEmpreInxSaldos WHERE Id_Entidad = 5 AND Estado = 20 AND "
                             "Saldo > 0 AND Clase IN ('C','V')"),
        QStringLiteral("SELECT SUM(") + conv.arg(QStringLiteral("Divisa"), QStringLiteral("Saldo"))
            + QStringLiteral(") FROM CCEmpreInxSaldos WHERE Id_Entidad = 5 AND Estado = 20 AND "
                             "Saldo < 0"),
        QStringLiteral("SELECT SUM(")
            + conv.arg(QStringLiteral("Divisa"), QStringLiteral("Importe"))
            + QStringLiteral(") FROM Caja WHERE Id_Entidad = 5 AND Id_Cierre IS NULL AND Estado = "
                             "20 AND ModoPago = 'C' AND Fecha <= CURDATE()"),
        QStringLiteral("SELECT SUM(")
            + conv.arg(QStringLiteral("A.Divisa"), QStringLiteral("I.Stock * A.CostoUltimaCompra"))
            + QStringLiteral(") FROM StockInx AS I JOIN Articulos AS A ON A.Id_Articulo = "
                             "I.Id_Articulo WHERE I.Id_Entidad = 5 AND I.Estado = 20 AND A.Rubro "
                             "BETWEEN 0 AND 30"),
        QStringLiteral("SELECT GetChequesEnCarteraTot(5), GetChequesRechazadosTot(5)"),
    };
    // Starts with AND, so it can only be appended after an existing condition. The seeded states
    // are 2, 7, 8 and 20, so excluding 3 and 22 costs an evaluation but removes no row.
    const QString filtro = QStringLiteral(" AND Id_Entidad = 5 AND NOT(Estado IN (3,22))");
    const QString mes = QStringLiteral(" AND Fecha BETWEEN %1 AND %2").arg(fd, fh);
    // The placeholders are filled before the shared filters are appended. The query on type 6 has
    // no date range and reads the whole year; its vouchers all have odd ids (7, 17, 27...), so
    // they group into states 7 and 20 only.
    const QStringList planoMes = {
        QStringLiteral("SELECT MONTH(Fecha), SUM(Total) FROM ComprobantesINX WHERE "
                       "EsComprobanteDeVenta(TipoComp) AND Fecha BETWEEN '%1-01-01' AND "
                       "'%1-12-31'")
                .arg(hoy.year())
            + filtro + QStringLiteral(" GROUP BY MONTH(Fecha)"),
        QStringLiteral("SELECT Id_Vendedor, SUM(SubTotal) AS I FROM ComprobantesINX WHERE "
                       "EsComprobanteDeVenta(TipoComp)")
            + mes + filtro + QStringLiteral(" GROUP BY Id_Vendedor ORDER BY I DESC LIMIT 7"),
        QStringLiteral("SELECT Id_Empresa, SUM(Total) AS I FROM ComprobantesINX WHERE "
                       "EsComprobanteDeVenta(TipoComp)")
            + mes + filtro + QStringLiteral(" GROUP BY Id_Empresa ORDER BY I DESC LIMIT 7"),
        QStringLiteral("SELECT TipoComp, SUM(SubTotal), SUM(IVA) FROM ComprobantesINX WHERE "
                       "TipoComp IN (%1,%2)")
                .arg(TiposComprasTablero(true), TiposVentasTablero())
            + mes + filtro + QStringLiteral(" GROUP BY TipoComp"),
        QStringLiteral("SELECT Estado, SUM(SubTotal) FROM ComprobantesINX WHERE TipoComp = 6 AND "
                       "Id_Entidad = 5 GROUP BY Estado"),
        QStringLiteral("SELECT TipoComp, Estado, COUNT(*) FROM ComprobantesINX WHERE TipoComp IN "
                       "(25, 126) AND Id_Entidad = 5")
            + mes + QStringLiteral(" GROUP BY TipoComp, Estado"),
    };

    // A year back from today takes in every seeded date, as the oldest is 364 days old. Types 1,
    // 12 and 13 are five of every ten vouchers, so the ranking adds up half of them.
    TParametrosRanking ranking;
    ranking.Clases = ClasesEmpresa(QStringLiteral("*"));
    ranking.Desde = QDateAFecha(hoy.addYears(-1));
    ranking.Hasta = QDateAFecha(hoy);
    ranking.Tipos = QStringLiteral("1,12,13");
    ranking.Orden = QStringLiteral("TotVtaSolo");
    QString error;
    const TSqlGrilla sqlRanking = SqlRanking(ranking, error);
    TParametrosArticulosRpt stock;
    stock.Precio = { QStringLiteral("Costo"), QStringLiteral("CostoUltimaCompra") };
    TDescripcionGrilla dStock;
    // Appended to the ranking's error so that one check covers both statements.
    error += DescripcionStockValorizado(stock, dStock);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // The rounds below fill these by position, so the order here must match the indexes 0 to 3
    // there.
    TMedida medidas[] = { { "main page", {}, {} }, { "month page", {}, {} },
        { "company ranking", {}, {} }, { "valued stock", {}, {} } };
    long long checksum = 0;
    // The raw side of a page is the sum of its queries' times, run one after the other. The
    // checksum gathers what was read and is printed at the end, so the reads have a visible
    // result.
    const auto plano = [&](const QStringList &sqls) {
        double t = 0;
        for (const QString &s : sqls)
            t += bench::lecturaPlana(db, s, checksum);
        return t;
    };
    TImporte activo;
    int filasRanking = 0, filasStock = 0;
    // Both sides alternate within a round, so a slow spell of the machine touches both. The raw
    // read goes first each time, and the program then reads tables that were just read.
    for (int ronda = 0; ronda < 5; ++ronda) {
        medidas[0].Plano.push_back(plano(planoPpal));
        medidas[0].Programa.push_back(ms([&] {
            TFrmDashboardPpal p;
            p.Cargar();
            activo = p.Figuras.TotalActivo();
        }));
        medidas[1].Plano.push_back(plano(planoMes));
        medidas[1].Programa.push_back(ms([&] {
            TFrmDashboardPag2 p;
            p.Cargar();
            checksum += p.Datos.Empresas.size();
        }));
        // Both sides run the same ranking statement, so the ratio shows what the report adds in
        // filling its rows. The grid description is built inside the timed call.
        medidas[2].Plano.push_back(plano({ sqlRanking.Expandido() }));
        medidas[2].Programa.push_back(ms([&] {
            TReporteGrilla r(DescripcionRanking(ranking, sqlRanking));
            r.Leer();
            filasRanking = int(r.Tabla(0).Filas.size());
        }));
        // Only the statement of the first level is read raw. Unlike the ranking, this description
        // was built before the rounds, so its cost is not timed.
        medidas[3].Plano.push_back(plano({ dStock.Niveles[0].Sql.Expandido() }));
        medidas[3].Programa.push_back(ms([&] {
            TReporteGrilla r(dStock);
            r.Leer();
            filasStock = int(r.Tabla(0).Filas.size());
        }));
    }
    bench::BorrarBaseEmpresa(db, base);

    std::printf("dashboard over %d vouchers, %d companies, %d articles (median of 5):\n", vouchers,
        empresas, articulos);
    std::printf("total assets %s; ranking %d rows, valued stock %d rows\n",
        qPrintable(activo.toString(2)), filasRanking, filasStock);
    bool bien = true;
    // Every line is printed even after one fails. Medians of 150 and 100 ms give 1.50 and pass;
    // 210 and 100 give 2.10, which marks the line and makes the exit code 1.
    for (const TMedida &m : medidas) {
        const double p = bench::median(m.Programa), r = bench::median(m.Plano);
        std::printf("%-16s program %.1f ms, raw %.1f ms, ratio %.2f (limit 2.00)%s\n", m.Nombre, p,
            r, p / r, p / r <= 2.0 ? "" : "  OVER THE LIMIT");
        bien = bien && p / r <= 2.0;
    }
    std::printf("(checksum %lld)\n", checksum);
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
