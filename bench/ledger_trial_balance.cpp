// The ledger and the trial balance over a fiscal year of about 1,000,000 entry lines, against
// the raw SELECT of the same lines summed by account in the same run: the trial balance, the data
// of its print and the ledger's account list each within 2x of it; the ledger detail of an
// account with 100,000 lines within 1.5x a raw fetch of those lines. Needs the private server's
// CORVANTA_DB_*.
//
//     bash scripts/bench.sh ledger_trial_balance [lines]

#include "accounting/dtmodcontab.h"
#include "accounting/mayores.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::median;
using bench::medir;
using bench::run;

// The seeded accounts, entries and lines carry this entity, and so do the filter and both raw
// SELECTs, so changing it here moves them together.
constexpr qint64 kEntidad = 5;
constexpr double kObjetivoSumas = 2.0;
constexpr double kObjetivoDetalle = 1.5;
// Imputable accounts get ids 1001 to 1400. The four level-1 accounts, ids 1 to 4, come on top of
// these and receive no lines.
constexpr int kCuentas = 400;
constexpr qint64 kCuentaGrande = 1001; // the account of 100,000 lines

// Opens the query and reads every field of every row, as a grid or a print does.
void leer(platform::Query &q, long long &checksum)
{
    // The caller must have prepared the SQL already. Counting the non-null fields into the
    // checksum makes the loop use each value it reads.
    q.open();
    for (q.first(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i)
            checksum += q.field(i).isNull() ? 0 : 1;
    q.close();
}

// Seeds the two fiscal years, times the system's routines beside their raw SELECTs in five rounds,
// and compares the medians. Returns 2 when no database could be opened, 1 when some ratio exceeds
// its goal, and 0 otherwise.
int Medicion(const QStringList &args)
{
    const int lineas = bench::Argumento(args, 1, 1000, 1000000);
    // Serves below as a divisor: lineas / grande is the step between lines of the big account.
    // 1,000,000 lines give 100,000 and a step of 10; 2,000,000 still give 100,000 but a step of
    // 20. Fewer than 10 lines would make it zero and break that division.
    const int grande = std::min(100000, lineas / 10);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bmayores"));
    if (base.isEmpty())
        return 2;
    // Seeding uses the connection that the measured routines use, so the session setting below
    // applies to it.
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    // The recursive SELECTs that number the rows need about one iteration per line, and the server
    // stops a recursion at this limit, which would leave the year short of lines.
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(lineas + 10));
    // A chart of 4 level-1 accounts with 100 accounts each, code order unlike id order.
    run(db,
        QStringLiteral("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, "
                       "Descripcion, Imputable, Id_CCPadre1) VALUES (1, %1, '10000000', 'ACTIVO', "
                       "0, NULL), (2, %1, '20000000', 'PASIVO', 0, NULL), (3, %1, '30000000', "
                       "'PATRIMONIO', 0, NULL), (4, %1, '40000000', 'RESULTADOS', 0, NULL)")
            .arg(kEntidad));
    // For n = 0 this gives account 1001 with code 10000399 under parent 1, and for n = 1 account
    // 1002 with code 20000398 under parent 2. Under one parent the codes fall as the ids rise, so
    // a listing by code has to sort.
    run(db,
        QStringLiteral("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, "
                       "Descripcion, Imputable, Id_CCPadre1) "
                       "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < "
                       "%2) SELECT 1001 + n, %1, CONCAT(1 + n % 4, LPAD(%2 - n, 7, '0')), "
                       "CONCAT('Cuenta ', n), 1, 1 + n % 4 FROM s")
            .arg(kEntidad)
            .arg(kCuentas - 1));
    run(db,
        QStringLiteral("INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, "
                       "FHasta) VALUES (1, %1, '2026', '2026-01-01', '2026-12-31'), (2, %1, "
                       "'2025', '2025-01-01', '2025-12-31')")
            .arg(kEntidad));
    // One entry per two lines; the big account takes every tenth line, the rest spread out; a
    // tenth as many lines of the previous year stay out.
    run(db,
        QStringLiteral("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, Id_Ejercicio, Fecha, "
                       "NroAsiento, Concepto) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT "
                       "n + 1 FROM s WHERE n < %2) SELECT n, %1, 1, DATE_ADD('2026-01-01', "
                       "INTERVAL n % 365 DAY), n, CONCAT('Asiento ', n) FROM s")
            .arg(kEntidad)
            .arg(lineas / 2));
    run(db,
        QStringLiteral(
            "INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
            "Id_CuentaContab, ValorDebe, ValorHaber) WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL "
            "SELECT n + 1 FROM s WHERE n < %2) SELECT %1, 1, DATE_ADD('2026-01-01', INTERVAL "
            "(n DIV 2) % 365 DAY), 1 + n DIV 2, IF(n % %3 = 0, %4, 1002 + n % %5), IF(n % 2 = 0, "
            "n % 1000 + 0.25, 0), IF(n % 2 = 1, n % 1000 + 0.5, 0) FROM s")
            .arg(kEntidad)
            .arg(lineas - 1)
            .arg(lineas / grande)
            .arg(kCuentaGrande)
            .arg(kCuentas - 1));
    // The copies fall outside the measured filter twice over, by fiscal year and by date. No arg()
    // runs on this text, so the replace turns the doubled sign into the SQL modulo.
    run(db,
        QStringLiteral(
            "INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, Id_Asiento, "
            "Id_CuentaContab, ValorDebe, ValorHaber) SELECT Id_Entidad, 2, DATE_SUB(Fecha, "
            "INTERVAL 1 YEAR), Id_Asiento, Id_CuentaContab, ValorDebe, ValorHaber FROM "
            "ContabAsientosDetalle WHERE Id_AsientoDet %% 10 = 0")
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    // Refreshes the optimizer's statistics after the bulk inserts, so the plans rest on the seeded
    // sizes.
    run(db, QStringLiteral("ANALYZE TABLE ContabAsientosDetalle, ContabAsientos, ContabCuentas"));

    // Both raw SELECTs below repeat these conditions by hand; change them together or the ratios
    // compare different rows.
    TFiltroMayores f;
    f.IdEntidad = kEntidad;
    f.IdEjercicio = 1;
    f.Desde = QDateAFecha(QDate(2026, 1, 1));
    f.Hasta = QDateAFecha(QDate(2026, 12, 31));
    const QString agregado = QStringLiteral(
        "SELECT Id_CuentaContab, SUM(ValorDebe), SUM(ValorHaber) FROM ContabAsientosDetalle "
        "WHERE Id_Entidad = %1 AND Id_Ejercicio = 1 AND NOT (Estado = 22) AND Fecha BETWEEN "
        "'2026-01-01' AND '2026-12-31' GROUP BY Id_CuentaContab")
                                 .arg(kEntidad);
    const QString crudo = QStringLiteral(
        "SELECT * FROM ContabAsientosDetalle WHERE Id_Entidad = %1 AND Id_Ejercicio = 1 AND "
        "Id_CuentaContab = %2 AND NOT (Estado = 22) AND Fecha BETWEEN '2026-01-01' AND "
        "'2026-12-31'")
                              .arg(kEntidad)
                              .arg(kCuentaGrande);
    std::vector<double> tAgregado, tSumas, tImpresion, tCuentas, tCrudo, tDetalle;
    long long checksum = 0;
    int filasDetalle = 0;
    // One query object serves the system's routines and the raw fetch, so each step closes it
    // before the next one sets its SQL.
    platform::Query q(DtMod->MyConnection);
    // Each round times the raw reads and the routines side by side, so a slow spell of the server
    // weighs on both sides of a ratio.
    for (int ronda = 0; ronda < 5; ++ronda) {
        tAgregado.push_back(bench::lecturaPlana(db, agregado, checksum));
        tSumas.push_back(medir([&] {
            PrepararSumasYSaldos(q, f);
            leer(q, checksum);
        }));
        // Times only the building of the print data; nothing is drawn.
        tImpresion.push_back(medir([&] {
            const TSumasYSaldosImpresion d = ArmarSumasYSaldosImpresion(q, f);
            checksum += qint64(d.Grupos.size());
        }));
        tCuentas.push_back(medir([&] {
            PrepararCuentasMayor(q, f);
            leer(q, checksum);
        }));
        tCrudo.push_back(medir([&] {
            q.close();
            q.setSql({ crudo });
            leer(q, checksum);
        }));
        // The account goes into a copy, so f still covers the whole ledger in the next round. The
        // reading loop is written out here because the row count has to be taken while the query
        // is open.
        tDetalle.push_back(medir([&] {
            TFiltroMayores c = f;
            c.IdCuenta = kCuentaGrande;
            PrepararDetalleMayor(q, c);
            q.open();
            filasDetalle = q.recordCount();
            for (q.first(); !q.eof(); q.next())
                for (int i = 0; i < q.fieldCount(); ++i)
                    checksum += q.field(i).isNull() ? 0 : 1;
            q.close();
        }));
    }
    bench::BorrarBaseEmpresa(db, base);
    const double ma = median(tAgregado), mc = median(tCrudo);
    struct Resultado
    {
        const char *que;
        double ms, referencia, objetivo;
    };
    const Resultado r[] = {
        { "trial balance", median(tSumas), ma, kObjetivoSumas },
        { "trial balance print data", median(tImpresion), ma, kObjetivoSumas },
        { "ledger account list", median(tCuentas), ma, kObjetivoSumas },
        { "ledger detail of one account", median(tDetalle), mc, kObjetivoDetalle },
    };
    std::printf("fiscal year of %d entry lines over %d accounts; one account of %d lines\n", lineas,
        kCuentas, filasDetalle);
    std::printf("raw SELECT of the lines summed by account: %.1f ms (median of 5)\n", ma);
    std::printf("raw fetch of the big account's lines: %.1f ms (median of 5)\n", mc);
    bool ok = true;
    for (const Resultado &x : r) {
        // The goal is inclusive: 150 ms against 100 ms is 1.50 and passes the detail's limit,
        // while 160 ms fails. One failure settles the exit code, but the remaining results are
        // still printed.
        const double ratio = x.ms / x.referencia;
        std::printf(
            "%s: %.1f ms, ratio %.2f (goal at most %.1f)\n", x.que, x.ms, ratio, x.objetivo);
        ok = ok && ratio <= x.objetivo;
    }
    std::printf("(checksum %lld)\n", checksum);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
