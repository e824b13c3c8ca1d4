#pragma once
// The appointments' shared data: the entity's settings row (working weekdays, the day's start and
// end, the slot length and whether professionals and health insurers are used), the working-day
// test and the state change of an appointment. One module for the whole run (DtModMed()).

#include "foundation/kzfechas.h"

#include <QString>
#include <QTime>
#include <QtGlobal>
#include <array>

// States of an appointment.
namespace EstadosTurno {
constexpr quint8 Facturado = 7;
constexpr quint8 Eliminado = 22;
constexpr quint8 Disponible = 33; // a free slot on the agenda; never stored
constexpr quint8 Reservado = 41;
} // namespace EstadosTurno

struct TRMedTurnosDatos
{
    qint64 IdMedTurnoDato = 0;
    // Sunday first, as DiaDeLaSemana counts.
    std::array<bool, 7> Atiende {};
    QTime InicioJornada;
    QTime FinJornada;
    int BlockTurno = 0;
    bool UsaProfesionales = false;
    bool UsaObrasSociales = false;

    bool AtiendeAlgunDia() const;
};

// The settings columns of the weekdays, Sunday first.
extern const char *const kColumnasAtiende[7];

class TDtModMed
{
public:
    // Reads the entity's live settings row (of any branch), creating it with the database's
    // defaults when there is none. False when it could not be read nor created.
    bool AbrirMedTurnosDatos();
    // Inserts a settings row for the current entity and branch; false on any database error.
    bool CrearMedTurnosDatos();
    // The open settings row (empty before AbrirMedTurnosDatos succeeded).
    const TRMedTurnosDatos &Datos() const { return m_datos; }
    bool Abierto() const { return m_datos.IdMedTurnoDato != 0; }
    // Stores the settings row as given; false (after telling the user) on a database error.
    bool GrabarMedTurnosDatos(const TRMedTurnosDatos &datos);
    // The weekday of the date is a working day in the settings (holidays are EsFeriado's).
    bool EsDiaLaboral(TDateTime fecha) const;
    // Sets an appointment's state.
    bool CambiarEstadoTurno(qint64 idTurno, quint8 estado);

private:
    bool leer();
    TRMedTurnosDatos m_datos;
};

TDtModMed &DtModMed();

// Why a settings row cannot build a day: a slot under one minute, no working weekday.
QString ErrorConfiguracionTurnos(const TRMedTurnosDatos &datos);
