// Delivery-run saves by eight workstations at once, each on a connection of its own, one run per
// unit of work (the copy of an invoice's lines built and the run saved and numbered), against the
// same rows written by plain INSERTs under the same numerator lock, one transaction per run, in
// the same run of the program. Prints the ratio plain/saves (should stay at least one half);
// needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh delivery_runs [runs per workstation] [lines per invoice]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "operations/repartos/repartos.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "tests/support/dtmodconnection.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The plain statements and the closing count write this entity as a literal 5 in their SQL, so a
// change here has to be repeated in each of them.
constexpr qint64 kEntidad = 5;
constexpr int kPuestos = 8;
// The server's number for a transaction chosen as deadlock victim. It has rolled the whole
// transaction back by then, so the work must be repeated from its first statement.
constexpr int kAbrazoMortal = 1213;

// Runs `trabajo` per workstation, `porPuesto` times each in a unit of its own (a lost deadlock runs
// again); the wall milliseconds, or a negative value after telling the error.
double ochoPuestos(const QString &base, int porPuesto,
    const std::function<void(platform::Connection &, int puesto)> &trabajo)
{
    // Incremented from several threads, hence atomic. One failure is enough to discard the time of
    // the whole pass.
    std::atomic<int> fallas { 0 };
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> hilos;
    // Captures by reference except p, which the loop goes on changing while the threads start.
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back([&, p] {
            // Built inside the thread because a Qt SQL connection may be used only by the thread
            // that created it. The number in the name keeps the eight apart.
            platform::Connection c(nullptr, QStringLiteral("bench_puesto%1").arg(p));
            if (!testsupport::openOnTestServer(&c, base)) {
                ++fallas;
                return;
            }
            for (int i = 0; i < porPuesto; ++i)
                for (int intento = 0;; ++intento) {
                    // Each attempt builds its own unit inside the try, so when the work throws,
                    // the unit is destroyed before the handler runs and the next attempt starts
                    // with a new one.
                    try {
                        platform::UnitOfWork u(
                            c.sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
                        trabajo(c, p);
                        // A commit that returns false becomes the same exception as a failed
                        // statement, so a deadlock reported at commit is repeated too.
                        if (!u.commit())
                            throw platform::DatabaseError(u.errorText(), u.errorCode());
                        break;
                    } catch (const platform::DatabaseError &e) {
                        // intento starts at 0, so the attempts numbered 0 to 9 may be repeated and
                        // a deadlock on the eleventh is reported as an error.
                        if (e.nativeCode() == kAbrazoMortal && intento < 10)
                            continue;
                        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                        // The break leaves only the retry loop: the workstation goes on with its
                        // next run, although the pass will now return -1.
                        ++fallas;
                        break;
                    }
                }
            c.close();
        });
    // The threads use locals of this function by reference, so all must end before it returns and
    // before the failures are read.
    for (auto &h : hilos)
        h.join();
    // The time covers starting the threads and opening the connections as well, equally for both
    // ways of writing. 2,500,000 ns give 2.5 ms.
    return fallas > 0 ? -1 : t.nsecsElapsed() / 1e6;
}

// Returns 2 without a database, 1 if either pass failed and 0 otherwise. A ratio under one half
// changes the printed text, not the result.
int Medicion(const QStringList &args)
{
    const int porPuesto = bench::Argumento(args, 1, 2, 40);
    const int renglones = bench::Argumento(args, 2, 1, 20);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("brepartos"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidad(db, kEntidad);
    // One invoice of `renglones` lines with its print companion rows.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, Total, "
            "Estado) VALUES (1, %1, 1, 1, 13, '0001', '00000001', CURDATE(), 1, 1000, 2)")
            .arg(kEntidad));
    bench::run(db,
        QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, CUIT, DireccionEntrega, "
                       "LocalidadEntrega, ProvinciaEntrega, Id_EmpLugEntrega) VALUES (1, "
                       "'20111111112', 'Calle 1', 'Centro', 'Buenos Aires', 1)"));
    for (int i = 1; i <= renglones; ++i) {
        bench::run(db,
            QStringLiteral("INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_PtoVta, Id_Comprobante, "
                           "TipoComprobante, Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
                           "Id_Articulo, CodigoArticulo, DescripcionArticulo, Cantidad, Piezas, "
                           "Peso, Estado) VALUES (%1, %2, 1, 1, 13, CURDATE(), 1, 'C1', 'Cliente', "
                           "%1, CONCAT('A', %1), CONCAT('Artículo ', %1), 2, 0, 1.5, 2)")
                .arg(i)
                .arg(kEntidad));
        bench::run(db,
            QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Paquetes) "
                           "VALUES (1, %1, 1)")
                .arg(i));
    }
    TRReparto modelo;
    modelo.IdEntidad = kEntidad;
    modelo.IdSucursal = 1;
    modelo.IdUsuario = 1;
    modelo.FechaAlta = modelo.FechaDesde = modelo.FechaHasta = Hoy();
    modelo.Repartidor = QStringLiteral("Juan");

    // The rows one save stores, taken once to be replayed by the plain statements.
    CrearCopiaLineasReparto(0);
    // Has to fill the copy before the SELECT below, which reads the rows back from RepartosDetTMP.
    InsertarLineasReparto(QStringLiteral("1"), 1, modelo);
    QStringList valores;
    {
        QSqlQuery q(db);
        // QUOTE returns each value as an escaped SQL literal, and a null as the bare word NULL, so
        // the texts can be pasted into a VALUES list unchanged.
        q.exec(QStringLiteral(
            "SELECT QUOTE(Id_PtoVta), QUOTE(Id_Comp), QUOTE(Fecha), QUOTE(TipoComprobante), "
            "QUOTE(Id_Empresa), QUOTE(CodigoEmpresa), QUOTE(NombreEmpresa), QUOTE(NroCUIT), "
            "QUOTE(DireccionEntrega), QUOTE(LocalidadEntrega), QUOTE(ProvinciaEntrega), "
            "QUOTE(Id_Vendedor), QUOTE(Id_Venta), QUOTE(Id_Articulo), QUOTE(CodigoArticulo), "
            "QUOTE(DescripcionArticulo), QUOTE(Cantidad), QUOTE(Piezas), QUOTE(Paquetes), "
            "QUOTE(Total), QUOTE(Peso) FROM RepartosDetTMP"));
        while (q.next()) {
            QStringList v;
            // 21 is the number of columns selected above. They stand in the same order as
            // Id_PtoVta to Peso in the plain INSERT, so the three places change together.
            for (int c = 0; c < 21; ++c)
                v << q.value(c).toString();
            // :rep holds the place of the run's id, known only once its header is inserted. The 1
            // is NroRenglon, and the closing values are Comentario, Imprime and Estado.
            valores << QStringLiteral("(:rep, 1, ") + v.join(u',') + QStringLiteral(", '', 1, 20)");
        }
    }

    // Each run works on its own copy of modelo, which the eight threads share by reference.
    // Passing &c keeps all three calls on the connection whose unit is open.
    const double guardado = ochoPuestos(base, porPuesto, [&](platform::Connection &c, int) {
        TRReparto r = modelo;
        CrearCopiaLineasReparto(0, &c);
        InsertarLineasReparto(QStringLiteral("1"), 1, r, &c);
        GrabarRepartoNuevo(r, &c);
    });
    const double plano = ochoPuestos(base, porPuesto, [&](platform::Connection &c, int) {
        platform::Query q(&c);
        q.setSql({ QStringLiteral("INSERT INTO Repartos (Id_Entidad, Id_Sucursal, FechaAlta, "
                                  "FechaDesde, FechaHasta, Repartidor, Id_Usuario, Estado) VALUES "
                                  "(5, 1, CURDATE(), CURDATE(), CURDATE(), 'Juan', 1, 20)") });
        q.execSql();
        // Read before the next INSERT runs on this query, since the lines need the header's id.
        const QString id = QString::number(q.lastInsertId());
        // One statement carries all the lines of the run. It needs at least one row in valores,
        // otherwise it would end at VALUES.
        q.setSql({ QStringLiteral("INSERT INTO RepartosDet (Id_Reparto, NroRenglon, Id_PtoVta, "
                                  "Id_Comp, Fecha, TipoComprobante, Id_Empresa, CodigoEmpresa, "
                                  "NombreEmpresa, NroCUIT, DireccionEntrega, LocalidadEntrega, "
                                  "ProvinciaEntrega, Id_Vendedor, Id_Venta, Id_Articulo, "
                                  "CodigoArticulo, DescripcionArticulo, Cantidad, Piezas, "
                                  "Paquetes, Total, Peso, Comentario, Imprime, Estado) VALUES ")
            + QString(valores.join(u',')).replace(QStringLiteral(":rep"), id) });
        q.execSql();
        // FOR UPDATE holds the numerator row until the unit commits, so a second workstation waits
        // here and cannot read the same number.
        q.setSql({ QStringLiteral("SELECT ProxNroReparto FROM RepartosNumeradores WHERE "
                                  "Id_Entidad = 5 FOR UPDATE") });
        q.open();
        const qint64 nro = q.field(0).asInteger();
        q.close();
        // If 7 was read, this run keeps 7 and the row is left at 8 for the next one.
        q.setSql({ QStringLiteral("UPDATE RepartosNumeradores SET ProxNroReparto = %1 WHERE "
                                  "Id_Entidad = 5")
                       .arg(nro + 1) });
        q.execSql();
        q.setSql({ QStringLiteral("UPDATE Repartos SET NroReparto = %1, Descripcion = 'Guia de "
                                  "Carga y Reparto Nro. %1' WHERE Id_Reparto = %2")
                       .arg(nro)
                       .arg(id) });
        q.execSql();
    });
    qint64 huecos = -1;
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT NroReparto) + MAX(NroReparto) - "
                              "COUNT(*) FROM Repartos WHERE Id_Entidad = 5"));
        if (q.next())
            huecos = q.value(0).toLongLong();
    }
    // Comes after the count, which still needs the tables, and before the failure test, so it also
    // runs when a pass failed.
    bench::BorrarBaseEmpresa(db, base);
    if (guardado < 0 || plano < 0)
        return 1;
    // The runs of one way only; Repartos received this many from each pass. With 40 per
    // workstation it is 320.
    const int total = kPuestos * porPuesto;
    std::printf("Delivery-run saves, %d workstations x %d runs of %d lines:\n", kPuestos, porPuesto,
        renglones);
    std::printf("plain INSERTs under the same numerator lock: %.1f ms\n", plano);
    std::printf("run saves (copy, lines, run and number): %.1f ms\n", guardado);
    std::printf("ratio plain/saves: %.2f (%s)\n", plano / guardado,
        plano >= 0.5 * guardado ? "at least one half" : "UNDER one half");
    std::printf("(%d runs each way; duplicated or missing numbers: %lld)\n", total, huecos);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
