#pragma once
// Current-account balances of companies: one row of CCEmpreInxSaldos per company and entity,
// which the triggers of CCEmpre move by each movement's own amount in the movement's transaction.

#include "foundation/importe.h"

#include <QtGlobal>

// The company's current-account balance in the current entity: its balance row, whose Saldo
// leaves annulled and deleted movements out; 0 when it has none.
TImporte GetSaldoEmpresa(qint64 idEmpresa);

// Works the company's balance rows out again from its movements, one per entity it has
// movements or a row in (for verifications); a server error throws platform::DatabaseError.
void RecalcularSaldosEmpresa(qint64 idEmpresa);
