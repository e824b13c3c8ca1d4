#pragma once
// Annulling (state 3) or deleting (state 22) a stored voucher: the state is carried into every
// row the voucher created (lines and their stock, VAT rows, other taxes, payment detail,
// applications and the balances they moved, the commissions paid on it, current account, cash,
// lots, vehicles) as one unit of work, after the checks that protect the books. Deleting the last
// number of a series hands the number out again.

#include "platform/hook.h"

#include <QtGlobal>

// What the cascade asks of the subsystems above the vouchers; each fallback is what a company
// without that subsystem needs.
struct TServiciosAnulacion
{
    // The voucher has an active link to a journal entry (asked only when accounting is in use).
    platform::Hook<bool(qint32 id)> ComprobanteAsentado { [](qint32) { return false; } };
    // The treasury's own annulment of a collection or payment (it undoes what the collection
    // created and sets the voucher's state). While none is provided, a collection or payment
    // goes through the general cascade.
    platform::Hook<bool(qint32 id, quint8 estado)> AnularCobroPago { [](qint32, quint8) {
        return false;
    } };
    // The commissions the voucher paid as the operation of a sale or credit note (posted with it
    // as voucher) and the customer's credit or debit of the per-account-and-order scheme.
    platform::Hook<bool(qint32 id, quint8 estado)> AnularComisionesOperacion { [](qint32, quint8) {
        return true;
    } };
    // Undoes the payment detail of a debit note (what it references goes back to 20).
    platform::Hook<bool(qint32 id)> EliminarDetallePago { [](qint32) { return true; } };
    // The interest rows of an interest voucher (57), the instalment of a financing voucher (39,
    // 40), the expedition rows of any voucher.
    platform::Hook<bool(qint32 id, quint8 estado)> AnularInteresesComprobante { [](qint32, quint8) {
        return true;
    } };
    platform::Hook<bool(qint32 id, quint8 estado)> AnularCuotaFinanciacion { [](qint32, quint8) {
        return true;
    } };
    platform::Hook<bool(qint32 id, quint8 estado)> AnularExpedicionComprobante {
        [](qint32, quint8) { return true; }
    };
};

TServiciosAnulacion &ServiciosAnulacion();

// Annuls (estado 3) or deletes (22) the voucher. preguntar shows the notice that it moves other
// vouchers and asks for confirmation; anularAfectados is the administrator's action on a voucher
// that applies to others (the applied amounts are still given back once). The checks: a voucher
// in a journal entry is refused while accounting is in use; one that others apply to needs the
// supervisor unless it is a collection or payment, and then a question. True when the whole
// cascade was stored; false when id is 0, a check refused, the user declined, or a step failed
// (then nothing of it stays, and a message says why).
bool AnularEliminarComprobante(qint32 id, bool preguntar, bool anularAfectados, quint8 estado);
// Other vouchers apply to it (applications neither annulled nor deleted; commission rows, which
// the annulment undoes with the voucher, aside).
bool TieneAfectacionesDeOtros(qint32 id);
// It applies to other vouchers itself (commission rows aside).
bool TieneAfectacionesPropias(qint32 id);
