// Billing one period of a subscription of 200 companies (the finishing dialogs off) through the
// express save, each invoice recorded in its period inside the voucher's unit, against the same
// rows written by plain client statements: one transaction per voucher that takes the numerator
// row first (SELECT ... FOR UPDATE), inserts every row the billing stored for a voucher (header,
// index copy, lines, VAT, companion tables, current account, log), moves the period's list, count
// and total, advances the numerator and commits. Each side runs in a process of its own on the
// same clean tables. Prints both rates, their ratio, the numbers skipped or repeated and the server
// round trips per invoice of each side (the server's statement counters: every connection of the
// billing process, its heartbeat's included) and the CPU the billing process spent per invoice
// (user and system, the billing alone) and, when the server is a process of ours, the CPU the
// server spent meanwhile (every thread: the statements' own cost, free of the waits and
// preemptions their timers count on a busy machine). Needs the private server's CORVANTA_DB_*
// (scripts/bench.sh subscription_billing).
//
//     build/bench/bench_subscription_billing [companies]
//
// With BENCH_VOLCAR set, the server's general log is on during the billing and every statement
// it received is printed with the second it arrived ("SQL <seconds> <connection> <command>
// <text>"): the gaps between statements tell where the time goes. A number in BENCH_VOLCAR is
// how many characters of each statement to print (300 otherwise).
//
// With BENCH_PERFIL set and the server started with its performance schema on
// (--performance-schema=ON), the billing's statements are printed grouped by their digest
// ("DIGEST <count> <ms> <rows examined> <text>"), the costliest first: what each kind costs the
// server in the whole run.

#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "bench/reproduccion.h"
#include "operations/abonos/abonos.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/abonos/facturacionabonos.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPtoVta = 1;

// CPU time (user and system) this process used so far, in microseconds.
qint64 CpuProceso()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return (qint64(r.ru_utime.tv_sec) + r.ru_stime.tv_sec) * 1000000 + r.ru_utime.tv_usec
        + r.ru_stime.tv_usec;
}

// CPU time (user and system) the private server used so far, in microseconds; -1 when its
// process is not ours to read (the pid file beside its socket).
qint64 CpuServidor()
{
    const QString socket = qEnvironmentVariable("CORVANTA_DB_SOCKET");
    if (socket.isEmpty())
        return -1;
    QFile pid(QFileInfo(socket).dir().filePath(QStringLiteral("mysqld.pid")));
    if (!pid.open(QIODevice::ReadOnly))
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed())));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QByteArray linea = stat.readAll();
    const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    return (campos[11].toLongLong() + campos[12].toLongLong()) * 1000000 / sysconf(_SC_CLK_TCK);
}

// Statements the server answered since it started, for every connection (prepares included).
qint64 ViajesServidor()
{
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', "
                          "'Com_stmt_prepare')"));
    qint64 n = 0;
    while (q.next())
        n += q.value(1).toLongLong();
    return n;
}

// The child that bills: --factura base abono largada. Prints the first and the last voucher it
// stored ("MUESTRA <id>") and, as failures, the companies left without an invoice.
int Facturar(const QString &base, qint32 abono, const QString &largada)
{
    pruebas::IniciarPuesto(base);
    const TServiciosGrabacionFacturador programa = ServiciosGrabacionFacturador();
    platform::ScopedFallbacks<TServiciosGrabacionFacturador> pasos(ServiciosGrabacionFacturador());
    // The current-account movement is part of the save, as the program posts it; the questions
    // and the payment after it stay off.
    ServiciosGrabacionFacturador().PrepararCobroComprobante = programa.PrepararCobroComprobante;
    ServiciosGrabacionFacturador().AsentarCobroComprobante = programa.AsentarCobroComprobante;
    pruebas::FormulariosPtoVta formularios(30, kPtoVta);
    formularios.CopiarAConcepto();
    platform::ScopedHook<void(const TRComprobante &)> sinMail(
        ServiciosTerminacion().EnviarComprobantesPorMail, [](const TRComprobante &) {});
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> sinImpresion(
        ServiciosGrabacionFacturador().ImprimirComprobanteFacturador,
        [](const TRComprobante &, bool, bool) {});
    platform::ScopedHook<bool(const QString &, QString &, TDateTime &, TDateTime &)> periodo(
        DialogosAbonos().PedirPeriodo,
        [](const QString &, QString &texto, TDateTime &desde, TDateTime &hasta) {
            texto = QStringLiteral("03/2026");
            desde = CodificarFecha(2026, 3, 1);
            hasta = CodificarFecha(2026, 3, 31);
            return true;
        });
    platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
        DialogosAbonos().PedirFecha, [](const QString &, TDateTime &) { return false; });
    QString informe;
    platform::ScopedHook<void(const QString &, const QString &)> texto(
        DialogosAbonos().MostrarTexto, [&](const QString &, const QString &t) { informe = t; });
    MsjGuion guion;
    bench::EsperarLargada(largada);
    const qint64 viajes = ViajesServidor();
    const qint64 cpu = CpuProceso();
    const qint64 cpuServidor = CpuServidor();
    FacturarPeriodoAbono(abono);
    std::printf("CPU %lld\n", CpuProceso() - cpu);
    if (cpuServidor >= 0)
        std::printf("SERVIDOR %lld\n", CpuServidor() - cpuServidor);
    std::printf("VIAJES %lld\n", ViajesServidor() - viajes - 1);
    const int fallas = int(informe.count(QStringLiteral("NO\n")));
    if (!guion.textos().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(guion.textos().join(u'\n')));
    bench::AvisarFin(fallas + (informe.isEmpty() ? 1 : 0));
    return 0;
}

// The period's own statement in the replay: the voucher joins the list, count and total.
QString SentenciaPeriodo(qint64 idAbonoPer, const QString &total)
{
    return QStringLiteral("UPDATE AbonosPeriodos SET IdCompIN = CONCAT_WS(',', NULLIF(IdCompIN, "
                          "''), %1), CantCompsFact = CantCompsFact + 1, Total = Total + %2 WHERE "
                          "Id_AbonoPer = %3")
        .arg(bench::reproduccion::kMarcaId, total)
        .arg(idAbonoPer);
}

int Medicion(const QStringList &args)
{
    const int empresas = bench::Argumento(args, 1, 10, 200);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("babonos"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarVentasPorPuesto(db);
    // The subscription's companies, with a current account and no surcharge of their own.
    QStringList filas;
    for (int e = 0; e < empresas; ++e)
        filas << QStringLiteral("(%1, 5, 1, 'S%1', 'Abonado %1 SA', 'C', 2, 80, '20111111112', 0, "
                                "2, 200, 3, 1, 'P', 20)")
                     .arg(1000 + e);
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, "
                       "Clase, CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, "
                       "CodigoProvincia, CuentaCC, Divisa, Estado) VALUES ")
            + filas.join(u','));
    const qint32 abono = NuevoAbono(QStringLiteral("Mantenimiento"));
    TRAbono a;
    CargarAbono(abono, a);
    a.IdPtoVtaFact = kPtoVta;
    GrabarDatosAbono(a);
    for (int k = 1; k <= 3; ++k) {
        TRCompDetalle r;
        r.IdArticulo = k;
        r.Cantidad = TImporte(k);
        AgregarItemAbono(abono, r);
    }
    QStringList ids;
    for (int e = 0; e < empresas; ++e)
        ids << QString::number(1000 + e);
    AsociarEmpresasAbono(a, ids.join(u','));

    const auto tablas = bench::TablasDelComprobante(db, base);
    const auto limpiar = [&] {
        bench::Limpiar(db, tablas);
        bench::run(db, QStringLiteral("DELETE FROM AbonosPeriodos"));
    };
    QTemporaryDir dir;
    limpiar();
    const QString largada = dir.filePath(QStringLiteral("largada"));
    const bool volcar = qEnvironmentVariableIsSet("BENCH_VOLCAR");
    const int anchoVolcado = qEnvironmentVariableIntValue("BENCH_VOLCAR") > 0
        ? qEnvironmentVariableIntValue("BENCH_VOLCAR")
        : 300;
    const bool perfil = qEnvironmentVariableIsSet("BENCH_PERFIL");
    if (perfil)
        bench::run(
            db, QStringLiteral("TRUNCATE performance_schema.events_statements_summary_by_digest"));
    if (volcar)
        for (const char *sql : { "SET GLOBAL log_output = 'TABLE'", "TRUNCATE mysql.general_log",
                 "SET GLOBAL general_log = 1" })
            bench::run(db, QString::fromLatin1(sql));
    const bench::TLado facturado = bench::CorrerProcesos(
        { { QStringLiteral("--factura"), base, QString::number(abono), largada } }, largada);
    if (perfil) {
        QSqlQuery v(db);
        v.exec(QStringLiteral(
            "SELECT COUNT_STAR, SUM_TIMER_WAIT / 1000000000, SUM_ROWS_EXAMINED, "
            "DIGEST_TEXT FROM performance_schema.events_statements_summary_by_digest "
            "ORDER BY SUM_TIMER_WAIT DESC"));
        while (v.next())
            std::printf("DIGEST %s %.2f %s %s\n", qPrintable(v.value(0).toString()),
                v.value(1).toDouble(), qPrintable(v.value(2).toString()),
                qPrintable(v.value(3).toString().simplified().left(anchoVolcado)));
    }
    if (volcar) {
        bench::run(db, QStringLiteral("SET GLOBAL general_log = 0"));
        QSqlQuery v(db);
        v.exec(QStringLiteral("SELECT thread_id, command_type, CONVERT(argument USING utf8mb4), "
                              "DATE_FORMAT(event_time, '%s.%f') "
                              "FROM mysql.general_log ORDER BY event_time"));
        while (v.next())
            std::printf("SQL %s %s %s %s\n", qPrintable(v.value(3).toString()),
                qPrintable(v.value(0).toString()), qPrintable(v.value(1).toString()),
                qPrintable(v.value(2).toString().simplified().left(anchoVolcado)));
    }
    const qint64 desviosFacturado = bench::Desvios(db, empresas);
    const QString periodo = testsupport::firstValue(db,
        QStringLiteral("SELECT CONCAT_WS('|', CantCompsFact, Estado, Total = (SELECT SUM(Total) "
                       "FROM Facturas)) FROM AbonosPeriodos"))
                                .value_or(QVariant())
                                .toString();

    // The reference replays the rows of the last invoice, as many times, in its own process.
    const qint64 muestra
        = testsupport::firstValue(db, QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas"))
              .value_or(0)
              .toLongLong();
    const int tipo = testsupport::firstValue(db,
        QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
            .arg(muestra))
                         .value_or(0)
                         .toInt();
    const QString totalMuestra = testsupport::firstValue(
        db, QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(muestra))
                                     .value_or(QVariant())
                                     .toString();
    int filasVoucher = 0;
    QStringList sentencias
        = bench::InsercionesDelComprobante(db, base, tablas, muestra, filasVoucher);
    limpiar();
    bench::run(db,
        QStringLiteral("INSERT INTO AbonosPeriodos (Id_Abono, FechaHoraAlta, Frecuencia, Periodo, "
                       "FDesde, FHasta, CantCompsFact, Total, IdCompIN, Usuario, Estado) VALUES "
                       "(%1, NOW(), 'Mensual', '03/2026', '2026-03-01', '2026-03-31', 0, 0, '', "
                       "'bench', 5)")
            .arg(abono));
    const qint64 idPer
        = testsupport::firstValue(db, QStringLiteral("SELECT MAX(Id_AbonoPer) FROM AbonosPeriodos"))
              .value_or(0)
              .toLongLong();
    sentencias << SentenciaPeriodo(idPer, totalMuestra);
    const QString archivo = dir.filePath(QStringLiteral("plano"));
    {
        QFile f(archivo);
        f.open(QIODevice::WriteOnly);
        QDataStream s(&f);
        s << kPtoVta << tipo << sentencias;
    }
    const QString largadaPlano = largada + QStringLiteral("p");
    const bench::TLado plano = bench::CorrerProcesos(
        { { QStringLiteral("--plano"), base, archivo, QString::number(empresas), largadaPlano } },
        largadaPlano);
    const qint64 desviosPlano = bench::Desvios(db, empresas);
    bench::BorrarBaseEmpresa(db, base);

    const double viajesFacturado
        = double(bench::NumerosTras(
              facturado.salidas.empty() ? QByteArray() : facturado.salidas[0], "VIAJES")
                     .value(0))
        / empresas;
    const double cpuFacturado
        = double(bench::NumerosTras(
              facturado.salidas.empty() ? QByteArray() : facturado.salidas[0], "CPU")
                     .value(0))
        / 1000.0 / empresas;
    const QList<qint64> servidor = bench::NumerosTras(
        facturado.salidas.empty() ? QByteArray() : facturado.salidas[0], "SERVIDOR");
    const QString cpuServidor = servidor.isEmpty()
        ? QString()
        : QStringLiteral("; the server's CPU a voucher while billing: %1 ms")
              .arg(double(servidor[0]) / 1000.0 / empresas, 0, 'f', 2);
    // The replay: its statements, the numerator's read and advance, the start and the commit.
    const qsizetype viajesPlano = sentencias.size() + 4;
    const auto tasa = [empresas](double ms) { return ms > 0 ? empresas / (ms / 1000.0) : 0.0; };
    std::printf(
        "Billing a period of %d companies: %.1f invoices/s through the express save "
        "(period: count|state|total equal = %s), the same rows replayed plainly %.1f/s "
        "(%d rows a voucher), ratio %.2f (numbers skipped or repeated: %lld, %lld); round "
        "trips a voucher: %.1f against %lld; the billing process's CPU a voucher: %.2f ms%s%s\n",
        empresas, tasa(facturado.ms), qPrintable(periodo), tasa(plano.ms), filasVoucher,
        facturado.ms > 0 && plano.ms > 0 ? tasa(facturado.ms) / tasa(plano.ms) : 0.0,
        desviosFacturado, desviosPlano, viajesFacturado, qint64(viajesPlano), cpuFacturado,
        qPrintable(cpuServidor), facturado.ms < 0 || plano.ms < 0 ? " FAILURES" : "");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion,
        { { "--factura", 4,
              [](const QStringList &args) {
                  return Facturar(args[2], qint32(args[3].toInt()), args[4]);
              } },
            bench::ModoReplicar() });
}
