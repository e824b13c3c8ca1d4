#pragma once
// A voucher the accounts write on their own (manual movements, financing, instalments,
// interest), inside the caller's unit of work: numbered, stored and posted to the company's
// current account; any refusal throws, so that the caller's unit leaves nothing.

#include "companies/empresa.h"
#include "vouchers/registroscomprobantes.h"

#include <QStringList>
#include <functional>
#include <vector>

struct TValoresServidor;

// Numbers a voucher of the type for the company dated `fecha` (a number given in `nro` is kept
// and checked free), lets `completar` set its fields, stores it and posts its ledger row. A caller
// that stores many gives the server's time and the local currency's value read once (`servidor`).
TRComprobante GrabarComprobanteInterno(const TREmpresa &e, quint8 tipo, TDateTime fecha,
    const std::function<void(TRComprobante &)> &completar, const QString &nro = {},
    const TValoresServidor *servidor = nullptr);

// Stores a numbered and completed voucher, logs it and posts its ledger row, inside the caller's
// unit; the server giving no id throws `sinId`, the ledger refusing throws `sinCtaCte`.
void AsentarComprobanteInterno(TRComprobante &c, const QString &sinId, const QString &sinCtaCte);

// GrabarComprobanteInterno for many vouchers of the type for the company inside the caller's
// unit, voucher i dated fechas[i], numbered numeros[i] and completed by completar(i, c), with the
// server's values read once. Stored as one by one would store them, row for row, but the
// numerator advances once for all and the headers, index copies, user log and ledger rows go
// in one statement per table (voucher by voucher where the numbering needs more, see
// AvanzarNumeradorNumerosDados). The stored records, in order; any refusal throws.
std::vector<TRComprobante> GrabarComprobantesInternos(const TREmpresa &e, quint8 tipo,
    const std::vector<TDateTime> &fechas, const QStringList &numeros,
    const std::function<void(size_t, TRComprobante &)> &completar,
    const TValoresServidor &servidor);
