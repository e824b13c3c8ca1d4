// The calendar's start-up load (CargarEventosCalendario, as the main window runs it: one user's
// own and the entity's public events, read into the scheduler with the user's grants applied)
// among `events` events of three entities and ten users, against a plain read of the same rows
// in the same run. Prints both medians and their ratio; needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh calendar_startup [events]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "operations/calendario/eventoscalendario.h"
#include "platform/db/connection.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kEntidad = 5;
constexpr qint32 kUsuario = 3;

int Medicion(const QStringList &args)
{
    const int eventos = bench::Argumento(args, 1, 100, 50000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcal"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidad(db, kEntidad);
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(eventos + 10));
    // Entities 5, 6 and 7, users 1 to 10, one in four public, a year of hour-long events with a
    // reminder and a message, some of them a project's.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, EventoPublico, Id_Empresa, "
            "Id_Comp, Id_Usuario, Type, Start, Finish, Caption, Location, Message, ReminderDate, "
            "ReminderMinutes, Options, State, LabelColor) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT 5 + MOD(n, 3), 1, MOD(n, 4) = 0, IF(MOD(n, 7) = 0, MOD(n, 500) + 1, NULL), "
            "IF(MOD(n, 11) = 0, n, NULL), 1 + MOD(n DIV 3, 10), 0, "
            "DATE_ADD('2026-01-01 08:00:00', INTERVAL MOD(n * 37, 365 * 10) HOUR), "
            "DATE_ADD('2026-01-01 09:00:00', INTERVAL MOD(n * 37, 365 * 10) HOUR), "
            "CONCAT('Visita a cliente Ñandú ', n), CONCAT('Av. Corrientes ', MOD(n, 9000)), "
            "REPEAT('Llevar presupuesto y muestras. ', 1 + MOD(n, 4)), "
            "DATE_ADD('2026-01-01 07:45:00', INTERVAL MOD(n * 37, 365 * 10) HOUR), 15, 0, 2, "
            "MOD(n, 8) FROM s")
            .arg(eventos));
    bench::run(db, QStringLiteral("ANALYZE TABLE CalendarioEventos"));
    bench::AbrirSesionBench(kEntidad);
    UsuarioActual.IdUsuario = kUsuario;
    FijarEsSupervisor([] { return false; });
    MsjGuion guion;
    guion.noLanzarAlTerminar();

    const QString plano = QStringLiteral("SELECT * FROM CalendarioEventos WHERE (Id_Entidad = %1 "
                                         "AND ((Id_Usuario = %2) OR (EventoPublico))) ORDER BY "
                                         "Start, Id_CalEvento")
                              .arg(kEntidad)
                              .arg(kUsuario);
    std::vector<double> msPlano, msCarga;
    long long checksum = 0;
    qsizetype cargados = 0;
    for (int ronda = 0; ronda < 7; ++ronda) {
        msPlano.push_back(bench::lecturaPlana(db, plano, checksum));
        QElapsedTimer t;
        t.start();
        CargarEventosCalendario(false);
        msCarga.push_back(bench::ms(t));
        cargados = DtModKzScheduler->Eventos().size();
        checksum += cargados;
    }
    bench::BorrarBaseEmpresa(db, base);

    const double p = bench::median(msPlano), c = bench::median(msCarga);
    std::printf("Calendar start-up load of user %d: %lld of %d events (medians of 7)\n", kUsuario,
        qint64(cargados), eventos);
    std::printf("plain read %.1f ms, CargarEventosCalendario %.1f ms, ratio load/plain %.2f\n", p,
        c, c / p);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
