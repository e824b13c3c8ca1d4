/*
 * Answers whether a bank or card is still in use and which number a new card plan takes. Each
 * answer is a one-value query run through valor.
 */
#include "treasury/bancostarjetas.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

namespace {

// The query must bind :id and name its value Result; an empty result counts as 0.
qint64 valor(const QStringList &sql, qint64 id)
{
    auto q = LeerDtMod(sql, QStringLiteral("id"), id);
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Result");
}

} // namespace

bool BancoReferenciado(qint64 idEntidadBancaria)
{
    // State is not filtered, so an annulled cheque still counts.
    return valor({ QStringLiteral("SELECT COUNT(*) AS Result FROM Cheques"),
                     QStringLiteral("WHERE Id_EntidadBancaria = :id") },
               idEntidadBancaria)
        > 0;
}

bool TarjetaReferenciada(qint64 idTarjeta)
{
    return valor({ QStringLiteral("SELECT COUNT(*) AS Result FROM Caja WHERE Id_Tarjeta = :id") },
               idTarjeta)
        > 0
        || valor({ QStringLiteral("SELECT COUNT(*) AS Result FROM TarjetasPlanes"),
                     QStringLiteral("WHERE (Id_Tarjeta = :id) AND (Estado <> 22)") },
               idTarjeta)
        > 0;
}

qint32 ProximoNroPlanTarjeta(qint64 idTarjeta)
{
    // MAX is null without plans, so the first gets 1; live plans 1, 2 and 5 give 6.
    return qint32(
        valor({ QStringLiteral("SELECT IFNULL(MAX(NroPlan), 0) + 1 AS Result "
                               "FROM TarjetasPlanes"),
                  QStringLiteral("WHERE (Id_Tarjeta = :id) AND ") + ArmaFiltroSistema(0x23) },
            idTarjeta));
}
