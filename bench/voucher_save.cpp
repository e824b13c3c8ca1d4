// The invoicing screen's save of a complete voucher (numbered header and its index copy, 5 lines
// with their ids read back, 2 VAT rows, a stock movement per line, one unit of work that locks
// the numerator row for its final statements) against the same rows written by hand, on the same
// server in the same run, with 1 and 8 connections: "plain" takes the number under a plain table
// lock and then runs each statement on its own (no checks, no unit: a failure leaves a voucher
// half written); "plain in one transaction" writes the same statements in one transaction per
// voucher that takes the numerator row first. Every voucher moves the same five articles, whose
// row locks a save holds until it commits; a last run gives each connection five articles of its
// own, as when the workstations sell different things.
// Prints rates, ratios and the slowest save, and checks numbers, lines and stock afterwards;
// needs the private server's CORVANTA_DB_* (scripts/bench.sh voucher_save).
//
//     build/bench/bench_voucher_save [saves]

#include "bench/basebench.h"
#include "bench/paralelo.h"
#include "platform/db/databaseerror.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/testdb.h"
#include "tests/vouchers/grabacioncompleta.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <cstdio>

namespace {

// The slowest item of the current run, in microseconds: a save held up by a lock wait shows
// here long before it shows in a rate.
std::atomic<qint64> g_maximo { 0 };

bool medido(const std::function<bool()> &trabajo)
{
    QElapsedTimer t;
    t.start();
    bool ok = false;
    try {
        ok = trabajo();
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    const qint64 us = t.nsecsElapsed() / 1000;
    for (qint64 m = g_maximo.load(); us > m && !g_maximo.compare_exchange_weak(m, us);)
        ;
    return ok;
}

bool completo(platform::Connection &c, int i)
{
    return medido([&] {
        TARCompDetalle renglones;
        return grabacion::guardar(&c, i, renglones) && renglones[4].IdVenta != 0;
    });
}

// Connection i % 8 of EnParalelo moves articles of its own.
bool completoArticulosPropios(platform::Connection &c, int i)
{
    return medido([&] {
        TARCompDetalle renglones;
        return grabacion::guardar(&c, i, renglones, false, 301 + 5 * (i % 8))
            && renglones[4].IdVenta != 0;
    });
}

bool plano(platform::Connection &c, int i)
{
    return medido([&] {
        grabacion::plano(&c, i);
        return true;
    });
}

bool planoEnTransaccion(platform::Connection &c, int i)
{
    return medido([&] {
        grabacion::planoEnTransaccion(&c, i);
        return true;
    });
}

constexpr qint64 kEntidad = grabacion::kEntidad;
constexpr int kPtoVta = grabacion::kPtoVta;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ArrancarProcesoPrueba();
    const int total = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcompl"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    InicializarTiposComprobantes(1, false, true);
    bench::run(db,
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES "
                       "(%1, %2, '0001')")
            .arg(kPtoVta)
            .arg(kEntidad));
    bench::run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(kPtoVta));

    QStringList articulos;
    for (int a = 301; a < 301 + 5 * 8; ++a)
        articulos << QStringLiteral("(%1, 'A%1')").arg(a);
    bench::run(db,
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES ")
            + articulos.join(u','));

    auto limpiar = [&] {
        for (const char *t : { "Facturas", "ComprobantesINX", "Ventas", "ComprobantesTasasIVA",
                 "Stock", "StockInx" })
            bench::run(db, QStringLiteral("TRUNCATE TABLE %1").arg(QString::fromLatin1(t)));
        bench::run(db, QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = 1"));
    };
    // Numbers handed out other than once or skipped, vouchers without their 5 lines, articles
    // whose balance differs from their movements.
    auto desvios = [&db, total] {
        const QString sql = QStringLiteral(
            "SELECT (%1 - COUNT(DISTINCT NroComprobante)) + (COUNT(*) - %1) + "
            "SUM(CAST(NroComprobante AS UNSIGNED) > %1) + "
            "(SELECT %1 - COUNT(*) FROM (SELECT 1 FROM Ventas GROUP BY Id_Comprobante "
            "HAVING COUNT(*) = 5) AS V) + "
            "(SELECT COUNT(*) FROM (SELECT Id_Articulo FROM Stock GROUP BY Id_Articulo "
            "HAVING SUM(StkComp) <> SUM(IF(Activo, Stock, 0))) AS S) FROM Facturas")
                                .arg(total);
        return testsupport::firstValue(db, sql).value_or(-1).toLongLong();
    };

    // Deadlocks the server resolved so far (each one a save undone and run again).
    auto abrazos = [&db] {
        return testsupport::firstValue(db,
            QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                           "VARIABLE_NAME = 'INNODB_DEADLOCKS'"))
            .value_or(0)
            .toLongLong();
    };
    const qint64 abrazosAntes = abrazos();

    // Per connection count: the save, plain, plain in one transaction; their time, faults and
    // slowest item.
    constexpr int kLados = 3;
    const std::function<bool(platform::Connection &, int)> lados[kLados]
        = { completo, plano, planoEnTransaccion };
    double ms[2][kLados];
    qint64 errores[2][kLados];
    qint64 maximo[2][kLados];
    const int conexiones[2] = { 1, 8 };
    auto correr = [&](int n, const std::function<bool(platform::Connection &, int)> &trabajo,
                      double &t, qint64 &fallas, qint64 &lento) {
        limpiar();
        g_maximo = 0;
        t = bench::EnParalelo(base, n, total, trabajo);
        fallas = desvios();
        lento = g_maximo.load();
    };
    for (int k = 0; k < 2; ++k)
        // The plain sides first and last, so that neither side gets the warmer server.
        for (int l : { 1, 0, 2 })
            correr(conexiones[k], lados[l], ms[k][l], errores[k][l], maximo[k][l]);

    double propios = 0;
    qint64 erroresPropios = 0, maximoPropios = 0;
    correr(8, completoArticulosPropios, propios, erroresPropios, maximoPropios);

    const qint64 abrazosServidor = abrazos() - abrazosAntes;
    bench::run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();

    auto tasa = [total](double m) { return m > 0 ? total / (m / 1000.0) : 0.0; };
    auto razon = [&](double a, double b) { return a > 0 && b > 0 ? tasa(a) / tasa(b) : 0.0; };
    std::printf("complete voucher saves: %d per run\n", total);
    for (int k = 0; k < 2; ++k) {
        std::printf("%d connection%s: save %.0f/s, plain rows %.0f/s, ratio %.2f; plain rows in "
                    "one transaction %.0f/s, ratio %.2f (faults: %lld, %lld, %lld)%s\n",
            conexiones[k], conexiones[k] == 1 ? " " : "s", tasa(ms[k][0]), tasa(ms[k][1]),
            razon(ms[k][0], ms[k][1]), tasa(ms[k][2]), razon(ms[k][0], ms[k][2]), errores[k][0],
            errores[k][1], errores[k][2],
            ms[k][0] < 0 || ms[k][1] < 0 || ms[k][2] < 0 ? " FAILURES" : "");
        std::printf("    slowest: save %.1f ms, plain %.1f ms, plain in one transaction %.1f ms\n",
            maximo[k][0] / 1000.0, maximo[k][1] / 1000.0, maximo[k][2] / 1000.0);
    }
    std::printf("8 connections, five articles of their own each: save %.0f/s, ratio to the plain "
                "rows above %.2f (faults: %lld, slowest %.1f ms)%s\n",
        tasa(propios), razon(propios, ms[1][1]), erroresPropios, maximoPropios / 1000.0,
        propios < 0 ? " FAILURES" : "");
    std::printf("deadlocks the server resolved in all runs: %lld\n", abrazosServidor);
    return 0;
}
