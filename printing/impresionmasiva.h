#pragma once
// Mass printing: every voucher of one type, some states, a period and a point of sale, sent to
// one printer with one number of copies chosen for the run. The run's printer, copies, no
// preview, no PDF and no copies question hold in memory only (TCorridaImpresion): the stored
// settings of the point of sale and the branch are never touched.

#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QtGlobal>

// The questions of a run, in the order asked; each gives false when not accepted (the run ends
// there). Fallbacks: the program's dialogs.
struct TDialogosImpresionMasiva
{
    // Kinds and states dialog, a single type.
    platform::Hook<bool(SetOfByte &tipos, SetOfByte &estados)> TiposEstados;
    // "Seleccione un período".
    platform::Hook<bool(TDateTime &desde, TDateTime &hasta)> Periodo;
    platform::Hook<bool(quint16 &idPtoVta)> PuntoDeVenta;
    // "Copias".
    platform::Hook<bool(qint32 &copias)> Copias;
    // The printer set-up: the chosen printer's index in the system's list.
    platform::Hook<bool(quint8 &impresora)> Impresora;

    TDialogosImpresionMasiva();
};

TDialogosImpresionMasiva &DialogosImpresionMasiva();

// "Impresión Masiva de Comprobantes". Returns the number of vouchers handed to the print.
int ImprimirComprobantesMasivo();
