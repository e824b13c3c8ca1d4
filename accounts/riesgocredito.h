#pragma once
// Credit risk of a company: how much of its current-account limit its balance, the cheques it
// gave that the firm still bears and its unbilled delivery notes already use, and whether an
// operation still fits.

#include "foundation/importe.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/hook.h"

#include <QChar>
#include <QtGlobal>

struct TREmpresa;

// What the measure needs of the treasury, which sits above the accounts: the company's cheque
// totals (in the company's currency) and the cheque list on them. Fallbacks: 0 and nothing.
struct TServiciosRiesgoCredito
{
    platform::Hook<TImporte(qint64 idEmpresa)> GetTotalChequesEnCartera { [](qint64) {
        return TImporte();
    } };
    platform::Hook<TImporte(qint64 idEmpresa)> GetTotalChequesEntregadosAFuturo { [](qint64) {
        return TImporte();
    } };
    // The company's cheques in the portfolio (aFuturo false) or passed on and not yet due.
    platform::Hook<void(const TREmpresa &e, bool aFuturo)> MostrarChequesRiesgo {
        [](const TREmpresa &, bool) {}
    };
};

TServiciosRiesgoCredito &ServiciosRiesgoCredito();

// The company's delivery notes of every type still unbilled (state 8) in the current entity.
TImporte GetTotalRemitosNoFacturados(qint64 idEmpresa);

// Fills the record and tells whether the operation (in currency `divisa`, converted into the
// company's) fits strictly below the limit: equal counts as exceeded. False with the record
// zeroed for company 0, a company without current account or one that is not there.
bool VerificarLimiteCredito(
    qint32 idEmpresa, QChar divisa, TRRiesgoCredito &riesgo, const TImporte &importe);
