// Vouchers saved per second by 8 workstations through the invoicing screen's final save
// (GrabarComprobanteFacturador: each workstation a process of its own, with its main data module,
// its screen and one draft of 3 to 5 lines at two VAT rates that move stock, saved again and
// again) against the rows those saves stored, replayed by 8 other processes with plain client
// statements (literal text, nothing prepared on the server): one transaction per voucher that
// takes the numerator row first (SELECT ... FOR UPDATE), inserts every row the save stored for
// the voucher (header, index copy, lines, VAT, companion tables, stock journal, current account,
// log), one statement per table, advances the numerator and commits. Three layouts: all
// workstations on one point of sale; each on a point of sale of its own; each on a point of sale
// of its own selling its own articles to its own customer (nothing shared). Prints both rates,
// their ratio, numbers skipped or repeated, and the statements one save sends (the session's
// status counters) by the number of lines of its draft. Needs the private server's
// CORVANTA_DB_* (scripts/bench.sh invoice_save).
//
//     build/bench/bench_invoice_save [vouchers per workstation]

#include "app/subsistemas.h"
#include "bench/basefacturacion.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kPuestos = 8;
// Stand-ins in the replayed text for what each voucher gets anew.
const QString kMarcaId = QStringLiteral("\x01ID\x01");
const QString kMarcaNro = QStringLiteral("\x01NRO\x01");
const QString kMarcaProximo = QStringLiteral("\x01PROX\x01");

constexpr int kAbrazoMortal = 1213;

bool ejecutar(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    // The replay runs a deadlock victim again.
    if (q.lastError().nativeErrorCode() == QString::number(kAbrazoMortal))
        return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(300)), qPrintable(q.lastError().text()));
    return false;
}

struct TDistribucion
{
    const char *nombre;
    bool ptoVtaPropio;
    bool nadaCompartido;
};

const TDistribucion kDistribuciones[] = {
    { "one point of sale", false, false },
    { "8 points of sale", true, false },
    { "8 workstations sharing nothing", true, true },
};

int lineasDelPuesto(int p)
{
    return 3 + p % 3;
}

// Article codes: five shared, or five of the workstation's own; rates 21% and 10.5% alternate.
QByteArray codigoArticulo(int p, int k, bool propio)
{
    return propio ? QByteArray("P") + QByteArray::number(p) + 'A' + QByteArray::number(k)
                  : QByteArray("A") + QByteArray::number(k);
}

void sembrar(QSqlDatabase db)
{
    QStringList sql { QStringLiteral(
                          "UPDATE Sucursales SET DecimalesPrecios = 2 WHERE Id_Sucursal = 1"),
        QStringLiteral("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')"),
        QStringLiteral("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('P', "
                       "'PESOS', '$', 1)") };
    QStringList empresas, ptos, articulos;
    for (int p = 0; p < kPuestos; ++p) {
        empresas << QStringLiteral("(%1, 5, 1, 'C%1', 'Cliente %1 SA', 'C', 2, 80, '20111111112', "
                                   "10, 2, 200, 3, 1, 'P', 20)")
                        .arg(40 + p);
        ptos << QStringLiteral("(%1, 5, '%2', 'Manual', 1)")
                    .arg(p + 1)
                    .arg(p + 1, 4, 10, QLatin1Char('0'));
    }
    int id = 1;
    const auto articulo = [&](const QByteArray &codigo, int k) {
        const bool reducida = k % 2 == 0;
        articulos << QStringLiteral(
            "(%1, 5, '%2', '', 'Artículo %2', %3, 60, 'P', %4, %5, 100, 1, 20)")
                         .arg(id++)
                         .arg(QString::fromLatin1(codigo))
                         .arg(100 + 7 * k)
                         .arg(reducida ? 4 : 5)
                         .arg(reducida ? QStringLiteral("10.5") : QStringLiteral("21"));
    };
    for (int k = 1; k <= 5; ++k)
        articulo(codigoArticulo(0, k, false), k);
    for (int p = 0; p < kPuestos; ++p)
        for (int k = 1; k <= 5; ++k)
            articulo(codigoArticulo(p, k, true), k);
    sql << QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                          "Nombre, Clase, CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, "
                          "Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) VALUES ")
            + empresas.join(u',')
        << QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                          "Descripcion, Id_PtoVtaClase) VALUES ")
            + ptos.join(u',')
        << QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, "
                          "Descripcion, PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, "
                          "PorcentajeAlicuotaIVA, GravadoIVA, EsPVenta, Estado) VALUES ")
            + articulos.join(u',');
    for (int p = 0; p < kPuestos; ++p)
        sql << QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(p + 1);
    for (const QString &s : sql)
        bench::run(db, s);
}

// The tables that hold a stored voucher's rows and the column naming it: every table with
// Id_Comprobante or Id_Comp but the drafts and the balances the server's triggers keep, and
// the user log. Header first.
std::vector<std::pair<QString, QString>> tablasDelComprobante(QSqlDatabase db, const QString &base)
{
    std::vector<std::pair<QString, QString>> tablas;
    QSqlQuery t(db);
    ejecutar(t,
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
// reply) and one multi-row INSERT per other table, with the id and number as marks.
QStringList insercionesDelComprobante(QSqlDatabase db, const QString &base,
    const std::vector<std::pair<QString, QString>> &tablas, qint64 id, int &filas)
{
    QStringList sentencias;
    for (const auto &[tabla, clave] : tablas) {
        QSqlQuery c(db);
        ejecutar(c,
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
        ejecutar(r,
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

// Replays the statements `cada` times, each voucher in one transaction that takes the
// numerator row first; prints "LISTO", waits for the start file, prints "FIN <failures>".
int replicar(const QString &base, const QString &archivo, int cada, const QString &largada)
{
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
                                .arg(kMarcaProximo)
                                .arg(ptoVta)
                                .arg(tipo);
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(largada))
        QThread::msleep(1);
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
                sql.replace(kMarcaNro, nro);
                if (s > 0)
                    sql.replace(kMarcaId, id);
                bien = ejecutar(q, sql);
                if (s == 0)
                    id = q.lastInsertId().toString();
            }
            bien = bien
                && ejecutar(q,
                    QString(avanzar).replace(kMarcaProximo, QString::number(nro.toLongLong() + 1)))
                && ejecutar(q, QStringLiteral("COMMIT"));
            if (!bien)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        if (!bien)
            ++fallas;
    }
    std::printf("FIN %d\n", fallas);
    std::fflush(stdout);
    conexion.close();
    return 0;
}

// Numbers handed out other than once or skipped in any series, and vouchers missing or extra.
qint64 desvios(QSqlDatabase db, int total)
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

void limpiar(QSqlDatabase db, const std::vector<std::pair<QString, QString>> &tablas)
{
    QSqlQuery q(db);
    for (const auto &tabla : tablas)
        ejecutar(q, QStringLiteral("DELETE FROM `%1`").arg(tabla.first));
    for (const char *sql : { "DELETE FROM StockInx", "UPDATE CCEmpreInxSaldos SET Saldo = 0",
             "UPDATE NumeradoresComprobantes SET ProximoNro = 1" })
        ejecutar(q, QString::fromLatin1(sql));
}

// What the processes of one side printed.
struct TLado
{
    double ms = -1;
    std::vector<QByteArray> salidas;
};

// Starts one process per argument list, waits until all print LISTO, creates the start file and
// times until all print FIN; -1 when one failed.
TLado correrProcesos(const std::vector<QStringList> &argumentos, const QString &largada)
{
    TLado lado;
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const QStringList &a : argumentos) {
        auto proceso = std::make_unique<QProcess>();
        proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso->start(QCoreApplication::applicationFilePath(), a);
        procesos.push_back(std::move(proceso));
    }
    lado.salidas.resize(procesos.size());
    const auto esperar = [&](const QByteArray &marca) {
        for (size_t p = 0; p < procesos.size(); ++p) {
            while (
                !lado.salidas[p].contains(marca) && procesos[p]->state() != QProcess::NotRunning) {
                procesos[p]->waitForReadyRead(100);
                lado.salidas[p] += procesos[p]->readAllStandardOutput();
            }
            lado.salidas[p] += procesos[p]->readAllStandardOutput();
            if (!lado.salidas[p].contains(marca)) {
                std::fprintf(stderr, "proceso %zu: %s\n", p, lado.salidas[p].constData());
                return false;
            }
        }
        return true;
    };
    if (!esperar("LISTO"))
        return lado;
    QElapsedTimer t;
    {
        QFile f(largada);
        f.open(QIODevice::WriteOnly);
    }
    t.start();
    if (!esperar("FIN"))
        return lado;
    const double ms = t.nsecsElapsed() / 1e6;
    bool bien = true;
    for (size_t p = 0; p < procesos.size(); ++p) {
        procesos[p]->waitForFinished();
        lado.salidas[p] += procesos[p]->readAllStandardOutput();
        if (!lado.salidas[p].contains("FIN 0")) {
            std::fprintf(stderr, "proceso %zu: %s\n", p, lado.salidas[p].constData());
            bien = false;
        }
    }
    lado.ms = bien ? ms : -1;
    return lado;
}

// The numbers after a mark in a process's output.
QList<qint64> tras(const QByteArray &salida, const char *marca)
{
    QList<qint64> n;
    const qsizetype i = salida.indexOf(QByteArray(marca) + ' ');
    if (i < 0)
        return n;
    const QByteArray linea = salida.mid(i).split('\n').first();
    const QList<QByteArray> partes = linea.split(' ');
    for (int k = 1; k < partes.size(); ++k)
        n << partes[k].toLongLong();
    return n;
}

// The statements of a connection's last save: those between its last two status reads.
void volcarSentencias(QSqlDatabase db, qint64 hilo)
{
    QSqlQuery q(db);
    ejecutar(q,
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ArrancarProcesoPrueba();
    const QStringList args = app.arguments();
    if (args.size() > 6 && args[1] == QLatin1String("--puesto")) {
        // --puesto base cada largada ptovta empresa code:quantity,...
        pruebas::TBorradorPuesto borrador;
        borrador.ptoVta = args[5].toLongLong();
        borrador.empresa = args[6].toLatin1();
        borrador.lineas.clear();
        for (const QString &l : args[7].split(u','))
            borrador.lineas.emplace_back(
                l.section(u':', 0, 0).toLatin1(), l.section(u':', 1, 1).toLatin1());
        borrador.contarSentencias = true;
        // Sales on account, as the program posts them: the current-account movement is part
        // of the save.
        pruebas::PuestoDeGrabacion(
            args[2], args[3].toInt(), args[4], true,
            [](TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa) {
                p.PrepararCobroComprobante = programa.PrepararCobroComprobante;
                p.AsentarCobroComprobante = programa.AsentarCobroComprobante;
                p.ProcesarCobroComprobante = programa.ProcesarCobroComprobante;
            },
            borrador);
        return 0;
    }
    if (args.size() > 5 && args[1] == QLatin1String("--plano"))
        return replicar(args[2], args[3], args[4].toInt(), args[5]);

    const int cada = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;
    const int total = kPuestos * cada;
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("binvsave"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    sembrar(db);
    const auto tablas = tablasDelComprobante(db, base);
    QTemporaryDir dir;

    struct TResultado
    {
        double msGuardado = -1, msPlano = -1;
        qint64 desviosGuardado = -1, desviosPlano = -1;
        std::map<int, QList<qint64>> sentencias; // by lines of the draft
        int filas = 0;
    };
    std::vector<TResultado> resultados;
    for (const TDistribucion &d : kDistribuciones) {
        TResultado r;
        limpiar(db, tablas);
        std::vector<QStringList> puestos;
        const QString largada = dir.filePath(QStringLiteral("largada%1").arg(resultados.size()));
        for (int p = 0; p < kPuestos; ++p) {
            QStringList lineas;
            for (int k = 1; k <= lineasDelPuesto(p); ++k)
                lineas << QStringLiteral("%1:%2")
                              .arg(QString::fromLatin1(codigoArticulo(p, k, d.nadaCompartido)))
                              .arg(k);
            puestos.push_back({ QStringLiteral("--puesto"), base, QString::number(cada), largada,
                QString::number(d.ptoVtaPropio ? p + 1 : 1),
                QStringLiteral("C%1").arg(d.nadaCompartido ? 40 + p : 40), lineas.join(u',') });
        }
        // BENCH_VOLCAR=1: the server's general log is on during the first layout's saves, and
        // the statements of the last save of a 5-line draft are printed.
        const bool volcar = resultados.empty() && !qEnvironmentVariableIsEmpty("BENCH_VOLCAR");
        if (volcar)
            for (const char *sql : { "SET GLOBAL log_output = 'TABLE'",
                     "TRUNCATE mysql.general_log", "SET GLOBAL general_log = 1" })
                bench::run(db, QString::fromLatin1(sql));
        const TLado guardado = correrProcesos(puestos, largada);
        if (volcar) {
            bench::run(db, QStringLiteral("SET GLOBAL general_log = 0"));
            volcarSentencias(db, tras(guardado.salidas[2], "HILO").value(0));
        }
        r.msGuardado = guardado.ms;
        r.desviosGuardado = desvios(db, total);

        // Each replaying process stores the rows of its workstation's last voucher.
        std::vector<QStringList> planos;
        const QString largadaPlano = largada + QStringLiteral("p");
        for (int p = 0; p < kPuestos && r.msGuardado > 0; ++p) {
            const QList<qint64> s = tras(guardado.salidas[size_t(p)], "SENTENCIAS");
            if (!s.isEmpty())
                r.sentencias[lineasDelPuesto(p)] = s;
            const QList<qint64> muestra = tras(guardado.salidas[size_t(p)], "MUESTRA");
            const qint64 id = muestra.value(0);
            int filas = 0;
            const QStringList sentencias = insercionesDelComprobante(db, base, tablas, id, filas);
            r.filas = std::max(r.filas, filas);
            const QString archivo
                = dir.filePath(QStringLiteral("plano%1_%2").arg(resultados.size()).arg(p));
            QFile f(archivo);
            f.open(QIODevice::WriteOnly);
            QDataStream s2(&f);
            s2 << int(d.ptoVtaPropio ? p + 1 : 1)
               << testsupport::firstValue(db,
                      QStringLiteral(
                          "SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                          .arg(id))
                      .value_or(0)
                      .toInt()
               << sentencias;
            f.close();
            planos.push_back(
                { QStringLiteral("--plano"), base, archivo, QString::number(cada), largadaPlano });
        }
        if (r.msGuardado > 0) {
            limpiar(db, tablas);
            r.msPlano = correrProcesos(planos, largadaPlano).ms;
            r.desviosPlano = desvios(db, total);
        }
        resultados.push_back(r);
    }

    bench::run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();

    const auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("invoice saves by %d workstations, %d vouchers of 3 to 5 lines per layout\n",
        kPuestos, total);
    for (size_t k = 0; k < resultados.size(); ++k) {
        const TResultado &r = resultados[k];
        std::printf(
            "%s: GrabarComprobanteFacturador %.0f/s, its rows replayed plainly %.0f/s "
            "(up to %d rows a voucher), ratio %.2f (numbers skipped or repeated: %lld, %lld)%s\n",
            kDistribuciones[k].nombre, tasa(r.msGuardado), tasa(r.msPlano), r.filas,
            r.msGuardado > 0 && r.msPlano > 0 ? tasa(r.msGuardado) / tasa(r.msPlano) : 0.0,
            r.desviosGuardado, r.desviosPlano,
            r.msGuardado < 0 || r.msPlano < 0 ? " FAILURES" : "");
        for (const auto &[lineas, s] : r.sentencias)
            if (s.size() >= 8)
                std::printf("    statements one save of %d lines sends: %lld (the server ran, "
                            "stored routines included: SELECT %lld, INSERT %lld, UPDATE %lld, "
                            "SET %lld, CALL %lld, COMMIT %lld)\n",
                    lineas, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    }
    return 0;
}
