#pragma once
// The final save of a voucher being edited: its finished draft becomes a stored voucher, with or
// without a window. Number, header, lines, VAT and other-tax rows, the companion tables, articles,
// lots, stock, vehicles, delivered quantities of the base voucher, rejected cheques and the scanned
// picture are written as one unit of work, or nothing is; the draft is held for the whole unit so
// that no purge takes it meanwhile, and it is never deleted here. The fiscal print runs before
// the unit; the authorisation question, payment, expedition, print, mail, unpaid report and
// journal entry after the commit, with no lock held.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class TEdicionComprobante;

// True when the voucher was stored (whatever happened after the commit); false when a check or
// a prompt stopped the save, the fiscal printer could not be opened, a step failed (nothing
// stored, no number taken, the user told why) or the fiscal print failed (the voucher is then
// stored annulled, with no payment, stock or expedition effect, and the draft stays for another
// try).
bool GrabarComprobanteFacturador(TEdicionComprobante &ed);
// The save of that edit reads nothing of its draft but what the edit holds in memory, so that
// the draft need not be written before it: no window, nothing asked or read by the prompts and
// the payment flow, a service invoice or note of sale, neither fiscal nor electronic, without a
// base voucher, lots or series (vehicles, which no express save attaches, stop the save).
// GrabarComprobanteFacturador then stores the draft edited in memory (TComprobanteTmp::Diferido)
// as it is there, with the same rows.
bool GrabableDesdeMemoria(const TEdicionComprobante &ed);

// The tables the steps inside the unit write or read, for the saves that run under table locks
// (vouchers received from third parties, and saves that lost several deadlocks in a row).
const QString &TablasGrabacionFacturador();
// LOCK TABLES lists joined into one, each table (under each name) once, WRITE over READ.
QString UnirListasBloqueo(const QStringList &listas);

// Inside a unit of work: holds the draft's header row until the unit ends, so that no purge takes
// the draft meanwhile; false when it is gone.
bool RetenerBorradorFacturador(qint64 idCompTmp);
// The draft's live queries read the server again (after a unit was undone under them).
void ReleerBorradorFacturador(TEdicionComprobante &frm);
