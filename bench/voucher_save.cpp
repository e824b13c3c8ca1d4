// The invoicing screen's save of a complete voucher (numbered header, 5 lines with their ids
// read back, 2 VAT rows, a stock movement per line, one unit of work that locks the numerator
// row for its final statements) against the same rows written by hand (plain lock for the
// number, then each statement on its own, no checks, no unit), on the same server in the same
// run; with 1 and 8 connections. Every voucher moves the same five articles, whose row locks a
// save holds until it commits; a last run gives each connection five articles of its own, as
// when the workstations sell different things.
// Prints rates and ratios and checks numbers, lines and stock afterwards; needs the private
// server's CORVANTA_DB_* (scripts/bench.sh voucher_save).
//
//     build/bench/bench_voucher_save [saves]

#include "bench/basebench.h"
#include "bench/paralelo.h"
#include "platform/db/databaseerror.h"
#include "tests/support/testdb.h"
#include "tests/vouchers/grabacioncompleta.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

bool completo(platform::Connection &c, int i)
{
    TARCompDetalle renglones;
    try {
        return grabacion::guardar(&c, i, renglones) && renglones[4].IdVenta != 0;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

// Connection i % 8 of EnParalelo moves articles of its own.
bool completoArticulosPropios(platform::Connection &c, int i)
{
    TARCompDetalle renglones;
    try {
        return grabacion::guardar(&c, i, renglones, false, 301 + 5 * (i % 8))
            && renglones[4].IdVenta != 0;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

bool plano(platform::Connection &c, int i)
{
    try {
        grabacion::plano(&c, i);
        return true;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

constexpr qint64 kEntidad = grabacion::kEntidad;
constexpr int kPtoVta = grabacion::kPtoVta;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcompl"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    InicializarTiposComprobantes(1, false, true);
    bench::run(db, QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES "
                           "(%1, %2, '0001')")
                .arg(kPtoVta)
                .arg(kEntidad));
    bench::run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(kPtoVta));

    QStringList articulos;
    for (int a = 301; a < 301 + 5 * 8; ++a)
        articulos << QStringLiteral("(%1, 'A%1')").arg(a);
    bench::run(db, QStringLiteral("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES ")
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

    double ms[2][2];
    qint64 errores[2][2];
    const int conexiones[2] = { 1, 8 };
    for (int k = 0; k < 2; ++k) {
        // Alternating, so neither side gets the warmer server.
        limpiar();
        ms[k][1] = bench::EnParalelo(base, conexiones[k], total, plano);
        errores[k][1] = desvios();
        limpiar();
        ms[k][0] = bench::EnParalelo(base, conexiones[k], total, completo);
        errores[k][0] = desvios();
    }

    limpiar();
    const double propios = bench::EnParalelo(base, 8, total, completoArticulosPropios);
    const qint64 erroresPropios = desvios();

    bench::run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();

    auto tasa = [total](double m) { return m > 0 ? total / (m / 1000.0) : 0.0; };
    std::printf("complete voucher saves: %d per run\n", total);
    for (int k = 0; k < 2; ++k)
        std::printf("%d connection%s: save %.0f/s, plain rows %.0f/s, ratio %.2f "
                    "(faults: %lld, %lld)%s\n",
            conexiones[k], conexiones[k] == 1 ? " " : "s", tasa(ms[k][0]), tasa(ms[k][1]),
            ms[k][0] > 0 && ms[k][1] > 0 ? tasa(ms[k][0]) / tasa(ms[k][1]) : 0.0, errores[k][0],
            errores[k][1], ms[k][0] < 0 || ms[k][1] < 0 ? " FAILURES" : "");
    std::printf("8 connections, five articles of their own each: save %.0f/s, ratio to the plain "
                "rows above %.2f (faults: %lld)%s\n",
        tasa(propios), propios > 0 && ms[1][1] > 0 ? tasa(propios) / tasa(ms[1][1]) : 0.0,
        erroresPropios, propios < 0 ? " FAILURES" : "");
    return 0;
}
