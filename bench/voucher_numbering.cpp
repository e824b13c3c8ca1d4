// Numbered voucher saves (one unit of work: numbering lock, number drawn and checked, header and
// index copy written, numerator advanced, commit) against the plain lock-update-unlock of the same
// rows (LOCK TABLES, read and advance the numerator, insert the header, UNLOCK TABLES, autocommit
// on), on the same server in the same run, and against the header insert alone; with 1 and with
// 8 connections, each a process of its own. Prints rates and ratios and checks that every number
// was handed out once; needs the private server's CORVANTA_DB_*.
//
//     build/bench/bench_voucher_numbering [saves]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "foundation/dtmod.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/numeracion/numeracionnucleo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kEntidad = 5;
constexpr int kPtoVta = 1;
constexpr int kTipo = 13;

bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

TRComprobante plantilla()
{
    TRComprobante c;
    c.IdEntidad = kEntidad;
    c.IdSucursal = 1;
    c.IdPtoVta = kPtoVta;
    c.NroPtoVta = QStringLiteral("0001");
    c.TipoComprobante = kTipo;
    c.Estado = 20;
    return c;
}

bool guardadoNumerado(platform::Connection &c, int)
{
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = kEntidad;
    ctx.idSucursal = 1;
    TRComprobante comp = plantilla();
    detail::TNumeroRechazado rechazo;
    try {
        return detail::GuardarComprobanteNumerado(&c, ctx, comp, {}, {}, rechazo)
            == detail::TResultadoNumerado::Guardado;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

// The header alone as Vouchers stores it (its own lock, insert, id, index copy, commit), with a
// number given: how much of a numbered save is the numbering.
bool cabecera(platform::Connection &c, int i)
{
    TRComprobante comp = plantilla();
    comp.NroComprobante = QString::number(i + 1);
    try {
        return detail::InsertarCabeceraComprobante(&c, comp) > 0;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

// The same rows by hand: no unit of work, no number check, no index copy.
bool plano(platform::Connection &c, int)
{
    try {
        c.execute(QStringLiteral("LOCK TABLES NumeradoresComprobantes WRITE, Facturas WRITE"));
        QSqlQuery q(c.sqlDatabase());
        q.exec(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = "
                              "%1 AND Tipo = %2")
                   .arg(kPtoVta)
                   .arg(kTipo));
        const qint64 nro = q.next() ? q.value(0).toLongLong() : 0;
        c.execute(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = ProximoNro + 1 "
                                 "WHERE Id_PtoVta = %1 AND Tipo = %2")
                      .arg(kPtoVta)
                      .arg(kTipo));
        c.execute(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                 "TipoComprobante, NroPtoVta, NroComprobante, Estado) VALUES "
                                 "(%1, 1, %2, %3, '0001', '%4', 20)")
                      .arg(kEntidad)
                      .arg(kPtoVta)
                      .arg(kTipo)
                      .arg(nro));
        c.execute(QStringLiteral("UNLOCK TABLES"));
        return true;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

using TTrabajo = bool (*)(platform::Connection &, int);
const std::pair<const char *, TTrabajo> kTrabajos[] = {
    { "numerado", guardadoNumerado },
    { "plano", plano },
    { "cabecera", cabecera },
};

// A connection of its own (--conexion base work n k total start): items k, k + n, ... below
// total.
int conexion(const QStringList &a)
{
    TTrabajo trabajo = nullptr;
    for (const auto &[nombre, t] : kTrabajos)
        if (a[3] == QLatin1String(nombre))
            trabajo = t;
    CrearDtMod();
    if (!trabajo || !testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    InicializarTiposComprobantes(1, false, true);
    const int n = a[4].toInt(), total = a[6].toInt();
    bench::EsperarLargada(a[7]);
    int fallas = 0;
    for (int i = a[5].toInt(); i < total; i += n)
        if (!trabajo(*DtMod->MyConnection, i))
            ++fallas;
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

// The work over n connections, each a process; the milliseconds, -1 when an item failed.
double enProcesos(const QString &base, int n, int total, const char *trabajo)
{
    return bench::EnPuestos(n, [&](int k) {
        return QStringList { QStringLiteral("--conexion"), base, QString::fromLatin1(trabajo),
            QString::number(n), QString::number(k), QString::number(total) };
    });
}

int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, 100, 5000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bnum"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    InicializarTiposComprobantes(1, false, true);
    run(db,
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES "
                       "(%1, %2, '0001')")
            .arg(kPtoVta)
            .arg(kEntidad));
    run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(kPtoVta));

    auto limpiar = [&] {
        run(db, QStringLiteral("TRUNCATE TABLE Facturas"));
        run(db, QStringLiteral("TRUNCATE TABLE ComprobantesINX"));
        run(db, QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = 1"));
    };
    // Numbers of the type handed out other than once, or skipped.
    auto desvios = [&db, total] {
        return testsupport::firstValue(db,
            QStringLiteral("SELECT %1 - COUNT(DISTINCT NroComprobante) + (COUNT(*) - %1) + "
                           "SUM(CAST(NroComprobante AS UNSIGNED) > %1) FROM Facturas")
                .arg(total))
            .value_or(-1)
            .toLongLong();
    };

    double ms[2][3];
    qint64 errores[2][3];
    const int conexiones[2] = { 1, 8 };
    for (int k = 0; k < 2; ++k) {
        limpiar();
        ms[k][0] = enProcesos(base, conexiones[k], total, "numerado");
        errores[k][0] = desvios();
        limpiar();
        ms[k][1] = enProcesos(base, conexiones[k], total, "plano");
        errores[k][1] = desvios();
        limpiar();
        ms[k][2] = enProcesos(base, conexiones[k], total, "cabecera");
        errores[k][2] = desvios();
    }

    bench::BorrarBaseEmpresa(db, base);

    auto tasa = [total](double m) { return m > 0 ? total / (m / 1000.0) : 0.0; };
    std::printf("numbered saves: %d per run\n", total);
    const auto razon = [&](int k, int a, int b) {
        return ms[k][a] > 0 && ms[k][b] > 0 ? tasa(ms[k][a]) / tasa(ms[k][b]) : 0.0;
    };
    for (int k = 0; k < 2; ++k)
        std::printf("%d connection%s: numbered save %.0f/s, plain lock-update-unlock %.0f/s, "
                    "ratio %.2f; header alone %.0f/s, numbered save / header %.2f (numbers off: "
                    "%lld, %lld, %lld)%s\n",
            conexiones[k], conexiones[k] == 1 ? " " : "s", tasa(ms[k][0]), tasa(ms[k][1]),
            razon(k, 0, 1), tasa(ms[k][2]), razon(k, 0, 2), errores[k][0], errores[k][1],
            errores[k][2], ms[k][0] < 0 || ms[k][1] < 0 || ms[k][2] < 0 ? " FAILURES" : "");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion, { { "--conexion", 7, conexion } });
}
