#pragma once
// The purge of a company's current account up to a date: every movement of the current entity
// dated up to that day is marked deleted and, when they left a balance, one debit or credit
// voucher of that day carries it forward. The account's balance is the same before and after.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <optional>

// The balance of the movements a purge up to the day consolidates: the current entity's, neither
// annulled nor deleted, of every point of sale.
TImporte SaldoPurgaCtaCte(qint64 idEmpresa, TDateTime hasta);

struct TPurgaCtaCte
{
    TDateTime Hasta = 0; // the day (and time) of the consolidated voucher
    TImporte Importe; // what the voucher carries (its sign is the side)
    // The balance the user saw, when he left the amount as it was: the purge writes nothing if the
    // movements no longer add up to it.
    std::optional<TImporte> SaldoMostrado;
    QString Concepto;
};

enum class TResultadoPurga {
    Hecha,
    SaldoCambiado, // nothing written: the balance up to the day is no longer the one shown
    Fallida, // nothing written; the user was told why
};

// Runs the purge as one unit of work: the movements up to the day are read again with their rows
// locked, the consolidated voucher (none for an amount of 0) is numbered and posted, then exactly
// the movements read are marked deleted. A failure at any step leaves nothing written and no
// number drawn. `idComprobante` receives the voucher's id (0 without one).
TResultadoPurga PurgarCtaCteEmpresa(
    const TREmpresa &e, const TPurgaCtaCte &purga, qint64 *idComprobante = nullptr);
