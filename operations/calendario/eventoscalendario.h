#pragma once
// The calendar's events of the current entity, loaded once at start-up and again whenever the
// calendar screen opens, and the reminders that fire from them while the program runs. One data
// module, DtModKzScheduler, lives from the first load to the end of the program: its reminder
// timer keeps running while the screen is closed. Reminders use the server's clock.

#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class QAction;
class TTemporizador;

struct TREventoCalendario
{
    qint64 IdCalEvento = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    bool EventoPublico = true;
    qint64 IdEmpresa = 0;
    qint64 IdComp = 0;
    qint64 IdCheque = 0;
    qint32 IdUsuario = 0;
    int Type = 0;
    TDateTime Start = 0;
    TDateTime Finish = 0;
    QString Caption; // up to 100
    QString Location; // up to 100
    QString Message;
    // The reminder is on while ReminderDate is set (Start less ReminderMinutes); dismissing it
    // clears the date.
    TDateTime ReminderDate = 0;
    int ReminderMinutes = 15;
    // Kept as stored: the screen shows a recurring event at its start and never rewrites these.
    int RecurrenceIndex = 0;
    QString RecurrenceInfo;
};

// The dialogs of the calendar; tests answer them here. The fallbacks are the real windows.
struct TDialogosCalendario
{
    // The reminder window over the events now due (it stays open and gathers later ones).
    platform::Hook<void(const QList<TREventoCalendario> &eventos)> MostrarRecordatorios;
    // The event dialog; true when accepted (the record then holds what the user typed).
    platform::Hook<bool(TREventoCalendario &evento, bool nuevo)> EditarEventoCalendario;

    TDialogosCalendario();
};

TDialogosCalendario &DialogosCalendario();

class TDtModKzScheduler : public QObject
{
    Q_OBJECT
public:
    explicit TDtModKzScheduler(QObject *padre = nullptr);
    ~TDtModKzScheduler() override;

    // Carries only the user's grant for reminders.
    QAction *ActCalendarioRecordatorioDeEventos;
    // Set by code just before it inserts an event: that one insert stays public without asking.
    bool EventoPublicoTMP = false;

    // The loaded events, ordered by start.
    const QList<TREventoCalendario> &Eventos() const { return m_eventos; }
    bool RecordatoriosActivos() const { return m_recordatorios; }
    TTemporizador *TemporizadorRecordatorios() const { return m_temporizador.get(); }

    // (Re)reads the events: the entity's own and public ones, or all of the entity's when
    // `todosSiPuede` and the user is a supervisor or of profile 1.
    void Cargar(bool todosSiPuede);
    // Stores a new event of the current entity, branch and user (asking about privacy unless
    // EventoPublicoTMP was set) and adds it to the loaded set; its id, or 0 on a server error
    // (reported).
    qint64 InsertarEvento(TREventoCalendario &evento);
    // Writes back what the event dialog edits; the scheduler's other columns stay as stored.
    bool ActualizarEvento(const TREventoCalendario &evento);
    bool EliminarEvento(qint64 idCalEvento);
    // The current entity's events that belong to the voucher (a project's delivery reminder).
    void EliminarEventosComprobante(qint64 idComp);
    // Reminders: the due events of the loaded set that are the user's own or public and were not
    // shown yet in this run go to the reminder window.
    void RevisarRecordatorios();
    // The user dismissed the reminder: it never fires again.
    void DescartarRecordatorio(qint64 idCalEvento);

private:
    QList<TREventoCalendario> m_eventos;
    QSet<qint64> m_mostrados;
    bool m_recordatorios = false;
    std::unique_ptr<TTemporizador> m_temporizador;
};

// Null until the first CargarEventosCalendario.
extern TDtModKzScheduler *DtModKzScheduler;

// Creates the module when missing, applies the user's grants and (re)loads the events.
bool CargarEventosCalendario(bool todosSiPuede);

// How often the reminders are checked.
constexpr int kIntervaloRecordatoriosMs = 30000;
