#include "foundation/transaccion.h"

#include "foundation/dtmod.h"

#include <QSqlError>

TTransaccion::TTransaccion()
    : m_db(DtMod->MyConnection->sqlDatabase())
{
    m_abierta = m_db.transaction();
}

TTransaccion::~TTransaccion()
{
    if (m_abierta)
        m_db.rollback();
}

bool TTransaccion::confirmar()
{
    if (!m_abierta || !m_db.commit())
        return false;
    m_abierta = false;
    return true;
}

QString TTransaccion::ultimoError() const
{
    return m_db.lastError().text();
}
