#pragma once
// Current-account balances of companies.

#include "foundation/importe.h"

#include <QtGlobal>

// The company's current-account balance: the sum of its balance rows (CCEmpreInxSaldos), whose
// Saldo leaves annulled and deleted movements out; 0 when it has none.
TImporte GetSaldoEmpresa(qint64 idEmpresa);
