#pragma once
// The bank reconciliation of the firm's own cheques: the unreconciled cheques of a bank whose
// payment date falls in a window, and the dates on which the bank debited them, stored with the
// user's name in one unit of work.

#include "foundation/kzfechas.h"

#include <QDate>
#include <QList>
#include <QString>

enum class TVentanaConciliacion { DebitarseHoy, Ultimos30Dias, DesdeFecha };

// The own cheques (drawn on the bank and received from it) of the current entity, neither
// annulled nor deleted, not yet reconciled, whose payment date is in the window counted on the
// server's date: Id_Cheque, NroInterno, NroCheque, FechaDeposito, EntregadoA, Importe, Banco,
// ordered by payment date.
QStringList SqlChequesConciliacion(TVentanaConciliacion ventana);

struct TConciliacionCheque
{
    qint64 IdCheque = 0;
    QDate Fecha;
};
// Stores each date with the user's name on the cheques that are still unreconciled (another
// workstation's reconciliation meanwhile stays), in one unit; false with the message shown.
bool GrabarConciliacionCheques(const QList<TConciliacionCheque> &conciliados);
