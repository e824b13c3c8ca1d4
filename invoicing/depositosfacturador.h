#pragma once
// The deposits stock moves in and out of on the invoicing screen: the presets of the stock
// transfer screen, the branch's defaults, the choice at the start of a stock movement and the
// "..." button beside the deposit text.

#include <QtGlobal>

class TEdicionComprobante;

// Deposits the stock-transfer screen presets before it opens the invoicing screen (0: none);
// the screen clears both when it is destroyed.
extern quint16 DepositoINPreset;
extern quint16 DepositoOUTPreset;

// IdDepositoIN and IdDepositoOUT from the presets, else the branch's defaults; the deposit to
// show for the draft's type (outgoing before incoming; 0 for a type that moves no stock).
qint32 AsignarDepositosDefault(TEdicionComprobante &frm);
// With deposits in use: the defaults, and in a stock movement into stock without a preset the
// incoming deposit asked; the deposit text.
void PreparaDeposito(TEdicionComprobante &frm);
// The "..." button: the incoming and/or outgoing deposit asked for the draft's type; a cancel
// changes nothing. False when nothing changed.
bool CambiarDeposito(TEdicionComprobante &frm);
