#pragma once
// The day agenda without its window: the day's appointments read from the server, the day cut
// into slots with the appointments placed on them, the neighbouring working days, and the
// deletion of an appointment.

#include "foundation/kzfechas.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

// One row of the agenda: a stored appointment with what the agenda shows and acts on, or a free
// slot (IdTurno 0, state 33, "Disponible"). The editor reads the rest of an appointment itself.
struct TRFilaAgenda
{
    qint64 IdTurno = 0;
    QDateTime FechaHora;
    qint64 IdPaciente = 0;
    qint64 IdProfesional = 0;
    qint64 IdObraSocial = 0;
    quint8 Estado = 0;
    QString Paciente;
    QString TelefonoPaciente;
    QString Profesional;
    QString ObraSocial;
    QString EstadoStr;
};

// Company ids the day is limited to; 0: all.
struct TFiltrosAgenda
{
    qint64 IdPaciente = 0;
    qint64 IdProfesional = 0;
    qint64 IdObraSocial = 0;
};

// The live appointments of the current entity on that day, by time.
std::vector<TRFilaAgenda> LeerTurnosDia(const QDate &dia, const TFiltrosAgenda &filtros = {});
// One appointment with its display texts, whatever its state; false when there is none.
bool LeerTurno(qint64 idTurno, TRFilaAgenda &fila);

// The slots from inicio every `minutos` until the first at or after fin (so at least two), each
// with the appointments stored at exactly its time (or free); with soloDisponibles a booked slot
// is left out. An appointment off the grid shows nowhere. minutos must be at least 1.
std::vector<TRFilaAgenda> ArmarFilasAgenda(const QDateTime &inicio, const QDateTime &fin,
    int minutos, const std::vector<TRFilaAgenda> &turnos, bool soloDisponibles);

// The nearest working day before and after x (neither x itself), by `laborable`; false, after a
// year's search in either direction found none.
bool BuscarDiasLaborables(TDateTime x, const std::function<bool(TDateTime)> &laborable,
    TDateTime &anterior, TDateTime &posterior);
// The day is worked: a working weekday of the settings and not a holiday.
bool EsDiaDeAtencion(TDateTime dia);

// Inside a unit: the appointment's state with its row locked until the unit ends; 0 when there is
// no such appointment.
quint8 EstadoTurnoTomado(qint64 idTurno);
// Marks the appointment and its services deleted in one unit; false (after telling the user)
// when it was invoiced meanwhile or the server refused.
bool EliminarTurno(qint64 idTurno);
