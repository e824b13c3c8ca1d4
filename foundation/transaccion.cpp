/*
 * Ties a platform::UnitOfWork to the main data module's connection for one scope.
 */
#include "foundation/transaccion.h"

#include "foundation/dtmod.h"

TTransaccion::TTransaccion()
    : m_unidad(DtMod->MyConnection->sqlDatabase())
{ }

TTransaccion::~TTransaccion() = default;

bool TTransaccion::confirmar()
{
    return m_unidad.commit();
}
