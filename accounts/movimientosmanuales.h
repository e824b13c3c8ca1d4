#pragma once
// Debits, credits and transfers a user posts by hand to current accounts: each movement is a
// voucher of its own (111 debit, 112 credit) fully open, with its ledger row.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

enum class TMovimientoManual : quint8 { Debito = 0, Credito = 1 };

struct TRMovimientoManual
{
    TMovimientoManual Tipo = TMovimientoManual::Debito;
    QString Concepto; // at most 80
    TImporte Importe; // 0: a descriptive movement
    TDateTime Fecha = 0; // date and time of the voucher
};

// The voucher type of the kind.
quint8 TipoMovimientoManual(TMovimientoManual tipo);

// One movement for the company: its voucher and ledger row in one unit. False, after the
// message, when it cannot be numbered or stored (nothing is then left).
bool GrabarDebitoCredito(const TREmpresa &e, const TRMovimientoManual &mov, TRComprobante &comp);

// The movement once a month for `meses` months from its date (each next date one month after the
// previous, a month's last day going to the next month's last day), all in one unit: either
// every month is stored or none. 0 months store nothing (true).
bool GrabarDebitoCreditoMensual(const TREmpresa &e, const TRMovimientoManual &mov, int meses);

// The amount in the destination's currency at the current values of both; the same for equal
// currencies, 0 when the destination's is worth 0.
TImporte ImporteDestinoMovimiento(QChar desde, QChar hacia, const TImporte &importe);

// A transfer: a credit to the origin for the amount, a debit to the destination for the amount
// converted, and their relation, in one unit. Refused with a message, storing nothing, when the
// destination's currency is worth 0 or either voucher cannot be stored.
bool GrabarMovimientoEntreCtas(const TREmpresa &desde, const TREmpresa &hacia,
    const QString &concepto, const TImporte &importe, TDateTime fecha);
