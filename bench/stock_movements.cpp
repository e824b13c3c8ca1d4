// Stock movements through the system's routine (CALL InsertStock: journal row with the previous
// and new balance of its key, the previous row deactivated, the balance table kept by the
// journal's trigger) against plain INSERTs of the same journal rows, on the same server in the
// same run, into two copies of the journal: a bare one, and one whose copy of the trigger keeps
// its own balance table. The routine is measured as the program calls it: a voucher's save moves
// its lines in one call (InsertStockComprobante, four lines a voucher here, outside any unit: the
// call commits them on the server), and a lone movement (the article's initial stock) is one CALL
// InsertStock. With 1 and with 8 connections; prints rates and ratios per movement (the routine
// should reach at least half the plain rate), and at 1 connection the lone movement inside a unit
// of the client's (what the routine's own commit saves); needs the private server's
// CORVANTA_DB_*.
//
//     build/bench/bench_stock_movements [movements]

#include "articles/dtmodarticulos.h"
#include "articles/stock/stock.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/paralelo.h"
#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr qint64 kEntidad = 20111111112001;
constexpr int kArticulos = 100;
constexpr int kDepositos = 4;
// Lines of each voucher the voucher-save side moves in one call.
constexpr int kLineas = 4;

using bench::run;

// Movement i: its article, deposit and quantity in thousandths (mixed signs and decimals).
struct Movimiento
{
    qint64 articulo;
    qint64 deposito;
    qint64 milesimas;
};

Movimiento movimiento(int i)
{
    return { 1 + (i * 7) % kArticulos, 1 + i % kDepositos, qint64((i * 37) % 2001) - 900 };
}

QString cantidad(qint64 milesimas)
{
    return QString::number(double(milesimas) / 1000.0, 'f', 3);
}

int Medicion(const QStringList &args)
{
    // Whole vouchers in every round.
    constexpr int kRondas = 10;
    const int total
        = (std::max(400, bench::Entero(args, 1, 100000)) / (kRondas * kLineas)) * kRondas * kLineas;
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bstk"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    for (int a = 1; a <= kArticulos; ++a)
        run(db,
            QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) "
                           "VALUES (%1, %2, 'B%1', 'Artículo %1')")
                .arg(a)
                .arg(kEntidad));
    run(db, QStringLiteral("CREATE TABLE StockPlano LIKE Stock"));
    run(db, QStringLiteral("CREATE TABLE StockDisparado LIKE Stock"));
    run(db, QStringLiteral("CREATE TABLE StockInxDisparado LIKE StockInx"));
    {
        // The journal's own trigger, pointed at the copies.
        const QString cuerpo = testsupport::firstValue(db,
            QStringLiteral("SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE "
                           "TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME = 'TrgAfterInsertStock'"))
                                   .value_or(QVariant())
                                   .toString();
        if (cuerpo.isEmpty()
            || !run(db,
                QStringLiteral("CREATE TRIGGER TrgAfterInsertStockDisparado AFTER INSERT ON "
                               "StockDisparado FOR EACH ROW ")
                    + QString(cuerpo).replace(
                        QStringLiteral("StockInx"), QStringLiteral("StockInxDisparado"))))
            return 2;
    }

    // The plain rows carry the same values; the balances are kept here for them, per table.
    std::map<std::tuple<QString, qint64, qint64>, qint64> saldos;
    QMutex mutexSaldos;
    auto insertPlanoEn = [&](const QString &tabla, platform::Connection &c, int i) {
        const Movimiento m = movimiento(i);
        qint64 antes;
        {
            QMutexLocker l(&mutexSaldos);
            qint64 &s = saldos[{ tabla, m.articulo, m.deposito }];
            antes = s;
            s += m.milesimas;
        }
        // Without the balance row lock of the routine, concurrent inserts through the trigger
        // deadlock now and then: retried as any client would.
        for (int intento = 1;; ++intento) {
            try {
                c.execute(
                    QStringLiteral("INSERT INTO %8 (Id_Entidad, Id_Articulo, Id_Deposito, "
                                   "Id_Comp, FechaHora, CodArt, StkAnt, StkComp, Stock, Activo) "
                                   "VALUES (%1, %2, %3, %4, CURRENT_TIMESTAMP, 'B%2', %5, %6, %7, "
                                   "TRUE)")
                        .arg(kEntidad)
                        .arg(m.articulo)
                        .arg(m.deposito)
                        .arg(i)
                        .arg(cantidad(antes), cantidad(m.milesimas), cantidad(antes + m.milesimas),
                            tabla));
                return true;
            } catch (const platform::DatabaseError &e) {
                if (e.nativeCode() == 1213 && intento < 50) {
                    QThread::usleep(100 * intento);
                    continue;
                }
                std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                return false;
            }
        }
    };
    auto insertPlano = [&](platform::Connection &c, int i) {
        return insertPlanoEn(QStringLiteral("StockPlano"), c, i);
    };
    auto insertDisparado = [&](platform::Connection &c, int i) {
        return insertPlanoEn(QStringLiteral("StockDisparado"), c, i);
    };
    auto rutina = [](platform::Connection &c, int i) {
        const Movimiento m = movimiento(i);
        return InsertarStockEn(
            &c, m.deposito, i, m.articulo, kEntidad, 0, 0, cantidad(m.milesimas));
    };
    // Voucher v moves lines kLineas * v onwards, all in one call and one unit.
    auto comprobante = [](platform::Connection &c, int v) {
        QList<TMovimientoStock> movs;
        for (int i = v * kLineas; i < (v + 1) * kLineas; ++i) {
            const Movimiento m = movimiento(i);
            movs.append(
                { m.articulo, m.deposito, 0, 0, TImporte::DesdeTexto(cantidad(m.milesimas)) });
        }
        return InsertarStockComprobanteEn(&c, v, kEntidad, movs);
    };
    auto limpiar = [&] {
        run(db, QStringLiteral("TRUNCATE TABLE Stock"));
        run(db, QStringLiteral("TRUNCATE TABLE StockInx"));
        run(db, QStringLiteral("TRUNCATE TABLE StockPlano"));
        run(db, QStringLiteral("TRUNCATE TABLE StockDisparado"));
        run(db, QStringLiteral("TRUNCATE TABLE StockInxDisparado"));
        saldos.clear();
    };

    // Keys whose balance is not the sum of their movements.
    auto descuadradas = [&db] {
        return testsupport::firstValue(db,
            QStringLiteral("SELECT COUNT(*) FROM StockInx AS I WHERE I.Stock <> (SELECT "
                           "SUM(S.StkComp) FROM Stock AS S WHERE S.Id_Articulo = I.Id_Articulo "
                           "AND S.Id_Deposito = I.Id_Deposito)"))
            .value_or(-1)
            .toLongLong();
    };

    // The routine and the plain inserts alternate in rounds over the same movements, so that a
    // change of load on the machine weighs on both alike.
    struct Medida
    {
        double rutina = 0, plano = 0, disparado = 0;
        double comprobantes = 0; // the same movements through the voucher's call
        double enUnidad = 0; // one connection only: the routine inside a unit of the client's
        bool fallo = false;
    };
    auto medir = [&](int n) {
        Medida m;
        for (int r = 0; r < kRondas; ++r) {
            const int desde = int(qint64(total) * r / kRondas);
            const int hasta = int(qint64(total) * (r + 1) / kRondas);
            double ms;
            double msComp = 0;
            if (n == 1) {
                // One connection: the program's own routine on the main data module's connection.
                QElapsedTimer t;
                t.start();
                for (int i = desde; i < hasta; ++i) {
                    const Movimiento mv = movimiento(i);
                    if (!InsertarStock(
                            mv.deposito, i, mv.articulo, kEntidad, 0, 0, cantidad(mv.milesimas)))
                        m.fallo = true;
                }
                ms = t.nsecsElapsed() / 1e6;
                // The same movements, each in a unit of work of the client's: what the routine's
                // own commit saves.
                t.restart();
                for (int i = desde; i < hasta; ++i) {
                    const Movimiento mv = movimiento(i);
                    platform::UnitOfWork unidad(db);
                    if (!unidad.isActive()
                        || !InsertarStockEn(DtMod->MyConnection, mv.deposito, i, mv.articulo,
                            kEntidad, 0, 0, cantidad(mv.milesimas))
                        || !unidad.commit())
                        m.fallo = true;
                }
                m.enUnidad += t.nsecsElapsed() / 1e6;
                t.restart();
                for (int v = desde / kLineas; v < hasta / kLineas; ++v)
                    if (!comprobante(*DtMod->MyConnection, v))
                        m.fallo = true;
                msComp = t.nsecsElapsed() / 1e6;
            } else {
                ms = bench::EnParalelo(base, n, desde, hasta, rutina);
                msComp = bench::EnParalelo(base, n, desde / kLineas, hasta / kLineas, comprobante);
            }
            const double plano = bench::EnParalelo(base, n, desde, hasta, insertPlano);
            const double disparado = bench::EnParalelo(base, n, desde, hasta, insertDisparado);
            m.fallo = m.fallo || ms < 0 || msComp < 0 || plano < 0 || disparado < 0;
            m.rutina += ms;
            m.comprobantes += msComp;
            m.plano += plano;
            m.disparado += disparado;
        }
        return m;
    };

    limpiar();
    const Medida una = medir(1);
    // Exactness check of the run just made: every key's balance is the sum of its movements.
    const qint64 descuadres = descuadradas();
    limpiar();
    const Medida ocho = medir(8);
    const qint64 descuadres8 = descuadradas();

    bench::BorrarBaseEmpresa(db, base);

    auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("movements: %d over %d articles x %d deposits\n", total, kArticulos, kDepositos);
    auto linea = [&](const char *titulo, const Medida &m, qint64 descuadres) {
        std::printf("%s: routine in vouchers of %d lines %.0f/s; plain insert %.0f/s, ratio %.2f; "
                    "plain insert with the balance trigger %.0f/s, ratio %.2f (unbalanced keys "
                    "%lld)%s\n",
            titulo, kLineas, tasa(m.comprobantes), tasa(m.plano),
            tasa(m.comprobantes) / tasa(m.plano), tasa(m.disparado),
            tasa(m.comprobantes) / tasa(m.disparado), descuadres, m.fallo ? " FAILURES" : "");
        std::printf("%s: lone movements %.0f/s, ratio %.2f to plain insert, %.2f to plain insert "
                    "with the balance trigger\n",
            titulo, tasa(m.rutina), tasa(m.rutina) / tasa(m.plano),
            tasa(m.rutina) / tasa(m.disparado));
    };
    linea("1 connection ", una, descuadres);
    linea("8 connections", ocho, descuadres8);
    std::printf("1 connection : routine inside a unit of the client's %.0f/s, ratio to plain "
                "insert %.2f\n",
        tasa(una.enUnidad), tasa(una.enUnidad) / tasa(una.plano));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
