#pragma once
// The reference the save benchmarks measure against: the exact rows a save stored in the same
// run, replayed by processes of their own with plain client statements (literal text, nothing
// prepared on the server), one transaction per voucher that takes the numerator row first
// (SELECT ... FOR UPDATE), inserts every row the save stored for the voucher (header, index
// copy, lines, VAT, companion tables, stock journal, current account, log), one statement per
// table, advances the numerator and commits. Also the three layouts both benchmarks run, the
// checks of numbers skipped or repeated, and the statements a workstation's save sends.

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/testdb.h"

#include <QDataStream>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace bench {

constexpr int kPuestos = 8;

// The workstations all on one point of sale; each on a point of sale of its own; each on a point
// of sale of its own selling its own articles to its own customer (nothing shared).
struct TDistribucion
{
    const char *nombre;
    bool ptoVtaPropio;
    bool nadaCompartido;
};

inline constexpr TDistribucion kDistribuciones[] = {
    { "one point of sale", false, false },
    { "8 points of sale", true, false },
    { "8 workstations sharing nothing", true, true },
};

// Drafts of 3 to 5 lines.
inline int LineasDelPuesto(int p)
{
    return 3 + p % 3;
}

namespace reproduccion {

// Stand-ins in the replayed text for what each voucher gets anew.
inline const QString kMarcaId = QStringLiteral("\x01ID\x01");
inline const QString kMarcaNro = QStringLiteral("\x01NRO\x01");
inline const QString kMarcaProximo = QStringLiteral("\x01PROX\x01");

constexpr int kAbrazoMortal = 1213;

inline bool ejecutar(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    // The replay runs a deadlock victim again.
    if (q.lastError().nativeErrorCode() == QString::number(kAbrazoMortal))
        return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(300)), qPrintable(q.lastError().text()));
    return false;
}

} // namespace reproduccion

// The tables that hold a stored voucher's rows and the column naming it: every table with
// Id_Comprobante or Id_Comp but the drafts and the balances the server's triggers keep, and
// the user log. Header first.
inline std::vector<std::pair<QString, QString>> TablasDelComprobante(
    QSqlDatabase db, const QString &base)
{
    std::vector<std::pair<QString, QString>> tablas;
    QSqlQuery t(db);
    reproduccion::ejecutar(t,
        QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = '%1' AND COLUMN_NAME IN ('Id_Comprobante', "
                       "'Id_Comp') AND TABLE_NAME NOT LIKE 'TMP%' AND TABLE_NAME NOT IN "
                       "('StockInx', 'CCEmpreInxSaldos') AND TABLE_NAME IN (SELECT "
                       "TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                       "'%1' AND TABLE_TYPE = 'BASE TABLE') ORDER BY TABLE_NAME <> "
                       "'Facturas', TABLE_NAME")
            .arg(base));
    while (t.next())
        tablas.emplace_back(t.value(0).toString(), t.value(1).toString());
    tablas.emplace_back(QStringLiteral("UsuariosLog"), QStringLiteral("Id_KeyTabla"));
    return tablas;
}

// The statements that store the voucher's rows again: the header (its id then taken from the
// reply) and one multi-row INSERT per other table, with the id and number as marks. filas: the
// rows they write.
inline QStringList InsercionesDelComprobante(QSqlDatabase db, const QString &base,
    const std::vector<std::pair<QString, QString>> &tablas, qint64 id, int &filas)
{
    using reproduccion::kMarcaId;
    using reproduccion::kMarcaNro;
    QStringList sentencias;
    for (const auto &[tabla, clave] : tablas) {
        QSqlQuery c(db);
        reproduccion::ejecutar(c,
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' AND EXTRA NOT "
                           "LIKE '%auto_increment%' AND GENERATION_EXPRESSION IS NULL "
                           "ORDER BY ORDINAL_POSITION")
                .arg(base, tabla));
        QStringList columnas;
        QList<bool> decimal;
        while (c.next()) {
            columnas << c.value(0).toString();
            decimal << (c.value(1).toString().compare(QLatin1String("decimal"), Qt::CaseInsensitive)
                == 0);
        }
        QSqlQuery r(db);
        r.setNumericalPrecisionPolicy(QSql::HighPrecision);
        reproduccion::ejecutar(r,
            QStringLiteral("SELECT `%1` FROM `%2` WHERE `%3` = %4%5")
                .arg(columnas.join(QStringLiteral("`, `")), tabla, clave)
                .arg(id)
                .arg(tabla == QLatin1String("UsuariosLog")
                        ? QStringLiteral(" AND Tabla = 'COMPROBANTES'")
                        : QString()));
        QStringList valores;
        while (r.next()) {
            QStringList v;
            for (int i = 0; i < columnas.size(); ++i) {
                const QString &col = columnas.at(i);
                if (col == clave)
                    v << kMarcaId;
                else if (tabla.compare(QLatin1String("ComprobantesGrabaciones"),
                             Qt::CaseInsensitive)
                        == 0
                    && col == QLatin1String("Marca")) // one mark per save
                    v << QStringLiteral("UUID()");
                else if (col == QLatin1String("NroComprobante")
                    || (tabla == QLatin1String("ComprobantesCalc")
                        && col == QLatin1String("Numero")))
                    v << QLatin1Char('\'') + kMarcaNro + QLatin1Char('\'');
                else
                    v << platform::sqlLiteral(
                        db, r.value(i), decimal.at(i) && !r.value(i).isNull());
            }
            valores << QLatin1Char('(') + v.join(u',') + QLatin1Char(')');
            ++filas;
        }
        if (valores.isEmpty())
            continue;
        if (tabla == QLatin1String("Facturas")) // the header's own id is the server's
            valores.first().replace(kMarcaId, QStringLiteral("NULL"));
        sentencias << QStringLiteral("INSERT INTO `%1` (`%2`) VALUES %3")
                          .arg(tabla, columnas.join(QStringLiteral("`, `")), valores.join(u','));
    }
    return sentencias;
}

// The child process of the reference (argument "--plano" base file count start): replays the
// statements of the file `cada` times, each voucher in one transaction that takes the numerator
// row first; prints LISTO, waits for the start file, prints FIN <failures>.
inline int Replicar(const QString &base, const QString &archivo, int cada, const QString &largada)
{
    using reproduccion::ejecutar;
    QStringList sentencias;
    int ptoVta = 0, tipo = 0;
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QDataStream s(&f);
        s >> ptoVta >> tipo >> sentencias;
    }
    platform::Connection conexion(nullptr, QStringLiteral("plano"));
    if (!testsupport::openOnTestServer(&conexion, base))
        return 1;
    QSqlDatabase db = conexion.sqlDatabase();
    QSqlQuery q(db);
    const QString tomar = QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                         "Id_PtoVta = %1 AND Tipo = %2 FOR UPDATE")
                              .arg(ptoVta)
                              .arg(tipo);
    const QString avanzar = QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %1 "
                                           "WHERE Id_PtoVta = %2 AND Tipo = %3")
                                .arg(reproduccion::kMarcaProximo)
                                .arg(ptoVta)
                                .arg(tipo);
    EsperarLargada(largada);
    int fallas = 0;
    for (int i = 0; i < cada; ++i) {
        bool bien = false;
        for (int intento = 0; intento < 10 && !bien; ++intento) {
            bien = ejecutar(q, QStringLiteral("START TRANSACTION")) && ejecutar(q, tomar)
                && q.next();
            const QString nro = bien ? q.value(0).toString() : QString();
            QString id;
            for (int s = 0; bien && s < sentencias.size(); ++s) {
                QString sql = sentencias.at(s);
                sql.replace(reproduccion::kMarcaNro, nro);
                if (s > 0)
                    sql.replace(reproduccion::kMarcaId, id);
                bien = ejecutar(q, sql);
                if (s == 0)
                    id = q.lastInsertId().toString();
            }
            bien = bien
                && ejecutar(q,
                    QString(avanzar).replace(
                        reproduccion::kMarcaProximo, QString::number(nro.toLongLong() + 1)))
                && ejecutar(q, QStringLiteral("COMMIT"));
            if (!bien)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        if (!bien)
            ++fallas;
    }
    AvisarFin(fallas);
    conexion.close();
    return 0;
}

// Replicar as the worker mode of bench::Principal.
inline TModoTrabajador ModoReplicar()
{
    return { "--plano", 5, [](const QStringList &args) {
                return Replicar(args[2], args[3], args[4].toInt(), args[5]);
            } };
}

// Numbers handed out other than once or skipped in any series, and vouchers missing or extra.
inline qint64 Desvios(QSqlDatabase db, int total)
{
    return testsupport::firstValue(db,
        QStringLiteral("SELECT IFNULL(SUM((c - d) + (mn <> 1) + (mx <> c)), 0) + ABS(%1 - "
                       "IFNULL(SUM(c), 0)) FROM (SELECT COUNT(*) AS c, COUNT(DISTINCT "
                       "NroComprobante + 0) AS d, MIN(NroComprobante + 0) AS mn, "
                       "MAX(NroComprobante + 0) AS mx FROM Facturas GROUP BY Id_PtoVta, "
                       "TipoComprobante) AS S")
            .arg(total))
        .value_or(-1)
        .toLongLong();
}

// Every voucher row gone, the balances and numerators back at their start.
inline void Limpiar(QSqlDatabase db, const std::vector<std::pair<QString, QString>> &tablas)
{
    QSqlQuery q(db);
    for (const auto &tabla : tablas)
        reproduccion::ejecutar(q, QStringLiteral("DELETE FROM `%1`").arg(tabla.first));
    for (const char *sql : { "DELETE FROM StockInx", "UPDATE CCEmpreInxSaldos SET Saldo = 0",
             "UPDATE NumeradoresComprobantes SET ProximoNro = 1" })
        reproduccion::ejecutar(q, QString::fromLatin1(sql));
}

// The statements of a connection's last save: those between its last two status reads.
inline void VolcarSentencias(QSqlDatabase db, qint64 hilo)
{
    QSqlQuery q(db);
    reproduccion::ejecutar(q,
        QStringLiteral("SELECT command_type, CONVERT(argument USING utf8mb4) FROM "
                       "mysql.general_log WHERE thread_id = %1")
            .arg(hilo));
    QStringList todas;
    while (q.next())
        todas << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().simplified();
    qsizetype fin = todas.size() - 1;
    while (fin >= 0 && !todas.at(fin).contains(QLatin1String("SHOW SESSION STATUS")))
        --fin;
    qsizetype inicio = fin - 1;
    while (inicio >= 0 && !todas.at(inicio).contains(QLatin1String("SHOW SESSION STATUS")))
        --inicio;
    for (qsizetype i = inicio + 1; i >= 1 && i < fin; ++i)
        std::printf("SQL %s\n", qPrintable(todas.at(i).left(400)));
}

// With BENCH_RENDIMIENTO set and the server's performance schema on: the server's time by
// statement since the last call (the statements the clients sent, then those that ran inside
// stored routines and triggers), printed under the title (none: not printed); then the counts
// start again.
inline void VolcarRendimiento(QSqlDatabase db, const QString &base, const char *titulo)
{
    if (qEnvironmentVariableIsEmpty("BENCH_RENDIMIENTO"))
        return;
    QSqlQuery q(db);
    const auto volcar = [&](const QString &sql) {
        if (!titulo || !reproduccion::ejecutar(q, sql))
            return;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 9; ++i)
                v << q.value(i).toString().simplified();
            std::printf("%s\n", qPrintable(v.join(QStringLiteral(" | "))));
        }
    };
    if (titulo)
        std::printf("== server time by statement: %s\n"
                    "count, total us, rows examined, affected, sent, tmp tables, sort rows, no "
                    "index, text\n",
            titulo);
    volcar(QStringLiteral("SELECT COUNT_STAR, ROUND(SUM_TIMER_WAIT / 1e6), SUM_ROWS_EXAMINED, "
                          "SUM_ROWS_AFFECTED, SUM_ROWS_SENT, SUM_CREATED_TMP_TABLES, "
                          "SUM_SORT_ROWS, SUM_NO_INDEX_USED, LEFT(DIGEST_TEXT, 700) FROM "
                          "performance_schema.events_statements_summary_by_digest WHERE "
                          "SCHEMA_NAME = '%1' ORDER BY SUM_TIMER_WAIT DESC LIMIT 40")
               .arg(base));
    if (titulo)
        std::printf("-- inside routines and triggers\n");
    volcar(QStringLiteral("SELECT COUNT(*), ROUND(SUM(TIMER_WAIT) / 1e6), SUM(ROWS_EXAMINED), "
                          "SUM(ROWS_AFFECTED), SUM(ROWS_SENT), SUM(CREATED_TMP_TABLES), "
                          "SUM(SORT_ROWS), SUM(NO_INDEX_USED), CONCAT(IFNULL(OBJECT_NAME, ''), "
                          "': ', LEFT(SQL_TEXT, 140)) FROM "
                          "performance_schema.events_statements_history_long WHERE "
                          "NESTING_EVENT_TYPE = 'STATEMENT' GROUP BY OBJECT_NAME, SQL_TEXT "
                          "ORDER BY 2 DESC LIMIT 60"));
    for (const char *t :
        { "events_statements_summary_by_digest", "events_statements_history_long" })
        reproduccion::ejecutar(
            q, QStringLiteral("TRUNCATE performance_schema.%1").arg(QLatin1String(t)));
}

// One layout of a save benchmark: the saves' side and the reference's.
struct TResultadoDistribucion
{
    bool corrida = false;
    double msGuardado = -1, msPlano = -1;
    qint64 desviosGuardado = -1, desviosPlano = -1;
    // CPU milliseconds of each side: its processes' and the server's (-1: unknown).
    double cpuGuardado = -1, cpuServidorGuardado = -1, cpuPlano = -1, cpuServidorPlano = -1;
    std::map<int, QList<qint64>> sentencias; // by lines of the draft
    int filas = 0;
};

// Runs one layout: the workstations (one argument list each, whose processes print SENTENCIAS
// and MUESTRA for their last save), then the reference replaying each workstation's last
// voucher as many times (`cada`) in as many processes, starting from the same clean tables.
// With volcar the server's general log is on during the saves and the statements of the third
// workstation's last save are printed.
inline TResultadoDistribucion CorrerDistribucion(QSqlDatabase db, const QString &base,
    const std::vector<std::pair<QString, QString>> &tablas, const std::vector<QStringList> &puestos,
    const std::vector<int> &ptosVta, int cada, const QString &carpeta, int n, bool volcar)
{
    TResultadoDistribucion r;
    r.corrida = true;
    const int total = int(puestos.size()) * cada;
    Limpiar(db, tablas);
    const QString largada = carpeta + QStringLiteral("/largada%1").arg(n);
    std::vector<QStringList> argumentos = puestos;
    for (QStringList &a : argumentos)
        a << largada;
    VolcarRendimiento(db, base, nullptr);
    if (volcar)
        for (const char *sql : { "SET GLOBAL log_output = 'TABLE'", "TRUNCATE mysql.general_log",
                 "SET GLOBAL general_log = 1" })
            run(db, QString::fromLatin1(sql));
    // BENCH_PERF_FIFO: the control fifo of a profiler (perf record --control) that records
    // the saves only.
    const QString fifo = qEnvironmentVariable("BENCH_PERF_FIFO");
    if (!fifo.isEmpty())
        AlMedir() = [fifo](bool medir) {
            QFile f(fifo);
            if (f.open(QIODevice::WriteOnly))
                f.write(medir ? "enable\n" : "disable\n");
        };
    const TLado guardado = CorrerProcesos(argumentos, largada);
    AlMedir() = {};
    if (volcar) {
        run(db, QStringLiteral("SET GLOBAL general_log = 0"));
        if (guardado.salidas.size() > 2)
            VolcarSentencias(db, NumerosTras(guardado.salidas[2], "HILO").value(0));
    }
    r.msGuardado = guardado.ms;
    r.cpuGuardado = guardado.cpuClientesMs;
    r.cpuServidorGuardado = guardado.cpuServidorMs;
    r.desviosGuardado = Desvios(db, total);
    VolcarRendimiento(db, base, "the saves");
    if (r.msGuardado < 0)
        return r;

    // Each replaying process stores the rows of its workstation's last voucher.
    std::vector<QStringList> planos;
    const QString largadaPlano = largada + QStringLiteral("p");
    for (size_t p = 0; p < puestos.size(); ++p) {
        const QList<qint64> s = NumerosTras(guardado.salidas[p], "SENTENCIAS");
        if (!s.isEmpty())
            r.sentencias[LineasDelPuesto(int(p))] = s;
        const qint64 id = NumerosTras(guardado.salidas[p], "MUESTRA").value(0);
        int filas = 0;
        const QStringList sentencias = InsercionesDelComprobante(db, base, tablas, id, filas);
        r.filas = std::max(r.filas, filas);
        const QString archivo = carpeta + QStringLiteral("/plano%1_%2").arg(n).arg(p);
        QFile f(archivo);
        f.open(QIODevice::WriteOnly);
        QDataStream s2(&f);
        s2 << ptosVta.at(p)
           << testsupport::firstValue(db,
                  QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                      .arg(id))
                  .value_or(0)
                  .toInt()
           << sentencias;
        f.close();
        planos.push_back(
            { QStringLiteral("--plano"), base, archivo, QString::number(cada), largadaPlano });
    }
    Limpiar(db, tablas);
    VolcarRendimiento(db, base, nullptr);
    const TLado plano = CorrerProcesos(planos, largadaPlano);
    r.msPlano = plano.ms;
    r.cpuPlano = plano.cpuClientesMs;
    r.cpuServidorPlano = plano.cpuServidorMs;
    r.desviosPlano = Desvios(db, total);
    VolcarRendimiento(db, base, "the replay");
    return r;
}

// The report of all layouts: rates, ratio, numbers skipped or repeated, statements per save.
inline void InformarDistribuciones(
    const char *guardado, const std::vector<TResultadoDistribucion> &resultados, int total)
{
    const auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    for (size_t k = 0; k < resultados.size(); ++k) {
        const TResultadoDistribucion &r = resultados[k];
        if (!r.corrida)
            continue;
        std::printf(
            "%s: %s %.0f/s, its rows replayed plainly %.0f/s (up to %d rows a voucher), ratio "
            "%.2f (numbers skipped or repeated: %lld, %lld)%s\n",
            kDistribuciones[k].nombre, guardado, tasa(r.msGuardado), tasa(r.msPlano), r.filas,
            r.msGuardado > 0 && r.msPlano > 0 ? tasa(r.msGuardado) / tasa(r.msPlano) : 0.0,
            r.desviosGuardado, r.desviosPlano,
            r.msGuardado < 0 || r.msPlano < 0 ? " FAILURES" : "");
        if (r.cpuGuardado >= 0 && r.cpuServidorGuardado >= 0 && r.cpuPlano >= 0
            && r.cpuServidorPlano >= 0)
            std::printf("    CPU per voucher: saves %.2f ms (workstation %.2f, server %.2f), "
                        "replay %.2f ms (client %.2f, server %.2f)\n",
                (r.cpuGuardado + r.cpuServidorGuardado) / total, r.cpuGuardado / total,
                r.cpuServidorGuardado / total, (r.cpuPlano + r.cpuServidorPlano) / total,
                r.cpuPlano / total, r.cpuServidorPlano / total);
        for (const auto &[lineas, s] : r.sentencias)
            if (s.size() >= 8)
                std::printf("    statements one save of %d lines sends: %lld (the server ran, "
                            "stored routines included: SELECT %lld, INSERT %lld, UPDATE %lld, "
                            "SET %lld, CALL %lld, COMMIT %lld)\n",
                    lineas, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    }
}

// The whole benchmark over the database on DtMod's connection: the three layouts (workstation
// p's arguments from `puesto`, its point of sale p + 1 or 1), the database dropped, the report.
inline void CorrerDistribuciones(const QString &base, int cada, const char *guardado,
    const std::function<QStringList(int p, const TDistribucion &d)> &puesto)
{
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    const auto tablas = TablasDelComprobante(db, base);
    // The private server runs on this machine: its CPU is read from its process.
    {
        QFile pid(testsupport::firstValue(db, QStringLiteral("SELECT @@pid_file"))
                      .value_or(QString())
                      .toString());
        if (pid.open(QIODevice::ReadOnly))
            PidServidor() = pid.readAll().trimmed().toLongLong();
    }
    QTemporaryDir dir;
    std::vector<TResultadoDistribucion> resultados;
    // BENCH_DISTRIBUCION=n: only the n-th layout (1 to 3) runs.
    const int sola = qEnvironmentVariableIntValue("BENCH_DISTRIBUCION");
    bool volcado = false;
    // BENCH_PUESTOS=n: only the first n workstations (a study of one save's cost without the
    // others' contention).
    const int puestosCorrida = qBound(1,
        qEnvironmentVariableIsEmpty("BENCH_PUESTOS")
            ? kPuestos
            : qEnvironmentVariableIntValue("BENCH_PUESTOS"),
        kPuestos);
    for (const TDistribucion &d : kDistribuciones) {
        if (sola > 0 && int(resultados.size()) + 1 != sola) {
            resultados.emplace_back();
            continue;
        }
        std::vector<QStringList> puestos;
        std::vector<int> ptosVta;
        for (int p = 0; p < puestosCorrida; ++p) {
            ptosVta.push_back(d.ptoVtaPropio ? p + 1 : 1);
            puestos.push_back(puesto(p, d));
        }
        // BENCH_VOLCAR=1: the statements of one 5-line save of the first layout run are printed.
        const bool volcar = !volcado && !qEnvironmentVariableIsEmpty("BENCH_VOLCAR");
        volcado = true;
        resultados.push_back(CorrerDistribucion(
            db, base, tablas, puestos, ptosVta, cada, dir.path(), int(resultados.size()), volcar));
    }
    run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();
    const int total = puestosCorrida * cada;
    std::printf("%s by %d workstations, %d vouchers of 3 to 5 lines per layout\n", guardado,
        puestosCorrida, total);
    InformarDistribuciones(guardado, resultados, total);
}

} // namespace bench
