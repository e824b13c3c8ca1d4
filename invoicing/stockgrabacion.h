#pragma once
// What the lines of the edit's draft do to articles, lots, stock and vehicles when the voucher is
// stored. The check runs before anything is stored; the rest runs inside the save's unit of work
// and throws platform::DatabaseError on a failure, so that the whole save is undone. Lines marked
// deleted (state 22) act on nothing. Every routine does nothing (the check answers true) while the
// edit holds no open draft.

#include "articles/stock/stock.h"
#include "invoicing/facturador.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class TEdicionComprobante;

// Before saving: every line of a vehicle article has a vehicle that exists; otherwise the first
// line without one is named in a message, stays the current line, and false is returned. True
// at once when vehicles are not in use or the draft has no lines.
bool VerificarVehiculosAsignados(TEdicionComprobante &ed);
// Vehicle rows of the current draft line that name an existing vehicle.
int ContarVehiculosRenglon(TEdicionComprobante &ed);

// The lot and serial state a voucher type leaves: 33 (available) for a type that brings stock
// in, 42 (finished) for one that takes it out (a type in both takes it out); 0 for a type in
// neither set, whose lots and serials keep their state.
quint8 EstadoLotesComprobante(quint8 tipo);
// The vehicle state a mode leaves: 43 (transferred) after a sale, delivery note or order, 33
// (available) after a sales credit note or a purchase delivery note; 0 for any other mode,
// whose vehicles keep their state.
quint8 EstadoVehiculosModo(TFacturador modo);

// Articles of the lines: last operation date; for a purchase, last purchase (the voucher's
// company as supplier) and, when the screen's ActualizaCostos is set, the cost converted from
// the line's rate to the current value of the voucher's currency and the prices re-computed
// from it (a line whose rate or currency value is 0 leaves its article's cost alone). Then the
// state of the lines' lots and serials. Nothing for a voucher of concepts. Without
// fechasDeVenta a sale leaves the dates to the caller (FechasArticulosVenta).
void ActualizarArticulosYLotes(
    TEdicionComprobante &ed, const TRComprobante &comp, bool fechasDeVenta = true);
// The articles a sale dates (none for a purchase or a voucher of concepts), for the save's final
// call.
TFechaArticulos FechasArticulosVenta(TEdicionComprobante &ed, const TRComprobante &comp);

// One movement per line that moves stock (AfectaStock set, not deleted): from the screen's
// outgoing deposit with the quantity negative for a type that takes stock out, into its incoming
// deposit with the quantity as it is for a type that brings it in (a type in both takes it out).
// Empty for a voucher of concepts or a type in neither set. Lines in their order; the movements
// belong to the voucher's entity.
QList<TMovimientoStock> MovimientosStockComprobante(
    TEdicionComprobante &ed, const TRComprobante &comp);
// Records those movements for the voucher in one call to the server.
void GrabarStockComprobante(TEdicionComprobante &ed, const TRComprobante &comp);

// Vehicles of the lines: the draft's vehicle rows learn their stored line (the draft lines carry
// it once ActualizarIdsRenglonesTmp ran), the vehicles take the state of the screen's mode (none
// for a mode without one) and each is linked to the voucher in VehiculosComprobantes. Only when
// vehicles are in use and the draft has lines.
void GrabarVehiculosComprobante(TEdicionComprobante &ed, TRComprobante comp);

// The tables the routines above write or read inside the save, as a lock list ("Articulos
// WRITE, ..."), for a save that runs under table locks.
QString TablasGrabacionStock();
