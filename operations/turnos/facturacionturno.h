#pragma once
// Invoicing an appointment: its live services become the lines of a service invoice stored
// through the invoicing screen without showing it, and the appointment becomes invoiced in the
// invoice's own unit, once its locked row shows it still booked.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct TRFilaAgenda;

// The invoice's id (0: none stored, the user was told why or cancelled).
qint32 FacturarTurno(const TRFilaAgenda &turno);
