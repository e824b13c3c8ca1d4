// Confirmations of production articles by 8 workstations at once, each on orders of its own that
// all consume the same three inputs: the system's confirmation (the article's row locked and
// checked, the product's and the inputs' movements through the stock journal, the article and
// its voucher line marked produced, one READ COMMITTED transaction each, run as the program runs
// it outside any unit: one call whose own transaction the server commits) against plain INSERTs
// of the same journal rows under the same row locks (the keys' balance rows taken FOR UPDATE in
// the same order, as the journal's routine takes them), one transaction per confirmation, on the
// same server in the same run. Rounds of the two alternate. Prints rates and the ratio (the
// confirmation should reach at least half the plain rate); needs the private server's
// CORVANTA_DB_*.
//
//     build/bench/bench_production_confirm [confirmations]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/paralelo.h"
#include "operations/produccion/produccion.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"

#include <QStringList>
#include <QThread>
#include <cstdio>

namespace {

constexpr qint64 kEntidad = 5;
constexpr int kPuestos = 8;
// The three inputs every product takes (level 1), and one of the first's inputs (level 2: not
// moved).
constexpr qint64 kInsumos[] = { 1, 2, 3 };
constexpr const char *kCantidades[] = { "2", "0.5", "1.25" };
constexpr qint64 kNivel2 = 4;

using bench::run;

// Order i (ids from 1) makes product 100 + its workstation.
qint64 producto(int i)
{
    return 100 + i % kPuestos;
}

// Rows of the orders in batches of multi-row inserts.
bool sembrar(QSqlDatabase db, int total)
{
    for (qint64 a : { 1, 2, 3, 4 })
        if (!run(db,
                QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, "
                               "Descripcion) VALUES (%1, %2, 'I%1', 'Insumo %1')")
                    .arg(a)
                    .arg(kEntidad)))
            return false;
    for (int p = 0; p < kPuestos; ++p)
        if (!run(db,
                QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, "
                               "Descripcion) VALUES (%1, %2, 'P%1', 'Producto %1')")
                    .arg(100 + p)
                    .arg(kEntidad)))
            return false;
    constexpr int kLote = 500;
    for (int desde = 0; desde < total; desde += kLote) {
        QStringList facturas, produccion, articulos, insumos, ventas;
        for (int i = desde; i < std::min(total, desde + kLote); ++i) {
            const int id = i + 1;
            facturas << QStringLiteral("(%1, %2, 1, 1, 43, '0001', '%1', CURDATE(), 20)")
                            .arg(id)
                            .arg(kEntidad);
            produccion << QStringLiteral("(%1, %2, 1, %1, NOW(), 1, 0, 5)").arg(id).arg(kEntidad);
            articulos << QStringLiteral("(%1, %1, %2, 1, 1, 5)").arg(id).arg(producto(i));
            for (int k = 0; k < 3; ++k)
                insumos << QStringLiteral("(%1, %2, %3, 1, %4, 20)")
                               .arg(id)
                               .arg(producto(i))
                               .arg(kInsumos[k])
                               .arg(QLatin1String(kCantidades[k]));
            insumos
                << QStringLiteral("(%1, %2, %3, 2, 3, 20)").arg(id).arg(producto(i)).arg(kNivel2);
            ventas << QStringLiteral("(%1, %2, 43, 1, %3, 1, 5)")
                          .arg(kEntidad)
                          .arg(id)
                          .arg(producto(i));
        }
        if (!run(db,
                QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                               "Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, Fecha, "
                               "Estado) VALUES ")
                    + facturas.join(u','))
            || !run(db,
                QStringLiteral("INSERT INTO Produccion (Id_Produccion, Id_Entidad, Id_Sucursal, "
                               "Id_Comprobante, FechaHoraAlta, TipoFinalidad, Id_DepositoStock, "
                               "Estado) VALUES ")
                    + produccion.join(u','))
            || !run(db,
                QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Comprobante, "
                               "Id_Articulo, Orden, Cantidad, Estado) VALUES ")
                    + articulos.join(u','))
            || !run(db,
                QStringLiteral("INSERT INTO ProduccionArticulosInsumos (Id_Produccion, "
                               "Id_Articulo, Id_ArtInsumo, Nivel, Cantidad, Estado) VALUES ")
                    + insumos.join(u','))
            || !run(db,
                QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, "
                               "NroDeRenglon, Id_Articulo, Cantidad, Estado) VALUES ")
                    + ventas.join(u',')))
            return false;
    }
    return true;
}

// A lost deadlock or lock wait is run again, up to 50 attempts; anything else is told and ends.
bool otraVez(const platform::DatabaseError &e, int intento)
{
    if ((e.nativeCode() == 1213 || e.nativeCode() == 1205) && intento < 50)
        return true;
    std::fprintf(
        stderr, "%s (code %d, attempt %d)\n", qPrintable(e.message()), e.nativeCode(), intento);
    return false;
}

// One unit of the workstation's, run again after a lost deadlock as the program's units are.
bool enUnidad(platform::Connection &c, const std::function<bool()> &trabajo)
{
    for (int intento = 1;; ++intento) {
        try {
            platform::UnitOfWork u(
                c.sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
            if (!u.isActive() || !trabajo())
                return false;
            if (u.commit())
                return true;
            if (u.errorCode() != 1213 || intento >= 50)
                return false;
        } catch (const platform::DatabaseError &e) {
            if (!otraVez(e, intento))
                return false;
        }
        QThread::usleep(100 * intento);
    }
}

int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, kPuestos * 10, 4000);
    const QString base = bench::CrearBaseEmpresaBench(QStringLiteral("bprod"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = testsupport::openServerConnection(QStringLiteral("bench_prod"), base);
    if (!sembrar(db, total) || !run(db, QStringLiteral("CREATE TABLE StockPlano LIKE Stock")))
        return 2;

    // As the program confirms outside any unit; a deadlock that outlasted the server's own
    // retries runs it again.
    const auto confirmacion = [](platform::Connection &c, int i) {
        for (int intento = 1;; ++intento) {
            try {
                const TResultadoConfirmacion r
                    = ConfirmarArticuloProduccionEn(&c, i + 1, producto(i));
                if (r != TResultadoConfirmacion::Confirmado)
                    std::fprintf(stderr, "order %d not confirmed: result %d\n", i + 1, int(r));
                return r == TResultadoConfirmacion::Confirmado;
            } catch (const platform::DatabaseError &e) {
                if (!otraVez(e, intento))
                    return false;
            }
            QThread::usleep(100 * intento);
        }
    };
    // The same four journal rows, the keys' balance rows taken as the journal's routine takes
    // them, the product's first and then the inputs' (in one round trip; the routine's rounds go
    // first and create them).
    const auto plano = [](platform::Connection &c, int i) {
        return enUnidad(c, [&] {
            const QString saldos = QStringLiteral(
                "SELECT Id_Articulo FROM StockInx WHERE Id_Articulo IN (%1) AND Id_Entidad = %2 "
                "AND Id_Deposito = 0 AND Id_Despacho = 0 AND Id_Lote = 0 AND Id_Serie = 0 AND "
                "Viva = 1 ORDER BY Id_Articulo FOR UPDATE;");
            c.execute(saldos.arg(producto(i)).arg(kEntidad)
                + saldos.arg(QStringLiteral("1, 2, 3")).arg(kEntidad));
            QStringList filas;
            for (int k = 0; k < 3; ++k)
                filas << QStringLiteral("(%1, %2, 0, %3, CURRENT_TIMESTAMP, 'I%2', 0, -%4, -%4, "
                                        "TRUE)")
                             .arg(kEntidad)
                             .arg(kInsumos[k])
                             .arg(i + 1)
                             .arg(QLatin1String(kCantidades[k]));
            filas << QStringLiteral("(%1, %2, 0, %3, CURRENT_TIMESTAMP, 'P%2', 0, 1, 1, TRUE)")
                         .arg(kEntidad)
                         .arg(producto(i))
                         .arg(i + 1);
            c.execute(QStringLiteral("INSERT INTO StockPlano (Id_Entidad, Id_Articulo, "
                                     "Id_Deposito, Id_Comp, FechaHora, CodArt, StkAnt, StkComp, "
                                     "Stock, Activo) VALUES ")
                + filas.join(u','));
            return true;
        });
    };

    constexpr int kRondas = 4;
    double rutina = 0, referencia = 0;
    bool fallo = false;
    for (int r = 0; r < kRondas; ++r) {
        const int desde = int(qint64(total) * r / kRondas);
        const int hasta = int(qint64(total) * (r + 1) / kRondas);
        const double ms = bench::EnParalelo(base, kPuestos, desde, hasta, confirmacion);
        const double msPlano = bench::EnParalelo(base, kPuestos, desde, hasta, plano);
        fallo = fallo || ms < 0 || msPlano < 0;
        rutina += ms;
        referencia += msPlano;
    }
    const qint64 producidos = testsupport::firstValue(
        db, QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulos WHERE Estado = 11"))
                                  .value_or(-1)
                                  .toLongLong();
    const qint64 movimientos
        = testsupport::firstValue(db, QStringLiteral("SELECT COUNT(*) FROM Stock"))
              .value_or(-1)
              .toLongLong();
    const QString saldoInsumo1 = testsupport::firstValue(db,
        QStringLiteral("SELECT CAST(SUM(Stock) AS DOUBLE) FROM StockInx WHERE Id_Articulo = 1 AND "
                       "Estado = 20"))
                                     .value_or(QVariant())
                                     .toString();
    run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_prod"));

    auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("confirmations: %d by %d workstations on the same 3 inputs\n", total, kPuestos);
    std::printf("confirmation %.0f/s; plain inserts under the same locks %.0f/s; ratio %.2f%s\n",
        tasa(rutina), tasa(referencia), tasa(rutina) / tasa(referencia), fallo ? " FAILURES" : "");
    std::printf("produced %lld of %d, journal rows %lld of %d, balance of input 1 %s (expected "
                "%d)\n",
        producidos, total, movimientos, 4 * total, qPrintable(saldoInsumo1), -2 * total);
    return fallo ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
