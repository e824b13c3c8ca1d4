#include "accounts/saldosempresas.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

TImporte GetSaldoEmpresa(qint64 idEmpresa)
{
    // One balance row per company and entity: another entity's account is another account. The
    // row's own state does not hide it (Saldo already leaves annulled and deleted movements out).
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SUM(Saldo) AS Result FROM CCEmpreInxSaldos"),
        QStringLiteral("WHERE (Id_Emp = :id) AND (Id_Entidad = :entidad)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}

void RecalcularSaldosEmpresa(qint64 idEmpresa)
{
    auto q = ConsultaDtMod({ QStringLiteral("CALL RecalcularSaldosCCEmpre(:id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}
