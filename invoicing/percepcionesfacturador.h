#pragma once
// The customer's perceptions put into the draft of the invoicing screen.

#include <QString>

class TEdicionComprobante;

// One other-tax row per applicable perception registration of the entity (sales vouchers,
// quotes and orders; not delivery notes nor purchases). False, with nothing written, when a
// provincial registry is out of date: the voucher must not start with part of its perceptions.
bool AsignarPercepciones(TEdicionComprobante &ed);
// The text of the perceptions button; empty when no row has an amount.
QString TextoPercepcionesComprobante(TEdicionComprobante &ed);
