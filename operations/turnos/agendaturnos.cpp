#include "operations/turnos/agendaturnos.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadirecta.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "operations/turnos/dtmodmed.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace {

// The names come by joins rather than per-row functions: a day is read every time the user moves.
// Only what the agenda shows and acts on, its time as seconds (TO_SECONDS) so that the rows of
// one slot share one date and time. The columns are named in the order leerFilas takes them.
QStringList sqlTurnos()
{
    return { QStringLiteral("SELECT T.Id_Turno, TO_SECONDS(T.FechaHora) AS Segundos,"),
        QStringLiteral("       T.Id_Paciente, T.Id_Profesional, T.Id_ObraSocial, T.Estado,"),
        QStringLiteral("       P.Nombre AS Paciente, P.Telefono AS TelefonoPaciente,"),
        QStringLiteral("       R.Nombre AS Profesional, O.Nombre AS ObraSocial,"),
        QStringLiteral("       S.Nombre AS EstadoStr"), QStringLiteral("FROM MedTurnos AS T"),
        QStringLiteral("  LEFT JOIN Empresas AS P ON (P.Id_Empresa = T.Id_Paciente)"),
        QStringLiteral("  LEFT JOIN Empresas AS R ON (R.Id_Empresa = T.Id_Profesional)"),
        QStringLiteral("  LEFT JOIN Empresas AS O ON (O.Id_Empresa = T.Id_ObraSocial)"),
        QStringLiteral("  LEFT JOIN Estados AS S ON (S.Id_Estado = T.Estado)") };
}

// TO_SECONDS counts from year 0: its day 719528 is 1 January 1970, Julian day 2440588.
constexpr qint64 kDiaJulianoDeToDays = 2440588 - 719528;

// The wall-clock date and time of a TO_SECONDS value.
QDateTime fechaHoraDeSegundos(qint64 segundos)
{
    return QDateTime(QDate::fromJulianDay(segundos / 86400 + kDiaJulianoDeToDays),
        QTime::fromMSecsSinceStartOfDay(int(segundos % 86400) * 1000));
}

// The rows of a statement built on sqlTurnos, read forward-only straight into the records: a day
// is read on every move, and a copy of each row held by a query costs as much as the reading.
std::vector<TRFilaAgenda> leerFilas(platform::Query &consulta)
{
    const QString sql = consulta.expandedSql();
    QSqlQuery q = LeerDirectoDtMod(sql);
    std::vector<TRFilaAgenda> filas;
    if (q.size() > 0)
        filas.reserve(size_t(q.size()));
    // A name is turned into text once per reading: a day repeats its professionals, insurers
    // and states on many rows (the copies share the text). Patients seldom repeat in a day.
    QHash<qint64, QString> profesionales, obras, estados;
    const auto nombre = [&q](QHash<qint64, QString> &vistos, qint64 id, int columna) {
        auto it = vistos.constFind(id);
        if (it == vistos.cend())
            it = vistos.insert(id, q.value(columna).toString());
        return *it;
    };
    // A date and time is made once per slot (each costs a time-zone conversion): the rows of a
    // day come by time, and the rows of one slot share it.
    qint64 segundosPrevios = -1;
    QDateTime fechaHoraPrevia;
    while (q.next()) {
        TRFilaAgenda &f = filas.emplace_back();
        f.IdTurno = q.value(0).toLongLong();
        const QVariant segundos = q.value(1);
        if (!segundos.isNull()) {
            const qint64 s = segundos.toLongLong();
            if (s != segundosPrevios) {
                segundosPrevios = s;
                fechaHoraPrevia = fechaHoraDeSegundos(s);
            }
            f.FechaHora = fechaHoraPrevia;
        }
        f.IdPaciente = q.value(2).toLongLong();
        f.IdProfesional = q.value(3).toLongLong();
        f.IdObraSocial = q.value(4).toLongLong();
        f.Estado = quint8(q.value(5).toUInt());
        f.Paciente = q.value(6).toString();
        f.TelefonoPaciente = q.value(7).toString();
        f.Profesional = nombre(profesionales, f.IdProfesional, 8);
        f.ObraSocial = nombre(obras, f.IdObraSocial, 9);
        f.EstadoStr = nombre(estados, f.Estado, 10);
    }
    ComprobarLecturaDirecta(q, sql);
    return filas;
}

// The wall-clock time as a number, without a time-zone conversion for every comparison.
qint64 claveHora(const QDateTime &t)
{
    return t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay();
}

// The wall-clock time of a key.
QDateTime horaDeClave(qint64 ms)
{
    return QDateTime(
        QDate::fromJulianDay(ms / 86400000), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
}

TRFilaAgenda slotLibre(const QDateTime &t)
{
    TRFilaAgenda f;
    f.FechaHora = t;
    f.Estado = EstadosTurno::Disponible;
    f.EstadoStr = QStringLiteral("Disponible");
    return f;
}

} // namespace

std::vector<TRFilaAgenda> LeerTurnosDia(const QDate &dia, const TFiltrosAgenda &filtros)
{
    // A range on FechaHora (not DATE(FechaHora)) so that the (entity, time, state) index serves.
    QStringList sql = sqlTurnos();
    sql << QStringLiteral("WHERE (T.FechaHora >= :desde)AND(T.FechaHora < :hasta)");
    if (filtros.IdPaciente != 0)
        sql << QStringLiteral("      AND (T.Id_Paciente = :paciente)");
    if (filtros.IdProfesional != 0)
        sql << QStringLiteral("      AND (T.Id_Profesional = :profesional)");
    if (filtros.IdObraSocial != 0)
        sql << QStringLiteral("      AND (T.Id_ObraSocial = :obra)");
    // By time alone, the index's order: a second key would sort on the server every time.
    sql << QStringLiteral("      AND ") + ArmaFiltroSistema(0x21, QStringLiteral("T"))
        << QStringLiteral("ORDER BY T.FechaHora");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("desde")).setAsDateTime(QDateTime(dia, QTime(0, 0)));
    q->paramByName(QStringLiteral("hasta")).setAsDateTime(QDateTime(dia.addDays(1), QTime(0, 0)));
    if (filtros.IdPaciente != 0)
        q->paramByName(QStringLiteral("paciente")).setAsInteger(filtros.IdPaciente);
    if (filtros.IdProfesional != 0)
        q->paramByName(QStringLiteral("profesional")).setAsInteger(filtros.IdProfesional);
    if (filtros.IdObraSocial != 0)
        q->paramByName(QStringLiteral("obra")).setAsInteger(filtros.IdObraSocial);
    std::vector<TRFilaAgenda> filas = leerFilas(*q);
    // Appointments of one time (next to each other) in the order they were booked.
    for (auto i = filas.begin(); i != filas.end();) {
        auto j = std::next(i);
        const qint64 hora = claveHora(i->FechaHora);
        while (j != filas.end() && claveHora(j->FechaHora) == hora)
            ++j;
        const auto porId
            = [](const TRFilaAgenda &a, const TRFilaAgenda &b) { return a.IdTurno < b.IdTurno; };
        if (!std::is_sorted(i, j, porId))
            std::sort(i, j, porId);
        i = j;
    }
    return filas;
}

bool LeerTurno(qint64 idTurno, TRFilaAgenda &fila)
{
    QStringList sql = sqlTurnos();
    sql << QStringLiteral("WHERE (T.Id_Turno = :id)");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("id")).setAsInteger(idTurno);
    std::vector<TRFilaAgenda> filas = leerFilas(*q);
    if (filas.empty())
        return false;
    fila = std::move(filas.front());
    return true;
}

std::vector<TRFilaAgenda> ArmarFilasAgenda(const QDateTime &inicio, const QDateTime &fin,
    int minutos, const std::vector<TRFilaAgenda> &turnos, bool soloDisponibles)
{
    std::vector<TRFilaAgenda> filas;
    if (minutos < 1 || !inicio.isValid())
        return filas;
    // The appointments by time once, walked along with the slots: comparing every slot with
    // every appointment costs more than reading the day.
    std::vector<std::pair<qint64, size_t>> orden;
    orden.reserve(turnos.size());
    for (size_t i = 0; i < turnos.size(); ++i)
        if (turnos[i].FechaHora.isValid())
            orden.emplace_back(claveHora(turnos[i].FechaHora), i);
    std::stable_sort(
        orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    size_t k = 0;
    // The slots are walked on the wall clock, as the appointments are keyed: a slot's date and
    // time are made only when it is shown free (each one costs a time-zone conversion).
    const auto colocar = [&](qint64 ms) {
        while (k < orden.size() && orden[k].first < ms)
            ++k; // off the grid: shown nowhere
        if (k == orden.size() || orden[k].first != ms) {
            filas.push_back(slotLibre(horaDeClave(ms)));
            return;
        }
        for (; k < orden.size() && orden[k].first == ms; ++k)
            if (!soloDisponibles)
                filas.push_back(turnos[orden[k].second]);
    };
    const qint64 paso = qint64(minutos) * 60000;
    qint64 ms = claveHora(inicio);
    const qint64 hasta = fin.isValid() ? claveHora(fin) : ms;
    colocar(ms);
    do {
        ms += paso;
        colocar(ms);
    } while (ms < hasta);
    return filas;
}

bool BuscarDiasLaborables(TDateTime x, const std::function<bool(TDateTime)> &laborable,
    TDateTime &anterior, TDateTime &posterior)
{
    constexpr int kUnAnio = 366;
    const TDateTime dia = std::floor(x);
    const auto buscar = [&](int paso, TDateTime &hallado) {
        for (int n = 1; n <= kUnAnio; ++n) {
            const TDateTime d = dia + paso * n;
            if (laborable(d)) {
                hallado = d;
                return true;
            }
        }
        return false;
    };
    TDateTime a = 0, p = 0;
    if (!buscar(-1, a) || !buscar(1, p))
        return false;
    anterior = a;
    posterior = p;
    return true;
}

bool EsDiaDeAtencion(TDateTime dia)
{
    return DtModMed().EsDiaLaboral(dia) && !EsFeriado(dia);
}

quint8 EstadoTurnoTomado(qint64 idTurno)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Estado FROM MedTurnos"),
                           QStringLiteral("WHERE (Id_Turno = :id)"), QStringLiteral("FOR UPDATE") },
        QStringLiteral("id"), idTurno);
    return q->isEmpty() ? 0 : quint8(EnteroCampo(*q, "Estado"));
}

bool EliminarTurno(qint64 idTurno)
{
    QString error;
    quint8 estado = 0;
    // The message waits until the unit is over, so that no box holds the row.
    try {
        TTransaccion unidad;
        // An appointment invoiced by another workstation meanwhile keeps its state.
        estado = EstadoTurnoTomado(idTurno);
        if (estado == EstadosTurno::Facturado)
            throw platform::DatabaseError(
                QStringLiteral("El Turno fue facturado, no es posible eliminarlo."));
        const auto parametros = [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idTurno);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
        };
        for (const char *tabla : { "MedTurnos", "MedTurnosConceptos" })
            EjecutarEnUnidad({ QStringLiteral("UPDATE ") + QLatin1String(tabla),
                                 QStringLiteral(" SET Estado:= 22, Id_Usuario = :usuario"),
                                 QStringLiteral("WHERE (Id_Turno = :id);") },
                parametros);
        if (!unidad.confirmar())
            error = unidad.ultimoError();
    } catch (const platform::DatabaseError &e) {
        error = e.message();
    }
    if (estado == EstadosTurno::Facturado) {
        MsjError(error);
        return false;
    }
    if (!error.isEmpty()) {
        MsjError(QStringLiteral("No se pudo eliminar el Turno: ") + error);
        return false;
    }
    return true;
}
