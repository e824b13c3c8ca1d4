#pragma once
// The dialogs the delivery-run and route-sheet screens open; each answers with the real one,
// tests answer them with platform::ScopedHook.

#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QString>

struct TDialogosRepartos
{
    // Point of sale and number of a voucher; true when accepted.
    platform::Hook<bool(quint16 &idPtoVta, QString &nroPtoVta, QString &nro)> PedirSucursalYNumero;
    // A voucher id typed or scanned ("Ingrese ID del Comprobante"); true when accepted.
    platform::Hook<bool(const QString &titulo, qint32 &id)> PedirIdComprobante;
    // A zone from the zones form in pick mode; true with one chosen.
    platform::Hook<bool(qint32 &idZona)> ElegirZona;
    // Voucher types and states; true when accepted.
    platform::Hook<bool(SetOfByte &tipos, SetOfByte &estados, bool verEstados)> TiposEstados;
    // A period ("Comprobantes entre Fechas"); true when accepted.
    platform::Hook<bool(const QString &titulo, TDateTime &desde, TDateTime &hasta)> RangoFechas;
    // Article categories: a plain comma list and the typed text; true when accepted.
    platform::Hook<bool(QString &lista, QString &texto)> Rubros;
    // The voucher browser on that voucher.
    platform::Hook<void(qint32 idComprobante)> AbrirComprobante;

    TDialogosRepartos();
};

TDialogosRepartos &DialogosRepartos();

// Asks point of sale and number until a voucher of that type is found ("No se encuentra ..." after
// each miss) or the dialog is cancelled; its id, 0 when cancelled. nroPtoVta and nro keep what was
// typed.
qint32 PedirComprobantePorNumero(quint8 tipo, quint16 idPtoVta, QString &nroPtoVta, QString &nro);
