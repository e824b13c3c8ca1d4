/*
 * Runs a database operation in a READ COMMITTED unit of work and runs it again when the server
 * reports a deadlock or a lock wait timeout. The plain overload wraps its operation for the other
 * one, which joins a unit already open on the connection or opens its own, commits it and turns
 * refusals into messages and a false result. Exceptions of a joined operation pass straight to the
 * caller, who owns the unit.
 */
#include "foundation/unidadleida.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/commitonserver.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"

namespace {

constexpr int kAbrazoMortal = 1213;
constexpr int kEsperaAgotada = 1205;
constexpr int kIntentos = 4;

} // namespace

bool EjecutarEnUnidadLeida(const std::function<void()> &operacion, const QString &alFallar)
{
    return EjecutarEnUnidadLeida([&](const std::function<bool()> &) { operacion(); }, alFallar);
}

bool EjecutarEnUnidadLeida(
    const std::function<void(const std::function<bool()> &puedeConfirmar)> &operacion,
    const QString &alFallar)
{
    if (!DtModConectado())
        return false;
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    if (platform::UnitOfWork::depth(db) > 0) {
        operacion([] { return false; });
        return true;
    }
    // With kIntentos at 4, attempts 1 to 3 can lead to another run and the fourth reports its
    // error. Each run gets a new unit and a new error count, but what the operation changed in
    // memory stays, so it must set its captured variables afresh.
    for (int intento = 1;; ++intento) {
        try {
            platform::UnitOfWork unidad(db, {}, platform::UnitOfWork::Isolation::ReadCommitted);
            if (!unidad.isActive())
                throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
            // An error raised and handled inside the operation leaves the commit to this end.
            const quint64 erroresAntes = platform::errorsRaised();
            operacion([&] {
                return platform::MayCommitOnServer(unidad, db)
                    && platform::errorsRaised() == erroresAntes;
            });
            if (!unidad.commit())
                throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
            return true;
        } catch (const platform::DatabaseError &e) {
            const int codigo = e.nativeCode();
            if ((codigo == kAbrazoMortal || codigo == kEsperaAgotada) && intento < kIntentos)
                continue;
            if (!alFallar.isEmpty())
                MsjError(alFallar + QLatin1Char('\n') + e.message());
            return false;
        } catch (const EKzError &e) {
            MsjError(e.mensaje());
            return false;
        }
    }
}
