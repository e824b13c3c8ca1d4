#include "foundation/transaccion.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

TTransaccion::TTransaccion()
    : m_unidad(DtMod->MyConnection->sqlDatabase())
{ }

TTransaccion::~TTransaccion() = default;

bool TTransaccion::confirmar()
{
    return m_unidad.commit();
}

bool EscribirEnUnidadDeTrabajo(const std::function<void()> &escribir, const QString &alGuardar)
{
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    if (platform::UnitOfWork::depth(db) > 0) {
        escribir();
        return true;
    }
    try {
        platform::UnitOfWork unidad(db, {}, platform::UnitOfWork::Isolation::ReadCommitted);
        if (!unidad.isActive())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        escribir();
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        return true;
    } catch (const platform::DatabaseError &e) {
        // The unit is gone: no row stays locked while the box is on screen.
        if (!alGuardar.isEmpty())
            MsjError(alGuardar + QLatin1Char('\n') + e.message());
        return false;
    } catch (const EKzError &e) {
        MsjError(e.mensaje());
        return false;
    }
}
