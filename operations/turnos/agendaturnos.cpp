#include "operations/turnos/agendaturnos.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "operations/turnos/dtmodmed.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <algorithm>
#include <utility>

namespace {

// The names come by joins rather than per-row functions: a day is read every time the user moves.
QStringList sqlTurnos()
{
    return { QStringLiteral("SELECT T.*,"), QStringLiteral("       P.Nombre AS Paciente,"),
        QStringLiteral("       P.Telefono AS TelefonoPaciente,"),
        QStringLiteral("       R.Nombre AS Profesional,"),
        QStringLiteral("       O.Nombre AS ObraSocial,"),
        QStringLiteral("       S.Nombre AS EstadoStr"), QStringLiteral("FROM MedTurnos AS T"),
        QStringLiteral("  LEFT JOIN Empresas AS P ON (P.Id_Empresa = T.Id_Paciente)"),
        QStringLiteral("  LEFT JOIN Empresas AS R ON (R.Id_Empresa = T.Id_Profesional)"),
        QStringLiteral("  LEFT JOIN Empresas AS O ON (O.Id_Empresa = T.Id_ObraSocial)"),
        QStringLiteral("  LEFT JOIN Estados AS S ON (S.Id_Estado = T.Estado)") };
}

TRFilaAgenda filaDe(const platform::Query &q)
{
    TRFilaAgenda f;
    f.IdTurno = EnteroCampo(q, "Id_Turno");
    f.IdEntidad = EnteroCampo(q, "Id_Entidad");
    f.IdSucursal = int(EnteroCampo(q, "Id_Sucursal"));
    f.FechaHora = Campo(q, "FechaHora").asDateTime();
    f.IdPaciente = EnteroCampo(q, "Id_Paciente");
    f.IdProfesional = EnteroCampo(q, "Id_Profesional");
    f.IdObraSocial = EnteroCampo(q, "Id_ObraSocial");
    f.Observacion = TextoCampo(q, "Observacion");
    f.IdUsuario = int(EnteroCampo(q, "Id_Usuario"));
    f.LastUpdate = Campo(q, "LastUpdate").asDateTime();
    f.Estado = quint8(EnteroCampo(q, "Estado"));
    f.Paciente = TextoCampo(q, "Paciente");
    f.TelefonoPaciente = TextoCampo(q, "TelefonoPaciente");
    f.Profesional = TextoCampo(q, "Profesional");
    f.ObraSocial = TextoCampo(q, "ObraSocial");
    f.EstadoStr = TextoCampo(q, "EstadoStr");
    return f;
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
    q->open();
    std::vector<TRFilaAgenda> filas;
    filas.reserve(size_t(q->recordCount()));
    for (q->first(); !q->eof(); q->next())
        filas.push_back(filaDe(*q));
    // Appointments of one time (next to each other) in the order they were booked.
    for (auto i = filas.begin(); i != filas.end();) {
        auto j = std::next(i);
        while (j != filas.end() && j->FechaHora == i->FechaHora)
            ++j;
        std::sort(i, j,
            [](const TRFilaAgenda &a, const TRFilaAgenda &b) { return a.IdTurno < b.IdTurno; });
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
    q->open();
    if (q->isEmpty())
        return false;
    fila = filaDe(*q);
    return true;
}

std::vector<TRFilaAgenda> ArmarFilasAgenda(const QDateTime &inicio, const QDateTime &fin,
    int minutos, const std::vector<TRFilaAgenda> &turnos, bool soloDisponibles)
{
    std::vector<TRFilaAgenda> filas;
    if (minutos < 1)
        return filas;
    // The appointments by time once, walked along with the slots: comparing every slot with
    // every appointment (each a date-time conversion) costs more than reading the day.
    std::vector<std::pair<qint64, size_t>> orden;
    orden.reserve(turnos.size());
    for (size_t i = 0; i < turnos.size(); ++i)
        if (turnos[i].FechaHora.isValid())
            orden.emplace_back(turnos[i].FechaHora.toMSecsSinceEpoch(), i);
    std::stable_sort(
        orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    size_t k = 0;
    const auto colocar = [&](const QDateTime &t) {
        const qint64 ms = t.toMSecsSinceEpoch();
        while (k < orden.size() && orden[k].first < ms)
            ++k; // off the grid: shown nowhere
        if (k == orden.size() || orden[k].first != ms) {
            filas.push_back(slotLibre(t));
            return;
        }
        for (; k < orden.size() && orden[k].first == ms; ++k)
            if (!soloDisponibles)
                filas.push_back(turnos[orden[k].second]);
    };
    QDateTime t = inicio;
    colocar(t);
    do {
        t = t.addSecs(qint64(minutos) * 60);
        colocar(t);
    } while (t < fin);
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
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Estado FROM MedTurnos"),
        QStringLiteral("WHERE (Id_Turno = :id)"), QStringLiteral("FOR UPDATE") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idTurno);
    q->open();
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
