// Cash withdrawals saved as the cash menu saves them (one READ COMMITTED unit:
// the header and index copy, CajaGas, CajaDet, Caja and the payment detail, then
// in one call the rubro's row locked for its monthly limit and the voucher
// numbered last under its numerator row's lock, the month summed, commit)
// against the same rows written by plain INSERTs
// under the same numerator lock, by 8 workstations at once, each a process of
// its own, on the same server in the same run. Prints both rates and their
// ratio, and checks that every number was handed out once; needs the private
// server's CORVANTA_DB_*.
//
// Then the movements consultation of a branch with 100,000 cash rows (the query the form opens
// and its totals) against a raw fetch of the same rows, median of three; at most 1.5x.
//
//     build/bench/bench_cash_operations [withdrawals]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"
#include "treasury/movimientoscaja.h"
#include "treasury/retirosaportes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The main process builds and seeds one database, then starts the program again as kPuestos child
// processes, once for each way of saving. The children share nothing but that database: each opens
// its own connection, waits for the start and works through its own items, so they meet at the row
// locks. The tables and numerators are reset before each of the two runs, since the check on the
// numbers expects them to begin at 1. Caja is then filled for the consultation, which the main
// process times alone.
constexpr int kPuestos = 8;

bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// The connection goes unused: the parameter is there so that the signature matches plano's and
// puesto can choose between the two in one expression. Any result but Grabado counts as a failure.
bool retiro(platform::Connection &, int i)
{
    TRRetiroAporte op;
    op.Operacion = CajaOperRetiro;
    // Id and code both point to the one CajaRub row that Medicion seeds.
    op.IdCajaRub = 1;
    op.CodigoRubro = 1;
    op.Concepto = QStringLiteral("RETIRO %1").arg(i);
    op.Divisa = QLatin1Char('P');
    op.Cotizacion = TImporte(1);
    // 2000 withdrawals of 10 add up to 20,000, far under the seeded limit of 999999999, so the
    // limit is checked without refusing one.
    op.Importe = TImporte(10);
    op.Fecha = CodificarFecha(2026, 12, 15);
    op.Hora = CodificarHora(10, 0, 0);
    TRComprobante comp;
    return GrabarRetiroAporte(op, comp, nullptr) == TResultadoCaja::Grabado;
}

// The same rows by hand: the numerator's row locked, read and advanced, five
// plain INSERTs.
bool plano(platform::Connection &c, int i)
{
    try {
        // SESSION scope applies to transactions begun afterwards, so this has to come before START
        // TRANSACTION.
        c.execute(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        c.execute(QStringLiteral("START TRANSACTION"));
        // Built on the same connection as c, so the lock taken through q belongs to the
        // transaction that c opened and commits.
        QSqlQuery q(c.sqlDatabase());
        // FOR UPDATE makes the other workstations wait here until this one commits. If one reads
        // 41, the next gets the row only after the commit and reads 42; a plain SELECT could give
        // both 41.
        q.exec(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 "
                              "AND Tipo = 108 FOR UPDATE"));
        const qint64 nro = q.next() ? q.value(0).toLongLong() : 0;
        c.execute(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = ProximoNro + 1 "
                                 "WHERE Id_PtoVta = 1 AND Tipo = 108"));
        c.execute(
            QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                           "TipoComprobante, NroPtoVta, NroComprobante, Fecha, NombreEmpresa, "
                           "Total, Divisa, Estado) VALUES (5, 1, 1, 108, '0001', '%1', "
                           "'2026-12-15', 'RETIRO %2', 10, 'P', 20)")
                .arg(nro)
                .arg(i));
        // LAST_INSERT_ID() is kept per connection, so the other workstations' inserts do not
        // disturb it. It has to be read before the next INSERT, which may replace it.
        const QString id = QString::number(
            q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.next() ? q.value(0).toLongLong()
                                                                          : 0);
        c.execute(QStringLiteral("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                 "Id_Comprobante, Id_CjaRubGas, CODIGO, FECHA, Importe, Divisa, "
                                 "Estado) VALUES (5, 1, 1, %1, 1, 1, '2026-12-15', 10, 'P', 20)")
                      .arg(id));
        // The sign changes by table: the header, CajaGas and the payment detail hold 10, while
        // CajaDet and Caja hold -10 because the money leaves the till.
        c.execute(QStringLiteral("INSERT INTO CajaDet (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                 "Id_Comprobante, Rubro, Fecha, Importe, Divisa, Estado) VALUES "
                                 "(5, 1, 1, %1, 'R', '2026-12-15', -10, 'P', 20)")
                      .arg(id));
        c.execute(QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                 "Id_Comprobante, Rubro, ModoPago, Fecha, Importe, Divisa, Estado) "
                                 "VALUES (5, 1, 1, %1, 'R', 'C', '2026-12-15', -10, 'P', 20)")
                      .arg(id));
        c.execute(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, "
                                 "ModoPago, Importe, Divisa, Estado) VALUES (%1, 108, 1, 10, 'P', "
                                 "20)")
                      .arg(id));
        // The numerator's row stays locked until this point, so the five INSERTs of one
        // workstation hold up the others.
        c.execute(QStringLiteral("COMMIT"));
        return true;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

// A workstation of its own (--puesto base work n k total start): items k, k +
// n, ... below total.
int puesto(const QStringList &a)
{
    const bool plana = a[3] == QLatin1String("plano");
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    InicializarTiposComprobantes(1, false, true);
    if (!PosicionarEntidad(5) || !PosicionarSucursal(1))
        return 1;
    const int n = a[4].toInt(), total = a[6].toInt();
    // Connecting and choosing entity and branch come before the wait, leaving only the saving loop
    // after it.
    bench::EsperarLargada(a[7]);
    int fallas = 0;
    // Striding by n splits the items without overlap or gaps: with n = 8 and total = 20,
    // workstation 3 takes 3, 11 and 19.
    for (int i = a[5].toInt(); i < total; i += n)
        if (!(plana ? plano : retiro)(*DtMod->MyConnection, i))
            ++fallas;
    // Failed items are reported here and not by the exit code, which is 1 only when the set-up
    // fails.
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

double enPuestos(const QString &base, int total, const char *trabajo)
{
    // These six strings become a[1] to a[6] in puesto; the start it reads from a[7] is not in this
    // list. Medicion takes a negative result as a failed run.
    return bench::EnPuestos(kPuestos, [&](int k) {
        return QStringList { QStringLiteral("--puesto"), base, QString::fromLatin1(trabajo),
            QString::number(kPuestos), QString::number(k), QString::number(total) };
    });
}

int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, 80, 2000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcaja"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    // Order matters: later rows use the ids of earlier ones, and the numerators are created for
    // point of sale 1 once it exists.
    for (const char *sql : { "INSERT INTO Entidades (Id_Entidad, NroCUIT, "
                             "RazonSocial, CodCondIVA) VALUES (5, "
                             "'20111111112', 'Cinco SA', 2)",
             "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, "
             "Nombre, Moneda) VALUES (1, 5, "
             "'Central', 'P')",
             "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, "
             "NroPtoVta) VALUES (1, 5, '0001')",
             "CALL InicNumeradoresComprobantes(1)",
             // A limit no run reaches: it is checked, under the
             // rubro's row lock, every time.
             "INSERT INTO CajaRub (Id_CajaRub, Id_Entidad, "
             "Id_Sucursal, CODIGO, NOMBRE, "
             "ChequearLimite, Limite, Estado) VALUES (1, 5, 1, 1, "
             "'GASTOS', 1, 999999999, 20)" })
        if (!run(db, QString::fromLatin1(sql)))
            return 2;

    auto limpiar = [&] {
        for (const char *t : { "Facturas", "ComprobantesINX", "CajaGas", "CajaDet", "Caja",
                 "ComprobantesFormaPagoDetalle" })
            run(db, QStringLiteral("TRUNCATE TABLE %1").arg(QLatin1String(t)));
        run(db, QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = 1"));
    };
    // Numbers of the type handed out other than once, or skipped.
    auto desvios = [&db, total] {
        // Zero means the numbers 1 to total, once each. With total = 80 and 80 rows, 7 given twice
        // and 8 never makes 80 - 79 + 0 + 0 = 1; 81 in place of 5 makes 80 - 80 + 0 + 1 = 1. The
        // result is -1 if no value comes back.
        return testsupport::firstValue(db,
            QStringLiteral("SELECT %1 - COUNT(DISTINCT NroComprobante) + (COUNT(*) - "
                           "%1) + "
                           "SUM(CAST(NroComprobante AS UNSIGNED) > %1) FROM Facturas")
                .arg(total))
            .value_or(-1)
            .toLongLong();
    };
    limpiar();
    const double msRetiro = enPuestos(base, total, "retiro");
    // Must be read before the next limpiar, which empties Facturas.
    const qint64 errRetiro = desvios();
    limpiar();
    const double msPlano = enPuestos(base, total, "plano");
    const qint64 errPlano = desvios();

    // The movements consultation over 100,000 rows.
    constexpr int kFilas = 100000;
    // The recursive query below needs about one iteration per row; under a lower limit it would
    // stop short of kFilas.
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(kFilas + 10));
    // Dates run from 2026-01-01 to 2026-12-26, inside the filter's year. Row 3, for example, is
    // dated 2026-01-04 with rubro 'A', mode 'C' and amount -3.25; every third amount is negative.
    // The rows of the plain run are still in the table.
    run(db,
        QStringLiteral(
            "INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, Fecha, Hora, Rubro, "
            "Detalle, Importe, Divisa, Cotizacion, ModoPago, Id_Comprobante, TipoCompOri, "
            "NroCompOri, CodEmpreOri, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT "
            "n + 1 FROM s WHERE n < %1) SELECT 5, 1, 1, '0001', DATE_ADD('2026-01-01', INTERVAL "
            "n % 360 DAY), SEC_TO_TIME(n % 86400), ELT(1 + n % 4, 'J', 'E', 'R', 'A'), "
            "CONCAT('MOVIMIENTO ', n), IF(n % 3 = 0, -1, 1) * (n % 1000 + 0.25), 'P', 1, "
            "ELT(1 + n % 3, 'C', 'H', 'T'), n, 2, n, LPAD(n % 500, 6, '0'), 20 FROM s")
            .arg(kFilas));
    // The children chose entity and branch for their own processes only; this one needs them set
    // for the consultation, as the filter is given just dates.
    if (!PosicionarEntidad(5) || !PosicionarSucursal(1))
        return 2;
    TFiltroMovimientosCaja filtro;
    filtro.desde = CodificarFecha(2026, 1, 1);
    filtro.hasta = CodificarFecha(2026, 12, 31);
    // Has to select the same rows as the consultation under that filter, or the ratio compares
    // different work.
    const QString crudo = QStringLiteral(
        "SELECT C.* FROM Caja C WHERE (C.Fecha BETWEEN '2026-01-01' AND '2026-12-31') AND "
        "(C.Divisa = 'P') AND (C.Id_Cierre IS NULL) AND NOT (C.Estado IN (3, 22)) AND "
        "(C.Id_Sucursal = 1) AND (C.Id_Entidad = 5) ORDER BY C.Fecha, C.Hora, C.Id_Caja");
    std::vector<double> tCrudo, tMenu;
    long long control = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer t;
        t.start();
        {
            QSqlQuery q(db);
            // Forward-only spares Qt from caching rows already passed, and high precision keeps
            // decimals from being rounded to double.
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.exec(crudo);
            const int n = q.record().count();
            // Every field is read, so the raw time includes fetching the values; the count goes
            // into control, which is printed.
            while (q.next())
                for (int i = 0; i < n; ++i)
                    control += q.value(i).isNull() ? 0 : 1;
        }
        // Read after the inner block ends, so destroying the query is part of the time, as it is
        // for the consultation below.
        tCrudo.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        {
            platform::Query q(DtMod->MyConnection);
            AbrirMovimientosCaja(q, filtro);
            control += SumarColumnas(q, "EntroPesos", "SalioPesos").Saldo().EsCero() ? 0 : 1;
            control += q.recordCount();
        }
        tMenu.push_back(t.nsecsElapsed() / 1e6);
    }
    // Takes a copy, so sorting leaves the caller's vector in its order. For three times it returns
    // index 1; the vector must not be empty.
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double razonMov = mediana(tMenu) / mediana(tCrudo);
    std::printf("movements of %d cash rows: consultation with totals %.0f ms, raw fetch %.0f ms, "
                "ratio %.2f (at most 1.50)%s (control %lld)\n",
        kFilas, mediana(tMenu), mediana(tCrudo), razonMov, razonMov <= 1.5 ? "" : " SLOW", control);
    bench::BorrarBaseEmpresa(db, base);

    // 2000 withdrawals in 4000 ms give 500/s; a zero or negative time gives 0 instead of a
    // division.
    auto tasa = [total](double m) { return m > 0 ? total / (m / 1000.0) : 0.0; };
    // The total cancels out, so this equals msPlano / msRetiro: 5000 ms against 4000 ms plain
    // gives 400 / 500 = 0.80. A failed run leaves 0, which prints SLOW as well as FAILURES.
    const double razon = msRetiro > 0 && msPlano > 0 ? tasa(msRetiro) / tasa(msPlano) : 0.0;
    std::printf("%d workstations, %d withdrawals: saved as the menu saves them "
                "%.0f/s, plain "
                "INSERTs under the numerator lock %.0f/s, ratio %.2f (at least "
                "0.50)%s (numbers "
                "off: %lld, %lld)%s\n",
        kPuestos, total, tasa(msRetiro), tasa(msPlano), razon, razon >= 0.5 ? "" : " SLOW",
        errRetiro, errPlano, msRetiro < 0 || msPlano < 0 ? " FAILURES" : "");
    // SLOW, FAILURES and the numbers off appear only in the printed text; the exit code stays 0.
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The 7 counts --puesto itself and the six values after it, up to the a[7] that puesto reads;
    // it must change along with that list.
    return bench::Principal(argc, argv, Medicion, { { "--puesto", 7, puesto } });
}
