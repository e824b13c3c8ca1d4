#pragma once
// A voucher the accounts write on their own (manual movements, financing, instalments,
// interest), inside the caller's unit of work: numbered, stored and posted to the company's
// current account; any refusal throws, so that the caller's unit leaves nothing.

#include "companies/empresa.h"
#include "vouchers/registroscomprobantes.h"

#include <functional>

struct TValoresServidor;

// Numbers a voucher of the type for the company dated `fecha` (a number given in `nro` is kept
// and checked free), lets `completar` set its fields, stores it and posts its ledger row. A caller
// that stores many gives the server's time and the local currency's value read once (`servidor`).
TRComprobante GrabarComprobanteInterno(const TREmpresa &e, quint8 tipo, TDateTime fecha,
    const std::function<void(TRComprobante &)> &completar, const QString &nro = {},
    const TValoresServidor *servidor = nullptr);
