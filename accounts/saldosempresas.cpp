#include "accounts/saldosempresas.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

TImporte GetSaldoEmpresa(qint64 idEmpresa)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SUM(Saldo) AS Result FROM CCEmpreInxSaldos"),
        QStringLiteral("WHERE (Id_Emp = :id) AND NOT (Estado IN (3, 22))") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}
