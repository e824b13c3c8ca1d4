// Current-account posts: vouchers posted to the ledger by 8 workstations at once, each a process of
// its own posting through the ledger's writer as the invoicing save does (the movement built
// once, each post a transaction of its own: one statement whose triggers take the balance row,
// write the movement and move the balance by its amount), to accounts that already hold many
// movements (100,000 each by default), against the same posts to new accounts and against the
// same rows inserted plainly (autocommit, no triggers) into a copy of CCEmpre of the same size.
// Each workstation posts to an account of its own. Prints rates and ratios (the posts should
// reach at least half the plain rate, and the rate on the full accounts at least 0.8 of the rate
// on new ones) and checks every balance against its recompute; needs the private server's
// CORVANTA_DB_*.
//
//     build/bench/bench_ledger_post [posts] [movements per full account]

#include "accounts/ctacte.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/scriptrunner.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kEntidad = 5;
constexpr int kPuestos = 8;
constexpr int kRondas = 10;
constexpr qint64 kLlenas = 1; // full accounts: companies 1 to 8
constexpr qint64 kNuevas = 101; // new accounts: 8 more companies per round from 101

using bench::run;

// A voucher of the company as the invoicing save stores it: the number i + 1.
TRComprobante comprobante(qint64 empresa, int i)
{
    TRComprobante c;
    c.IdComprobante = qint32(1000000 + i);
    c.IdEntidad = kEntidad;
    c.IdSucursal = 1;
    c.IdPtoVta = 1;
    c.TipoComprobante = 1;
    c.NroPtoVta = QStringLiteral("0001");
    c.NroComprobante = QString::number(i + 1);
    c.Fecha = CodificarFecha(2026, 12, 15);
    c.IdEmpresa = qint32(empresa);
    c.CodigoEmpresa = QStringLiteral("B%1").arg(empresa);
    c.NombreEmpresa = QStringLiteral("Cuenta %1").arg(empresa);
    c.Divisa = 'P';
    c.CotizacionDivisa = TImporte(1);
    c.Total = TImporte::DesdeTexto(QStringLiteral("%1.37").arg(100 + empresa % 900));
    return c;
}

// The row of post i into the copy without triggers, bound as the ledger binds it, autocommit.
bool plano(TRCtaCte cc, int i)
{
    cc.IdComprobante = 1000000 + i;
    cc.NroComprobante = QString::number(i + 1);
    try {
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO CCEmprePlano (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                             "Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante, Fecha,"),
                QStringLiteral("  Id_Empresa, CodigoEmpresa, NombreEmpresa, Divisa, Cotizacion, "
                               "Concepto, Importe, ImportePagado, Estado, Usuario)"),
                QStringLiteral("VALUES (:ent, :suc, :ptovta, :comp, :tipo, :nroptovta, :nro, "
                               ":fecha, :emp, :codemp, :nomemp, :divisa, :cotizacion, "
                               ":concepto, :importe, 0, :estado, :usuario)") },
            [&](platform::Query &q) {
                const auto p = [&q](const char *n) -> platform::Param & {
                    return q.paramByName(QString::fromLatin1(n));
                };
                p("ent").setAsInteger(cc.IdEntidad);
                p("suc").setAsInteger(cc.IdSucursal);
                p("ptovta").setAsInteger(cc.IdPtoVta);
                p("comp").setAsInteger(cc.IdComprobante);
                p("tipo").setAsInteger(cc.TipoComprobante);
                TextoParam(p("nroptovta"), cc.NroPtoVta, 4);
                TextoParam(p("nro"), cc.NroComprobante, 10);
                FechaParam(p("fecha"), cc.Fecha);
                p("emp").setAsInteger(cc.IdEmpresa);
                TextoParam(p("codemp"), cc.CodigoEmpresa, 10);
                TextoParam(p("nomemp"), cc.NombreEmpresa, 40);
                TextoParam(p("divisa"), QString(cc.Divisa), 1);
                ImporteParam(p("cotizacion"), cc.Cotizacion);
                TextoParam(p("concepto"), cc.Concepto, 80);
                ImporteParam(p("importe"), cc.Importe);
                p("estado").setAsInteger(cc.Estado);
                TextoParam(p("usuario"), cc.Usuario, 20);
            });
        return true;
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

// A workstation of its own (--puesto base kind company k desde hasta largada): items k + 8j in
// [desde, hasta), posted to the company ("plano": inserted into the copy).
int puesto(const QStringList &a)
{
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    const bool esPlano = a[3] == QLatin1String("plano");
    const qint64 empresa = a[4].toLongLong();
    const int desde = a[6].toInt(), hasta = a[7].toInt();
    // Built before the save's unit, as the invoicing screen does; each call posts one voucher.
    const auto asentar = PrepararCtaCte(comprobante(empresa, 0));
    const TRCtaCte armado = ArmarCtaCte(comprobante(empresa, 0));
    bench::EsperarLargada(a[8]);
    int fallas = 0;
    for (int i = desde + a[5].toInt(); i < hasta; i += kPuestos)
        if (!(esPlano ? plano(armado, i) : asentar(comprobante(empresa, i))))
            ++fallas;
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

// Items [desde, hasta) over the 8 workstations, each a process; the milliseconds, -1 when an
// item failed. Workstation k posts to empresa(k).
template <class F>
double enPuestos(const QString &base, const char *clase, int desde, int hasta, F empresa)
{
    return bench::EnPuestos(kPuestos, [&](int k) {
        return QStringList { QStringLiteral("--puesto"), base, QString::fromLatin1(clase),
            QString::number(empresa(k)), QString::number(k), QString::number(desde),
            QString::number(hasta) };
    });
}

bool correrRecurso(QSqlDatabase db, const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: no se pudo leer\n", qPrintable(ruta));
        return false;
    }
    platform::ScriptRunner runner(db);
    if (runner.run(QString::fromUtf8(f.readAll())))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(ruta), qPrintable(runner.lastError().message));
    return false;
}

qint64 contar(QSqlDatabase db, const QString &sql)
{
    return testsupport::firstValue(db, sql).value_or(-1).toLongLong();
}

int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, kPuestos * kRondas, 8000);
    const int porCuenta = bench::Argumento(args, 2, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcta"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();

    // The companies, then their movements written without the insert triggers (seeding only),
    // the triggers back and the full accounts' balances recomputed from their movements.
    QStringList empresas;
    const auto empresa = [&empresas](qint64 id) {
        empresas << QStringLiteral("(%1, %2, 1, 'B%1', 'Cuenta %1', 'C', 'P', 1, 20)")
                        .arg(id)
                        .arg(kEntidad);
    };
    for (qint64 e = 0; e < kPuestos; ++e)
        empresa(kLlenas + e);
    for (qint64 e = 0; e < kPuestos * kRondas; ++e)
        empresa(kNuevas + e);
    if (!run(db,
            QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA, "
                           "Estado) VALUES (%1, '20111111112', 'Bench SA', 2, 20)")
                .arg(kEntidad))
        || !run(db,
            QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                           "Nombre, Clase, Divisa, CuentaCC, Estado) VALUES ")
                + empresas.join(QLatin1Char(',')))
        || !run(db, QStringLiteral("DROP TRIGGER TrgBeforeInsertCCEmpre"))
        || !run(db, QStringLiteral("DROP TRIGGER TrgAfterInsertCCEmpre"))
        || !run(db,
            QStringLiteral(
                "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
                "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
                "NombreEmpresa, Divisa, Cotizacion, Concepto, Importe, ImportePagado, Estado, "
                "Usuario) SELECT %1, 1, 1, seq, IF(MOD(seq, 3) = 0, 4, 1), '0001', seq, "
                "DATE '2024-01-01' + INTERVAL MOD(seq, 1000) DAY, %2 + MOD(seq, %3), "
                "CONCAT('B', %2 + MOD(seq, %3)), 'Cuenta', 'P', 1, 'Movimiento anterior', "
                "IF(MOD(seq, 3) = 0, -1, 1) * (MOD(seq, 500) + 0.25), 0, 20, 'seed' "
                "FROM seq_0_to_%4")
                .arg(kEntidad)
                .arg(kLlenas)
                .arg(kPuestos)
                .arg(qint64(porCuenta) * kPuestos - 1))
        || !correrRecurso(db, QStringLiteral(":/schema/triggers/TrgBeforeInsertCCEmpre.sql"))
        || !correrRecurso(db, QStringLiteral(":/schema/triggers/TrgAfterInsertCCEmpre.sql")))
        return 2;
    for (qint64 e = 0; e < kPuestos; ++e)
        if (!run(db, QStringLiteral("CALL RecalcularSaldosCCEmpre(%1)").arg(kLlenas + e)))
            return 2;
    if (!run(db, QStringLiteral("CREATE TABLE CCEmprePlano LIKE CCEmpre"))
        || !run(db, QStringLiteral("INSERT INTO CCEmprePlano SELECT * FROM CCEmpre")))
        return 2;

    // Posts to the full accounts, to new ones and plain inserts alternate in rounds, so that a
    // change of load on the machine weighs on all alike.
    double msLlenas = 0, msNuevas = 0, msPlano = 0;
    bool fallo = false;
    for (int r = 0; r < kRondas; ++r) {
        const int desde = int(qint64(total) * r / kRondas);
        const int hasta = int(qint64(total) * (r + 1) / kRondas);
        const double llenas
            = enPuestos(base, "llenas", desde, hasta, [](int k) { return kLlenas + k; });
        const double nuevas = enPuestos(
            base, "nuevas", desde, hasta, [r](int k) { return kNuevas + r * kPuestos + k; });
        const double planos
            = enPuestos(base, "plano", desde, hasta, [](int k) { return kLlenas + k; });
        fallo = fallo || llenas < 0 || nuevas < 0 || planos < 0;
        msLlenas += llenas;
        msNuevas += nuevas;
        msPlano += planos;
    }

    // Every balance row against its recompute, one row per company and entity, every post kept.
    const qint64 descuadres = contar(db,
        QStringLiteral("SELECT COUNT(*) FROM CCEmpreInxSaldos AS S WHERE IFNULL(S.Saldo, 0) "
                       "<> SumaSaldoTotalCCEmpre(S.Id_Entidad, S.Id_Emp)"));
    const qint64 repetidas = contar(db,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM CCEmpreInxSaldos GROUP BY Id_Emp, "
                       "Id_Entidad HAVING COUNT(*) > 1) AS D"));
    const qint64 asentados = contar(
        db, QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Concepto <> 'Movimiento anterior'"));

    bench::BorrarBaseEmpresa(db, base);

    const auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("ledger posts: %d per kind by %d workstations, full accounts of %d movements\n",
        total, kPuestos, porCuenta);
    std::printf("posts to full accounts %.0f/s, to new accounts %.0f/s, plain inserts %.0f/s\n",
        tasa(msLlenas), tasa(msNuevas), tasa(msPlano));
    std::printf("full / plain %.2f (at least 0.5); full / new %.2f (at least 0.8)\n",
        tasa(msLlenas) / tasa(msPlano), tasa(msLlenas) / tasa(msNuevas));
    std::printf("posts kept %lld of %d; balances off their recompute %lld, repeated rows %lld%s\n",
        asentados, 2 * total, descuadres, repetidas, fallo ? " FAILURES" : "");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion, { { "--puesto", 8, puesto } });
}
