#pragma once
// A unit of work without table locks on the main data module's connection (platform::UnitOfWork):
// inside another unit (a TBloqueoTablas, another TTransaccion) it joins it; the work is rolled
// back unless confirmed, and only the outermost unit commits.

#include "platform/db/unitofwork.h"

#include <QString>

class TTransaccion
{
public:
    // Begins (or joins) the unit; abierta() tells whether it did. DtMod must exist.
    TTransaccion();
    // Rolls back the whole unit when this part was not confirmed.
    ~TTransaccion();
    TTransaccion(const TTransaccion &) = delete;
    TTransaccion &operator=(const TTransaccion &) = delete;

    bool abierta() const { return m_unidad.isActive(); }
    // Ends this part: the outermost commits. False when the unit never began, failed (it is then
    // rolled back) or the server refused the commit.
    bool confirmar();
    // Why the unit could not begin or failed.
    QString ultimoError() const { return m_unidad.errorText(); }

private:
    platform::UnitOfWork m_unidad;
};
