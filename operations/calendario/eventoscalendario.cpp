/*
 * Keeps the current entity's calendar events in memory, in step with the CalendarioEventos table,
 * and raises their reminders. Cargar fills the list and starts a timer, whose ticks run
 * RevisarRecordatorios over the list and pass the due events to the reminder window. Writes go to
 * the database first and touch the list only when they succeed. m_mostrados holds the ids already
 * shown: a load empties it, an edit takes its event out, and a check adds to it.
 * CargarEventosCalendario comes first, as it creates the module the screens use.
 */
#include "operations/calendario/eventoscalendario.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/temporizador.h"
#include "operations/calendario/frmeventocalendario.h"
#include "operations/calendario/frmrecordatorios.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QAction>
#include <algorithm>

TDtModKzScheduler *DtModKzScheduler = nullptr;

TDialogosCalendario::TDialogosCalendario()
    : MostrarRecordatorios(&MostrarVentanaRecordatorios)
    , EditarEventoCalendario(&EditarEventoCalendarioDlg)
{ }

TDialogosCalendario &DialogosCalendario()
{
    // Built on the first call and shared from then on, so a hook replaced through this reference
    // stays replaced for later callers.
    static TDialogosCalendario d;
    return d;
}

namespace {

void FechaHoraParam(platform::Param &p, TDateTime fecha)
{
    // An empty date is stored as NULL; Fecha turns the NULL back into 0 when the row is read.
    if (EsFechaVacia(fecha))
        p.setNull();
    else
        p.setAsDateTime(FechaAQDateTime(fecha));
}

// The event's columns, found once for all the rows of a load (a lookup by name per value cost as
// much as the read itself).
struct TCamposEvento
{
    // Binds references to the query's fields, not values: the query must outlive this struct, and
    // the same members give the values of whichever row the cursor is on.
    explicit TCamposEvento(const platform::Query &q)
        : IdCalEvento(Campo(q, "Id_CalEvento"))
        , IdEntidad(Campo(q, "Id_Entidad"))
        , IdSucursal(Campo(q, "Id_Sucursal"))
        , EventoPublico(Campo(q, "EventoPublico"))
        , IdEmpresa(Campo(q, "Id_Empresa"))
        , IdComp(Campo(q, "Id_Comp"))
        , IdCheque(Campo(q, "Id_Cheque"))
        , IdUsuario(Campo(q, "Id_Usuario"))
        , Type(Campo(q, "Type"))
        , Start(Campo(q, "Start"))
        , Finish(Campo(q, "Finish"))
        , Caption(Campo(q, "Caption"))
        , Location(Campo(q, "Location"))
        , Message(Campo(q, "Message"))
        , ReminderDate(Campo(q, "ReminderDate"))
        , ReminderMinutes(Campo(q, "ReminderMinutes"))
        , RecurrenceIndex(Campo(q, "RecurrenceIndex"))
        , RecurrenceInfo(Campo(q, "RecurrenceInfo"))
    { }
    const platform::Field &IdCalEvento, &IdEntidad, &IdSucursal, &EventoPublico, &IdEmpresa,
        &IdComp, &IdCheque, &IdUsuario, &Type, &Start, &Finish, &Caption, &Location, &Message,
        &ReminderDate, &ReminderMinutes, &RecurrenceIndex, &RecurrenceInfo;
};

// A DATE or DATETIME column, as FechaCampo reads it.
TDateTime Fecha(const platform::Field &f)
{
    // NULL becomes 0, the same value the dates of TREventoCalendario start with.
    if (f.isNull())
        return 0;
    // The column's kind decides the reading: a DateTime keeps its time of day, anything else is
    // taken as a plain date.
    if (f.kind() == platform::FieldKind::DateTime)
        return QDateTimeAFecha(f.asDateTime());
    return QDateAFecha(f.asDate());
}

// Copies the current row into a record of its own, which stays valid when the cursor moves on or
// the query is gone.
TREventoCalendario LeerEvento(const TCamposEvento &c)
{
    TREventoCalendario e;
    e.IdCalEvento = c.IdCalEvento.asInteger();
    e.IdEntidad = c.IdEntidad.asInteger();
    e.IdSucursal = int(c.IdSucursal.asInteger());
    e.EventoPublico = c.EventoPublico.asInteger() != 0;
    e.IdEmpresa = c.IdEmpresa.asInteger();
    e.IdComp = c.IdComp.asInteger();
    e.IdCheque = c.IdCheque.asInteger();
    e.IdUsuario = qint32(c.IdUsuario.asInteger());
    e.Type = int(c.Type.asInteger());
    e.Start = Fecha(c.Start);
    e.Finish = Fecha(c.Finish);
    e.Caption = c.Caption.asString();
    e.Location = c.Location.asString();
    e.Message = c.Message.asString();
    e.ReminderDate = Fecha(c.ReminderDate);
    e.ReminderMinutes = int(c.ReminderMinutes.asInteger());
    e.RecurrenceIndex = int(c.RecurrenceIndex.asInteger());
    e.RecurrenceInfo = c.RecurrenceInfo.asString();
    return e;
}

// The columns the event dialog edits, bound by name.
void ParametrosEditables(platform::Query &q, const TREventoCalendario &e)
{
    // InsertarEvento and ActualizarEvento both bind through here, so a column added to this
    // function needs its parameter in both statements. 100 is the length the record gives for
    // Caption and Location; Message has no such limit and is stored as NULL when empty.
    TextoParam(q.paramByName(QStringLiteral("caption")), e.Caption, 100);
    TextoParam(q.paramByName(QStringLiteral("location")), e.Location, 100);
    if (e.Message.isEmpty())
        q.paramByName(QStringLiteral("message")).setNull();
    else
        q.paramByName(QStringLiteral("message")).setAsString(e.Message);
    FechaHoraParam(q.paramByName(QStringLiteral("start")), e.Start);
    FechaHoraParam(q.paramByName(QStringLiteral("finish")), e.Finish);
    FechaHoraParam(q.paramByName(QStringLiteral("reminderdate")), e.ReminderDate);
    q.paramByName(QStringLiteral("reminderminutes")).setAsInteger(e.ReminderMinutes);
    q.paramByName(QStringLiteral("publico")).setAsBoolean(e.EventoPublico);
}

bool VeTodoElCalendario()
{
    return EsSupervisor() || TienePerfil(SetOfByte { 1 }, false);
}

void Ordenar(QList<TREventoCalendario> &eventos)
{
    // Stable, so events with the same Start keep the order they had. The load breaks such ties by
    // id, and a new event is appended before sorting, so it lands after the older ones that start
    // at the same moment.
    std::stable_sort(eventos.begin(), eventos.end(),
        [](const TREventoCalendario &a, const TREventoCalendario &b) { return a.Start < b.Start; });
}

// A write on the current entity's events of the id in that column.
bool EjecutarSobreEventos(
    const QString &sentencia, const char *columna, qint64 id, const QString &queHacia)
{
    // The column name is put into the text because SQL cannot bind a name as a parameter; callers
    // pass it as a literal. The entity condition keeps the write inside the current entity
    // whatever id comes in.
    return EjecutarDtMod(
        { sentencia,
            QStringLiteral("WHERE (%1 = :id)AND(Id_Entidad = :entidad)")
                .arg(QLatin1String(columna)) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
        },
        queHacia);
}

} // namespace

TDtModKzScheduler::TDtModKzScheduler(QObject *padre)
    : QObject(padre)
    , ActCalendarioRecordatorioDeEventos(
          new QAction(QStringLiteral("Recordatorio de Eventos"), this))
{
    setObjectName(QStringLiteral("DtModKzScheduler"));
    ActCalendarioRecordatorioDeEventos->setObjectName(
        QStringLiteral("ActCalendarioRecordatorioDeEventos"));
}

// Defined here because the header only declares TTemporizador, and unique_ptr needs the complete
// type to destroy it.
TDtModKzScheduler::~TDtModKzScheduler() = default;

void TDtModKzScheduler::Cargar(bool todosSiPuede)
{
    // The parenthesis opened here is closed after the optional condition, so a restricted load
    // reads WHERE (Id_Entidad = :entidad AND ((Id_Usuario = :usuario)OR(EventoPublico))).
    QStringList sql { QStringLiteral("SELECT * FROM CalendarioEventos"),
        QStringLiteral("WHERE (Id_Entidad = :entidad") };
    // Seeing everything takes both the caller's request and the user's rights. The same flag later
    // decides whether :usuario is bound, since the parameter exists only in the restricted text.
    const bool restringido = !(todosSiPuede && VeTodoElCalendario());
    if (restringido)
        sql << QStringLiteral("       AND ((Id_Usuario = :usuario)OR(EventoPublico))");
    sql << QStringLiteral(")") << QStringLiteral("ORDER BY Start, Id_CalEvento");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    if (restringido)
        q->paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
    q->open();
    // Rows gather in a local list that replaces m_eventos once all are read, so an exception on
    // the way leaves the earlier events in place.
    QList<TREventoCalendario> eventos;
    eventos.reserve(q->recordCount());
    const TCamposEvento campos(*q);
    for (q->first(); !q->eof(); q->next())
        eventos << LeerEvento(campos);
    m_eventos = std::move(eventos);
    // A reload starts the reminders over: those not dismissed show again.
    m_mostrados.clear();
    // The grant is read from the action, so permissions must have been applied before the load, as
    // CargarEventosCalendario does.
    m_recordatorios = AccionHabilitada(ActCalendarioRecordatorioDeEventos);
    // Assigning the new timer releases the one from the previous load, so the module owns one at
    // most. Its callback can capture this because the timer belongs to the module.
    m_temporizador = CrearTemporizador(QStringLiteral("Recordatorios del calendario"));
    m_temporizador->SetIntervalo(kIntervaloRecordatoriosMs);
    m_temporizador->AlVencer = [this] { RevisarRecordatorios(); };
    // Without the grant the timer exists but is not started, and RevisarRecordatorios returns at
    // once if called directly.
    if (m_recordatorios)
        m_temporizador->Iniciar();
}

qint64 TDtModKzScheduler::InsertarEvento(TREventoCalendario &evento)
{
    // Entity, branch and user come from the session and overwrite whatever the caller filled in;
    // the caller sees them in its own record.
    evento.IdEntidad = GetIdEntidad();
    evento.IdSucursal = GetIdSucursal();
    evento.IdUsuario = UsuarioActual.IdUsuario;
    if (EventoPublicoTMP) {
        // Cleared before the write, so a failed insert uses the flag up too and the next one asks
        // again.
        EventoPublicoTMP = false;
        evento.EventoPublico = true;
    } else {
        // The question is whether the event is for this user alone, so a yes makes it private;
        // hence the negation.
        evento.EventoPublico
            = !MsjConfirmacion(QStringLiteral("Desea que este evento sea únicamente para \" %1 \"?")
                                   .arg(NombreUsuarioActual()));
    }
    try {
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO CalendarioEventos(Id_Entidad, "
                                                "Id_Sucursal, EventoPublico, Id_Empresa, Id_Comp, "
                                                "Id_Cheque, Id_Usuario, Type, Caption, Location, "
                                                "Message, Start, Finish, ReminderDate, "
                                                "ReminderMinutes)"),
            QStringLiteral("VALUES(:entidad, :sucursal, :publico, :empresa, :comp, :cheque, "
                           ":usuario, :type, :caption, :location, :message, :start, :finish, "
                           ":reminderdate, :reminderminutes)") });
        q->paramByName(QStringLiteral("entidad")).setAsInteger(evento.IdEntidad);
        q->paramByName(QStringLiteral("sucursal")).setAsInteger(evento.IdSucursal);
        EnteroParam(q->paramByName(QStringLiteral("empresa")), evento.IdEmpresa);
        EnteroParam(q->paramByName(QStringLiteral("comp")), evento.IdComp);
        EnteroParam(q->paramByName(QStringLiteral("cheque")), evento.IdCheque);
        q->paramByName(QStringLiteral("usuario")).setAsInteger(evento.IdUsuario);
        q->paramByName(QStringLiteral("type")).setAsInteger(evento.Type);
        ParametrosEditables(*q, evento);
        q->execSql();
        // The id the table gave goes into the record before it joins the list: later edits,
        // deletions and reminders find the event by it.
        evento.IdCalEvento = q->lastInsertId();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar el evento: ") + QString::fromUtf8(e.what()));
        return 0;
    }
    m_eventos << evento;
    Ordenar(m_eventos);
    return evento.IdCalEvento;
}

bool TDtModKzScheduler::ActualizarEvento(const TREventoCalendario &evento)
{
    const bool ok = EjecutarDtMod(
        { QStringLiteral("UPDATE CalendarioEventos SET Caption = :caption, Location = :location,"),
            QStringLiteral("  Message = :message, Start = :start, Finish = :finish,"),
            QStringLiteral("  ReminderDate = :reminderdate, ReminderMinutes = :reminderminutes,"),
            QStringLiteral("  EventoPublico = :publico"),
            QStringLiteral("WHERE (Id_CalEvento = :id)AND(Id_Entidad = :entidad)") },
        [&](platform::Query &q) {
            ParametrosEditables(q, evento);
            q.paramByName(QStringLiteral("id")).setAsInteger(evento.IdCalEvento);
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
        },
        QStringLiteral("No se pudo grabar el evento"));
    if (!ok)
        return false;
    // The whole record replaces the loaded one, although the statement writes just the edited
    // columns. Callers should therefore start from a copy of the loaded event, as
    // TFrmCalendario::EditarEvento does, or the list would differ from the table in the other
    // fields.
    for (TREventoCalendario &e : m_eventos) {
        if (e.IdCalEvento == evento.IdCalEvento)
            e = evento;
    }
    // Start may have changed, and Eventos promises the list in that order.
    Ordenar(m_eventos);
    // A reminder moved to a later time fires again.
    m_mostrados.remove(evento.IdCalEvento);
    return true;
}

bool TDtModKzScheduler::EliminarEvento(qint64 idCalEvento)
{
    const bool ok = EjecutarSobreEventos(QStringLiteral("DELETE FROM CalendarioEventos"),
        "Id_CalEvento", idCalEvento, QStringLiteral("No se pudo eliminar el evento"));
    if (ok)
        m_eventos.removeIf(
            [idCalEvento](const TREventoCalendario &e) { return e.IdCalEvento == idCalEvento; });
    return ok;
}

void TDtModKzScheduler::EliminarEventosComprobante(qint64 idComp)
{
    // Events without a voucher carry IdComp 0, so a call with 0 could otherwise drop all of them
    // from the loaded list.
    if (idComp == 0)
        return;
    const bool ok = EjecutarSobreEventos(QStringLiteral("DELETE FROM CalendarioEventos"), "Id_Comp",
        idComp, QStringLiteral("No se pudo eliminar el recordatorio"));
    if (ok)
        m_eventos.removeIf([idComp](const TREventoCalendario &e) { return e.IdComp == idComp; });
}

void TDtModKzScheduler::RevisarRecordatorios()
{
    // Tested before the clock is asked for, so a tick with nothing to check costs no trip to the
    // server.
    if (!m_recordatorios || m_eventos.isEmpty())
        return;
    const TDateTime ahora = GetFechaHoraServidor();
    // With no usable server time this round is skipped; the events stay unmarked and the next tick
    // tries again.
    if (EsFechaVacia(ahora))
        return;
    const qint32 usuario = UsuarioActual.IdUsuario;
    QList<TREventoCalendario> vencidos;
    for (const TREventoCalendario &e : std::as_const(m_eventos)) {
        // The screen may have loaded every event of the entity for a supervisor; reminders
        // still cover only the user's own and the public ones.
        if (!e.EventoPublico && e.IdUsuario != usuario)
            continue;
        // An event at 10:00 with 15 minutes' notice has ReminderDate 9:45. A tick at 9:44:50
        // passes it over, the one at 9:45:20 takes it, and the one at 9:45:50 finds its id in
        // m_mostrados and leaves it out.
        if (EsFechaVacia(e.ReminderDate) || e.ReminderDate > ahora
            || m_mostrados.contains(e.IdCalEvento))
            continue;
        vencidos << e;
    }
    if (vencidos.isEmpty())
        return;
    // Marked before the window is called, so a check that runs while it is up does not hand over
    // the same events again.
    for (const TREventoCalendario &e : std::as_const(vencidos))
        m_mostrados.insert(e.IdCalEvento);
    DialogosCalendario().MostrarRecordatorios(vencidos);
}

void TDtModKzScheduler::DescartarRecordatorio(qint64 idCalEvento)
{
    // Dismissing is stored in the table and so outlasts a reload, unlike m_mostrados, which holds
    // only until the next Cargar.
    const bool ok
        = EjecutarSobreEventos(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = NULL"),
            "Id_CalEvento", idCalEvento, QStringLiteral("No se pudo descartar el recordatorio"));
    if (!ok)
        return;
    // No reload follows, so the loaded copy is cleared as well; RevisarRecordatorios skips an
    // event with an empty ReminderDate.
    for (TREventoCalendario &e : m_eventos) {
        if (e.IdCalEvento == idCalEvento)
            e.ReminderDate = 0;
    }
}

bool CargarEventosCalendario(bool todosSiPuede)
{
    if (!DtModKzScheduler) {
        // DtMod is the parent and destroys the module along with itself; the handler below then
        // resets the global, so tests for null keep working.
        DtModKzScheduler = new TDtModKzScheduler(DtMod);
        QObject::connect(DtModKzScheduler, &QObject::destroyed, [] { DtModKzScheduler = nullptr; });
    }
    // Has to come before Cargar, which reads the reminder grant from the module's action.
    AplicarPermisos(DtModKzScheduler);
    DtModKzScheduler->Cargar(todosSiPuede);
    return true;
}
