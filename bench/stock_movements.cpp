// Stock movements through the system's routine (CALL InsertStock: journal row with the previous
// and new balance of its key, the previous row deactivated, the balance table kept by the
// journal's trigger) against plain INSERTs of the same journal rows into a copy of the journal
// without trigger, on the same server in the same run; with 1 and with 8 connections. Prints
// rates and ratios; needs the private server's CORVANTA_DB_*.
//
//     build/bench/bench_stock_movements [movements]

#include "bench/paralelo.h"
#include "articles/dtmodarticulos.h"
#include "articles/stock.h"
#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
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
#include <vector>

namespace {

constexpr qint64 kEntidad = 20111111112001;
constexpr int kArticulos = 100;
constexpr int kDepositos = 4;

bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;
    if (!testsupport::serverParams().valid()) {
        std::fprintf(stderr, "CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir\n");
        return 2;
    }
    const QString kz = testsupport::ensureKzTables();
    if (!kz.isEmpty()) {
        std::fprintf(stderr, "kztables: %s\n", qPrintable(kz));
        return 2;
    }
    const QString base = testsupport::uniqueDatabaseName(QStringLiteral("bstk"));
    {
        QSqlDatabase a = testsupport::openServerConnection(QStringLiteral("admin"));
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        TCatalogoScripts catalogo;
        QString error;
        if (!CrearBaseEmpresa(a, base, catalogo, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        a.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));

    CrearDtMod();
    CrearDtModArticulos();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    for (int a = 1; a <= kArticulos; ++a)
        run(db, QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) "
                               "VALUES (%1, %2, 'B%1', 'Artículo %1')")
                    .arg(a)
                    .arg(kEntidad));
    run(db, QStringLiteral("CREATE TABLE StockPlano LIKE Stock"));

    // The plain rows carry the same values; the balances are kept here for them.
    std::map<std::pair<qint64, qint64>, qint64> saldos;
    QMutex mutexSaldos;
    auto insertPlano = [&](platform::Connection &c, int i) {
        const Movimiento m = movimiento(i);
        qint64 antes;
        {
            QMutexLocker l(&mutexSaldos);
            qint64 &s = saldos[{ m.articulo, m.deposito }];
            antes = s;
            s += m.milesimas;
        }
        try {
            c.execute(QStringLiteral("INSERT INTO StockPlano (Id_Entidad, Id_Articulo, Id_Deposito, "
                                     "Id_Comp, FechaHora, CodArt, StkAnt, StkComp, Stock, Activo) "
                                     "VALUES (%1, %2, %3, %4, CURRENT_TIMESTAMP, 'B%2', %5, %6, %7, "
                                     "TRUE)")
                          .arg(kEntidad)
                          .arg(m.articulo)
                          .arg(m.deposito)
                          .arg(i)
                          .arg(cantidad(antes), cantidad(m.milesimas), cantidad(antes + m.milesimas)));
            return true;
        } catch (const platform::DatabaseError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return false;
        }
    };
    auto rutina = [](platform::Connection &c, int i) {
        const Movimiento m = movimiento(i);
        return InsertarStockEn(&c, m.deposito, i, m.articulo, kEntidad, 0, 0, cantidad(m.milesimas));
    };
    auto limpiar = [&] {
        run(db, QStringLiteral("TRUNCATE TABLE Stock"));
        run(db, QStringLiteral("TRUNCATE TABLE StockInx"));
        run(db, QStringLiteral("TRUNCATE TABLE StockPlano"));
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

    // One connection: the program's own routine on the main data module's connection.
    QElapsedTimer t;
    limpiar();
    t.start();
    int fallas = 0;
    for (int i = 0; i < total; ++i) {
        const Movimiento m = movimiento(i);
        if (!InsertarStock(m.deposito, i, m.articulo, kEntidad, 0, 0, cantidad(m.milesimas)))
            ++fallas;
    }
    const double rutina1 = t.nsecsElapsed() / 1e6;
    const double plano1 = bench::EnParalelo(base, 1, total, insertPlano);
    // Exactness check of the run just made: every key's balance is the sum of its movements.
    const qint64 descuadres = descuadradas();

    limpiar();
    const double rutina8 = bench::EnParalelo(base, 8, total, rutina);
    const double plano8 = bench::EnParalelo(base, 8, total, insertPlano);
    const qint64 descuadres8 = descuadradas();

    run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtModArticulos();
    LiberarDtMod();

    auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("movements: %d over %d articles x %d deposits\n", total, kArticulos, kDepositos);
    std::printf("1 connection : routine %.0f/s, plain insert %.0f/s, ratio %.2f (failures %d, "
                "unbalanced keys %lld)\n",
        tasa(rutina1), tasa(plano1), tasa(rutina1) / tasa(plano1), fallas, descuadres);
    std::printf("8 connections: routine %.0f/s, plain insert %.0f/s, ratio %.2f (unbalanced keys "
                "%lld)%s\n",
        tasa(rutina8), tasa(plano8), rutina8 > 0 && plano8 > 0 ? tasa(rutina8) / tasa(plano8) : 0.0,
        descuadres8, rutina8 < 0 || plano8 < 0 ? " FAILURES" : "");
    return 0;
}
