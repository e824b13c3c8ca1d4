#include "accounts/saldosempresas.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

TImporte GetSaldoEmpresa(qint64 idEmpresa)
{
    // The balance row takes the state of the last movement written; its Saldo already leaves
    // annulled and deleted movements out, so the row's own state must not hide it.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SUM(Saldo) AS Result FROM CCEmpreInxSaldos"),
        QStringLiteral("WHERE (Id_Emp = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}
