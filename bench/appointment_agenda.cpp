// The appointments agenda's day among a year of appointments (`rows` of them, by default 50,000,
// spread over the working days of 2026 with their patients, professionals and health insurers)
// against a raw indexed fetch of the same day's rows in the same run: the day read with its names
// and cut into slots. Prints the ratio (should stay within 1.5); needs the private server's
// CORVANTA_DB_*.
//
//     bash scripts/bench.sh appointment_agenda [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "operations/turnos/agendaturnos.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1000, 50000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bagenda"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    if (!bench::SembrarEntidad(db, kEntidad))
        return 2;
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    const QString serie = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                         "FROM s WHERE n < %1) ");
    // 600 patients, 20 professionals, 10 health insurers.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                       "Nombre, Telefono, Clase, Estado) ")
            + serie.arg(630)
            + QStringLiteral("SELECT n, %1, 1, CONCAT('E', n), CONCAT('Persona ', n), "
                             "CONCAT('4000-', n), IF(n <= 600, 'C', IF(n <= 620, 'V', 'P')), 20 "
                             "FROM s")
                  .arg(kEntidad));
    // 200 a working day from Monday 5 January (a year of them for 50,000), on the 48 slots of
    // 15 minutes from 08:00; one in twenty deleted, one in five invoiced.
    bench::run(db,
        QStringLiteral("INSERT INTO MedTurnos (Id_Entidad, Id_Sucursal, FechaHora, Id_Paciente, "
                       "Id_Profesional, Id_ObraSocial, Observacion, TipoPrecio, Estado) ")
            + serie.arg(rows)
            + QStringLiteral(
                "SELECT %1, 1, D.F + INTERVAL (8 * 60 + 15 * MOD(D.n, 48)) MINUTE, "
                "1 + MOD(D.n * 7, 600), 601 + MOD(D.n, 20), 621 + MOD(D.n, 10), 'Control', 2, "
                "IF(MOD(D.n, 20) = 0, 22, IF(MOD(D.n, 5) = 0, 7, 41)) FROM (SELECT n, "
                "DATE('2026-01-05') + INTERVAL ((n DIV 200) + 2 * ((n DIV 200) DIV 5)) DAY AS F "
                "FROM s) AS D WHERE D.n <= %2")
                  .arg(kEntidad)
                  .arg(rows));
    bench::run(db, QStringLiteral("ANALYZE TABLE MedTurnos, Empresas"));
    const qint64 total = [&] {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM MedTurnos"));
        return q.next() ? q.value(0).toLongLong() : 0;
    }();
    bench::AbrirSesionBench(kEntidad);

    // Twenty working days spread over the year, each read ten times per round.
    std::vector<QDate> dias;
    for (QDate d(2026, 1, 5); dias.size() < 20; d = d.addDays(13))
        if (d.dayOfWeek() <= 5)
            dias.push_back(d);
    const auto crudo = [&](const QDate &d) {
        return QStringLiteral("SELECT * FROM MedTurnos WHERE (Id_Entidad = %1) AND (FechaHora >= "
                              "'%2') AND (FechaHora < '%3') AND NOT (Estado = 22) ORDER BY "
                              "FechaHora")
            .arg(kEntidad)
            .arg(d.toString(Qt::ISODate), d.addDays(1).toString(Qt::ISODate));
    };
    std::vector<double> plano, agenda;
    long long checksum = 0;
    size_t filas = 0;
    for (int ronda = 0; ronda < 5; ++ronda) {
        double p = 0, a = 0;
        for (int vez = 0; vez < 10; ++vez)
            for (const QDate &d : dias) {
                QElapsedTimer t;
                t.start();
                const auto turnos = LeerTurnosDia(d);
                const auto filasAgenda = ArmarFilasAgenda(
                    QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(20, 0)), 15, turnos, false);
                a += bench::ms(t);
                filas = std::max(filas, turnos.size());
                checksum += qint64(filasAgenda.size());
                p += bench::lecturaPlana(db, crudo(d), checksum);
            }
        plano.push_back(p);
        agenda.push_back(a);
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = bench::median(plano), ma = bench::median(agenda);
    std::printf("Appointments agenda, %zu days among %lld appointments (up to %zu a day):\n",
        dias.size(), total, filas);
    std::printf("raw indexed fetch of the same rows: %.1f ms per 200 days (median of 5)\n", mp);
    std::printf("agenda day (query with names, slots): %.1f ms per 200 days (median of 5)\n", ma);
    std::printf(
        "ratio agenda/raw: %.2f (%s)\n", ma / mp, ma <= 1.5 * mp ? "within 1.5" : "OVER 1.5");
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
