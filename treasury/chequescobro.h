#pragma once
// The cheques of a collection, payment, bank deposit or sale of cheques, inside its save's unit of
// work: a cheque received from the customer enters the portfolio, a portfolio cheque is delivered
// to the company, an own cheque is drawn on the firm's bank with that bank's ledger row. A new
// cheque (received or own) goes in without its internal number, and the operation's voucher
// number is copied from the operation as it stands: the save writes both at its end, under the
// numerator rows' lock (NumerarCobroAlFinal).

#include "accounts/serviciostesoreriacobro.h"

struct TRCheque;

qint64 GrabarChequeCobro(TOperCobranza op, const TRComprobante &operacion, const TREmpresa &empresa,
    const TChequeConformacion &fila, quint8 &modo);

// The composition row of a stored cheque or of one typed in the new own cheque dialog.
TChequeConformacion ChequeConformacion(const TRCheque &cheque);
